#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ImageView;

// The page indicator of a category row: one short bar per page, right-aligned in the row's
// title strip, the current page's bar in its own picture.
class MainPageControl : public QWidget
{
    Q_OBJECT
public:
    // An indicator with no bars.
    explicit MainPageControl(QWidget *parent = nullptr);

    // Rebuilds the bars: `count` pages, `index` the current one, and the two bar pictures.
    void setCount(int count, int index, const QString &imageName, const QString &selectedImageName);
    // Marks another page as the current one.
    void setSelectedIndex(int index);
    // The bars, one per page.
    const QList<ImageView *> &imageList() const { return m_imageList; }
    // The page marked as current.
    int selectedIndex() const { return m_selected; }

private:
    QList<ImageView *> m_imageList;
    QString m_imageName;
    QString m_selectedImageName;
    int m_selected = 0;
};
