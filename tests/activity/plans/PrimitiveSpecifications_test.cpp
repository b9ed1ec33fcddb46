/*
 * Checks how a primitive activity is tied to its specifications, held in attributes 209 (operated
 * objects), 215 (operation) and 216 (performers), and who frees what they hold. The first fixture
 * builds bare entities registered in chosen classes and counts the live instances of a class;
 * tests take such counts before an action and compare them afterwards. The tests go from linking
 * and replacing specifications, through the search for those in MAX mode and the handing of an
 * object to each primitive of a subtree, to clearing and deleting. The last group starts from a
 * second fixture, whose primitive has all three specifications already filled.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/MetaClass.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

// Primitive activities with their three specifications, and stand-ins for
// what a development leaves in them: allocated sets of class 53 holding
// operated resources (108), operated objects to operate (109) with a
// resourceEntityMemory (a tool, 103).
class PrimitiveSpecifications : public ::testing::Test {
protected:
    // As a member it is built before SetUp and the test body create their entities, and it is
    // destroyed after both have ended.
    PlanWorld world;

    // An entity registered in each class of chain, in order, as the
    // constructors of a class chain register it.
    static Entity* Made(std::initializer_list<int> chain)
    {
        auto* e = new Entity();
        // The order matters: each turn overwrites the metaclass, so the entity ends up with the
        // last class of the chain while staying registered in the earlier ones. A chain ending in
        // 108 is thus counted by Live(108).
        for (int c : chain) {
            e->SetMetaClass(c);
            e->AddInstanceToClass();
        }
        e->ElementClassId(2);
        return e;
    }
    static Entity* AllocatedSet() { return Made({47, 52, 53}); }
    static Entity* OperatedResource() { return Made({81, 94, 95, 96, 105, 108}); }
    static Entity* ObjectToOperate(Entity* memory)
    {
        Entity* o = Made({81, 94, 95, 96, 105, 109});
        // The descriptor has to come first: it brings the attribute 90 that the next line writes.
        o->AddConstantDescriptor(new ResourceEntityMemory());
        o->SetEntityConstValue(90, memory);
        return o;
    }
    static Entity* Tool() { return Made({81, 94, 95, 96, 103}); }
    // Instances of class c alive now.
    static int Live(int c) { return GetMetaClass(c)->InstanceCreation() - GetMetaClass(c)->InstanceDeletion(); }
    static int Size(Entity* spec, int id)
    {
        Tableau<BasicEntity*>* t = spec->GetEntityTabVarValue(id);
        // A list that was never made counts as 0, so a size of 0 does not tell a missing list from
        // an emptied one.
        return t == nullptr ? 0 : t->size();
    }
    // The cast is unchecked and relies on the id naming one of the specification attributes. Null
    // stays null, so callers can test the result.
    static Entity* Spec(Activity* a, int id) { return static_cast<Entity*>(a->GetBasicEntityVarValue(id)); }
};

// --- links between activities and specifications --------------------------------------------------

TEST_F(PrimitiveSpecifications, ASpecificationSetOnAnActivityListsIt)
{
    // Setting a specification writes both sides of the link: the activity's attribute, and the
    // specification's list 154 of the activities using it.
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    auto* objects = new OperatedObjectSpecification();
    auto* operation = new OperationSpecification();
    auto* performers = new PerformerSpecification();
    a->SetEntityVarValue(209, objects);
    a->SetEntityVarValue(215, operation);
    a->SetEntityVarValue(216, performers);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (Entity* s : {(Entity*)objects, (Entity*)operation, (Entity*)performers}) {
        ASSERT_EQ(Size(s, 154), 1);
        EXPECT_EQ((*s->GetEntityTabVarValue(154))[0], a);
    }
    // Null is accepted and empties the activity's side.
    a->SetEntityVarValue(216, nullptr);
    EXPECT_EQ(a->GetBasicEntityVarValue(216), nullptr);
}

TEST_F(PrimitiveSpecifications, ASpecificationOnTwoActivitiesWarns)
{
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    auto* objects = new OperatedObjectSpecification();
    objects->SetInstanceName("objs");
    a->SetEntityVarValue(209, objects);
    // The trace flag is global, so it is raised only around the second link and lowered again, or
    // later tests would print warnings too.
    gTraceActivityWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { b->SetEntityVarValue(209, objects); });
    gTraceActivityWarnings = 0;
    // The expected bytes are UTF-8. The literal is split after \xa9 because a hex escape takes
    // every hex digit that follows, and the c of "cification" is one.
    EXPECT_NE(out.find("\n!!! ATTENTION : on attache la sp\xc3\xa9" "cification 'objs' \xc3\xa0 l'activit\xc3\xa9 :\n    b\n"),
              std::string::npos)
        << out;
    // The warning does not refuse the link: both activities are listed and b holds the
    // specification.
    EXPECT_EQ(Size(objects, 154), 2);
    EXPECT_EQ(Spec(b, 209), objects);
}

TEST_F(PrimitiveSpecifications, ANewOperationClassReplacesTheOperationSpecification)
{
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    // Counted before the first write, since both writes below make a specification of their own.
    int before = Live(62);
    // The activity has no operation specification yet; writing the class name on it creates one
    // that carries the name.
    a->SetStringVarValue(214, "operation");
    Entity* first = Spec(a, 215);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetStringVarValue(214)), "operation");
    // Written without the pair's monitor: the id is left to the lookup.
    EXPECT_EQ(first->GetIntVarValue(213), -9);
    EXPECT_EQ(Size(first, 154), 1);
    EXPECT_EQ(std::string(a->GetStringVarValue(214)), "operation");

    // Writing the class id makes a new specification in place of the first. Its effect is checked
    // by value and by the live count, not by comparing pointers, because a freed address may be
    // used again.
    a->SetIntVarValue(213, 75);
    Entity* second = Spec(a, 215);
    EXPECT_EQ(second->GetIntVarValue(213), 75);
    EXPECT_EQ(Size(second, 154), 1);
    EXPECT_EQ(a->GetIntVarValue(213), 75);
    // The first one was deleted: one operation specification lives.
    EXPECT_EQ(Live(62), before + 1);
}

// --- MAX specifications ------------------------------------------------------------------------------

TEST_F(PrimitiveSpecifications, MAXSpecificationsComePerformerFirst)
{
    struct Case {
        const char* name;
        int performerMode;    // 0: no performer specification
        int objectsMode;      // 0: no operated-object specification
        // The first entry also decides whether an operation specification is made at all, so a row
        // with {0, MAX} would create none.
        int requirementModes[2]; // of the operation specification's requirements (0: none)
        const char* tab;      // P performer, O operated objects
        char first;           // P, O, R (the second requirement), 0 null
    };
    // The rows separate two queries. GetMAXSpecTab looks at the performers and the operated
    // objects only; GetFirstMAXSpec goes on to the operation's requirements when neither is in
    // MAX, hence the row with an empty tab and 'R'.
    const Case cases[] = {
        {"both in MAX", MAX, MAX, {0, 0}, "PO", 'P'},
        {"operated objects only", ANYONE, MAX, {0, 0}, "O", 'O'},
        {"performers only", MAX, DISJ, {0, 0}, "P", 'P'},
        {"a requirement", SETS, ALL, {ANYONE, MAX}, "", 'R'},
        {"none and no operation specification", ANYONE, ANYONE, {0, 0}, "", 0},
        {"no specification at all", 0, 0, {0, 0}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
        Entity* performers = nullptr;
        Entity* objects = nullptr;
        Entity* requirement = nullptr;
        if (c.performerMode != 0) {
            performers = new PerformerSpecification();
            performers->SetIntConstValue(97, c.performerMode);
            a->SetEntityVarValue(216, performers);
        }
        if (c.objectsMode != 0) {
            objects = new OperatedObjectSpecification();
            objects->SetIntConstValue(97, c.objectsMode);
            a->SetEntityVarValue(209, objects);
        }
        if (c.requirementModes[0] != 0) {
            auto* operation = new OperationSpecification();
            for (int mode : c.requirementModes) {
                auto* r = new OperationResourceSpecification();
                r->SetIntConstValue(97, mode);
                operation->AddEntityValueElement(224, r);
                // Overwritten at each turn, so it ends as the second requirement, the one in MAX
                // where a row has requirements.
                requirement = r;
            }
            a->SetEntityVarValue(215, operation);
        }
        Tableau<BasicEntity*>* tab = a->GetMAXSpecTab();
        std::string letters;
        for (int i = 0; i < tab->size(); ++i) {
            ASSERT_NE((*tab)[i], nullptr);
            // An unexpected entry becomes "?", so a mismatch shows as a readable string and not as
            // an address.
            letters += (*tab)[i] == performers ? "P" : (*tab)[i] == objects ? "O" : "?";
        }
        delete tab;
        EXPECT_EQ(letters, c.tab);
        BasicEntity* expected = c.first == 'P' ? performers : c.first == 'O' ? objects : c.first == 'R' ? requirement : nullptr;
        EXPECT_EQ(a->GetFirstMAXSpec(), expected);
    }
}

// --- the model's set-up of operated objects ------------------------------------------------------

TEST_F(PrimitiveSpecifications, EachPrimitiveBelowGetsTheObjectOnce)
{
    // A is below the sequence twice (directly and in the conjunction).
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("A");
    // B is given an empty specification further down, while A and C have none, so both ways of
    // receiving the object are covered.
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("B");
    TransferActivity* c = PlanWorld::New<TransferActivity>("C");
    auto* both = PlanWorld::Holding<ActivityConjunction>("both", {b, a});
    auto* root = PlanWorld::Holding<ActivityBefore>("root", {a, both, c});
    auto* given = new OperatedObjectSpecification();
    b->SetEntityVarValue(209, given);
    Entity* object = Made({81, 94, 95, 96, 105, 109});
    // A is reached twice but must be served once: a second visit would find its list already
    // filled, which ends the run, as the death test below shows.
    root->AssignOperatedObjectToEachPrimitive(object);
    // The transfer activity counts as a primitive too and is served like the others.
    for (PrimitiveActivity* p : {(PrimitiveActivity*)a, b, (PrimitiveActivity*)c}) {
        SCOPED_TRACE(p->InstanceName());
        Entity* spec = Spec(p, 209);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->ClassId(), 61);
        ASSERT_EQ(Size(spec, 218), 1);
        EXPECT_EQ((*spec->GetEntityTabVarValue(218))[0], object);
        EXPECT_EQ(Size(spec, 154), 1);
    }
    // An existing specification is filled in place, not replaced.
    EXPECT_EQ(Spec(b, 209), given);
}

// The same fixture under another name: googletest runs suites whose names end in DeathTest before
// the others.
class PrimitiveSpecificationsDeathTest : public PrimitiveSpecifications {};

TEST_F(PrimitiveSpecificationsDeathTest, AFilledOperatedObjectListEndsTheRun)
{
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("A");
    auto* root = PlanWorld::Holding<ActivityOptional>("root", {a});
    Entity* object = Made({81, 94, 95, 96, 105, 109});
    // The first call creates the specification of A and fills its list, so that only the second
    // call meets a list that is not empty.
    root->AssignOperatedObjectToEachPrimitive(object);
    // Here the accents are single Latin-1 bytes (\xe9), unlike the UTF-8 pairs in the warning
    // above, so the two expected texts cannot share a spelling.
    ZK_EXPECT_FATAL(root->AssignOperatedObjectToEachPrimitive(object),
                    "\n!!! situation inattendue : la liste des objets op\xe9r\xe9s de 'A'\n!!! n'est pas vide.\n");
}

// --- clearing and deleting ------------------------------------------------------------------------

// A primitive whose three specifications hold a development each.
class ClearedSpecifications : public PrimitiveSpecifications {
protected:
    void SetUp() override
    {
        a = PlanWorld::New<PrimitiveActivity>("a");
        objects = new OperatedObjectSpecification();
        operation = new OperationSpecification();
        performers = new PerformerSpecification();
        a->SetEntityVarValue(209, objects);
        a->SetEntityVarValue(215, operation);
        a->SetEntityVarValue(216, performers);
        // Each specification gets one allocated set of two resources, so the tests start with
        // three sets (53) and six resources (108) from here.
        for (Entity* s : {objects, operation, performers}) {
            Entity* set = AllocatedSet();
            set->AddElementNoCheckIfNew(OperatedResource());
            set->AddElementNoCheckIfNew(OperatedResource());
            s->AddEntityValueElement(163, set);
        }
        operation->SetEntityVarValue(228, Made({71}));
        operation->AddEntityValueElement(224, new OperationResourceSpecification());
        // The quantities start away from zero so that a test can see them being reset.
        a->SetInvolvedIntQuantity(4);
        a->SetInvolvedFloatQuantity(2.5f);
        a->SetIntVarValue(200, 3);
    }
    // Kept out of SetUp because clearing treats the resources differently once an object is being
    // operated. It adds one object (109) whose memory is a tool (103).
    void Operate() { objects->AddEntityValueElement(192, ObjectToOperate(Tool())); }

    PrimitiveActivity* a = nullptr;
    Entity* objects = nullptr;
    Entity* operation = nullptr;
    Entity* performers = nullptr;
};

TEST_F(ClearedSpecifications, ClearingEmptiesTheListsAndKeepsTheSpecifications)
{
    int sets = Live(53);
    int resources = Live(108);
    a->ClearSpecifications();
    EXPECT_EQ(Spec(a, 209), objects);
    EXPECT_EQ(Spec(a, 215), operation);
    EXPECT_EQ(Spec(a, 216), performers);
    for (Entity* s : {objects, operation, performers})
        EXPECT_EQ(Size(s, 163), 0);
    // Nothing was operated: the operated-object sets went with their
    // resources; the other sets went alone.
    EXPECT_EQ(Live(53), sets - 3);
    // Six resources were allocated. The two of the operated objects' set are freed and the four of
    // the other two sets live on.
    EXPECT_EQ(Live(108), resources - 2);
    // Not in an iteration: the operation stays.
    EXPECT_NE(operation->GetBasicEntityVarValue(228), nullptr);
    EXPECT_EQ(Size(operation, 224), 1);
    EXPECT_EQ(a->GetInvolvedIntQuantity(), 0);
    EXPECT_EQ(a->GetInvolvedFloatQuantity(), 0.0f);
    EXPECT_EQ(a->GetNbInvolvedEntities(), 0);
}

TEST_F(ClearedSpecifications, ClearingWhileOperatingKeepsTheObjectsAndFreesTheOperatedOnes)
{
    // The object has to be in place before the counts are taken, as they are the reference for
    // what clearing frees.
    Operate();
    int resources = Live(108);
    int operated = Live(109);
    int tools = Live(103);
    a->ClearSpecifications();
    // All six resources survive this time, those of the operated objects' set included; without an
    // object being operated, two of them would have gone.
    EXPECT_EQ(Live(108), resources);
    EXPECT_EQ(Size(objects, 192), 0);
    EXPECT_EQ(Live(109), operated - 1);
    // The tool goes with the object that names it as its memory.
    EXPECT_EQ(Live(103), tools - 1);
}

TEST_F(ClearedSpecifications, InAnIterationTheOperationIsForgotten)
{
    // Being a son of an iteration is the only difference from the first clearing test, where
    // attribute 228 keeps its operation.
    PlanWorld::Holding<ActivityIteration>("loop", {a});
    a->ClearSpecifications();
    EXPECT_EQ(operation->GetBasicEntityVarValue(228), nullptr);
}

TEST_F(ClearedSpecifications, DeletingFreesTheSpecificationsAndWhatTheyHold)
{
    Operate();
    // Four classes for three specifications: the requirement added to list 224 of the operation is
    // a specification too and goes with it.
    int specs[] = {Live(61), Live(62), Live(63), Live(64)};
    int sets = Live(53);
    int operated = Live(109);
    // Unlike clearing, this frees the specifications themselves, and the activity's three
    // attributes have to be null afterwards so that none points to a deleted entity.
    a->DeleteSpecifications();
    for (int id : {209, 215, 216})
        EXPECT_EQ(a->GetBasicEntityVarValue(id), nullptr) << id;
    EXPECT_EQ(Live(61), specs[0] - 1);
    EXPECT_EQ(Live(62), specs[1] - 1);
    EXPECT_EQ(Live(63), specs[2] - 1);
    EXPECT_EQ(Live(64), specs[3] - 1);
    // The operated-object and performer sets; the operation's developed
    // set is its own (not freed with it).
    EXPECT_EQ(Live(53), sets - 2);
    EXPECT_EQ(Live(109), operated - 1);
}

} // namespace
