#pragma once

#include "platform/WeakDelegate.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class ModalOverlay;
class QLineEdit;
class SpeechRecognizerDialog;

// What the voice-recognition dialog tells its delegate: one call per finished recognition.
class SpeechRecognizerDialogDelegate
{
public:
    virtual ~SpeechRecognizerDialogDelegate() = default;
    // A recognition finished with these texts, the best first (empty when nothing was understood).
    virtual void onEndWithViews(SpeechRecognizerDialog *dialog, const QStringList &results) = 0;
};

// The cloud voice-recognition service's recognizer dialog: shown over the current screen, it
// records, recognises and reports by itself. There is no microphone service here: the stand-in
// shows an in-window dialog in which the user types the phrase they would say ("说完了" ends
// the recognition with it, "取消" closes without a result). Without well-formed service keys it
// shows the service's own error instead. Tests script the results. The keys are never logged.
class SpeechRecognizerDialog : public QObject
{
    Q_OBJECT
public:
    // The dialog looks the service offers.
    enum class Theme { LightBlue, FullScreenLightBlue };
    // The settings holding the service's application key and secret key.
    static inline const QString kApiKeySetting = QStringLiteral("voice_app_key");
    static inline const QString kSecretKeySetting = QStringLiteral("voice_secret_key");
    // The text the dialog shows when the service keys are missing or malformed.
    static inline const QString kNotConfiguredText = QStringLiteral("语音服务未配置");

    // The recognition parameters of one start.
    struct Parameters
    {
        // The service's application key: 24 letters and digits.
        QString apiKey;
        // The service's secret key: 32 lower-case hexadecimal digits.
        QString secretKey;
        // Whether the service also interprets what was said.
        bool semanticUnderstanding = false;
        // The language (0: Mandarin).
        int language = 0;
        // The recognition properties (10005: general input).
        QList<int> properties;
        // The city the speech is likely about (1: none in particular).
        int cityId = 1;
        // How results show while the user speaks (2: partial results continuously).
        int resultShowMode = 2;
        // Whether tones mark the start and end of recording.
        bool promptTones = false;
        // Whether a help button appears when the user stays silent.
        bool helpButtonWhenSilent = false;
    };

    // The service's name of a theme ("亮蓝", "全屏亮蓝").
    static QString themeName(Theme theme);
    // Whether the two keys have the shape the service gives them.
    static bool keysWellFormed(const QString &apiKey, const QString &secretKey);

    // A dialog that will show with its top-left corner at `origin` (window points) in `theme`.
    SpeechRecognizerDialog(const QPoint &origin, Theme theme, QObject *parent = nullptr);
    ~SpeechRecognizerDialog() override;

    // Where the dialog's top-left corner goes.
    QPoint origin() const { return m_origin; }
    // The dialog's look.
    Theme theme() const { return m_theme; }
    // Whether the dialog covers the whole window.
    bool isFullScreen() const { return m_fullScreen; }
    // Makes the dialog cover the whole window.
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    // The delegate told about finished recognitions, while the object it is lives.
    SpeechRecognizerDialogDelegate *delegate() const;
    // Sets the delegate.
    void setDelegate(SpeechRecognizerDialogDelegate *delegate);

    // Shows the dialog and starts listening with `parameters`; false when there is no window.
    bool startWithParams(const Parameters &parameters);
    // Closes the dialog without a result.
    void cancel();
    // Whether the dialog is on screen.
    bool isShowing() const;

    // Tests: the next dialogs finish at once with these results instead of showing (none: they show).
    static void setScriptedResults(const std::optional<QStringList> &results);
    // Tests: the parameters of the last start (nothing before one).
    static std::optional<Parameters> lastParameters();
    // Tests: the origin of the last dialog started.
    static QPoint lastOrigin();
    // Tests: how many dialogs were started.
    static int startCount();
    // Tests: forgets the scripted results and the recorded starts.
    static void reset();

private:
    void buildPanel(bool configured);
    void finish(const QStringList &results);
    void close();

    QPoint m_origin;
    Theme m_theme;
    bool m_fullScreen = false;
    WeakDelegate<SpeechRecognizerDialogDelegate> m_delegate;
    QPointer<ModalOverlay> m_overlay;
    QPointer<QLineEdit> m_input;
};
