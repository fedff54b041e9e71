#include "core/ControlUtil.h"

#include "core/DictionaryAdditional.h"
#include "core/ImageScale.h"
#include "core/Theme.h"

#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

namespace {

void fill(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // Inside a list the fill would take the list's own base role (white) instead of its colour.
    view->setBackgroundRole(QPalette::Window);
    view->setAutoFillBackground(true);
}

// Patterns are matched against the whole text, with \d meaning any Unicode decimal digit
// (the platform's ICU rules), so a full-width digit is a digit.
bool matchesWhole(const QString &text, const QString &pattern)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::UseUnicodePropertiesOption);
    return re.match(text).hasMatch();
}

struct TextBox
{
    qreal width = 0;
    qreal height = 0;
};

// Lays the text out as a label with unlimited lines does: wrapping at word boundaries, or
// anywhere when a word is wider than the line.
TextBox layOut(const QString &content, const QFont &font, qreal maxWidth)
{
    if (content.isEmpty())
        return {};
    QString text = content;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    TextBox box;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, box.height));
        box.height += line.height();
        box.width = std::max(box.width, line.naturalTextWidth());
    }
    layout.endLayout();
    // A label's fitted size is rounded up to whole points.
    box.width = std::ceil(box.width);
    box.height = std::ceil(box.height);
    return box;
}

} // namespace

QLabel *ControlUtil::lableView(const QString &text, const QColor &backColor, const QColor &textColor,
                               const QFont &textFont, const QRect &frame, Qt::Alignment textAlignment,
                               QWidget *parent)
{
    auto *label = new Label(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, backColor);
    palette.setColor(QPalette::WindowText, textColor);
    label->setPalette(palette);
    label->setAutoFillBackground(backColor.isValid() && backColor.alpha() > 0);
    // Inside a list or a button the label would take that widget's own roles (its text and fill
    // colours) instead of the colours given here.
    label->setBackgroundRole(QPalette::Window);
    label->setForegroundRole(QPalette::WindowText);
    label->setFont(textFont);
    label->setAlignment(textAlignment);
    label->setGeometry(frame);
    return label;
}

QLabel *ControlUtil::imageView(const QString &imageName, const QRect &frame, QWidget *parent)
{
    auto *view = new QLabel(parent);
    view->setPixmap(Images::named(imageName));
    // The picture fills the frame, as an image view's default does.
    view->setScaledContents(true);
    view->setGeometry(frame);
    return view;
}

QWidget *ControlUtil::lineView1pxWithFrame(const QRect &frame, QWidget *parent)
{
    auto *line = new QWidget(parent);
    // Opaque through its filled background; marking it as painting every pixel itself would
    // leave whatever was drawn there before.
    fill(line, Theme::line());
    line->setGeometry(frame);
    return line;
}

void ControlUtil::reset1pxLineView(QWidget *view, const QRect &frame)
{
    if (view)
        view->setGeometry(frame);
}

QWidget *ControlUtil::lineWithFrame(const QRect &frame, QWidget *parent)
{
    auto *band = new QWidget(parent);
    fill(band, Theme::background());
    band->setGeometry(frame);
    if (frame.height() > 2.01) {
        auto *top = new QWidget(band);
        fill(top, Theme::line());
        top->setGeometry(0, 0, frame.width(), 1);
        auto *bottom = new QWidget(band);
        fill(bottom, Theme::line());
        bottom->setGeometry(0, frame.height() - 1, frame.width(), 1);
    }
    return band;
}

void ControlUtil::resetLineView(QWidget *view, const QRect &frame)
{
    if (!view)
        return;
    view->setGeometry(frame);
    const QList<QWidget *> lines = view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (lines.size() == 2) {
        lines.first()->setGeometry(0, 0, frame.width(), 1);
        lines.last()->setGeometry(0, frame.height() - 1, frame.width(), 1);
    }
}

qreal ControlUtil::heightWithContent(const QString &content, const QFont &font, qreal width)
{
    return layOut(content, font, width).height + 1;
}

qreal ControlUtil::widthWithContent(const QString &content, const QFont &font, qreal)
{
    // Unlimited lines and no width limit: the text keeps its own lines.
    return layOut(content, font, 1e6).width + 1;
}

bool ControlUtil::validatePhone(const QString &text)
{
    return matchesWhole(text, QStringLiteral("^1[3-9]\\d{9}$"));
}

bool ControlUtil::validatePWD(const QString &text)
{
    return matchesWhole(text, QStringLiteral("^[A-Z0-9a-z]{6,16}$"));
}

bool ControlUtil::validateUserName(const QString &text)
{
    return matchesWhole(text, QStringLiteral("^[A-Z0-9a-z]{5,15}$"));
}

bool ControlUtil::validateEmail(const QString &text)
{
    return matchesWhole(text, QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"));
}

bool ControlUtil::validateBankMaster(const QString &text)
{
    if (!isNonEmptyValue(text) || text.size() < 2)
        return false;
    return matchesWhole(text, QStringLiteral("^[\\x{4E00}-\\x{9FA5}\\x{00B7}]+$"));
}

bool ControlUtil::validateIdNum(const QString &text)
{
    if (text.isEmpty())
        return false;
    return matchesWhole(text, QStringLiteral("^(\\d{14}|\\d{17})(\\d|[xX])$"));
}

int ControlUtil::validateBankNum(const QString &text)
{
    if (!matchesWhole(text, QStringLiteral("^(\\d{16}|\\d{19})$")))
        return 1;
    const QList<uint> digits = text.toUcs4();
    int sum = QChar::digitValue(char32_t(digits.last()));
    bool doubled = true;
    for (qsizetype i = digits.size() - 2; i >= 0; --i) {
        int value = QChar::digitValue(char32_t(digits.at(i)));
        if (doubled) {
            value *= 2;
            if (value > 9)
                value -= 9;
        }
        sum += value;
        doubled = !doubled;
    }
    return sum % 10 == 0 ? 0 : 2;
}

bool ControlUtil::validateMoney(const QString &text)
{
    return matchesWhole(text, QStringLiteral("^[0-9]+(\\.[0-9]{0,2})?$"));
}

bool ControlUtil::validateNickName(const QString &text)
{
    // A lone surrogate cannot be encoded, though the converter would quietly put "?" for it.
    if (!isNonEmptyValue(text) || !text.isValidUtf16())
        return false;
    // The name lookup does not know GB18030; the constructor does.
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return false;
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return false;
    return bytes.size() >= 4 && bytes.size() <= 16;
}

QImage ControlUtil::getZhanweiImageWithSize(const QSize &size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    const qreal width = size.width();
    const qreal height = size.height();
    const bool wider = width / height > 180.0 / 165.0;
    const qreal s = wider ? width / 180.0 : height / 165.0;
    const QImage scaled = ImageScale::scaleToSize(Images::named(ImageNames::ImagePlaceholder).toImage(),
                                                  QSize(int(180 * s), int(165 * s)));
    const QPoint cut = wider ? QPoint(0, int((165 * s - height) / 2)) : QPoint(int((180 * s - width) / 2), 0);
    return ImageScale::getSubImage(scaled, QRect(cut, size));
}

TableView *ControlUtil::plainListWithFrame(const QRect &frame, QWidget *parent)
{
    auto *table = new TableView(parent);
    table->setObjectName(QStringLiteral("m_tableView"));
    table->setGeometry(frame);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAlwaysBounceVertical(true);
    return table;
}
