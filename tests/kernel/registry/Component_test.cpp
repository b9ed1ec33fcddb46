/*
 * Checks how components are plugged into the class slots of a composite entity, and how they are
 * looked up, moved and removed. The fixture supplies a composite with two empty slots, and the
 * tests change it from the composite's side or through the component's SetSuperEntity. Plugging
 * links both sides, the slot to the component and the component to its composite, so many tests
 * end by passing the entities involved to StructureViolation, which gives an empty string when the
 * links agree. Misuse ends the run with a named report, and those cases stand in the
 * ComponentsDeathTest suite.
 */
#include "kernel/registry/BasicEntityFixture_test.h"

using namespace zk_test;

// A composite with slots declared for machine (10), then lathe (11): lathe is
// a child of machine, miniLathe (13) a child of lathe, drill (12) a child of
// machine.
class Components : public EntityWorld {
protected:
    void SetUp() override
    {
        EntityWorld::SetUp();
        // The first entity of the test, which is why the reports below call it workshop_1.
        cell = new Thing(WORKSHOP);
        // The order of declaration fixes the slot numbers: machine gets slot 0 and lathe slot 1.
        cell->AddComponentClassId(MACHINE);
        cell->AddComponentClassId(LATHE);
    }
    int SlotOf(BasicEntity* c) { return Peek::Slots(cell).position(c); }
    BasicEntity* cell;
};

// A slot declared for the component's own class wins wherever it stands. Without one, the slots
// are tried in declaration order and the first ancestor is taken, not the nearest: miniLathe goes
// to machine's slot 0 although its direct parent lathe has slot 1.
TEST_F(Components, SlotRuleExactClassFirstThenFirstAncestorSlot)
{
    struct Case {
        int cls;
        int slot;
    } cases[] = {
        {LATHE, 1},      // its own slot
        {MACHINE, 0},    // its own slot
        {DRILL, 0},      // first slot declared for an ancestor
        {MINI_LATHE, 0}, // machine's slot comes before lathe's
    };
    for (const Case& c : cases) {
        // A new composite per case, because machine, drill and miniLathe would all compete for
        // slot 0 of a shared one.
        BasicEntity* composite = new Thing(WORKSHOP);
        composite->AddComponentClassId(MACHINE);
        composite->AddComponentClassId(LATHE);
        BasicEntity* x = new Thing(c.cls);
        composite->AddComponent(x);
        EXPECT_EQ(Peek::Slots(composite).position(x), c.slot) << c.cls;
        EXPECT_EQ(x->GetSuperEntity(), composite);
        EXPECT_EQ(x->GetBasicSuperEntity(), composite);
        EXPECT_EQ(StructureViolation({composite, x}), "");
    }
}

// The death tests of Components, run apart without leak checking.
using ComponentsDeathTest = Components;

// Plugging accepts a descendant of the slot's class, but lookup by class id does not work the same
// way round. The only slot is declared for machine, so asking for MACHINE finds the lathe, while
// asking for LATHE is reported as an undeclared class even though a lathe sits there. Lookup by
// the name "lathe" does find it.
TEST_F(ComponentsDeathTest, AComponentOfAChildClassInTheOnlyAncestorSlot)
{
    BasicEntity* composite = new Thing(WORKSHOP);
    composite->AddComponentClassId(MACHINE);
    BasicEntity* lathe = new Thing(LATHE);
    composite->AddComponent(lathe);
    EXPECT_EQ(composite->GetComponent(MACHINE), lathe);
    EXPECT_EQ(composite->GetComponent("lathe"), lathe);
    EXPECT_EQ(composite->GetBasicComponent("machine"), lathe);
    ZK_EXPECT_FATAL(composite->GetComponent(LATHE), zk_test::Banner("BadComponentClassId"));
}

// Lookup by class id also accepts a slot declared for a descendant of the class asked for. Here
// the only slot is lathe's, and both machine and class 0 lead to it.
TEST_F(Components, GetComponentOfAnAncestorClassFindsTheSlotOfADescendant)
{
    BasicEntity* composite = new Thing(WORKSHOP);
    composite->AddComponentClassId(LATHE);
    BasicEntity* lathe = new Thing(LATHE);
    composite->AddComponent(lathe);
    EXPECT_EQ(composite->GetComponent(MACHINE), lathe);
    EXPECT_EQ(composite->GetComponent(0), lathe);
}

// With 0 as second argument the lookup stays silent. An empty slot and an undeclared class both
// give null, so the caller cannot tell them apart.
TEST_F(Components, GetComponentWithoutReportGivesNull)
{
    EXPECT_EQ(cell->GetComponent(LATHE, 0), nullptr);  // empty slot
    EXPECT_EQ(cell->GetComponent(LINE, 0), nullptr);   // undeclared class
}

// With reporting on, which is the default, the two cases get different reports:
// NotYetPluggedComponent for a declared but empty slot, BadComponentClassId for a class without a
// slot. An unknown name and the name of a class without a slot share BadComponentName.
TEST_F(ComponentsDeathTest, ComponentLookupReports)
{
    ZK_EXPECT_FATAL(cell->GetComponent(LATHE), zk_test::Banner("NotYetPluggedComponent"));
    ZK_EXPECT_FATAL(cell->GetComponent(LINE), zk_test::Banner("BadComponentClassId"));
    ZK_EXPECT_FATAL_REPORT(cell->GetComponent(LATHE, 1), "NotYetPluggedComponent",
        "Ce composant n'a pas encore été installé.");
    ZK_EXPECT_FATAL(cell->GetComponent("line"), zk_test::Banner("BadComponentName"));
    ZK_EXPECT_FATAL_REPORT(cell->GetComponent("nothing"), "BadComponentName", "composant de nom nothing");
}

TEST_F(Components, AnEmptySlotByNameIsNullWithoutReport)
{
    // Unlike the lookup by class id, the lookup by name does not report a declared slot that is
    // still empty.
    EXPECT_EQ(cell->GetComponent("lathe"), nullptr);
}

TEST_F(ComponentsDeathTest, ComponentAccessOnASetEndsTheRun)
{
    BasicEntity set;
    // Declaring an element class turns the entity into a set. From then on both table forms and
    // both lookups end the run instead of giving an empty result.
    set.ElementClassId(MACHINE);
    ZK_EXPECT_FATAL_REPORT(set.GetComponentTab(), "UnAuthorizedAccessToComponent",
        "Tentative d'accès au composant 'BasicEntity::GetComponentTab()'");
    Tableau<BasicEntity*> t;
    ZK_EXPECT_FATAL_REPORT(set.GetComponentTab(t), "UnAuthorizedAccessToComponent",
        "'BasicEntity::GetComponentTab(tab)'");
    ZK_EXPECT_FATAL_REPORT(set.GetComponent(MACHINE), "UnAuthorizedAccessToComponent",
        "Tentative d'accès au composant de classe '10'");
    ZK_EXPECT_FATAL_REPORT(set.GetComponent("machine"), "UnAuthorizedAccessToComponent",
        "'BasicEntity::GetComponentTab(nom)'");
}

// An entity with neither elements nor components declared is not a set, so the table is simply
// empty and nothing is reported.
TEST_F(Components, APlainEntityHasAnEmptyComponentTable)
{
    BasicEntity plain;
    EXPECT_EQ(plain.GetComponentTab().size(), 0);
}

// The steps build on each other: lathe stays in cell's slot 1 throughout, and each later call
// conflicts with that state in a different way.
TEST_F(ComponentsDeathTest, PluggingReports)
{
    BasicEntity* lathe = new Thing(LATHE);
    cell->AddComponent(lathe);
    // The same component twice into the same entity.
    ZK_EXPECT_FATAL(cell->AddComponent(lathe), zk_test::Banner("ComponentAlreadyPlugged"));
    // A second one for an occupied slot.
    BasicEntity* other = new Thing(LATHE);
    // Slot 0 is empty and would accept a lathe as a child of machine, but the exact slot is chosen
    // first. Since it is occupied, the call is reported and does not fall back to slot 0.
    ZK_EXPECT_FATAL_REPORT(cell->AddComponent(other), "ComponentAlreadyPlugged", "occupe déjà cette position.");
    // No slot for the class.
    BasicEntity* line = new Thing(LINE);
    // The class line has no slot of its own here, and neither declared class is an ancestor of it.
    ZK_EXPECT_FATAL(cell->AddComponent(line), zk_test::Banner("BadSubEntityClass"));
    // Plugged elsewhere.
    BasicEntity* second = new Thing(WORKSHOP);
    // The lathe slot of second is free, so the report can only come from the link lathe already
    // has to cell.
    second->AddComponentClassId(LATHE);
    ZK_EXPECT_FATAL(second->AddComponent(lathe), zk_test::Banner("ComponentPluggedElsewhere"));
    // Removing what the slot does not hold.
    ZK_EXPECT_FATAL(cell->RemoveComponent(other), zk_test::Banner("BadSubEntityClass"));
}

TEST_F(Components, RemoveComponentFreesItForAnotherComposite)
{
    BasicEntity* lathe = new Thing(LATHE);
    cell->AddComponent(lathe);
    cell->RemoveComponent(lathe);
    // Removal has to clear three things: the component's link to its composite, its plugged mark
    // and the slot itself.
    EXPECT_EQ(lathe->GetSuperEntity(), nullptr);
    EXPECT_EQ(Peek::IsPlugged(lathe), 0);
    EXPECT_EQ(cell->GetComponent(LATHE, 0), nullptr);
    BasicEntity* second = new Thing(WORKSHOP);
    second->AddComponentClassId(LATHE);
    // AddComponent refuses a component that is still attached elsewhere, so this call also proves
    // that the removal was complete.
    second->AddComponent(lathe);
    EXPECT_EQ(lathe->GetSuperEntity(), second);
    EXPECT_EQ(StructureViolation({cell, second, lathe}), "");
}

TEST_F(Components, ReplaceComponentSwapsTheOccupantAndKeepsBothSidesLinked)
{
    BasicEntity* first = new Thing(LATHE);
    BasicEntity* next = new Thing(LATHE);
    cell->AddComponent(first);
    // The slot is found from the class of the new component. Its former occupant is unplugged and
    // left without a composite, but it is not deleted.
    cell->ReplaceComponent(next);
    EXPECT_EQ(cell->GetComponent(LATHE), next);
    EXPECT_EQ(next->GetSuperEntity(), cell);
    EXPECT_EQ(first->GetSuperEntity(), nullptr);
    EXPECT_EQ(StructureViolation({cell, first, next}), "");
}

TEST_F(ComponentsDeathTest, ReplaceComponentIntoAnEmptySlotPlugs)
{
    BasicEntity* lathe = new Thing(LATHE);
    // With nothing to replace, the call behaves like AddComponent. A class without a slot is still
    // reported, as the last line checks.
    cell->ReplaceComponent(lathe);
    EXPECT_EQ(cell->GetComponent(LATHE), lathe);
    EXPECT_EQ(StructureViolation({cell, lathe}), "");
    ZK_EXPECT_FATAL(cell->ReplaceComponent(new Thing(LINE)), zk_test::Banner("BadSubEntityClass"));
}

TEST_F(Components, ReplaceComponentTakesAComponentOutOfItsFormerComposite)
{
    BasicEntity* lathe = new Thing(LATHE);
    BasicEntity* second = new Thing(WORKSHOP);
    second->AddComponentClassId(LATHE);
    second->AddComponent(lathe);
    // AddComponent would end here with ComponentPluggedElsewhere. ReplaceComponent instead takes
    // the lathe out of second before plugging it into cell.
    cell->ReplaceComponent(lathe);
    EXPECT_EQ(lathe->GetSuperEntity(), cell);
    EXPECT_EQ(second->GetComponent(LATHE, 0), nullptr);
    EXPECT_EQ(StructureViolation({cell, second, lathe}), "");
    delete lathe; // leaves no dangling slot behind
    // Deleting a plugged component empties its slot, so the composite can be asked again
    // afterwards.
    EXPECT_EQ(cell->GetComponent(LATHE, 0), nullptr);
}

// The same move started from the component: SetSuperEntity chooses the slot in the new composite
// and empties the one in the former composite.
TEST_F(Components, SetSuperEntityPlugsIntoTheNewCompositeAndOutOfTheFormerOne)
{
    BasicEntity* lathe = new Thing(LATHE);
    BasicEntity* second = new Thing(WORKSHOP);
    second->AddComponentClassId(LATHE);
    lathe->SetSuperEntity(cell);
    EXPECT_EQ(cell->GetComponent(LATHE), lathe);
    lathe->SetSuperEntity(second);
    EXPECT_EQ(lathe->GetSuperEntity(), second);
    EXPECT_EQ(second->GetComponent(LATHE), lathe);
    EXPECT_EQ(cell->GetComponent(LATHE, 0), nullptr);
    EXPECT_EQ(StructureViolation({cell, second, lathe}), "");
    // The deletion must clear the slot in the current composite, second, and cell must not have
    // kept a trace of the earlier link.
    delete lathe;
    EXPECT_EQ(second->GetComponent(LATHE, 0), nullptr);
    EXPECT_EQ(cell->GetComponent(LATHE, 0), nullptr);
}

TEST_F(ComponentsDeathTest, SetSuperEntityOnACompositeThatHasAComponentOfTheSameClass)
{
    BasicEntity* lathe = new Thing(LATHE);
    cell->AddComponent(lathe);
    BasicEntity* other = new Thing(LATHE);
    // SetSuperEntity does not push out an occupant as ReplaceComponent does. It reports the
    // conflict, and other stays unattached.
    ZK_EXPECT_FATAL(other->SetSuperEntity(cell), zk_test::Banner("SuperEntityAlreadyEquippedWithClass"));
    EXPECT_EQ(other->GetSuperEntity(), nullptr);
}

TEST_F(Components, SetComponentTabUnplugsAllThenPlugsTheTable)
{
    BasicEntity* m = new Thing(MACHINE);
    BasicEntity* l = new Thing(LATHE);
    BasicEntity* d = new Thing(DRILL);
    cell->AddComponent(m);
    cell->AddComponent(l);
    Tableau<BasicEntity*> t;
    // The table is not read slot by slot: its single entry may be shorter than the two slots, and
    // the drill finds its place by the usual rule. It goes to slot 0, declared for its ancestor
    // machine, and slot 1 stays empty.
    t.push_back(d);
    cell->SetComponentTab(t);
    EXPECT_EQ(Peek::Slots(cell)[0], d);
    EXPECT_EQ(Peek::Slots(cell)[1], nullptr);
    EXPECT_EQ(m->GetSuperEntity(), nullptr);
    EXPECT_EQ(l->GetSuperEntity(), nullptr);
    // A table read back, empty slots included, plugs the same components.
    cell->SetComponentTab(cell->GetComponentTab());
    EXPECT_EQ(Peek::Slots(cell)[0], d);
    EXPECT_EQ(StructureViolation({cell, m, l, d}), "");
}

TEST_F(Components, GetComponentTabFormsGiveTheSlots)
{
    BasicEntity* l = new Thing(LATHE);
    cell->AddComponent(l);
    Tableau<BasicEntity*> t;
    cell->GetComponentTab(t);
    // The table has one entry per declared slot, empty ones included as null. The assertion stops
    // the test before t[0] and t[1] are read from a table that is too short.
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0], nullptr);
    EXPECT_EQ(t[1], l);
    EXPECT_TRUE(cell->GetComponentTab().sameElements(t));
}

// Mixes the ways of plugging over two composites and checks the links after each step, so that a
// failure points at the call that broke them.
TEST_F(Components, ScriptedPluggingKeepsTheInvariants)
{
    BasicEntity* a = new Thing(LATHE);
    BasicEntity* b = new Thing(LATHE);
    BasicEntity* c = new Thing(DRILL);
    BasicEntity* other = new Thing(WORKSHOP);
    other->AddComponentClassId(LATHE);
    other->AddComponentClassId(DRILL);
    std::vector<BasicEntity*> all = {cell, other, a, b, c};

    cell->AddComponent(a);
    EXPECT_EQ(StructureViolation(all), "");
    // The drill has no slot of its own in cell and goes to machine's slot 0, beside a in slot 1.
    cell->AddComponent(c);
    EXPECT_EQ(StructureViolation(all), "");
    // Moves a out of cell into the lathe slot of other. This frees slot 1 of cell, which the next
    // plugging of b needs.
    other->ReplaceComponent(a);
    EXPECT_EQ(StructureViolation(all), "");
    b->SetSuperEntity(cell);
    EXPECT_EQ(StructureViolation(all), "");
    // In other the drill has its own slot, 1, so c moves there from the machine slot of cell.
    c->SetSuperEntity(other);
    EXPECT_EQ(StructureViolation(all), "");
    // Does two things at once: a loses its place in other, and b leaves cell to take it.
    other->ReplaceComponent(b);
    EXPECT_EQ(StructureViolation(all), "");
    other->RemoveComponent(c);
    EXPECT_EQ(StructureViolation(all), "");
    // In the end other holds only b, while a and c are unattached and cell is empty again.
    EXPECT_EQ(other->GetComponent(LATHE), b);
    EXPECT_EQ(a->GetSuperEntity(), nullptr);
}

using zk_test::Address;

// Matches the full text, where PluggingReports checks banners and short excerpts. Addresses differ
// between runs and are therefore put in by Address. The entities must be created in this order,
// since their numbers appear in the text.
TEST_F(ComponentsDeathTest, PluggingReportsWriteTheirWholeText)
{
    // cell is workshop_1; the entities below take the next numbers.
    BasicEntity* lathe = new Thing(LATHE);   // lathe_2
    BasicEntity* other = new Thing(LATHE);   // lathe_3
    BasicEntity* second = new Thing(WORKSHOP); // workshop_4
    second->AddComponentClassId(LATHE);
    cell->AddComponent(lathe);
    ZK_EXPECT_FATAL(cell->AddComponent(other),
                    "\n!!!============== ComponentAlreadyPlugged ==============\n!!! Le composant lathe_3 (" +
                        Address(other) + ")\n    ne peut pas être attaché à l'entité workshop_1 (" + Address(cell) +
                        ").\n    L'entité lathe_2 (" + Address(lathe) +
                        ") occupe déjà cette position.\n!!! La construction de l'entité workshop_1 est abandonnée.");
    ZK_EXPECT_FATAL(second->AddComponent(lathe),
                    "\n!!!============== ComponentPluggedElsewhere ==============\n!!! Le composant lathe_2 (" +
                        Address(lathe) + ")\n    est déjà attaché à une autre entité (workshop_1 " + Address(cell) +
                        ").\n!!! La construction de l'entité workshop_4 (" + Address(second) + ") est abandonnée.");
    // The address after the class name is that of the occupant, lathe_2, while the abandoned
    // entity is other, lathe_3.
    ZK_EXPECT_FATAL(other->SetSuperEntity(cell),
                    "\n!!!============== SuperEntityAlreadyEquippedWithClass ==============\n!!! L'entité workshop_1 (" +
                        Address(cell) + ")\n    possède déjà un composant de classe lathe (" + Address(lathe) +
                        ").\n!!! La construction de l'entité lathe_3 (" + Address(other) + ") est abandonnée.");
}

// Element and component declarations exclude each other, whichever comes first. The numbers in the
// text are class ids: 11 for the lathe refused on line_2, 10 for machine.
TEST_F(ComponentsDeathTest, DeclarationReportsWriteTheirWholeText)
{
    BasicEntity* set = new Thing(LINE); // line_2
    set->ElementClassId(MACHINE);
    ZK_EXPECT_FATAL(set->AddComponentClassId(LATHE),
                    "\n!!!============== ComponentCannotCoexistWithElement ==============\n!!! Pour l'entité "
                    "'line_2', on déclare un symbole de classe pour un composant (11), \n    alors qu'on a déjà "
                    "déclaré un symbole de classe (10) pour les éléments.");
    // Both slots of cell are still empty, so declaring component classes is already enough to rule
    // out elements.
    ZK_EXPECT_FATAL(cell->ElementClassId(MACHINE),
                    "\n!!!============== ElementCannotCoexistWithComponent ==============\n!!! Pour l'entité "
                    "'workshop_1', on déclare un symbole de classe pour les éléments (10), \n    alors qu'on a déjà "
                    "déclaré un ou plusieurs symboles de classe pour des composants.");
}
