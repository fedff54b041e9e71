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
    return stage == Stage::OwnerAway || stage == Stage::NotFoundAway || stage == Stage::SharedAway;
}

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
    // A restart leaves nothing running: what may have moved waits for its user.
    if (event == Event::Restart) {
        EXPECT_FALSE(actions & (Action::Look | Action::StartLooks | Action::TellMoved));
        if (mayHaveMoved(stage)) {
            EXPECT_TRUE(isAway(step.next)) << MoneyOutcomeStages::name(step.next).toStdString();
        }
    }
    // A look never runs for a user who is not signed in: a sign-out stops every read.
    if ((event == Event::SignedOut || event == Event::OtherUserSignedIn) && MoneyOutcomeStages::isReading(stage)) {
        EXPECT_TRUE(actions & Action::StopReads);
    }
    if (event == Event::SignedOut || event == Event::OtherUserSignedIn) {
        EXPECT_FALSE(actions & (Action::Look | Action::StartLooks));
    }
    // Its user back, whatever waited for them runs by itself.
    if (event == Event::OwnerSignedIn && isAway(stage)) {
        EXPECT_TRUE(actions & (Action::Look | Action::StartLooks));
    }
    // Money is told moved only on its own answer or its own entry.
    if (actions & Action::TellMoved) {
        EXPECT_TRUE(event == Event::Answered || event == Event::LookMoved);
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
        StepCase{"anEarlierRequestFound", Stage::Reading, Event::EarlierFound, Stage::Done, Action::TellEarlier},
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
        StepCase{"signedOutOnItsWay", Stage::Sending, Event::SignedOut, Stage::Sending, Action::None},
        StepCase{"firstLookFindsNothing", Stage::FirstLook, Event::LookNotFound, Stage::Waiting, Action::WaitSecondLook},
        StepCase{"secondLookDue", Stage::Waiting, Event::SecondLookDue, Stage::SecondLook, Action::Look},
        StepCase{"secondLookFindsNothing", Stage::SecondLook, Event::LookNotFound, Stage::NotFound,
                 Action::TellNotFound | Action::WaitLaterLook | Action::Save},
        StepCase{"aLookFindsItsOwnEntry", Stage::FirstLook, Event::LookMoved, Stage::Done, Action::TellMoved | Action::Release},
        StepCase{"aLookFindsAnEntryItShares", Stage::SecondLook, Event::LookShared, Stage::Shared,
                 Action::TellShared | Action::WaitLaterLook | Action::Save},
        StepCase{"aLookUnanswered", Stage::FirstLook, Event::LookUnanswered, Stage::Unconfirmed, Action::TellUnconfirmed | Action::Save},
        StepCase{"nothingALookCouldFind", Stage::FirstLook, Event::LookUntraceable, Stage::Done, Action::TellUntraceable | Action::Release},
        StepCase{"signedOutDuringALook", Stage::FirstLook, Event::SignedOut, Stage::OwnerAway, Action::StopReads | Action::Save},
        StepCase{"signedOutBetweenTheLooks", Stage::Waiting, Event::OtherUserSignedIn, Stage::OwnerAway, Action::StopReads | Action::Save},
        StepCase{"theOwnerBack", Stage::OwnerAway, Event::OwnerSignedIn, Stage::FirstLook, Action::StartLooks},
        StepCase{"checkedAgain", Stage::Unconfirmed, Event::CheckAgain, Stage::FirstLook, Action::StartLooks},
        StepCase{"signedOutUnconfirmed", Stage::Unconfirmed, Event::SignedOut, Stage::OwnerAway, Action::Save},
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
        StepCase{"restartedOpen", Stage::Sending, Event::Restart, Stage::OwnerAway, Action::None},
        StepCase{"restartedNotFound", Stage::NotFound, Event::Restart, Stage::NotFoundAway, Action::StopReads},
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
             Stage::FirstLook,
             {Event::Restart, Event::OwnerSignedIn, Event::LookMoved},
             Stage::Done,
             Action::StartLooks | Action::TellMoved | Action::Release,
             Action::TellNotFound},
        // A second answer after the first, or a late timer after the end, changes nothing.
        Walk{"answeredTwice",
             Stage::Sending,
             {Event::Answered, Event::Answered, Event::LaterLookDue, Event::LookMoved},
             Stage::Done,
             Action::TellMoved,
             Action::StartLooks}),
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
