#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

// The phone toolkit's own look: its system colours and font, and the application-wide tint that
// its controls draw their accents in (progress lines, selections, segment highlights). The
// client's palette lives above this layer; the launch hands its accent over with setTintColor.
class SystemStyle
{
public:
    // The accent the toolkit's controls draw in; the system blue until the app sets its own.
    [[nodiscard]] static QColor tintColor();
    // Sets the application-wide accent (once, at launch).
    static void setTintColor(const QColor &color);

    // The toolkit's blue of alert buttons and default bar buttons.
    [[nodiscard]] static QColor systemBlue() { return QColor(0, 122, 255); }
    // The dark grey of the toolkit's own texts (HUD, sheets).
    [[nodiscard]] static QColor darkText() { return QColor(51, 51, 51); }

    // The grey of the texts of the pull-to-refresh header and the load-more footer.
    [[nodiscard]] static QColor refreshText() { return QColor(90, 90, 90); }
    // The thin lines between table rows.
    [[nodiscard]] static QColor separator() { return QColor(224, 224, 224); }
    // The grey behind a touched or selected table row.
    [[nodiscard]] static QColor selectedRow() { return QColor(217, 217, 217); }
    // The light grey strip behind a plain table's section titles.
    [[nodiscard]] static QColor sectionHeader() { return QColor(245, 245, 245); }
    // The red of destructive buttons (a row's delete button).
    [[nodiscard]] static QColor destructiveRed() { return QColor(255, 59, 48); }
    // The grey of a spinning activity indicator.
    [[nodiscard]] static QColor indicatorGrey() { return QColor(150, 150, 150); }

    // The system font at `points` (one point is one logical pixel).
    [[nodiscard]] static QFont font(qreal points);
    // The bold system font at `points`.
    [[nodiscard]] static QFont boldFont(qreal points);
    // The magnifier glyph of search fields and of the section index, `side` points square, drawn in `ink`.
    [[nodiscard]] static QPixmap searchGlyph(int side, const QColor &ink);

    SystemStyle() = delete;
};
