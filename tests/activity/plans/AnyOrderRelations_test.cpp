#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace any_order_relations_test {

using zk_test::PlanWorld;

const int MAX = Z_INTMAX;

// Any-order sequences of primitives; the teardown frees what the openings
// made below the sequences it was given.
class AnyOrder : public ::testing::Test {
protected:
    PlanWorld world;
    std::vector<Activity*> roots;

    ~AnyOrder() override
    {
        for (Activity* r : roots)
            r->DeleteDisjunctionInDepth();
    }

    template <class T>
    T* Sequence(const char* name, std::initializer_list<Activity*> operands)
    {
        T* s = PlanWorld::New<T>(name);
        for (Activity* op : operands)
            s->AddOperand(op);
        roots.push_back(s);
        return s;
    }
    // A primitive that may begin from earliest on.
    static PrimitiveActivity* Operand(const char* name, int earliest)
    {
        PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>(name);
        p->SetIntVarValue(ZA_MIN_BEG_DATE, earliest);
        return p;
    }
    static void Set(Activity* a, int situation) { a->SetIntVarValue(ZA_SITUATION, situation); }
    // The operands of s in rank order, by name.
    static std::string Operands(Activity* s)
    {
        std::string names;
        for (int i = 0; i < s->GetNumberOfOperands(); ++i)
            names += s->GetOperand(i)->InstanceName();
        return names;
    }
    static std::string Sons(Activity* a)
    {
        std::string names;
        for (int i = 0; i < a->NumberOfSons(); ++i)
            names += a->Son(i)->InstanceName();
        return names;
    }
    static int Instances(int classId) { return GetEntityList(classId)->size(); }
};

TEST_F(AnyOrder, OperandsJoinTheCandidatesByEarliestBegin)
{
    PrimitiveActivity* a = Operand("a", 5);
    PrimitiveActivity* b = Operand("b", 3);
    PrimitiveActivity* c = Operand("c", 3);
    ActivityBeforeAny* s = Sequence<ActivityBeforeAny>("s", {a, b, c});
    // The candidates, then one empty rest level.
    Activity* candidates = s->Son(0);
    EXPECT_TRUE(Sons(candidates) == "bca" || Sons(candidates) == "cba") << Sons(candidates);
    ASSERT_EQ(s->NumberOfSons(), 2);
    EXPECT_EQ(s->Son(1)->Type(), ZA_ACTIVITY_BEFORE_ANY);
    EXPECT_EQ(s->Son(1)->GetNumberOfOperands(), 0);
    EXPECT_EQ(s->GetNumberOfOperands(), 3);
    EXPECT_EQ(s->GetOperand(2), a);
    EXPECT_EQ(s->GetLastOperand(), a);
    EXPECT_EQ(s->GetOperandPosition(a), 2);
    EXPECT_EQ(s->GetOperand(3), nullptr);
}

TEST_F(AnyOrder, TiedCandidatesKeepTheOrderGivenHoweverMany)
{
    // Operand i may begin from begins[i % the number of begins] on.
    struct Case {
        const char* name;
        bool meeting;
        int operands;
        std::vector<int> begins;
    };
    const Case cases[] = {
        {"16 tied", false, 16, {3}},
        {"20 tied", false, 20, {3}},
        {"40 tied", false, 40, {3}},
        {"40 tied, meeting", true, 40, {3}},
        {"40 of two begins, the later given first", false, 40, {5, 3}},
        {"41 of three begins", false, 41, {4, 0, 4, 9, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<Activity*> given;
        std::vector<std::string> names;
        for (int i = 0; i < k.operands; ++i) {
            names.push_back("o" + std::to_string(i));
            given.push_back(Operand(names.back().c_str(), k.begins[i % k.begins.size()]));
        }
        NonPrimitiveActivity* s = k.meeting ? static_cast<NonPrimitiveActivity*>(Sequence<ActivityMeetingAny>("s", {}))
                                            : Sequence<ActivityBeforeAny>("s", {});
        for (Activity* op : given)
            s->AddOperand(op);
        // Expected: by each earliest begin from the smallest up, the operands
        // of that begin as they were given.
        std::vector<int> begins = k.begins;
        std::sort(begins.begin(), begins.end());
        begins.erase(std::unique(begins.begin(), begins.end()), begins.end());
        std::vector<Activity*> expected;
        for (int b : begins)
            for (Activity* op : given)
                if (op->GetIntVarValue(ZA_MIN_BEG_DATE) == b)
                    expected.push_back(op);
        std::string expectedNames;
        for (Activity* op : expected)
            expectedNames += std::string(op->InstanceName()) + " ";
        Activity* candidates = s->Son(0);
        ASSERT_EQ(candidates->NumberOfSons(), k.operands);
        std::string held, ranked;
        for (int i = 0; i < k.operands; ++i) {
            held += std::string(candidates->Son(i)->InstanceName()) + " ";
            ranked += std::string(s->GetOperand(i)->InstanceName()) + " ";
        }
        EXPECT_EQ(held, expectedNames);
        EXPECT_EQ(ranked, expectedNames);
    }
}

// Tied operands, started one at a time until none is left: at every start
// the others go back into the rest, and come back as the next candidates in
// the order they were given, whichever one started. With a breakdown, the
// first candidate cannot start at the first starts (its machine is down)
// and the second starts in its place. Each operand closes at the clock
// after it started, and the sequence opens the next level.
TEST_F(AnyOrder, TiedCandidatesKeepTheOrderGivenAtEveryStart)
{
    struct Case {
        bool meeting;
        int operands;
        int blockedStarts; // the starts at which the first candidate cannot start
    };
    const Case cases[] = {
        {false, 3, 0},  {false, 4, 0},  {false, 5, 0},  {false, 17, 0}, {false, 24, 0},
        {true, 3, 0},   {true, 5, 0},   {true, 17, 0},  {false, 3, 1},  {false, 4, 2},
        {false, 5, 3},  {false, 17, 5}, {false, 24, 1}, {true, 4, 2},   {true, 24, 3},
    };
    auto names = [](const std::vector<Activity*>& operands) {
        std::string text;
        for (Activity* op : operands)
            text += std::string(op->InstanceName()) + " ";
        return text;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.meeting ? "meeting" : "before") + ", " + std::to_string(k.operands) + " tied, " +
                     std::to_string(k.blockedStarts) + " starts blocked");
        // A failed assertion ends this case only.
        [&] {
            std::vector<Activity*> left;
            std::vector<std::string> given;
            for (int i = 0; i < k.operands; ++i) {
                given.push_back("o" + std::to_string(i));
                left.push_back(Operand(given.back().c_str(), 3));
            }
            NonPrimitiveActivity* s;
            if (k.meeting)
                s = Sequence<ActivityMeetingAny>("s", {});
            else
                s = Sequence<ActivityBeforeAny>("s", {});
            for (Activity* op : left)
                s->AddOperand(op);
            int clock = 3;
            pCurrentSim->Clock(clock);
            zk_test::CaptureStdout([&] {
                s->MakeReadyToRun();
                s->UpdateStatus();
            });
            std::vector<Activity*> ran;
            for (int start = 0; !left.empty(); ++start) {
                SCOPED_TRACE("start " + std::to_string(start));
                // The candidates: those left, in the order given.
                std::vector<Activity*> held;
                for (int i = 0; i < s->Son(0)->NumberOfSons(); ++i)
                    held.push_back(s->Son(0)->Son(i));
                EXPECT_EQ(names(held), names(left));
                ASSERT_EQ(held.size(), left.size());
                // The first candidate starts, or the second while the
                // first's machine is down.
                size_t pick = start < k.blockedStarts && held.size() > 1 ? 1 : 0;
                Activity* op = held[pick];
                ASSERT_EQ(op->Situation(), OPEN);
                zk_test::CaptureStdout([&] { op->TurnToInCourse(); });
                left.erase(std::find(left.begin(), left.end(), op));
                ran.push_back(op);
                // The ranks: those that ran, then those left in the order given.
                std::vector<Activity*> ranked;
                for (int i = 0; i < s->GetNumberOfOperands(); ++i)
                    ranked.push_back(s->GetOperand(i));
                std::vector<Activity*> expected = {op};
                expected.insert(expected.end(), left.begin(), left.end());
                EXPECT_EQ(names(ranked), names(expected));
                pCurrentSim->Clock(++clock);
                zk_test::CaptureStdout([&] {
                    op->TurnToClosed(FROM_DOWN, nullptr);
                    s->UpdateStatus();
                });
            }
            // Every operand ran once, in the order given, but the first,
            // which ran as soon as its machine was back.
            std::vector<std::string> order;
            for (Activity* op : ran)
                order.push_back(op->InstanceName());
            std::vector<std::string> expectedOrder = given;
            if (k.blockedStarts > 0) {
                expectedOrder.erase(expectedOrder.begin());
                expectedOrder.insert(expectedOrder.begin() + std::min(k.blockedStarts, k.operands - 1), given[0]);
            }
            EXPECT_EQ(order, expectedOrder);
        }();
    }
}

TEST_F(AnyOrder, TheFirstToStartComesFirstAndTheLevelPassesWhenItCloses)
{
    // b ends at 10, or at the largest clock, where the next tick is held.
    const std::pair<int, int> ends[] = {{10, 11}, {MAX, MAX}};
    for (auto [end, nextTick] : ends) {
        SCOPED_TRACE(end);
        PrimitiveActivity* a = Operand("a", 5);
        PrimitiveActivity* b = Operand("b", 3);
        PrimitiveActivity* c = Operand("c", 3);
        ActivityBeforeAny* s = Sequence<ActivityBeforeAny>("s", {a, b, c});
        Activity* candidates = s->Son(0);
        Activity* rest = s->Son(1);
        pCurrentSim->Clock(6);
        zk_test::CaptureStdout([&] {
            s->MakeReadyToRun();
            s->UpdateStatus();
        });
        ASSERT_EQ(b->Situation(), OPEN);
        EXPECT_EQ(s->Situation(), OPEN);

        // b starts: the other candidates go to the rest, asleep, sorted again.
        zk_test::CaptureStdout([&] { b->TurnToInCourse(); });
        EXPECT_EQ(Sons(candidates), "b");
        EXPECT_EQ(Sons(rest->Son(0)), "ca");
        EXPECT_EQ(a->Situation(), SLEEPING);
        EXPECT_EQ(c->Situation(), SLEEPING);
        EXPECT_EQ(a->Disjunction(), nullptr);
        EXPECT_EQ(Operands(s), "bca");
        EXPECT_EQ(s->GetOperandPosition(b), 0);
        EXPECT_EQ(s->GetOperandPosition(c), 1);
        EXPECT_EQ(s->Situation(), IN_COURSE);

        // b ends, its candidate set closes: the next level's candidates move
        // up, WAITING then OPEN, from the next tick on.
        pCurrentSim->Clock(end);
        zk_test::CaptureStdout([&] { b->TurnToClosed(FROM_DOWN, nullptr); });
        EXPECT_EQ(candidates->Situation(), CLOSED);
        Activity* next = s->Son(0);
        EXPECT_EQ(Sons(next), "ca");
        EXPECT_EQ(next->Situation(), OPEN);
        EXPECT_EQ(next->GetIntVarValue(ZA_MIN_BEG_DATE), nextTick);
        EXPECT_EQ(next->GetIntVarValue(ZA_MAX_BEG_DATE), MAX);
        EXPECT_EQ(s->GetIntVarValue(ZA_MAX_BEG_DATE), MAX);
        EXPECT_EQ(s->NumberOfSons(), 2);
        EXPECT_EQ(Operands(s), "ca");
        // The passed level is out of the plan.
        EXPECT_EQ(candidates->GetNumberOfSuperSets(), 0);
        EXPECT_EQ(rest->GetNumberOfSuperSets(), 0);
        EXPECT_EQ(rest->NumberOfSons(), 0);
    }
}

TEST_F(AnyOrder, LateOperandsGoToTheRest)
{
    // While a candidate runs, a newcomer comes after it.
    PrimitiveActivity* a = Operand("a", 0);
    ActivityBeforeAny* s = Sequence<ActivityBeforeAny>("s", {a});
    Set(s->Son(0), IN_COURSE);
    PrimitiveActivity* d = Operand("d", 0);
    s->AddOperand(d);
    EXPECT_EQ(Sons(s->Son(0)), "a");
    EXPECT_EQ(Operands(s->Son(1)), "d");
    // Once the candidates closed, a new rest level waits at once.
    ActivityBeforeAny* t = Sequence<ActivityBeforeAny>("t", {});
    Set(t->Son(0), CLOSED);
    PrimitiveActivity* e = Operand("e", 0);
    zk_test::CaptureStdout([&] { t->AddOperand(e); });
    ASSERT_EQ(t->NumberOfSons(), 2);
    EXPECT_EQ(t->Son(1)->Situation(), WAITING);
    EXPECT_EQ(Operands(t), "e");
}

TEST_F(AnyOrder, AnOperandTakesTheStepOfTheCandidates)
{
    // (operand, candidates) situations before, and after.
    struct Case {
        C_StateId op, candidates;
        C_StateId opAfter, candidatesAfter;
    };
    const Case cases[] = {
        {WAITING, SLEEPING, WAITING, WAITING},
        {WAITING, OPEN, OPEN, OPEN},
        {OPEN, SLEEPING, OPEN, OPEN},
        {OPEN, WAITING, OPEN, OPEN},
        {SLEEPING, WAITING, WAITING, WAITING},
        {SLEEPING, OPEN, OPEN, OPEN},
        {SLEEPING, SLEEPING, SLEEPING, SLEEPING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + std::to_string(c.candidates));
        ActivityMeetingAny* s = Sequence<ActivityMeetingAny>("s", {});
        Set(s, c.candidates);
        Set(s->Son(0), c.candidates);
        PrimitiveActivity* op = Operand("op", 0);
        Set(op, c.op);
        zk_test::CaptureStdout([&] { s->AddOperand(op); });
        EXPECT_EQ(op->Situation(), c.opAfter);
        EXPECT_EQ(s->Son(0)->Situation(), c.candidatesAfter);
    }
}

TEST_F(AnyOrder, TheLastOperandRemovedPutsTheCandidatesToSleepAndDropsTheRest)
{
    PrimitiveActivity* a = Operand("a", 0);
    PrimitiveActivity* b = Operand("b", 1);
    ActivityBeforeAny* s = Sequence<ActivityBeforeAny>("s", {a, b});
    Set(s->Son(0), WAITING);
    s->RemoveOperand(b);
    EXPECT_EQ(s->NumberOfSons(), 2);
    EXPECT_EQ(s->Son(0)->Situation(), WAITING);
    s->RemoveOperand(a);
    EXPECT_EQ(s->NumberOfSons(), 1);
    EXPECT_EQ(s->Son(0)->Situation(), SLEEPING);
    EXPECT_EQ(s->GetNumberOfOperands(), 0);
    EXPECT_EQ(s->GetLastOperand(), nullptr);
    EXPECT_EQ(s->GetOperandPosition(a), -9);
    // The dropped rest is the sequence's: it goes with it, candidates too.
    int sequences = Instances(ZA_ACTIVITY_BEFORE_ANY);
    int disjunctions = Instances(ZA_ACTIVITY_DISJUNCTION);
    roots.clear();
    zk_test::CaptureStdout([&] { C_DeleteEntity(s); });
    EXPECT_EQ(Instances(ZA_ACTIVITY_BEFORE_ANY), sequences - 2);
    // Sons are not owned: the candidate sets stay.
    EXPECT_EQ(Instances(ZA_ACTIVITY_DISJUNCTION), disjunctions);
}

TEST_F(AnyOrder, PassedLevelsAreDeletedWithTheirSequenceOnly)
{
    PrimitiveActivity* a = Operand("a", 0);
    PrimitiveActivity* b = Operand("b", 0);
    ActivityBeforeAny* s = Sequence<ActivityBeforeAny>("s", {a, b});
    Activity* first = s->Son(0);
    Activity* rest = s->Son(1);
    zk_test::CaptureStdout([&] {
        s->MakeReadyToRun();
        s->UpdateStatus();
        a->TurnToInCourse();
        a->TurnToClosed(FROM_DOWN, nullptr);
    });
    ASSERT_EQ(first->GetNumberOfSuperSets(), 0);
    // A passed level deleted first leaves its owner's list.
    zk_test::CaptureStdout([&] { C_DeleteEntity(first); });
    int sequences = Instances(ZA_ACTIVITY_BEFORE_ANY);
    roots.clear();
    s->DeleteDisjunctionInDepth();
    zk_test::CaptureStdout([&] { C_DeleteEntity(s); });
    EXPECT_EQ(Instances(ZA_ACTIVITY_BEFORE_ANY), sequences - 2); // s and the passed rest
    EXPECT_EQ(GetEntityList(ZA_ACTIVITY_BEFORE_ANY)->position(rest), -9);
}

TEST_F(AnyOrder, AMeetingAnyClosesItsCandidatesWhenItsRestWaits)
{
    for (int kind : {ZA_ACTIVITY_BEFORE_ANY, ZA_ACTIVITY_MEETING_ANY}) {
        SCOPED_TRACE(kind);
        PrimitiveActivity* a = Operand("a", 0);
        Activity* s = kind == ZA_ACTIVITY_BEFORE_ANY ? (Activity*)Sequence<ActivityBeforeAny>("s", {a})
                                                     : (Activity*)Sequence<ActivityMeetingAny>("s", {a});
        Set(s, IN_COURSE);
        Set(s->Son(0), IN_COURSE);
        Set(a, IN_COURSE);
        zk_test::CaptureStdout([&] { s->Son(1)->TurnToWaiting(FROM_THIS, nullptr); });
        EXPECT_EQ(s->Son(1)->Situation(), WAITING);
        EXPECT_EQ(s->Son(0)->Situation(), kind == ZA_ACTIVITY_MEETING_ANY ? CLOSED : IN_COURSE);
    }
}

TEST_F(AnyOrder, TheSequenceClosesWithItsRest)
{
    // s { candidates, rest }: the rest's closing closes a sequence that
    // validates it; without a rest the candidates' closing closes it.
    PrimitiveActivity* a = Operand("a", 0);
    ActivityBeforeAny* s = Sequence<ActivityBeforeAny>("s", {a});
    Set(s, IN_COURSE);
    Set(s->Son(0), CLOSED);
    Set(s->Son(1), OPEN);
    Set(s->Son(1)->Son(0), OPEN);
    zk_test::CaptureStdout([&] { s->Son(1)->TurnToClosed(FROM_THIS, nullptr); });
    EXPECT_EQ(s->Situation(), CLOSED);

    ActivityMeetingAny* t = Sequence<ActivityMeetingAny>("t", {});
    Set(t, OPEN);
    Set(t->Son(0), OPEN);
    zk_test::CaptureStdout([&] { t->Son(0)->TurnToClosed(FROM_THIS, nullptr); });
    EXPECT_EQ(t->Situation(), CLOSED);
}

TEST_F(AnyOrder, OnlyTheLastLevelLetsTheSequenceClose)
{
    bool (*refuse)(EntityMethod*) = [](EntityMethod*) { return false; };
    // s { candidates { a }, rest }, s's own closing predicate refusing.
    struct Case {
        const char* name;
        C_StateId candidates;
        bool aRefuses;     // a's closing predicate
        bool restOperand;  // the rest holds an operand
        bool restRefuses;  // the rest's closing predicate
        bool restInChain;  // the question came from the rest
        bool before;       // ActivityBeforeAny's answer
        bool meeting;      // ActivityMeetingAny's
    };
    const Case cases[] = {
        {"last level, candidates closed: the rest agrees", CLOSED, false, false, false, false, true, true},
        {"last level, candidates closed: the rest refuses", CLOSED, false, false, true, false, false, false},
        {"the question came from the rest: a meeting asks its own predicate", CLOSED, false, false, true, true, true, false},
        {"the last candidate still running may not close", IN_COURSE, true, false, false, false, false, false},
        {"the last candidate running may close", IN_COURSE, false, false, false, false, true, true},
        {"operands still in the rest", CLOSED, false, true, false, false, false, false},
    };
    for (const Case& c : cases)
        for (int kind : {ZA_ACTIVITY_BEFORE_ANY, ZA_ACTIVITY_MEETING_ANY}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(kind));
            PrimitiveActivity* a = Operand("a", 0);
            Activity* s = kind == ZA_ACTIVITY_BEFORE_ANY ? (Activity*)Sequence<ActivityBeforeAny>("s", {a})
                                                         : (Activity*)Sequence<ActivityMeetingAny>("s", {a});
            s->AssignBody(ZA_CLOSING_PREDICATE, refuse);
            Set(s, IN_COURSE);
            Set(s->Son(0), c.candidates);
            Set(a, c.candidates);
            if (c.aRefuses)
                a->AssignBody(ZA_CLOSING_PREDICATE, refuse);
            Activity* rest = s->Son(1);
            if (c.restOperand)
                rest->AddOperand(Operand("b", 0));
            if (c.restRefuses)
                rest->AssignBody(ZA_CLOSING_PREDICATE, refuse);
            if (c.restInChain)
                s->GetEntityTabVarValue(ZA_VALIDATION_FROM)->push_back(rest);
            EXPECT_EQ(s->CheckSonsIfClosed(), kind == ZA_ACTIVITY_BEFORE_ANY ? c.before : c.meeting);
            // Asked for the candidates, the same but for their own answer.
            if (!c.restInChain && !c.aRefuses) {
                EXPECT_EQ(s->CheckSonsIfClosed(s->Son(0)), kind == ZA_ACTIVITY_BEFORE_ANY ? c.before : c.meeting);
            }
        }
}

} // namespace any_order_relations_test
