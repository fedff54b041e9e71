#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class TableView;

class QLabel;
class QWidget;

// Factories for labels, image views and separator lines, text measuring for row heights, and
// the input validators of the account, profile, bank-card and money forms.
class ControlUtil
{
public:
    // A new label with exactly the given text, colours, font, frame and alignment.
    [[nodiscard]] static QLabel *lableView(const QString &text, const QColor &backColor, const QColor &textColor,
                                           const QFont &textFont, const QRect &frame, Qt::Alignment textAlignment,
                                           QWidget *parent = nullptr);
    // A new image view of the frame showing the named picture of the application, taking touches.
    [[nodiscard]] static QLabel *imageView(const QString &imageName, const QRect &frame, QWidget *parent = nullptr);
    // A new separator: an opaque view of the frame in RGB(231,231,231).
    [[nodiscard]] static QWidget *lineView1pxWithFrame(const QRect &frame, QWidget *parent = nullptr);
    // Moves a separator to a new frame.
    static void reset1pxLineView(QWidget *view, const QRect &frame);
    // A new gap band in RGB(246,246,246), with 1-point lines along its top and bottom when taller than 2.01.
    [[nodiscard]] static QWidget *lineWithFrame(const QRect &frame, QWidget *parent = nullptr);
    // The plain list of the user's own pages at `frame`: no separators, no scroll bars, always
    // bouncing, named "m_tableView"; the caller sets its data source and delegate.
    [[nodiscard]] static TableView *plainListWithFrame(const QRect &frame, QWidget *parent);
    // Moves a gap band to a new frame and, when it has its two edge lines, moves them with it.
    static void resetLineView(QWidget *view, const QRect &frame);

    // The height of the text in a label of that width with unlimited lines, plus 1 point.
    [[nodiscard]] static qreal heightWithContent(const QString &content, const QFont &font, qreal width);
    // The fitted width of the text in a label of that height with unlimited lines, plus 1 point.
    [[nodiscard]] static qreal widthWithContent(const QString &content, const QFont &font, qreal height);

    // Eleven digits, the first 1 and the second 3 to 9.
    [[nodiscard]] static bool validatePhone(const QString &text);
    // 6 to 16 ASCII letters or digits.
    [[nodiscard]] static bool validatePWD(const QString &text);
    // 5 to 15 ASCII letters or digits.
    [[nodiscard]] static bool validateUserName(const QString &text);
    // An e-mail address of the usual name@domain.tld shape.
    [[nodiscard]] static bool validateEmail(const QString &text);
    // A card holder's name: at least 2 characters, only CJK ideographs and the middle dot.
    [[nodiscard]] static bool validateBankMaster(const QString &text);
    // An ID-card number: 15 or 18 characters, digits but for a last x or X.
    [[nodiscard]] static bool validateIdNum(const QString &text);
    // A bank card number: 0 valid, 1 not 16 or 19 digits, 2 failing the Luhn check.
    [[nodiscard]] static int validateBankNum(const QString &text);
    // An amount: digits 0 to 9, optionally a point and at most two more digits.
    [[nodiscard]] static bool validateMoney(const QString &text);
    // A nickname of 4 to 16 bytes in GB18030 (a Chinese character counts 2).
    [[nodiscard]] static bool validateNickName(const QString &text);

    // The placeholder picture "zhanwei" scaled to cover the size and cut to it around its centre.
    [[nodiscard]] static QImage getZhanweiImageWithSize(const QSize &size);

    ControlUtil() = delete;
};
