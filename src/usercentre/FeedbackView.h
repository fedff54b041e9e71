#pragma once

#include "core/BaseView.h"
#include "platform/TextViewDelegate.h"

#include <QPointer>
#include <QRect>

class QLineEdit;
class QPushButton;
class TextView;

// The feedback form: a text of at most 200 UTF-16 units over its placeholder, an optional
// contact and the submit button. It checks the text, then tells its screen both texts.
class FeedbackView : public BaseView, public TextViewDelegate
{
    Q_OBJECT
public:
    // The most UTF-16 units the feedback may hold.
    static constexpr int kMaxLength = 200;
    // The placeholder of the feedback text.
    static const QString kPlaceholder;

    // Builds the form for the frame; the feedback text takes the keyboard as soon as it shows.
    explicit FeedbackView(const QRect &frame, QWidget *parent = nullptr);

    // The submit button: both fields give up the keyboard; an empty text shows "请输入反馈内容",
    // any other is submitted.
    void tijiaoPressed();
    // The editing rules: the return key closes the keyboard and inserts nothing, a deletion is
    // always allowed, any other change only while the text stays within 200 units.
    bool textViewShouldChangeTextInRange(TextView *textView, int location, int length, const QString &replacement) override;
    // Shows the placeholder while the text is empty.
    void textViewDidChange(TextView *textView) override;

    // The separator band's height.
    [[nodiscard]] double lineHeight() const { return 6; }
    // The text area's height: the screen width × 355 / 750.
    [[nodiscard]] double tvHeight() const { return m_tvHeight; }
    // The contact row's and the button's height: the screen width × 85 / 750.
    [[nodiscard]] double tfHeight() const { return m_tfHeight; }
    // The feedback text.
    TextView *feedbackTV() const;
    // The placeholder behind it.
    TextView *backgroundTV() const;
    // The contact field.
    QLineEdit *contactWay() const;
    // The submit button.
    QPushButton *submitButton() const;

signals:
    // The user submitted a feedback text that is not empty, with the contact as typed.
    void submitted(const QString &content, const QString &contact);

protected:
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updatePlaceholder();

    bool m_shown = false;
    double m_tvHeight = 0;
    double m_tfHeight = 0;
    QPointer<TextView> m_feedbackTV;
    QPointer<TextView> m_backgroundTV;
    QPointer<QLineEdit> m_contactWay;
    QPointer<QPushButton> m_submitButton;
};
