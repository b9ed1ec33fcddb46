// The layer's directive file declares inconsistency conditions and attaches
// timetables (parsers/LayerConditionStatements.cpp): read through
// C_ParseDirectiveFile on a decision structure, the conditions are entities
// of their kinds, named, with their occurrence domains in order, listed by
// the operating system (a commitment's parts only by the commitment), and a
// timetable and its single resource name each other; slots that a body
// moves are not judged by their dates. A sharing condition is asked at each
// stage of a candidate's development, so a count that holds at 0 refuses a
// resource before its operation is engaged. The statements' errors are in
// the workshop's malformed-line table (tests/examples).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Operation.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/registry/LayerFactories.h"
#include "activity/registry/LayerParserFunction.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/Resource.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "activity/resources/Timetables.h"
#include "activity/plans/PlanTypes.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "parsers/Parsers.h"
#include "support/DecisionWorld.h"
#include "support/PlainSets.h"
#include "support/TempDir.h"

namespace zk_layer_conditions_test {

using zk_test::DecisionWorld;

// A domain as its three attributes: class counted, operator, threshold.
struct DomainRow {
    int counted, op, threshold;
    bool operator==(const DomainRow& o) const
    {
        return counted == o.counted && op == o.op && threshold == o.threshold;
    }
};

std::vector<DomainRow> Domains(Entity* condition)
{
    auto* cross = static_cast<Entity*>(condition->GetBasicEntityConstValue(ZA_OCCURRENCE_CROSS_DOMAIN_ATTRIBUTE));
    std::vector<DomainRow> rows;
    if (cross == nullptr)
        return rows;
    EXPECT_EQ(cross->ClassId(), ZA_OCCURRENCE_CROSS_DOMAIN);
    for (int i = 0; i < cross->GetNumberOfElements(); ++i) {
        auto* d = static_cast<Entity*>(cross->GetElement(i));
        rows.push_back({d->GetIntConstValue(Z_ENTITY_ID_ATTRIBUTE), d->GetIntConstValue(ZA_BINARY_OPERATOR_ID),
                        d->GetIntConstValue(ZA_ACCEPTABILITY_THRESHOLD)});
    }
    return rows;
}

std::vector<std::string> Names(const Tableau<BasicEntity*>& t)
{
    std::vector<std::string> names;
    for (int i = 0; i < t.size(); ++i)
        names.push_back(t[i]->InstanceName());
    return names;
}

// The slot's dates.
void SetDates(Entity* slot, int beg, int end)
{
    slot->SetIntVarValue(ZA_BEG_DATE, beg);
    slot->SetIntVarValue(ZA_END_DATE, end);
}

// The decision structure, a machine M1 and a worker W1, a timetable of two
// slots ([8, 12[ and [13, 17[), and a model's class of primitive activities,
// "inspection". The plan, one primitive activity, has its operation's
// specification from the model, before the file is read (a primitive of a
// ready plan without one is refused at the file's end).
class LayerConditions : public ::testing::Test {
protected:
    void SetUp() override
    {
        inspection = g_ZK_ReservedUserClassId + 1;
        CreateMetaClass(inspection, "inspection")->SetParentClassId(ZA_PRIMITIVE_ACTIVITY);
        SetHierarchy();
        Assign_App_NewEntityFromStringFunction(C_NewEntityFromString);
        m1 = DecisionWorld::New<SingleTool>("M1");
        w1 = DecisionWorld::New<SingleWorker>("W1");
        hours = DecisionWorld::New<RecurrentAvailabilityTimetable>("hours");
        for (const char* name : {"morning", "afternoon"})
            hours->AddElement(DecisionWorld::New<AvailabilityTimeSlot>(name));
        SetDates(static_cast<Entity*>(hours->GetElement(0)), 8, 12);
        SetDates(static_cast<Entity*>(hours->GetElement(1)), 13, 17);
        auto* spec = new OperationSpecification();
        spec->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, ZA_TIME_OPERATION);
        world.plan->SetEntityVarValue(ZA_OPERATION_SPEC, spec);
    }
    void Read(const std::string& text) { C_ParseDirectiveFile(mDir.Write("layer.dir", text).c_str()); }
    // The text read as the layer's file by the parser's core, which answers
    // its error instead of ending the run.
    zk_parse::Diagnostic ReadCore(const std::string& text)
    {
        std::string path = mDir.Write("core.layer", text);
        FILE* in = std::fopen(path.c_str(), "r");
        auto* file = new LexicalInputFile();
        file->AssignFullName(path.c_str());
        zk_parse::Diagnostic d = zk_parse::ReadLayerDirectiveFile(file, in);
        delete file;
        std::fclose(in);
        return d;
    }
    Entity* Condition(const char* name)
    {
        for (int k : {ZA_RESOURCE_SHARING_VIOLATION_CONDITION, ZA_ACTIVITY_INCONSISTENCY_CONDITION,
                      ZA_INCONSISTENT_COMMITMENT}) {
            const Tableau<BasicEntity*>& all = GetMetaClass(k)->Instances();
            for (int i = 0; i < all.size(); ++i)
                if (std::string(all[i]->InstanceName()) == name)
                    return static_cast<Entity*>(all[i]);
        }
        ADD_FAILURE() << "no condition " << name;
        return nullptr;
    }

    DecisionWorld world;
    zk_test::TempDir mDir;
    int inspection = 0;
    SingleTool* m1 = nullptr;
    SingleWorker* w1 = nullptr;
    RecurrentAvailabilityTimetable* hours = nullptr;
};

TEST_F(LayerConditions, ConditionsJoinTheOperatingSystemsListWithTheirDomains)
{
    Read("SIMULATED ps\n"
         "CONDITION oneJobPerMachine SHARING singleTool\n"
         "  COUNT operation > 1\n"
         "END\n"
         "CONDITION noToolForInspection ACTIVITY inspection\n"
         "  COUNT singleTool >= 1\n"
         "  COUNT singleWorker != 0\n"
         "END\n"
         "CONDITION everyOperator SHARING singleWorker   # the six comparisons, in order\n"
         "  COUNT operation < 1\n"
         "  COUNT operation <= -2\n"
         "  COUNT resource == 3\n"
         "  COUNT timeGranulatedOperation != 4\n"
         "  COUNT singleWorker >= 5\n"
         "  COUNT operatedObject > 6\n"
         "END\n"
         "READY plan\n");

    Entity* sharing = Condition("oneJobPerMachine");
    Entity* activity = Condition("noToolForInspection");
    Entity* every = Condition("everyOperator");
    EXPECT_EQ(sharing->ClassId(), ZA_RESOURCE_SHARING_VIOLATION_CONDITION);
    EXPECT_EQ(activity->ClassId(), ZA_ACTIVITY_INCONSISTENCY_CONDITION);
    EXPECT_EQ(sharing->GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID), GetClassSymbol("singleTool"));
    EXPECT_EQ(activity->GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID), inspection);
    EXPECT_EQ(every->GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID), GetClassSymbol("singleWorker"));
    const int operation = GetClassSymbol("operation");
    EXPECT_EQ(Domains(sharing), (std::vector<DomainRow>{{operation, 6, 1}}));
    EXPECT_EQ(Domains(activity), (std::vector<DomainRow>{{GetClassSymbol("singleTool"), 5, 1},
                                                          {GetClassSymbol("singleWorker"), 4, 0}}));
    EXPECT_EQ(Domains(every), (std::vector<DomainRow>{{operation, 1, 1},
                                                       {operation, 2, -2},
                                                       {GetClassSymbol("resource"), 3, 3},
                                                       {GetClassSymbol("timeGranulatedOperation"), 4, 4},
                                                       {GetClassSymbol("singleWorker"), 5, 5},
                                                       {GetClassSymbol("operatedObject"), 6, 6}}));
    // In the order of the file, and handed out by kind.
    EXPECT_EQ(Names(*world.os->GetEntityTabConstValue(ZA_RESOURCE_CONSTRAINT_LIST)),
              (std::vector<std::string>{"oneJobPerMachine", "noToolForInspection", "everyOperator"}));
    Tableau<BasicEntity*>* shared = world.os->GetRSVCList();
    EXPECT_EQ(Names(*shared), (std::vector<std::string>{"oneJobPerMachine", "everyOperator"}));
    delete shared;
}

TEST_F(LayerConditions, ACommitmentTakesItsPartsOutOfTheList)
{
    Read("SIMULATED ps\n"
         "CONDITION busyMachine SHARING singleTool\n"
         "  COUNT operation > 1\n"
         "END\n"
         "CONDITION alone SHARING singleWorker\n"
         "  COUNT operation > 2\n"
         "END\n"
         "CONDITION toolForInspection ACTIVITY inspection\n"
         "  COUNT singleTool >= 1\n"
         "END\n"
         "CONDITION both COMMITMENT\n"
         "  PART toolForInspection\n"
         "  PART busyMachine\n"
         "END\n"
         "READY plan\n");

    Entity* both = Condition("both");
    EXPECT_EQ(both->ClassId(), ZA_INCONSISTENT_COMMITMENT);
    EXPECT_EQ(Names(both->GetElementTab()), (std::vector<std::string>{"toolForInspection", "busyMachine"}));
    EXPECT_EQ(Names(*world.os->GetEntityTabConstValue(ZA_RESOURCE_CONSTRAINT_LIST)),
              (std::vector<std::string>{"alone", "both"}));
    Tableau<BasicEntity*>* commitments = world.os->GetARICList();
    EXPECT_EQ(Names(*commitments), (std::vector<std::string>{"both"}));
    delete commitments;
}

// The conditions read from the file are those the allocation records ask:
// a transfer (and only a transfer) is refused a tool, and M1 is refused to a
// second operation.
TEST_F(LayerConditions, TheRecordsChecksAskTheConditionsOfTheFile)
{
    Read("SIMULATED ps\n"
         "CONDITION noToolForTransfer ACTIVITY transferActivity\n"
         "  COUNT singleTool >= 1\n"
         "END\n"
         "CONDITION oneJobPerMachine SHARING singleTool\n"
         "  COUNT operation > 1\n"
         "END\n"
         "READY plan\n");
    auto* check = DecisionWorld::New<TransferActivity>("check");
    world.AddBlock(check, "transfers");
    auto* plain = static_cast<PrimitiveActivity*>(world.plan);

    zk_test::PlainSets candidates;
    auto* empty = new InstructionSetAllocation();
    InstructionSetAllocation* withTool = empty->ReturnExtensionWithComb(candidates.Make({m1}));
    EXPECT_EQ(withTool->CheckActivityInconsistencyConditions(check), 1);
    EXPECT_EQ(withTool->CheckActivityInconsistencyConditions(plain), 0);
    EXPECT_EQ(Names(*check->GetEntityTabConstValue(115)), (std::vector<std::string>{"noToolForTransfer"}));

    auto* op1 = new UnitGranulatedOperation();
    auto* op2 = new UnitGranulatedOperation();
    InstructionSetAllocation* first = empty->ReturnExtensionWithComb(candidates.Make({m1, op1}));
    InstructionSetAllocation* second = empty->ReturnExtensionWithComb(candidates.Make({m1, op2}));
    InstructionSetAllocation* both = first->ReturnExtensionWithAlloc(second);
    EXPECT_EQ(first->CheckResourceSharingViolationConditions(plain), 0);
    EXPECT_EQ(both->CheckResourceSharingViolationConditions(plain), 1);
    for (InstructionSetAllocation* r : {empty, withTool, first, second, both})
        r->DeleteInDepth();
}

TEST_F(LayerConditions, ATimetableAndItsResourceNameEachOther)
{
    ASSERT_EQ(m1->GetBasicEntityConstValue(ZA_AVAILABILITY_TIMETABLE_ATTRIBUTE), nullptr);
    Read("SIMULATED ps\nTIMETABLE hours M1\nREADY plan\n");
    EXPECT_EQ(m1->GetBasicEntityConstValue(ZA_AVAILABILITY_TIMETABLE_ATTRIBUTE), hours);
    EXPECT_EQ(hours->GetBasicEntityConstValue(ZA_DESCRIBED_RESOURCE), m1);
}

bool Holds(EntityMethod*) { return true; }
int Twenty(EntityMethod*) { return 20; }

// Dates alone are judged at the TIMETABLE line: a slot's body (a date
// setter of the slot or of the one before it, or a predicate that decides
// its edges) may move them during the run, so they are then left to the
// walk; the mode is judged in every case.
TEST_F(LayerConditions, FixedSlotDatesAreJudgedAtTheLineUnlessABodyMovesThem)
{
    struct Case {
        std::vector<std::pair<int, int>> slots; // the slots' dates, in cycle order
        const char* body;                       // a method of the first slot given a body, or none
        int mode;                               // availabilityMode
        const char* error;                      // a part of the message, or "" when attached
    };
    const Case cases[] = {
        {{{-9, -9}}, nullptr, 1, "a une date négative ou non donnée (begDate -9, endDate -9)"},
        {{{-9, -9}}, "closingPredicate", 1, ""},
        {{{-9, -9}}, "openingPredicate", 1, ""},
        {{{20, 10}}, nullptr, 1, "finit avant de commencer (begDate 20, endDate 10)"},
        {{{20, 10}}, "setThisTimeSlotEndValue", 1, ""},
        {{{20, 30}, {0, 10}}, nullptr, 1, "commence (begDate 0) avant le créneau"},
        {{{20, 30}, {0, 10}}, "setNextTimeSlotBegValue", 1, ""},
        {{{20, 30}, {0, 10}}, "setThisTimeSlotBegValue", 1, ""},
        {{{0, 4}, {4, 8}}, nullptr, 1, ""},
        {{{0, 4}, {6, 8}}, nullptr, 0, ""},
        {{{0, 4}}, "closingPredicate", 2, "le mode de disponibilité du calendrier \"t11\" est 2"},
    };
    ASSERT_FALSE(ReadCore("SIMULATED ps\nREADY plan\n").Failed());
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "t" + std::to_string(++n);
        SCOPED_TRACE(name);
        auto* t = DecisionWorld::New<RecurrentAvailabilityTimetable>(name.c_str());
        auto* r = DecisionWorld::New<SingleTool>(("R" + std::to_string(n)).c_str());
        t->SetIntConstValue(ZA_AVAILABILITY_MODE, c.mode);
        for (size_t k = 0; k < c.slots.size(); ++k) {
            auto* slot = DecisionWorld::New<AvailabilityTimeSlot>((name + "_" + std::to_string(k + 1)).c_str());
            SetDates(slot, c.slots[k].first, c.slots[k].second);
            t->AddElement(slot);
        }
        if (c.body != nullptr) {
            auto* first = static_cast<Entity*>(t->GetElement(0));
            Method* m = first->GetMethod(c.body);
            if (m->ClassType() == INT)
                first->AssignBody(m->ClassSymbol(), Twenty);
            else
                first->AssignBody(m->ClassSymbol(), Holds);
        }
        zk_parse::Diagnostic d = ReadCore("SIMULATED ps\nTIMETABLE " + name + " R" + std::to_string(n) + "\n");
        if (c.error[0] == '\0') {
            EXPECT_FALSE(d.Failed()) << d.Text();
            EXPECT_EQ(t->GetBasicEntityConstValue(ZA_DESCRIBED_RESOURCE), r);
        } else {
            EXPECT_EQ(d.line, 2);
            EXPECT_NE(d.message.find(c.error), std::string::npos) << d.message;
            EXPECT_EQ(t->GetBasicEntityConstValue(ZA_DESCRIBED_RESOURCE), nullptr);
        }
    }
}

// Why a sharing condition that holds on a count of 0 refuses every
// candidate: the search asks the conditions at each stage of a candidate's
// development, on what it holds so far (performers, then operation
// resources, then the operation, then operated objects). At the stage that
// gives a step its machine M1, the step's operation is not engaged yet, so
// M1 is engaged with no operation: "COUNT operation == 0" (or "<= 0", "< 1")
// holds around it, whatever happens next; "> 0" holds as soon as the step's
// operation is engaged. Counting what is too many ("> 1") holds only once a
// second operation is engaged with M1. (The file refuses the conditions
// that refuse everything, so these are made as a model program would.)
TEST_F(LayerConditions, ASharingConditionIsAskedAtEachStageOfACandidate)
{
    struct Case {
        const char* count;        // the COUNT line's comparison
        int op, threshold;        // its operator (1 to 6: < <= == != >= >) and threshold
        int machineStage;         // violated once W1 and M1 are engaged
        int operationStage;       // violated once the step's operation is too
        int secondOperation;      // violated with another step's operation on M1
    };
    const Case cases[] = {
        {"== 0", 3, 0, 1, 0, 0},
        {"<= 0", 2, 0, 1, 0, 0},
        {"< 1", 1, 1, 1, 0, 0},
        {"> 0", 6, 0, 0, 1, 1},
        {"> 1", 6, 1, 0, 0, 1},
        {"> 2", 6, 2, 0, 0, 0},
    };
    auto* plain = static_cast<PrimitiveActivity*>(world.plan);
    zk_test::PlainSets candidates;
    auto* op1 = new UnitGranulatedOperation();
    auto* op2 = new UnitGranulatedOperation();
    auto* empty = new InstructionSetAllocation();
    InstructionSetAllocation* performers = empty->ReturnExtensionWithComb(candidates.Make({w1}));
    InstructionSetAllocation* machine = performers->ReturnExtensionWithComb(candidates.Make({m1}));
    InstructionSetAllocation* operation = machine->ReturnExtensionWithComb(candidates.Make({op1}));
    InstructionSetAllocation* other = empty->ReturnExtensionWithComb(candidates.Make({m1, op2}));
    InstructionSetAllocation* both = operation->ReturnExtensionWithAlloc(other);
    Read("SIMULATED ps\nREADY plan\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Entity* condition = zk_hooks::NewEntity("resourceSharingViolationCondition");
        Entity* cross = zk_hooks::NewEntity("occurrenceCrossDomain");
        Entity* domain = zk_hooks::NewEntity("occurrenceDomain");
        condition->SetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID, m1->ClassId());
        condition->SetEntityConstValue(ZA_OCCURRENCE_CROSS_DOMAIN_ATTRIBUTE, cross);
        domain->SetIntConstValue(Z_ENTITY_ID_ATTRIBUTE, ZA_OPERATION);
        domain->SetIntConstValue(ZA_BINARY_OPERATOR_ID, c.op);
        domain->SetIntConstValue(ZA_ACCEPTABILITY_THRESHOLD, c.threshold);
        cross->AddElement(domain);
        world.os->AddEntityValueElement(ZA_RESOURCE_CONSTRAINT_LIST, condition);
        EXPECT_EQ(machine->CheckResourceSharingViolationConditions(plain), c.machineStage);
        EXPECT_EQ(operation->CheckResourceSharingViolationConditions(plain), c.operationStage);
        EXPECT_EQ(both->CheckResourceSharingViolationConditions(plain), c.secondOperation);
        // The next case is asked alone.
        world.os->RemoveEntityValueElement(ZA_RESOURCE_CONSTRAINT_LIST, condition);
    }
    for (InstructionSetAllocation* r : {empty, performers, machine, operation, other, both})
        r->DeleteInDepth();
}

} // namespace zk_layer_conditions_test
