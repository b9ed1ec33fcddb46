// Entity specifications: expansion by selection and by creation, the four
// methods and their flags, the reference class, copies, the registry,
// reports and traces.

#include "kernel/attributes/EntitySpec.h"

#include <functional>
#include <string>
#include <vector>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EngineReporters.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "support/Report.h"

namespace entity_spec_test {

using zk_test::Address;
using zk_test::Banner;

constexpr int PART = 10;    // keeps an instance table
constexpr int BIN = 12;     // keeps an instance table, never instantiated
constexpr int SIZE = 40;    // int variable of parts
constexpr int WEIGHT = 41;  // float variable of parts

class Part : public Entity {
public:
    explicit Part(int size = 0)
    {
        SetMetaClass(PART);
        // Selection walks the class's instance table, so a part that skipped this step would never
        // be a candidate.
        AddInstanceToClass();
        AddVariableDescriptor(new IntVariableDescriptor(SIZE, "size"));
        AddVariableDescriptor(new FloatVariableDescriptor(WEIGHT, "weight"));
        SetIntValue(SIZE, size);
    }
};

// Factories and bodies of the model; each counts its calls.
int gCalls = 0;
Entity* PartFailingSecond(char* name)
{
    ++gCalls;
    // The second call fails whatever the name is, so this depends on gCalls being 0 at the start
    // of the test. The count includes failed calls, which lets a test tell attempts from entities
    // made.
    return gCalls == 2 || std::string(name) != "part" ? nullptr : new Part();
}
Entity* PartById(int k)
{
    ++gCalls;
    return k == PART ? new Part() : nullptr;
}
bool CountingFalse(EntitySpecMethod*)
{
    // Returning false as well as counting makes an unwanted call show up twice over: in the count
    // and in the missing candidates.
    ++gCalls;
    return false;
}
// Keeps the candidates of size 0.
bool SizeZero(EntitySpecMethod* m)
{
    ++gCalls;
    // Here 41 is the id of the method's argument that holds the candidate; it only happens to
    // equal WEIGHT. The cast relies on the specification selecting parts.
    return static_cast<Part*>(m->GetBasicEntityArgValue(41))->GetIntValue(SIZE) == 0;
}
int Two(EntitySpecMethod*) { return 2; }
BasicEntity* NewPart(EntitySpecMethod* m)
{
    // Argument 43 carries the id of the specification's reference class.
    return m->GetIntArgValue(43) == PART ? new Part() : nullptr;
}
// The list instantiator answers this table.
Tableau<BasicEntity*>* gList = nullptr;
// The table answered becomes the specification's expansion itself, not a copy of it, so gList is
// no longer the caller's to delete after an Expand.
Tableau<BasicEntity*>* AnswerList(EntitySpecMethod* m)
{
    ++gCalls;
    EXPECT_EQ(m->GetIntArgValue(43), PART);
    return gList;
}
Tableau<BasicEntity*>* AnswerNull(EntitySpecMethod*) { return nullptr; }
Tableau<BasicEntity*>* AnswerNewTable(EntitySpecMethod*) { return new Tableau<BasicEntity*>(); }
// Answers the table the entity specification holds.
Tableau<BasicEntity*>* AnswerOwnExpansion(EntitySpecMethod* m)
{
    return m->DescribedEntitySpec()->GetExpansion();
}

class EntitySpecs : public ::testing::Test {
protected:
    void SetUp() override
    {
        zk_test::OpenDescriptorWorld();
        CreateMetaClass(PART, "part")->SetParentClassId(ZK_ENTITY);
        CreateMetaClass(BIN, "bin")->SetParentClassId(ZK_ENTITY);
        SetHierarchy();
        gCalls = 0;
        // The factories are global and would otherwise stay set from one test to the next. Both
        // start unset, and a test that creates entities by factory assigns the one it needs.
        Assign_App_NewEntityFromStringFunction(nullptr);
        Assign_App_NewEntityFromIdFunction(nullptr);
    }
    void TearDown() override
    {
        // The specifications go before the entities their expansions point to. Each deletion
        // shortens the table, so index 0 is always the next one.
        while (EntitySpec::mpInstanceTab.size() > 0)
            delete EntitySpec::mpInstanceTab[0];
        for (BasicEntity* e : made)
            e->DeleteInDepth();
        zk_test::CloseDescriptorWorld();
    }
    // Ten parts; those at the given positions have size 1, the others 0.
    void MakeParts(const std::vector<int>& ones)
    {
        for (int i = 0; i < 10; ++i)
            parts.push_back(new Part(0));
        for (int i : ones)
            static_cast<Part*>(parts[i])->SetIntValue(SIZE, 1);
        // The same pointers are kept twice for two purposes: parts gives the positions the tests
        // compare, and made is the list that gets deleted. Nothing may be deleted through parts.
        made.insert(made.end(), parts.begin(), parts.end());
    }
    // The positions of the expansion's entities among the parts.
    std::vector<int> Positions(EntitySpec& s)
    {
        std::vector<int> at;
        Tableau<BasicEntity*>& t = *s.GetExpansion();
        for (int i = 0; i < t.size(); ++i) {
            // A -1 in the result marks an entity that is not among the parts, so such an entity
            // fails the comparison instead of being left out. The call to GetExpansion above also
            // removes engine-managed entities from the expansion.
            int p = -1;
            for (size_t j = 0; j < parts.size(); ++j)
                if (parts[j] == t[i])
                    p = int(j);
            at.push_back(p);
        }
        return at;
    }
    // Entities the entity specification created, deleted at the end.
    void Adopt(EntitySpec& s)
    {
        // This must run after Expand and before the specification goes away. The specification
        // does not delete what it made, so an entity not adopted would be left over after the
        // test.
        for (int i = 0; i < s.ExpandedTabSize(); ++i)
            made.push_back((*s.GetExpansion())[i]);
    }
    std::vector<BasicEntity*> parts;
    std::vector<BasicEntity*> made;
};
using EntitySpecsDeathTest = EntitySpecs;

TEST_F(EntitySpecs, SelectionCases)
{
    MakeParts({1, 4, 5, 8});
    // The order 7, 0, 3 differs from the order of the instance table, so the test sees that the
    // answered order is kept.
    gList = new Tableau<BasicEntity*>();
    gList->push_back(parts[7]);
    gList->push_back(parts[0]);
    gList->push_back(parts[3]);
    struct Case {
        const char* what;
        std::function<void(EntitySpec&)> setUp;
        std::vector<int> expected;
        int calls; // bodies run
    };
    const std::vector<Case> cases = {
        {"NFIRST 3 over ten where the 2nd, 5th, 6th and 9th pass",
         [](EntitySpec& s) {
             // The bound counts entities that pass, not candidates examined: positions 1, 4, 5 and
             // 8 have size 1, and the third one found, 5, ends the selection before 8.
             s.SetQuantificatorId(NFIRST);
             s.IntQuantity(3);
             s.AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 1));
             s.AssignSelectorPredicate(gAlwaysTrue);
         },
         {1, 4, 5}, 0},
        {"a body given on method 51 with the flag 0 keeps every passing candidate uncalled",
         [](EntitySpec& s) {
             // Giving the body straight to the method object leaves the specification's flag at 0,
             // unlike AssignSelectorPredicate. The body is therefore never run, and the six parts
             // whose size is not 1 all stay.
             static_cast<EntitySpecPredicate*>(s.GetMethod(51))->AssignBody(CountingFalse);
             s.AddDescValueSpec(new DescIntValueSpec(SIZE, NOT_IN, 1));
         },
         {0, 2, 3, 6, 7, 9}, 0},
        {"an assigned selector is asked for each candidate that passes",
         [](EntitySpec& s) {
             // Sizes 0 and 1 both satisfy the value specification, so all ten parts reach the
             // selector: ten calls, of which the six parts of size 0 are kept.
             s.AssignSelectorPredicate(SizeZero);
             s.AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 0, 1));
         },
         {0, 2, 3, 6, 7, 9}, 10},
        {"the quantity evaluator bounds an NFIRST without quantity",
         [](EntitySpec& s) {
             // No IntQuantity is given, so the bound comes from the evaluator: Two answers 2, and
             // the first two parts are kept.
             s.SetQuantificatorId(NFIRST);
             s.AssignQuantityEvaluator(Two);
             s.AssignSelectorPredicate(gAlwaysTrue);
         },
         {0, 1}, 0},
        {"an evaluator flag without a body counts as unset",
         [](EntitySpec& s) {
             // Without a quantity and without an evaluator body there is no bound, and a selection
             // by NFIRST then returns all four parts of size 1. Creation treats the same situation
             // as an error.
             s.SetQuantificatorId(NFIRST);
             s.AssignQuantityEvaluator(nullptr);
             s.AssignSelectorPredicate(gAlwaysTrue);
             s.AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 1));
         },
         {1, 4, 5, 8}, 0},
        {"the list instantiator's table is the expansion, beyond the bound and the value specifications",
         [](EntitySpec& s) {
             // Selection with these settings would give position 1 alone. The answered table holds
             // three parts of size 0, and all of them stay, so neither the bound nor the value
             // specification filters it.
             s.SetQuantificatorId(NFIRST);
             s.IntQuantity(1);
             s.AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 1));
             s.AssignEntityListInstantiator(AnswerList);
         },
         {7, 0, 3}, 1},
        {"a list-instantiator flag without a body counts as unset",
         [](EntitySpec& s) {
             // Selection takes over as if no list instantiator had been assigned, and gives the
             // four parts of size 1.
             s.AssignEntityListInstantiator(nullptr);
             s.AssignSelectorPredicate(gAlwaysTrue);
             s.AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 1));
         },
         {1, 4, 5, 8}, 0},
    };
    for (const Case& c : cases) {
        EntitySpec s(PART);
        c.setUp(s);
        // The count is reset after the setup, so it covers the bodies run by Expand alone.
        gCalls = 0;
        s.Expand();
        EXPECT_EQ(Positions(s), c.expected) << c.what;
        EXPECT_EQ(gCalls, c.calls) << c.what;
        // The list's table became the entity specification's: take it back.
        if (s.GetExpansion() == gList) {
            // The copy has to come first: the Expand with AnswerNull below makes the specification
            // let go of the table it holds, and gList must by then point to a table that belongs
            // to the test again. The next row needs the same three entries.
            gList = new Tableau<BasicEntity*>(*gList);
            s.AssignEntityListInstantiator(AnswerNull);
            s.Expand();
        }
    }
    delete gList;
}

TEST_F(EntitySpecs, ClassesWithoutInstanceTableGiveAnEmptyExpansion)
{
    // No class is registered under 50. Expansion treats this as having no candidates and reports
    // nothing, even though no selector was assigned.
    EntitySpec unregistered(50);
    unregistered.Expand();
    EXPECT_EQ(unregistered.ExpandedTabSize(), 0);
    EntitySpec entities(ZK_ENTITY); // counts its instances, lists none
    Entity e;
    entities.Expand();
    EXPECT_EQ(entities.ExpandedTabSize(), 0);
}

TEST_F(EntitySpecsDeathTest, SelectionWithoutSelectorBodyIsReportedEvenOnAnEmptyTable)
{
    // The missing body is reported before any candidate is looked at, so an empty instance table
    // does not hide the mistake. The class name in the report is blank because the specification
    // was given an id only.
    EntitySpec s(BIN);
    ZK_EXPECT_FATAL_REPORT(s.Expand(), "NoReturnInstanceProcedure",
                           "Une spécification d'ensemble d'entités de classe  et visant 12\n    n'a été "
                           "dotée ni d'un prédicat de sélection ni d'une fonction qui crée une liste d'entité.");
}

TEST_F(EntitySpecs, TheReferenceClassIsResolvedFromItsNameOnce)
{
    MakeParts({});
    EntitySpec s;
    s.ReferenceClassName("part");
    // Until something needs the id, ReferenceClassId answers the unset mark -9. Expand looks the
    // name up and stores the result, after which the same call answers 10.
    EXPECT_EQ(s.ReferenceClassId(), -9);
    s.AssignSelectorPredicate(gAlwaysTrue);
    s.Expand();
    EXPECT_EQ(s.ReferenceClassId(), PART);
    EXPECT_EQ(s.ExpandedTabSize(), 10);
}

TEST_F(EntitySpecsDeathTest, AnUnknownReferenceIsReported)
{
    // A name alone is not enough: no class is registered as "gear", so the lookup fails. The
    // report differs from the one for a specification that has neither name nor id.
    EntitySpec named;
    named.ReferenceClassName("gear");
    ZK_EXPECT_FATAL(named.Expand(), Banner("NoInformationForReferenceClass") +
                                        "\n!!! Recherche infructueuse du symbole de la classe de référence \n"
                                        "    de la spécification d'ensemble d'entités 'entitySpec'.\n"
                                        "    Parce que le nom de classe de référence a été attribué ('gear'), \n"
                                        "    mais le symbole ne peut être inféré parce qu'aucune instance n'a "
                                        "encore été créée.");
    EntitySpec nameless;
    ZK_EXPECT_FATAL(nameless.GetReferenceClassId(),
                    Banner("NoInformationForReferenceClass") +
                        "\n!!! Recherche infructueuse du symbole de la classe de référence \n"
                        "    de la spécification 'entitySpec'.\n    Parce que ni symbole ni nom de classe de "
                        "référence n'ont été attribués à la spécification.");
    // With an entity as second argument, the same report gains a last line naming that entity.
    Entity x;
    ZK_EXPECT_FATAL(NoInformationForReferenceClass(&nameless, &x),
                    "n'ont été attribués à la spécification.\n    Entité concernée : '" +
                        std::string(x.InstanceName()) + "'");
}

TEST_F(EntitySpecs, CreationMakesItsAttemptsAndDrawsValues)
{
    Assign_App_NewEntityFromStringFunction(PartFailingSecond);
    EntitySpec s;
    s.ReferenceClassName("part");
    s.SetMode(INSTANTIATE);
    s.SetQuantificatorId(NFIRST);
    // For a creation the quantity bounds the attempts, not the entities made: four calls are made,
    // the second answers null and is not retried, so three parts result.
    s.IntQuantity(4);
    s.AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 5, 7));
    s.AddDescValueSpec(new DescFloatValueSpec(WEIGHT, IN, 2.0f, 3.0f));
    s.Expand();
    // Adopting comes before the checks, because a failing ASSERT leaves the test at once and the
    // parts would not be deleted.
    Adopt(s);
    EXPECT_EQ(gCalls, 4);
    ASSERT_EQ(s.ExpandedTabSize(), 3);
    for (int i = 0; i < 3; ++i) {
        Part* p = static_cast<Part*>((*s.GetExpansion())[i]);
        // The bounds of a value specification are themselves allowed values, so 5 and 7 are valid
        // draws.
        EXPECT_GE(p->GetIntValue(SIZE), 5);
        EXPECT_LE(p->GetIntValue(SIZE), 7);
        EXPECT_GE(p->GetFloatValue(WEIGHT), 2.0f);
        EXPECT_LE(p->GetFloatValue(WEIGHT), 3.0f);
    }
}

TEST_F(EntitySpecs, CreationWithoutReferenceNameUsesTheFactoryBySymbol)
{
    EntitySpec s(PART);
    s.SetMode(INSTANTIATE);
    s.SetQuantificatorId(NFIRST);
    s.IntQuantity(2);
    // Unset, the factory answers null: every attempt is skipped.
    s.Expand();
    EXPECT_EQ(s.ExpandedTabSize(), 0);
    Assign_App_NewEntityFromIdFunction(PartById);
    s.Expand();
    Adopt(s);
    EXPECT_EQ(s.ExpandedTabSize(), 2);
    // Only PartById counts, so the first Expand, made while no factory was set, adds nothing to
    // the 2.
    EXPECT_EQ(gCalls, 2);
}

TEST_F(EntitySpecs, CreationThroughTheInstantiatorAndTheListInstantiator)
{
    // The type of the body selects the constructor: one that answers an entity puts the
    // specification in creation mode without a call to SetMode.
    EntitySpec single(PART, NFIRST, 3, NewPart, nullptr, nullptr);
    EXPECT_EQ(single.GetMode(), INSTANTIATE);
    single.Expand();
    Adopt(single);
    EXPECT_EQ(single.ExpandedTabSize(), 3);

    gList = new Tableau<BasicEntity*>();
    gList->push_back(new Part());
    gList->push_back(new Part());
    made.push_back((*gList)[0]);
    made.push_back((*gList)[1]);
    // The quantity 1 does not cut the list: both parts stay. Unlike in a selection, the value
    // specification is written into the listed parts, so both get size 8 instead of being filtered
    // by it.
    EntitySpec listed(PART, NFIRST, 1, AnswerList, nullptr, nullptr);
    listed.AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 8));
    listed.Expand();
    // The expansion is the very table that was answered. It belongs to the specification from here
    // on, so this test does not delete gList.
    ASSERT_EQ(listed.GetExpansion(), gList);
    EXPECT_EQ(static_cast<Part*>((*gList)[0])->GetIntValue(SIZE), 8);
    EXPECT_EQ(static_cast<Part*>((*gList)[1])->GetIntValue(SIZE), 8);
}

TEST_F(EntitySpecsDeathTest, UnboundedCreationIsReportedBeforeTheFirstAttempt)
{
    Assign_App_NewEntityFromIdFunction(PartById);
    EntitySpec all(PART);
    // Nothing but the mode is set, so the quantity is still the unset -9 and the quantifier is
    // ALLENT, shown as 2 in the report. Creation needs a finite number of attempts, and neither
    // ALLENT nor an unset quantity gives one.
    all.SetMode(INSTANTIATE);
    ZK_EXPECT_FATAL_REPORT(all.Expand(), "BadQuantitySpecification",
                           "avec un effectif incorrect (-9) pour le quantificateur 2");
    EntitySpec none(PART);
    none.SetMode(INSTANTIATE);
    none.SetQuantificatorId(NFIRST);
    // A null evaluator counts as none, so the quantity is still -9 although NFIRST is set.
    none.AssignQuantityEvaluator(nullptr);
    ZK_EXPECT_FATAL_REPORT(none.Expand(), "BadQuantitySpecification",
                           "avec un effectif incorrect (-9) pour le quantificateur 1");
    EXPECT_EQ(gCalls, 0);
}

TEST_F(EntitySpecsDeathTest, AnInstantiatorFlagWithoutBodyIsReported)
{
    // The cast chooses among the constructors that take different kinds of body; a bare nullptr
    // would fit more than one of them. Class, quantifier and quantity are all valid, which leaves
    // the missing body as the only thing to report.
    EntitySpec s(PART, NFIRST, 2, static_cast<EntitySpec::InstantiatorBody>(nullptr), nullptr, nullptr);
    ZK_EXPECT_FATAL_REPORT(s.Expand(), "NoInstantiationProcedure",
                           "n'a pas été dotée d'une fonction qui crée une entité ou une liste d'entités.");
}

TEST_F(EntitySpecsDeathTest, ConstructorsCheckTheQuantity)
{
    // NFIRST needs a quantity of at least 1 and ALLENT takes none: 0 and -1 are refused with the
    // first, and 3 is refused with the second. The check is made in the constructor, before any
    // Expand.
    ZK_EXPECT_FATAL_REPORT(EntitySpec(PART, NFIRST, 0, gAlwaysTrue, nullptr, nullptr), "BadQuantitySpecification",
                           "effectif incorrect (0) pour le quantificateur 1");
    ZK_EXPECT_FATAL_REPORT(EntitySpec(PART, ALLENT, 3, NewPart, nullptr, nullptr), "BadQuantitySpecification",
                           "effectif incorrect (3) pour le quantificateur 2");
    ZK_EXPECT_FATAL_REPORT(EntitySpec(PART, NFIRST, -1, AnswerList, nullptr, nullptr),
                           "BadQuantitySpecification", "effectif incorrect (-1) pour le quantificateur 1");
    // An evaluator supplies the bound later, so the quantity 0 is accepted with NFIRST here.
    EntitySpec evaluated(PART, NFIRST, 0, gAlwaysTrue, Two, nullptr);
    EXPECT_EQ(evaluated.GetQuantificatorId(), NFIRST);
    EntitySpec all(PART, ALLENT, 0, gAlwaysTrue, nullptr, nullptr);
    EXPECT_EQ(all.GetMode(), RETURN_INSTANCES);
}

TEST_F(EntitySpecs, ListAnswersReplaceTheExpansionTable)
{
    EntitySpec s(PART);
    s.AssignEntityListInstantiator(AnswerNull);
    s.Expand();
    // A null answer leaves an empty table, so callers can read the expansion after Expand without
    // testing it for null.
    ASSERT_NE(s.GetExpansion(), nullptr);
    EXPECT_EQ(s.ExpandedTabSize(), 0);
    // The table answered again is kept, a new one replaces the old.
    s.AssignEntityListInstantiator(AnswerOwnExpansion);
    // The specification has to compare the answer with the table it already holds. Releasing the
    // old table without that comparison would leave the expansion pointing to freed memory when
    // both are the same.
    Tableau<BasicEntity*>* before = s.GetExpansion();
    s.Expand();
    EXPECT_EQ(s.GetExpansion(), before);
    s.AssignEntityListInstantiator(AnswerNewTable);
    s.Expand();
    s.Expand();
    EXPECT_EQ(s.ExpandedTabSize(), 0);
}

TEST_F(EntitySpecs, GetExpansionDropsEngineManagedEntities)
{
    MakeParts({});
    static_cast<Part*>(parts[2])->IsEngineManaged(1);
    static_cast<Part*>(parts[7])->IsEngineManaged(1);
    EntitySpec s(PART);
    s.AssignSelectorPredicate(gAlwaysTrue);
    s.Expand();
    // The order of these three checks matters. Expand collects all ten parts, and ExpandedTabSize
    // only counts them. Positions calls GetExpansion, which removes parts 2 and 7 from the stored
    // table, so the same count answers 8 afterwards.
    EXPECT_EQ(s.ExpandedTabSize(), 10);
    EXPECT_EQ(Positions(s), (std::vector<int>{0, 1, 3, 4, 5, 6, 8, 9}));
    EXPECT_EQ(s.ExpandedTabSize(), 8);
}

TEST_F(EntitySpecsDeathTest, MethodsAreIndexedAndRunByTheirBodies)
{
    EntitySpec s(PART);
    ASSERT_EQ(s.MethodTab().size(), 4);
    const int ids[] = {51, 52, 53, 54};
    const char* names[] = {"selectorPredicate", "entityInstantiator", "entityListInstantiator",
                           "quantityEvaluator"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.MethodTab()[i]->ClassSymbol(), ids[i]);
        // The dual table maps a method id to its position in the method table: 51 gives 0, 54
        // gives 3. The order of the four methods is therefore fixed.
        EXPECT_EQ(s.DualMethodTab()[ids[i]], i);
        EXPECT_EQ(s.GetMethod(names[i]), s.MethodTab()[i]);
        EXPECT_EQ(static_cast<EntitySpecMethod*>(s.MethodTab()[i])->DescribedEntitySpec(), &s);
    }
    EXPECT_EQ(s.GetMethod("absent"), nullptr);
    // Adding a held method again keeps its own position.
    s.AddMethod(s.GetMethod(52));
    EXPECT_EQ(s.MethodTab().size(), 4);
    EXPECT_EQ(s.DualMethodTab()[52], 1);
    // Methods of other owners are ignored.
    IntEntityMethod other(55, "other");
    s.AddMethod(&other);
    EXPECT_EQ(s.MethodTab().size(), 4);
    // The id serves as an index into the dual table, so a method still carrying the unset id -9
    // cannot be added.
    IntEntitySpecMethod unnumbered; // id -9
    ZK_EXPECT_FATAL_REPORT(s.AddMethod(&unnumbered), "TabIndexOutOfRange", "Dans 'EntitySpec::AddMethod'");

    s.AssignQuantityEvaluator(Two);
    EXPECT_EQ(s.ExecIntCoreMethod(54), 2);
    // Only method 54 has been given a body so far. The quotes in the report are empty because this
    // specification has no class name.
    ZK_EXPECT_FATAL_REPORT(s.ExecCorePredicate(51), "MethodWithoutBody",
                           "Exécution ('EntitySpec::ExecCorePredicate') de la méthode 'selectorPredicate' de "
                           "la spécification d'ensemble d'entités '' (" +
                               Address(&s) + "),\n    alors qu'aucun corps ne lui a été affecté.");
    ZK_EXPECT_FATAL_REPORT(s.GetMethod(55), "TabIndexOutOfRange", "Dans 'EntitySpec::GetMethod', accès à l'indice");
    ZK_EXPECT_FATAL_REPORT(s.ExecEntityCoreMethod(50), "TabIndexOutOfRange",
                           "Dans 'EntitySpec::ExecEntityCoreMethod'");
}

TEST_F(EntitySpecs, ACopyOwnsCopiesOfItsValueSpecificationsAndMethods)
{
    MakeParts({3});
    // Constructions minus destructions gives the value specifications now alive. Taking it as a
    // baseline keeps the test independent of what ran before.
    int valueSpecs = DescValueSpec::_nbConst - DescValueSpec::_nbDest;
    EntitySpec* s = new EntitySpec(PART);
    s->ClassName("spares");
    // No part has size 2, so the text specification (whose attribute parts
    // lack) is never read.
    s->AddDescValueSpec(new DescIntValueSpec(SIZE, IN, 2));
    s->AddDescValueSpec(new DescStringValueSpec(SIZE + 5, IN, strdup("x")));
    s->AssignSelectorPredicate(SizeZero);
    s->Expand();
    EntitySpec* copy = new EntitySpec(*s);
    EXPECT_STREQ(copy->ClassName(), "spares");
    EXPECT_EQ(copy->ReferenceClassId(), PART);
    EXPECT_EQ(copy->ExpandedTabSize(), 0);
    // Two belong to the source and two to the copy, hence 4. If the pointers were shared, the
    // difference would be 2 and deleting both owners would free each one twice.
    EXPECT_EQ(DescValueSpec::_nbConst - DescValueSpec::_nbDest, valueSpecs + 4);
    // The copied method must point back to the copy, because a body reaches its specification
    // through DescribedEntitySpec.
    EXPECT_EQ(static_cast<EntitySpecMethod*>(copy->GetMethod(51))->DescribedEntitySpec(), copy);
    EXPECT_EQ(EntitySpec::mInstanceNumber, 2);
    // The source goes first: the copy's specifications are its own.
    delete s;
    gCalls = 0;
    copy->Expand();
    EXPECT_EQ(gCalls, 0); // no candidate passes the value specifications
    EXPECT_EQ(copy->ExpandedTabSize(), 0);
    delete copy;
    EXPECT_EQ(DescValueSpec::_nbConst - DescValueSpec::_nbDest, valueSpecs);
    EXPECT_EQ(EntitySpec::_nbConst, EntitySpec::_nbDest);
    EXPECT_EQ(EntitySpec::mInstanceNumber, 0);
}

TEST_F(EntitySpecsDeathTest, TheRegistryListsEverySpecification)
{
    EntitySpec a;
    EntitySpec* b = new EntitySpec(PART);
    // Specifications register themselves on construction, in that order. Deleting b shortens the
    // table, so index 1 becomes an error.
    EXPECT_EQ(EntitySpec::GetInstance(0), &a);
    EXPECT_EQ(EntitySpec::GetInstance(1), b);
    delete b;
    EXPECT_EQ(EntitySpec::mInstanceNumber, 1);
    ZK_EXPECT_FATAL_REPORT(EntitySpec::GetInstance(1), "TabIndexOutOfRange", "Dans 'EntitySpec::GetInstance'");
    // Installing the classes empties the registry without deleting (the
    // metaclasses it forgets are the test's to delete).
    Tableau<MetaClass*> forgotten = gMetaClassTab;
    // The table of metaclass pointers is copied before this call, since afterwards the global
    // table no longer leads to the old classes and they could not be deleted.
    Z_InstallMetaClasses();
    for (int i = 0; i < forgotten.size(); ++i)
        delete forgotten[i];
    EXPECT_EQ(EntitySpec::mpInstanceTab.size(), 0);
    EXPECT_EQ(EntitySpec::mInstanceNumber, 0);
    ZK_EXPECT_FATAL_REPORT(EntitySpec::RemoveInstance(&a), "InexistantInstance", "EntitySpec::RemoveInstance");
    // The specification a is still alive and its destructor will remove it from the registry, so
    // it has to be listed again; otherwise leaving the test would raise the report checked just
    // above.
    EntitySpec::AddInstance(&a);
}

TEST_F(EntitySpecs, Traces)
{
    g_ZK_TraceNewDelMode = 1;
    EntitySpec* s = nullptr;
    std::string made = zk_test::CaptureStdout([&] { s = new EntitySpec(PART); });
    // Only the start of the output is compared, since the specification's methods write lines of
    // their own after it. A position of 0 means that the specification's line comes first.
    EXPECT_EQ(made.find("\n+Construction de la EntitySpec " + Address(s) + " sur la classe 10\n+"), 0u) << made;
    EntitySpec* copy = nullptr;
    std::string copied = zk_test::CaptureStdout([&] { copy = new EntitySpec(*s); });
    EXPECT_EQ(copied.find("\n++copy construction d'une EntitySpec part " + Address(copy) + " <- " + Address(s)), 0u)
        << copied;
    std::string gone = zk_test::CaptureStdout([&] { delete copy; });
    EXPECT_EQ(gone.find("\n-Destruction de la EntitySpec " + Address(copy)), 0u) << gone;
    EntitySpec unresolved;
    unresolved.ReferenceClassName("part");
    // The earlier copy was deleted above, so the variable can be used again. The class shows as
    // "part" both when the source knows only its id and when it knows only its name.
    copied = zk_test::CaptureStdout([&] { copy = new EntitySpec(unresolved); });
    EXPECT_EQ(copied.find("\n++copy construction d'une EntitySpec part "), 0u) << copied;
    // Tracing stops before the local specification is destroyed. The first specification and the
    // last copy are left to TearDown, which deletes whatever is still registered.
    g_ZK_TraceNewDelMode = 0;
}

} // namespace entity_spec_test
