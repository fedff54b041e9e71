#include "core/DictionaryAdditional.h"
#include "core/SessionExpireDelegate.h"
#include "net/MyOrderNetApi.h"
#include "net/StoreDetailNetApi.h"

#include "FuzzAssert.h"
#include "FuzzSetup.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

// Lets the fuzzer hand an answer text straight to the envelope check.
class ProbeRequest : public StoreDetailNetApi
{
public:
    ProbeRequest()
        : StoreDetailNetApi(QStringLiteral("1"))
    {
    }
    void check(const QString &text)
    {
        setResponseString(text);
        setIsCorrectResult(false);
        requestCompleteFilter();
    }
};

class CountingDelegate : public QObject, public SessionExpireDelegate
{
public:
    void sessionIsExpire(QObject *) override { ++calls; }
    int calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The check may show a HUD message.
    makeApplication<QApplication>(argc, argv);
    return 0;
}

// Any answer text: the envelope check marks the answer correct exactly when "success" reads
// "0", tells the session role exactly when it reads "2", and the getters build what they can.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CountingDelegate delegate;
    ProbeRequest request;
    request.setSessionDelegate(&delegate);
    request.check(text);

    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    const QString success = doc.isObject() ? strForKey(doc.object(), QStringLiteral("success")) : QString();
    FUZZ_ASSERT(request.isCorrectResult() == (success == QLatin1String("0")));
    FUZZ_ASSERT(delegate.calls == (success == QLatin1String("2") ? 1 : 0));

    (void)request.getStoreDetail();
    (void)request.getGradeList();
    MyOrderNetApi orders(QStringLiteral("1"), 0);
    orders.setResponseString(text);
    (void)orders.getOrderList();
    (void)orders.getTotleCount();
    return 0;
}
