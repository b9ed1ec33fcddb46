// The whole-entity operations over attributes: the listing of every value
// (golden texts with addresses in place of {name}) and the copy of values
// between entities.

#include "kernel/attributes/DescriptedEntity.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Monitors.h"
#include "support/Report.h"

using namespace zk_test;

// Classes 40 "robot" (no parent), 41 "arm", 42 "hand" and 43 "leg" (parent 0).
// A robot holds a value of every kind of attribute:
//   constants 20 int "count", 21 float "ratio", 22 double "mass",
//             23 string "label", 24 entity "peer", 25 entity "link",
//             26 entity specification "plan", 27 entity table "crew",
//             28 entity table "spare" (private), 50 int table "marks",
//             51 float table "weights", 52 double table "sizes",
//             53 text table "tags", 54 value-specification table "rules",
//             55 int interval table "windows"
//   variables 30 int "parts", 31 float "speed", 32 double "load",
//             33 string "state", 34 entity "target", 35 entity
//             specification "order", 36 entity table "team", 60 text
//             table "notes", 61 float interval table "slots", 62
//             value-specification table "filters"
class AttributeWorld : public ::testing::Test {
protected:
    // The golden listing quotes class 43 by number in its message about a missing component, so a
    // change of LEG has to be carried into that text as well.
    enum : int { ROBOT = 40, ARM = 41, HAND = 42, LEG = 43 };
    // Only the first id of a row is written and the rest count up from it, so CREW is 27 and SPARE
    // 28. A name inserted in the middle shifts the ones after it. The rows must not overlap:
    // GetDescriptor answers an id held by both tables with the variable, and the constant would be
    // reached through GetConstantDescriptor alone.
    enum : int { COUNT = 20, RATIO, MASS, LABEL, PEER, LINK, PLAN, CREW, SPARE };
    enum : int { PARTS = 30, SPEED, LOAD, STATE, TARGET, ORDER, TEAM };
    enum : int { MARKS = 50, WEIGHTS, SIZES, TAGS, RULES, WINDOWS };
    enum : int { NOTES = 60, SLOTS, FILTERS };

    // Parents are named before the single SetHierarchy call that follows them, and the simulation
    // comes last, so each entity a test makes is built with pCurrentSim already set.
    void SetUp() override
    {
        Z_InstallMetaClasses();
        CreateMetaClass(ROBOT, "robot");
        CreateMetaClass(ARM, "arm")->SetParentClassId(0);
        CreateMetaClass(HAND, "hand")->SetParentClassId(0);
        CreateMetaClass(LEG, "leg")->SetParentClassId(0);
        SetHierarchy();
        pCurrentSim = new Simulation();
    }
    // Entities go first, while the simulation, the monitors attached to their descriptors and the
    // specifications they point to still exist; pCurrentSim is cleared only after everything else
    // is gone.
    void TearDown() override
    {
        // EntityType() is 1 for an entity built as a DescriptedEntity, and the cast makes delete
        // work on that type. Deleting it as a BasicEntity would be defined only with a virtual
        // destructor, and this loop does not rely on one.
        for (BasicEntity* e : mMade)
            if (e->EntityType() == 1)
                delete static_cast<DescriptedEntity*>(e);
            else
                delete e;
        for (EntitySpec* s : mSpecs)
            delete s;
        DeleteValueMonitors();
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }

    // Makes a plain entity without descriptors, used as a component or as the value of an entity
    // attribute. The fixture owns it through mMade, so tests may put the same pointer into several
    // tables without deleting it.
    BasicEntity* Part(int cls, const char* name)
    {
        BasicEntity* e = new BasicEntity();
        e->SetMetaClass(cls);
        e->AddInstanceToClass();
        e->SetInstanceName(name);
        mMade.push_back(e);
        return e;
    }
    // Adds the descriptors in the order in which the golden listing prints them, so moving a line
    // here changes the expected text. Values are left at their defaults: a test sets what it
    // needs, and the listing shows the others as zero, empty or "inconnu".
    DescriptedEntity* Robot(const char* name)
    {
        DescriptedEntity* r = new DescriptedEntity();
        r->SetMetaClass(ROBOT);
        r->AddInstanceToClass();
        r->SetInstanceName(name);
        r->AddConstantDescriptor(new IntConstantDescriptor(COUNT, const_cast<char*>("count")));
        r->AddConstantDescriptor(new FloatConstantDescriptor(RATIO, const_cast<char*>("ratio")));
        r->AddConstantDescriptor(new DoubleConstantDescriptor(MASS, const_cast<char*>("mass")));
        r->AddConstantDescriptor(new StringConstantDescriptor(LABEL, "label"));
        r->AddConstantDescriptor(new EntityConstantDescriptor(PEER, "peer"));
        r->AddConstantDescriptor(new EntityConstantDescriptor(LINK, "link"));
        r->AddConstantDescriptor(new EntitySpecConstantDescriptor(PLAN, "plan"));
        r->AddConstantDescriptor(new EntityTabConstantDescriptor(CREW, "crew"));
        // The second argument 1 marks the descriptor private. The listing still prints it, as the
        // line "spare =()" shows.
        r->AddConstantDescriptor(new EntityTabConstantDescriptor(SPARE, "spare"), 1);
        r->AddConstantDescriptor(new IntTabConstantDescriptor(MARKS, "marks"));
        r->AddConstantDescriptor(new FloatTabConstantDescriptor(WEIGHTS, "weights"));
        r->AddConstantDescriptor(new DoubleTabConstantDescriptor(SIZES, "sizes"));
        r->AddConstantDescriptor(new StringTabConstantDescriptor(TAGS, "tags"));
        r->AddConstantDescriptor(new DescValueSpecTabConstantDescriptor(RULES, "rules"));
        r->AddConstantDescriptor(new IntDomainConstantDescriptor(WINDOWS, "windows"));
        r->AddVariableDescriptor(new IntVariableDescriptor(PARTS, "parts"));
        r->AddVariableDescriptor(new FloatVariableDescriptor(SPEED, "speed"));
        r->AddVariableDescriptor(new DoubleVariableDescriptor(LOAD, "load"));
        r->AddVariableDescriptor(new StringVariableDescriptor(STATE, "state"));
        r->AddVariableDescriptor(new EntityVariableDescriptor(TARGET, "target"));
        r->AddVariableDescriptor(new EntitySpecVariableDescriptor(ORDER, "order"));
        r->AddVariableDescriptor(new EntityTabVariableDescriptor(TEAM, "team"));
        r->AddVariableDescriptor(new StringTabVariableDescriptor(NOTES, "notes"));
        r->AddVariableDescriptor(new FloatDomainVariableDescriptor(SLOTS, "slots"));
        r->AddVariableDescriptor(new DescValueSpecTabVariableDescriptor(FILTERS, "filters"));
        mMade.push_back(r);
        return r;
    }
    // Builds a new heap table around pointers it does not own. The fixture keeps no record of the
    // table itself; tests hand it straight to SetValue of a descriptor, while the entities in it
    // stay owned by mMade.
    static Tableau<BasicEntity*>* Table(std::vector<BasicEntity*> entities)
    {
        auto* t = new Tableau<BasicEntity*>();
        for (BasicEntity* e : entities)
            t->push_back(e);
        return t;
    }
    // The cast is unchecked, so id must be that of an entity table constant, here CREW or SPARE.
    // It is needed because GetConstantDescriptor returns the general descriptor type, on which the
    // tests cannot use the table's own SetValue and GetValue.
    EntityTabConstantDescriptor* ConstTab(DescriptedEntity* r, int id)
    {
        return static_cast<EntityTabConstantDescriptor*>(r->GetConstantDescriptor(id));
    }
    // Counterpart of ConstTab for variables, with the same unchecked cast: among a robot's
    // variables only TEAM has this type.
    EntityTabVariableDescriptor* VarTab(DescriptedEntity* r, int id)
    {
        return static_cast<EntityTabVariableDescriptor*>(r->GetVariableDescriptor(id));
    }
    // text with each {name} replaced by the %x form of the address given.
    static std::string WithAddresses(std::string text, const std::vector<std::pair<std::string, const void*>>& at)
    {
        for (const auto& [name, p] : at) {
            char hex[16];
            // Low32 cuts the pointer to 32 bits, hence at most eight hexadecimal digits and a
            // closing zero, which fit in the 16 characters of the buffer.
            std::snprintf(hex, sizeof hex, "%x", Low32(p));
            std::string key = "{" + name + "}";
            // The search restarts from the beginning after each replacement and still ends,
            // because the inserted digits contain no brace and cannot form the key again. Repeated
            // keys are all replaced: {a2} stands three times in the golden listing, among the
            // components, in crew and in team.
            for (size_t i = text.find(key); i != std::string::npos; i = text.find(key))
                text.replace(i, key.size(), hex);
        }
        return text;
    }

    std::vector<BasicEntity*> mMade;
    std::vector<EntitySpec*> mSpecs;
};

// --- listing ------------------------------------------------------------------------------

TEST_F(AttributeWorld, ListingOfEveryValueType)
{
    DescriptedEntity* r = Robot("r1");
    BasicEntity* a1 = Part(ARM, "a1");
    BasicEntity* a2 = Part(HAND, "a2");
    r->AddComponentClassId(ARM);
    r->AddComponentClassId(HAND);
    // No component of class LEG is added below, so the listing of component classes must break off
    // with the message about class 43 before its closing parenthesis.
    r->AddComponentClassId(LEG);
    r->AddComponent(a1);
    r->AddComponent(a2);
    r->SetIntConstValue(COUNT, 3);
    r->SetFloatConstValue(RATIO, 2.5f);
    r->SetDoubleConstValue(MASS, -1.25);
    r->SetStringConstValue(LABEL, "big");
    r->SetEntityConstValue(LINK, a2);
    ConstTab(r, CREW)->SetValue(Table({a1, a2}));
    // An entity table set to null must print as an empty one, "spare =()", and not stop the
    // listing.
    ConstTab(r, SPARE)->SetValue(nullptr);
    r->SetIntVarValue(PARTS, 12);
    r->SetFloatVarValue(SPEED, 0.125f);
    // Longer than the field on purpose: the single numbers print with five decimals in a width of
    // ten, so 2.5 is padded by three spaces, while 12345.67800 takes eleven characters and pushes
    // the line wider.
    r->SetDoubleVarValue(LOAD, 12345.678);
    EntitySpec* spec = new EntitySpec();
    mSpecs.push_back(spec);
    r->SetEntitySpecVarValue(ORDER, spec);
    VarTab(r, TEAM)->SetValue(Table({a2}));
    r->AddFloatValueElement(WEIGHTS, 1.5f);
    r->AddStringValueElement(TAGS, CopyText("red"));
    r->AddStringValueElement(TAGS, CopyText("blue"));
    // The interval tables have no line in the expected text: neither windows, which holds 1 to 5
    // here, nor slots is printed. A listing that starts to show them needs new golden lines.
    r->AddIntDomainValueElement(WINDOWS, 1, 5);
    r->AddStringValueElement(NOTES, CopyText("oiled"));

    // Spacing is part of what is tested and differs by type: number tables print " = (" but
    // entity, text and specification tables print " =(". Numbers inside a table have six decimals,
    // as 1.500000, against five for single values. The first constant and the first variable,
    // instantAttribute and currentElementIndex, are not added by Robot; the DescriptedEntity
    // constructor supplies them.
    std::string expected =
        "\n---------------------"
        "\nEntité : {r1}, nom : r1"
        "\n    \tclasse : robot"
        "\n    \tclasses parentes : ()"
        "\n    classes des composants : (arm, hand, "
        "\n      !!! composant de symbole de classe 43 non présent. !!!\n"
        ")"
        "\n    composants : (a1({a1}), a2({a2}), )"
        "\n    instantAttribute = 0"
        "\n    count = 3"
        "\n    ratio =    2.50000"
        "\n    mass =   -1.25000"
        "\n    label = big"
        "\n    peer {peer} = inconnu"
        "\n    link {link} = a2"
        "\n    plan = inconnu"
        "\n    crew =({a1}, {a2}, )"
        "\n    spare =()"
        "\n    marks = ()"
        "\n    weights = (1.500000, )"
        "\n    sizes = ()"
        "\n    tags =(red, blue, )"
        "\n    rules =()"
        "\n    currentElementIndex = 0"
        "\n    parts = 12"
        "\n    speed =    0.12500"
        "\n    load = 12345.67800"
        "\n    state = "
        "\n    target = inconnu"
        "\n    order = entitySpec"
        "\n    team =({a2}, )"
        "\n    notes =(oiled, )"
        "\n    filters =()"
        "\n---------------------";
    std::string out = CaptureStdout([&] { r->DisplayAttributes(); });
    // The addresses for peer and link are those of the descriptors, not of the entities they refer
    // to: link prints its descriptor's address and then the name a2. The entity variable target
    // prints no address at all.
    EXPECT_EQ(out, WithAddresses(expected, {{"r1", r},
                                            {"a1", a1},
                                            {"a2", a2},
                                            {"peer", r->GetConstantDescriptor(PEER)},
                                            {"link", r->GetConstantDescriptor(LINK)}}));
}

TEST_F(AttributeWorld, ListingOfAnIntTableBeforeAndAfterItsFirstValue)
{
    DescriptedEntity* r = Robot("r1");
    std::string before = CaptureStdout([&] { r->DisplayAttributes(); });
    // Each listing line starts with a newline, so the one that ends this pattern belongs to the
    // next line. It pins the whole line: "marks = (7, )" could not match here.
    EXPECT_NE(before.find("\n    marks = ()\n"), std::string::npos) << before;
    r->AddIntValueElement(MARKS, 7);
    std::string after = CaptureStdout([&] { r->DisplayAttributes(); });
    EXPECT_NE(after.find("\n    marks = (7, )\n"), std::string::npos) << after;
}

TEST_F(AttributeWorld, ListingRunsTheWhenGetMethods)
{
    DescriptedEntity* r = Robot("r1");
    auto* m = new IntDescValueMonitor("m");
    m->AssignWhenGetIntMethod([](MonitorMethod*) { return 77; });
    m->AttachToDescriptor(r, PARTS);
    // The stored 5 differs from the 77 returned by the monitor, so the listing tells which of the
    // two it printed.
    r->SetIntVarValue(PARTS, 5, 0);
    std::string out = CaptureStdout([&] { r->DisplayAttributes(); });
    EXPECT_NE(out.find("\n    parts = 77\n"), std::string::npos) << out;
}

// --- copy ------------------------------------------------------------------------------------

TEST_F(AttributeWorld, CopyBetweenEntitiesOfOneClass)
{
    // Each source value checked below is set to something other than its default, so a value that
    // was not copied shows up in the comparison with the target.
    DescriptedEntity* from = Robot("from");
    DescriptedEntity* to = Robot("to");
    BasicEntity* a1 = Part(ARM, "a1");
    BasicEntity* a2 = Part(ARM, "a2");
    from->SetIntConstValue(COUNT, 3);
    from->SetFloatConstValue(RATIO, 2.5f);
    from->SetDoubleConstValue(MASS, 7.25);
    from->SetStringConstValue(LABEL, "big");
    from->SetEntityConstValue(LINK, a1);
    ConstTab(from, CREW)->SetValue(Table({a1, a2}));
    from->SetIntVarValue(PARTS, 12);
    from->SetFloatVarValue(SPEED, 0.5f);
    from->SetDoubleVarValue(LOAD, 0.75);
    from->SetStringVarValue(STATE, "busy");
    from->SetEntityVarValue(TARGET, a2);
    VarTab(from, TEAM)->SetValue(Table({a2, a1}));
    EntitySpec* spec = new EntitySpec();
    mSpecs.push_back(spec);
    from->SetEntitySpecVarValue(ORDER, spec);

    // The receiver is the target and the argument the source; the source's values are only read.
    to->CopyDescriptorValuesFrom(from);
    EXPECT_EQ(to->GetIntConstValue(COUNT), 3);
    EXPECT_EQ(to->GetFloatConstValue(RATIO), 2.5f);
    EXPECT_EQ(to->GetDoubleConstValue(MASS), 7.25);
    EXPECT_STREQ(to->GetStringConstValue(LABEL), "big");
    // EXPECT_NE on two char pointers compares addresses, where EXPECT_STREQ above compares
    // characters: the text is equal but lies in a buffer of the target's own. Entities are treated
    // the other way, and link must hold the very same pointer.
    EXPECT_NE(to->GetStringConstValue(LABEL), from->GetStringConstValue(LABEL));
    EXPECT_EQ(to->GetBasicEntityConstValue(LINK), a1);
    EXPECT_EQ(to->GetIntVarValue(PARTS), 12);
    EXPECT_EQ(to->GetFloatVarValue(SPEED), 0.5f);
    EXPECT_EQ(to->GetDoubleVarValue(LOAD), 0.75);
    EXPECT_STREQ(to->GetStringVarValue(STATE), "busy");
    EXPECT_EQ(to->GetBasicEntityVarValue(TARGET), a2);
    // Entity specifications are not copied.
    EXPECT_EQ(to->GetEntitySpecVarValue(ORDER), nullptr);

    Tableau<BasicEntity*>* crew = ConstTab(to, CREW)->GetValue();
    Tableau<BasicEntity*>* team = VarTab(to, TEAM)->GetValue();
    ASSERT_NE(crew, nullptr);
    ASSERT_NE(team, nullptr);
    // The table is duplicated but not the entities in it: a different Tableau holding the same a1
    // and a2 in the same order.
    EXPECT_NE(crew, ConstTab(from, CREW)->GetValue());
    EXPECT_NE(team, VarTab(from, TEAM)->GetValue());
    EXPECT_EQ(crew->size(), 2);
    EXPECT_EQ((*crew)[0], a1);
    EXPECT_EQ((*crew)[1], a2);
    EXPECT_EQ(team->size(), 2);
    EXPECT_EQ((*team)[0], a2);

    // Independent afterwards: changing or deleting one side's tables leaves
    // the other's.
    ConstTab(from, CREW)->GetValue()->remove(0);
    // After one element has been removed from the source's table, the table itself is given up.
    // The pointer crew, taken earlier from the target, must still be valid and hold two entities.
    ConstTab(from, CREW)->SetValue(nullptr);
    EXPECT_EQ(crew->size(), 2);
    // The same check in the other direction: the target's team grows to three while the source's
    // stays at two.
    team->push_back(a2);
    EXPECT_EQ(VarTab(from, TEAM)->GetValue()->size(), 2);
    from->SetStringConstValue(LABEL, "small");
    EXPECT_STREQ(to->GetStringConstValue(LABEL), "big");
}

TEST_F(AttributeWorld, CopyOfTableAttributes)
{
    DescriptedEntity* from = Robot("from");
    DescriptedEntity* to = Robot("to");
    from->AddIntValueElement(MARKS, 7);
    from->AddIntValueElement(MARKS, 8);
    from->AddFloatValueElement(WEIGHTS, 1.5f);
    from->AddDoubleValueElement(SIZES, 2.25);
    from->AddStringValueElement(TAGS, CopyText("red"));
    from->AddStringValueElement(TAGS, CopyText("blue"));
    from->AddIntDomainValueElement(WINDOWS, 1, 5);
    from->AddStringValueElement(NOTES, CopyText("oiled"));
    from->AddFloatDomainValueElement(SLOTS, 0.5f, 1.5f);
    // A value already in the target shows that copying replaces the table instead of appending to
    // it: the result must be 7, 8 and not 99, 7, 8.
    to->AddIntValueElement(MARKS, 99);

    to->CopyDescriptorValuesFrom(from);
    // Equal values in tables of the copy's own.
    std::vector<int> marks;
    // Collecting the values first lets one comparison check length, order and content together,
    // and a failure prints the whole table.
    for (int i = 0; i < to->GetIntTabConstValue(MARKS)->size(); ++i)
        marks.push_back(to->GetIntValueElement(MARKS, i));
    EXPECT_EQ(marks, (std::vector<int>{7, 8}));
    EXPECT_NE(to->GetIntTabConstValue(MARKS), from->GetIntTabConstValue(MARKS));
    EXPECT_EQ(to->GetFloatValueElement(WEIGHTS, 0), 1.5f);
    EXPECT_NE(to->GetFloatTabConstValue(WEIGHTS), from->GetFloatTabConstValue(WEIGHTS));
    EXPECT_EQ(to->GetDoubleValueElement(SIZES, 0), 2.25);
    EXPECT_NE(to->GetDoubleTabConstValue(SIZES), from->GetDoubleTabConstValue(SIZES));
    Tableau<char*>* tags = to->GetStringTabConstValue(TAGS);
    ASSERT_EQ(tags->size(), 2);
    EXPECT_STREQ((*tags)[0], "red");
    EXPECT_STREQ((*tags)[1], "blue");
    // Text and interval tables hold pointers, so a new table alone is not enough. The elements
    // must be duplicated too, or both entities would share the same texts and intervals.
    EXPECT_NE((*tags)[0], (*from->GetStringTabConstValue(TAGS))[0]);
    Tableau<IntInterval*>* windows = to->GetIntDomainConstValue(WINDOWS);
    ASSERT_EQ(windows->size(), 1);
    EXPECT_EQ((*windows)[0]->low, 1);
    EXPECT_EQ((*windows)[0]->high, 5);
    EXPECT_NE((*windows)[0], (*from->GetIntDomainConstValue(WINDOWS))[0]);
    EXPECT_STREQ((*to->GetStringTabVarValue(NOTES))[0], "oiled");
    EXPECT_NE(to->GetStringTabVarValue(NOTES), from->GetStringTabVarValue(NOTES));
    Tableau<FloatInterval*>* slots = to->GetFloatDomainVarValue(SLOTS);
    ASSERT_EQ(slots->size(), 1);
    EXPECT_EQ((*slots)[0]->high, 1.5f);

    // Deleting the source leaves the copy's tables whole.
    mMade.erase(std::find(mMade.begin(), mMade.end(), from));
    delete from;
    EXPECT_EQ(to->GetIntValueElement(MARKS, 1), 8);
    EXPECT_STREQ((*to->GetStringTabConstValue(TAGS))[1], "blue");
    EXPECT_EQ((*to->GetIntDomainConstValue(WINDOWS))[0]->low, 1);
    EXPECT_STREQ((*to->GetStringTabVarValue(NOTES))[0], "oiled");
}

// Source and target are one object here. A copy that released or emptied the target's value before
// reading the source's would lose the label, the state and both tables.
TEST_F(AttributeWorld, CopyFromItselfChangesNothing)
{
    DescriptedEntity* r = Robot("r");
    BasicEntity* a1 = Part(ARM, "a1");
    r->SetIntConstValue(COUNT, 4);
    r->SetStringConstValue(LABEL, "same");
    r->SetStringVarValue(STATE, "idle");
    ConstTab(r, CREW)->SetValue(Table({a1}));
    // The same entity twice: the copy must keep duplicates, so the size stays two.
    VarTab(r, TEAM)->SetValue(Table({a1, a1}));
    std::string before = CaptureStdout([&] { r->DisplayAttributes(); });
    r->CopyDescriptorValuesFrom(r);
    // The listing prints entity tables as addresses, so equal texts mean the same entities in the
    // same order, not merely tables of equal length.
    EXPECT_EQ(CaptureStdout([&] { r->DisplayAttributes(); }), before);
    EXPECT_STREQ(r->GetStringConstValue(LABEL), "same");
    EXPECT_EQ(VarTab(r, TEAM)->GetValue()->size(), 2);
}

TEST_F(AttributeWorld, CopyLeavesAttributesOfOneSideAlone)
{
    DescriptedEntity* from = Robot("from");
    from->SetIntConstValue(COUNT, 9);
    from->SetIntVarValue(PARTS, 8);
    // "to" carries count only as a variable and parts not at all.
    DescriptedEntity* to = new DescriptedEntity();
    mMade.push_back(to);
    // Id 20 is a constant in the source and a variable here. Values are matched within each table
    // separately, so the 9 must not cross over and the variable keeps its 0.
    to->AddVariableDescriptor(new IntVariableDescriptor(COUNT, "count"));
    to->AddConstantDescriptor(new IntConstantDescriptor(70, const_cast<char*>("other")));
    to->SetIntConstValue(70, 1);
    std::string out = CaptureStdout([&] { to->CopyDescriptorValuesFrom(from); });
    // An attribute found on one side only is passed over without any message, unlike a difference
    // of value type within the same table, which ends in a fatal report.
    EXPECT_EQ(out, "");
    EXPECT_EQ(to->GetIntVarValue(COUNT), 0);
    EXPECT_EQ(to->GetIntConstValue(70), 1);
}

TEST_F(AttributeWorld, CopyRunsEachMonitorOnce)
{
    // The monitor methods are lambdas without captures, as plain functions are expected, so the
    // counters have to be static for the lambdas to reach them.
    static int gets = 0;
    static int sets = 0;
    DescriptedEntity* from = Robot("from");
    DescriptedEntity* to = Robot("to");
    auto* reading = new IntDescValueMonitor("reading");
    // The comma operator counts the call and then returns 40.
    reading->AssignWhenGetIntMethod([](MonitorMethod*) { return ++gets, 40; });
    reading->AttachToDescriptor(from, PARTS);
    auto* writing = new IntDescValueMonitor("writing");
    writing->AssignWhenSetIntMethod([](MonitorMethod*) { return ++sets, 41; });
    writing->AttachToDescriptor(to, PARTS);
    to->CopyDescriptorValuesFrom(from);
    EXPECT_EQ(gets, 1);
    EXPECT_EQ(sets, 1);
    // Traced through: the source's method answers 40 for the read, the target's method answers 41
    // for the write, and 41 is what ends up stored. The counters are compared before this line, so
    // this read cannot affect them.
    EXPECT_EQ(static_cast<IntVariableDescriptor*>(to->GetVariableDescriptor(PARTS))->GetIntValue(0), 41);
}

TEST_F(AttributeWorld, CopyTraceUnderM)
{
    DescriptedEntity* from = new DescriptedEntity();
    DescriptedEntity* to = new DescriptedEntity();
    mMade.push_back(from);
    mMade.push_back(to);
    from->SetInstanceName("from");
    to->SetInstanceName("to");
    // Switched on after both entities are built and named, and off again before the teardown, so
    // that the trace covers the copy alone and later tests run without it.
    g_ZK_TraceNewDelMode = 1;
    std::string out = CaptureStdout([&] { to->CopyDescriptorValuesFrom(from); });
    g_ZK_TraceNewDelMode = 0;
    // With a start position of 0, rfind tests only whether the text begins with the pattern.
    // Whatever the trace prints after its first line is left open.
    EXPECT_EQ(out.rfind("\n'to'::CopyDescriptorValuesFrom('from')", 0), 0u) << out;
}

using AttributeWorldDeathTest = AttributeWorld;

TEST_F(AttributeWorldDeathTest, CopyIntoAnotherValueTypeIsReported)
{
    DescriptedEntity* from = Robot("from");
    DescriptedEntity* to = new DescriptedEntity();
    mMade.push_back(to);
    // Both sides hold id 20 as a constant, but int in the source and float here. The ids match, so
    // the copy does try to transfer the value and reports the difference of type instead of
    // converting.
    to->AddConstantDescriptor(new FloatConstantDescriptor(COUNT, const_cast<char*>("count")));
    ZK_EXPECT_FATAL_REPORT(to->CopyDescriptorValuesFrom(from), "BadDescriptorValueType", "");
}
