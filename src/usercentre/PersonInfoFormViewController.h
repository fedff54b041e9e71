#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class ChangePersonInfoView;

// The screen of the older profile form, which no screen opens: the form under the navigation bar.
class PersonInfoFormViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The screen, titled "个人信息".
    explicit PersonInfoFormViewController(QObject *parent = nullptr);

    // Lays the form out under the navigation bar.
    void viewDidLoad() override;

    // The form.
    ChangePersonInfoView *changePersonInfoView() const;

private:
    QPointer<ChangePersonInfoView> m_changePersonInfoView;
};
