// Sons given to an any-order sequence as plain elements, as the structure
// file's ELEMENT blocks give them: the start of the plan makes them the
// sequence's operands, at any depth, next to those the model added.

#include <string>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "support/PlanWorld.h"

namespace plain_sons_operands_test {

using zk_test::PlanWorld;

// A primitive that may begin from earliest on.
PrimitiveActivity* Step(const char* name, int earliest)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>(name);
    p->SetIntVarValue(ZA_MIN_BEG_DATE, earliest);
    return p;
}

// The operands of s in rank order, by name.
std::string OperandNames(Activity* s)
{
    std::string names;
    for (int i = 0; i < s->GetNumberOfOperands(); ++i)
        names += s->GetOperand(i)->InstanceName();
    return names;
}

// jobs (a conjunction) holds s, a before-any sequence whose plain sons are
// a (from 5), b (from 3) and m, a meeting-any sequence (from 4) whose plain
// son is c. At the start every plain son is an operand, ranked by earliest
// begin; each sequence keeps its candidate set and one rest level as sons,
// and the candidates wait with their sequence.
TEST(PlainSonsOperands, ThePlansStartMakesThePlainSonsOfEverySequenceItsOperands)
{
    PlanWorld w;
    PrimitiveActivity* a = Step("a", 5);
    PrimitiveActivity* b = Step("b", 3);
    PrimitiveActivity* c = Step("c", 0);
    auto* m = PlanWorld::Holding<ActivityMeetingAny>("m", {c});
    m->SetIntVarValue(ZA_MIN_BEG_DATE, 4);
    auto* s = PlanWorld::Holding<ActivityBeforeAny>("s", {a, b, m});
    auto* jobs = PlanWorld::Holding<ActivityConjunction>("jobs", {s});
    ASSERT_EQ(s->GetNumberOfOperands(), 0);

    jobs->SetIntVarValue(ZA_READY_TO_RUN, 1);
    EXPECT_EQ(OperandNames(s), "bma");
    EXPECT_EQ(OperandNames(m), "c");
    for (Activity* sequence : {static_cast<Activity*>(s), static_cast<Activity*>(m)}) {
        SCOPED_TRACE(sequence->InstanceName());
        ASSERT_EQ(sequence->NumberOfSons(), 2);
        EXPECT_EQ(sequence->Son(0)->Type(), ZA_ACTIVITY_DISJUNCTION);
        EXPECT_EQ(sequence->Son(1)->Type(), sequence->Type());
    }
    EXPECT_EQ(s->Situation(), WAITING);
    for (Activity* op : {static_cast<Activity*>(a), static_cast<Activity*>(b), static_cast<Activity*>(m)})
        EXPECT_EQ(op->Situation(), WAITING) << op->InstanceName();
}

// The model added x (from 1) as an operand, the file y (from 0) as a plain
// son: y joins x among the candidates, before it by earliest begin, and the
// rest level the model's operand made stays the only other son.
TEST(PlainSonsOperands, APlainSonJoinsTheOperandsTheModelAdded)
{
    PlanWorld w;
    PrimitiveActivity* x = Step("x", 1);
    PrimitiveActivity* y = Step("y", 0);
    auto* s = PlanWorld::New<ActivityBeforeAny>("s");
    s->AddOperand(x);
    Activity* rest = s->Son(1);
    s->AddElement(y);
    ASSERT_EQ(s->NumberOfSons(), 3);

    s->SetIntVarValue(ZA_READY_TO_RUN, 1);
    EXPECT_EQ(OperandNames(s), "yx");
    ASSERT_EQ(s->NumberOfSons(), 2);
    EXPECT_EQ(s->Son(1), rest);
    EXPECT_EQ(rest->GetNumberOfOperands(), 0);
}

// The model's operands x and y were removed after z had gone to the rest
// level (the candidates running): the candidate set is empty and the rest
// holds z. The rest stays the rest, and the plain son w joins the
// candidates.
TEST(PlainSonsOperands, ARestLevelHoldingOperandsIsNoPlainSon)
{
    PlanWorld w;
    PrimitiveActivity* x = Step("x", 0);
    PrimitiveActivity* y = Step("y", 0);
    PrimitiveActivity* z = Step("z", 0);
    PrimitiveActivity* v = Step("w", 0);
    auto* s = PlanWorld::New<ActivityBeforeAny>("s");
    s->AddOperand(x);
    s->AddOperand(y);
    s->Son(0)->SetIntVarValue(ZA_SITUATION, IN_COURSE);
    s->AddOperand(z);
    s->RemoveOperand(x);
    s->RemoveOperand(y);
    s->Son(0)->SetIntVarValue(ZA_SITUATION, SLEEPING);
    Activity* rest = s->Son(1);
    ASSERT_EQ(OperandNames(rest), "z");
    s->AddElement(v);

    s->SetIntVarValue(ZA_READY_TO_RUN, 1);
    EXPECT_EQ(OperandNames(s), "wz");
    ASSERT_EQ(s->NumberOfSons(), 2);
    EXPECT_EQ(s->Son(1), rest);
}

} // namespace plain_sons_operands_test
