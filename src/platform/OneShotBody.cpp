/*
 * Serves a held copy of a byte array as a read-only device whose position can only move forward,
 * so a transfer reading it cannot start it over.
 */
#include "platform/OneShotBody.h"

#include <algorithm>
#include <cstring>

OneShotBody::OneShotBody(const QByteArray &data, QObject *parent)
    : QIODevice(parent)
    , m_data(data)
{
    // Opened unbuffered so that every read goes through readData() at the device's own position.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool OneShotBody::reset()
{
    return false;
}

bool OneShotBody::seek(qint64 pos)
{
    if (pos < this->pos())
        return false;
    return QIODevice::seek(pos);
}

qint64 OneShotBody::size() const
{
    return m_data.size();
}

bool OneShotBody::isSequential() const
{
    return false;
}

qint64 OneShotBody::readData(char *data, qint64 maxSize)
{
    const qint64 at = pos();
    const qint64 count = std::min(maxSize, qint64(m_data.size()) - at);
    if (count <= 0)
        return 0;
    std::memcpy(data, m_data.constData() + at, size_t(count));
    return count;
}

qint64 OneShotBody::writeData(const char *, qint64)
{
    return -1;
}
