// The stages of one money request as a plain table, (stage, event) to (next stage, what to do):
// every event in every stage, checked against the rules a money request keeps whatever happens
// around it, then the steps that carry a request from the tap to its last look, and walks
// through the roads that went wrong before.
#include "orders/MoneyOutcomeStages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Stage = MoneyOutcomeStages::Stage;
using Event = MoneyOutcomeStages::Event;
using Action = MoneyOutcomeStages::Action;
using Actions = MoneyOutcomeStages::Actions;

std::vector<Stage> allStages()
{
    std::vector<Stage> stages;
    for (int i = 0; i < MoneyOutcomeStages::kStageCount; ++i)
        stages.push_back(Stage(i));
    return stages;
}

std::vector<Event> allEvents()
{
    std::vector<Event> events;
    for (int i = 0; i < MoneyOutcomeStages::kEventCount; ++i)
        events.push_back(Event(i));
    return events;
}

bool isBeforeItWent(Stage stage)
{
    return stage == Stage::Reading || stage == Stage::Ready || stage == Stage::Preparing;
}

bool isAway(Stage stage)
{
    return stage == Stage::OwnerAway || stage == Stage::NotFoundAway || stage == Stage::SharedAway || stage == Stage::SendingAway
        || stage == Stage::MovedAway;
}

bool isReadBack(Event event)
{
    return event == Event::ReadBackOpen || event == Event::ReadBackNotFound || event == Event::ReadBackShared
        || event == Event::ReadBackUnjudgeable || event == Event::ReadBackMoved;
}

bool isEarlierFinding(Event event)
{
    return event == Event::EarlierMoved || event == Event::EarlierShared || event == Event::EarlierSharedAgain
        || event == Event::EarlierNotFound || event == Event::EarlierUnanswered || event == Event::EarlierUntraceable;
}

// Everything that tells the user something.
const Actions kTells = Action::TellReady | Action::TellUnread | Action::TellEarlier | Action::TellUnsent | Action::TellMoved
    | Action::TellRefused | Action::TellNotFound | Action::TellShared | Action::TellUnconfirmed | Action::TellUntraceable
    | Action::TellHeld | Action::TellUnjudgeable | Action::TellUnsettled | Action::TellEarlierUnknown;

bool isSessionChange(Event event)
{
    return event == Event::SignedOut || event == Event::OtherUserSignedIn || event == Event::OwnerSignedIn;
}

// Whether a request in `stage` may still have moved money that nobody has seen.
bool mayHaveMoved(Stage stage)
{
    return MoneyOutcomeStages::isFollowed(stage) && stage != Stage::AwaitingNotice && stage != Stage::Unjudgeable;
}

struct Cell
{
    Stage stage;
    Event event;
};

std::string cellName(const Cell &cell)
{
    return (MoneyOutcomeStages::name(cell.stage) + QLatin1Char('_') + MoneyOutcomeStages::name(cell.event)).toStdString();
}

void PrintTo(const Cell &cell, std::ostream *os)
{
    *os << cellName(cell);
}

std::vector<Cell> everyCell()
{
    std::vector<Cell> cells;
    for (Stage stage : allStages()) {
        for (Event event : allEvents())
            cells.push_back(Cell{stage, event});
    }
    return cells;
}

class EveryEventInEveryStage : public ::testing::TestWithParam<Cell>
{
};

// What holds for any event in any stage.
TEST_P(EveryEventInEveryStage, KeepsTheRulesOfAMoneyRequest)
{
    const auto [stage, event] = GetParam();
    const MoneyOutcomeStages::Step step = MoneyOutcomeStages::next(stage, event);
    const Actions actions = step.actions;

    // Done with is done with: a second answer, a late look or a late timer changes nothing.
    if (stage == Stage::Done) {
        EXPECT_EQ(step.next, Stage::Done);
        EXPECT_EQ(actions, Actions(Action::None));
        return;
    }
    // A check just made waits for its page's reads, or is read back from disk; nothing else reaches it.
    if (stage == Stage::New) {
        if (event == Event::ReadsStart) {
            EXPECT_EQ(step.next, Stage::Reading);
            EXPECT_TRUE(actions & Action::Look);
        } else if (!isReadBack(event)) {
            EXPECT_EQ(step.next, stage);
            EXPECT_EQ(actions, Actions(Action::None));
        }
    } else if (isReadBack(event) || event == Event::ReadsStart) {
        EXPECT_EQ(step.next, stage);
        EXPECT_EQ(actions, Actions(Action::None));
    }
    // A request the gate follows never goes back to before it went, and is released exactly
    // when it is done with; one that had not gone has nobody but its page to release it.
    if (MoneyOutcomeStages::isFollowed(stage)) {
        EXPECT_FALSE(isBeforeItWent(step.next));
        EXPECT_EQ(bool(actions & Action::Release), step.next == Stage::Done);
    } else {
        EXPECT_FALSE(actions & Action::Release);
    }
    // Only the page's own send or sheet lets a request move money.
    EXPECT_EQ(bool(actions & Action::Admit), (stage == Stage::Ready && event == Event::Send) || (stage == Stage::Preparing && event == Event::SheetShown));
    // Before it went, any change of who is signed in ends it with nothing sent, and says so.
    if (isBeforeItWent(stage) && isSessionChange(event)) {
        EXPECT_EQ(step.next, Stage::Done);
        EXPECT_TRUE(actions & Action::TellUnsent);
    }
    // Money that may have moved is never dropped because its user signed out or another signed in.
    if (mayHaveMoved(stage) && (event == Event::SignedOut || event == Event::OtherUserSignedIn)) {
        EXPECT_NE(step.next, Stage::Done);
    }
    // While its outcome is open no other money request of its user goes; otherwise it holds nobody.
    if (event == Event::OtherRequestStarting) {
        EXPECT_EQ(bool(actions & Action::HoldBack), MoneyOutcomeStages::isOpen(stage));
        EXPECT_EQ(step.next, stage);
    } else {
        EXPECT_FALSE(actions & Action::HoldBack);
    }
    // What the user's other requests and the page do changes nothing but what the check keeps.
    if (MoneyOutcomeStages::isFollowed(stage)) {
        if (event == Event::OtherRequestMoved) {
            EXPECT_EQ(actions, Actions(Action::NoteMoved));
        }
        if (event == Event::PageLeft) {
            EXPECT_EQ(actions, Actions(Action::Detach));
        }
        if (event == Event::OtherRequestMoved || event == Event::OtherRequestEnded || event == Event::PageLeft) {
            EXPECT_EQ(step.next, stage);
        }
    }
    // Read back after a restart, nothing runs: whatever may have moved waits for its user.
    if (isReadBack(event) && stage == Stage::New) {
        EXPECT_EQ(actions, Actions(Action::None));
        EXPECT_TRUE(isAway(step.next) || step.next == Stage::Unjudgeable) << MoneyOutcomeStages::name(step.next).toStdString();
    }
    // What the reads before a request find of the user's earlier ones reaches only a request whose
    // reads run: news that one may have moved money stops it, with nothing sent.
    if (isEarlierFinding(event)) {
        if (stage != Stage::Reading) {
            EXPECT_EQ(step.next, stage);
            EXPECT_EQ(actions, Actions(Action::None));
        } else if (event == Event::EarlierMoved || event == Event::EarlierShared) {
            EXPECT_EQ(step.next, Stage::Done);
            EXPECT_TRUE(actions & Action::TellEarlier);
        } else {
            EXPECT_FALSE(actions & (Action::TellReady | Action::TellEarlier));
        }
    }
    if (actions & Action::TellEarlier) {
        EXPECT_TRUE(stage == Stage::Reading && (event == Event::EarlierMoved || event == Event::EarlierShared));
    }
    // A request's news is its user's: nothing of it is told while they are away, whatever comes.
    if (isAway(stage) && event != Event::OwnerSignedIn) {
        EXPECT_EQ(actions & kTells, Actions()) << MoneyOutcomeStages::name(step.next).toStdString();
    }
    if (MoneyOutcomeStages::mayHaveMoved(stage) && (event == Event::SignedOut || event == Event::OtherUserSignedIn)) {
        EXPECT_EQ(actions & kTells, Actions());
    }
    // A look never runs for a user who is not signed in: a sign-out stops every read.
    if ((event == Event::SignedOut || event == Event::OtherUserSignedIn) && MoneyOutcomeStages::isReading(stage)) {
        EXPECT_TRUE(actions & Action::StopReads);
    }
    if (event == Event::SignedOut || event == Event::OtherUserSignedIn) {
        EXPECT_FALSE(actions & (Action::Look | Action::StartLooks));
    }
    // Its user back, whatever waited for them runs by itself, or is told them; an answer still on
    // its way is theirs to hear.
    if (event == Event::OwnerSignedIn && isAway(stage)) {
        if (stage == Stage::SendingAway) {
            EXPECT_EQ(step.next, Stage::Sending);
        } else {
            EXPECT_TRUE(actions & (Action::Look | Action::StartLooks | Action::TellMoved));
        }
    }
    // Money is told moved only on its own answer or its own entry, once its user is there.
    if (actions & Action::TellMoved) {
        EXPECT_TRUE(event == Event::Answered || event == Event::LookMoved || (stage == Stage::MovedAway && event == Event::OwnerSignedIn));
    }
    // Whatever is kept on disk is read back as it was kept (a known move as one, told with no
    // look); what is not kept could not have moved money.
    if (const std::optional<MoneyOutcomeStages::Kept> kept = MoneyOutcomeStages::keptAs(stage)) {
        const Stage readBack = MoneyOutcomeStages::next(Stage::New, MoneyOutcomeStages::readBackEvent(*kept)).next;
        EXPECT_EQ(MoneyOutcomeStages::keptAs(readBack), kept);
        EXPECT_EQ(MoneyOutcomeStages::isOpen(readBack), MoneyOutcomeStages::isOpen(stage));
        EXPECT_EQ(readBack == Stage::MovedAway, stage == Stage::MovedAway);
    } else {
        EXPECT_FALSE(MoneyOutcomeStages::mayHaveMoved(stage));
    }
    // "Not found" only after both looks found nothing: the user may then send it again.
    if (actions & Action::TellNotFound) {
        EXPECT_TRUE(stage == Stage::SecondLook && event == Event::LookNotFound);
    }
    // A look that found what it shares with others tells so once, and never invites a repeat.
    if (actions & Action::TellShared) {
        EXPECT_FALSE(actions & Action::TellNotFound);
    }
    if (stage == Stage::Shared || stage == Stage::SharedLook || stage == Stage::SharedAway) {
        EXPECT_FALSE(actions & (Action::TellShared | Action::TellNotFound));
    }
    // What was kept but cannot be judged holds nobody and is told once its user is there.
    if (stage == Stage::Unjudgeable) {
        EXPECT_EQ(step.next == Stage::Done, event == Event::OwnerSignedIn);
    }
    // No stage holds its user for good: a look that cannot tell lets the looks go on by
    // themselves, and once they are over one that cannot tell ends it, told to its user.
    const bool looking = MoneyOutcomeStages::isReading(stage) && stage != Stage::Reading;
    if (looking && event == Event::LookUnanswered) {
        EXPECT_TRUE(actions & Action::WaitLaterLook);
        EXPECT_FALSE(MoneyOutcomeStages::isNotFound(step.next) && !MoneyOutcomeStages::isNotFound(stage)) << "called not found from no answer";
    }
    if (looking && event == Event::LastLookUnanswered) {
        EXPECT_EQ(step.next, Stage::Done);
        EXPECT_FALSE(actions & Action::TellNotFound);
    }
    if (MoneyOutcomeStages::isOpen(stage) && !isAway(stage) && stage != Stage::AwaitingNotice && stage != Stage::Sending
        && !MoneyOutcomeStages::isReading(stage)) {
        // Between looks, a timer moves it on: the second look, or a later one.
        const bool moves = MoneyOutcomeStages::next(stage, Event::SecondLookDue).actions & Action::Look
            || MoneyOutcomeStages::next(stage, Event::LaterLookDue).actions & Action::Look;
        EXPECT_TRUE(moves) << "an open stage no timer moves on";
    }
    // Told unsettled only as it ends: its user is then free to go on.
    if (actions & Action::TellUnsettled) {
        EXPECT_EQ(step.next, Stage::Done);
        EXPECT_TRUE(event == Event::LastLookUnanswered || event == Event::LooksEnded);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryEventInEveryStage, ::testing::ValuesIn(everyCell()),
                         [](const auto &info) { return cellName(info.param); });

struct StepCase
{
    const char *name;
    Stage stage;
    Event event;
    Stage next;
    Actions actions;
};

void PrintTo(const StepCase &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyOutcomeStepTest : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(MoneyOutcomeStepTest, GoesWhereTheRequestIs)
{
    const StepCase &row = GetParam();
    const MoneyOutcomeStages::Step step = MoneyOutcomeStages::next(row.stage, row.event);
    EXPECT_EQ(MoneyOutcomeStages::name(step.next), MoneyOutcomeStages::name(row.next));
    EXPECT_EQ(step.actions, row.actions);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyOutcomeStepTest,
    ::testing::Values(
        StepCase{"readsCame", Stage::Reading, Event::ReadsCame, Stage::Ready, Action::TellReady},
        StepCase{"aReadFailed", Stage::Reading, Event::ReadsFailed, Stage::Done, Action::TellUnread},
        StepCase{"readsStart", Stage::New, Event::ReadsStart, Stage::Reading, Action::Look},
        StepCase{"anEarlierRequestMoved", Stage::Reading, Event::EarlierMoved, Stage::Done, Action::TellEarlier},
        StepCase{"anEarlierRequestShared", Stage::Reading, Event::EarlierShared, Stage::Done, Action::TellEarlier},
        StepCase{"anEarlierRequestSharedAsTold", Stage::Reading, Event::EarlierSharedAgain, Stage::Reading, Action::None},
        StepCase{"anEarlierRequestStillNotFound", Stage::Reading, Event::EarlierNotFound, Stage::Reading, Action::None},
        StepCase{"anEarlierRequestUnread", Stage::Reading, Event::EarlierUnanswered, Stage::Done, Action::TellEarlierUnknown},
        StepCase{"signedOutDuringTheReads", Stage::Reading, Event::SignedOut, Stage::Done, Action::StopReads | Action::TellUnsent},
        StepCase{"pageLeftDuringTheReads", Stage::Reading, Event::PageLeft, Stage::Done, Action::StopReads},
        StepCase{"sent", Stage::Ready, Event::Send, Stage::Sending, Action::Admit | Action::Save},
        StepCase{"heldBackAtTheSend", Stage::Ready, Event::HeldBack, Stage::Done, Action::TellHeld},
        StepCase{"anotherUserBeforeTheSend", Stage::Ready, Event::OtherUserSignedIn, Stage::Done, Action::StopReads | Action::TellUnsent},
        StepCase{"prepared", Stage::Ready, Event::Prepare, Stage::Preparing, Action::None},
        StepCase{"theSheetShows", Stage::Preparing, Event::SheetShown, Stage::AwaitingNotice, Action::Admit},
        StepCase{"noSheetPastTheGate", Stage::Preparing, Event::HeldBack, Stage::Done, Action::TellHeld},
        StepCase{"anotherUserBeforeTheSheet", Stage::Preparing, Event::OtherUserSignedIn, Stage::Done, Action::StopReads | Action::TellUnsent},
        StepCase{"signedOutWhileTheSheetShows", Stage::AwaitingNotice, Event::SignedOut, Stage::Done, Action::TellUnsent | Action::Release},
        StepCase{"theNoticeGoes", Stage::AwaitingNotice, Event::NoticeSent, Stage::Sending, Action::Save},
        StepCase{"answered", Stage::Sending, Event::Answered, Stage::Done, Action::TellMoved | Action::Release},
        StepCase{"refused", Stage::Sending, Event::Refused, Stage::Done, Action::TellRefused | Action::Release},
        StepCase{"lost", Stage::Sending, Event::Lost, Stage::FirstLook, Action::StartLooks | Action::Save},
        StepCase{"signedOutOnItsWay", Stage::Sending, Event::SignedOut, Stage::SendingAway, Action::None},
        StepCase{"signedInAgainOnItsWay", Stage::Sending, Event::OwnerSignedIn, Stage::Sending, Action::None},
        // Kept as a known move, whatever it left: a restart before its user is back still tells it.
        StepCase{"answeredWhileItsUserIsAway", Stage::SendingAway, Event::Answered, Stage::MovedAway, Action::Save},
        StepCase{"refusedWhileItsUserIsAway", Stage::SendingAway, Event::Refused, Stage::Done, Action::Release},
        StepCase{"lostWhileItsUserIsAway", Stage::SendingAway, Event::Lost, Stage::OwnerAway, Action::Save},
        StepCase{"backBeforeTheAnswer", Stage::SendingAway, Event::OwnerSignedIn, Stage::Sending, Action::None},
        StepCase{"movedToldOnceItsUserIsBack", Stage::MovedAway, Event::OwnerSignedIn, Stage::Done, Action::TellMoved | Action::Release},
        StepCase{"movedNotToldToAnother", Stage::MovedAway, Event::OtherUserSignedIn, Stage::MovedAway, Action::None},
        StepCase{"firstLookFindsNothing", Stage::FirstLook, Event::LookNotFound, Stage::Waiting, Action::WaitSecondLook},
        StepCase{"secondLookDue", Stage::Waiting, Event::SecondLookDue, Stage::SecondLook, Action::Look},
        StepCase{"secondLookFindsNothing", Stage::SecondLook, Event::LookNotFound, Stage::NotFound,
                 Action::TellNotFound | Action::WaitLaterLook | Action::Save},
        StepCase{"aLookFindsItsOwnEntry", Stage::FirstLook, Event::LookMoved, Stage::Done, Action::TellMoved | Action::Release},
        StepCase{"aLookFindsAnEntryItShares", Stage::SecondLook, Event::LookShared, Stage::Shared,
                 Action::TellShared | Action::WaitLaterLook | Action::Save},
        StepCase{"aLookUnanswered", Stage::FirstLook, Event::LookUnanswered, Stage::Unconfirmed,
                 Action::TellUnconfirmed | Action::WaitLaterLook | Action::Save},
        StepCase{"theLastLookUnanswered", Stage::SecondLook, Event::LastLookUnanswered, Stage::Done, Action::TellUnsettled | Action::Release},
        StepCase{"anUnconfirmedLaterLookDue", Stage::Unconfirmed, Event::LaterLookDue, Stage::UnconfirmedLook, Action::Look},
        StepCase{"anUnconfirmedLaterLookUnanswered", Stage::UnconfirmedLook, Event::LookUnanswered, Stage::Unconfirmed,
                 Action::WaitLaterLook | Action::Save},
        StepCase{"anUnconfirmedLaterLookFindsIt", Stage::UnconfirmedLook, Event::LookMoved, Stage::Done, Action::TellMoved | Action::Release},
        StepCase{"anUnconfirmedLaterLookFindsNothing", Stage::UnconfirmedLook, Event::LookNotFound, Stage::Waiting, Action::WaitSecondLook},
        StepCase{"anUnconfirmedLastLookUnanswered", Stage::UnconfirmedLook, Event::LastLookUnanswered, Stage::Done,
                 Action::TellUnsettled | Action::Release},
        StepCase{"aNotFoundLastLookUnanswered", Stage::LaterLook, Event::LastLookUnanswered, Stage::Done, Action::TellUnsettled | Action::Release},
        StepCase{"aSharedLastLookUnanswered", Stage::SharedLook, Event::LastLookUnanswered, Stage::Done, Action::Release},
        StepCase{"nothingALookCouldFind", Stage::FirstLook, Event::LookUntraceable, Stage::Done, Action::TellUntraceable | Action::Release},
        StepCase{"signedOutDuringALook", Stage::FirstLook, Event::SignedOut, Stage::OwnerAway, Action::StopReads | Action::Save},
        StepCase{"signedOutBetweenTheLooks", Stage::Waiting, Event::OtherUserSignedIn, Stage::OwnerAway, Action::StopReads | Action::Save},
        StepCase{"theOwnerBack", Stage::OwnerAway, Event::OwnerSignedIn, Stage::FirstLook, Action::StartLooks},
        StepCase{"checkedAgain", Stage::Unconfirmed, Event::CheckAgain, Stage::FirstLook, Action::StopReads | Action::StartLooks},
        StepCase{"signedOutUnconfirmed", Stage::Unconfirmed, Event::SignedOut, Stage::OwnerAway, Action::StopReads | Action::Save},
        StepCase{"aLaterLookDue", Stage::NotFound, Event::LaterLookDue, Stage::LaterLook, Action::Look},
        StepCase{"aLaterLookFindsNothing", Stage::LaterLook, Event::LookNotFound, Stage::NotFound, Action::WaitLaterLook | Action::Save},
        StepCase{"aLaterLookFindsItsOwnEntry", Stage::LaterLook, Event::LookMoved, Stage::Done,
                 Action::StopReads | Action::TellMoved | Action::Release},
        StepCase{"aLaterLookFindsAnEntryItShares", Stage::LaterLook, Event::LookShared, Stage::Shared,
                 Action::TellShared | Action::WaitLaterLook | Action::Save},
        StepCase{"sharedTwiceIsToldOnce", Stage::SharedLook, Event::LookShared, Stage::Shared, Action::WaitLaterLook | Action::Save},
        StepCase{"theNextRequestsReadsFindIt", Stage::NotFound, Event::LookMoved, Stage::Done,
                 Action::StopReads | Action::TellMoved | Action::Release},
        StepCase{"aLaterLookWithItsUserAway", Stage::LaterLook, Event::SignedOut, Stage::NotFoundAway, Action::StopReads | Action::Save},
        StepCase{"aLaterLookOnceTheyAreBack", Stage::NotFoundAway, Event::OwnerSignedIn, Stage::LaterLook, Action::Look},
        StepCase{"theLooksEnd", Stage::NotFound, Event::LooksEnded, Stage::Done, Action::Release},
        StepCase{"restartedOpen", Stage::New, Event::ReadBackOpen, Stage::OwnerAway, Action::None},
        StepCase{"restartedNotFound", Stage::New, Event::ReadBackNotFound, Stage::NotFoundAway, Action::None},
        StepCase{"restartedShared", Stage::New, Event::ReadBackShared, Stage::SharedAway, Action::None},
        StepCase{"restartedUnjudgeable", Stage::New, Event::ReadBackUnjudgeable, Stage::Unjudgeable, Action::None},
        StepCase{"restartedMoved", Stage::New, Event::ReadBackMoved, Stage::MovedAway, Action::None},
        StepCase{"unjudgeableToldOnceItsUserIsBack", Stage::Unjudgeable, Event::OwnerSignedIn, Stage::Done,
                 Action::TellUnjudgeable | Action::Release},
        StepCase{"anotherRequestWhileOpen", Stage::Unconfirmed, Event::OtherRequestStarting, Stage::Unconfirmed, Action::HoldBack},
        StepCase{"anotherRequestWhileNotFound", Stage::NotFound, Event::OtherRequestStarting, Stage::NotFound, Action::None},
        StepCase{"theSheetHoldsOthersBack", Stage::AwaitingNotice, Event::OtherRequestStarting, Stage::AwaitingNotice, Action::HoldBack}),
    [](const auto &info) { return std::string(info.param.name); });

// Where a run of events leaves a request, and whether on the way it ever did `forbidden`.
struct Walk
{
    const char *name;
    Stage from;
    std::vector<Event> events;
    Stage to;
    Actions told;      // what it must have done on the way
    Actions forbidden; // what it must never have done
};

void PrintTo(const Walk &row, std::ostream *os)
{
    *os << row.name;
}

class MoneyOutcomeWalkTest : public ::testing::TestWithParam<Walk>
{
};

TEST_P(MoneyOutcomeWalkTest, EndsWhereItShould)
{
    const Walk &walk = GetParam();
    Stage stage = walk.from;
    Actions done;
    for (Event event : walk.events) {
        const MoneyOutcomeStages::Step step = MoneyOutcomeStages::next(stage, event);
        stage = step.next;
        done |= step.actions;
    }
    EXPECT_EQ(MoneyOutcomeStages::name(stage), MoneyOutcomeStages::name(walk.to));
    EXPECT_EQ(done & walk.told, walk.told);
    EXPECT_EQ(done & walk.forbidden, Actions());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoneyOutcomeWalkTest,
    ::testing::Values(
        // The user who tapped signs out and another signs in while the reads run: nothing goes.
        Walk{"anotherUserDuringTheReads",
             Stage::Reading,
             {Event::SignedOut, Event::OtherUserSignedIn, Event::ReadsCame, Event::Send},
             Stage::Done,
             Action::TellUnsent,
             Action::Admit | Action::TellReady},
        // A withdrawal held on its way while its user is away: its looks wait, then run by themselves.
        Walk{"lostWhileItsUserWasAway",
             Stage::Sending,
             {Event::SignedOut, Event::OtherUserSignedIn, Event::Lost, Event::SignedOut, Event::OwnerSignedIn, Event::LookNotFound,
              Event::SecondLookDue, Event::LookNotFound},
             Stage::NotFound,
             Action::StartLooks | Action::TellNotFound,
             Action::TellUnconfirmed},
        // The prepare answered while another request of the user is open: no sheet.
        Walk{"noSheetWhileAnotherIsOpen",
             Stage::Ready,
             {Event::Prepare, Event::HeldBack, Event::SheetShown, Event::NoticeSent},
             Stage::Done,
             Action::TellHeld,
             Action::Admit},
        // Not found, then a later look sees an entry the user's next request may have left.
        Walk{"aLaterLookBesideTheNextRequest",
             Stage::SecondLook,
             {Event::LookNotFound, Event::OtherRequestStarting, Event::LaterLookDue, Event::LookShared, Event::LaterLookDue, Event::LookShared},
             Stage::Shared,
             Action::TellNotFound | Action::TellShared,
             Action::TellMoved | Action::Release},
        // Killed while open, started again, its user signs in: the two looks run again.
        Walk{"killedWhileOpen",
             Stage::New,
             {Event::ReadBackOpen, Event::OwnerSignedIn, Event::LookMoved},
             Stage::Done,
             Action::StartLooks | Action::TellMoved | Action::Release,
             Action::TellNotFound},
        // Answered while another user is signed in: nothing is told to them, nor on the way back.
        Walk{"answeredForAUserWhoLeft",
             Stage::Sending,
             {Event::PageLeft, Event::SignedOut, Event::OtherUserSignedIn, Event::Answered, Event::OtherRequestStarting, Event::SignedOut},
             Stage::MovedAway,
             Action::Detach,
             Action::TellMoved | Action::TellRefused | Action::Release},
        // Refused while another user is signed in: no money moved, nobody is told.
        Walk{"refusedForAUserWhoLeft",
             Stage::Sending,
             {Event::OtherUserSignedIn, Event::Refused, Event::OwnerSignedIn},
             Stage::Done,
             Action::Release,
             Action::TellRefused | Action::TellMoved},
        // Its looks cannot tell (what was held before is past what a look reads): open while its
        // later looks run, then told unsettled and its user is free.
        Walk{"unconfirmedUntilItsLooksAreOver",
             Stage::FirstLook,
             {Event::LookUnanswered, Event::OtherRequestStarting, Event::LaterLookDue, Event::LookUnanswered, Event::LaterLookDue,
              Event::LookUnanswered, Event::CheckAgain, Event::LastLookUnanswered},
             Stage::Done,
             Action::TellUnconfirmed | Action::HoldBack | Action::TellUnsettled | Action::Release,
             Action::TellNotFound | Action::TellMoved},
        // Read back once its looks were over: the one look at its user's sign-in ends it.
        Walk{"readBackPastItsLooks",
             Stage::New,
             {Event::ReadBackOpen, Event::OwnerSignedIn, Event::LastLookUnanswered},
             Stage::Done,
             Action::StartLooks | Action::TellUnsettled | Action::Release,
             Action::TellUnconfirmed},
        // "Not found" told, its later looks could not tell: it does not end unsaid.
        Walk{"notFoundThenUnanswered",
             Stage::SecondLook,
             {Event::LookNotFound, Event::LaterLookDue, Event::LookUnanswered, Event::LaterLookDue, Event::LastLookUnanswered},
             Stage::Done,
             Action::TellNotFound | Action::TellUnsettled | Action::Release,
             Action::TellMoved},
        // A second answer after the first, or a late timer after the end, changes nothing.
        Walk{"answeredTwice",
             Stage::Sending,
             {Event::Answered, Event::Answered, Event::LaterLookDue, Event::LookMoved},
             Stage::Done,
             Action::TellMoved,
             Action::StartLooks}),
    [](const auto &info) { return std::string(info.param.name); });

// What the reads before a request make of a finding on one of the user's earlier requests: news
// exactly when that request's own step tells its user something moved.
struct EarlierCase
{
    const char *name;
    Stage earlier;
    Event look;
    Event found;
};

void PrintTo(const EarlierCase &row, std::ostream *os)
{
    *os << row.name;
}

class EarlierFindingTest : public ::testing::TestWithParam<EarlierCase>
{
};

TEST_P(EarlierFindingTest, IsNewsOnlyWhenItsUserIsToldOfIt)
{
    const EarlierCase &row = GetParam();
    EXPECT_EQ(MoneyOutcomeStages::name(MoneyOutcomeStages::earlierEvent(row.earlier, row.look)), MoneyOutcomeStages::name(row.found));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EarlierFindingTest,
    ::testing::Values(EarlierCase{"notFoundNowMoved", Stage::NotFound, Event::LookMoved, Event::EarlierMoved},
                      EarlierCase{"notFoundNowShared", Stage::NotFound, Event::LookShared, Event::EarlierShared},
                      EarlierCase{"lookingNowShared", Stage::LaterLook, Event::LookShared, Event::EarlierShared},
                      EarlierCase{"sharedNowMoved", Stage::Shared, Event::LookMoved, Event::EarlierMoved},
                      EarlierCase{"sharedAsItsUserWasTold", Stage::Shared, Event::LookShared, Event::EarlierSharedAgain},
                      EarlierCase{"sharedLookingAsTold", Stage::SharedLook, Event::LookShared, Event::EarlierSharedAgain},
                      EarlierCase{"stillNotFound", Stage::NotFound, Event::LookNotFound, Event::EarlierNotFound},
                      EarlierCase{"unread", Stage::NotFound, Event::LookUnanswered, Event::EarlierUnanswered},
                      EarlierCase{"unreadAtItsLastLook", Stage::LaterLook, Event::LastLookUnanswered, Event::EarlierUnanswered}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MoneyOutcomeStages, OpenStagesAreFollowed)
{
    for (Stage stage : allStages()) {
        if (MoneyOutcomeStages::isOpen(stage)) {
            EXPECT_TRUE(MoneyOutcomeStages::isFollowed(stage)) << MoneyOutcomeStages::name(stage).toStdString();
        }
    }
}

} // namespace
