// Processes that find their entity through an entity specification.

#include <string>
#include <vector>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"

namespace process_entity_spec_test {

using zk_test::Address;

// The ids also serve as indexes: SetUp pads ClassIdToCharTab so that MACHINE lands at 10 and LATHE
// at 11. The expected reports below contain 10 and 11 as literal text, so a new value here has to
// be carried over there.
constexpr int MACHINE = 10;
constexpr int LATHE = 11; // below machine
constexpr int BUSY = 40;  // int variable of lathes

class Lathe : public Entity {
public:
    // Registers the lathe first under MACHINE, then under LATHE. The first lets a process on class
    // 10 find it without a specification, the second lets specifications on LATHE find it.
    Lathe()
    {
        SetMetaClass(MACHINE);
        AddInstanceToClass();
        SetMetaClass(LATHE);
        AddInstanceToClass();
        AddVariableDescriptor(new IntVariableDescriptor(BUSY, "busy"));
    }
};

class ProcessOnSpecification : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        CreateMetaClass(MACHINE, "machine")->SetParentClassId(ZK_ENTITY);
        CreateMetaClass(LATHE, "lathe")->SetParentClassId(MACHINE);
        SetHierarchy();
        // Fills the entries up to index 9, so that the two names pushed next sit at their own
        // class ids.
        while (ClassIdToCharTab.size() < MACHINE)
            ClassIdToCharTab.push_back("@");
        ClassIdToCharTab.push_back("MACHINE");
        ClassIdToCharTab.push_back("LATHE");
        pCurrentSim = new Simulation();
        turning = new DiscreteProcess(5, "turning");
        turning->ProcessedEntityClassId(MACHINE);
    }
    void TearDown() override
    {
        for (Lathe* l : lathes)
            l->DeleteInDepth();
        // Each deletion takes the specification out of the table, so index 0 is deleted until none
        // is left. Those local to a test body are already destroyed by then.
        while (EntitySpec::mpInstanceTab.size() > 0)
            delete EntitySpec::mpInstanceTab[0];
        delete pCurrentSim; // and the process
        pCurrentSim = nullptr;
        // The tables hold plain pointers, so both are emptied once the metaclasses are deleted;
        // the next SetUp fills them again.
        for (int i = 0; i < gMetaClassTab.size(); ++i)
            delete gMetaClassTab[i];
        gMetaClassTab.erase();
        gMetaClassIdTab.erase();
    }
    DiscreteProcess* turning = nullptr;
    std::vector<Lathe*> lathes;
};
using ProcessOnSpecificationDeathTest = ProcessOnSpecification;

// A specification on LATHE is taken as it stands, and so is one that instantiates a single entity;
// each accepted one replaces the last. MACHINE itself is refused although it is the class of the
// process: the class must lie strictly below it.
TEST_F(ProcessOnSpecificationDeathTest, OnlySpecificationsOfOneEntityBelowTheProcessedClassAreTaken)
{
    EntitySpec lathes(LATHE);
    turning->ProcessedEntitySpec(&lathes);
    EXPECT_EQ(turning->ProcessedEntitySpec(), &lathes);
    EXPECT_EQ(turning->HasProcessedEntitySpec(), 1);

    EntitySpec oneNew(LATHE);
    oneNew.SetMode(INSTANTIATE);
    oneNew.SetQuantificatorId(NFIRST);
    oneNew.IntQuantity(1);
    turning->ProcessedEntitySpec(&oneNew);
    EXPECT_EQ(turning->ProcessedEntitySpec(), &oneNew);

    const std::string refused = "\n!!! Tentative de spécification de l'entité sur laquelle porterait le processus "
                                "turning (" +
                                Address(turning) + "):\n    - la classe qui définit cette spécification (";
    EntitySpec machines(MACHINE);
    ZK_EXPECT_FATAL_REPORT(turning->ProcessedEntitySpec(&machines), "BadProcessedEntitySpec",
                           refused + "MACHINE) n'est pas celle spécifiée (10) pour le processus.");
    // The class is acceptable here, but two entities are asked for and the quantifier keeps its
    // default. The report still uses the wording about the class.
    EntitySpec twoNew(LATHE);
    twoNew.SetMode(INSTANTIATE);
    twoNew.IntQuantity(2);
    ZK_EXPECT_FATAL_REPORT(turning->ProcessedEntitySpec(&twoNew), "BadProcessedEntitySpec",
                           refused + "LATHE) n'est pas celle spécifiée (10) pour le processus.");
}

TEST_F(ProcessOnSpecification, TheSpecificationIsExpandedAtEachCall)
{
    for (int i = 0; i < 3; ++i)
        lathes.push_back(new Lathe());
    lathes[0]->SetIntValue(BUSY, 1);
    EntitySpec idle(LATHE);
    // Keeps lathes whose busy value is 0. A new lathe starts at 0, so lathes 1 and 2 match at
    // first and lathe 1, the older, is returned.
    idle.AddDescValueSpec(new DescIntValueSpec(BUSY, IN, 0));
    idle.AssignSelectorPredicate(gAlwaysTrue);
    turning->ProcessedEntitySpec(&idle);
    EXPECT_EQ(turning->ProcessedBasicEntity(), lathes[1]);
    // No new specification is assigned between the calls. With lathes 0 and 1 busy the answer is
    // 2, and once lathe 0 is freed it is 0 again, so a remembered result would fail here.
    lathes[1]->SetIntValue(BUSY, 1);
    EXPECT_EQ(turning->ProcessedEntity(), lathes[2]);
    lathes[0]->SetIntValue(BUSY, 0);
    EXPECT_EQ(turning->SpecifiedProcessedEntity(), lathes[0]);
}

// No lathe exists, so the expansion is empty and the process reports it instead of returning null.
// The mode and number in the text are the defaults of a specification on which neither was set.
TEST_F(ProcessOnSpecificationDeathTest, AnEmptyExpansionIsReported)
{
    EntitySpec idle(LATHE);
    idle.AssignSelectorPredicate(gAlwaysTrue);
    turning->ProcessedEntitySpec(&idle);
    ZK_EXPECT_FATAL(turning->ProcessedBasicEntity(),
                    zk_test::Banner("EntitySpecForProcessedEntityYieldsNone") +
                        "\n!!! L'expansion de la spécification de l'entité sur laquelle porterait le "
                        "processus turning (" +
                        Address(turning) +
                        ")\n    ne renvoie aucune entité. La spécification : \n    - classe de référence : 11"
                        "\n    - mode : 1\n    - nombre : -9\n!!!====");
}

TEST_F(ProcessOnSpecification, WithoutSpecificationTheFirstInstanceOfTheClass)
{
    lathes.push_back(new Lathe());
    lathes.push_back(new Lathe());
    EXPECT_EQ(turning->ProcessedEntity(), lathes[0]);
    turning->ProcessedEntityClassId(ZK_ENTITY); // counts its instances, lists none
    EXPECT_EQ(turning->ProcessedEntity(), nullptr);
}

} // namespace process_entity_spec_test
