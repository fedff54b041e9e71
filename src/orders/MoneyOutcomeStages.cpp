#include "orders/MoneyOutcomeStages.h"

#include <iterator>
#include <optional>

namespace {

using Stage = MoneyOutcomeStages::Stage;
using Event = MoneyOutcomeStages::Event;
using Action = MoneyOutcomeStages::Action;
using Actions = MoneyOutcomeStages::Actions;
using Step = MoneyOutcomeStages::Step;

Step stay(Stage stage, Actions actions = Action::None)
{
    return Step{stage, actions};
}

// Before the request went: nothing can have moved, so whatever stops the page, or takes the
// request from the user who tapped for it, ends it with nothing sent.
Step beforeItWent(Stage stage, Event event)
{
    switch (event) {
    case Event::SignedOut:
    case Event::OtherUserSignedIn:
    case Event::OwnerSignedIn:
        return Step{Stage::Done, Action::StopReads | Action::TellUnsent};
    case Event::PageLeft:
        return Step{Stage::Done, Action::StopReads};
    default:
        return stay(stage);
    }
}

// What every stage the gate follows does with the user's other requests and the page.
std::optional<Step> whileFollowed(Stage stage, Event event)
{
    switch (event) {
    case Event::OtherRequestStarting:
        return stay(stage, MoneyOutcomeStages::isOpen(stage) ? Actions(Action::HoldBack) : Actions(Action::None));
    case Event::OtherRequestMoved:
        return stay(stage, Action::NoteMoved);
    case Event::OtherRequestEnded:
        return stay(stage);
    case Event::PageLeft:
        return stay(stage, Action::Detach);
    default:
        return std::nullopt;
    }
}

bool isLook(Event event)
{
    return event == Event::LookMoved || event == Event::LookShared || event == Event::LookNotFound || event == Event::LookUnanswered
        || event == Event::LookUntraceable || event == Event::LastLookUnanswered;
}

// A look of a request whose outcome is open: the first, the second, or a later one of one
// unconfirmed.
Step openLook(Stage stage, Event event)
{
    switch (event) {
    case Event::LookMoved:
        return Step{Stage::Done, Action::TellMoved | Action::Release};
    case Event::LookShared:
        return Step{Stage::Shared, Action::TellShared | Action::WaitLaterLook | Action::Save};
    case Event::LookNotFound:
        // "Not found" only after two looks a request's time apart.
        if (stage != Stage::SecondLook)
            return Step{Stage::Waiting, Action::WaitSecondLook};
        return Step{Stage::NotFound, Action::TellNotFound | Action::WaitLaterLook | Action::Save};
    case Event::LookUnanswered:
        // Open until a look tells, but no longer than its later looks: none holds its user for
        // good. Its user was told it is unconfirmed once: a later look only tells news.
        if (stage == Stage::UnconfirmedLook)
            return Step{Stage::Unconfirmed, Action::WaitLaterLook | Action::Save};
        return Step{Stage::Unconfirmed, Action::TellUnconfirmed | Action::WaitLaterLook | Action::Save};
    case Event::LastLookUnanswered:
        return Step{Stage::Done, Action::TellUnsettled | Action::Release};
    case Event::LookUntraceable:
        return Step{Stage::Done, Action::TellUntraceable | Action::Release};
    default:
        return stay(stage);
    }
}

// An unconfirmed request between its later looks.
Step unconfirmed(Event event)
{
    switch (event) {
    case Event::LaterLookDue:
        return Step{Stage::UnconfirmedLook, Action::Look};
    case Event::CheckAgain:
    case Event::OwnerSignedIn:
        // The user asks to look now: both looks, as after the lost answer, told whatever they find.
        return Step{Stage::FirstLook, Action::StopReads | Action::StartLooks};
    case Event::LooksEnded:
        return Step{Stage::Done, Action::StopReads | Action::TellUnsettled | Action::Release};
    case Event::SignedOut:
    case Event::OtherUserSignedIn:
        // Looked into again by itself once its user is back, as after a restart.
        return Step{Stage::OwnerAway, Action::StopReads | Action::Save};
    default:
        return stay(Stage::Unconfirmed);
    }
}

// A request not found (or shared), between its later looks, looking, or waiting for its user.
Step laterLooks(Stage stage, Event event, Stage rest, Stage looking, Stage away)
{
    const bool shared = rest == Stage::Shared;
    // Nothing is looked at for a user who is away, and nothing is told them until they are back.
    if (stage == away && isLook(event))
        return stay(stage);
    switch (event) {
    case Event::LookMoved:
        // Its own later look, or the reads before the user's next request, found it.
        return Step{Stage::Done, Action::StopReads | Action::TellMoved | Action::Release};
    case Event::LookShared:
        if (stage == looking)
            return Step{Stage::Shared, (shared ? Actions() : Actions(Action::TellShared)) | Action::WaitLaterLook | Action::Save};
        return Step{Stage::Shared, (shared ? Actions() : Actions(Action::TellShared)) | Action::Save};
    case Event::LookNotFound:
    case Event::LookUnanswered:
        // A later look only ever brings news that it went through; anything else waits for the next.
        if (stage == looking)
            return Step{rest, Action::WaitLaterLook | Action::Save};
        return stay(stage);
    case Event::LastLookUnanswered:
        // "Not found" told, and the last look could not tell: it does not end unsaid. One of
        // several alike was told to repeat none, which still holds.
        if (stage == looking)
            return Step{Stage::Done, (shared ? Actions() : Actions(Action::TellUnsettled)) | Action::Release};
        return stay(stage);
    case Event::LookUntraceable:
        return Step{Stage::Done, Action::StopReads | Action::Release};
    case Event::LaterLookDue:
        return stage == rest ? Step{looking, Action::Look} : stay(stage);
    case Event::LooksEnded:
        return stage == rest ? Step{Stage::Done, Action::Release} : stay(stage);
    case Event::SignedOut:
    case Event::OtherUserSignedIn:
        // Between looks the timer goes on; a look that cannot run waits for its user.
        if (stage == looking)
            return Step{away, Action::StopReads | Action::Save};
        return stay(stage);
    case Event::OwnerSignedIn:
        if (stage == looking)
            return Step{looking, Action::StopReads | Action::Look};
        if (stage == away)
            return Step{looking, Action::Look};
        return stay(stage);
    default:
        return stay(stage);
    }
}

} // namespace

Step MoneyOutcomeStages::next(Stage stage, Event event)
{
    if (isFollowed(stage)) {
        if (const std::optional<Step> step = whileFollowed(stage, event))
            return *step;
    }
    switch (stage) {
    case Stage::New:
        switch (event) {
        case Event::ReadsStart:
            return Step{Stage::Reading, Action::Look};
        // Read back after a restart, nothing runs: whatever it waits for waits for its user.
        case Event::ReadBackOpen:
            return stay(Stage::OwnerAway);
        case Event::ReadBackNotFound:
            return stay(Stage::NotFoundAway);
        case Event::ReadBackShared:
            return stay(Stage::SharedAway);
        case Event::ReadBackUnjudgeable:
            return stay(Stage::Unjudgeable);
        case Event::ReadBackMoved:
            return stay(Stage::MovedAway);
        default:
            return stay(stage);
        }
    case Stage::Reading:
        switch (event) {
        case Event::ReadsCame:
            return Step{Stage::Ready, Action::TellReady};
        case Event::ReadsFailed:
            // Without all of it, a lost answer could not be judged: nothing goes.
            return Step{Stage::Done, Action::TellUnread};
        case Event::EarlierUnanswered:
            // What would tell of an earlier request did not come: it may yet have moved money.
            return Step{Stage::Done, Action::TellEarlierUnknown};
        case Event::EarlierMoved:
        case Event::EarlierShared:
            // An earlier request may have moved money after all: the user decides again, knowing.
            return Step{Stage::Done, Action::TellEarlier};
        default:
            return beforeItWent(stage, event);
        }
    case Stage::Ready:
        switch (event) {
        case Event::Send:
            return Step{Stage::Sending, Action::Admit | Action::Save};
        case Event::Prepare:
            return stay(Stage::Preparing);
        case Event::HeldBack:
            return Step{Stage::Done, Action::TellHeld};
        default:
            return beforeItWent(stage, event);
        }
    case Stage::Preparing:
        switch (event) {
        case Event::SheetShown:
            // From here the user may pay on the sheet: the gate follows it.
            return Step{Stage::AwaitingNotice, Action::Admit};
        case Event::HeldBack:
            return Step{Stage::Done, Action::TellHeld};
        case Event::PrepareEnded:
        case Event::Lost:
        case Event::Refused:
            // A prepare moves no money; the page tells how it ended.
            return Step{Stage::Done, Action::None};
        default:
            return beforeItWent(stage, event);
        }
    case Stage::AwaitingNotice:
        switch (event) {
        case Event::NoticeSent:
            return Step{Stage::Sending, Action::Save};
        case Event::Answered:
            return Step{Stage::Done, Action::TellMoved | Action::Release};
        case Event::Refused:
            return Step{Stage::Done, Action::TellRefused | Action::Release};
        case Event::Lost:
            return Step{Stage::FirstLook, Action::StartLooks | Action::Save};
        case Event::SignedOut:
        case Event::OtherUserSignedIn:
        case Event::OwnerSignedIn:
            // Its notice has not gone and now never goes: the sheet was for a user no longer here.
            return Step{Stage::Done, Action::TellUnsent | Action::Release};
        default:
            return stay(stage);
        }
    case Stage::Sending:
        switch (event) {
        case Event::Answered:
            return Step{Stage::Done, Action::TellMoved | Action::Release};
        case Event::Refused:
            return Step{Stage::Done, Action::TellRefused | Action::Release};
        case Event::Lost:
            return Step{Stage::FirstLook, Action::StartLooks | Action::Save};
        case Event::SignedOut:
        case Event::OtherUserSignedIn:
            // Its answer is its user's news, not the news of whoever is signed in when it comes.
            return stay(Stage::SendingAway);
        default:
            // The same user signed in again: the answer is still theirs to hear.
            return stay(stage);
        }
    case Stage::SendingAway:
        switch (event) {
        case Event::OwnerSignedIn:
            return stay(Stage::Sending);
        case Event::Answered:
            // Kept on disk as moved, whatever it left: a restart before its user is back tells it
            // them with no look.
            return Step{Stage::MovedAway, Action::Save};
        case Event::Refused:
            // No money moved: nobody is told of a refusal that was for a session gone.
            return Step{Stage::Done, Action::Release};
        case Event::Lost:
            return Step{Stage::OwnerAway, Action::Save};
        default:
            return stay(stage);
        }
    case Stage::MovedAway:
        if (event == Event::OwnerSignedIn)
            return Step{Stage::Done, Action::TellMoved | Action::Release};
        return stay(stage);
    case Stage::FirstLook:
    case Stage::SecondLook:
    case Stage::UnconfirmedLook:
        switch (event) {
        case Event::SignedOut:
        case Event::OtherUserSignedIn:
            return Step{Stage::OwnerAway, Action::StopReads | Action::Save};
        case Event::OwnerSignedIn:
            return Step{Stage::FirstLook, Action::StopReads | Action::StartLooks};
        default:
            return openLook(stage, event);
        }
    case Stage::Waiting:
        switch (event) {
        case Event::SecondLookDue:
            return Step{Stage::SecondLook, Action::Look};
        case Event::SignedOut:
        case Event::OtherUserSignedIn:
            return Step{Stage::OwnerAway, Action::StopReads | Action::Save};
        case Event::OwnerSignedIn:
            return Step{Stage::FirstLook, Action::StopReads | Action::StartLooks};
        default:
            return stay(stage);
        }
    case Stage::Unconfirmed:
        return unconfirmed(event);
    case Stage::OwnerAway:
        switch (event) {
        case Event::OwnerSignedIn:
        case Event::CheckAgain:
            return Step{Stage::FirstLook, Action::StartLooks};
        default:
            return stay(stage);
        }
    case Stage::NotFound:
    case Stage::LaterLook:
    case Stage::NotFoundAway:
        return laterLooks(stage, event, Stage::NotFound, Stage::LaterLook, Stage::NotFoundAway);
    case Stage::Shared:
    case Stage::SharedLook:
    case Stage::SharedAway:
        return laterLooks(stage, event, Stage::Shared, Stage::SharedLook, Stage::SharedAway);
    case Stage::Unjudgeable:
        // Nothing kept of it can be judged: it neither holds its user back nor counts as not found.
        if (event == Event::OwnerSignedIn)
            return Step{Stage::Done, Action::TellUnjudgeable | Action::Release};
        return stay(stage);
    case Stage::Done:
        return stay(stage);
    }
    return stay(stage);
}

bool MoneyOutcomeStages::isOpen(Stage stage)
{
    switch (stage) {
    case Stage::AwaitingNotice:
    case Stage::Sending:
    case Stage::SendingAway:
    case Stage::FirstLook:
    case Stage::Waiting:
    case Stage::SecondLook:
    case Stage::Unconfirmed:
    case Stage::UnconfirmedLook:
    case Stage::OwnerAway:
        return true;
    default:
        return false;
    }
}

bool MoneyOutcomeStages::isFollowed(Stage stage)
{
    switch (stage) {
    case Stage::New:
    case Stage::Reading:
    case Stage::Ready:
    case Stage::Preparing:
    case Stage::Done:
        return false;
    default:
        return true;
    }
}

bool MoneyOutcomeStages::isReading(Stage stage)
{
    return stage == Stage::Reading || stage == Stage::FirstLook || stage == Stage::SecondLook || stage == Stage::LaterLook
        || stage == Stage::SharedLook || stage == Stage::UnconfirmedLook;
}

bool MoneyOutcomeStages::isChecking(Stage stage)
{
    return stage == Stage::FirstLook || stage == Stage::Waiting || stage == Stage::SecondLook || stage == Stage::UnconfirmedLook
        || stage == Stage::OwnerAway;
}

bool MoneyOutcomeStages::isNotFound(Stage stage)
{
    switch (stage) {
    case Stage::NotFound:
    case Stage::LaterLook:
    case Stage::NotFoundAway:
    case Stage::Shared:
    case Stage::SharedLook:
    case Stage::SharedAway:
        return true;
    default:
        return false;
    }
}

bool MoneyOutcomeStages::mayHaveMoved(Stage stage)
{
    // A sheet whose notice has not gone moved nothing: only its notice can. Nothing is judged
    // beside what was kept but cannot be judged: its reading before is not known.
    return isFollowed(stage) && stage != Stage::AwaitingNotice && stage != Stage::Unjudgeable;
}

std::optional<MoneyOutcomeStages::Kept> MoneyOutcomeStages::keptAs(Stage stage)
{
    switch (stage) {
    case Stage::New:
    case Stage::Reading:
    case Stage::Ready:
    case Stage::Preparing:
    case Stage::AwaitingNotice:
    case Stage::Done:
        return std::nullopt;
    case Stage::NotFound:
    case Stage::LaterLook:
    case Stage::NotFoundAway:
        return Kept::NotFound;
    case Stage::Shared:
    case Stage::SharedLook:
    case Stage::SharedAway:
        return Kept::Shared;
    case Stage::Unjudgeable:
        return Kept::Unjudgeable;
    case Stage::MovedAway:
        // Known to have moved: after a restart it is told, with no look, once its user is back.
        return Kept::Moved;
    case Stage::Sending:
    case Stage::SendingAway:
    case Stage::FirstLook:
    case Stage::Waiting:
    case Stage::SecondLook:
    case Stage::Unconfirmed:
    case Stage::UnconfirmedLook:
    case Stage::OwnerAway:
        // Whatever it was on its way to, after a restart its looks tell.
        return Kept::Open;
    }
    return std::nullopt;
}

MoneyOutcomeStages::Event MoneyOutcomeStages::readBackEvent(Kept kept)
{
    switch (kept) {
    case Kept::Open:
        return Event::ReadBackOpen;
    case Kept::NotFound:
        return Event::ReadBackNotFound;
    case Kept::Shared:
        return Event::ReadBackShared;
    case Kept::Moved:
        return Event::ReadBackMoved;
    case Kept::Unjudgeable:
        break;
    }
    return Event::ReadBackUnjudgeable;
}

MoneyOutcomeStages::Event MoneyOutcomeStages::earlierEvent(Stage earlierStage, Event look)
{
    // News is what the earlier request's own step tells its user.
    const Actions told = next(earlierStage, look).actions;
    if (told & Action::TellMoved)
        return Event::EarlierMoved;
    if (told & Action::TellShared)
        return Event::EarlierShared;
    switch (look) {
    case Event::LookNotFound:
        return Event::EarlierNotFound;
    case Event::LookUnanswered:
    case Event::LastLookUnanswered:
        return Event::EarlierUnanswered;
    case Event::LookUntraceable:
        return Event::EarlierUntraceable;
    default:
        return Event::EarlierSharedAgain;
    }
}

QString MoneyOutcomeStages::name(Stage stage)
{
    static const char *const names[] = {
        "New",         "Reading",   "Ready",      "Preparing",   "AwaitingNotice", "Sending",     "SendingAway",
        "MovedAway",   "FirstLook", "Waiting",    "SecondLook",  "Unconfirmed",    "UnconfirmedLook", "OwnerAway",   "NotFound",
        "LaterLook",   "NotFoundAway", "Shared",  "SharedLook",  "SharedAway",     "Unjudgeable", "Done"};
    static_assert(std::size(names) == kStageCount, "a name for every stage");
    return QString::fromLatin1(names[int(stage)]);
}

QString MoneyOutcomeStages::name(Event event)
{
    static const char *const names[] = {
        "ReadsStart",        "ReadsCame",        "ReadsFailed",          "EarlierMoved",      "EarlierShared",
        "EarlierSharedAgain", "EarlierNotFound", "EarlierUnanswered",    "EarlierUntraceable", "Send",
        "HeldBack",          "Prepare",          "PrepareEnded",         "SheetShown",        "NoticeSent",
        "Answered",          "Refused",          "Lost",                 "LookMoved",         "LookShared",
        "LookNotFound",      "LookUnanswered",   "LookUntraceable",      "LastLookUnanswered", "SecondLookDue",     "LaterLookDue",
        "LooksEnded",        "CheckAgain",       "SignedOut",            "OtherUserSignedIn", "OwnerSignedIn",
        "OtherRequestStarting", "OtherRequestMoved", "OtherRequestEnded", "PageLeft",         "ReadBackOpen",
        "ReadBackNotFound",  "ReadBackShared",   "ReadBackUnjudgeable", "ReadBackMoved"};
    static_assert(std::size(names) == kEventCount, "a name for every event");
    return QString::fromLatin1(names[int(event)]);
}
