// Plan queries: the lists drawn from a subtree, the activities that follow a
// node in its sequences, and the tree displays.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "kernel/attributes/Interval.h"
#include "kernel/registry/CoreTypes.h"
#include "support/LayerReporterCases.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace plan_queries_test {

using zk_test::Hex32;
using zk_test::PlanWorld;

// The names in a list, which the test then deletes.
std::vector<std::string> NamesOf(Tableau<BasicEntity*>* list)
{
    // The names are copied before the list is deleted, so a query's result can be passed straight
    // in and must not be used afterwards. Only the Tableau goes; the entities it points to are
    // left alone.
    std::vector<std::string> names;
    for (int i = 0; i < list->size(); ++i)
        names.push_back((*list)[i]->InstanceName());
    delete list;
    return names;
}

using Names = std::vector<std::string>;

PrimitiveActivity* P(const char* name) { return PlanWorld::New<PrimitiveActivity>(name); }

// Each kind of group picks its sons in its own way. The sequences take the first son for the start
// and the last son for the end, the inclusion takes its first son for both, and the conjunction
// and the coending take every son.
TEST(PlanQueries, FirstAndLastPrimitivesByGroup)
{
    PlanWorld w;
    Activity* before = PlanWorld::Holding<ActivityBefore>("before", {P("b1"), P("b2")});
    Activity* overlapping = PlanWorld::Holding<ActivityOverlapping>("overlapping", {P("o1"), P("o2")});
    Activity* inclusion = PlanWorld::Holding<ActivityInclusion>("inclusion", {P("i1"), P("i2")});
    Activity* optional = PlanWorld::Holding<ActivityOptional>("optional", {P("op")});
    Activity* conjunction = PlanWorld::Holding<ActivityConjunction>("conjunction", {P("c1"), P("c2")});
    // The coending holds two nodes that are also queried by themselves, so its row shows the walk
    // going down through nested groups: b1 and i1 begin it, b2 and i1 end it.
    Activity* coending = PlanWorld::Holding<ActivityCoending>("coending", {before, inclusion});
    struct Case {
        Activity* node;
        Names first, last;
    };
    // The order of the names matters, since the vectors are compared element by element. A
    // primitive is its own first and last, and a sequence without sons gives an empty list, not
    // null.
    const Case cases[] = {
        {before, {"b1"}, {"b2"}},
        {overlapping, {"o1"}, {"o2"}},
        {inclusion, {"i1"}, {"i1"}},
        {optional, {"op"}, {"op"}},
        {conjunction, {"c1", "c2"}, {"c1", "c2"}},
        {coending, {"b1", "i1"}, {"b2", "i1"}},
        {P("alone"), {"alone"}, {"alone"}},
        {PlanWorld::New<ActivityBefore>("empty"), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(c.node->FirstPrimitives()), c.first) << c.node->InstanceName();
        EXPECT_EQ(NamesOf(c.node->LastPrimitives()), c.last) << c.node->InstanceName();
    }
}

TEST(PlanQueries, AnyOrderSequencesEndWithWhatIsOpen)
{
    PlanWorld w;
    ActivityBeforeAny* any = PlanWorld::New<ActivityBeforeAny>("any");
    // The candidate set is there from construction. Filling it directly, without AddOperand,
    // leaves the sequence with this single son and no rest level.
    Activity* candidates = any->Son(0);
    candidates->AddElement(P("c1"));
    candidates->AddElement(P("c2"));
    // One son, not open: nothing.
    EXPECT_EQ(NamesOf(any->LastPrimitives()), Names{});
    // Once the candidates are open, either of them may be the one that ends the sequence, so both
    // count as last.
    candidates->SetIntVarValue(ZA_SITUATION, OPEN);
    EXPECT_EQ(NamesOf(any->LastPrimitives()), (Names{"c1", "c2"}));
    EXPECT_EQ(NamesOf(any->FirstPrimitives()), (Names{"c1", "c2"}));
}

TEST(PlanQueries, OpenListsFollowTheSituations)
{
    PlanWorld w;
    PrimitiveActivity* open = P("open");
    PrimitiveActivity* waiting = P("waiting");
    PrimitiveActivity* deep = P("deep");
    ActivityConjunction* inner = PlanWorld::Holding<ActivityConjunction>("inner", {deep});
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {open, waiting, inner});
    plan->SetIntVarValue(ZA_SITUATION, OPEN);
    open->SetIntVarValue(ZA_SITUATION, OPEN);
    waiting->SetIntVarValue(ZA_SITUATION, WAITING);
    inner->SetIntVarValue(ZA_SITUATION, IN_COURSE);
    deep->SetIntVarValue(ZA_SITUATION, IN_COURSE);
    // OPEN and IN_COURSE both count as open here. The list begins with the queried node itself and
    // goes down parent before sons; the waiting primitive is left out.
    EXPECT_EQ(NamesOf(plan->OpenActivityList()), (Names{"plan", "open", "inner", "deep"}));
    EXPECT_EQ(NamesOf(plan->OpenPrimitiveList()), (Names{"open", "deep"}));
    // The plain primitive list ignores the situations, so the waiting one is back.
    EXPECT_EQ(NamesOf(plan->PrimitiveList()), (Names{"open", "waiting", "deep"}));
    // In course: the plan itself is only open.
    EXPECT_EQ(NamesOf(plan->InCoursePrimitiveList()), Names{});
    EXPECT_EQ(NamesOf(inner->InCoursePrimitiveList()), Names{"deep"});
    waiting->SetIntVarValue(ZA_SITUATION, CLOSED);
    // A node that is not open hides all below it: open, inner and deep keep their open situations,
    // yet the walk from the waiting plan yields nothing.
    plan->SetIntVarValue(ZA_SITUATION, WAITING);
    EXPECT_EQ(NamesOf(plan->OpenActivityList()), Names{});
}

TEST(PlanQueries, APrimitiveUnderTwoSonsIsListedOnce)
{
    PlanWorld w;
    PrimitiveActivity* shared = P("shared");
    ActivityConjunction* left = PlanWorld::Holding<ActivityConjunction>("left", {shared, P("l")});
    ActivityConjunction* right = PlanWorld::Holding<ActivityConjunction>("right", {shared});
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {left, right});
    // left gives shared and l; the shared primitive met again under right is dropped, so its first
    // place in the walk decides the order.
    EXPECT_EQ(NamesOf(plan->PrimitiveList()), (Names{"shared", "l"}));
    // The last primitives append the sons' lists whole.
    EXPECT_EQ(NamesOf(plan->LastPrimitives()), (Names{"shared", "l", "shared"}));
}

TEST(PlanQueries, OperationsWithoutAllocatedOperations)
{
    PlanWorld w;
    ActivityRequired* required = PlanWorld::Holding<ActivityRequired>("required", {P("r")});
    ActivityBefore* before = PlanWorld::Holding<ActivityBefore>("before", {P("b1"), P("b2")});
    // A required activity is accepted by this query, while LastOperations on the same kind ends
    // the run.
    EXPECT_EQ(NamesOf(required->LastExecutingOperations()), Names{});
    EXPECT_EQ(NamesOf(before->LastOperations()), Names{});
    EXPECT_EQ(NamesOf(before->LastExecutingOperations()), Names{});
    // Primitives that never stepped.
    EXPECT_EQ(before->LastActivityUpdatingDate(), 0);
    // Two different "nothing" values: 0 when there are primitives but none has stepped, -9 when
    // there is no primitive at all.
    EXPECT_EQ(PlanWorld::New<ActivityBefore>("empty")->LastActivityUpdatingDate(), -9);
    // Only b2 gets a date. b1 stays at 0, and the sequence reports 17.
    static_cast<Activity*>(before->Son(1))->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, 17);
    EXPECT_EQ(before->LastActivityUpdatingDate(), 17);
}

// The refusal comes from the queried node's own kind: its son r is an ordinary primitive that the
// same walks accept elsewhere. The whole message is compared, with the node's name and the method
// called, so a change of wording has to be made here too.
TEST(PlanQueriesDeathTest, WalksThatDoNotKnowAKindEndTheRun)
{
    PlanWorld w;
    ActivityRequired* required = PlanWorld::Holding<ActivityRequired>("required", {P("r")});
    ZK_EXPECT_FATAL_ENDING(required->LastOperations(),
                           "\n!!! Appel de (required)->LastOperations() : "
                           "type d'activité non encore pris en compte !!!\n");
    ZK_EXPECT_FATAL_ENDING(required->LastPrimitives(),
                           "\n!!! Appel de (required)->LastPrimitives() : "
                           "type d'activité non encore pris en compte !!!\n");
    ZK_EXPECT_FATAL_ENDING(required->FirstPrimitives(),
                           "\n!!! Appel de (required)->FirstPrimitives() : "
                           "type d'activité non encore pris en compte !!!\n");
}

// The pairs (next activity, mother) as names "next/mother".
Names PairsOf(Tableau<Tableau<BasicEntity*>*>* pairs)
{
    // Ownership has two levels: the caller deletes each pair and then the list of pairs. The names
    // are taken from a pair before it is deleted.
    Names names;
    for (int i = 0; i < pairs->size(); ++i) {
        Tableau<BasicEntity*>* pair = (*pairs)[i];
        names.push_back(std::string((*pair)[0]->InstanceName()) + "/" + (*pair)[1]->InstanceName());
        delete pair;
    }
    delete pairs;
    return names;
}

TEST(PlanQueries, TheLastSonOfAnInnerSequenceIsFollowedInTheOuterOne)
{
    PlanWorld w;
    PrimitiveActivity* a = P("a");
    PrimitiveActivity* b = P("b");
    PrimitiveActivity* c = P("c");
    ActivityBefore* before = PlanWorld::Holding<ActivityBefore>("before", {a, b});
    PlanWorld::Holding<ActivityMeeting>("meeting", {before, c});
    // The search stops at the nearest sequence that has a son after the starting one, so a gives
    // only b and not c as well.
    EXPECT_EQ(PairsOf(a->NextActivityInSequences()), Names{"b/before"});
    // b is the last son of before, so the search climbs: in meeting, before is followed by c, and
    // the mother named is the one where the follower was found.
    EXPECT_EQ(PairsOf(b->NextActivityInSequences()), Names{"c/meeting"});
    // c ends meeting, which has no mother, so the climb runs out and the list is empty.
    EXPECT_EQ(PairsOf(c->NextActivityInSequences()), Names{});
}

TEST(PlanQueries, TwoMothersLeadingToOneNextActivityGiveOnePair)
{
    PlanWorld w;
    PrimitiveActivity* a = P("a");
    PrimitiveActivity* x = P("x");
    PlanWorld::Holding<ActivityBefore>("first", {a, x});
    PlanWorld::Holding<ActivityMeeting>("second", {a, x});
    // Both sequences put x after a. One pair is kept for x, and it names the mother that was built
    // first.
    EXPECT_EQ(PairsOf(a->NextActivityInSequences()), Names{"x/first"});
}

TEST(PlanQueries, OtherMothersLeadOnOnlyWhereTheSonMayBeLast)
{
    PlanWorld w;
    PrimitiveActivity* a = P("a");
    PrimitiveActivity* b = P("b");
    PrimitiveActivity* next = P("next");
    ActivityConjunction* conjunction = PlanWorld::Holding<ActivityConjunction>("conjunction", {a});
    ActivityEquality* equality = PlanWorld::Holding<ActivityEquality>("equality", {b});
    ActivityConjunction* outer = PlanWorld::Holding<ActivityConjunction>("outer", {conjunction, equality});
    PlanWorld::Holding<ActivityBefore>("sequence", {outer, next});
    // The climb passes through conjunction and outer, where a may be the last to end, up to
    // sequence, where outer is followed by next.
    EXPECT_EQ(PairsOf(a->NextActivityInSequences()), Names{"next/sequence"});
    // The equality stops the climb even though b is its only son, so next is not found from b.
    EXPECT_EQ(PairsOf(b->NextActivityInSequences()), Names{});
}

TEST(PlanQueries, ProgressWithoutPrimitivesInCourse)
{
    PlanWorld w;
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {P("a")});
    // The primitive is still sleeping. With nothing in course there is nothing that could be late,
    // so the answer is true for the clock given.
    EXPECT_TRUE(plan->AllPrimitivesAlreadyUpdatedAtOrBefore(5));
    IntInterval* interval = plan->AllPrimitivesUpdatedAtSameClock();
    // An interval is returned even when there is no common clock; -9 at both ends says so, and the
    // caller still has to delete it.
    EXPECT_EQ(interval->low, -9);
    EXPECT_EQ(interval->high, -9);
    delete interval;
}

TEST(PlanQueries, DisplaySituationShowsTheTree)
{
    PlanWorld w;
    PrimitiveActivity* a = P("a");
    ActivityBefore* plan = PlanWorld::Holding<ActivityBefore>("plan", {a});
    plan->SetIntVarValue(ZA_SITUATION, WAITING);
    std::string out = zk_test::CaptureStdout([&] { plan->DisplaySituation(); });
    // The addresses change from run to run, so the expected text is built from the pointers. A son
    // is indented by four blanks, and no newline follows the closing rule.
    EXPECT_EQ(out, "\n---------------------\nplan\t(" + Hex32(plan) + ")\tWAITING\n    a\t(" + Hex32(a) +
                       ")\tSLEEPING\n---------------------");
}

TEST(PlanQueries, DisplayOpenCloseConditionsShowsTheWindows)
{
    PlanWorld w;
    PrimitiveActivity* a = P("a");
    PrimitiveActivity* b = P("b");
    ActivityIteration* it = PlanWorld::Holding<ActivityIteration>("it", {b});
    ActivityConjunction* plan = PlanWorld::Holding<ActivityConjunction>("plan", {a, it});
    // These three dates fill the two windows of a: [5 10] for its beginning and [5 40] up to its
    // latest end. The lower bound 5 appears in both.
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 5);
    a->SetIntVarValue(ZA_MAX_BEG_DATE, 10);
    a->SetIntVarValue(ZA_MAX_END_DATE, 40);
    std::string out = zk_test::CaptureStdout([&] { plan->DisplayOpenCloseConditions(); });
    // Dates that were not set are shown as 0 and MAX. The queried root prints its name alone,
    // without windows or situation.
    EXPECT_EQ(out, "\n---------------------"
                   "\nplan"
                   "\n    a\t[5 10]\t[5 40]\t\tSLEEPING"
                   "\n    it\t[0 MAX]\t[0 MAX]\t\tSLEEPING"
                   "\n        b\t[0 MAX]\t[0 MAX]\t\tSLEEPING"
                   "\n---------------------\n");
}

TEST(PlanQueries, DisplaysIndentAsDeepAsTheTreeGoes)
{
    PlanWorld w;
    Activity* node = P("leaf");
    // Each turn wraps the node in one more conjunction, which puts the leaf 24 levels below the
    // root.
    for (int level = 0; level < 24; ++level)
        node = PlanWorld::Holding<ActivityConjunction>("r", {node});
    std::string out = zk_test::CaptureStdout([&] { node->DisplayOpenCloseConditions(); });
    // Four blanks a level make 96 for the leaf. The newline before them in the searched text makes
    // the match exact: one blank more or less and it is not found.
    EXPECT_NE(out.find("\n" + std::string(4 * 24, ' ') + "leaf\t[0 MAX]"), std::string::npos);
}

} // namespace plan_queries_test
