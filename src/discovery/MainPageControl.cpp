/*
 * Draws a row of bar images as a page indicator placed near the screen's right edge. setCount
 * rebuilds the bars, while setSelectedIndex only swaps their pictures. The widget ignores the
 * mouse, so taps pass through to what lies under it.
 */
#include "discovery/MainPageControl.h"

#include "platform/ImageView.h"
#include "platform/Screen.h"

MainPageControl::MainPageControl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageControl"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainPageControl::setCount(int count, int index, const QString &imageName, const QString &selectedImageName)
{
    m_imageName = imageName;
    m_selectedImageName = selectedImageName;
    // The old bars are deleted before new ones are made, so repeated calls do not pile up child
    // widgets.
    qDeleteAll(m_imageList);
    m_imageList.clear();
    m_selected = index;
    // Bars are 12.5 wide with gaps of 2.5. Two pages give 12.5·2 + 2.5 = 27.5, placed 10 points
    // from the screen's right edge at y 8.75.
    const qreal length = count * 12.5 + (count - 1) * 2.5;
    setGeometry(QRectF(Screen::width() - length - 10, 8.75, length, 2.5).toRect());
    for (int i = 0; i < count; ++i) {
        auto *bar = new ImageView(i == index ? selectedImageName : imageName, this);
        bar->setGeometry(QRectF(i * 15, 0, 12.5, 2.5).toRect());
        bar->show();
        m_imageList.append(bar);
    }
}

void MainPageControl::setSelectedIndex(int index)
{
    m_selected = index;
    // An index that matches no bar leaves every bar showing the unselected picture.
    for (int i = 0; i < m_imageList.size(); ++i)
        m_imageList.at(i)->setImageNamed(i == index ? m_selectedImageName : m_imageName);
}
