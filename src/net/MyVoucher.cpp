/*
 * Requests one page of the user's vouchers with a GET to "getMyVoucher" and reads the answer as a
 * list of VoucherInfoModel; unlike the other paged lists, it reads no total.
 */
#include "net/MyVoucher.h"

#include "core/DictionaryAdditional.h"
#include "net/ResponseReader.h"

MyVoucher::MyVoucher(const QString &page, QObject *parent)
    : BaseNetApi(parent)
    , m_page(page)
{
}

QString MyVoucher::requestUrl() const
{
    return QStringLiteral("getMyVoucher");
}

int MyVoucher::requestMethod() const
{
    return RequestMethodGet;
}

QVariantMap MyVoucher::requestArgument() const
{
    QVariantMap arguments = baseArgumentWhenDelegated();
    setCustomString(arguments, m_page, QStringLiteral("page"));
    return arguments;
}

std::optional<QList<VoucherInfoModel>> MyVoucher::getVoucherList() const
{
    return ResponseReader::readList<VoucherInfoModel>(responseString());
}
