#pragma once

#include "platform/ViewController.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// First step of a phone change: shows the current number masked and asks for it in full; a
// match opens the change screen and takes this one off the stack.
class QVConfirmPhoneViewController : public ViewController
{
    Q_OBJECT
public:
    // A plain confirmation screen.
    explicit QVConfirmPhoneViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Compares the typed number with the signed-in user's and goes on, or shows "验证失败".
    void confirmAction();

    // The mask of a number: the first 3 characters, a "*" for each beyond 7, the last 4 (shorter ones as they are).
    [[nodiscard]] static QString maskedPhone(const QString &phone);

    // The masked current number.
    QLabel *phoneLabel() const { return m_phoneLabel; }
    // The current number typed in full.
    QLineEdit *confimPhoneTF() const { return m_confimPhoneTF; }
    // The confirm button.
    QPushButton *confirmBtn() const { return m_confirmBtn; }

private:
    QLabel *m_phoneLabel = nullptr;
    QLineEdit *m_confimPhoneTF = nullptr;
    QPushButton *m_confirmBtn = nullptr;
};
