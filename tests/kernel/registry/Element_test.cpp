/*
 * Checks that a set's element table and its elements' super-set tables stay two sides of the same
 * links, with one back-link per occurrence. The tests add, insert, force, remove, replace and
 * delete entities, then compare the tables and ask StructureViolation for an empty answer over the
 * entities involved. The Elements fixture provides a line that accepts machines and three machines
 * to put in it. MonitoredElements attaches a structure monitor to that line; its hooks decide by
 * their answer whether the candidate, another entity or nothing goes through. The hooks share two
 * globals, which SetUp resets before each test.
 */
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/BasicEntityFixture_test.h"

using namespace zk_test;

namespace {

// Hooks of the structure monitors used below.
BasicEntity* gAnswer = nullptr; // what Redirect answers
// Calls counted by Accept, Refuse and Redirect, so a test can tell how often the monitor was
// consulted. OnlyFirstLeaves does not count.
int gHookCalls = 0;

// Argument 40 is the element being added or removed. Answering it unchanged lets the operation go
// through as asked.
BasicEntity* Accept(MonitorMethod* m)
{
    ++gHookCalls;
    return m->GetBasicEntityArgValue(40);
}
// A null answer is a veto, for additions and for removals alike.
BasicEntity* Refuse(MonitorMethod*)
{
    ++gHookCalls;
    return nullptr;
}
// Answers whatever the test put in gAnswer, which then enters in place of the candidate.
BasicEntity* Redirect(MonitorMethod*)
{
    ++gHookCalls;
    return gAnswer;
}
// Refuses every element but the set's first one.
BasicEntity* OnlyFirstLeaves(MonitorMethod* m)
{
    // Argument 39 is the set, 40 the element. The set is read anew at each call, so the answer
    // follows removals already made. With {a, b, a}, the first a leaves; the table is then {b, a},
    // b heads it, and the second a is refused.
    BasicEntity* set = m->GetBasicEntityArgValue(39);
    BasicEntity* x = m->GetBasicEntityArgValue(40);
    // The size is tested first because an empty table has no rank 0 to read.
    return Peek::Elements(set).size() > 0 && Peek::Elements(set)[0] == x ? x : nullptr;
}

} // namespace

// A line (class 20) of machines: a lathe, a drill and a plain machine.
class Elements : public EntityWorld {
protected:
    void SetUp() override
    {
        EntityWorld::SetUp();
        // The hooks' globals outlive a test, so they are cleared here; otherwise a call count
        // would carry over into the next one.
        gAnswer = nullptr;
        gHookCalls = 0;
        // Creation order matters: the expected warnings spell out 'line_1', 'lathe_2' and
        // 'drill_3', so an entity created earlier, or in another order, would change those names.
        line = new Thing(LINE);
        // This declaration is what lets the lathe and the drill in: their classes descend from
        // MACHINE.
        line->ElementClassId(MACHINE);
        a = new Thing(LATHE);
        b = new Thing(DRILL);
        c = new Thing(MACHINE);
    }
    // The fixture's own four entities, for StructureViolation. A test that creates more, or
    // deletes one of these, has to write its own list.
    std::vector<BasicEntity*> All() { return {line, a, b, c}; }
    BasicEntity* line;
    BasicEntity* a;
    BasicEntity* b;
    BasicEntity* c;
};

// Reads a table into a vector, for comparisons.
inline std::vector<BasicEntity*> V(const Tableau<BasicEntity*>& t)
{
    // Null items are copied too, so a comparison would show one left in a table.
    std::vector<BasicEntity*> v;
    for (int i = 0; i < t.size(); ++i)
        v.push_back(t[i]);
    return v;
}

// --- class checks ------------------------------------------------------------------------

TEST_F(Elements, ASetAcceptsItsElementClassAndItsDescendants)
{
    EXPECT_EQ(line->AddElement(a), nullptr);
    // c is of the declared class itself, where a is of a class below it; both are admitted.
    EXPECT_EQ(line->AddElement(c), nullptr);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, c}));
    EXPECT_EQ(V(a->GetSuperSetTab()), (std::vector<BasicEntity*>{line}));
    EXPECT_EQ(StructureViolation(All()), "");
}

// The death tests of Elements, run apart without leak checking.
using ElementsDeathTest = Elements;

TEST_F(ElementsDeathTest, AnUnrelatedClassIsRefusedWithBadSubEntityClass)
{
    // Neither this class nor the entity has any tie to LINE or MACHINE. The four calls that follow
    // show that skipping the duplicate check, inserting by rank or passing 0 for the monitor flag
    // does not skip the class check.
    BasicEntity* stranger = new Thing(STRANGER);
    ZK_EXPECT_FATAL(line->AddElement(stranger), zk_test::Banner("BadSubEntityClass"));
    // The report writes the refused class by its id, 30.
    ZK_EXPECT_FATAL_REPORT(line->AddElementNoCheckIfNew(stranger), "BadSubEntityClass", "(classe 30, non valide)");
    ZK_EXPECT_FATAL(line->InsertElement(0, stranger), zk_test::Banner("BadSubEntityClass"));
    ZK_EXPECT_FATAL(line->AddElement(stranger, 0), zk_test::Banner("BadSubEntityClass"));
}

TEST_F(Elements, AnElementDeclaringItsSuperSetClassIsAcceptedByThatClassAndBelow)
{
    BasicEntity* plainLine = new Thing(LINE); // declares no element class
    BasicEntity* subLine = new Thing(SUB_LINE);
    BasicEntity* x = new Thing(STRANGER);
    // With no element class on the set, the element's own declaration is enough to admit it.
    x->AddSuperSetClassId(LINE);
    EXPECT_EQ(plainLine->AddElement(x), nullptr);
    // SUB_LINE descends from LINE, so a declaration that names LINE covers it as well.
    EXPECT_EQ(subLine->AddElement(x), nullptr);
    EXPECT_EQ(StructureViolation({plainLine, subLine, x}), "");
}

TEST_F(ElementsDeathTest, ASetOfAnotherClassIsRefusedByTheElementsDeclaration)
{
    BasicEntity* workshop = new Thing(WORKSHOP);
    BasicEntity* x = new Thing(STRANGER);
    x->AddSuperSetClassId(LINE);
    // The same pair is refused by all three calls, but the banner depends on the entry point:
    // plain AddElement blames the super-set class, the two others the sub-entity class.
    ZK_EXPECT_FATAL(workshop->AddElement(x), zk_test::Banner("BadSuperSetClass"));
    ZK_EXPECT_FATAL(workshop->AddElementNoCheckIfNew(x), zk_test::Banner("BadSubEntityClass"));
    ZK_EXPECT_FATAL(workshop->AddElement(x, 0), zk_test::Banner("BadSubEntityClass"));
    // The set's element class admits it, the element's declaration does not.
    BasicEntity* m = new Thing(MACHINE);
    // m is a MACHINE, which the line admits, but it now declares WORKSHOP as its super-set class.
    // One side's consent does not make up for the other side's refusal.
    m->AddSuperSetClassId(WORKSHOP);
    ZK_EXPECT_FATAL(line->AddElement(m), zk_test::Banner("BadSuperSetClass"));
}

TEST_F(ElementsDeathTest, NeitherSideDeclaringAnythingEndsTheRun)
{
    BasicEntity* workshop = new Thing(WORKSHOP);
    // With no declaration on either side nothing permits the link, so the addition is refused;
    // silence does not count as consent.
    ZK_EXPECT_FATAL(workshop->AddElement(new Thing(STRANGER)), zk_test::Banner("BadSubEntityClass"));
}

TEST_F(Elements, ANullEntityIsIgnored)
{
    // A null answer usually reads as success, but here nothing was added. The count at the end is
    // what shows that the set is untouched.
    EXPECT_EQ(line->AddElement(nullptr), nullptr);
    EXPECT_EQ(line->AddElement(nullptr, 0), nullptr);
    EXPECT_EQ(line->AddElementNoCheckIfNew(nullptr), nullptr);
    EXPECT_EQ(line->InsertElement(0, nullptr), nullptr);
    EXPECT_EQ(line->RemoveElement(nullptr), nullptr);
    EXPECT_EQ(line->RemoveElement(nullptr, 0), nullptr);
    EXPECT_EQ(line->GetNumberOfElements(), 0);
}

// --- presence and occurrences -------------------------------------------------------------

TEST_F(Elements, AddElementOfAnEntityAlreadyHeldAddsNothing)
{
    line->AddElement(a);
    // The duplicate is answered back to the caller, and no warning is printed while the trace
    // level is 0.
    EXPECT_EQ(CaptureStdout([&] { EXPECT_EQ(line->AddElement(a), a); }), "");
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(a->GetNumberOfSuperSets(), 1);
    // Raised for a single call and lowered at once, so nothing else in the test prints.
    g_ZK_TraceWarnings = 1;
    std::string warned = CaptureStdout([&] { line->AddElement(a); });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(warned, "\n!!! Echec de l'ajout de 'lathe_2' comme élément de ' line_1'.\n");
    // With the monitor flag at 0, a duplicate is answered with null although nothing enters. In
    // this form null does not prove that the table grew, hence the count that follows.
    EXPECT_EQ(line->AddElement(a, 0), nullptr);
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(Elements, AnEntityHeldTwiceIsListedTwiceAndRemovedByOneCall)
{
    line->AddElement(a);
    line->AddElement(b);
    // The one difference from AddElement that matters here: the duplicate check is skipped, so a
    // stands at ranks 0 and 2 and gets a second back-link.
    EXPECT_EQ(line->AddElementNoCheckIfNew(a), nullptr);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, b, a}));
    EXPECT_EQ(a->GetNumberOfSuperSets(), 2);
    EXPECT_EQ(StructureViolation(All()), "");
    // Removal works on the entity, not on one occurrence: a single call takes both and drops both
    // back-links.
    EXPECT_EQ(line->RemoveElement(a), nullptr);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{b}));
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(Elements, RemovalsByRankAndWithoutMonitorRemoveEveryOccurrence)
{
    // 1 goes by way of the monitor, 0 passes it by. The line has none, so both must give the same
    // result. Each pass ends with an empty line, ready for the next.
    for (int monitorFlag : {1, 0}) {
        line->AddElement(a);
        line->AddElementNoCheckIfNew(a);
        line->AddElement(b);
        // Rank 1 holds the second a of {a, a, b}. The rank just picks the entity; both of its
        // occurrences leave, and b remains.
        EXPECT_EQ(line->RemoveElement(1, monitorFlag), nullptr);
        EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{b})) << monitorFlag;
        EXPECT_EQ(line->RemoveElement(b, monitorFlag), nullptr);
        EXPECT_EQ(StructureViolation(All()), "");
    }
}

TEST_F(Elements, RemovingWhatIsNotHeldChangesNothingAndDoesNotWarn)
{
    line->AddElement(a);
    g_ZK_TraceWarnings = 1;
    // Warnings are switched on for this block so that the silence means something: removing what
    // is not there does not count as a failed removal.
    std::string out = CaptureStdout([&] {
        EXPECT_EQ(line->RemoveElement(b), b);
        EXPECT_EQ(line->RemoveElement(b, 0), b);
        EXPECT_EQ(line->RemoveElement(1), nullptr); // rank equal to the count
        EXPECT_EQ(line->RemoveElement(-1), nullptr);
        EXPECT_EQ(line->RemoveElementNoPropagate(b), b);
        // ReplaceElement answers a number, not an entity: 0 when nothing was replaced.
        EXPECT_EQ(line->ReplaceElement(b, Tableau<BasicEntity*>()), 0);
    });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(out, "");
    EXPECT_EQ(line->GetNumberOfElements(), 1);
}

TEST_F(Elements, RemoveElementNoPropagateLeavesTheBackLink)
{
    line->AddElement(a);
    // Takes the element out of the set's table alone. Until the super-set side is also cleared,
    // the two sides disagree, so StructureViolation is asked only at the end.
    EXPECT_EQ(line->RemoveElementNoPropagate(a), nullptr);
    EXPECT_EQ(line->GetNumberOfElements(), 0);
    EXPECT_EQ(a->GetNumberOfSuperSets(), 1); // the caller's business
    // The other half of the removal. It answers how many links went: 1, then 0 when there is none
    // left.
    EXPECT_EQ(a->RemoveSuperSetNoPropagate(line), 1);
    EXPECT_EQ(a->RemoveSuperSetNoPropagate(line), 0);
    EXPECT_EQ(StructureViolation(All()), "");
}

// --- insertion, forcing, batches ---------------------------------------------------------------

TEST_F(Elements, InsertElementPutsTheEntityBeforeTheRank)
{
    line->AddElement(a);
    line->AddElement(b);
    // Traced: {a, b} with c at rank 1 gives {a, c, b}. Rank 3 then equals the count, which is
    // still a valid place and means the end, and a second a is accepted there.
    EXPECT_EQ(line->InsertElement(1, c), nullptr);
    EXPECT_EQ(line->InsertElement(3, a), nullptr); // at the end, held twice
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, c, b, a}));
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(ElementsDeathTest, InsertElementAtARankOutsideTheTableEndsTheRun)
{
    line->AddElement(a);
    // With one element, ranks 0 and 1 are valid for insertion. 2 lies beyond the end, and the
    // report names the method and the index.
    ZK_EXPECT_FATAL_REPORT(line->InsertElement(2, b), "TabIndexOutOfRange",
        "Dans 'BasicEntity::InsertElement', accès à l'indice 2");
    ZK_EXPECT_FATAL(line->InsertElement(-1, b), zk_test::Banner("TabIndexOutOfRange"));
}

TEST_F(Elements, ForceElementSkipsTheClassChecks)
{
    BasicEntity* stranger = new Thing(STRANGER);
    // No declaration ties a STRANGER to the line, yet it enters. The second call shows that
    // duplicates are not checked either; the back-links are still kept, one per occurrence.
    line->ForceElement(stranger);
    line->ForceElement(stranger);
    EXPECT_EQ(line->GetNumberOfElements(), 2);
    EXPECT_EQ(stranger->GetNumberOfSuperSets(), 2);
    EXPECT_EQ(StructureViolation({line, stranger}), "");
}

TEST_F(ElementsDeathTest, AddSuperSetEntersTheEntityFromItsSide)
{
    // Joining from the element's side leaves both tables as line->AddElement(a) would.
    a->AddSuperSet(line);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a}));
    EXPECT_EQ(V(a->GetSuperSetTab()), (std::vector<BasicEntity*>{line}));
    EXPECT_EQ(StructureViolation(All()), "");
    BasicEntity* stranger = new Thing(STRANGER);
    // From this side a class mismatch is reported as BadSuperSetClass, where the line's own
    // AddElement reports BadSubEntityClass for the same stranger.
    ZK_EXPECT_FATAL(stranger->AddSuperSet(line), zk_test::Banner("BadSuperSetClass"));
    BasicEntity* workshop = new Thing(WORKSHOP);
    ZK_EXPECT_FATAL(stranger->AddSuperSet(workshop), zk_test::Banner("BadSuperSetClass"));
    // b's class suits the line, but once b declares WORKSHOP as its super-set class, the line no
    // longer qualifies.
    b->AddSuperSetClassId(WORKSHOP);
    ZK_EXPECT_FATAL(b->AddSuperSet(line), zk_test::Banner("BadSuperSetClass"));
}

TEST_F(Elements, BatchAdditions)
{
    // {a, b, a, c}: the repeated a stands before c, so a batch that stops at it leaves c out, and
    // one that goes on brings c in.
    Tableau<BasicEntity*> t;
    t.push_back(a);
    t.push_back(b);
    t.push_back(a);
    t.push_back(c);
    // Stops at the first entity not added, and answers it.
    EXPECT_EQ(line->AddElements(t), a);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, b}));
    // Goes on whatever the results.
    line->AddElementsIfNew(t);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, b, c}));
    // Empties the line so that the next batch starts from nothing.
    line->RemoveElements();
    // With the monitor flag at 0 the repeated a answers null, so the batch does not stop there: it
    // goes on to c, and a is still held once.
    EXPECT_EQ(line->AddElements(t, 0), nullptr);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, b, c}));
    // All three are already held, so the count stays at 3.
    line->AddElementsIfNew(t, 1);
    EXPECT_EQ(line->GetNumberOfElements(), 3);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(Elements, RemoveElementsEmptiesTheSetFromTheLast)
{
    line->AddElement(a);
    line->AddElement(b);
    line->AddElementNoCheckIfNew(a);
    // Null means that nothing was left behind. The line held a twice, so its removal must not
    // upset the walk through the remaining ranks.
    EXPECT_EQ(line->RemoveElements(), nullptr);
    EXPECT_EQ(line->GetNumberOfElements(), 0);
    EXPECT_EQ(StructureViolation(All()), "");
}

// An entity that dies leaves every set that holds it, each occurrence once,
// and the other elements keep their order: held once by one set (found
// from the end, where a set's deletion in depth takes its elements), held
// twice by one set, held by two sets.
TEST_F(Elements, ADyingElementLeavesEverySetThatHoldsIt)
{
    struct Case {
        const char* name;
        std::vector<int> line;   // the line's elements, by index in {a, b, c}
        std::vector<int> other;  // a second line's elements
        int dying;               // index of the entity deleted
        std::vector<int> lineAfter;
        std::vector<int> otherAfter;
    };
    const Case cases[] = {
        {"last, one set", {0, 1, 2}, {}, 2, {0, 1}, {}},
        {"middle, one set", {0, 1, 2}, {}, 1, {0, 2}, {}},
        {"first, one set", {0, 1, 2}, {}, 0, {1, 2}, {}},
        {"held twice", {0, 1, 0, 2}, {}, 0, {1, 2}, {}},
        {"held by two sets", {0, 1, 2}, {2, 1}, 1, {0, 2}, {2}},
    };
    for (const Case& k : cases) {
        // The second line is made anew for each row, while the fixture's line is shared and has to
        // be emptied at the end of the row.
        BasicEntity* other = new Thing(LINE);
        other->ElementClassId(MACHINE);
        std::vector<BasicEntity*> things = {new Thing(LATHE), new Thing(DRILL), new Thing(MACHINE)};
        // The form without the duplicate check is needed for the row that holds the same entity
        // twice.
        for (int i : k.line)
            line->AddElementNoCheckIfNew(things[i]);
        for (int i : k.other)
            other->AddElementNoCheckIfNew(things[i]);
        // No removal is called beforehand: the destructor alone has to take the entity out of both
        // lines.
        delete things[k.dying];
        std::vector<BasicEntity*> lineAfter, otherAfter;
        // Built before the erase below, because the row's indices count the original three things.
        // A row must not list its dying index here, since that pointer is no longer valid.
        for (int i : k.lineAfter)
            lineAfter.push_back(things[i]);
        for (int i : k.otherAfter)
            otherAfter.push_back(things[i]);
        EXPECT_EQ(V(Peek::Elements(line)), lineAfter) << k.name;
        EXPECT_EQ(V(Peek::Elements(other)), otherAfter) << k.name;
        // Drops the dangling pointer before the survivors are handed to StructureViolation and
        // deleted.
        things.erase(things.begin() + k.dying);
        std::vector<BasicEntity*> alive = {line, other};
        alive.insert(alive.end(), things.begin(), things.end());
        EXPECT_EQ(StructureViolation(alive), "") << k.name;
        // Leaves the shared line empty, so that the next row's expected table starts from nothing.
        line->RemoveElements();
        delete other;
        for (BasicEntity* t : things)
            delete t;
    }
}

// A set that dies leaves every element that lists it, each occurrence once,
// and each element's other sets keep their order, wherever the dying set
// stands among them (an element's sets are searched from both ends).
TEST_F(Elements, ADyingSetLeavesEveryElementThatListsIt)
{
    struct Case {
        const char* name;
        std::vector<int> joins;  // the sets that take the element, in order, by index in {s0, s1, s2, s3}
        int dying;               // index of the set deleted
        std::vector<int> after;  // the element's sets after the deletion
    };
    const Case cases[] = {
        {"first of four", {0, 1, 2, 3}, 0, {1, 2, 3}},
        {"last of four", {0, 1, 2, 3}, 3, {0, 1, 2}},
        {"second of four", {0, 1, 2, 3}, 1, {0, 2, 3}},
        {"third of four", {0, 1, 2, 3}, 2, {0, 1, 3}},
        {"holding it twice", {1, 0, 2, 1, 3}, 1, {0, 2, 3}},
        {"holding it three times around the middle", {1, 0, 1, 2, 1}, 1, {0, 2}},
        {"its only set", {2}, 2, {}},
    };
    for (const Case& k : cases) {
        // Four sets per row, whether or not the row uses them all, so that an index means the same
        // set in every row.
        std::vector<BasicEntity*> sets;
        for (int i = 0; i < 4; ++i) {
            sets.push_back(new Thing(LINE));
            sets.back()->ElementClassId(MACHINE);
        }
        BasicEntity* x = new Thing(LATHE);
        // The order of joining becomes the order of the element's super-sets. For {1, 0, 2, 1, 3},
        // with set 1 dying, both of its entries go and {0, 2, 3} remains.
        for (int i : k.joins)
            sets[i]->AddElementNoCheckIfNew(x);
        // The destructor has to clear the back-links in x, including repeated ones.
        delete sets[k.dying];
        std::vector<BasicEntity*> after;
        // As in the test above, the indices refer to the four original sets, so this comes before
        // the erase.
        for (int i : k.after)
            after.push_back(sets[i]);
        EXPECT_EQ(V(Peek::SuperSets(x)), after) << k.name;
        sets.erase(sets.begin() + k.dying);
        std::vector<BasicEntity*> alive = sets;
        alive.push_back(x);
        EXPECT_EQ(StructureViolation(alive), "") << k.name;
        delete x;
        for (BasicEntity* s : sets)
            delete s;
    }
}

// --- replacement -----------------------------------------------------------------------------------

TEST_F(Elements, ReplaceElementPutsTheTableAtTheReplacedRank)
{
    BasicEntity* x = new Thing(LATHE);
    BasicEntity* y = new Thing(DRILL);
    // ReplaceElement wants the newcomers to declare a super-set class, even where their class
    // already suits the line; the next test shows the refusal.
    x->AddSuperSetClassId(LINE);
    // A declaration of 0, which names no particular class such as LINE, is accepted as well.
    y->AddSuperSetClassId(0);
    line->AddElement(a);
    line->AddElement(b);
    line->AddElement(c);
    Tableau<BasicEntity*> t;
    t.push_back(x);
    t.push_back(y);
    // Answers 1 when the replacement is made. Traced: in {a, b, c}, b at rank 1 gives way to x and
    // y in their order, so c moves from rank 2 to 3.
    EXPECT_EQ(line->ReplaceElement(b, t), 1);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, x, y, c}));
    EXPECT_EQ(line->GetNumberOfElements(), 4);
    EXPECT_EQ(b->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(StructureViolation({line, a, b, c, x, y}), "");
}

TEST_F(ElementsDeathTest, ReplaceElementChecksTheNewEntities)
{
    line->AddElement(a);
    Tableau<BasicEntity*> t;
    // AddElement takes an undeclared LATHE into this line, but ReplaceElement does not.
    t.push_back(new Thing(LATHE)); // declares no super-set class
    ZK_EXPECT_FATAL(line->ReplaceElement(a, t), zk_test::Banner("BadSuperSetClass"));
    Tableau<BasicEntity*> u;
    BasicEntity* stranger = new Thing(STRANGER);
    // The reverse case: the declaration names LINE, but the class is not under MACHINE, so this
    // time the line's side refuses.
    stranger->AddSuperSetClassId(LINE);
    u.push_back(stranger);
    ZK_EXPECT_FATAL(line->ReplaceElement(a, u), zk_test::Banner("BadSubEntityClass"));
    Tableau<BasicEntity*> w;
    BasicEntity* other = new Thing(LATHE);
    other->SuperSetClassIds(WORKSHOP, LINE); // only the first one counts
    w.push_back(other);
    ZK_EXPECT_FATAL(line->ReplaceElement(a, w), zk_test::Banner("BadSuperSetClass"));
}

// --- the structure monitor ------------------------------------------------------------------------------

class MonitoredElements : public Elements {
protected:
    void SetUp() override
    {
        // Comes first because it creates the line that the monitor is attached to.
        Elements::SetUp();
        monitor = new StructureMonitor("lineKeeper");
        // No hook is assigned yet; each test assigns those it needs.
        monitor->AttachToEntity(line);
    }
    StructureMonitor* monitor;
};

TEST_F(MonitoredElements, AHookAnsweringTheCandidateBehavesAsNoMonitor)
{
    monitor->AssignWhenAddElementMethod(Accept);
    monitor->AssignWhenRemoveElementMethod(Accept);
    EXPECT_EQ(line->AddElement(a), nullptr);
    EXPECT_EQ(line->AddElementNoCheckIfNew(a), nullptr);
    EXPECT_EQ(line->InsertElement(0, b), nullptr);
    // The line holds {b, a, a} here. The hook is asked once for each occurrence of a, which makes
    // two of the five calls counted below.
    EXPECT_EQ(line->RemoveElement(a), nullptr);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{b}));
    EXPECT_EQ(gHookCalls, 5); // three additions, two occurrences removed
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(MonitoredElements, AVetoRefusesEveryAddition)
{
    monitor->AssignWhenAddElementMethod(Refuse);
    EXPECT_EQ(line->AddElement(a), a);
    EXPECT_EQ(line->AddElementNoCheckIfNew(a), a);
    EXPECT_EQ(line->InsertElement(0, a), a);
    // Forcing skips the class checks but not the monitor: the hook is asked and its veto holds.
    line->ForceElement(a);
    Tableau<BasicEntity*> t;
    t.push_back(b);
    t.push_back(c);
    EXPECT_EQ(line->AddElements(t), b);
    // One call each for AddElement, AddElementNoCheckIfNew, InsertElement and ForceElement, and
    // one for the batch.
    EXPECT_EQ(gHookCalls, 5); // AddElements stopped at b
    EXPECT_EQ(line->GetNumberOfElements(), 0);
    // Additions without the monitor go through.
    EXPECT_EQ(line->AddElement(a, 0), nullptr);
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(MonitoredElements, RefusalsWarnOnlyUnderWarn)
{
    monitor->AssignWhenAddElementMethod(Refuse);
    EXPECT_EQ(CaptureStdout([&] { line->AddElement(a); }), "");
    // Flag 0 passes the refusing hook by, so that the line holds an element whose removal can then
    // be refused.
    line->AddElement(a, 0);
    monitor->AssignWhenRemoveElementMethod(Refuse);
    EXPECT_EQ(CaptureStdout([&] { line->RemoveElement(a); }), "");
    g_ZK_TraceWarnings = 1;
    // Five refusals, five lines. Removal by rank and the removal without propagation ask the
    // monitor too, and a refused replacement has its own wording.
    std::string out = CaptureStdout([&] {
        line->RemoveElement(a);
        line->RemoveElement(0);
        line->RemoveElementNoPropagate(a);
        line->ReplaceElement(a, Tableau<BasicEntity*>());
        line->AddElement(b);
    });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(out, "\n!!! Echec du retrait de 'lathe_2' comme élément de 'line_1'.\n"
                   "\n!!! Echec du retrait de 'lathe_2' comme élément de 'line_1'.\n"
                   "\n!!! Echec du retrait de 'lathe_2' comme élément de 'line_1'.\n"
                   "\n!!! Echec du remplacement de 'lathe_2' comme élément de 'line_1'.\n"
                   "\n!!! Echec de l'ajout de 'drill_3' comme élément de ' line_1'.\n");
    // a is still held, after four attempts to take it out, and b did not get in.
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(MonitoredElements, AHookAnsweringAnotherEntityPutsThatEntityIn)
{
    monitor->AssignWhenAddElementMethod(Redirect);
    // The hook now answers c whatever entity is proposed.
    gAnswer = c;
    // Null reports success although a itself did not enter: it means that the addition went
    // through, not that the candidate is held.
    EXPECT_EQ(line->AddElement(a), nullptr);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{c}));
    // The back-link names the entity that entered.
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(c->GetNumberOfSuperSets(), 1);
    // An answer already held adds nothing.
    EXPECT_EQ(line->AddElement(b), b);
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    // Without a monitor ForceElement accepts duplicates. Here the hook's answer c is already held,
    // and nothing is added.
    line->ForceElement(b);
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(MonitoredElements, HooksReceiveTheSetAndTheElement)
{
    // Static because the hook is passed as a plain function: a lambda can convert to a function
    // pointer only when it captures nothing, so it could not reach ordinary locals.
    static BasicEntity* seenSet;
    static BasicEntity* seenElement;
    monitor->AssignWhenAddElementMethod([](MonitorMethod* m) -> BasicEntity* {
        seenSet = m->GetBasicEntityArgValue(39);
        seenElement = m->GetBasicEntityArgValue(40);
        return seenElement;
    });
    line->AddElement(b);
    EXPECT_EQ(seenSet, line);
    EXPECT_EQ(seenElement, b);
}

TEST_F(MonitoredElements, AVetoedRemovalLeavesTheElement)
{
    line->AddElement(a);
    line->AddElement(b);
    monitor->AssignWhenRemoveElementMethod(Refuse);
    EXPECT_EQ(line->RemoveElement(a), a);
    EXPECT_EQ(line->RemoveElement(0), nullptr); // by rank: always null
    // Emptying starts from the last element. The hook refuses b, the walk stops there, and b is
    // the answer.
    EXPECT_EQ(line->RemoveElements(), b);
    EXPECT_EQ(line->ReplaceElement(a, Tableau<BasicEntity*>()), 0);
    EXPECT_EQ(line->GetNumberOfElements(), 2);
    // Without the monitor the removal goes through.
    EXPECT_EQ(line->RemoveElement(a, 0), nullptr);
    // Once a has left, b stands at rank 0.
    EXPECT_EQ(line->RemoveElement(0, 0), nullptr);
    EXPECT_EQ(line->GetNumberOfElements(), 0);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(MonitoredElements, RemoveSuperSetOnASetThatRefusesKeepsTheBackLink)
{
    line->AddElement(a);
    monitor->AssignWhenRemoveElementMethod(Refuse);
    // The answer 1 does not mean that the link is gone. The set refused, so both sides keep it,
    // and they still agree.
    EXPECT_EQ(a->RemoveSuperSet(line), 1);
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(a->GetNumberOfSuperSets(), 1);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(MonitoredElements, ARefusalOfALaterOccurrenceKeepsOneBackLinkPerOccurrence)
{
    line->AddElement(a);
    line->AddElement(b);
    line->AddElementNoCheckIfNew(a);
    monitor->AssignWhenRemoveElementMethod(OnlyFirstLeaves);
    // Null although one occurrence stays behind: the hook refuses the second a once b heads the
    // table. The back-links must drop by one, not to zero.
    EXPECT_EQ(line->RemoveElement(a), nullptr); // the first occurrence leaves
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{b, a}));
    EXPECT_EQ(a->GetNumberOfSuperSets(), 1);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(MonitoredElements, UnassigningAHookLetsEverythingThroughAndReassigningRestoresIt)
{
    monitor->AssignWhenAddElementMethod(Refuse);
    // With the hook unassigned, additions go through although the monitor is still attached.
    monitor->UnassignWhenAddElementMethod();
    EXPECT_EQ(line->AddElement(a), nullptr);
    // Switches the hook back on without naming it again: Refuse is remembered, and b is turned
    // away.
    monitor->HasAddElementMethod(1);
    EXPECT_EQ(line->AddElement(b), b);
    // Detached, the monitor has no more say over this line, even with its hook switched on.
    monitor->DetachFromEntity(line);
    EXPECT_EQ(line->AddElement(b), nullptr);
    EXPECT_EQ(StructureViolation(All()), "");
}

// --- whole table ---------------------------------------------------------------------------------------------

TEST_F(Elements, SetElementTabKeepsTheCountAndTheBackLinks)
{
    line->AddElement(a);
    line->AddElement(b);
    Tableau<BasicEntity*> t;
    t.push_back(c);
    t.push_back(b);
    t.push_back(c);
    // Replaces the whole table, {a, b} by {c, b, c}. Duplicates are kept as given, c gets two
    // back-links, and a, no longer listed, loses its own.
    line->SetElementTab(t);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{c, b, c}));
    EXPECT_EQ(line->GetNumberOfElements(), 3);
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(StructureViolation(All()), "");
    line->SetElementTabIncrement(16);
}

// A table that keeps the current elements first reads as the full rewrite
// would leave it: elements held by the line alone keep their back-link, one
// the table adds again gets a second; an element held by another line too
// sees the line move to the end of its super-sets.
TEST_F(Elements, SetElementTabThatExtendsTheTableLinksAsTheRewrite)
{
    // Takes a plain list, so that each step below reads as the table it sets.
    auto setTo = [&](std::vector<BasicEntity*> items) {
        Tableau<BasicEntity*> t;
        for (BasicEntity* x : items)
            t.push_back(x);
        line->SetElementTab(t);
    };
    line->AddElement(a);
    line->AddElement(b);
    // The first two items match the current {a, b}, so the table is extended by c and a second a.
    // The kept a must not be linked anew: it ends with two back-links, not three.
    setTo({a, b, c, a});
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{a, b, c, a}));
    EXPECT_EQ(V(a->GetSuperSetTab()), (std::vector<BasicEntity*>{line, line}));
    EXPECT_EQ(V(b->GetSuperSetTab()), (std::vector<BasicEntity*>{line}));
    EXPECT_EQ(V(c->GetSuperSetTab()), (std::vector<BasicEntity*>{line}));
    EXPECT_EQ(StructureViolation(All()), "");

    BasicEntity* other = new Thing(LINE);
    other->ElementClassId(MACHINE);
    // Shrinks the line to b before the second line takes it, so b's super-sets begin as {line,
    // other}.
    setTo({b});
    other->AddElement(b);
    // Another extension, but b now has a second holder. The line moves behind it, giving {other,
    // line}, as unlinking and linking again would.
    setTo({b, c});
    EXPECT_EQ(V(b->GetSuperSetTab()), (std::vector<BasicEntity*>{other, line}));
    EXPECT_EQ(a->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(StructureViolation({line, other, a, b, c}), "");
}

TEST_F(Elements, SetElementTabLeavesNullItemsOut)
{
    line->AddElement(a);
    Tableau<BasicEntity*> t;
    t.push_back(nullptr);
    t.push_back(b);
    t.push_back(nullptr);
    // The nulls on both sides of b are dropped, so the count is 1, not 3.
    line->SetElementTab(t);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{b}));
    EXPECT_EQ(line->GetNumberOfElements(), 1);
    EXPECT_EQ(StructureViolation(All()), "");
    // Null items among the elements kept first and those added.
    Tableau<BasicEntity*> extended;
    for (BasicEntity* x : {static_cast<BasicEntity*>(nullptr), b, static_cast<BasicEntity*>(nullptr), c, a})
        extended.push_back(x);
    // The line holds {b}. With its nulls skipped, the new table starts with b and adds c and a, so
    // this is the extending case, and null items must not shift the comparison.
    line->SetElementTab(extended);
    EXPECT_EQ(V(Peek::Elements(line)), (std::vector<BasicEntity*>{b, c, a}));
    EXPECT_EQ(line->GetNumberOfElements(), 3);
    EXPECT_EQ(StructureViolation(All()), "");
    Tableau<BasicEntity*> onlyNull;
    onlyNull.push_back(nullptr);
    // A table of nulls alone counts as an empty one: it clears the line and the back-links.
    line->SetElementTab(onlyNull);
    EXPECT_EQ(line->GetNumberOfElements(), 0);
    for (BasicEntity* x : {a, b, c})
        EXPECT_EQ(x->GetNumberOfSuperSets(), 0);
    EXPECT_EQ(StructureViolation(All()), "");
}

TEST_F(ElementsDeathTest, ElementTableOfACompositeIsOutOfReach)
{
    BasicEntity* composite = new Thing(WORKSHOP);
    // Declaring a component class makes the workshop a composite, and its element table is then
    // closed to the caller.
    composite->AddComponentClassId(LINE);
    Tableau<BasicEntity*> t;
    // The table is empty, so the refusal comes from the kind of entity and not from what is being
    // set.
    ZK_EXPECT_FATAL_REPORT(composite->SetElementTab(t), "UnAuthorizedAccessToElement", "Dans 'SetElementTab'");
    ZK_EXPECT_FATAL(composite->SetElementTabIncrement(4), zk_test::Banner("UnAuthorizedAccessToElement"));
}

// --- scripted sequences ----------------------------------------------------------------------------------------

TEST_F(MonitoredElements, ScriptedSequencesKeepEveryBackLinkAndCount)
{
    BasicEntity* sub = new Thing(SUB_LINE);
    sub->ElementClassId(MACHINE);
    BasicEntity* x = new Thing(MINI_LATHE);
    // Needed by the 'replace' step, because ReplaceElement refuses an entity without a declared
    // super-set class.
    x->AddSuperSetClassId(LINE);
    std::vector<BasicEntity*> all = {line, sub, a, b, c, x};
    // Both hooks are Accept, so the script takes the monitored paths without changing their
    // outcome. They act on the line; sub has no monitor.
    monitor->AssignWhenAddElementMethod(Accept);
    monitor->AssignWhenRemoveElementMethod(Accept);

    // The steps run in order on the same entities, each building on what the ones before it left.
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture and receive all six
        // entities as arguments; those a step does not use are left unnamed.
        void (*run)(BasicEntity* line, BasicEntity* sub, BasicEntity* a, BasicEntity* b, BasicEntity* c,
                    BasicEntity* x);
    } script[] = {
        {"add a, b", [](auto line, auto, auto a, auto b, auto, auto) { line->AddElement(a), line->AddElement(b); }},
        {"a twice", [](auto line, auto, auto a, auto, auto, auto) { line->AddElementNoCheckIfNew(a); }},
        {"insert c", [](auto line, auto, auto, auto, auto c, auto) { line->InsertElement(1, c); }},
        {"a in sub", [](auto, auto sub, auto a, auto, auto, auto) { a->AddSuperSet(sub); }},
        {"force x", [](auto, auto sub, auto, auto, auto, auto x) { sub->ForceElement(x); }},
        {"replace", [](auto line, auto, auto, auto b, auto, auto x) {
             // The line is {a, c, b, a} at this point and becomes {a, c, x, a}. x is then held by
             // both the line and sub.
             Tableau<BasicEntity*> t;
             t.push_back(x);
             line->ReplaceElement(b, t);
         }},
        {"remove a", [](auto line, auto, auto a, auto, auto, auto) { line->RemoveElement(a); }},
        {"rank 0", [](auto line, auto, auto, auto, auto, auto) { line->RemoveElement(0); }},
        {"superset", [](auto, auto sub, auto a, auto, auto, auto) { a->RemoveSuperSet(sub); }},
        {"refill", [](auto line, auto, auto a, auto b, auto c, auto) {
             // After the removals the line holds x alone. The batch gives {x, a, b, c}, and the
             // call after it adds a second c.
             Tableau<BasicEntity*> t;
             t.push_back(a);
             t.push_back(b);
             t.push_back(c);
             line->AddElementsIfNew(t);
             line->AddElementNoCheckIfNew(c);
         }},
        {"delete b", [](auto, auto, auto, auto b, auto, auto) { delete b; }},
        {"clear", [](auto line, auto, auto, auto, auto, auto) { line->RemoveElements(); }},
    };
    for (const Step& s : script) {
        s.run(line, sub, a, b, c, x);
        // b has just been deleted, so it has to leave the list before StructureViolation reads it.
        if (std::string(s.what) == "delete b")
            all = {line, sub, a, c, x};
        EXPECT_EQ(StructureViolation(all), "") << "after " << s.what;
    }
    // The 'clear' step took out x, a and both occurrences of c, the last elements of the line.
    EXPECT_EQ(line->GetNumberOfElements(), 0);
    // x is still there: it was forced into sub, and no later step removes it. Emptying the line
    // took away the line's link alone.
    EXPECT_EQ(sub->GetNumberOfElements(), 1);
}
