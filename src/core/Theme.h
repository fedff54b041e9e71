#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// The client's one palette and font set. Screens, rows and views take their colours and fonts
// from here, never from literals of their own, so one colour is written once.
//
// The platform layer cannot see this class (it sits below core); what the platform draws in the
// client's colour reads SystemStyle::tintColor(), which the launch sets from Theme::barOrange().
class Theme
{
public:
    // The orange of the navigation bars, the search bars and most filled buttons.
    [[nodiscard]] static QColor barOrange() { return QColor(241, 161, 72); }
    // The brighter orange of the sign-in, share and logout buttons and of the store and deal bars.
    [[nodiscard]] static QColor brightOrange() { return QColor(255, 157, 44); }
    // The red-orange that marks the current choice of a filter and the text links.
    [[nodiscard]] static QColor highlight() { return QColor(255, 103, 54); }
    // The teal of the prices in the home list.
    [[nodiscard]] static QColor price() { return QColor(11, 196, 181); }

    // Main text: names, titles, field values.
    [[nodiscard]] static QColor textDark() { return QColor(51, 51, 51); }
    // Secondary text: counts, times, hints, distances.
    [[nodiscard]] static QColor textGrey() { return QColor(153, 153, 153); }
    // The title of a filter button that is closed.
    [[nodiscard]] static QColor textMid() { return QColor(107, 107, 107); }
    // The times of the messages.
    [[nodiscard]] static QColor textTimeLight() { return QColor(194, 194, 194); }
    // The times of the user's own ratings.
    [[nodiscard]] static QColor textTimeGrey() { return QColor(154, 154, 154); }
    // The counts and captions over the invited contacts.
    [[nodiscard]] static QColor contactCount() { return QColor(155, 155, 155); }
    // The phone and join time of an invited contact.
    [[nodiscard]] static QColor contactDetail() { return QColor(136, 136, 136); }
    // Rows of the category filter that are not chosen.
    [[nodiscard]] static QColor textLight() { return QColor(165, 164, 163); }
    // The words of the search history: title and keywords.
    [[nodiscard]] static QColor textBlack() { return QColor(0, 0, 0); }
    // The hint of an empty search history.
    [[nodiscard]] static QColor textEmpty() { return QColor(178, 178, 178); }
    // Muted text of hints and secondary links.
    [[nodiscard]] static QColor textFaint() { return QColor(160, 160, 160); }
    // The hint above a form's fields (the phone confirmation).
    [[nodiscard]] static QColor textHint() { return QColor(120, 120, 120); }
    // The labels in front of the profile editor's fields.
    [[nodiscard]] static QColor fieldLabel() { return QColor(33, 33, 33); }
    // The caption in front of the withdrawal's amount field.
    [[nodiscard]] static QColor amountCaption() { return QColor(5, 22, 21); }
    // The titles and outlines of the avatar page's plain buttons.
    [[nodiscard]] static QColor outlineGrey() { return QColor(148, 148, 148); }
    // Tabs and counts that are not selected.
    [[nodiscard]] static QColor textUnselected() { return QColor(191, 191, 191); }
    // The strike-through line over an old price.
    [[nodiscard]] static QColor strike() { return QColor(114, 114, 114); }
    // The phone's light grey: placeholders of plain text views and quiet links ("查看更多").
    [[nodiscard]] static QColor lightGray() { return QColor(170, 170, 170); }
    // The text of a rating in the older rating rows.
    [[nodiscard]] static QColor commentText() { return QColor(82, 82, 82); }
    // The rater and the time under a rating in the older rating rows.
    [[nodiscard]] static QColor commentMeta() { return QColor(194, 194, 194); }
    // Placeholders of the grey-boxed fields (recovery, feedback).
    [[nodiscard]] static QColor placeholder() { return QColor(204, 204, 204); }
    // Placeholders of the white-boxed fields (sign-in).
    [[nodiscard]] static QColor placeholderLight() { return QColor(190, 190, 190); }
    // The title of a coloured button while it is disabled.
    [[nodiscard]] static QColor disabledTitle() { return QColor(235, 235, 235); }
    // The background of a coloured button while it waits (a countdown running).
    [[nodiscard]] static QColor disabledButton() { return QColor(200, 200, 200); }

    // The grey of page backgrounds and of the gap bands between groups.
    [[nodiscard]] static QColor background() { return QColor(246, 246, 246); }
    // The background of the item rows of the category filter.
    [[nodiscard]] static QColor categoryItemBackground() { return QColor(247, 247, 247); }
    // The background of a chosen row, of the grey-boxed fields and of the search history panel.
    [[nodiscard]] static QColor chosenBackground() { return QColor(240, 240, 240); }
    // Section header strips.
    [[nodiscard]] static QColor sectionBackground() { return QColor(245, 245, 245); }
    // Thin lines between rows and along the edges of gap bands.
    [[nodiscard]] static QColor line() { return QColor(231, 231, 231); }
    // Borders and separators of the input boxes.
    [[nodiscard]] static QColor border() { return QColor(221, 221, 221); }
    // The background of the tab bar.
    [[nodiscard]] static QColor tabBarBackground() { return QColor(237, 237, 237); }
    // The ring around the tab bar's middle button.
    [[nodiscard]] static QColor tabBarRing() { return QColor(233, 197, 1); }
    // The names on the city picker's grid buttons.
    [[nodiscard]] static QColor cityButtonTitle() { return QColor(128, 128, 128); }
    // The outline of the city picker's grid buttons.
    [[nodiscard]] static QColor cityButtonBorder() { return QColor(204, 204, 204); }
    // The bar around the city picker's search field.
    [[nodiscard]] static QColor citySearchBarTint() { return QColor(242, 242, 242); }
    // The outline of the city picker's search bar.
    [[nodiscard]] static QColor citySearchBarBorder() { return QColor(179, 179, 179); }
    // The city names and section titles of the area selection page.
    [[nodiscard]] static QColor areaListText() { return QColor(0, 0, 0); }

    // The version under the about page's logo.
    [[nodiscard]] static QColor versionGrey() { return QColor(162, 163, 161); }
    // The toolkit's plain grey: the hotline number, cache sizes, unselected tab titles.
    [[nodiscard]] static QColor plainGrey() { return QColor(128, 128, 128); }
    // The level text of the older personal centre.
    [[nodiscard]] static QColor levelText() { return QColor(255, 106, 58); }
    // The moving bar of the older personal centre's level strip.
    [[nodiscard]] static QColor levelBar() { return QColor(128, 216, 68); }
    // The track of the older personal centre's level strip.
    [[nodiscard]] static QColor levelTrack() { return QColor(211, 213, 217); }
    // A progress widget's own track until told otherwise.
    [[nodiscard]] static QColor progressTrack() { return QColor::fromRgbF(0.937f, 0.958f, 1.0f); }
    // A progress widget's own moving bar until told otherwise.
    [[nodiscard]] static QColor progressBar() { return QColor::fromRgbF(0.973f, 0.745f, 0.306f); }
    // The background of the store page's list.
    [[nodiscard]] static QColor detailBackground() { return QColor::fromRgbF(0.9132f, 0.9132f, 0.9132f); }
    // The rating count beside the store page's "用户评论" header.
    [[nodiscard]] static QColor countGrey() { return QColor(115, 115, 115); }
    // The store page's "查看更多评论" link.
    [[nodiscard]] static QColor moreLink() { return QColor(255, 102, 66); }
    // The dark round box of the picture count on the store picture.
    [[nodiscard]] static QColor pictureCount() { return QColor(0, 0, 0, 115); }
    // The deal body's notes (remarks, rules, validity and usage time).
    [[nodiscard]] static QColor noteGrey() { return QColor(124, 124, 124); }
    // The deal body's "购买须知" title.
    [[nodiscard]] static QColor noticeTitle() { return QColor(142, 142, 142); }
    // The deal body's small headings ("有效期:", "使用时间:", "使用规则:").
    [[nodiscard]] static QColor noticeHeading() { return QColor(253, 149, 45); }
    // The light band above the deal body's "购买须知".
    [[nodiscard]] static QColor noticeBand() { return QColor::fromRgbF(0.9323f, 0.9278f, 0.9368f, 0.61f); }
    // The line under the deal body's "购买须知".
    [[nodiscard]] static QColor noticeLine() { return QColor::fromRgbF(0.8844f, 0.8776f, 0.8843f, 0.87f); }

    // The order row's button for an order still to use or to rate: its title and border.
    [[nodiscard]] static QColor orderActionRed() { return QColor(255, 0, 0); }
    // The order row's disabled button of a refunded or finished order (the system's light grey).
    [[nodiscard]] static QColor orderDoneGrey() { return QColor(170, 170, 170); }

    // The system font at `points` (one point is one pixel at the design's scale).
    [[nodiscard]] static QFont systemFont(qreal points);
    // The bold system font at `points`.
    [[nodiscard]] static QFont boldSystemFont(qreal points);

    // `color` as a style-sheet value ("rgb(r,g,b)", or "rgba(r,g,b,a)" when not opaque).
    [[nodiscard]] static QString css(const QColor &color);

    // Style sheets of the widgets the screens share. Each sets the whole sheet of `widget`.

    // A button that shows only its title or icon: no frame, no fill.
    static void styleFlatButton(QWidget *widget);
    // A flat button whose title is `title`.
    static void styleFlatButton(QWidget *widget, const QColor &title);
    // A flat button that reads as a text link in `title`, its title aligned left or right.
    static void styleLinkButton(QWidget *widget, const QColor &title, Qt::Alignment alignment);
    // A button filled with `fill` under a white title, corners rounded by `radius` points.
    static void styleFilledButton(QWidget *widget, const QColor &fill, int radius);
    // A filled button that darkens while pressed and, given `disabledFill`, greys while disabled.
    static void stylePrimaryButton(QWidget *widget, const QColor &fill, int radius, const QColor &disabledFill = QColor());
    // A white button outlined and titled in `color`, corners rounded by `radius` points.
    static void styleOutlineButton(QWidget *widget, const QColor &color, int radius);
    // A tab of a strip of tool buttons: orange while `selected`, grey otherwise.
    static void styleTab(QWidget *widget, bool selected);
    // A checkable tab button of a segment bar: grey, orange while checked.
    static void styleSegmentTab(QWidget *widget);
    // A text field or label on a `background` box, its text `fontPixels` high.
    static void styleField(QWidget *widget, const QColor &background, int fontPixels);
    // The grey rounded box around a field of the password-recovery forms.
    static void styleGreyFieldBox(QWidget *widget);
    // The orange bar that submits a password-recovery form, its text white.
    static void styleSubmitBar(QWidget *widget);
    // A widget, and what it holds that has no sheet of its own, filled with `fill`.
    static void styleFill(QWidget *widget, const QColor &fill);
    // Text in `color`.
    static void styleText(QWidget *widget, const QColor &color);
    // Text in `color` over whatever lies below (a filled parent's sheet does not fill it).
    static void styleClearText(QWidget *widget, const QColor &color);
    // Clear text in `color` on a framed row button, which neither frames nor fills it.
    static void styleRowText(QWidget *widget, const QColor &color);

    Theme() = delete;
};
