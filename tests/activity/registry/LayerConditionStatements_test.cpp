// The layer's directive file declares inconsistency conditions and attaches
// timetables (parsers/LayerConditionStatements.cpp): read through
// C_ParseDirectiveFile on a decision structure, the conditions are entities
// of their kinds, named, with their occurrence domains in order, listed by
// the operating system (a commitment's parts only by the commitment), and a
// timetable and its single resource name each other. The statements' errors
// are in the workshop's malformed-line table (tests/examples).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Operation.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/registry/LayerFactories.h"
#include "activity/registry/LayerParserFunction.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/Resource.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Timetables.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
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

// The decision structure, a machine M1 and a worker W1, a timetable of two
// slots, and a model's class of primitive activities, "inspection".
class LayerConditions : public ::testing::Test {
protected:
    void SetUp() override
    {
        inspection = g_ZK_ReservedUserClassId + 1;
        CreateMetaClass(inspection, "inspection")->SetParentClassId(ZA_PRIMITIVE_ACTIVITY);
        SetHierarchy();
        Assign_App_NewEntityFromStringFunction(C_NewEntityFromString);
        m1 = DecisionWorld::New<SingleTool>("M1");
        DecisionWorld::New<SingleWorker>("W1");
        hours = DecisionWorld::New<RecurrentAvailabilityTimetable>("hours");
        hours->AddElement(DecisionWorld::New<AvailabilityTimeSlot>("morning"));
        hours->AddElement(DecisionWorld::New<AvailabilityTimeSlot>("afternoon"));
    }
    void Read(const std::string& text) { C_ParseDirectiveFile(mDir.Write("layer.dir", text).c_str()); }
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

} // namespace zk_layer_conditions_test
