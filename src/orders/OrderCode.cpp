/*
 * Copies the code one character at a time and adds a space after every fourth, so "123456" gives
 * "1234 56".
 */
#include "orders/OrderCode.h"

QString OrderCode::spacedInFours(const QString &code)
{
    QString spaced;
    spaced.reserve(code.size() + code.size() / 4);
    for (qsizetype i = 0; i < code.size(); ++i) {
        spaced.append(code.at(i));
        if ((i + 1) % 4 == 0)
            spaced.append(QLatin1Char(' '));
    }
    return spaced;
}
