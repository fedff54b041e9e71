#pragma once

#include "orders/MoneyOutcomeStore.h"

#include <QFlags>
#include <QString>

#include <optional>

// The stages one money request goes through, from the reads before it to its last look, as a
// plain function: (stage, event) to (next stage, what to do). MoneyOutcomeCheck keeps the
// requests and timers and does what the step says; everything it may meet on the way (an
// answer, a look, what the reads before it find of the user's earlier requests, a sign-out,
// another user, the user's other requests, the page leaving, a restart) is an event here, so
// none can come that a stage did not expect; and what the check asks of where it is (whether it
// is open, checking, not found, kept on disk and as what) is asked of the table too.
class MoneyOutcomeStages
{
public:
    enum class Stage {
        New,            // made, nothing read yet: the page's reads start it, or it is read back from disk
        Reading,        // the reads before the request; nothing went (the page's)
        Ready,          // the reads came; the page sends the request or prepares a sheet
        Preparing,      // a channel's prepare is on its way: it moves no money by itself
        AwaitingNotice, // the sheet shows; its notice has not gone
        Sending,        // the request (or the sheet's notice) is on its way
        SendingAway,    // on its way, but its user signed out: its answer is theirs, told once they are back
        MovedAway,      // its answer said the money moved while its user was away: told once they are back
        FirstLook,      // its answer was lost: the first look
        Waiting,        // between the two looks
        SecondLook,     // the second look
        Unconfirmed,    // a look got no answer: open; later looks (or the user) look again, until they are over
        UnconfirmedLook,// a later look of one unconfirmed
        OwnerAway,      // open, but its user signed out: it looks again once they sign in
        NotFound,       // the looks found nothing; a later look is due
        LaterLook,      // a later look of one not found
        NotFoundAway,   // a later look fell due while its user was signed out
        Shared,         // one of several requests alike moved, which is not known; later looks go on
        SharedLook,     // a later look of such a one
        SharedAway,     // a later look of such a one fell due while its user was signed out
        Unjudgeable,    // read back from disk but it cannot be judged: its user is told to look for themselves
        Done            // nothing more to do: it is followed no more
    };
    static constexpr int kStageCount = int(Stage::Done) + 1;

    enum class Event {
        ReadsStart,          // the page reads what the server holds before the request goes
        ReadsCame,           // everything the reads before asked for came
        ReadsFailed,         // something the reads before asked for did not come
        // What the reads before found of one of the user's earlier requests not found (earlierEvent):
        EarlierMoved,        // it went through after all: news to its user
        EarlierShared,       // one of several alike went through, which is not known: news to its user
        EarlierSharedAgain,  // as it was when its user was last told: nothing new
        EarlierNotFound,     // still nothing of it
        EarlierUnanswered,   // what would tell of it did not come
        EarlierUntraceable,  // nothing could ever tell of it
        Send,                // the page sends the request (the gate let it go)
        HeldBack,            // the gate holds it back: another request of its user is open
        Prepare,             // the page sends a channel's prepare
        PrepareEnded,        // the prepare ended without a sheet to follow
        SheetShown,          // the prepare was answered: its sheet shows (the gate let it)
        NoticeSent,          // the user chose on the sheet: its notice is on its way
        Answered,            // the answer (or the notice's) says the money moved
        Refused,             // the answer says it did not, or the sheet was failed or cancelled
        Lost,                // no answer came and the server may have acted
        LookMoved,           // a look found the request's own entry
        LookShared,          // a look found an entry it shares with the user's other requests
        LookNotFound,        // a look found nothing of it
        LookUnanswered,      // a look got no answer
        LookUntraceable,     // nothing a look could find: no look can ever tell
        LastLookUnanswered,  // the look after which none is due got no answer: its looks are over unsettled
        SecondLookDue,       // the wait between the two looks is over
        LaterLookDue,        // a later look's time came
        LooksEnded,          // the last later look found nothing
        CheckAgain,          // the user taps to look again
        SignedOut,           // its user signed out, nobody is signed in
        OtherUserSignedIn,   // another user signed in
        OwnerSignedIn,       // its user signed in (again, or after a restart)
        OtherRequestStarting,// another money request of its user is about to be read for
        OtherRequestMoved,   // another request of its user moved money
        OtherRequestEnded,   // another request of its user is followed no more
        PageLeft,            // the page that sent it shows it no more
        // The client starts again with it read back from disk, kept as (keptAs):
        ReadBackOpen,        // open
        ReadBackNotFound,    // not found
        ReadBackShared,      // one of several alike
        ReadBackUnjudgeable, // what was kept cannot be judged
        ReadBackMoved        // its money moved while its user was away
    };
    static constexpr int kEventCount = int(Event::ReadBackMoved) + 1;

    enum class Action {
        None = 0,
        StopReads = 1 << 0,      // stop what is being read, and the timers
        TellReady = 1 << 1,      // the page may send: the reads came
        TellUnread = 1 << 2,     // the page sends nothing: a read did not come
        TellEarlier = 1 << 3,    // the page sends nothing: an earlier request may have moved money after all
        TellUnsent = 1 << 4,     // the page sends nothing: its user is no longer the one signed in
        Admit = 1 << 5,          // the gate follows it from now on (kept on disk)
        StartLooks = 1 << 6,     // the first look goes, on the next turn
        Look = 1 << 7,           // a look goes now
        WaitSecondLook = 1 << 8, // the second look is scheduled
        WaitLaterLook = 1 << 9,  // the next later look is scheduled (or the looks end)
        TellMoved = 1 << 10,     // its money moved: the page, or wherever the user is, is told
        TellRefused = 1 << 11,   // its answer said no money moved
        TellNotFound = 1 << 12,  // the looks found nothing: the user may send it again
        TellShared = 1 << 13,    // one of several alike moved: the user is told not to repeat any
        TellUnconfirmed = 1 << 14, // it stays open until a look is answered
        TellUntraceable = 1 << 15, // no look can tell
        HoldBack = 1 << 16,      // another request of its user may not go now
        NoteMoved = 1 << 17,     // the other request's move is kept to judge this one beside
        Detach = 1 << 18,        // its news goes wherever the user is from now on
        Save = 1 << 19,          // what it is now is written to disk
        Release = 1 << 20,       // the gate follows it no more
        TellHeld = 1 << 21,      // nothing goes: another request of its user is open
        TellUnjudgeable = 1 << 22, // what was kept of it cannot be judged: its user looks for themselves
        TellUnsettled = 1 << 23,   // its looks are over and none could tell: its user looks for themselves, free to go on
        TellEarlierUnknown = 1 << 24 // the page sends nothing: what would tell of an earlier request did not come
    };
    Q_DECLARE_FLAGS(Actions, Action)

    struct Step
    {
        Stage next;
        Actions actions;
    };

    // What a request in `stage` does on `event`.
    [[nodiscard]] static Step next(Stage stage, Event event);

    // Whether a request in `stage` may still move money and its outcome is not known: no other
    // money request of its user goes meanwhile.
    [[nodiscard]] static bool isOpen(Stage stage);
    // Whether the gate follows a request in `stage` (it went, and it is not done with).
    [[nodiscard]] static bool isFollowed(Stage stage);
    // Whether a request in `stage` reads something now.
    [[nodiscard]] static bool isReading(Stage stage);
    // Whether a request in `stage` is being checked (a look, the wait between the two), or waits
    // for its user to sign in to be.
    [[nodiscard]] static bool isChecking(Stage stage);
    // Whether the looks found nothing of a request in `stage` (or not which of several), which may
    // yet be carried out: the reads before the user's next request look for it once more.
    [[nodiscard]] static bool isNotFound(Stage stage);
    // Whether a request in `stage` may have moved money: it went (or its notice did). Any entry
    // like its own may be its.
    [[nodiscard]] static bool mayHaveMoved(Stage stage);

    // What a request in `stage` is kept on disk as; nothing when it is not kept (it did not go,
    // its notice has not gone, or it is done with).
    using Kept = MoneyOutcomeStore::Record::State;
    [[nodiscard]] static std::optional<Kept> keptAs(Stage stage);
    // The event a request read back from disk as `kept` starts with.
    [[nodiscard]] static Event readBackEvent(Kept kept);
    // What the reads before a request make of `look`, a finding on one of the user's earlier
    // requests, now in `earlierStage`: news (it tells its user of money moved) or not.
    [[nodiscard]] static Event earlierEvent(Stage earlierStage, Event look);

    // The names used in logs and tests.
    [[nodiscard]] static QString name(Stage stage);
    [[nodiscard]] static QString name(Event event);

    MoneyOutcomeStages() = delete;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MoneyOutcomeStages::Actions)
