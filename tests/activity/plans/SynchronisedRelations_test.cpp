/*
 * Exercises relations whose sons must begin or end together, built by one helper as costarting,
 * coending or equality, mostly over two primitives. Situations and operations are written
 * directly, then a transition or a check is called, and the other son, the relation or the answer
 * is read. Openings are started from the relation or from a son. Closings depend on the clock, on
 * recorded end dates and on the last steps of the operations, so those are set before the call.
 * Where the sons can no longer end at one clock, the plan fails and the process exits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace synchronised_relations_test {

using zk_test::PlanWorld;

// Costarting, coending and equality relations of primitives x and y; the
// teardown frees what the openings made.
class Synchronised : public ::testing::Test {
protected:
    PlanWorld world;
    std::vector<Activity*> roots;

    ~Synchronised() override
    {
        // This runs before the members are destroyed, so world still exists while the disjunctions
        // are freed.
        for (Activity* r : roots)
            r->DeleteDisjunctionInDepth();
    }

    // A relation of that kind holding the sons.
    Activity* Relation(int kind, std::initializer_list<Activity*> sons)
    {
        // A kind other than costarting or coending gives an equality. The casts bring the three
        // branches to one type, which the conditional operator needs.
        Activity* r = kind == ZA_ACTIVITY_COSTARTING ? (Activity*)PlanWorld::Holding<ActivityCostarting>("r", sons)
                      : kind == ZA_ACTIVITY_COENDING ? (Activity*)PlanWorld::Holding<ActivityCoending>("r", sons)
                                                     : (Activity*)PlanWorld::Holding<ActivityEquality>("r", sons);
        roots.push_back(r);
        return r;
    }
    static PrimitiveActivity* Primitive(const char* name) { return PlanWorld::New<PrimitiveActivity>(name); }
    static void Set(Activity* a, int situation) { a->SetIntVarValue(ZA_SITUATION, situation); }
    static void Set(std::initializer_list<Activity*> as, int situation)
    {
        for (Activity* a : as)
            Set(a, situation);
    }
    // An operation of a, in that situation, last stepped at last (step 1);
    // the teardown deletes it.
    static Operation* Run(PrimitiveActivity* a, int situation, int last)
    {
        // The operation is returned so that a test can read what the relation did to it. The last
        // step date is written on the activity, not on the operation.
        auto* o = new TimeGranulatedOperation();
        o->SetEntityVarValue(ZA_INSTRUCTION_CONTAINER, a);
        o->SetIntVarValue(ZA_OPERATION_SITUATION, situation);
        a->SetEntityVarValue(ZA_ALLOCATED_OPERATION, o);
        a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, last);
        return o;
    }
};

bool RefuseOpening(EntityMethod*) { return false; }

TEST_F(Synchronised, OpenedFromAboveACostartingMovesEverySonACoendingThoseThatValidate)
{
    for (int kind : {ZA_ACTIVITY_COSTARTING, ZA_ACTIVITY_EQUALITY, ZA_ACTIVITY_COENDING}) {
        SCOPED_TRACE(kind);
        PrimitiveActivity* x = Primitive("x");
        PrimitiveActivity* y = Primitive("y");
        // This refusal shows whether the relation asks its sons before moving them: costarting and
        // equality open y regardless, while the coending leaves it WAITING and still opens x.
        y->AssignBody(ZA_OPENING_PREDICATE, RefuseOpening);
        Activity* r = Relation(kind, {x, y});
        Set({r, x, y}, WAITING);
        zk_test::CaptureStdout([&] { r->TurnToOpen(FROM_THIS, nullptr); });
        EXPECT_EQ(x->Situation(), OPEN);
        EXPECT_EQ(y->Situation(), kind == ZA_ACTIVITY_COENDING ? WAITING : OPEN);
    }
}

TEST_F(Synchronised, TheRelationMovesWithItsFirstSonToMove)
{
    // y opens by itself; the relation follows and brings x along (the
    // coending once x validates).
    for (int kind : {ZA_ACTIVITY_COSTARTING, ZA_ACTIVITY_EQUALITY, ZA_ACTIVITY_COENDING}) {
        SCOPED_TRACE(kind);
        PrimitiveActivity* x = Primitive("x");
        PrimitiveActivity* y = Primitive("y");
        Activity* r = Relation(kind, {x, y});
        Set({r, x, y}, WAITING);
        // The move starts from the second son, so it has to go up to the relation and down again
        // to x; the first son to move need not be the first in the list.
        zk_test::CaptureStdout([&] { y->TurnToOpen(FROM_THIS, nullptr); });
        EXPECT_EQ(r->Situation(), OPEN);
        EXPECT_EQ(x->Situation(), OPEN);
    }
}

TEST_F(Synchronised, EndsMustMeetForASonToClose)
{
    // Equality { x, y }: x closes at 30.
    struct Case {
        const char* name;
        C_StateId y;
        int yEnd;
        bool answer;
    };
    // x would end at the clock, 30, so a son that is already over must carry the same end date: 29
    // is refused and 30 accepted, for a cancelled son as for a closed one. A son still IN_COURSE
    // is no obstacle, since it can yet end at 30.
    const Case cases[] = {
        {"y still runs", IN_COURSE, -9, true},
        {"y closed at 29", CLOSED, 29, false},
        {"y closed at 30", CLOSED, 30, true},
        {"y cancelled at 30", CANCELLED, 30, true},
    };
    pCurrentSim->Clock(30);
    for (int kind : {ZA_ACTIVITY_EQUALITY, ZA_ACTIVITY_COENDING})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(kind));
            PrimitiveActivity* x = Primitive("x");
            PrimitiveActivity* y = Primitive("y");
            Activity* r = Relation(kind, {x, y});
            Set(r, IN_COURSE);
            Set(x, IN_COURSE);
            Set(y, c.y);
            y->SetIntVarValue(ZA_END_DATE, c.yEnd);
            EXPECT_EQ(r->CheckSonsIfClosed(x), c.answer);
        }
}

TEST_F(Synchronised, ACoendingWithoutSonsRefusesToWaitOrOpen)
{
    for (int kind : {ZA_ACTIVITY_COSTARTING, ZA_ACTIVITY_EQUALITY, ZA_ACTIVITY_COENDING}) {
        SCOPED_TRACE(kind);
        Activity* r = Relation(kind, {});
        // The coending relies on sons that validate, and an empty list has none to offer; the
        // other two kinds accept when there is nobody to object.
        bool accepts = kind != ZA_ACTIVITY_COENDING;
        EXPECT_EQ(r->CheckSonsIfWaiting(), accepts);
        EXPECT_EQ(r->CheckSonsIfOpen(), accepts);
    }
}

TEST_F(Synchronised, ACostartingLetsItsSonsCloseWhileItIsOpen)
{
    for (C_StateId s : {WAITING, OPEN, IN_COURSE}) {
        SCOPED_TRACE(s);
        PrimitiveActivity* x = Primitive("x");
        Activity* r = Relation(ZA_ACTIVITY_COSTARTING, {x, Primitive("y")});
        Set(r, s);
        // x keeps the situation it was built with in the three runs, so the answer follows the
        // relation alone: false while r is WAITING, true when it is OPEN or IN_COURSE.
        EXPECT_EQ(r->CheckIfSonClosed(x), s != WAITING);
    }
}

TEST_F(Synchronised, ACostartingClosesWhenAllItsSonsAreOver)
{
    PrimitiveActivity* x = Primitive("x");
    PrimitiveActivity* y = Primitive("y");
    Activity* r = Relation(ZA_ACTIVITY_COSTARTING, {x, y});
    Set({r, x, y}, IN_COURSE);
    pCurrentSim->Clock(20);
    zk_test::CaptureStdout([&] { x->TurnToClosed(FROM_DOWN, nullptr); });
    // y still runs, so the relation outlasts x. The ends, 20 and 25, may differ here, which an
    // equality would refuse.
    EXPECT_EQ(r->Situation(), IN_COURSE);
    pCurrentSim->Clock(25);
    zk_test::CaptureStdout([&] { y->TurnToClosed(FROM_DOWN, nullptr); });
    EXPECT_EQ(r->Situation(), CLOSED);
}

TEST_F(Synchronised, AnEqualityClosesWithItsFirstClosedSonAndStopsTheOthers)
{
    for (int kind : {ZA_ACTIVITY_EQUALITY, ZA_ACTIVITY_COENDING}) {
        SCOPED_TRACE(kind);
        PrimitiveActivity* x = Primitive("x");
        PrimitiveActivity* y = Primitive("y");
        Activity* r = Relation(kind, {x, y});
        Set({r, x, y}, IN_COURSE);
        // y was last stepped at 30, the clock at which x closes, so both can end at the same date.
        Operation* running = Run(y, EXECUTING, 30);
        pCurrentSim->Clock(30);
        // The closing of x goes up to the relation, which orders y's operation to stop and closes
        // y as well as itself.
        zk_test::CaptureStdout([&] { x->TurnToClosed(FROM_DOWN, nullptr); });
        EXPECT_EQ(running->GetIntVarValue(ZA_OPERATION_SITUATION), TO_STOP);
        EXPECT_EQ(r->Situation(), CLOSED);
        EXPECT_EQ(y->Situation(), CLOSED);
    }
}

TEST_F(Synchronised, ASonClosesWhenTheOthersMayAndAllWereUpdatedTogether)
{
    // Equality { x, y } at 30, x's operation ended at 30; y's as given.
    struct Case {
        const char* name;
        int ySituation; // y's operation
        int yLast;      // its last step
        bool answer;
    };
    // An operation still EXECUTING and last stepped at 28 brings a plain refusal and no failure,
    // since y may yet be stepped at 30. One that is TERMINATED at an earlier clock cannot catch
    // up, and that is the failing case of the death test below.
    const Case cases[] = {
        {"y ended at 30 too", TERMINATED, 30, true},
        {"y not yet updated at 30", EXECUTING, 28, false},
    };
    pCurrentSim->Clock(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveActivity* x = Primitive("x");
        PrimitiveActivity* y = Primitive("y");
        Activity* r = Relation(ZA_ACTIVITY_EQUALITY, {x, y});
        Set({r, x, y}, IN_COURSE);
        Run(x, TERMINATED, 30);
        Run(y, c.ySituation, c.yLast);
        EXPECT_EQ(r->CheckIfSonClosed(x), c.answer);
    }
}

TEST_F(Synchronised, OnlyTheFirstSonOfACoendingMayNeverOpen)
{
    // Inside an optional, which is dropped with it.
    PrimitiveActivity* x = Primitive("x");
    Activity* r = Relation(ZA_ACTIVITY_COENDING, {x, Primitive("y")});
    // The optional takes the loss: it ends CANCELLED when r becomes NO_LONGER_OPENABLE, and the
    // plan does not fail.
    ActivityOptional* optional = PlanWorld::Holding<ActivityOptional>("optional", {r});
    Set(optional, WAITING);
    Set(r, WAITING);
    Set(x, WAITING);
    zk_test::CaptureStdout([&] { x->TurnToNoLongerOpenable(FROM_THIS, nullptr); });
    EXPECT_EQ(r->Situation(), NO_LONGER_OPENABLE);
    EXPECT_EQ(optional->Situation(), CANCELLED);
}

using SynchronisedDeathTest = Synchronised;

// The check itself raises the failure and exits, so its answer is not read. The report names x,
// the son asked about, and gives the relation r in parentheses at the end.
TEST_F(SynchronisedDeathTest, SonsUpdatedAtDifferentClocksFailThePlan)
{
    // y's operation ended at 20, x's steps at 30: they cannot close together.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            PrimitiveActivity* x = Primitive("x");
            PrimitiveActivity* y = Primitive("y");
            Activity* r = Relation(ZA_ACTIVITY_COENDING, {x, y});
            Set({r, x, y}, IN_COURSE);
            Run(x, EXECUTING, 30);
            Run(y, TERMINATED, 20);
            pCurrentSim->Clock(30);
            r->CheckIfSonClosed(x);
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal(zk_test::Banner("PlanFailure")) + ".*" + zk_test::Literal("l'activit\xc3\xa9 x (") + ".*" +
            zk_test::Literal("cause : les composantes de l'activit\xc3\xa9 m\xc3\xa8re ne peuvent pas \xc3\xaatre "
                             "ferm\xc3\xa9" "es \n    au m\xc3\xaame instant (r).\n"));
    // y is the second son and no optional wraps the relation, so the transition that was absorbed
    // in the test above makes the plan fail here.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            PrimitiveActivity* y = Primitive("y");
            Activity* r = Relation(ZA_ACTIVITY_COENDING, {Primitive("x"), y});
            Set(r, WAITING);
            Set(y, WAITING);
            y->TurnToNoLongerOpenable(FROM_THIS, nullptr);
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal(zk_test::Banner("PlanFailure")) + ".*" + zk_test::Literal("l'activit\xc3\xa9 y (") + ".*" +
            zk_test::Literal("cause : activit\xc3\xa9 plus jamais ouvrable\n"));
}

} // namespace synchronised_relations_test
