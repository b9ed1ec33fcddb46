/*
 * Checks how an iteration reacts when its son ends, can no longer open or asks to move. A test
 * stores situations, dates and replication bounds by hand, moves the simulation clock, then closes
 * the son from below; the closing reaches the iteration, which counts the replication and puts the
 * son back to waiting, leaves it asleep, closes itself or fails the plan. The clock must be set
 * before the closing, because the decision and the next begin window depend on it. The clock and
 * the trace flags are global, so tests set the clock they need and lower a flag they raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace iteration_relation_test {

using zk_test::PlanWorld;

const int MAX = Z_INTMAX;

// An iteration it of one primitive p, running: it IN_COURSE, p IN_COURSE.
class Iterations : public ::testing::Test {
protected:
    // Members are built in declaration order: the world first, then p, which the iteration takes
    // as its son. They are destroyed in reverse, so the world still exists while the destructor
    // body deletes the tree.
    PlanWorld world;
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    ActivityIteration* it = PlanWorld::Holding<ActivityIteration>("it", {p});

    Iterations()
    {
        Set(it, IN_COURSE);
        Set(p, IN_COURSE);
    }
    ~Iterations() override { it->DeleteDisjunctionInDepth(); }

    // Stores the situation directly instead of going through a TurnTo method, so a test can start
    // from the state it needs without playing the steps that lead there.
    static void Set(Activity* a, int situation) { a->SetIntVarValue(ZA_SITUATION, situation); }
    void Replications(int minimum, int maximum)
    {
        it->SetIntVarValue(ZA_MIN_NUMBER_OF_REPLICATIONS, minimum);
        it->SetIntVarValue(ZA_MAX_NUMBER_OF_REPLICATIONS, maximum);
    }
    // p's replication ends at the clock, after its last step at last.
    void EndReplication(int clock, int last)
    {
        // Clock and last-step date must be in place before the closing, which decides on a replay
        // and dates the next begin at that moment. The captured text is dropped: callers look at
        // the attributes only.
        pCurrentSim->Clock(clock);
        p->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, last);
        zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_DOWN, nullptr); });
    }
    int Counter() { return it->GetIntVarValue(ZA_REPLICATION_COUNTER); }
    static std::vector<int> BeginWindow(Activity* a)
    {
        return {a->GetIntVarValue(ZA_MIN_BEG_DATE), a->GetIntVarValue(ZA_MAX_BEG_DATE)};
    }
};

TEST_F(Iterations, TheSonIsReplayedUntilTheMinimumThenWhileTimeRemainsUpToTheMaximum)
{
    // The end at 10 gives counter 1, below the minimum 2, so a replay is owed. The end at 20 gives
    // 2: a replay is allowed but no longer owed. The end at 30 gives 3, the maximum, and the son
    // falls asleep while the iteration itself stays in course.
    Replications(2, 3);
    struct Step {
        int clock;
        int counter;
        C_StateId son;
    };
    // The second replay because the clock is before the end clock.
    const Step steps[] = {{10, 1, WAITING}, {20, 2, WAITING}, {30, 3, SLEEPING}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clock);
        // The previous closing left the son waiting; it has to run again before it can end again.
        Set(p, IN_COURSE);
        EndReplication(s.clock, s.clock);
        EXPECT_EQ(Counter(), s.counter);
        EXPECT_EQ(p->Situation(), s.son);
        EXPECT_EQ(it->Situation(), IN_COURSE);
    }
}

TEST_F(Iterations, TheNextReplicationBeginsAfterTheDelays)
{
    // A replication that began at 35, last updated at 40 (the clock), unless
    // a case says otherwise.
    struct Case {
        const char* name;
        std::vector<int> closeToOpen; // [lo, hi], or none
        std::vector<int> openToOpen;
        std::vector<int> window;
        int begun = 35;
        int last = 40;
    };
    // Close-to-open delays count from the last update, open-to-open delays from the begin, and the
    // result is never earlier than one tick after the last update. So [0, 0] gives 40, raised to
    // 41; [5, 8] from 35 gives 40 to 43, with the earliest raised to 41. In the last case MAX - 1
    // + 3 would overflow, so both bounds stop at MAX.
    const Case cases[] = {
        {"closeToOpenDelays [[0, 0]], raised", {0, 0}, {}, {41, 41}},
        {"openToOpenDelays [[5, 8]]", {}, {5, 8}, {41, 43}},
        {"none: one tick after, no latest", {}, {}, {41, MAX}},
        {"both, held at the largest clock", {3, 7}, {5, 8}, {MAX, MAX}, MAX - 2, MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveActivity* son = PlanWorld::New<PrimitiveActivity>("son");
        // Each case needs its own pair: delays are appended to a table, so on a shared iteration
        // those of one case would still apply in the next.
        ActivityIteration* iteration = PlanWorld::Holding<ActivityIteration>("iteration", {son});
        if (!c.closeToOpen.empty())
            iteration->AddIntDomainValueElement(ZA_CLOSE_TO_OPEN_DELAYS, c.closeToOpen[0], c.closeToOpen[1]);
        if (!c.openToOpen.empty())
            iteration->AddIntDomainValueElement(ZA_OPEN_TO_OPEN_DELAYS, c.openToOpen[0], c.openToOpen[1]);
        Set(iteration, IN_COURSE);
        Set(son, IN_COURSE);
        son->SetIntVarValue(ZA_BEG_DATE, c.begun);
        son->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, c.last);
        pCurrentSim->Clock(c.last);
        zk_test::CaptureStdout([&] { son->TurnToClosed(FROM_DOWN, nullptr); });
        EXPECT_EQ(son->Situation(), WAITING);
        EXPECT_EQ(BeginWindow(son), c.window);
    }
}

TEST_F(Iterations, PastTheMinimumAReplicationMustBeginBeforeTheEarliestEnd)
{
    // Minimum 1: the replay needs a latest begin before the earliest end.
    Replications(1, 5);
    it->AddIntDomainValueElement(ZA_OPEN_TO_OPEN_DELAYS, 1, 4); // latest begin: begin + 4
    it->SetIntVarValue(ZA_MIN_END_DATE, 30);
    p->SetIntVarValue(ZA_BEG_DATE, 20);
    EndReplication(22, 22); // latest begin 24 < 30
    EXPECT_EQ(p->Situation(), WAITING);
    Set(p, IN_COURSE);
    p->SetIntVarValue(ZA_BEG_DATE, 26);
    EndReplication(28, 28); // latest begin 30, not before 30
    EXPECT_EQ(p->Situation(), SLEEPING);
    // Two of five replications are counted, so it is the date and not the maximum that stopped the
    // replay. The refused replay does not undo the count of the replication that ended.
    EXPECT_EQ(Counter(), 2);
}

TEST_F(Iterations, AClosingAcceptedDuringAReplicationClosesTheIterationAtItsEnd)
{
    Replications(1, 3);
    // With one replication out of three, the son could be replayed; the flag takes precedence over
    // that. It is cleared once used, and the son ends CLOSED, not SLEEPING as when the replays
    // merely run out.
    it->SetIntVarValue(ZA_CLOSED_YET_VALIDATED, 1);
    EndReplication(10, 10);
    EXPECT_EQ(it->Situation(), CLOSED);
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(it->GetIntVarValue(ZA_CLOSED_YET_VALIDATED), 0);
    EXPECT_EQ(p->Situation(), CLOSED);
    // The flag is the update pass's own, hidden from front ends and class
    // files.
    EXPECT_EQ(it->GetVariableDescriptor(ZA_CLOSED_YET_VALIDATED)->IsPrivate(), 1);
    EXPECT_EQ(it->GetVariableDescriptor(ZA_REPLICATION_COUNTER)->IsPrivate(), 0);
}

TEST_F(Iterations, TheUpdatePassMarksARunningIterationClosedYetValidated)
{
    // The minimum reached, the son running: the closing waits for its end.
    Replications(1, 3);
    // Stored by hand, the counter already meets the minimum of 1, so the pass at 15 finds the
    // iteration ready to close except for its running son. The end at 16 is still counted, hence
    // 2.
    it->SetIntVarValue(ZA_REPLICATION_COUNTER, 1);
    Set(it, OPEN);
    pCurrentSim->Clock(15);
    zk_test::CaptureStdout([&] { it->UpdateStatus(); });
    EXPECT_EQ(it->GetIntVarValue(ZA_CLOSED_YET_VALIDATED), 1);
    EXPECT_EQ(it->Situation(), OPEN);
    EndReplication(16, 16);
    EXPECT_EQ(it->Situation(), CLOSED);
    EXPECT_EQ(Counter(), 2);
}

TEST_F(Iterations, TheCounterStartsAgainWhenTheIterationWaits)
{
    Set(it, SLEEPING);
    Set(p, SLEEPING);
    // A count left by an earlier run. If it survived the turn to waiting, the new run would start
    // with two replications already credited.
    it->SetIntVarValue(ZA_REPLICATION_COUNTER, 2);
    zk_test::CaptureStdout([&] { it->TurnToWaiting(FROM_THIS, nullptr); });
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(p->Situation(), SLEEPING); // the son waits for the opening
    // Opening it makes the son wait, not before now.
    pCurrentSim->Clock(7);
    zk_test::CaptureStdout([&] { it->TurnToOpen(FROM_THIS, nullptr); });
    EXPECT_EQ(p->Situation(), WAITING);
    EXPECT_EQ(p->GetIntVarValue(ZA_MIN_BEG_DATE), 7);
}

TEST_F(Iterations, ASonThatCanNeverOpenIsReplayedUncounted)
{
    Replications(1, 3);
    Set(p, WAITING);
    pCurrentSim->Clock(12);
    // Nothing was carried out, so the counter stays at 0 and the son gets another chance, without
    // using up one of the three replications.
    zk_test::CaptureStdout([&] { p->TurnToNoLongerOpenable(FROM_THIS, nullptr); });
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(p->Situation(), WAITING);
}

TEST_F(Iterations, AnIterationWithoutSonWarnsWhenItShouldReplay)
{
    ActivityIteration* empty = PlanWorld::New<ActivityIteration>("empty");
    // The clock's window, held at the largest clock.
    const std::pair<int, const char*> cases[] = {{4, "[4 5["}, {MAX, "[2147483647 2147483647["}};
    for (auto [clock, window] : cases) {
        pCurrentSim->Clock(clock);
        // The warning depends on this flag alone: the same call, repeated below with the flag
        // lowered, writes nothing.
        gTraceActivityWarnings = 1;
        std::string out = zk_test::CaptureStdout([&] { ActivityIteration::Iterate(empty); });
        gTraceActivityWarnings = 0;
        EXPECT_EQ(out, std::string("\nATTENTION ! En ") + window +
                           ", activit\xe9 it\xe9rative empty non munie d'un \xe9l\xe9ment.\n");
        EXPECT_EQ(zk_test::CaptureStdout([&] { ActivityIteration::Iterate(empty); }), "");
    }
}

TEST_F(Iterations, ItsSonsMayMoveOnlyWhileItIsOpen)
{
    struct Case {
        C_StateId iteration;
        bool waiting, open, closed;
    };
    // A waiting iteration lets its son wait but neither open nor close; OPEN and IN_COURSE allow
    // all three moves. CheckSonsIfClosed, asked about the iteration itself, agrees in each
    // situation.
    const Case cases[] = {
        {SLEEPING, false, false, false},
        {WAITING, true, false, false},
        {OPEN, true, true, true},
        {IN_COURSE, true, true, true},
        {CLOSED, false, false, false},
    };
    Activity* node = it;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iteration);
        Set(it, c.iteration);
        EXPECT_EQ(node->CheckIfSonWaiting(p), c.waiting);
        EXPECT_EQ(node->CheckIfSonOpen(p), c.open);
        EXPECT_EQ(node->CheckIfSonClosed(p), c.closed);
        EXPECT_TRUE(node->CheckSonsIfClosed());
    }
}

TEST_F(Iterations, ChecksWriteTheirLinesUnderActLog)
{
    Activity* node = it;
    pCurrentSim->Clock(4);
    gTraceActivityLogs = 1;
    // The fixture leaves the iteration in course, so all three answers are 1. A check made for a
    // given son prints its name between the parentheses; one without a son leaves them empty.
    std::string out = zk_test::CaptureStdout([&] {
        node->CheckSonsIfClosed();
        node->CheckSonsIfWaiting(p);
        node->CheckIfSonOpen(p);
    });
    gTraceActivityLogs = 0;
    EXPECT_EQ(out, "\n\t\tt = 4 'it'::CheckSonsIfClosed() -> 1"
                   "\n\t\tt = 4 'it'::CheckSonsIfWaiting('p') -> 1"
                   "\n\t\tt = 4 'it'::CheckIfSonOpen('p') -> 1");
}

using IterationsDeathTest = Iterations;

TEST_F(IterationsDeathTest, TheMaximumReachedBeforeTheEarliestEndFailsThePlan)
{
    Replications(1, 1);
    it->SetIntVarValue(ZA_MIN_END_DATE, 50);
    // The statement runs in a child process, so the parent's p is still in course and its counter
    // still 0 afterwards. Only stderr is matched, hence the redirection. One literal is cut after
    // \xa9 because the c that follows would be read as another hexadecimal digit.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            pCurrentSim->Clock(45);
            p->TurnToClosed(FROM_DOWN, nullptr);
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal(zk_test::Banner("PlanFailure")) + ".*" + zk_test::Literal("l'activit\xc3\xa9 it (") + ".*" +
            zk_test::Literal("cause : le nombre maximum d'it\xc3\xa9rations est atteint avant la fin au plut "
                             "t\xc3\xb4t.\nV\xc3\xa9rifier la sp\xc3\xa9" "cification.\n"));
    // At the earliest end itself nothing is reported: the son stays asleep.
    EndReplication(50, 50);
    // The end at 50 is no longer before the earliest end 50, so reaching the maximum is now
    // normal.
    EXPECT_EQ(p->Situation(), SLEEPING);
    EXPECT_EQ(Counter(), 1);
}

} // namespace iteration_relation_test
