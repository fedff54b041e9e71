#include "core/QVH5ViewController.h"

#include "FuzzAssert.h"

#include <QString>
#include <QUrl>

#include <cstdint>

// Any link a page can send: reading it never fails, and only a link with a product and a
// positive whole count of at most nine digits may open the pay page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString link = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QVH5ViewController::PayLink pay = QVH5ViewController::parsePayLink(link);
    if (pay.outcome == QVH5ViewController::PayLink::Outcome::Valid) {
        FUZZ_ASSERT(!pay.productId.isEmpty());
        FUZZ_ASSERT(pay.acount.size() >= 1 && pay.acount.size() <= 9);
        bool ok = false;
        const qlonglong count = pay.acount.toLongLong(&ok);
        FUZZ_ASSERT(ok && count > 0);
        for (QChar c : pay.acount)
            FUZZ_ASSERT(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        FUZZ_ASSERT(!pay.productId.contains(QLatin1Char('&')) && !pay.productId.contains(QLatin1Char('=')));
    }
    (void)QVH5ViewController::isOnWebHost(QUrl(link));
    return 0;
}
