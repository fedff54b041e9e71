#pragma once

#include "core/BaseViewController.h"
#include "net/MobileCheckNetApi.h"
#include "net/MobileCodeNetApi.h"
#include "net/ScreenRequest.h"

#include <QPointer>
#include <QString>

class FindPwdView;

// Password recovery, step 1: the phone and its SMS code; a code the server accepts opens step 2.
class FindPwdViewController : public BaseViewController
{
    Q_OBJECT
public:
    // A plain step-1 screen.
    explicit FindPwdViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Asks for an SMS code for `phone`.
    void getPhoneCodeNet(const QString &phone);
    // Has the server check `code` for `phone`; a correct answer pushes step 2 with that phone.
    void checkPhoneCodeNet(const QString &phone, const QString &code);

    // The form, once loaded.
    FindPwdView *findPwdView() const;
    // The code session id of the last successful code request.
    QString sessionId() const { return m_sessionId; }

private:
    QPointer<FindPwdView> m_findPwdView;
    ScreenRequest<MobileCodeNetApi> m_mobileCodeNetApi;
    ScreenRequest<MobileCheckNetApi> m_mobileCheckNetApi;
    QString m_sessionId;
};
