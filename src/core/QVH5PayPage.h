#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class ViewController;

// The pay page as the web-page screen fills it for a one-yuan-treasure purchase. The pay page
// lives in the orders folder, above this one, so the web-page screen reaches it through this
// interface and a maker the application registers at start-up.
class QVH5PayPage
{
public:
    // Makes a new pay page (nullptr when none can be made).
    using Maker = std::function<QVH5PayPage *()>;

    virtual ~QVH5PayPage() = default;
    // The treasure's product id.
    virtual void setProductId(const QString &productId) = 0;
    // The treasure's issue number.
    virtual void setSeries(const QString &series) = 0;
    // The number of shares bought.
    virtual void setAcount(const QString &acount) = 0;
    // The total to pay, in yuan.
    virtual void setTotalFee(const QString &totalFee) = 0;
    // The line shown as the product name.
    virtual void setName(const QString &name) = 0;
    // The payment kind (kept, read by nobody).
    virtual void setPayType(qint64 payType) = 0;
    // The screen to push.
    virtual ViewController *payPageController() = 0;

    // Registers how pay pages are made (the application does, at start-up).
    static void setMaker(Maker maker);
    // A new pay page, or nullptr when no maker is registered.
    static QVH5PayPage *make();
};
