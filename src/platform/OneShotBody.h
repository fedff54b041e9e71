#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of a request that must reach the server at most once. Qt's HTTP/1 layer sends a
// request again by itself when its connection closes after it went out and before any byte of
// an answer came, whatever its method; to do so it rewinds the body. This body reads once and
// refuses to be rewound, so the transfer ends with QNetworkReply::ContentReSendError instead, and
// whether to ask again is left to the client. It is random-access otherwise, so Qt sends it as it
// stands with its length, without copying it into a buffer of its own (which would rewind).
class OneShotBody : public QIODevice
{
    Q_OBJECT
public:
    // A body of `data`, open for reading.
    explicit OneShotBody(const QByteArray &data, QObject *parent = nullptr);

    // False: the transfer may not start the body again.
    bool reset() override;
    // Moves forward only; a seek back is refused like reset().
    bool seek(qint64 pos) override;
    // The whole body's length.
    qint64 size() const override;
    // Random-access: Qt then sends it without a buffer of its own.
    bool isSequential() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_data;
};
