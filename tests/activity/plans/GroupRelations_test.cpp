/*
 * Checks how disjunctions, conjunctions, optional and required relations move with their sons.
 * Tests put a small tree in a chosen state, make one activity open, start, close or become no
 * longer openable, and compare the situations of the whole tree as a string of letters. A son's
 * transition goes up to its mother, which may move itself, its other sons and its own mother in
 * turn. Predicates that refuse show whether a relation was asked at all. The last test goes
 * through the update pass instead and counts the calls to a hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace group_relations_test {

using zk_test::PlanWorld;

// Groups of primitives; the teardown frees what the openings made.
class Groups : public ::testing::Test {
protected:
    PlanWorld world;
    std::vector<Activity*> roots;

    ~Groups() override
    {
        for (Activity* r : roots)
            r->DeleteDisjunctionInDepth();
    }

    // Builds a relation and registers it for the teardown. Only the outermost relation of a tree
    // goes through here; inner ones are made with PlanWorld::Holding, since the deletion in depth
    // reaches them from the root.
    template <class T>
    T* Root(const char* name, std::initializer_list<Activity*> sons)
    {
        T* r = PlanWorld::Holding<T>(name, sons);
        roots.push_back(r);
        return r;
    }
    static PrimitiveActivity* Primitive(const char* name) { return PlanWorld::New<PrimitiveActivity>(name); }
    static void Set(std::initializer_list<Activity*> as, int situation)
    {
        for (Activity* a : as)
            a->SetIntVarValue(ZA_SITUATION, situation);
    }
    // The situations of the nodes, one letter each (S W O I C X N).
    static std::string Situations(std::initializer_list<Activity*> as)
    {
        std::string s;
        // The situation's number is the index into the letters, so their order must follow that of
        // the situation constants. The question mark takes index 0.
        for (Activity* a : as)
            s += "?SWOICXN"[a->Situation()];
        return s;
    }
};

bool RefuseTheClosing(EntityMethod*) { return false; }
bool RefuseTheOpening(EntityMethod*) { return false; }
// A global, because the hook is a plain function with nowhere else to keep a count. One test alone
// reads it.
int gModifyAsked = 0;
bool CountModifyInOpenSituation(EntityMethod*)
{
    ++gModifyAsked;
    return false;
}

// --- disjunction ---------------------------------------------------------------------------------------

TEST_F(Groups, ADisjunctionOfThreeClosesWithItsStartedSonWithoutValidatingItself)
{
    PrimitiveActivity* p = Primitive("p");
    PrimitiveActivity* q = Primitive("q");
    PrimitiveActivity* r = Primitive("r");
    ActivityDisjunction* choice = Root<ActivityDisjunction>("choice", {p, q, r});
    // If this predicate were asked, the last expectation would find the disjunction still in
    // course instead of closed.
    choice->AssignBody(ZA_CLOSING_PREDICATE, RefuseTheClosing);
    Set({choice}, WAITING);
    Set({p, q, r}, WAITING);
    // Offered all its sons: opening one opens the disjunction, which opens
    // the others.
    p->TurnToOpen(FROM_UP, p);
    EXPECT_EQ(Situations({choice, p, q, r}), "OOOO");
    // The son that starts cancels the others.
    p->TurnToInCourse();
    EXPECT_EQ(Situations({choice, p, q, r}), "IIXX");
    // Its closing closes the disjunction, whose own closing predicate is not
    // asked.
    zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_DOWN, nullptr); });
    EXPECT_EQ(Situations({choice, p, q, r}), "CCXX");
}

TEST_F(Groups, ADisjunctionStaysOpenWhileAnotherSonRefusesToClose)
{
    PrimitiveActivity* p = Primitive("p");
    PrimitiveActivity* q = Primitive("q");
    PrimitiveActivity* r = Primitive("r");
    ActivityDisjunction* choice = Root<ActivityDisjunction>("choice", {p, q, r});
    // No son has started, so none was cancelled and the others still have a say in the closing.
    // The refusal of q is enough to hold the disjunction open, though p itself stays closed.
    q->AssignBody(ZA_CLOSING_PREDICATE, RefuseTheClosing);
    Set({choice, p, q, r}, OPEN);
    zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_DOWN, nullptr); });
    EXPECT_EQ(Situations({choice, p, q, r}), "OCOO");
}

TEST_F(Groups, ADisjunctionCanNoLongerOpenOnlyWithAllItsSons)
{
    PrimitiveActivity* p = Primitive("p");
    PrimitiveActivity* q = Primitive("q");
    PrimitiveActivity* r = Primitive("r");
    ActivityDisjunction* choice = PlanWorld::Holding<ActivityDisjunction>("choice", {p, q, r});
    // The optional absorbs the loss of its son, so the situations can still be read afterwards.
    ActivityOptional* maybe = Root<ActivityOptional>("maybe", {choice});
    Set({maybe, choice, p, q, r}, WAITING);
    p->TurnToNoLongerOpenable(FROM_THIS, p);
    q->TurnToNoLongerOpenable(FROM_THIS, q);
    // Two sons out of three are lost; r can still open, so the disjunction goes on waiting.
    EXPECT_EQ(Situations({maybe, choice, p, q, r}), "WWNNW");
    // The last one makes the disjunction no longer openable, which drops
    // the optional around it.
    r->TurnToNoLongerOpenable(FROM_THIS, r);
    EXPECT_EQ(Situations({maybe, choice, p, q, r}), "XNNNN");
}

TEST_F(Groups, AnEmptyCandidateSetRefusesToCloseAndAnEmptyDisjunctionElsewhereAccepts)
{
    struct Case {
        const char* name;
        Activity* disjunction;
        bool closes;
    };
    // Kept in a variable because its mother has to be built around it before the table is filled.
    Activity* inConjunction = PlanWorld::New<ActivityDisjunction>("d");
    PlanWorld::Holding<ActivityConjunction>("c", {inConjunction});
    // In the first two cases Son(0) is the candidate set the relation made for itself, empty
    // because no operand was added. The same empty disjunction accepts as a root or inside a
    // conjunction, so the answer depends on its mother.
    const Case cases[] = {
        {"candidates of an ActivityBeforeAny", PlanWorld::New<ActivityBeforeAny>("any")->Son(0), false},
        {"candidates of an ActivityMeetingAny", PlanWorld::New<ActivityMeetingAny>("any")->Son(0), false},
        {"a root", PlanWorld::New<ActivityDisjunction>("d"), true},
        {"in a conjunction", inConjunction, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.disjunction->CheckSonsIfClosed(), c.closes) << c.name;
        // The asker is a new primitive that is no son of the disjunction; naming it must not
        // change the answer.
        EXPECT_EQ(c.disjunction->CheckSonsIfClosed(Primitive("asker")), c.closes) << c.name;
    }
}

// --- conjunction ------------------------------------------------------------------------------------------

TEST_F(Groups, AConjunctionOpenedFromAboveBringsAlongTheSonsThatValidate)
{
    pCurrentSim->Clock(7);
    PrimitiveActivity* p = Primitive("p");
    PrimitiveActivity* q = Primitive("q");
    PrimitiveActivity* r = Primitive("r");
    ActivityConjunction* all = Root<ActivityConjunction>("all", {p, q, r});
    // Only the opening predicate is given; the null leaves the closing one out.
    q->SetOpenClosePredicates(RefuseTheOpening, nullptr);
    p->SetIntVarValue(ZA_MIN_BEG_DATE, 3);
    r->SetIntVarValue(ZA_MIN_BEG_DATE, 9);
    all->MakeReadyToRun();
    // WAITING with every son, each beginning no earlier than the clock.
    EXPECT_EQ(Situations({all, p, q, r}), "WWWW");
    // The earliest begin is the later of the son's own and the clock: 3 becomes 7, an unset one
    // becomes 7, and 9 stays.
    EXPECT_EQ(p->GetIntVarValue(ZA_MIN_BEG_DATE), 7);
    EXPECT_EQ(q->GetIntVarValue(ZA_MIN_BEG_DATE), 7);
    EXPECT_EQ(r->GetIntVarValue(ZA_MIN_BEG_DATE), 9);
    // Opened, it brings along p only: q's predicate refuses, r is early.
    all->TurnToOpen(FROM_THIS, nullptr);
    EXPECT_EQ(Situations({all, p, q, r}), "OOWW");
}

TEST_F(Groups, AConjunctionClosesWhenItsLastSonIsClosedOrCancelled)
{
    PrimitiveActivity* p = Primitive("p");
    PrimitiveActivity* q = Primitive("q");
    PrimitiveActivity* r = Primitive("r");
    ActivityConjunction* all = Root<ActivityConjunction>("all", {p, q, r});
    Set({all, p, q}, OPEN);
    Set({r}, CANCELLED);
    zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_DOWN, nullptr); });
    // The cancelled r counts as finished, so only q still holds the conjunction. Once q closes
    // too, it closes straight from open, without having been in course.
    EXPECT_EQ(Situations({all, p, q, r}), "OCOX");
    zk_test::CaptureStdout([&] { q->TurnToClosed(FROM_DOWN, nullptr); });
    EXPECT_EQ(Situations({all, p, q, r}), "CCCX");
}

TEST_F(Groups, AWaitingRelationWhoseSonsAreAllCancelledIsCancelled)
{
    // The optional's son can never open: the optional is dropped, and the
    // conjunction that waited for it is cancelled.
    PrimitiveActivity* p = Primitive("p");
    // Two levels are needed: the optional turns a son that can never open into a cancellation, and
    // the conjunction then finds all its sons cancelled.
    ActivityOptional* maybe = PlanWorld::Holding<ActivityOptional>("maybe", {p});
    ActivityConjunction* all = Root<ActivityConjunction>("all", {maybe});
    Set({all, maybe, p}, WAITING);
    pCurrentSim->Clock(5);
    p->TurnToNoLongerOpenable(FROM_THIS, p);
    EXPECT_EQ(Situations({all, maybe, p}), "XXN");
    // A cancelled relation takes the clock as its end date.
    EXPECT_EQ(all->GetIntVarValue(ZA_END_DATE), 5);
}

// --- optional and required -----------------------------------------------------------------------------------

TEST_F(Groups, AnOptionalFollowsItsSonAndAnswersForIt)
{
    PrimitiveActivity* p = Primitive("p");
    ActivityOptional* maybe = Root<ActivityOptional>("maybe", {p});
    Activity* m = maybe;
    // The son that asks is accepted.
    EXPECT_TRUE(m->CheckSonsIfWaiting(p));
    // In course and closed with its son.
    Set({maybe, p}, WAITING);
    p->TurnToOpen(FROM_UP, p);
    EXPECT_EQ(Situations({maybe, p}), "OO");
    p->TurnToInCourse();
    EXPECT_EQ(Situations({maybe, p}), "II");
    zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_DOWN, nullptr); });
    EXPECT_EQ(Situations({maybe, p}), "CC");
}

TEST_F(Groups, ARequiredRelationLetsItsSonMoveAlone)
{
    PrimitiveActivity* p = Primitive("p");
    ActivityRequired* must = Root<ActivityRequired>("must", {p});
    Set({p}, WAITING);
    // A refusal already stored in the attribute must not decide the answer: ValidateOpen still
    // accepts.
    p->SetIntVarValue(ZA_IS_OPEN_VALID, 0);
    EXPECT_TRUE(p->ValidateOpen(FROM_THIS, p));
    p->TurnToOpen(FROM_UP, p);
    // The son opens while its relation stays asleep, unlike an optional, which would have opened
    // with it.
    EXPECT_EQ(Situations({must, p}), "SO");
    // The trace switch is global, so it is put back to 0 after the capture to keep other tests'
    // output free of trace lines.
    gTraceActivityLogs = 1;
    Activity* m = must;
    std::string out = zk_test::CaptureStdout([&] {
        EXPECT_TRUE(m->CheckIfSonClosed(p)); // no line
        EXPECT_TRUE(m->CheckSonsIfClosed());
    });
    gTraceActivityLogs = 0;
    // Two checks were made but only one line is expected, as CheckIfSonClosed writes none. The
    // clock is not set in this test and reads 0.
    EXPECT_EQ(out, "\n\t\tt = 0 'must'::CheckSonsIfClosed() -> 1");
}

// --- in the update pass -----------------------------------------------------------------------------------------

TEST_F(Groups, ARelationOpenedAtThisClockIsNotAskedToContinue)
{
    PrimitiveActivity* p = Primitive("p");
    ActivityConjunction* all = Root<ActivityConjunction>("all", {p});
    // Keeps p from closing during the updates, so that the conjunction is still open at the next
    // clock.
    p->SetOpenClosePredicates(nullptr, RefuseTheClosing);
    all->AssignBody(ZA_MODIFY_IN_OPEN_SITUATION, CountModifyInOpenSituation);
    pCurrentSim->Clock(3);
    all->MakeReadyToRun();
    all->UpdateStatus(); // p opens, and all with it
    EXPECT_EQ(Situations({all, p}), "OO");
    EXPECT_EQ(all->GetIntVarValue(ZA_BEG_DATE), 3);
    // The clock is still 3, the date the conjunction began, so this second pass must not call the
    // hook either.
    all->UpdateStatus();
    EXPECT_EQ(gModifyAsked, 0);
    pCurrentSim->Clock(4);
    all->UpdateStatus();
    // At clock 4 the begin date lies in the past, and one pass calls the hook exactly once.
    EXPECT_EQ(gModifyAsked, 1);
    EXPECT_EQ(all->GetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE), 0);
}

} // namespace group_relations_test
