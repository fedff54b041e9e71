#pragma once

class QNetworkReply;

// The one deadline every HTTP transfer of the client keeps. It counts from sending and ends the
// transfer when its answer has not arrived whole by then, however it trickles in: Qt's own
// transfer time-out only ends a transfer that has gone silent, so a server sending a byte now
// and then would keep it (and whatever waits on it, a HUD, a request slot) for ever.
class TransferDeadline
{
public:
    // How long a request to the server may take in all, in seconds.
    static constexpr double kRequestSeconds = 10.0;

    // Aborts `reply` when it is still running `seconds` from now: it then finishes as a failed
    // transfer (operation cancelled) through its own finished() handling. The platform Timer's
    // time scale shortens the wait in tests, never below one second, since even a local server
    // can take that long on a busy machine. The wait goes with the reply.
    static void arm(QNetworkReply *reply, double seconds = kRequestSeconds);

    TransferDeadline() = delete;
};
