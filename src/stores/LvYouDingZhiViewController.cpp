/*
 * Lays editable controls over the custom-travel form picture, at places given in design points and
 * scaled by scaledRect. viewDidLoad builds the controls in this order: a cancel button over the
 * whole picture, a submit strip, eight line edits taken from kFormFields, the remarks box, then
 * three minus/plus button pairs. The accessors return nullptr until viewDidLoad has run. The
 * counter buttons change fields tf6 to tf8 through counterField, reading their text with
 * StringUtil::integerValue.
 */
#include "stores/LvYouDingZhiViewController.h"

#include "core/StringUtil.h"
#include "core/Theme.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "stores/LvYouDingZhiResultViewController.h"
#include "stores/PlaceholderTextView.h"
#include "stores/TransparentButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

#include <limits>

namespace {

// Each entry holds a field's rectangle on the design, its UTF-8 placeholder and starting text, and
// its horizontal alignment.
struct FormFieldPlace
{
    qreal x;
    qreal y;
    qreal width;
    qreal height;
    const char *placeholder;
    const char *text;
    Qt::Alignment alignment;
};

// Where each field lies on the form's picture, with what it holds at first.
const FormFieldPlace kFormFields[8] = {
    {215, 260, 475, 80, "请选择目的地", "", Qt::AlignRight},
    {215, 447, 475, 80, "方便客服与您联系", "", Qt::AlignLeft},
    {215, 538, 475, 80, "方便客服与您联系", "", Qt::AlignLeft},
    {215, 727, 475, 80, "请选择出发地", "", Qt::AlignRight},
    {215, 817, 475, 80, "请选择出发时间", "", Qt::AlignRight},
    {580, 927, 70, 48, "", "1", Qt::AlignHCenter},
    {580, 1015, 70, 48, "", "1", Qt::AlignHCenter},
    {580, 1103, 70, 48, "", "100", Qt::AlignHCenter},
};

// The counters' buttons: minus at x 510, plus at x 656, one row per counter.
constexpr qreal kCounterTops[LvYouDingZhiViewController::kCounterCount] = {905, 993, 1081};
constexpr qreal kFormMinusX = 510;
constexpr qreal kFormPlusX = 656;
// Each counter button is 65 by 88 design points. The buttons sit left and right of their counter
// field.
constexpr qreal kCounterButtonWidth = 65;
constexpr qreal kCounterButtonHeight = 88;

// The first counter field is number 6, so counter tag 0 maps to tf(6) and tag 2 maps to tf(8).
constexpr int kFirstCounterField = 6;
// The submit strip is the last 111 design points of the picture's height.
constexpr qreal kFormSubmitHeight = 111;
const char *const kRemarksPlaceholder = "请输入您对出游的其他要求,比如:购物,接送机,导游等特殊要求(<=200字)";

// Autofill with a white Window and Base colour makes the control hide the picture beneath it.
void fillFormWhite(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}

} // namespace

LvYouDingZhiViewController::LvYouDingZhiViewController(QObject *parent)
    : LvYouPicturePage(parent)
{
}

void LvYouDingZhiViewController::viewDidLoad()
{
    LvYouPicturePage::viewDidLoad();
    setTitle(QStringLiteral("定制旅游"));
    showPicture(ImageNames::TravelCustomForm, kPictureHeight);
    // Laid first, so every control lies over it.
    addButton(QRectF(0, 0, kDesignWidth, kPictureHeight), QStringLiteral("cancelButton"), [this] { cancenAction(); });
    // The submit strip is added after the cancel button, so it lies above the bottom of the cancel
    // area. A tap there submits instead of ending editing.
    addButton(QRectF(0, kPictureHeight - kFormSubmitHeight, kDesignWidth, kFormSubmitHeight), QStringLiteral("submitButton"),
              [this] { btnAction(); });

    QWidget *content = scrollView()->contentView();
    // m_fields has eight slots, one for each of the eight entries in kFormFields.
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const FormFieldPlace &place = kFormFields[i];
        auto *field = new QLineEdit(content);
        // The object names run tf1 to tf8, matching the one-based numbering of tf(n).
        field->setObjectName(QStringLiteral("tf%1").arg(i + 1));
        field->setGeometry(scaledRect(QRectF(place.x, place.y, place.width, place.height)));
        field->setFrame(false);
        fillFormWhite(field);
        field->setFont(Theme::systemFont(14));
        field->setAlignment(place.alignment | Qt::AlignVCenter);
        field->setPlaceholderText(QString::fromUtf8(place.placeholder));
        field->setText(QString::fromUtf8(place.text));
        // The return key ends the editing of the field.
        connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
        m_fields.at(size_t(i)) = field;
    }

    m_tv1 = new PlaceholderTextView(content);
    m_tv1->setObjectName(QStringLiteral("tv1"));
    // The remarks box is 686 design points wide and centred on the design width.
    m_tv1->setGeometry(scaledRect(QRectF((kDesignWidth - 686) / 2, 1300, 686, 210)));
    // A text view draws its text in its viewport, so the viewport is what gets the white fill.
    fillFormWhite(m_tv1->viewport());
    m_tv1->setDelegate(this);
    m_tv1->setFont(Theme::systemFont(14));
    m_tv1->setPlaceholder(QString::fromUtf8(kRemarksPlaceholder));

    for (int tag = 0; tag < kCounterCount; ++tag) {
        const qreal top = kCounterTops[tag];
        // Each pair captures its counter's tag, so jianAction and jiaAction know which field to
        // change.
        m_jian.at(size_t(tag)) = addButton(QRectF(kFormMinusX, top, kCounterButtonWidth, kCounterButtonHeight),
                                           QStringLiteral("jian%1").arg(tag + 1), [this, tag] { jianAction(tag); });
        m_jia.at(size_t(tag)) = addButton(QRectF(kFormPlusX, top, kCounterButtonWidth, kCounterButtonHeight),
                                          QStringLiteral("jia%1").arg(tag + 1), [this, tag] { jiaAction(tag); });
    }
}

QLineEdit *LvYouDingZhiViewController::tf(int n) const
{
    // The number n is one-based: 0 or 9 gives nullptr, and 1 gives the first field.
    return n >= 1 && n <= int(m_fields.size()) ? m_fields.at(size_t(n - 1)) : nullptr;
}

QWidget *LvYouDingZhiViewController::jian(int tag) const
{
    return tag >= 0 && tag < kCounterCount ? m_jian.at(size_t(tag)) : nullptr;
}

QWidget *LvYouDingZhiViewController::jia(int tag) const
{
    return tag >= 0 && tag < kCounterCount ? m_jia.at(size_t(tag)) : nullptr;
}

QLineEdit *LvYouDingZhiViewController::counterField(int tag) const
{
    return tag >= 0 && tag < kCounterCount ? tf(kFirstCounterField + tag) : nullptr;
}

void LvYouDingZhiViewController::jianAction(int tag)
{
    QLineEdit *field = counterField(tag);
    if (!field)
        return;
    // The whole number the text starts with; a text without one reads 0.
    const qint64 value = StringUtil::integerValue(field->text());
    // A value of "3" becomes "2", while "1" stays. Text that reads 0 is left as it is, so a
    // counter set by these buttons never drops below 1.
    if (value >= 2)
        field->setText(QString::number(value - 1));
}

void LvYouDingZhiViewController::jiaAction(int tag)
{
    QLineEdit *field = counterField(tag);
    if (!field)
        return;
    // A number too large to read stops at the largest value; one more would wrap round.
    const qint64 value = StringUtil::integerValue(field->text());
    // A value of "100" becomes "101", and text with no leading number reads 0, so it becomes "1".
    const qint64 next = value < std::numeric_limits<qint64>::max() ? value + 1 : value;
    field->setText(QString::number(next));
}

void LvYouDingZhiViewController::cancenAction()
{
    // This clears focus from whichever widget holds it, so any open field's editing ends.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
}

void LvYouDingZhiViewController::btnAction()
{
    // Each submit pushes a new result page, and the form stays below it on the stack with its
    // values.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new LvYouDingZhiResultViewController, true);
}
