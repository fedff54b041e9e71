#pragma once

#include "platform/TextViewDelegate.h"
#include "stores/LvYouPicturePage.h"

#include <QString>

#include <array>

class PlaceholderTextView;
class QLineEdit;

// The custom-travel request form: eight text fields, three counters and a remarks box laid on
// the form's picture. Submitting opens the result page; nothing is checked, sent or kept, and
// the typed values stay on the form while it is on the stack.
class LvYouDingZhiViewController : public LvYouPicturePage, public TextViewDelegate
{
    Q_OBJECT
public:
    // The height of the form's picture on the 750-point design.
    static constexpr qreal kPictureHeight = 1798;
    // How many counters the form has (the fields tf6, tf7 and tf8).
    static constexpr int kCounterCount = 3;

    // A form with no view yet.
    explicit LvYouDingZhiViewController(QObject *parent = nullptr);

    // Titles the page "定制旅游" and lays the picture, the fields, the counters and the remarks box.
    void viewDidLoad() override;

    // Text field `n`, 1 to 8 (tf1 to tf8), or nullptr.
    QLineEdit *tf(int n) const;
    // The remarks box.
    PlaceholderTextView *tv1() const { return m_tv1; }
    // Minus button `tag` (0 to 2: jian1 to jian3), or nullptr.
    QWidget *jian(int tag) const;
    // Plus button `tag` (0 to 2: jia1 to jia3), or nullptr.
    QWidget *jia(int tag) const;

    // Minus of counter `tag`: a value of 2 or more goes down by one; below 2 it stays.
    void jianAction(int tag);
    // Plus of counter `tag`: the value goes up by one, up to the largest 64-bit value.
    void jiaAction(int tag);
    // Ends editing in the whole application (a tap on the picture outside the controls).
    void cancenAction();
    // Submits: pushes a new result page.
    void btnAction();

private:
    QLineEdit *counterField(int tag) const;

    std::array<QLineEdit *, 8> m_fields{};
    PlaceholderTextView *m_tv1 = nullptr;
    std::array<QWidget *, kCounterCount> m_jian{};
    std::array<QWidget *, kCounterCount> m_jia{};
};
