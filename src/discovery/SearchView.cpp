/*
 * Builds the history panel from the keyword list stored in the user defaults. addKeyword keeps
 * that list newest first, without duplicates and at most kMaxKeywords long. refreshData rereads
 * the list into m_keyList and rebuilds the panel's children: an empty-history label, or a scroll
 * view with a header and one button per keyword. Each button carries its index as the "tag"
 * property, and btnAction turns that index back into a keyword for the delegate. clearHistory
 * writes an empty list and rebuilds, so the stored list and the panel stay in step.
 */
#include "discovery/SearchView.h"

#include "core/AppKeys.h"
#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

SearchView::SearchView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("searchView"));
    // Only the background view is recoloured; refreshData keeps it when it removes the other
    // children.
    QWidget *background = backgroundView();
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, Theme::chosenBackground());
    background->setPalette(palette);
}

void SearchView::setSearchViewDelegate(SearchViewDelegate *delegate)
{
    m_searchViewDelegate = delegate;
}

QStringList SearchView::storedKeywords()
{
    return UserDefaults::standard().objectForKey(AppKeys::kSearchKeyWords).toStringList();
}

void SearchView::addKeyword(const QString &text)
{
    // Whitespace-only text is also rejected if isNonEmptyValue rejects it; the check is not
    // repeated here.
    if (!isNonEmptyValue(text))
        return;
    QStringList keywords = storedKeywords();
    // Kept as typed: "火锅" and " 火锅" are two entries.
    if (keywords.removeOne(text)) {
        keywords.prepend(text);
    } else {
        keywords.prepend(text);
        // A new keyword can push the list one past the cap. With 10 stored, the 11th entry, the
        // oldest, is dropped.
        while (keywords.size() > kMaxKeywords)
            keywords.removeLast();
    }
    UserDefaults::standard().setObject(keywords, AppKeys::kSearchKeyWords);
    // Writing at once means a crash right after a search keeps the keyword.
    UserDefaults::standard().synchronize();
}

void SearchView::refreshData()
{
    m_keyList = storedKeywords();
    // Reset before the old children go, so scrollView() and keywordButtons() never return the
    // scroll view that is about to be deleted.
    m_scrollView = nullptr;
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Later: "清空" rebuilds the panel from its own click.
        if (child != backgroundView()) {
            child->hide();
            // Unparenting takes the child out of the panel's children at once, so the new build
            // and any findChildren lookup see only the new widgets while the deletion waits.
            child->setParent(nullptr);
            child->deleteLater();
        }
    }
    if (m_keyList.isEmpty())
        buildEmptyHint();
    else
        buildKeywords();
}

void SearchView::buildEmptyHint()
{
    // The label fills the panel's width, is 90 points tall and sits at the top.
    QLabel *hint = ControlUtil::lableView(QStringLiteral("暂无历史记录"), Qt::transparent, Theme::textEmpty(),
                                          Theme::systemFont(14), QRect(0, 0, width(), 90), Qt::AlignCenter, this);
    hint->setObjectName(QStringLiteral("emptyHistoryLabel"));
    hint->show();
}

void SearchView::buildKeywords()
{
    const int w = width();
    auto *scroll = new ScrollView(this);
    scroll->setObjectName(QStringLiteral("historyScrollView"));
    scroll->setGeometry(0, 0, w, height());
    // The focus and transparency settings that follow rely on the ScrollView exposing a viewport
    // and a content view.
    scroll->setBounces(true);
    // A touch on the history must leave the keyboard with the search field.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Clear, so the panel's grey shows through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->contentView()->setAutoFillBackground(false);
    m_scrollView = scroll;
    QWidget *content = scroll->contentView();

    QLabel *title = ControlUtil::lableView(QStringLiteral("历史搜索"), Qt::transparent, Theme::textBlack(),
                                           Theme::systemFont(16), QRect(10, 0, 100, kHeaderHeight),
                                           Qt::AlignLeft | Qt::AlignVCenter, content);
    title->setObjectName(QStringLiteral("historyTitle"));
    // The divider is 1 point high and sits on the header's bottom row.
    static_cast<void>(ControlUtil::lineView1pxWithFrame(QRect(0, kHeaderHeight - 1, w, 1), content));
    auto *clear = new QPushButton(QStringLiteral("清空"), content);
    clear->setObjectName(QStringLiteral("clearHistoryBtn"));
    clear->setFlat(true);
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setFont(Theme::systemFont(15));
    Theme::styleLinkButton(clear, Theme::highlight(), Qt::AlignRight);
    // Pinned 65 points in from the right edge, and as tall as the header.
    clear->setGeometry(w - 65, 0, 55, kHeaderHeight);
    connect(clear, &QPushButton::clicked, this, &SearchView::clearHistory);

    const int row = int(m_itemHeight);
    // With the default row height of 44, the icon is 29 points square (44*2/3 truncated), and its
    // y below is 7 (44/6 truncated).
    const int imageSide = int(m_itemHeight * 2 / 3);
    for (int i = 0; i < m_keyList.size(); ++i) {
        auto *button = new QPushButton(content);
        button->setObjectName(QStringLiteral("historyKeyword"));
        // The index stored here is what keywordButtons sorts by.
        button->setProperty("tag", i);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        Theme::styleFlatButton(button);
        // Rows stack under the header: row i starts at y = 55 + 44*i, so the third row (i = 2)
        // starts at 143.
        button->setGeometry(0, kHeaderHeight + row * i, w, row);
        QLabel *clock = ControlUtil::imageView(ImageNames::name(ImageNames::HistoryKeyword),
                                               QRect(5, int(m_itemHeight / 6), imageSide, imageSide), button);
        // The icon, the label and the divider all pass clicks through, so a tap anywhere on the
        // row reaches the button.
        clock->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int textLeft = imageSide + 5;
        QLabel *keyword = ControlUtil::lableView(m_keyList.at(i), Qt::transparent, Theme::textBlack(), Theme::systemFont(15),
                                                 QRect(textLeft, 0, w - textLeft, row), Qt::AlignLeft | Qt::AlignVCenter, button);
        keyword->setObjectName(QStringLiteral("historyKeywordLabel"));
        keyword->setAttribute(Qt::WA_TransparentForMouseEvents);
        ControlUtil::lineView1pxWithFrame(QRect(15, row - 1, w - 30, 1), button)->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(button, &QPushButton::clicked, this, [this, i] { btnAction(i); });
    }
    // The content never reaches past the panel: on a short panel the last rows are cut.
    const float contentHeight = std::min(float(kHeaderHeight) + float(m_itemHeight) * float(m_keyList.size()), float(height()));
    scroll->setContentSize(QSizeF(w, contentHeight));
    scroll->show();
}

QList<QPushButton *> SearchView::keywordButtons() const
{
    QList<QPushButton *> buttons;
    if (!m_scrollView)
        return buttons;
    // Only buttons named "historyKeyword" are collected, so the clear button is left out.
    for (QPushButton *button : m_scrollView->contentView()->findChildren<QPushButton *>(QStringLiteral("historyKeyword")))
        buttons.append(button);
    // Sorting by "tag" ties the order to m_keyList, whatever order findChildren returns.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->property("tag").toInt() < b->property("tag").toInt(); });
    return buttons;
}

void SearchView::clearHistory()
{
    UserDefaults::standard().setObject(QStringList(), AppKeys::kSearchKeyWords);
    UserDefaults::standard().synchronize();
    // The rebuild reads the empty list back, so the panel shows the empty-history label.
    refreshData();
}

void SearchView::btnAction(int tag)
{
    // An index outside m_keyList is ignored rather than passed on.
    if (tag < 0 || tag >= m_keyList.size())
        return;
    // The delegate is held weakly. If it is gone, the tap does nothing.
    if (SearchViewDelegate *delegate = m_searchViewDelegate.get())
        delegate->searchViewDidSelectedString(m_keyList.at(tag));
}
