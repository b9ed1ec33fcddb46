/*
 * Checks overlapping and inclusion chains: which neighbour gets a new date window when one son
 * opens or closes, when a son may open or close, and which son takes the chain with it. Tests
 * build small chains through the shared fixture and write situations and dates straight into the
 * attributes instead of playing a plan from its start. They then set the global simulation clock
 * where dates matter, and either make one transition or ask one check. The transition is made on a
 * single activity, so what is read on its neighbours or on the chain afterwards was passed on by
 * the relation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace chain_relations_test {

using zk_test::PlanWorld;

// Serves both as an unbounded latest date and as the ceiling at which a computed date is held.
const int MAX = Z_INTMAX;

// Chains of three primitives s0, s1, s2 (or as many as asked); the teardown
// frees what the openings made.
class Chains : public ::testing::Test {
public:
    // Declared first, so it is destroyed last: the destructor body below still has a world while
    // it deletes the chains.
    PlanWorld world;
    // Holds several chains when a test loops over its cases, as each case builds its own.
    std::vector<Activity*> roots;

    ~Chains() override
    {
        for (Activity* r : roots)
            r->DeleteDisjunctionInDepth();
    }

    // Builds a chain of relation T whose son i is named after its index, and registers it for the
    // teardown. At most three sons can be asked for, the size of the name table.
    template <class T>
    T* Chain(const char* name, int sons)
    {
        T* r = PlanWorld::New<T>(name);
        const char* names[] = {"s0", "s1", "s2"};
        for (int i = 0; i < sons; ++i)
            r->AddElement(PlanWorld::New<PrimitiveActivity>(names[i]));
        roots.push_back(r);
        return r;
    }
    // Writes the attribute instead of calling a transition, so a test can put chain and sons in
    // the middle of a plan without replaying the steps that lead there.
    static void Set(Activity* a, int situation) { a->SetIntVarValue(ZA_SITUATION, situation); }
    // Reads the activity's own attributes, earliest first, not the window combined with its
    // mothers and sons. What comes back is therefore what a neighbour's transition wrote.
    static std::vector<int> Window(Activity* a, int earliest, int latest)
    {
        return {a->GetIntVarValue(earliest), a->GetIntVarValue(latest)};
    }
    static std::vector<int> BeginWindow(Activity* a) { return Window(a, ZA_MIN_BEG_DATE, ZA_MAX_BEG_DATE); }
    static std::vector<int> EndWindow(Activity* a) { return Window(a, ZA_MIN_END_DATE, ZA_MAX_END_DATE); }
};

// No delay table is given here, so the gap between neighbours is the default of one tick.
TEST_F(Chains, AnOverlappingSonOpensTheNextOneTickLaterAndBoundsTheEndBefore)
{
    ActivityOverlapping* chain = Chain<ActivityOverlapping>("chain", 3);
    Activity* s0 = chain->Son(0);
    Activity* s1 = chain->Son(1);
    Activity* s2 = chain->Son(2);
    // A latest begin set beforehand shows that the opening of s0 moves only the earliest begin of
    // s1.
    s1->SetIntVarValue(ZA_MAX_BEG_DATE, 100);
    Set(chain, WAITING);
    Set(s0, WAITING);
    // s0 opens at 10: the chain with it, s1 waits from 11, its latest begin
    // as it was.
    pCurrentSim->Clock(10);
    zk_test::CaptureStdout([&] { s0->TurnToOpen(FROM_THIS, nullptr); });
    EXPECT_EQ(chain->Situation(), OPEN);
    EXPECT_EQ(s1->Situation(), WAITING);
    // 10 + 1 = 11 for the earliest begin, while 100 is untouched.
    EXPECT_EQ(BeginWindow(s1), (std::vector<int>{11, 100}));
    // s1 opens at 12: s0 may end from 13, s2 waits from 13.
    pCurrentSim->Clock(12);
    zk_test::CaptureStdout([&] { s1->TurnToOpen(FROM_THIS, nullptr); });
    // One opening writes in both directions: 12 + 1 = 13 becomes the earliest end of the son
    // before and the earliest begin of the son after.
    EXPECT_EQ(s0->GetIntVarValue(ZA_MIN_END_DATE), 13);
    EXPECT_EQ(s2->Situation(), WAITING);
    EXPECT_EQ(s2->GetIntVarValue(ZA_MIN_BEG_DATE), 13);
}

// Each case builds its own pair, makes one transition and hands back the window it produced on the
// other son. Delays are added to the date of the event: the first number gives the earliest date
// and the second the latest.
TEST_F(Chains, TheDelayTablesGiveTheWindowsAroundAPair)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing and reach the fixture through this pointer, which works for
        // Chain because the fixture's members are public.
        std::function<void(Chains*, std::vector<int>*)> run;
        std::vector<int> window;
    };
    const Case cases[] = {
        {"overlapping openToCloseDelays [[0, 0], [2, 4]]: s1 opens at 10, s0 ends in [12, 14]",
         [](Chains* t, std::vector<int>* w) {
             ActivityOverlapping* chain = t->Chain<ActivityOverlapping>("chain", 2);
             chain->AddIntDomainValueElement(ZA_OPEN_TO_CLOSE_DELAYS, 0, 0);
             // The second row is the one used when s1 opens: 10 + 2 = 12 and 10 + 4 = 14. The
             // first row would have given [10, 10], so the expected window also tells the rows
             // apart.
             chain->AddIntDomainValueElement(ZA_OPEN_TO_CLOSE_DELAYS, 2, 4);
             Set(chain, OPEN);
             Set(chain->Son(0), OPEN);
             Set(chain->Son(1), WAITING);
             pCurrentSim->Clock(10);
             zk_test::CaptureStdout([&] { chain->Son(1)->TurnToOpen(FROM_THIS, nullptr); });
             *w = EndWindow(chain->Son(0));
         },
         {12, 14}},
        {"overlapping closeToCloseDelays [[3, 5]]: s0 last updated at 20, s1 ends in [23, 25]",
         [](Chains* t, std::vector<int>* w) {
             ActivityOverlapping* chain = t->Chain<ActivityOverlapping>("chain", 2);
             chain->AddIntDomainValueElement(ZA_CLOSE_TO_CLOSE_DELAYS, 3, 5);
             Set(chain, IN_COURSE);
             Set(chain->Son(0), IN_COURSE);
             Set(chain->Son(1), OPEN);
             // The delay counts from this date and not from the clock, which is set one tick later
             // to tell them apart: 20 + 3 = 23 and 20 + 5 = 25, where the clock would give [24,
             // 26].
             chain->Son(0)->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, 20);
             pCurrentSim->Clock(21);
             zk_test::CaptureStdout([&] { chain->Son(0)->TurnToClosed(FROM_DOWN, nullptr); });
             *w = EndWindow(chain->Son(1));
         },
         {23, 25}},
        {"overlapping closeToCloseDelays [[3, 5]]: s0 last updated just before the largest clock, s1's end held there",
         [](Chains* t, std::vector<int>* w) {
             ActivityOverlapping* chain = t->Chain<ActivityOverlapping>("chain", 2);
             chain->AddIntDomainValueElement(ZA_CLOSE_TO_CLOSE_DELAYS, 3, 5);
             Set(chain, IN_COURSE);
             Set(chain->Son(0), IN_COURSE);
             Set(chain->Son(1), OPEN);
             // Adding 3 or 5 to this date would pass the largest int. Both bounds must stop at MAX
             // instead of wrapping round to a negative date.
             chain->Son(0)->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, MAX - 1);
             pCurrentSim->Clock(MAX);
             zk_test::CaptureStdout([&] { chain->Son(0)->TurnToClosed(FROM_DOWN, nullptr); });
             *w = EndWindow(chain->Son(1));
         },
         {MAX, MAX}},
        {"inclusion closeToCloseDelays [[1, 3]]: s1 last updated at 20, s0 ends in [21, 23]",
         [](Chains* t, std::vector<int>* w) {
             ActivityInclusion* chain = t->Chain<ActivityInclusion>("chain", 2);
             chain->AddIntDomainValueElement(ZA_CLOSE_TO_CLOSE_DELAYS, 1, 3);
             Set(chain, IN_COURSE);
             Set(chain->Son(0), IN_COURSE);
             Set(chain->Son(1), IN_COURSE);
             // In an inclusion the bound goes from the inner son back to the outer one: s1 ends
             // first, and s0 may end from 20 + 1 = 21 to 20 + 3 = 23.
             chain->Son(1)->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, 20);
             pCurrentSim->Clock(21);
             zk_test::CaptureStdout([&] { chain->Son(1)->TurnToClosed(FROM_DOWN, nullptr); });
             *w = EndWindow(chain->Son(0));
         },
         {21, 23}},
        {"inclusion openToOpenDelays [[2, 6]]: s0 opens at 10 from above, s1 waits in [12, 16]",
         [](Chains* t, std::vector<int>* w) {
             ActivityInclusion* chain = t->Chain<ActivityInclusion>("chain", 2);
             chain->AddIntDomainValueElement(ZA_OPEN_TO_OPEN_DELAYS, 2, 6);
             chain->Son(1)->SetIntVarValue(ZA_MIN_BEG_DATE, 0); // else the latest begin, unset, stays so
             chain->Son(1)->SetIntVarValue(ZA_MAX_BEG_DATE, MAX);
             Set(chain, WAITING);
             Set(chain->Son(0), WAITING);
             pCurrentSim->Clock(10);
             // The chain is opened, not s0. The opening goes down to s0 and from there to s1,
             // whose window becomes 10 + 2 = 12 to 10 + 6 = 16, replacing the bounds 0 and MAX
             // written above.
             zk_test::CaptureStdout([&] { chain->TurnToOpen(FROM_THIS, nullptr); });
             // The case never gave s1 a situation, so WAITING can only come from the opening of
             // s0.
             EXPECT_EQ(chain->Son(1)->Situation(), WAITING);
             *w = BeginWindow(chain->Son(1));
         },
         {12, 16}},
    };
    // The cases share one fixture and one clock; they don't disturb each other because each sets
    // the clock and builds a new chain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty, so a case that did not fill it would fail the comparison.
        std::vector<int> window;
        c.run(this, &window);
        EXPECT_EQ(window, c.window);
    }
}

TEST_F(Chains, TheClosingSonClosesTheChain)
{
    // The last son of an overlapping chain, the first (outermost) of an
    // inclusion, closes its chain; another son does not.
    struct Case {
        int kind;
        int son;
        // The situation expected of the chain after the son has closed.
        C_StateId chain;
    };
    const Case cases[] = {
        {ZA_ACTIVITY_OVERLAPPING, 1, CLOSED},
        {ZA_ACTIVITY_OVERLAPPING, 0, IN_COURSE},
        {ZA_ACTIVITY_INCLUSION, 0, CLOSED},
        {ZA_ACTIVITY_INCLUSION, 1, IN_COURSE},
    };
    pCurrentSim->Clock(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " son " + std::to_string(c.son));
        // The casts give both branches a common type, which pointers to two different derived
        // classes lack.
        Activity* chain = c.kind == ZA_ACTIVITY_OVERLAPPING ? (Activity*)Chain<ActivityOverlapping>("chain", 2)
                                                            : (Activity*)Chain<ActivityInclusion>("chain", 2);
        Set(chain, IN_COURSE);
        Set(chain->Son(0), IN_COURSE);
        Set(chain->Son(1), IN_COURSE);
        zk_test::CaptureStdout([&] { chain->Son(c.son)->TurnToClosed(FROM_DOWN, nullptr); });
        EXPECT_EQ(chain->Situation(), c.chain);
        // The chain closing with that son leaves the other as it is.
        if (c.chain == CLOSED) {
            // With two sons, 1 - son is the index of the other one.
            EXPECT_EQ(chain->Son(1 - c.son)->Situation(), IN_COURSE);
        }
    }
}

// Puts a chain of three in a given state and asks whether one son may close. The son asked is the
// one the case names, not s1 in every case.
TEST_F(Chains, ASonClosesInsideItsNeighbours)
{
    // Three sons, s0 and s2 as given, s1 asks to close at 30 (prev ended at
    // 25 or not yet).
    struct Case {
        const char* name;
        int kind;
        int son;
        C_StateId s0, s1, s2;
        // End dates written on s0 and s2; -9 means unset.
        int s0End, s2End;
        bool answer;
    };
    // An overlapping son needs its predecessor closed and its successor open or in course. An
    // inclusion compares the inner son's end date strictly with the clock: 28 < 30 and -9 < 30
    // pass, 30 < 30 does not. That is why a running s2 with an unset end does not hold s1 back.
    const Case cases[] = {
        {"overlapping first son: while s1 runs", ZA_ACTIVITY_OVERLAPPING, 0, IN_COURSE, IN_COURSE, WAITING, -9, -9, true},
        {"overlapping first son: not before s1 runs", ZA_ACTIVITY_OVERLAPPING, 0, IN_COURSE, WAITING, SLEEPING, -9, -9, false},
        {"overlapping middle son: after s0's end and while s2 runs", ZA_ACTIVITY_OVERLAPPING, 1, CLOSED, IN_COURSE, OPEN, 25, -9, true},
        {"overlapping middle son: s0 not ended", ZA_ACTIVITY_OVERLAPPING, 1, IN_COURSE, IN_COURSE, OPEN, -9, -9, false},
        {"overlapping middle son: s2 not running", ZA_ACTIVITY_OVERLAPPING, 1, CLOSED, IN_COURSE, WAITING, 25, -9, false},
        {"inclusion middle son: inside s0, after s2's end", ZA_ACTIVITY_INCLUSION, 1, IN_COURSE, IN_COURSE, CLOSED, -9, 28, true},
        {"inclusion middle son: s2 unset end is before every clock", ZA_ACTIVITY_INCLUSION, 1, IN_COURSE, IN_COURSE, IN_COURSE, -9, -9, true},
        {"inclusion middle son: s2 ends now", ZA_ACTIVITY_INCLUSION, 1, IN_COURSE, IN_COURSE, CLOSED, -9, 30, false},
        {"inclusion first son: s1 still open", ZA_ACTIVITY_INCLUSION, 0, IN_COURSE, IN_COURSE, CLOSED, -9, 28, false},
    };
    pCurrentSim->Clock(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Activity* chain = c.kind == ZA_ACTIVITY_OVERLAPPING ? (Activity*)Chain<ActivityOverlapping>("chain", 3)
                                                            : (Activity*)Chain<ActivityInclusion>("chain", 3);
        Set(chain, IN_COURSE);
        Set(chain->Son(0), c.s0);
        Set(chain->Son(1), c.s1);
        Set(chain->Son(2), c.s2);
        chain->Son(0)->SetIntVarValue(ZA_END_DATE, c.s0End);
        chain->Son(2)->SetIntVarValue(ZA_END_DATE, c.s2End);
        EXPECT_EQ(chain->CheckIfSonClosed(chain->Son(c.son)), c.answer);
    }
}

TEST_F(Chains, TheOutermostOrLastSonClosesWithTheChainsOwnClosing)
{
    // A lambda without captures converts to the plain function pointer that AssignBody is given.
    bool (*refuse)(EntityMethod*) = [](EntityMethod*) { return false; };
    pCurrentSim->Clock(30);
    for (int kind : {ZA_ACTIVITY_OVERLAPPING, ZA_ACTIVITY_INCLUSION}) {
        SCOPED_TRACE(kind);
        // A chain of one son answers by its own closing.
        for (bool refused : {false, true}) {
            // The only son is first and last at once, so no neighbour has a say and the answer
            // follows the chain's closing predicate alone.
            Activity* one = kind == ZA_ACTIVITY_OVERLAPPING ? (Activity*)Chain<ActivityOverlapping>("one", 1)
                                                            : (Activity*)Chain<ActivityInclusion>("one", 1);
            if (refused)
                one->AssignBody(ZA_CLOSING_PREDICATE, refuse);
            Set(one, IN_COURSE);
            Set(one->Son(0), IN_COURSE);
            EXPECT_EQ(one->CheckIfSonClosed(one->Son(0)), !refused);
        }
        // Two sons: the deciding son once the other is over (overlapping) or
        // ended before now (inclusion).
        Activity* two = kind == ZA_ACTIVITY_OVERLAPPING ? (Activity*)Chain<ActivityOverlapping>("two", 2)
                                                        : (Activity*)Chain<ActivityInclusion>("two", 2);
        // The deciding son is the one whose closing also closes the chain: the last of an
        // overlapping, the first of an inclusion.
        Activity* decider = kind == ZA_ACTIVITY_OVERLAPPING ? two->Son(1) : two->Son(0);
        Activity* other = kind == ZA_ACTIVITY_OVERLAPPING ? two->Son(0) : two->Son(1);
        Set(two, IN_COURSE);
        Set(decider, IN_COURSE);
        // The first question is refused for a different reason in each kind: the overlapping
        // chain's other son is still in course, while the inclusion's is closed but ends at 30,
        // which is not before the clock.
        Set(other, kind == ZA_ACTIVITY_OVERLAPPING ? IN_COURSE : CLOSED);
        other->SetIntVarValue(ZA_END_DATE, 30);
        EXPECT_FALSE(two->CheckIfSonClosed(decider));
        Set(other, CLOSED);
        other->SetIntVarValue(ZA_END_DATE, 29);
        // Clears what the refused question may have left in the chain's validation attributes, so
        // that the second one is answered from the new situation and date.
        two->CleanLocalValidationAttributes();
        EXPECT_TRUE(two->CheckIfSonClosed(decider));
    }
}

TEST_F(Chains, ASonMayOpenOnceItsPredecessorBegan)
{
    Activity* chain = Chain<ActivityOverlapping>("chain", 2);
    Activity* s0 = chain->Son(0);
    Activity* s1 = chain->Son(1);
    Set(chain, OPEN);
    Set(s0, OPEN);
    // With the default gap of one tick, a begin at 10 refuses s1 at clock 10 and accepts it at 11.
    s0->SetIntVarValue(ZA_BEG_DATE, 10);
    pCurrentSim->Clock(10);
    EXPECT_FALSE(chain->CheckIfSonOpen(s1));
    pCurrentSim->Clock(11);
    EXPECT_TRUE(chain->CheckIfSonOpen(s1));
    // A predecessor that is open lets the son wait.
    EXPECT_TRUE(chain->CheckIfSonWaiting(s1));
}

using ChainsDeathTest = Chains;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why the fixture
// has an alias.
TEST_F(ChainsDeathTest, ANonFirstSonThatCanNeverOpenFailsThePlan)
{
    // The statement runs in a child process that must exit with code 1. Death tests match stderr,
    // so stdout, where the report is printed, is redirected there first.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            ActivityInclusion* chain = Chain<ActivityInclusion>("chain", 2);
            Set(chain->Son(1), WAITING);
            chain->Son(1)->TurnToNoLongerOpenable(FROM_THIS, nullptr);
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal(zk_test::Banner("PlanFailure")) + ".*" + zk_test::Literal("l'activit\xc3\xa9 s1 (") + ".*" +
            zk_test::Literal("cause : activit\xc3\xa9 plus jamais ouvrable\n"));
}

} // namespace chain_relations_test
