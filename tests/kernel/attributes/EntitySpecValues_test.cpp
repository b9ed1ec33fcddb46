// Entity specifications over text and entity attributes: selection by their
// value specifications, values drawn for the entities made, and the
// entity-specification attributes that refer to a specification.

#include "kernel/attributes/EntitySpec.h"

#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/registry/FactoryHooks.h"
#include "support/ValueClassWorld.h"

#include <string>
#include <vector>

namespace entity_spec_values_test {

constexpr int STATION = 20; // keeps an instance table
constexpr int STATE = 40;   // text variable "state"
constexpr int BOSS = 41;    // entity variable "boss"
constexpr int PLAN = 42;    // entity-specification variable "plan"
constexpr int RECIPE = 43;  // entity-specification constant "recipe"

class Station : public Entity {
public:
    Station()
    {
        // The class is set first because AddInstanceToClass takes no class of its own. Being
        // listed in that class's instance table is what lets a specification find the station by
        // selection.
        SetMetaClass(STATION);
        AddInstanceToClass();
        AddVariableDescriptor(new StringVariableDescriptor(STATE, "state"));
        AddVariableDescriptor(new EntityVariableDescriptor(BOSS, "boss"));
        AddVariableDescriptor(new EntitySpecVariableDescriptor(PLAN, "plan"));
        AddConstantDescriptor(new EntitySpecConstantDescriptor(RECIPE, "recipe"));
    }
};

// For any other name the factory answers null, which counts as no entity made.
Entity* NewStation(char* name) { return std::string(name) == "station" ? new Station() : nullptr; }

class EntitySpecValues : public zk_test::ValueClassWorld {
protected:
    void SetUp() override
    {
        ValueClassWorld::SetUp();
        // The class must exist before the first Station is built, and its parent is set before
        // SetHierarchy runs.
        CreateMetaClass(STATION, "station")->SetParentClassId(ZK_ENTITY);
        SetHierarchy();
        Assign_App_NewEntityFromStringFunction(NewStation);
    }
    void TearDown() override
    {
        // Deleting a specification takes it out of this table, so index 0 is the next one each
        // time and the loop ends. Specifications local to a test are already gone by now.
        while (EntitySpec::mpInstanceTab.size() > 0)
            delete EntitySpec::mpInstanceTab[0];
        for (Station* s : stations)
            delete s;
        Assign_App_NewEntityFromStringFunction(nullptr);
        ValueClassWorld::TearDown();
    }
    Station* Add(const char* state, BasicEntity* boss)
    {
        Station* s = new Station();
        s->SetStringValue(STATE, state);
        s->SetEntityValue(BOSS, boss);
        stations.push_back(s);
        return s;
    }
    std::vector<Station*> stations; // deleted at the end
};

TEST_F(EntitySpecValues, SelectionReadsTextsAndEntities)
{
    Station* idleUnderLathe = Add("idle", lathe);
    Add("busy", lathe);
    Station* idleUnderDrill = Add("idle", drill);
    EntitySpec idle(STATION);
    idle.AssignSelectorPredicate(gAlwaysTrue);
    idle.AddDescValueSpec(new DescStringValueSpec(STATE, IN, CopyText("idle")));
    idle.Expand();
    EXPECT_EQ(Items(idle.GetExpansion()), (std::vector<BasicEntity*>{idleUnderLathe, idleUnderDrill}));
    // Value specifications combine: an entity must pass all of them. The text alone keeps the two
    // idle stations; refusing the lathe as boss then leaves the one under the drill. The second
    // Expand rebuilds the result from the instance table.
    idle.AddDescValueSpec(new DescEntityValueSpec(BOSS, NOT_IN, lathe));
    idle.Expand();
    EXPECT_EQ(Items(idle.GetExpansion()), (std::vector<BasicEntity*>{idleUnderDrill}));
}

TEST_F(EntitySpecValues, EntitiesMadeReceiveDrawnTextsAndEntities)
{
    EntitySpec make(STATION);
    make.ReferenceClassName("station");
    make.SetMode(INSTANTIATE);
    make.SetQuantificatorId(NFIRST);
    make.IntQuantity(2);
    // With a single value in the IN set, the draw has one possible outcome, so the test can expect
    // exact values.
    make.AddDescValueSpec(new DescStringValueSpec(STATE, IN, CopyText("ready")));
    make.AddDescValueSpec(new DescEntityValueSpec(BOSS, IN, drill));
    make.Expand();
    ASSERT_EQ(make.ExpandedTabSize(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* s = static_cast<Station*>((*make.GetExpansion())[i]);
        // The specification does not delete the entities it made, so they join the stations that
        // TearDown deletes.
        stations.push_back(s);
        EXPECT_STREQ(s->GetStringValue(STATE), "ready");
        EXPECT_EQ(s->GetEntityValue(BOSS), drill);
    }
}

TEST_F(EntitySpecValues, SpecificationAttributesReferAndCopiesShare)
{
    Station* s = Add("idle", nullptr);
    EntitySpec plan(STATION);
    EntitySpec recipe(STATION);
    // Both specifications are local objects, so the descriptors may only refer to them; a
    // descriptor that deleted its value would destroy a stack object.
    s->SetEntitySpecValue(PLAN, &plan);
    s->SetEntitySpecValue(RECIPE, &recipe);
    EXPECT_EQ(s->GetEntitySpecVarValue(PLAN), &plan);
    EXPECT_EQ(s->GetEntitySpecConstValue(RECIPE), &recipe);
    EXPECT_EQ(s->GetDescriptor(PLAN)->ValueToString(), "");
    auto* d = static_cast<EntitySpecVariableDescriptor*>(s->GetDescriptor(PLAN));
    d->SetDefaultValue(&recipe);
    EntitySpecVariableDescriptor copy(*d);
    EXPECT_EQ(copy.GetEntitySpecValue(), &plan);
    EXPECT_EQ(copy.GetDefaultValue(), &recipe);
    // The copy starts with the same two pointers as its source. Switching it to its default moves
    // it from plan to recipe, while the source still refers to plan.
    copy.SetToDefaultValue();
    EXPECT_EQ(copy.GetEntitySpecValue(), &recipe);
    EXPECT_EQ(d->GetEntitySpecValue(), &plan);
    EntitySpecConstantDescriptor constant;
    constant.SetToDefaultValue(&plan);
    EntitySpecConstantDescriptor constantCopy(constant);
    EXPECT_EQ(constantCopy.GetEntitySpecValue(), &plan);
    EXPECT_EQ(constantCopy.GetDefaultValue(), &plan);
    // Deleting the descriptors leaves the specifications registered.
    int registered = EntitySpec::mpInstanceTab.size();
    delete s;
    // The station was deleted by hand just above, so it must leave the list or TearDown would
    // delete it a second time.
    stations.clear();
    EXPECT_EQ(EntitySpec::mpInstanceTab.size(), registered);
}

} // namespace entity_spec_values_test
