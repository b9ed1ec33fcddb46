// The relations' date rules (the bound given to each son, the bound derived
// from the sons) and their operation-not-begun answers, for the fourteen
// relation classes.

#include <string>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace relation_dates_test {

using zk_test::PlanWorld;

// The macro list expands to one case per relation class, so the number in a table row selects the
// class to build. A number outside the list falls through to nullptr, and the tests use the result
// without checking it, so every row must hold a listed number.
Activity* NewRelation(int kind, const char* name)
{
    switch (kind) {
// The list passes three arguments for each entry, so the macro has to accept Hooks even though the
// case it builds needs only the number and the class.
#define ZA_RELATION_DATES_TEST_NEW(Id, Class, Hooks) \
    case Id:                                  \
        return PlanWorld::New<Class>(name);
        ZA_RELATION_ACTIVITIES(ZA_RELATION_DATES_TEST_NEW)
#undef ZA_RELATION_DATES_TEST_NEW
    }
    return nullptr;
}

// Own bounds through the monitors, earliest begin first.
void SetWindow(Activity* a, int minBeg, int maxBeg, int minEnd, int maxEnd)
{
    a->SetIntVarValue(ZA_MIN_BEG_DATE, minBeg);
    a->SetIntVarValue(ZA_MAX_BEG_DATE, maxBeg);
    a->SetIntVarValue(ZA_MIN_END_DATE, minEnd);
    a->SetIntVarValue(ZA_MAX_END_DATE, maxEnd);
}

// The rule giving a son a bound: O own, F first only, L last only, N none,
// C not cancelled, U undefined in the son.
struct ToSonRow {
    // Same numbering as the cases of NewRelation.
    int kind;
    // Indexed directly by the bound constant, so the letters must stay in the order in which
    // ZA_MIN_BEG to ZA_MAX_END count up from 0.
    const char* rules; // min begin, max begin, min end, max end
};

// With the window 10, 20, 30, 40 used below, "FFLL" gives the first son 10 and 20 and the last son
// 30 and 40, with -9 for the rest. "OONO" gives each son 10, 20, -9 and 40.
const ToSonRow kToSon[] = {
    {15, "FFLL"}, {16, "FFLL"}, {17, "FFOO"}, {18, "FFOO"}, {19, "FFLL"}, {20, "FFFF"}, {21, "OOOO"},
    {22, "OONO"}, {23, "ONOO"}, {24, "CCCC"}, {25, "ONNO"}, {26, "UUNN"}, {27, "OOOO"}, {28, "OOOO"},
};

// Asks every relation for every bound of every son and compares the answer with the letter in its
// row. Here -9 is the value that means no bound.
TEST(RelationDates, EachRelationGivesItsSonsTheBoundsOfItsRules)
{
    PlanWorld w;
    // Four different values, so that a bound taken from the wrong end of the window shows up as a
    // mismatch.
    const int own[4] = {10, 20, 30, 40};
    for (const ToSonRow& row : kToSon) {
        Activity* r = NewRelation(row.kind, "r");
        PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
        PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
        r->AddElement(s0);
        r->AddElement(s1);
        SetWindow(r, own[0], own[1], own[2], own[3]);
        // The sons are read back from the relation instead of being assumed to be s0 and s1,
        // because an any-order sequence already holds a son of its own when it is made. First and
        // last are therefore judged by position in r.
        int n = r->NumberOfSons();
        for (int i = 0; i < n; ++i) {
            Activity* son = r->Son(i);
            for (int b = ZA_MIN_BEG; b <= ZA_MAX_END; ++b) {
                char rule = row.rules[b];
                // C and U count as O here because the sons are new: none is cancelled and none has
                // a bound of its own. The cases where these two rules withhold the bound have
                // their own tests below.
                int expected = rule == 'O' || rule == 'C' || rule == 'U' ? own[b]
                               : rule == 'F'                            ? (i == 0 ? own[b] : -9)
                               : rule == 'L'                            ? (i == n - 1 ? own[b] : -9)
                                                                        : -9;
                EXPECT_EQ(ZA_RelationDateToSon(r, son, b), expected)
                    << "kind " << row.kind << " son " << i << " bound " << b << " rule " << rule;
            }
        }
        // The member function must agree with the free function; this is checked for the first
        // son's earliest begin only.
        EXPECT_EQ(static_cast<NonPrimitiveActivity*>(r)->PropagateMinBegDateToSon(r->Son(0)),
                  ZA_RelationDateToSon(r, r->Son(0), ZA_MIN_BEG));
    }
}

// The C rule from the son's side: once s0 is cancelled it gets -9 at both ends, while s1 still
// gets the mother's 10.
TEST(RelationDates, ADisjunctionGivesACancelledSonNoBound)
{
    PlanWorld w;
    PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
    PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
    ActivityDisjunction* r = PlanWorld::Holding<ActivityDisjunction>("r", {s0, s1});
    SetWindow(r, 10, 20, 30, 40);
    s0->SetIntVarValue(ZA_SITUATION, CANCELLED);
    EXPECT_EQ(s0->GetMinBegDateFromUp(), -9);
    EXPECT_EQ(s0->GetMaxEndDateFromUp(), -9);
    EXPECT_EQ(s1->GetMinBegDateFromUp(), 10);
}

// The U rule: the son receives 10 while it has no earliest begin. After it is given 5, the mother
// offers -9 and the son's effective date is its own 5, not the larger 10.
TEST(RelationDates, AnIterationGivesItsWindowOnlyToASonWithoutOne)
{
    PlanWorld w;
    PrimitiveActivity* s = PlanWorld::New<PrimitiveActivity>("s");
    ActivityIteration* r = PlanWorld::Holding<ActivityIteration>("r", {s});
    SetWindow(r, 10, 20, 30, 40);
    EXPECT_EQ(s->GetMinBegDateFromUp(), 10);
    s->SetIntVarValue(ZA_MIN_BEG_DATE, 5);
    EXPECT_EQ(s->GetMinBegDateFromUp(), -9);
    EXPECT_EQ(s->GetMinBegDate(), 5);
}

// A model program's start-up with a class of its own above the overlapping
// chain, installed before the hierarchy is closed.
struct ModelClassWorld {
    ModelClassWorld()
    {
        Z_InstallMetaClasses();
        C_InstallMetaClasses();
        // The parent link is set before SetHierarchy, and it is the only tie between class 300 and
        // the overlapping relation.
        CreateMetaClass(300, "modelOverlapping")->SetParentClassId(ZA_ACTIVITY_OVERLAPPING);
        SetHierarchy();
        pCurrentSim = new Simulation();
        C_DefineMonitors();
    }
    ~ModelClassWorld() { C_DeleteAll(); }
};

TEST(RelationDates, AModelClassDerivedFromARelationFollowsItsRules)
{
    ModelClassWorld w;
    ActivityOverlapping* r = PlanWorld::New<ActivityOverlapping>("r");
    // The C++ object stays an ActivityOverlapping and only its class number changes to 300. No
    // rule row carries that number, so the bounds below have to be found through the parent class.
    r->SetMetaClass(300);
    r->AddInstanceToClass();
    PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
    PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
    r->AddElement(s0);
    r->AddElement(s1);
    SetWindow(r, 10, 20, 30, 40);
    EXPECT_EQ(r->ClassSymbol(), 300);
    // These are the "FFLL" results: the begin goes to s0 alone and the end to s1 alone.
    EXPECT_EQ(s0->GetMinBegDateFromUp(), 10);
    EXPECT_EQ(s1->GetMinBegDateFromUp(), -9);
    EXPECT_EQ(s0->GetMaxEndDateFromUp(), -9);
    EXPECT_EQ(s1->GetMaxEndDateFromUp(), 40);
}

// A plain NonPrimitiveActivity has sons but no date rule, so its window of 10 to 40 reaches none
// of them.
TEST(RelationDates, AMotherThatIsNoRelationGivesNoBound)
{
    PlanWorld w;
    PrimitiveActivity* s = PlanWorld::New<PrimitiveActivity>("s");
    NonPrimitiveActivity* r = PlanWorld::Holding<NonPrimitiveActivity>("r", {s});
    SetWindow(r, 10, 20, 30, 40);
    for (int b = ZA_MIN_BEG; b <= ZA_MAX_END; ++b)
        EXPECT_EQ(ZA_RelationDateToSon(r, s, b), -9) << b;
    // With no bound of its own and none from above, the son's effective dates fall back to the
    // widest window, 0 to Z_INTMAX, and do not return -9.
    EXPECT_EQ(s->GetMinBegDate(), 0);
    EXPECT_EQ(s->GetMaxEndDate(), Z_INTMAX);
}

// Bounds from below with two sons: s0 [1 11] [21 31], s1 [2 12] [22 32].
struct FromDownRow {
    int kind;
    // Indexed by the bound constant, like the letters of ToSonRow.
    int expected[4];
};

// Kind 20 repeats the first son's window. Kind 21 keeps what both sons allow: the later of the
// earliest dates (2 and 22) and the earlier of the latest dates (11 and 31). Kind 24 spans both
// sons, beginning as s0 does and ending as s1 does. Kind 26 derives nothing and answers -9
// throughout.
const FromDownRow kFromDown[] = {
    {15, {1, 11, 22, 32}}, {16, {1, 11, 22, 32}}, {19, {1, 11, 22, 32}}, {20, {1, 11, 21, 31}},
    {21, {2, 11, 22, 31}}, {22, {2, 11, 22, 32}}, {23, {1, 11, 22, 31}}, {24, {1, 11, 22, 32}},
    {25, {1, 11, 22, 32}}, {26, {-9, -9, -9, -9}}, {27, {1, 11, 22, 32}}, {28, {1, 11, 22, 32}},
};

TEST(RelationDates, EachRelationDerivesItsBoundsFromItsSons)
{
    PlanWorld w;
    for (const FromDownRow& row : kFromDown) {
        Activity* r = NewRelation(row.kind, "r");
        PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
        PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
        SetWindow(s0, 1, 11, 21, 31);
        SetWindow(s1, 2, 12, 22, 32);
        r->AddElement(s0);
        r->AddElement(s1);
        for (int b = ZA_MIN_BEG; b <= ZA_MAX_END; ++b)
            EXPECT_EQ(r->DateFromDown(b), row.expected[b]) << "kind " << row.kind << " bound " << b;
    }
}

// These sequences create one son themselves, and the candidates are added to that son, not to the
// sequence. The begin comes from the smaller values, 1 and 11, and the end from the larger ones,
// 22 and 32.
TEST(RelationDates, AnyOrderSequencesDeriveTheirEndFromTheirCandidates)
{
    PlanWorld w;
    for (int kind : {ZA_ACTIVITY_BEFORE_ANY, ZA_ACTIVITY_MEETING_ANY}) {
        Activity* r = NewRelation(kind, "r");
        // An assertion that stops the test, because Son(0) is used on the next line.
        ASSERT_EQ(r->NumberOfSons(), 1) << kind;
        Activity* candidates = r->Son(0);
        PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
        PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
        SetWindow(s0, 1, 11, 21, 31);
        SetWindow(s1, 2, 12, 22, 32);
        candidates->AddElement(s0);
        candidates->AddElement(s1);
        EXPECT_EQ(r->GetMinBegDateFromDown(), 1) << kind;
        EXPECT_EQ(r->GetMaxBegDateFromDown(), 11) << kind;
        EXPECT_EQ(r->GetMinEndDateFromDown(), 22) << kind;
        EXPECT_EQ(r->GetMaxEndDateFromDown(), 32) << kind;
        // A candidate without a latest end leaves the end unbounded.
        s1->SetIntVarValue(ZA_MAX_END_DATE, -9, 0);
        // The answer was 32 before. The remaining candidate's 31 is not used instead, since s1
        // could still end later.
        EXPECT_EQ(r->GetMaxEndDateFromDown(), Z_INTMAX) << kind;
    }
}

// Having no sons and having sons without dates are different cases, and the answers also depend on
// the kind of relation and on the bound.
TEST(RelationDates, UndefinedSonsAndNoSons)
{
    PlanWorld w;
    ActivityConjunction* empty = PlanWorld::New<ActivityConjunction>("empty");
    EXPECT_EQ(empty->GetMinBegDateFromDown(), -9);
    EXPECT_EQ(empty->GetMaxEndDateFromDown(), -9);
    PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
    PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
    ActivityConjunction* both = PlanWorld::Holding<ActivityConjunction>("both", {s0, s1});
    // Sons without bounds give the conjunction an open value for three of its bounds, but -9 for
    // the earliest end.
    EXPECT_EQ(both->GetMinBegDateFromDown(), -Z_INTMAX);
    EXPECT_EQ(both->GetMaxBegDateFromDown(), Z_INTMAX);
    EXPECT_EQ(both->GetMinEndDateFromDown(), -9);
    EXPECT_EQ(both->GetMaxEndDateFromDown(), Z_INTMAX);
    // The -Z_INTMAX derived from the sons does not show in the effective date, which is 0.
    EXPECT_EQ(both->GetMinBegDate(), 0);
    // A sequence without sons: the first and last sons' values are 0 and
    // Z_INTMAX.
    ActivityBefore* sequence = PlanWorld::New<ActivityBefore>("sequence");
    EXPECT_EQ(sequence->GetMinBegDateFromDown(), 0);
    EXPECT_EQ(sequence->GetMaxEndDateFromDown(), Z_INTMAX);
}

// With s0 cancelled, the earliest begin moves from 1 to s1's 2. With both cancelled, the earliest
// begin is Z_INTMAX but the earliest end is -9, so no single value stands for a disjunction with
// no son left.
TEST(RelationDates, ADisjunctionCountsOnlyTheSonsStillInPlay)
{
    PlanWorld w;
    PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
    PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
    SetWindow(s0, 1, 11, 21, 31);
    SetWindow(s1, 2, 12, 22, 32);
    ActivityDisjunction* r = PlanWorld::Holding<ActivityDisjunction>("r", {s0, s1});
    s0->SetIntVarValue(ZA_SITUATION, CANCELLED);
    EXPECT_EQ(r->GetMinBegDateFromDown(), 2);
    s1->SetIntVarValue(ZA_SITUATION, CANCELLED);
    EXPECT_EQ(r->GetMinBegDateFromDown(), Z_INTMAX);
    EXPECT_EQ(r->GetMinEndDateFromDown(), -9);
}

// --- operation not begun -----------------------------------------------------------------

// A primitive without operation has not begun; an iteration always answers
// that its operations have begun.
struct NotBegunCase {
    int kind;
    const char* sons; // p: primitive, i: iteration
    bool expected;
};

// The order of the letters matters for kind 15, where the first son decides: "pi" is true and "ip"
// is false. For kind 21 one son not begun is enough, so "ip" is true. Kind 23 needs all of them,
// so "pi" is false. Without sons, kind 15 answers false and kind 23 true.
const NotBegunCase kNotBegun[] = {
    {15, "", false},   {15, "pi", true},  {15, "ip", false}, {20, "ip", false}, {27, "p", true},
    {28, "i", false},  {21, "ip", true},  {21, "i", false},  {22, "ii", false}, {22, "pi", true},
    {23, "", true},    {23, "pi", false}, {24, "pp", true},  {25, "pi", false}, {26, "p", false},
};

// Sons are added in the order of the letters. Any letter other than p makes an iteration, and an
// empty string leaves the relation as NewRelation built it.
Activity* WithSons(int kind, const char* sons)
{
    Activity* r = NewRelation(kind, "r");
    for (const char* c = sons; *c != '\0'; ++c) {
        if (*c == 'p')
            r->AddElement(PlanWorld::New<PrimitiveActivity>("p"));
        else
            r->AddElement(PlanWorld::New<ActivityIteration>("i"));
    }
    return r;
}

TEST(RelationDates, OperationNotBegunCombinesTheSonsByKind)
{
    PlanWorld w;
    for (const NotBegunCase& c : kNotBegun)
        EXPECT_EQ(WithSons(c.kind, c.sons)->HasOperationNotBegun(), c.expected) << c.kind << " " << c.sons;
    EXPECT_TRUE(PlanWorld::New<PrimitiveActivity>("p")->HasOperationNotBegun());
}

// The question has a gate in front of it: the answer stays false until the latest begin has
// passed, and only then do the sons decide.
TEST(RelationDates, OperationNotBegunAtMaxBegDateWaitsForTheLatestBegin)
{
    PlanWorld w;
    pCurrentSim->SetEndClock(100);
    Activity* r = WithSons(ZA_ACTIVITY_BEFORE, "p");
    r->SetIntVarValue(ZA_MAX_BEG_DATE, 10);
    struct Case {
        int clock;
        bool expected;
    };
    // The comparison is strict: with a latest begin of 10, clock 10 is still in time and 11 is the
    // first that is too late.
    for (Case c : {Case{5, false}, Case{10, false}, Case{11, true}, Case{100, true}}) {
        pCurrentSim->Clock(c.clock);
        EXPECT_EQ(r->HasOperationNotBegunAtMaxBegDate(), c.expected) << c.clock;
    }
    // The beginning marked as missed opens the gate too.
    pCurrentSim->Clock(5);
    // Clock 5 answered false in the loop above, so the flag alone makes the difference here.
    r->SetIntConstValue(ZA_MAX_BEG_STATE_REACHED, 1);
    EXPECT_TRUE(r->HasOperationNotBegunAtMaxBegDate());
    // Behind the gate, the sons' answers: an iteration as first son has begun.
    Activity* begun = WithSons(ZA_ACTIVITY_BEFORE, "i");
    pCurrentSim->Clock(200);
    EXPECT_FALSE(begun->HasOperationNotBegunAtMaxBegDate());
}

// An iteration answers the ungated question with false, as the row for kind 26 shows, but the
// gated one ends the run. The name in the message is the "r" that WithSons gives its relation.
TEST(RelationDatesDeathTest, AnIterationDoesNotAnswerOperationNotBegunAtMaxBegDate)
{
    PlanWorld w;
    Activity* r = WithSons(ZA_ACTIVITY_ITERATION, "p");
    ZK_EXPECT_FATAL_ENDING(r->HasOperationNotBegunAtMaxBegDate(),
                           "\nAppel inattendu de HasOperationNotBegunAtMaxBegDate "
                           "\nsur une activité itérative ('r')\n");
}

} // namespace relation_dates_test
