#include "activity/registry/LayerTeardown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "activity/decision/Criterion.h"
#include "activity/decision/CriterionSet.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Operation.h"
#include "activity/registry/ActivityLayer.h"
#include "activity/registry/LayerFactories.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/engine/Event.h"
#include "kernel/registry/ClassDescriptionFiles.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

class LayerDeletion : public ::testing::Test {
protected:
    PlanWorld world;

    // What deleting e through C_DeleteEntity writes under "-M".
    static std::string Deleting(BasicEntity* e)
    {
        g_ZK_TraceNewDelMode = 1;
        std::string out = zk_test::CaptureStdout([&] { C_DeleteEntity(e); });
        g_ZK_TraceNewDelMode = 0;
        return out;
    }
};

TEST_F(LayerDeletion, EachEntityGoesToTheDestructorOfItsFamily)
{
    struct Case {
        const char* name;
        BasicEntity* e;
        std::string own;  // the family destructor's line, with the address
        std::string never; // a line that must not be written
    };
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    TransferActivity* t = PlanWorld::New<TransferActivity>("t");
    ActivityBefore* b = PlanWorld::New<ActivityBefore>("b");
    ActivityIteration* i = PlanWorld::New<ActivityIteration>("i");
    Activity* a = PlanWorld::New<Activity>("a");
    const Case cases[] = {
        {"primitive", p, "\n-destruction de l'instruction " + zk_test::Address(p), "non primitive"},
        {"transfer: the primitive's destructor alone", t, "\n-destruction de l'instruction " + zk_test::Address(t),
         "de transfert"},
        {"relation", b, "\n-destruction de l'instruction non primitive " + zk_test::Address(b), "\n-destruction de l'instruction 0"},
        {"iteration", i, "\n-destruction de l'instruction non primitive " + zk_test::Address(i), "de transfert"},
        {"plain node: the kernel's", a, "", "\n-destruction de l'instruction"},
    };
    int before = gMetaClassTab[11]->InstanceNumber();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = Deleting(c.e);
        EXPECT_NE(out.find(c.own), std::string::npos);
        EXPECT_EQ(out.find(c.never), std::string::npos);
    }
    EXPECT_EQ(gMetaClassTab[11]->InstanceNumber(), before - 5);
}

TEST_F(LayerDeletion, ADeletedNodeLeavesTheChainsAndMarksItsMothers)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    PrimitiveActivity* q = PlanWorld::New<PrimitiveActivity>("q");
    ActivityConjunction* c = PlanWorld::Holding<ActivityConjunction>("c", {p, q});
    ActivityBefore* top = PlanWorld::Holding<ActivityBefore>("top", {c});
    for (Activity* x : {(Activity*)c, (Activity*)top})
        x->AddEntityValueElement(230, p);
    top->AddEntityValueElement(230, q);
    C_DeleteEntity(p);
    EXPECT_EQ(c->GetEntityTabVarValue(230)->size(), 0);
    ASSERT_EQ(top->GetEntityTabVarValue(230)->size(), 1);
    EXPECT_EQ((*top->GetEntityTabVarValue(230))[0], q);
    EXPECT_EQ(c->GetIntConstValue(54), 1);
    EXPECT_EQ(top->GetIntConstValue(54), 1);
    EXPECT_EQ(c->NumberOfSons(), 1);
    C_DeleteEntity(c);
    EXPECT_EQ(top->GetEntityTabVarValue(230)->size(), 1);
    EXPECT_EQ(top->NumberOfSons(), 0);
}

TEST_F(LayerDeletion, AnOpenPrimitiveIsReportedOnlyAtTheEndOfTheRun)
{
    PrimitiveActivity* early = PlanWorld::New<PrimitiveActivity>("early");
    PrimitiveActivity* late = PlanWorld::New<PrimitiveActivity>("late");
    early->SetIntVarValue(227, OPEN);
    late->SetIntVarValue(227, IN_COURSE);
    gTraceActivityWarnings = 1;
    // The agenda is empty: the run is over.
    std::string atEnd = zk_test::CaptureStdout([&] { C_DeleteEntity(late); });
    pCurrentSim->SetEndClock(100);
    Event* pending = new Event();
    pending->SetOccurrenceClockTime(10);
    ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(pending), 1);
    std::string before = zk_test::CaptureStdout([&] { C_DeleteEntity(early); });
    gTraceActivityWarnings = 0;
    EXPECT_NE(atEnd.find("'late' est encore ouverte en fin de simulation"), std::string::npos);
    EXPECT_EQ(before, "");
}

TEST_F(LayerDeletion, AnOpenPrimitiveDeletesItsDisjunctionButNotTheAlternatives)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    p->SetIntVarValue(227, WAITING);
    p->TurnToOpen(FROM_THIS, nullptr);
    BasicEntity* alternative = p->Disjunction()->GetElement(0);
    int gone = InstructionSet::getNbDest();
    C_DeleteEntity(p);
    EXPECT_EQ(InstructionSet::getNbDest() - gone, 1);
    // The alternative lives on, without its disjunction.
    EXPECT_EQ(alternative->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(alternative->GetNumberOfElements(), 1);
    static_cast<InstructionSet*>(alternative)->DeleteInDepth();
    EXPECT_EQ(InstructionSet::getNbDest() - gone, 3);
}

TEST_F(LayerDeletion, DeletingInDepthLeavesTheContainersChains)
{
    // Opened alone: the conjunction's own hooks come with its class.
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    p->SetIntVarValue(227, WAITING);
    p->TurnToOpen(FROM_THIS, nullptr);
    ActivityConjunction* c = PlanWorld::Holding<ActivityConjunction>("c", {p});
    c->AddEntityValueElement(230, p);
    int gone = InstructionSet::getNbDest();
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([&] { p->DeleteInDepth(); });
    g_ZK_TraceNewDelMode = 0;
    char head[80];
    snprintf(head, sizeof head, "\n-destruction profonde de l'instruction %x p ", Low32(p));
    EXPECT_EQ(out.find(head), 0u);
    EXPECT_EQ(InstructionSet::getNbDest() - gone, 3); // the disjunction with its alternatives
    EXPECT_EQ(c->GetEntityTabVarValue(230)->size(), 0);
    EXPECT_EQ(c->NumberOfSons(), 0);
}

// The four families a model meets most: a transfer activity goes to the
// primitive's destructor, a stock to the capacitated single's (its supply
// and demand sets go with it), an operation and a worker to the kernel's.
TEST_F(LayerDeletion, TransferStockOperationAndWorkerByTheirAncestors)
{
    struct Case {
        const char* name;
        BasicEntity* e;
        std::string own;   // a line of the destructor that must run
        const char* never; // a line of a destructor that must not run, or null
        int capacitySets;  // capacity sets deleted with it
    };
    auto* t = PlanWorld::New<TransferActivity>("t");
    auto* stock = PlanWorld::New<SingleStock>("stock");
    auto* op = PlanWorld::New<UnitGranulatedOperation>("op");
    auto* worker = PlanWorld::New<SingleWorker>("worker");
    const Case cases[] = {
        {"transfer", t, "\n-destruction de l'instruction " + zk_test::Address(t), "de transfert", 0},
        {"stock", stock, "\n-Destruction de la ressource " + zk_test::Address(stock), nullptr, 2},
        {"operation", op, "\n-Destruction de l'entité " + zk_test::Address(op), "destruction profonde", 0},
        {"worker", worker, "\n-Destruction de l'entité " + zk_test::Address(worker), "-Destruction de la ressource",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int sets = GetNumberOfEntities(112);
        std::string out = Deleting(c.e);
        EXPECT_NE(out.find(c.own), std::string::npos) << out;
        if (c.never != nullptr) {
            EXPECT_EQ(out.find(c.never), std::string::npos) << out;
        }
        EXPECT_EQ(sets - GetNumberOfEntities(112), c.capacitySets);
    }
}

// --- deletion of instances ---------------------------------------------------------------

// The layer's constructors register an object at each level of its class
// chain: class 11 lists every activity, 12 every primitive, transfers
// included.
TEST_F(LayerDeletion, InstancesOfAClassThenOfItsParentsUpward)
{
    auto* t1 = PlanWorld::New<TransferActivity>("t1");
    auto* t2 = PlanWorld::New<TransferActivity>("t2");
    auto* p = PlanWorld::New<PrimitiveActivity>("p");
    auto* b = PlanWorld::New<ActivityBefore>("b");
    PlanWorld::New<Activity>("a");
    auto* worker = PlanWorld::New<SingleWorker>("w");
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([] { C_DeleteEntityInstances(13); });
    g_ZK_TraceNewDelMode = 0;
    // The transfers in their order, then the primitive, then the other
    // activities.
    std::string::size_type at[] = {
        out.find("\n-destruction de l'instruction " + zk_test::Address(t1)),
        out.find("\n-destruction de l'instruction " + zk_test::Address(t2)),
        out.find("\n-destruction de l'instruction " + zk_test::Address(p)),
        out.find("\n-destruction de l'instruction non primitive " + zk_test::Address(b)),
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(at[i], std::string::npos) << i;
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    EXPECT_LT(at[2], at[3]);
    for (int c : {13, 12, 11, 14, 15})
        EXPECT_EQ(GetNumberOfEntities(c), 0) << c;
    EXPECT_EQ(GetFirstBasicEntity(102), worker);
    // Classes 2, 1 and 0 keep no table: a class's deletion that reaches them
    // deletes nothing more.
    C_DeleteEntityInstances(2);
    EXPECT_EQ(GetNumberOfEntities(102), 1);
}

TEST_F(LayerDeletion, AClassOutsideTheRegistryIsReportedAndTheRunGoesOn)
{
    PlanWorld::New<PrimitiveActivity>("p");
    for (int c : {static_cast<int>(gMetaClassTab.size()), 1000, -1}) {
        std::string out = zk_test::CaptureStdout([&] { C_DeleteEntityInstances(c); });
        EXPECT_EQ(out, "\n!!! Tentative de suppression des instances d'une classe (" + std::to_string(c) +
                           ") pour laquelle la liste des instances n'a pas été créée (par AddInstanceToClass))\n");
    }
    // An empty slot (29) deletes nothing and says nothing.
    EXPECT_EQ(zk_test::CaptureStdout([] { C_DeleteEntityInstances(29); }), "");
    EXPECT_EQ(GetNumberOfEntities(12), 1);
}

TEST_F(LayerDeletion, EveryListedInstanceGoesClassByClass)
{
    auto* p = PlanWorld::New<PrimitiveActivity>("p");
    p->SetIntVarValue(227, WAITING);
    p->TurnToOpen(FROM_THIS, nullptr);
    PlanWorld::Holding<ActivityBeforeAny>("any", {PlanWorld::New<PrimitiveActivity>("q")});
    PlanWorld::New<SingleStock>("stock");
    PlanWorld::New<Strategy>("strategy");
    C_DeleteEntityInstances();
    for (int c = 0; c < gMetaClassTab.size(); ++c)
        if (gMetaClassTab[c] != nullptr) {
            EXPECT_EQ(gMetaClassTab[c]->InstanceNumber(), 0) << c;
        }
    EXPECT_EQ(InstructionSet::getNbConst(), InstructionSet::getNbDest());
}

// Class 12 lists every primitive activity, transfers included (each
// constructor level registers its object), and class 71 every operation.
TEST_F(LayerDeletion, DeallocatingATabDeletesItsObjectsInDepthFromTheLast)
{
    auto* p1 = PlanWorld::New<PrimitiveActivity>("p1");
    auto* p2 = PlanWorld::New<PrimitiveActivity>("p2");
    auto* t = PlanWorld::New<TransferActivity>("t");
    auto* o = PlanWorld::New<Operation>("o");
    auto* u = PlanWorld::New<UnitGranulatedOperation>("u");
    auto* b = PlanWorld::New<ActivityBefore>("b");
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([] { DeallocatePrimitiveActivityTab(); });
    std::string ops = zk_test::CaptureStdout([] { DeallocateOperationTab(); });
    g_ZK_TraceNewDelMode = 0;
    // An activity's line names its address first, an operation's its name.
    auto deep = [](const char* format, const char* name, const void* e) {
        char line[100];
        if (format[0] == 'i')
            std::snprintf(line, sizeof line, "\n-destruction profonde de l'instruction %x %s ", Low32(e), name);
        else
            std::snprintf(line, sizeof line, "\n-destruction profonde de l'operation %s %x", name, Low32(e));
        return std::string(line);
    };
    std::string::size_type at[] = {out.find(deep("i", "t", t)), out.find(deep("i", "p2", p2)),
                                   out.find(deep("i", "p1", p1)), ops.find(deep("o", "u", u)),
                                   ops.find(deep("o", "o", o))};
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(at[i], std::string::npos) << i << out << ops;
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    EXPECT_LT(at[3], at[4]);
    for (int c : {12, 13, 71, 72})
        EXPECT_EQ(GetNumberOfEntities(c), 0) << c;
    EXPECT_EQ(GetFirstBasicEntity(15), b);
    // Nothing left: nothing done.
    EXPECT_EQ(zk_test::CaptureStdout([] { DeallocateOperationTab(); }), "");
}

// --- prototypes and memory report ---------------------------------------------------------

TEST_F(LayerDeletion, OnePrototypePerUserInstantiableClass)
{
    std::set<int> rowClasses;
    for (int i = 0; i < C_LayerConstructorCount(); ++i)
        rowClasses.insert(C_LayerConstructors()[i].classId);
    int n = gMetaClassTab.size();
    std::vector<int> before(n);
    for (int c = 0; c < n; ++c)
        before[c] = gMetaClassTab[c] == nullptr ? 0 : gMetaClassTab[c]->InstanceCreation();
    // What the constructors make besides their own object, class by class:
    // each row once, on its own.
    std::vector<int> alone(n, 0);
    for (int i = 0; i < C_LayerConstructorCount(); ++i) {
        std::vector<int> at(n);
        for (int c = 0; c < n; ++c)
            at[c] = gMetaClassTab[c] == nullptr ? 0 : gMetaClassTab[c]->InstanceCreation();
        C_LayerConstructors()[i].make();
        for (int c = 0; c < n; ++c)
            if (gMetaClassTab[c] != nullptr)
                alone[c] += gMetaClassTab[c]->InstanceCreation() - at[c];
    }
    C_DeleteEntityInstances();
    for (int c = 0; c < n; ++c)
        before[c] = gMetaClassTab[c] == nullptr ? 0 : gMetaClassTab[c]->InstanceCreation();
    C_InstantiateClassesForCls();
    for (int c = 11; c < n; ++c) {
        MetaClass* m = gMetaClassTab[c];
        if (m == nullptr)
            continue;
        SCOPED_TRACE(m->ClassName());
        EXPECT_EQ(m->InstanceCreation() - before[c], alone[c]);
        if (rowClasses.count(c) == 0)
            continue;
        // The first instance, the one the class-description writer reads,
        // is of that very class.
        ASSERT_GE(m->InstanceNumber(), 1);
        EXPECT_EQ(m->Instances()[0]->ClassId(), c);
    }
}

// The whole text of a temporary file.
std::string ClsText(FILE* f)
{
    std::string text;
    std::rewind(f);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// The prototypes serve the class-description writer: it describes every
// user-instantiable class from its first instance, the attributes a class
// adds in its own block, the inherited ones in its parent's.
TEST_F(LayerDeletion, ThePrototypesDescribeEveryClass)
{
    // Stand-ins for the classes whose code comes later: a plain entity
    // registered in the class, deleted as the plain entity it is.
    std::vector<Entity*> standIns;
    for (int c = 11; c < gMetaClassTab.size(); ++c) {
        bool hasRow = false;
        for (int i = 0; i < C_LayerConstructorCount(); ++i)
            hasRow = hasRow || C_LayerConstructors()[i].classId == c;
        if (gMetaClassTab[c] != nullptr && gMetaClassTab[c]->IsUserInstantiable() && !hasRow)
            standIns.push_back(zk_test::ActivityWorld::Make({c}, "standIn"));
    }
    C_InstantiateClassesForCls();
    Tableau<Tableau<int>*> descriptorOwners, methodOwners;
    for (int i = 0; i < gDescIdToCharTabSize; ++i)
        descriptorOwners.push_back(new Tableau<int>());
    for (int i = 0; i < gMethodIdToCharTabSize; ++i)
        methodOwners.push_back(new Tableau<int>());
    FILE* files[3] = {std::tmpfile(), std::tmpfile(), std::tmpfile()};
    zk_test::CaptureStdout([&] { WriteToCls(files[0], files[1], files[2], descriptorOwners, methodOwners); });
    std::string classes = ClsText(files[0]);
    ClsText(files[1]);
    ClsText(files[2]);
    for (int i = 0; i < descriptorOwners.size(); ++i)
        delete descriptorOwners[i];
    for (int i = 0; i < methodOwners.size(); ++i)
        delete methodOwners[i];
    for (Entity* e : standIns)
        DeleteEntity(e);

    const C_LayerClass* layer = C_LayerClasses();
    for (int i = 0; i < C_LAYER_CLASS_COUNT; ++i) {
        std::string head = std::string("\nEntity ") + static_cast<char>(std::toupper(layer[i].name[0])) +
                           (layer[i].name + 1) + " {";
        EXPECT_EQ(classes.find(head) != std::string::npos, layer[i].userInstantiable == 1) << layer[i].name;
    }
    auto block = [&](const char* name) {
        std::string::size_type at = classes.find(std::string("\nEntity ") + name + " {");
        return classes.substr(at, classes.find("\n}", at) - at);
    };
    EXPECT_NE(block("Activity").find("AddVariableDescriptor\t: Situation   ---"), std::string::npos);
    EXPECT_NE(block("PrimitiveActivity").find("AddConstantDescriptor\t: AllocationPriorityDegree   ---"),
              std::string::npos);
    EXPECT_EQ(block("PrimitiveActivity").find(": Situation"), std::string::npos);
    EXPECT_NE(block("TransferActivity").find("AddVariableDescriptor\t: DestinationSpecAttribute   ---"),
              std::string::npos);
    EXPECT_EQ(block("TransferActivity").find(": GoalList"), std::string::npos);
}

TEST_F(LayerDeletion, MemoryReportAddsTheLayersLinesInTheKernelsWidth)
{
    int saved = Descriptor::_nbConst;
    struct Case {
        int descriptors;
        int instructionSets;
        const char* sets; // the instruction-set field
    };
    const Case cases[] = {{12, 7, "    7"}, {99999, 7, "    7"}, {123456, 7, "     7"}, {12, 1234567, "1234567"}};
    int savedSets = InstructionSet::_nbConst;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptors);
        Descriptor::_nbConst = c.descriptors;
        InstructionSet::_nbConst = c.instructionSets;
        std::string kernel = zk_test::CaptureStdout([] { MemoryReport(); });
        std::string layer = zk_test::CaptureStdout([] { C_MemoryReport(1); });
        std::string criterion = std::to_string(CriterionSet::getNbConst());
        int width = std::max<int>(5, std::to_string(c.descriptors).size());
        std::string expected = kernel + "\nnb const/dest InstructionSet    : " + c.sets +
                               " " + std::to_string(InstructionSet::getNbDest()) +
                               "\nnb const/dest CriterionSet      : " +
                               std::string(std::max<int>(0, width - criterion.size()), ' ') + criterion + " " +
                               std::to_string(CriterionSet::getNbDest()) + "\n";
        EXPECT_EQ(layer, expected);
    }
    InstructionSet::_nbConst = savedSets;
    Descriptor::_nbConst = saved;
    EXPECT_EQ(zk_test::CaptureStdout([] { C_MemoryReport(0); }), "");
    EXPECT_EQ(zk_test::CaptureStdout([] { C_MemoryReport(2); }), "");
    g_ZK_MemoryReportMode = 1;
    EXPECT_EQ(zk_test::CaptureStdout([] { C_MemoryReport(0); }), zk_test::CaptureStdout([] { C_MemoryReport(); }));
    g_ZK_MemoryReportMode = 0;
}

} // namespace

// --- the end of a run --------------------------------------------------------------------

namespace {

// The counts of one line of the kernel's memory report.
struct ReportedCounts {
    int constructions = -1, destructions = -1;
};

ReportedCounts CountsOf(const std::string& report, const std::string& label)
{
    ReportedCounts counts;
    std::string::size_type at = report.find("\nnb const/dest " + label);
    if (at != std::string::npos)
        std::sscanf(report.c_str() + report.find(':', at) + 1, "%d %d", &counts.constructions, &counts.destructions);
    return counts;
}

// A small plant, made as a structure file makes it, torn down as a model
// program ends: a plan of two jobs (one opened, so that it holds instruction
// sets), a stock with an elements capacity, a team, a worker in a pool, the
// decision structure with its block, an operation, a weight lattice with a
// criterion.
TEST(LayerEndOfRun, DeleteAllLeavesNoObjectBehind)
{
    zk_test::InstallActivityLayer();
    pCurrentSim = new Simulation();
    C_DefineMonitors();
    auto make = [](const char* name) { return C_NewEntityFromString(const_cast<char*>(name)); };
    auto* cut = static_cast<PrimitiveActivity*>(make("primitiveActivity"));
    auto* weld = static_cast<PrimitiveActivity*>(make("transferActivity"));
    Entity* job = make("activityBefore");
    job->AddElement(cut);
    job->AddElement(weld);
    auto* alone = static_cast<PrimitiveActivity*>(make("primitiveActivity"));
    alone->SetIntVarValue(227, WAITING);
    alone->TurnToOpen(FROM_THIS, nullptr);
    auto* stock = new SingleStock();
    stock->InstallElementCapacity(5, 0, 2);
    make("homogeneousLaborTeam");
    Entity* pool = make("simpleResourcePool");
    pool->AddElement(make("singleWorker"));
    Entity* ps = make("productionSystem");
    Entity* manager = make("manager");
    ps->AddComponent(manager);
    Entity* strategy = make("strategy");
    manager->AddComponent(strategy);
    Entity* blocks = make("activitiesResourcesBlockSet");
    strategy->AddComponent(blocks);
    Entity* block = make("activitiesResourcesBlock");
    block->AddComponent(job);
    block->AddComponent(pool);
    blocks->AddElement(block);
    pCurrentSim->SimulatedEntity(ps);
    make("unitGranulatedOperation");
    MakeWeightLattice();
    gWeightLattice->ExtendLatticeWithCriterion(static_cast<Criterion*>(make("targetUtilityCriterion")), 0.5f);
    ASSERT_GT(InstructionSet::getNbConst(), 0);
    ASSERT_GT(CriterionSet::getNbConst(), 0);

    g_ZK_MemoryReportMode = 1;
    std::string report = zk_test::CaptureStdout(C_DeleteAll);
    g_ZK_MemoryReportMode = 0;

    EXPECT_EQ(pCurrentSim, nullptr);
    EXPECT_EQ(gMetaClassTab.size(), 0);
    // The kernel's report, written before the classes go: every entity,
    // descriptor, monitor, method, event and process made was destroyed.
    for (const char* label : {"Event ", "ContinuousProcess", "DiscreteProcess", "Descriptor ", "DescValueMonitor",
                              "StructMonitor", "Method ", "Argument "}) {
        ReportedCounts c = CountsOf(report, label);
        EXPECT_GE(c.constructions, 0) << label;
        EXPECT_EQ(c.constructions, c.destructions) << label << report;
    }
    // The entity line counts class 2. A criterion set is an entity, counted
    // there when made, but its class descends from class 1: its deletion is
    // counted by its class's ancestors, which class 2 is not.
    ReportedCounts entities = CountsOf(report, "Entity ");
    EXPECT_GT(entities.constructions, 0);
    EXPECT_EQ(entities.constructions - entities.destructions, CriterionSet::getNbConst()) << report;
    EXPECT_EQ(report.find("InstructionSet"), std::string::npos);
    EXPECT_EQ(InstructionSet::getNbConst(), InstructionSet::getNbDest());
    EXPECT_EQ(CriterionSet::getNbConst(), CriterionSet::getNbDest());
}

} // namespace

