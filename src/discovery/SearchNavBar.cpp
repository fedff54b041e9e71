/*
 * Builds the search bar shared by the home and nearby screens around a content strip handed in
 * through setContent. The strip's voice and messages buttons change jobs with m_editing, which
 * only editBegin and editEnd set, driven by the two notifications named in setContent. Text
 * reaches searchNearby along two paths: return in the field goes through searchFieldReturned, and
 * a finished voice search goes through onEndWithViews. setContent must run before any other
 * member, because every one of them reaches through m_content.
 */
#include "discovery/SearchNavBar.h"

#include "discovery/NavContentView.h"

#include "core/AppServices.h"
#include "core/DictionaryAdditional.h"
#include "platform/AppSettings.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

#include <QLineEdit>
#include <QPushButton>

SearchNavBar::SearchNavBar(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
}

void SearchNavBar::setContent(NavContentView *content, const QString &beginNotification, const QString &endNotification)
{
    m_content = content;
    // The strip sits 23 points down the bar and spans the full screen width, not the bar's own
    // width.
    content->setGeometry(0, 23, Screen::width(), 32);
    // m_editing is read at click time, so one connection serves both jobs: it clears the field
    // while editing and starts a voice search otherwise.
    connect(content->voiceBtn(), &QPushButton::clicked, this, [this] {
        if (m_editing)
            clearEidt();
        else
            startVoiceSearch();
    });
    connect(content->msgBtn(), &QPushButton::clicked, this, [this] {
        if (m_editing)
            cancelEdit();
        else
            emit messagesAsked();
    });
    connect(content, &NavContentView::returnPressed, this, &SearchNavBar::searchFieldReturned);
    // Both observers are registered with this bar as their owner. Until a begin notification
    // arrives, the buttons keep their non-editing jobs.
    NotificationCenter::defaultCenter().addObserver(this, beginNotification, [this](const Notification &) { editBegin(); });
    NotificationCenter::defaultCenter().addObserver(this, endNotification, [this](const Notification &) { editEnd(); });
}

// The width bounds are open, so a whole-number width matches only 375 or 414. For example, 375
// gives (35, 150), 414 gives (55, 165), and 320 falls through to (9, 128).
QPoint SearchNavBar::voiceDialogOrigin(int width)
{
    if (width > 374 && width < 376)
        return QPoint(35, 150);
    if (width > 413 && width < 415)
        return QPoint(55, 165);
    return QPoint(9, 128);
}

void SearchNavBar::startVoiceSearch()
{
    // The field gives up focus before the dialog opens.
    m_content->searchField()->clearFocus();
    const SpeechRecognizerDialog::Theme theme = SpeechRecognizerDialog::Theme::LightBlue;
    auto *dialog = new SpeechRecognizerDialog(voiceDialogOrigin(Screen::width()), theme, this);
    if (SpeechRecognizerDialog::themeName(theme) == QLatin1String("全屏亮蓝"))
        dialog->setFullScreen(true);
    dialog->setDelegate(this);
    // m_recognizerViewController is a QPointer, so a previous dialog that is already destroyed
    // reads as null here. One that is still alive is handed to deleteLater before the new dialog
    // replaces it.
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

// With no results, the field is set to an empty string. Unlike searchFieldReturned, this path does
// not check for empty text, so the empty text is still passed to searchNearby.
void SearchNavBar::onEndWithViews(SpeechRecognizerDialog *, const QStringList &results)
{
    QLineEdit *field = m_content->searchField();
    field->setText(results.isEmpty() ? QString() : results.first());
    searchNearby(field->text());
}

void SearchNavBar::searchFieldReturned()
{
    QLineEdit *field = m_content->searchField();
    // The editing ends before anything is searched.
    field->clearFocus();
    const QString text = field->text();
    if (isNonEmptyValue(text))
        searchNearby(text);
    else
        emit returnedEmpty();
}

// When AppServices::shared() returns null, the keyword is dropped without notice.
void SearchNavBar::searchNearby(const QString &keyword)
{
    if (AppServices *services = AppServices::shared())
        services->changeToNearWithKey(keyword);
}

void SearchNavBar::editBegin()
{
    m_editing = true;
    // Only the icons change here; the click handlers in setContent pick their action from
    // m_editing.
    m_content->voiceBtn()->setIcon(QIcon(Images::named(ImageNames::BarClear)));
    m_content->msgBtn()->setIcon(QIcon(Images::named(ImageNames::BarCancel)));
}

void SearchNavBar::editEnd()
{
    m_editing = false;
    m_content->voiceBtn()->setIcon(QIcon(Images::named(ImageNames::BarVoice)));
    m_content->msgBtn()->setIcon(QIcon(Images::named(ImageNames::BarMessages)));
}

void SearchNavBar::clearEidt()
{
    // Focus stays in the field, so the bar remains in its editing state.
    m_content->searchField()->setText(QString());
}

void SearchNavBar::cancelEdit()
{
    // Focus is dropped before the text is emptied.
    m_content->searchField()->clearFocus();
    m_content->searchField()->setText(QString());
}
