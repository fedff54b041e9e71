/*
 * Shows the profile form in a screen of its own; the form is built in viewDidLoad and is reachable
 * afterwards through changePersonInfoView.
 */
#include "usercentre/PersonInfoFormViewController.h"

#include "usercentre/ChangePersonInfoView.h"

#include "platform/Screen.h"

PersonInfoFormViewController::PersonInfoFormViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("个人信息"));
}

void PersonInfoFormViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The form's height is the screen's minus the status bar and a 44-high navigation bar.
    m_changePersonInfoView =
        new ChangePersonInfoView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
}

ChangePersonInfoView *PersonInfoFormViewController::changePersonInfoView() const
{
    return m_changePersonInfoView;
}
