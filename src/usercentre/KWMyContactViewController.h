#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class RCSegmentView;

// The older contacts screen "我的人脉", which no screen opens: two empty pages, "直接邀请" and
// "间接邀请", under a tab bar with fixed counts.
class KWMyContactViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The screen, titled "我的人脉".
    explicit KWMyContactViewController(QObject *parent = nullptr);

    // Makes the two pages and the tab widget over the whole screen.
    void viewDidLoad() override;
    // Paints the navigation bar orange.
    void viewWillAppear(bool animated) override;

    // The tab widget.
    RCSegmentView *segmentView() const;

private:
    QPointer<RCSegmentView> m_segmentView;
};
