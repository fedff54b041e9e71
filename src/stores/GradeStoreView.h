#pragma once

#include "core/BaseView.h"
#include "platform/TextViewDelegate.h"

#include <QList>

class ImageView;
class QPushButton;
class TextView;

// The rating form: a comment of at most 200 UTF-16 units over its placeholder, "店铺评分" with five
// star buttons, and "提交", which checks the comment and the stars and tells the screen to send them.
class GradeStoreView : public BaseView, public TextViewDelegate
{
    Q_OBJECT
public:
    // The longest comment, in UTF-16 units.
    static constexpr int kMaxCommentLength = 200;
    // The placeholder shown while the comment is empty.
    static const QString kPlaceholder;

    // Builds the form for a screen of `frame`; the comment takes the keyboard once the form is shown.
    explicit GradeStoreView(const QRect &frame, QWidget *parent = nullptr);

    // Height of the separator bands.
    static constexpr int lineHeight = 6;
    // Height of the comment area: the screen width × 328 / 750.
    int tvHeight() const { return m_tvHeight; }
    // Height of the star row: the screen width × 96 / 750.
    int tfHeight() const { return m_tfHeight; }

    // The stars chosen, 0 until a star is tapped.
    int star() const { return m_star; }
    // The comment the user types.
    TextView *feedbackTV() const { return m_feedbackTV; }
    // The text view behind the comment that shows the placeholder.
    TextView *backgroundTV() const { return m_backgroundTV; }
    // The five star buttons, left to right (tags 0 to 4).
    const QList<ImageView *> &btnList() const { return m_btnList; }
    // The submit button.
    QPushButton *submitBtn() const { return m_submitBtn; }

    // Chooses the stars of the button with tag `tag`: that button and those before it are filled.
    void starBtnAction(int tag);
    // The submit button: the comment must not be empty, then a star must be chosen; then submitted.
    void tijiaoPressed();

    // The editing rules: the return key closes the keyboard, deleting is always allowed, and a change
    // that would make the comment longer than 200 units is refused.
    bool textViewShouldChangeTextInRange(TextView *textView, int location, int length, const QString &replacement) override;
    // Shows the placeholder exactly while the comment is empty.
    void textViewDidChange(TextView *textView) override;

signals:
    // The user submitted a comment and a star count that pass the form's checks.
    void submitted();

protected:
    // The comment has the keyboard as soon as the form is first on screen.
    void showEvent(QShowEvent *event) override;
    // A touch ending on the form outside the comment closes the keyboard.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updatePlaceholder();

    int m_tvHeight = 0;
    int m_tfHeight = 0;
    int m_star = 0;
    TextView *m_feedbackTV = nullptr;
    TextView *m_backgroundTV = nullptr;
    QList<ImageView *> m_btnList;
    QPushButton *m_submitBtn = nullptr;
    bool m_shown = false;
};
