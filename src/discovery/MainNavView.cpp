#include "discovery/MainNavView.h"

#include "discovery/NavLeftView.h"

#include "core/AppServices.h"
#include "core/BaseViewController.h"
#include "core/ViewAdditional.h"
#include "platform/AppSettings.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "usercentre/MyMsgViewController.h"

#include <QLineEdit>
#include <QPushButton>

MainNavView::MainNavView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainNavView"));
    setGeometry(frame);
    m_leftView = new NavLeftView(this);
    m_leftView->setGeometry(0, 23, Screen::width(), 32);
    connect(m_leftView->addressBtn(), &QPushButton::clicked, this, &MainNavView::addressAction);
    connect(m_leftView->voiceBtn(), &QPushButton::clicked, this, [this] {
        if (m_editing)
            clearEidt();
        else
            voiceAction();
    });
    connect(m_leftView->msgBtn(), &QPushButton::clicked, this, [this] {
        if (m_editing)
            cancelEdit();
        else
            msgAction();
    });
    m_leftView->msgBtn()->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 10px; background: transparent; }"));
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("MainBeginEdit"), [this](const Notification &) { editBegin(); });
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("MainEndEdit"), [this](const Notification &) { editEnd(); });
}

void MainNavView::addressAction()
{
    m_leftView->searchField()->clearFocus();
}

void MainNavView::msgAction()
{
    auto *controller = qobject_cast<BaseViewController *>(ViewAdditional::viewController(this));
    if (!controller)
        return;
    if (!BaseViewController::isSignedIn()) {
        controller->presentLoginCtrl();
        return;
    }
    if (NavigationController *nav = controller->navigationController())
        nav->pushViewController(new MyMsgViewController, true);
}

QPoint MainNavView::voiceDialogOrigin(int width)
{
    if (width > 374 && width < 376)
        return QPoint(35, 150);
    if (width > 413 && width < 415)
        return QPoint(55, 165);
    return QPoint(9, 128);
}

void MainNavView::voiceAction()
{
    m_leftView->searchField()->clearFocus();
    const SpeechRecognizerDialog::Theme theme = SpeechRecognizerDialog::Theme::LightBlue;
    auto *dialog = new SpeechRecognizerDialog(voiceDialogOrigin(Screen::width()), theme, this);
    if (SpeechRecognizerDialog::themeName(theme) == QLatin1String("全屏亮蓝"))
        dialog->setFullScreen(true);
    dialog->setDelegate(this);
    if (m_recognizerViewController)
        m_recognizerViewController->deleteLater();
    m_recognizerViewController = dialog;

    SpeechRecognizerDialog::Parameters parameters;
    // The service keys are settings; they are handed over and never written anywhere.
    parameters.apiKey = AppSettings::shared().value(SpeechRecognizerDialog::kApiKeySetting);
    parameters.secretKey = AppSettings::shared().value(SpeechRecognizerDialog::kSecretKeySetting);
    parameters.semanticUnderstanding = false;
    parameters.language = 0;
    parameters.properties = {10005};
    parameters.cityId = 1;
    parameters.resultShowMode = 2;
    parameters.promptTones = false;
    parameters.helpButtonWhenSilent = false;
    dialog->startWithParams(parameters);
}

void MainNavView::onEndWithViews(SpeechRecognizerDialog *, const QStringList &results)
{
    m_leftView->searchField()->setText(results.isEmpty() ? QString() : results.first());
    if (AppServices *services = AppServices::shared())
        services->changeToNearWithKey(m_leftView->searchField()->text());
}

void MainNavView::editBegin()
{
    m_editing = true;
    m_leftView->voiceBtn()->setIcon(QIcon(Images::named(QStringLiteral("nav_clear"))));
    m_leftView->msgBtn()->setIcon(QIcon(Images::named(QStringLiteral("quxiao_nav"))));
}

void MainNavView::editEnd()
{
    m_editing = false;
    m_leftView->voiceBtn()->setIcon(QIcon(Images::named(QStringLiteral("yuyin"))));
    m_leftView->msgBtn()->setIcon(QIcon(Images::named(QStringLiteral("xiaoxi"))));
}

void MainNavView::clearEidt()
{
    m_leftView->searchField()->setText(QString());
}

void MainNavView::cancelEdit()
{
    m_leftView->searchField()->clearFocus();
    m_leftView->searchField()->setText(QString());
}
