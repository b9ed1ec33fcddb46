/*
 * Checks the plan nodes themselves: what each constructor sets up, how a primitive or a relation
 * answers the questions put to it, and how a node finds its mothers, roots and containers. Small
 * trees are built bottom up, one node is queried, and the tables returned by the searches are
 * deleted by the test. Answers depend on the kind number: 0 for a bare node, 12 and 13 for
 * primitives, 14 for the bare relation, 15 to 28 for the relations. A question put to a kind that
 * has no case for it ends the process.
 */
#include "activity/plans/Activity.h"

#include <gtest/gtest.h>

#include <string>

#include "activity/registry/LayerOptions.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

class PlanNode : public ::testing::Test {
protected:
    PlanWorld world;
};

// --- construction ----------------------------------------------------------------------------

TEST_F(PlanNode, ANodeCarriesItsKindAttributesAndPredicates)
{
    Activity* a = PlanWorld::New<Activity>("a");
    EXPECT_EQ(a->ClassId(), 11);
    EXPECT_EQ(a->Type(), 0);
    EXPECT_EQ(a->Situation(), SLEEPING);
    EXPECT_EQ(a->Disjunction(), nullptr);
    struct Default {
        int id;
        int value;
    };
    // Only the first entry names Default: the element type of the list is deduced from it, and the
    // bare pairs that follow are then converted to it.
    for (Default d : {Default{157, -9}, {197, -9}, {193, -9}, {166, -9}, {198, -9}, {194, -9}, {220, 0},
                      {191, -9}, {189, -9}, {184, 0}, {183, 0}, {182, 0}, {185, 0}, {186, 0}, {165, -9}})
        EXPECT_EQ(a->GetIntVarValue(d.id), d.value) << d.id;
    EXPECT_EQ(a->GetIntConstValue(54), 0);
    EXPECT_EQ(a->GetIntConstValue(71), -9);
    // Descriptors are checked in groups: a private attribute answers 1, and the variables of the
    // last group, the situation 227 among them, are left public.
    for (int id : {1, 55, 54, 71})
        EXPECT_EQ(a->GetConstantDescriptor(id)->IsPrivate(), 1) << id;
    for (int id : {220, 230, 191, 189, 190, 184, 183, 182, 185, 186, 226})
        EXPECT_EQ(a->GetVariableDescriptor(id)->IsPrivate(), 1) << id;
    for (int id : {157, 197, 193, 166, 198, 194, 227, 165})
        EXPECT_EQ(a->GetVariableDescriptor(id)->IsPrivate(), 0) << id;
    for (int id : {101, 102, 103, 104})
        EXPECT_NE(a->GetMethod(id), nullptr) << id;
    // position gives the index of a class id, so 30 has to come first; in the relations below, 14
    // is expected at index 1.
    EXPECT_EQ(a->SuperSetClassIdTab().position(30), 0);
}

// Kind, class and what each relation adds: attributes and methods by id.
struct RelationCase {
    int kind;
    // Makes the node on demand, so that the trace can be switched on just before the construction.
    std::function<Activity*()> make;
    std::vector<int> variables;
    std::vector<int> constants;
    std::vector<int> methods;
    const char* trace;
};

TEST_F(PlanNode, EachRelationAddsItsRowAndTheAnyOrderSequencesTheirCandidateSet)
{
    // Each row lists only what the relation adds to the base. Kinds 15 and 17 expect the same
    // construction line, so the kind number, not the text, tells them apart.
    const std::vector<RelationCase> cases = {
        {15, [] { return new ActivityBefore(); }, {207, 159}, {}, {109, 111, 107}, "\n+construction de l'activité before "},
        {16, [] { return new ActivityMeeting(); }, {}, {}, {107}, "\n+construction de l'activité Meeting "},
        {17, [] { return new ActivityBeforeAny(); }, {}, {}, {107}, "\n+construction de l'activité before "},
        {18, [] { return new ActivityMeetingAny(); }, {}, {}, {107}, "\n+construction de l'activité MeetingAny "},
        {19, [] { return new ActivityOverlapping(); }, {207, 206, 158}, {}, {109, 108, 111, 107}, "\n+construction de l'activité Overlapping "},
        {20, [] { return new ActivityInclusion(); }, {207, 158}, {}, {109, 110, 107}, "\n+construction de l'activité Inclusion "},
        {21, [] { return new ActivityEquality(); }, {}, {}, {107}, "\n+construction de l'activité Equality "},
        {22, [] { return new ActivityCostarting(); }, {}, {}, {107}, "\n+construction de l'activité Costarting "},
        {23, [] { return new ActivityCoending(); }, {}, {}, {107}, "\n+construction de l'activité coending "},
        {24, [] { return new ActivityDisjunction(); }, {}, {}, {107}, "\n+construction de l'activité Disjunction "},
        {25, [] { return new ActivityConjunction(); }, {}, {}, {107}, "\n+construction de l'activité Conjunction "},
        {26, [] { return new ActivityIteration(); }, {207, 159, 199, 195, 221, 160}, {}, {106}, "\n+construction de l'itération "},
        {27, [] { return new ActivityOptional(); }, {}, {70}, {}, "\n+construction de l'optionnalité "},
        {28, [] { return new ActivityRequired(); }, {}, {}, {}, "\n+construction de l'activité required "},
    };
    for (const RelationCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Activity* r = nullptr;
        // The trace goes to stdout and is raised for this one construction. r is assigned inside
        // the capture and read after it, because its address is part of the expected lines.
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&] { r = c.make(); });
        g_ZK_TraceNewDelMode = 0;
        EXPECT_EQ(r->Type(), c.kind);
        EXPECT_EQ(r->ClassId(), c.kind);
        EXPECT_EQ(r->ElementClassId(), 11);
        EXPECT_EQ(r->SuperSetClassIdTab().position(14), 1);
        // The relation's line follows the base's, each with the address.
        std::string base = "\n+construction de l'activité agrégée" + zk_test::Address(r);
        std::string own = c.trace + zk_test::Address(r);
        size_t at = out.find(base);
        ASSERT_NE(at, std::string::npos);
        // Searching from the end of the base line proves the order: the base constructor reports
        // before the relation's own.
        EXPECT_NE(out.find(own, at + base.size()), std::string::npos);
        // Nothing beyond the node's attributes and the row's.
        EXPECT_EQ(r->VariableDescriptorTab().size(), 20 + (int)c.variables.size());
        EXPECT_EQ(r->ConstantDescriptorTab().size(), 5 + (int)c.constants.size());
        for (int id : c.variables)
            EXPECT_GE(r->GetVariableDescriptorPosition(id), 0) << id;
        for (int id : c.constants)
            EXPECT_GE(r->GetConstantDescriptorPosition(id), 0) << id;
        Tableau<Method*> methods = r->MethodTab();
        ASSERT_EQ(methods.size(), 4 + (int)c.methods.size());
        // The node's four methods come first, so the relation's own start at index 4 and keep the
        // order of the row: for kind 15, 109 is at 4, 111 at 5 and 107 at 6.
        for (size_t i = 0; i < c.methods.size(); ++i)
            EXPECT_EQ(methods[4 + (int)i]->ClassSymbol(), c.methods[i]);
        // Kinds 17 and 18 are born with a son of kind 24, the disjunction that holds their
        // candidates; the other relations start empty.
        bool anyOrder = c.kind == 17 || c.kind == 18;
        ASSERT_EQ(r->NumberOfSons(), anyOrder ? 1 : 0);
        if (anyOrder) {
            EXPECT_EQ(r->Son(0)->Type(), 24);
        }
    }
}

TEST_F(PlanNode, TheIterationBoundsItsReplicationsThroughItsMonitors)
{
    ActivityIteration* it = PlanWorld::New<ActivityIteration>("it");
    EXPECT_EQ(it->GetIntVarValue(199), Z_INTMAX);
    EXPECT_EQ(it->GetIntVarValue(195), Z_INTMAX);
    // 199 is lowered before 195, from equal starting values, so it does not exceed 195 at any
    // step.
    it->SetIntVarValue(199, 2);
    it->SetIntVarValue(195, 5);
    EXPECT_EQ(it->GetIntVarValue(199), 2);
    EXPECT_EQ(it->GetIntVarValue(195), 5);
}

TEST_F(PlanNode, PrimitiveAndTransferConstructionLinesFollowTheNodes)
{
    TransferActivity* t = nullptr;
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([&] { t = PlanWorld::New<TransferActivity>("t"); });
    g_ZK_TraceNewDelMode = 0;
    std::string address = zk_test::Address(t);
    // The address follows each text directly, so the search for the primitive's line cannot stop
    // at the transfer's longer one. The order node, primitive, transfer is that of C++
    // construction, base class first.
    size_t node = out.find("\n+construction de l'activité " + address);
    size_t primitive = out.find("\n+construction de l'instruction " + address);
    size_t transfer = out.find("\n+construction de l'instruction de transfert " + address);
    ASSERT_NE(node, std::string::npos);
    ASSERT_NE(primitive, std::string::npos);
    ASSERT_NE(transfer, std::string::npos);
    EXPECT_LT(node, primitive);
    EXPECT_LT(primitive, transfer);
    EXPECT_EQ(t->Type(), 13);
    EXPECT_EQ(t->SuperSetClassIdTab().position(14), 1);
    EXPECT_GE(t->GetVariableDescriptorPosition(162), 0);
    EXPECT_GE(t->GetVariableDescriptorPosition(229), 0);
    EXPECT_EQ(t->GetIntConstValue(27), 99);
    EXPECT_NE(t->GetMethod(105), nullptr);
}

TEST_F(PlanNode, CopiesWriteTheirLineAfterTheEntityCopy)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    // A value other than the starting -9 shows that the copy takes over attribute values.
    p->SetIntVarValue(197, 4);
    PrimitiveActivity* copy = nullptr;
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([&] { copy = new PrimitiveActivity(*p); });
    g_ZK_TraceNewDelMode = 0;
    std::string line = "\n++copy construction de primitiveActivity " + zk_test::Address(copy) + " <- " +
                       zk_test::Address(p);
    // Both copy constructors write the same text, so a second match after the first is the sign
    // that both ran.
    size_t first = out.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find(line, first + 1), std::string::npos); // the node's, then the primitive's
    EXPECT_EQ(copy->GetIntVarValue(197), 4);
    EXPECT_EQ(copy->Type(), 12);
}

// --- answers of primitives -------------------------------------------------------------------------

TEST_F(PlanNode, PrimitivesAnswerEveryClassSpecificQuestionAlike)
{
    // The casts give both elements one type, which the braced list needs. The primitive is kind 12
    // and the transfer kind 13, and both must give the same answers.
    for (Activity* p : {(Activity*)PlanWorld::New<PrimitiveActivity>("p"), (Activity*)PlanWorld::New<TransferActivity>("t")}) {
        SCOPED_TRACE(p->InstanceName());
        EXPECT_EQ(p->GetMinBegDateFromDown(), -9);
        EXPECT_EQ(p->GetMaxBegDateFromDown(), -9);
        EXPECT_EQ(p->GetMinEndDateFromDown(), -9);
        EXPECT_EQ(p->GetMaxEndDateFromDown(), -9);
        // With no sons to look at, each check holds, and a null activity is accepted. The dates
        // above answer -9, the value that attributes such as 157 start with.
        EXPECT_TRUE(p->CheckSonsIfWaiting());
        EXPECT_TRUE(p->CheckSonsIfOpen());
        EXPECT_TRUE(p->CheckSonsIfClosed());
        EXPECT_TRUE(p->CheckSonsIfWaiting(nullptr));
        EXPECT_TRUE(p->CheckSonsIfOpen(nullptr));
        EXPECT_TRUE(p->CheckSonsIfClosed(nullptr));
        EXPECT_TRUE(p->CheckIfSonWaiting(nullptr));
        EXPECT_TRUE(p->CheckIfSonOpen(nullptr));
        EXPECT_TRUE(p->CheckIfSonClosed(nullptr));
        EXPECT_FALSE(p->IsOrMayBeUniqueLast(p));
        // The seven hooks must pass quietly on a primitive; on a kind that has no case of its own,
        // PropagateOpenToSons prints a message and ends the run.
        std::string out = zk_test::CaptureStdout([&] {
            p->PropagateWaitingToSons(nullptr);
            p->PropagateOpenToSons(nullptr);
            p->PropagateClosedToSons(nullptr);
            p->UpdateIfSonWaiting(nullptr);
            p->UpdateIfSonOpen(nullptr);
            p->UpdateIfSonClosed(nullptr);
            p->UpdateIfSonNoLongerOpenable(nullptr);
        });
        EXPECT_EQ(out, "");
    }
}

// --- unique last --------------------------------------------------------------------------------------

TEST_F(PlanNode, UniqueLastAnswersByRelation)
{
    struct Case {
        int kind;
        std::function<Activity*()> make;
        bool first, last; // the answers for the first and for the last of two sons
    };
    // For sons a and b, kinds 15, 16 and 19 accept only b and kind 20 only a, while 21, 23 and 28
    // accept neither. Kinds 17 and 18 are left out because they already hold their candidate set,
    // so a would not be their first son.
    const std::vector<Case> cases = {
        {15, [] { return new ActivityBefore(); }, false, true},
        {16, [] { return new ActivityMeeting(); }, false, true},
        {19, [] { return new ActivityOverlapping(); }, false, true},
        {20, [] { return new ActivityInclusion(); }, true, false},
        {21, [] { return new ActivityEquality(); }, false, false},
        {22, [] { return new ActivityCostarting(); }, true, true},
        {23, [] { return new ActivityCoending(); }, false, false},
        {24, [] { return new ActivityDisjunction(); }, true, true},
        {25, [] { return new ActivityConjunction(); }, true, true},
        {26, [] { return new ActivityIteration(); }, true, true},
        {27, [] { return new ActivityOptional(); }, true, true},
        {28, [] { return new ActivityRequired(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Activity* r = c.make();
        Activity* a = PlanWorld::New<PrimitiveActivity>("a");
        Activity* b = PlanWorld::New<PrimitiveActivity>("b");
        r->AddElement(a);
        r->AddElement(b);
        EXPECT_EQ(r->IsOrMayBeUniqueLast(a), c.first);
        EXPECT_EQ(r->IsOrMayBeUniqueLast(b), c.last);
    }
    // The any-order sequences: their candidate set is the first son.
    ActivityBeforeAny* any = PlanWorld::New<ActivityBeforeAny>("any");
    EXPECT_TRUE(any->IsOrMayBeUniqueLast(any->Son(0)));
}

TEST_F(PlanNode, AnIterationWarnsOfTheUniqueLastQuestionUnderActWarn)
{
    ActivityIteration* it = PlanWorld::New<ActivityIteration>("it");
    gTraceActivityWarnings = 1;
    // The answer is true even for a null activity. The flag governs only the message, as the
    // silent call at the end shows.
    std::string out = zk_test::CaptureStdout([&] { EXPECT_TRUE(it->IsOrMayBeUniqueLast(nullptr)); });
    gTraceActivityWarnings = 0;
    // This text carries é as the single byte E9, so the expected literal must not be turned into
    // UTF-8.
    EXPECT_EQ(out, "\n!!! Appel inattendu de IsOrMayBeUniqueLast sur une activit\xe9 it\xe9rative (it).\n");
    EXPECT_EQ(zk_test::CaptureStdout([&] { it->IsOrMayBeUniqueLast(nullptr); }), "");
}

// --- tree, roots, containment -----------------------------------------------------------------------------

TEST_F(PlanNode, AnActivitySetIsNeverAMother)
{
    ActivitySet* set = PlanWorld::NewActivitySet("set");
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    ActivityBefore* seq = PlanWorld::Holding<ActivityBefore>("seq", {p});
    set->AddElement(p);
    int mothers = 0;
    // p is in the set as well as in seq; the visit gives seq alone, so the count stays at 1.
    p->ForEachMother([&](Activity* m) {
        EXPECT_EQ(m, seq);
        ++mothers;
    });
    EXPECT_EQ(mothers, 1);
    EXPECT_EQ(p->RootActivity(), seq);

    PrimitiveActivity* alone = PlanWorld::New<PrimitiveActivity>("alone");
    set->AddElement(alone);
    EXPECT_FALSE(alone->HasMother());
    // A node held only by a set gives an empty table, not a null pointer and not itself. The
    // caller has to delete the table.
    Tableau<BasicEntity*>* roots = alone->SearchRoots();
    EXPECT_EQ(roots->size(), 0);
    delete roots;
}

TEST_F(PlanNode, RepeatedSearchesRecordEachRootOnce)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    ActivityConjunction* inner = PlanWorld::Holding<ActivityConjunction>("inner", {p});
    ActivityBefore* top = PlanWorld::Holding<ActivityBefore>("top", {inner});
    // A search also writes what it found into attribute 226 of the nodes it passes. Three rounds
    // would leave three entries there if a root were added without looking for it first.
    for (int round = 0; round < 3; ++round) {
        Tableau<BasicEntity*>* roots = p->SearchRoots();
        ASSERT_EQ(roots->size(), 1);
        EXPECT_EQ((*roots)[0], top);
        delete roots;
    }
    // top records itself as its own root, just as the nodes below it record top.
    for (Activity* a : {(Activity*)p, (Activity*)inner, (Activity*)top}) {
        Tableau<BasicEntity*>* recorded = a->GetEntityTabVarValue(226);
        ASSERT_EQ(recorded->size(), 1) << a->InstanceName();
        EXPECT_EQ((*recorded)[0], top);
    }
    EXPECT_EQ(p->RootActivity(), top);
}

TEST_F(PlanNode, SeveralRootsWarnAndGiveTheFirst)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    // one is attached first, so it is the root returned; the relation two exists only to give p a
    // second mother, and its pointer is not kept.
    ActivityBefore* one = PlanWorld::Holding<ActivityBefore>("one", {p});
    PlanWorld::Holding<ActivityConjunction>("two", {p});
    gTraceActivityWarnings = 1;
    Activity* root = nullptr;
    std::string out = zk_test::CaptureStdout([&] { root = p->RootActivity(); });
    gTraceActivityWarnings = 0;
    EXPECT_EQ(root, one);
    // The reporter's own text is UTF-8.
    EXPECT_NE(out.find("\n!!! Les activit\xc3\xa9s suivantes sont en position de plan :\n\t'one' 'two' "),
              std::string::npos);
    Tableau<BasicEntity*>* roots = p->SearchRoots();
    EXPECT_EQ(roots->size(), 2);
    delete roots;
}

TEST_F(PlanNode, ANodeInASetOnlyHasNoRootToGive)
{
    ActivitySet* set = PlanWorld::NewActivitySet("set");
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    set->AddElement(p);
    // Starting from p makes the null result meaningful: it shows that the call returned null after
    // the out-of-range report and did not end the run.
    Activity* root = p;
    std::string out = zk_test::CaptureStdout([&] { root = p->RootActivity(); });
    EXPECT_EQ(root, nullptr);
    EXPECT_NE(out.find(zk_test::Banner("TabIndexOutOfRange")), std::string::npos);
    EXPECT_NE(out.find("acc\xe8s \xe0 l'indice 0 d'un tableau de 0"), std::string::npos);
}

TEST_F(PlanNode, ContainmentTestsWalkTheMothersInOrder)
{
    // opt(seq(it(p))) and, beside, any(… candidates …) holding q.
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    ActivityIteration* it = PlanWorld::Holding<ActivityIteration>("it", {p});
    ActivityBefore* seq = PlanWorld::Holding<ActivityBefore>("seq", {it});
    ActivityOptional* opt = PlanWorld::Holding<ActivityOptional>("opt", {seq});
    ActivityBeforeAny* any = PlanWorld::New<ActivityBeforeAny>("any");
    PrimitiveActivity* q = PlanWorld::New<PrimitiveActivity>("q");
    // q goes into the candidate set, not into any itself, so the search for any has to look past
    // the disjunction.
    any->Son(0)->AddElement(q);
    PrimitiveActivity* r = PlanWorld::New<PrimitiveActivity>("r");
    // r is given o1 as its first mother and c as its second, and this order decides the answers
    // below.
    ActivityOptional* o1 = PlanWorld::Holding<ActivityOptional>("o1", {r});
    ActivityConjunction* c = PlanWorld::Holding<ActivityConjunction>("c", {r});
    ActivityOptional* o2 = PlanWorld::Holding<ActivityOptional>("o2", {c});

    struct Case {
        const char* question;
        Activity* node;
        std::function<bool(Activity*)> ask;
        bool expected;
    };
    // Questions that return a node are turned into a comparison, so that they fit the same bool
    // table as the plain yes or no ones.
    const std::vector<Case> cases = {
        {"IsOptional, optional three levels up", p, [](Activity* a) { return a->IsOptional(); }, true},
        {"IsOptional, root", opt, [](Activity* a) { return a->IsOptional(); }, false},
        {"IsImmediateOptional, optional above the mother", p, [](Activity* a) { return a->IsImmediateOptional(); }, false},
        {"IsImmediateOptional, second mother optional", c, [](Activity* a) { return a->IsImmediateOptional(); }, true},
        {"IsOptional looks at the first mother only", r, [](Activity* a) { return a->IsOptional(); }, true},
        {"IsIterated from below", p, [&](Activity* a) { return a->IsIterated() == it; }, true},
        {"IsIterated above the iteration", seq, [](Activity* a) { return a->IsIterated() == nullptr; }, true},
        {"IsImmediateIterated", p, [&](Activity* a) { return a->IsImmediateIterated() == it; }, true},
        {"IsImmediateIterated, two levels", it, [](Activity* a) { return a->IsImmediateIterated() == nullptr; }, true},
        {"IsInBeforeOrMeetingAny through the candidates", q, [&](Activity* a) { return a->IsInBeforeOrMeetingAny() == any; }, true},
        {"IsInBeforeOrMeetingAny, none", p, [](Activity* a) { return a->IsInBeforeOrMeetingAny() == nullptr; }, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.ask(k.node), k.expected) << k.question;

    // Both branches above r are collected, in the order of its mothers: o1 directly, then o2
    // through c.
    Tableau<BasicEntity*>* optionals = r->GetOptionalContainers();
    ASSERT_EQ(optionals->size(), 2);
    EXPECT_EQ((*optionals)[0], o1);
    EXPECT_EQ((*optionals)[1], o2);
    delete optionals;
    Tableau<BasicEntity*>* iterations = p->GetIterationContainers();
    ASSERT_EQ(iterations->size(), 1);
    EXPECT_EQ((*iterations)[0], it);
    delete iterations;
}

TEST_F(PlanNode, OperandsOfRelationsAreTheirElements)
{
    ActivityBefore* seq = PlanWorld::New<ActivityBefore>("seq");
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    seq->AddOperand(a);
    seq->AddOperand(b);
    EXPECT_EQ(seq->GetNumberOfOperands(), 2);
    // Without an argument GetOperand takes rank 0.
    EXPECT_EQ(seq->GetOperand(), a);
    EXPECT_EQ(seq->GetOperand(1), b);
    EXPECT_EQ(seq->GetLastOperand(), b);
    EXPECT_EQ(seq->GetOperandPosition(b), 1);
    seq->RemoveOperand(a);
    // The position of an activity that is not an operand is -9, so a caller testing for -1 would
    // miss it.
    EXPECT_EQ(seq->GetOperandPosition(a), -9);
    EXPECT_EQ(seq->GetNumberOfOperands(), 1);
}

TEST_F(PlanNode, TheFirstOperandOfAnEmptyRelationIsNullAfterTheKernelWarning)
{
    ActivityConjunction* c = PlanWorld::New<ActivityConjunction>("c");
    g_ZK_TraceWarnings = 1;
    // Starts as c, so the null checked below can only come from GetOperand.
    Activity* first = c;
    std::string out = zk_test::CaptureStdout([&] { first = c->GetOperand(); });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(out.find("\n!!! On cherche un \xe9l\xe9ment de rang 0 pour c "), std::string::npos);
}

// --- ends of the run ------------------------------------------------------------------------------------------

class PlanNodeDeathTest : public PlanNode {};

// An unknown kind: the operation's message, then status 1.
TEST_F(PlanNodeDeathTest, UnknownKindsEndTheRunWithTheOperationsMessage)
{
    struct Case {
        const char* name;
        std::function<Activity*()> make;
        std::function<void(Activity*)> call;
        const char* expected;
    };
    // Three makers give kinds that the listed operations have no case for: 0, 14 and 29. The last
    // is written over attribute 1, which holds the kind, and lies just past 28, the highest
    // relation.
    auto bare = [] { return PlanWorld::New<Activity>("bare"); };
    auto base = [] { return PlanWorld::New<NonPrimitiveActivity>("base"); };
    auto kind29 = [] {
        Activity* a = PlanWorld::New<Activity>("k29");
        a->SetIntConstValue(1, 29);
        return a;
    };
    auto son = [] { return PlanWorld::New<PrimitiveActivity>("son"); };
    // Messages are compared as printed, so details count: the son's name stands in quotes except
    // in GetOperandPosition, and GetlastOperand has a small l.
    const std::vector<Case> cases = {
        {"dates", bare, [](Activity* a) { a->GetMinBegDateFromDown(); }, "\n!!! Dans'bare'::GetMinBegDateFromDown(), cas inattendu : type = 0\n"},
        {"dates 14", base, [](Activity* a) { a->GetMaxEndDateFromDown(); }, "\n!!! Dans'base'::GetMaxEndDateFromDown(), cas inattendu : type = 14\n"},
        {"unique last", base, [](Activity* a) { a->IsOrMayBeUniqueLast(a); }, "\n!!! Dans'base'::IsOrMayBeUniqueLast(), cas inattendu : type = 14\n"},
        {"propagate", bare, [&](Activity* a) { a->PropagateOpenToSons(son()); }, "\n!!! Dans'bare'::PropagateOpenToSons('son'), cas inattendu : type = 0\n"},
        {"update", kind29, [&](Activity* a) { a->UpdateIfSonNoLongerOpenable(son()); }, "\n!!! Dans'k29'::UpdateIfSonNoLongerOpenable('son'), cas inattendu : type = 29\n"},
        {"check sons", base, [](Activity* a) { a->CheckSonsIfClosed(); }, "\n!!! Dans'base'::CheckSonsIfClosed(), cas inattendu : type = 14\n"},
        {"check other sons", bare, [&](Activity* a) { a->CheckSonsIfWaiting(son()); }, "\n!!! Dans'bare'::CheckSonsIfWaiting('son'), cas inattendu : type = 0\n"},
        {"check son", kind29, [&](Activity* a) { a->CheckIfSonOpen(son()); }, "\n!!! Dans'k29'::CheckIfSonOpen('son'), cas inattendu : type = 29\n"},
        {"operation not begun", bare, [](Activity* a) { a->HasOperationNotBegun(); }, "\n!!! Dans'bare'::HasOperationNotBegun(), cas inattendu : type = 0\n"},
        {"add operand", base, [&](Activity* a) { a->AddOperand(son()); }, "\n!!! Dans'base'::AddOperand('son'), cas inattendu : type = 14\n"},
        {"operand", bare, [](Activity* a) { a->GetOperand(3); }, "\n!!! Dans'bare'::GetOperand(3), cas inattendu : type = 0\n"},
        {"operand position", kind29, [&](Activity* a) { a->GetOperandPosition(son()); }, "\n!!! Dans'k29'::GetOperandPosition(son), cas inattendu : type = 29\n"},
        {"last operand", base, [](Activity* a) { a->GetLastOperand(); }, "\n!!! Dans'base'::GetlastOperand(), cas inattendu : type = 14\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a child process, so the node is made there and the exit leaves the
        // test itself running.
        EXPECT_EXIT(
            {
                zk_test::StdoutToStderr();
                Activity* a = c.make();
                c.call(a);
            },
            ::testing::ExitedWithCode(1), zk_test::Literal(c.expected));
    }
}

// The pattern has two alternatives, so the test passes with either report, provided that the run
// ends with status 1.
TEST_F(PlanNodeDeathTest, AnOperandAddedToAPrimitiveIsRefusedByTheKernel)
{
    // The primitive takes the element route; it is not a set of activities.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
            p->AddOperand(PlanWorld::New<PrimitiveActivity>("q"));
        },
        ::testing::ExitedWithCode(1), "BadSuperSetClass|BadSubEntityClass");
}

TEST_F(PlanNodeDeathTest, AnActivityUnderTwoIterationsIsABadSpecification)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    // Putting p under two iterations is accepted; the report comes only when its containers are
    // asked for.
    PlanWorld::Holding<ActivityIteration>("i1", {p});
    PlanWorld::Holding<ActivityIteration>("i2", {p});
    ZK_EXPECT_FATAL_REPORT(p->GetIterationContainers(), "BadIterationSpecification", "p");
}

} // namespace
