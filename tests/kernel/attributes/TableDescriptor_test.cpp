// List-valued attributes: text, value-specification and number tables.
// Reset by sharing, which tables each replacement releases (the sanitized
// build's leak check sees every table and text left behind or freed
// twice), texts taken over, value-specification variables' hooks, value
// texts and element reads by index.

#include "kernel/attributes/TableDescriptor.h"

#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "support/Monitors.h"
#include "support/Report.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace table_descriptor_test {

using Texts = Tableau<char*>;
using Specs = Tableau<DescValueSpec*>;

// The texts of a table, in order.
std::vector<std::string> TextsOf(const Texts* t)
{
    std::vector<std::string> texts;
    for (int i = 0; t != nullptr && i < t->size(); ++i)
        texts.push_back((*t)[i]);
    return texts;
}

// A table of fresh copies of the texts, for a descriptor to take over.
Texts* NewTexts(std::vector<const char*> texts)
{
    auto* t = new Texts();
    for (const char* s : texts)
        t->push_back(CopyText(s));
    return t;
}

// --- number tables: reset by sharing -----------------------------------------------------

TEST(NumberTables, ResetSharesTheDefaultTable)
{
    IntTabConstantDescriptor d(80, "counts");
    EXPECT_EQ(d.GetIntTabValue(), nullptr);
    d.SetToDefaultValue();
    d.AddValueElement(5);
    EXPECT_EQ(d.GetIntTabValue(), d.GetDefaultValue());
    EXPECT_EQ(d.GetDefaultValue()->size(), 1);

    // A new value parts them: the old default stays whole, and destruction
    // releases the new value and the default once each.
    auto* t = new Tableau<int>();
    t->push_back(7);
    d.SetValue(t);
    EXPECT_EQ(d.GetIntTabValue(), t);
    ASSERT_EQ(d.GetDefaultValue()->size(), 1);
    EXPECT_EQ((*d.GetDefaultValue())[0], 5);
}

TEST(NumberTables, SetValueReleasesTheValueItReplaces)
{
    FloatTabConstantDescriptor d;
    d.AddValueElement(1.5f); // a table of the descriptor's own
    auto* t = new Tableau<float>();
    d.SetValue(t); // the first table is released
    d.SetValue(t); // the very table held is kept
    EXPECT_EQ(d.GetFloatTabValue(), t);
    // Both roles take the new table; neither t nor the old default is
    // released (a default may be shared between descriptors): the caller
    // frees them.
    Tableau<float>* oldDefault = d.GetDefaultValue();
    d.SetToDefaultValue(new Tableau<float>());
    EXPECT_EQ(d.GetFloatTabValue(), d.GetDefaultValue());
    delete oldDefault;
    delete t;
}

TEST(NumberTables, ElementsAppendedAndRead)
{
    DoubleTabConstantDescriptor d;
    d.AddValueElement(1.25);
    d.AddValueElement(2.5);
    d.SetValueElement(1, 3.75);
    EXPECT_EQ(d.GetDoubleValueElement(0), 1.25);
    EXPECT_EQ(d.GetDoubleValueElement(1), 3.75);
    EXPECT_EQ(d.GetDoubleTabValue()->size(), 2);
}

TEST(NumberTables, ValueTextsListTheElements)
{
    IntTabConstantDescriptor ints(81, "ints");
    FloatTabConstantDescriptor floats(82, "floats");
    DoubleTabConstantDescriptor doubles(83, "doubles");
    EXPECT_EQ(ints.ValueToString(), "no_value");
    EXPECT_EQ(floats.ValueToString(), "no_value");
    ints.AddValueElement(3);
    ints.AddValueElement(42);
    floats.AddValueElement(0.5f);
    doubles.AddValueElement(-2.25);
    doubles.AddValueElement(1e3);
    EXPECT_EQ(ints.ValueToString(), "         3         42 ");
    EXPECT_EQ(floats.ValueToString(), "   0.50000 ");
    EXPECT_EQ(doubles.ValueToString(), "  -2.25000 1000.00000 ");
    ints.ClearValues();
    EXPECT_EQ(ints.ValueToString(), "no_value");
    char buffer[Descriptor::kValueTextBufferSize];
    doubles.ValueToString(buffer);
    EXPECT_STREQ(buffer, "  -2.25000 1000.00000 ");
}

TEST(NumberTables, CopiesHaveTablesOfTheirOwn)
{
    IntTabConstantDescriptor d(80, "counts");
    d.SetToDefaultValue();
    d.AddValueElement(5);
    IntTabConstantDescriptor copy(d);
    EXPECT_NE(copy.GetIntTabValue(), copy.GetDefaultValue()); // shared source, two tables
    EXPECT_EQ(copy.GetIntValueElement(0), 5);
    EXPECT_EQ((*copy.GetDefaultValue())[0], 5);
    IntTabConstantDescriptor fresh;
    IntTabConstantDescriptor freshCopy(fresh);
    EXPECT_EQ(freshCopy.GetIntTabValue(), nullptr);
    ASSERT_NE(freshCopy.GetDefaultValue(), nullptr);
    EXPECT_TRUE(freshCopy.GetDefaultValue()->empty());
}

// Assignment copies the value and the default, each into a table of the
// destination's own, and releases the tables replaced (the leak check sees a
// table kept or freed twice); a source without a value table gives none.
TEST(NumberTables, AssignmentCopiesValueAndDefaultIntoTablesOfItsOwn)
{
    IntTabConstantDescriptor source(80, "counts");
    source.AddValueElement(5);
    source.GetDefaultValue()->push_back(9);
    IntTabConstantDescriptor shared(81, "other");
    shared.SetToDefaultValue(); // value and default one table: released once
    shared.AddValueElement(1);
    shared = source;
    EXPECT_EQ(shared.ClassSymbol(), 81);
    EXPECT_STREQ(shared.ClassName(), "other");
    EXPECT_EQ(shared.ValueToString(), "         5 ");
    EXPECT_NE(shared.GetIntTabValue(), source.GetIntTabValue());
    EXPECT_NE(shared.GetDefaultValue(), source.GetDefaultValue());
    EXPECT_NE(shared.GetIntTabValue(), shared.GetDefaultValue());
    ASSERT_EQ(shared.GetDefaultValue()->size(), 1);
    EXPECT_EQ((*shared.GetDefaultValue())[0], 9);
    source.AddValueElement(6);
    EXPECT_EQ(shared.GetIntTabValue()->size(), 1);

    DoubleTabConstantDescriptor empty;
    DoubleTabConstantDescriptor doubles(82, "weights");
    doubles.AddValueElement(2.5);
    doubles = empty;
    EXPECT_EQ(doubles.GetDoubleTabValue(), nullptr);
    ASSERT_NE(doubles.GetDefaultValue(), nullptr);
    EXPECT_TRUE(doubles.GetDefaultValue()->empty());
    FloatTabConstantDescriptor floats;
    floats.AddValueElement(1.5f);
    FloatTabConstantDescriptor other;
    other = floats;
    EXPECT_EQ(other.GetFloatValueElement(0), 1.5f);
    other = other; // itself: unchanged
    EXPECT_EQ(other.GetFloatValueElement(0), 1.5f);
}

using NumberTablesDeathTest = ::testing::Test;

TEST(NumberTablesDeathTest, ReadsOutsideTheTableEndTheRun)
{
    IntTabConstantDescriptor ints;
    ZK_EXPECT_FATAL_REPORT(ints.GetIntValueElement(0), "TabIndexOutOfRange",
                           "\n!!! Dans 'IntTabConstantDescriptor::GetIntValueElement', accès à l'indice 0 "
                           "d'un tableau inexistant.");
    FloatTabConstantDescriptor floats;
    floats.AddValueElement(1);
    ZK_EXPECT_FATAL_REPORT(floats.GetFloatValueElement(1), "TabIndexOutOfRange",
                           "\n!!! Dans 'FloatTabConstantDescriptor::GetFloatValueElement', accès à l'indice 1 "
                           "d'un tableau de 1 élément(s)");
    DoubleTabConstantDescriptor doubles;
    ZK_EXPECT_FATAL_REPORT(doubles.SetValueElement(0, 1.0), "TabIndexOutOfRange",
                           "\n!!! Dans 'DoubleTabConstantDescriptor::SetValueElement', accès à l'indice 0 "
                           "d'un tableau de 0 élément(s)");
}

// --- text tables ---------------------------------------------------------------------------

// The constant and the variable do alike.
template <class D>
class TextTables : public ::testing::Test {
};
using TextTabClasses = ::testing::Types<StringTabConstantDescriptor, StringTabVariableDescriptor>;
TYPED_TEST_SUITE(TextTables, TextTabClasses);

TYPED_TEST(TextTables, AddedTextsAreTakenOverAndCopied)
{
    TypeParam d(84, "tags");
    ASSERT_NE(d.GetStringTabValue(), nullptr);
    d.AddValueElement(CopyText("red"));
    d.AddValueElement(CopyText("blue"));
    d.AddValueElement(CopyText("red")); // held already: freed, not added
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"red", "blue"}));
    d.RemoveValue(CopyText("red"));
    d.RemoveValue(CopyText("green")); // not held: only freed
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"blue"}));
    d.ClearValues(); // the texts go with their entries
    EXPECT_TRUE(d.GetStringTabValue()->empty());
    EXPECT_EQ(d.IsOutOfDomain(nullptr), 0);
    EXPECT_EQ(d.IsInDomain(nullptr), 1);
}

TYPED_TEST(TextTables, ResetSharesAndReplacingKeepsTheDefault)
{
    TypeParam d(84, "tags");
    d.SetToDefaultValue(); // the empty value table is released
    d.AddValueElement(CopyText("a"));
    EXPECT_EQ(d.GetStringTabValue(), d.GetDefaultValue());
    EXPECT_EQ(TextsOf(d.GetDefaultValue()), (std::vector<std::string>{"a"}));

    Texts* t = NewTexts({"b"});
    d.SetValue(t); // the shared table stays, as default
    EXPECT_EQ(d.GetStringTabValue(), t);
    EXPECT_EQ(TextsOf(d.GetDefaultValue()), (std::vector<std::string>{"a"}));

    d.SetDefaultValue(NewTexts({"c"})); // the old default is released with "a"
    EXPECT_EQ(TextsOf(d.GetDefaultValue()), (std::vector<std::string>{"c"}));
    d.SetToDefaultValue(NewTexts({"d"})); // both released
    EXPECT_EQ(d.GetStringTabValue(), d.GetDefaultValue());
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"d"}));
    // Destruction releases the shared table and its text once.
}

TYPED_TEST(TextTables, DepthDeleteOfASharedTableGivesUpTheRoleOnly)
{
    TypeParam d(84, "tags");
    d.SetToDefaultValue(NewTexts({"a", "b"}));
    d.DepthDeleteDefaultValue(); // the value still holds the table
    EXPECT_EQ(d.GetDefaultValue(), nullptr);
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"a", "b"}));

    d.SetDefaultValue(d.GetStringTabValue()); // shared again
    d.DepthDeleteValue();
    EXPECT_EQ(d.GetStringTabValue(), nullptr);
    EXPECT_EQ(TextsOf(d.GetDefaultValue()), (std::vector<std::string>{"a", "b"}));
    d.AddValueElement(CopyText("c")); // a new value table
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"c"}));
}

TYPED_TEST(TextTables, DepthDeleteOfItsOwnTableFreesIt)
{
    TypeParam d(84, "tags");
    d.SetDefaultValue(NewTexts({"x"}));
    d.AddValueElement(CopyText("a"));
    d.DepthDeleteDefaultValue(); // "x" freed; the value's texts are left
    EXPECT_EQ(d.GetDefaultValue(), nullptr);
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"a"}));
    d.DepthDeleteValue();
    EXPECT_EQ(d.GetStringTabValue(), nullptr);
    d.RemoveValue(CopyText("a")); // no table: only freed
    d.SetToDefaultValue();        // both roles empty
    EXPECT_EQ(d.GetStringTabValue(), nullptr);
}

TYPED_TEST(TextTables, CopiesHaveTextsOfTheirOwn)
{
    TypeParam d(84, "tags");
    d.SetToDefaultValue();
    d.AddValueElement(CopyText("a"));
    TypeParam copy(d);
    EXPECT_NE(copy.GetStringTabValue(), copy.GetDefaultValue());
    EXPECT_EQ(TextsOf(copy.GetStringTabValue()), (std::vector<std::string>{"a"}));
    EXPECT_NE((*copy.GetStringTabValue())[0], (*d.GetStringTabValue())[0]);
    EXPECT_EQ(TextsOf(copy.GetDefaultValue()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(copy.ValueToString(), ""); // text tables have no value text
}

// Assignment copies the value's texts into a table of the destination's own
// and leaves its default; a value shared with the default stays as default.
TYPED_TEST(TextTables, AssignmentCopiesTheValueTextsOnly)
{
    TypeParam source(84, "tags");
    source.AddValueElement(CopyText("a"));
    source.AddValueElement(CopyText("b"));
    TypeParam d(85, "labels");
    d.SetToDefaultValue();
    d.AddValueElement(CopyText("x"));
    d = source;
    EXPECT_EQ(d.ClassSymbol(), 85);
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE((*d.GetStringTabValue())[0], (*source.GetStringTabValue())[0]);
    EXPECT_EQ(TextsOf(d.GetDefaultValue()), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(source.GetDefaultValue()->empty());
    d = source; // the table replaced is its own: released with its texts
    EXPECT_EQ(TextsOf(d.GetStringTabValue()), (std::vector<std::string>{"a", "b"}));
    source.DepthDeleteValue();
    d = source; // a source without a value table gives none
    EXPECT_EQ(d.GetStringTabValue(), nullptr);
}

TEST(TextTables, VariableFlagFormsActAsThePlainOnes)
{
    StringTabVariableDescriptor d(84, "tags");
    Texts* t = NewTexts({"a"});
    d.SetValue(t, 0);
    EXPECT_EQ(d.GetStringTabValue(0), t);
    EXPECT_EQ(d.GetStringTabValue(1), t);
}

TEST(TextTables, TracesNameTheirClasses)
{
    g_ZK_TraceNewDelMode = 1;
    StringTabConstantDescriptor* c = nullptr;
    StringTabVariableDescriptor* v = nullptr;
    DescValueSpecTabConstantDescriptor* dc = nullptr;
    IntTabConstantDescriptor* ic = nullptr;
    std::string out = zk_test::CaptureStdout([&] {
        c = new StringTabConstantDescriptor(84, "tags");
        v = new StringTabVariableDescriptor(85, "labels");
        dc = new DescValueSpecTabConstantDescriptor(86, "filters");
        ic = new IntTabConstantDescriptor(87);
    });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_EQ(out, "\n+Construction du -StringTabCD- tags : " + zk_test::Address(c) +
                       "\n+Construction du -StringVD- labels : " + zk_test::Address(v) +
                       "\n+Construction du -DVSTabCD- filters\" " + zk_test::Address(dc) +
                       "\n+Construction de -IntTabCD- " + zk_test::Address(ic) + " (classe 87)");
    delete c;
    delete v;
    delete dc;
    delete ic;
}

// --- value-specification tables ---------------------------------------------------------------

// Hook bodies: each answers gAnswer and keeps what it was given.
DescValueSpec* gAnswer = nullptr;
DescValueSpec* gCandidate = nullptr;
Specs* gSeenTable = nullptr;
int gRuns = 0;
DescValueSpec* AnswerSpec(MonitorMethod* m)
{
    ++gRuns;
    gSeenTable = m->GetDescValueSpecTabArgValue(27);
    gCandidate = m->GetDescValueSpecArgValue(37);
    return gAnswer;
}
Specs* gAnswerTable = nullptr;
Specs* AnswerTable(MonitorMethod* m)
{
    ++gRuns;
    gSeenTable = m->GetDescValueSpecTabArgValue(27);
    return gAnswerTable;
}

// Two specifications, a variable "filters" with a monitor of its own (no
// hook active until a test assigns one), and a constant "rules".
class SpecTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        zk_test::OpenDescriptorWorld();
        gAnswer = gCandidate = nullptr;
        gSeenTable = gAnswerTable = nullptr;
        gRuns = 0;
        monitor = new DescValueSpecTabDescValueMonitor("filterMonitor");
        monitor->AttachToDescriptor(filters);
    }
    void TearDown() override
    {
        delete filters;
        delete rules;
        delete s1;
        delete s2;
        zk_test::DeleteValueMonitors();
        zk_test::CloseDescriptorWorld();
    }
    std::vector<DescValueSpec*> Filters() { return Items(filters->GetDescValueSpecTabValue(0)); }
    static std::vector<DescValueSpec*> Items(const Specs* t)
    {
        std::vector<DescValueSpec*> items;
        for (int i = 0; t != nullptr && i < t->size(); ++i)
            items.push_back((*t)[i]);
        return items;
    }

    DescValueSpecTabVariableDescriptor* filters = new DescValueSpecTabVariableDescriptor(90, "filters");
    DescValueSpecTabConstantDescriptor* rules = new DescValueSpecTabConstantDescriptor(91, "rules");
    DescValueSpecTabDescValueMonitor* monitor = nullptr; // deleted with the monitors
    DescIntValueSpec* s1 = new DescIntValueSpec(40, IN, 1); // deleted as its class
    DescIntValueSpec* s2 = new DescIntValueSpec(40, IN, 2);
};

TEST_F(SpecTables, NewTablesHaveNoValueTable)
{
    EXPECT_EQ(filters->GetDescValueSpecTabValue(0), nullptr);
    EXPECT_EQ(rules->GetDescValueSpecTabValue(), nullptr);
    filters->RemoveValue(s1); // nothing to remove from
    rules->RemoveValue(s1);
    filters->AddValueElement(s1);
    rules->AddValueElement(s1);
    EXPECT_EQ(Filters(), (std::vector<DescValueSpec*>{s1}));
    EXPECT_EQ(Items(rules->GetDescValueSpecTabValue()), (std::vector<DescValueSpec*>{s1}));
    EXPECT_EQ(gRuns, 0);
}

TEST_F(SpecTables, TheConstantAddsTwiceTheVariableOnce)
{
    for (int i = 0; i < 2; ++i) {
        rules->AddValueElement(s1);
        filters->AddValueElement(s1);
        filters->AddValueElement(s1, 0);
    }
    EXPECT_EQ(Items(rules->GetDescValueSpecTabValue()), (std::vector<DescValueSpec*>{s1, s1}));
    EXPECT_EQ(Filters(), (std::vector<DescValueSpec*>{s1}));
    rules->RemoveValue(s1);
    EXPECT_EQ(Items(rules->GetDescValueSpecTabValue()), (std::vector<DescValueSpec*>{s1}));
}

TEST_F(SpecTables, AddAndRemoveHooksChooseTheSpecification)
{
    monitor->AssignWhenAddDescValueSpecMethod(AnswerSpec);
    monitor->AssignWhenRemoveDescValueSpecMethod(AnswerSpec);
    gAnswer = s2;
    filters->AddValueElement(s1); // s2 added in its place
    EXPECT_EQ(gCandidate, s1);
    EXPECT_EQ(gSeenTable, nullptr); // no table yet
    EXPECT_EQ(Filters(), (std::vector<DescValueSpec*>{s2}));
    filters->AddValueElement(s1, 0); // no hook
    EXPECT_EQ(Filters(), (std::vector<DescValueSpec*>{s2, s1}));
    gAnswer = s1;
    filters->RemoveValue(s2); // s1 removed in its place
    EXPECT_EQ(gSeenTable, filters->GetDescValueSpecTabValue(0));
    EXPECT_EQ(Filters(), (std::vector<DescValueSpec*>{s2}));
    filters->RemoveValue(s2, 0);
    EXPECT_TRUE(Filters().empty());
    EXPECT_EQ(gRuns, 2);
}

TEST_F(SpecTables, SetAndGetHooksChooseTheTable)
{
    Specs* mine = new Specs();
    Specs* theirs = new Specs();
    theirs->push_back(s2);
    monitor->AssignWhenSetDescValueSpecTabMethod(AnswerTable);
    gAnswerTable = theirs;
    filters->SetValue(mine); // the body's table becomes the value
    EXPECT_EQ(filters->GetDescValueSpecTabValue(0), theirs);
    filters->SetValue(mine, 0);
    EXPECT_EQ(filters->GetDescValueSpecTabValue(0), mine);
    monitor->AssignWhenGetDescValueSpecTabMethod(AnswerTable);
    EXPECT_EQ(filters->GetDescValueSpecTabValue(), theirs); // returned, not stored
    EXPECT_EQ(gSeenTable, mine);
    EXPECT_EQ(filters->GetDescValueSpecTabValue(0), mine);
    // A replaced table is not released: the caller frees what it handed over.
    delete theirs;
}

TEST_F(SpecTables, ClearingWithARemoveHookWarnsAndRunsNothing)
{
    filters->AddValueElement(s1);
    monitor->AssignWhenRemoveDescValueSpecMethod(AnswerSpec);
    EXPECT_EQ(zk_test::CaptureStdout([&] { filters->ClearValues(); }), ""); // silent without -Warn
    filters->AddValueElement(s1);
    g_ZK_TraceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { filters->ClearValues(); });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(out, "\n!!! Il n'est pas possible d'attacher un moniteur au descripteur 'filters' de type "
                   "'tableau de DescValueSpec'\nlorsque la simulation amène à effacer (par ClearValues) le "
                   "tableau de valeurs.");
    EXPECT_TRUE(Filters().empty());
    EXPECT_EQ(gRuns, 0);
}

TEST_F(SpecTables, ResetSharesTheDefault)
{
    filters->SetToDefaultValue();
    filters->AddValueElement(s1, 0);
    EXPECT_EQ(filters->GetDescValueSpecTabValue(0), filters->GetDefaultValue());
    rules->SetToDefaultValue();
    rules->AddValueElement(s2);
    EXPECT_EQ(Items(rules->GetDefaultValue()), (std::vector<DescValueSpec*>{s2}));
    DescValueSpecTabVariableDescriptor copy(*filters);
    EXPECT_NE(copy.GetDescValueSpecTabValue(0), copy.GetDefaultValue());
    EXPECT_EQ(Items(copy.GetDescValueSpecTabValue(0)), (std::vector<DescValueSpec*>{s1}));
    EXPECT_EQ(copy.HasMonitor(), 1);
}

// The attribute store deletes and copies each class as its own: a copied
// entity has every list attribute but the value-specification tables, each
// with tables of its own (the leak check sees what is not deleted).
// Assignment copies the value table (the specifications' pointers) into a
// table of the destination's own, for the constant and the variable alike,
// runs no hook and leaves the default.
TEST_F(SpecTables, AssignmentCopiesTheValueTableOnly)
{
    monitor->AssignWhenSetDescValueSpecTabMethod(AnswerTable);
    filters->AddValueElement(s1, 0);
    filters->AddValueElement(s2, 0);
    DescValueSpecTabVariableDescriptor otherFilters(92, "otherFilters");
    otherFilters.SetToDefaultValue();
    otherFilters.AddValueElement(s2, 0);
    otherFilters = *filters;
    EXPECT_EQ(gRuns, 0);
    EXPECT_EQ(otherFilters.ClassSymbol(), 92);
    EXPECT_EQ(Items(otherFilters.GetDescValueSpecTabValue(0)), (std::vector<DescValueSpec*>{s1, s2}));
    EXPECT_NE(otherFilters.GetDescValueSpecTabValue(0), filters->GetDescValueSpecTabValue(0));
    EXPECT_EQ(Items(otherFilters.GetDefaultValue()), (std::vector<DescValueSpec*>{s2}));

    rules->AddValueElement(s1);
    DescValueSpecTabConstantDescriptor otherRules(93, "otherRules");
    otherRules.AddValueElement(s2);
    otherRules = *rules;
    EXPECT_EQ(Items(otherRules.GetDescValueSpecTabValue()), (std::vector<DescValueSpec*>{s1}));
    EXPECT_NE(otherRules.GetDescValueSpecTabValue(), rules->GetDescValueSpecTabValue());
    EXPECT_TRUE(otherRules.GetDefaultValue()->empty());
}

TEST(ListAttributesOfEntities, CopiedAndDeletedByTheirClasses)
{
    zk_test::OpenDescriptorWorld();
    auto* e = new DescriptedEntity();
    auto* windows = new IntDomainConstantDescriptor(60, "windows");
    windows->AddValueElement(1, 2);
    e->AddConstantDescriptor(windows);
    e->AddConstantDescriptor(new FloatDomainConstantDescriptor(61, "f"));
    e->AddConstantDescriptor(new DoubleDomainConstantDescriptor(62, "d"));
    auto* tags = new StringTabConstantDescriptor(63, "tags");
    tags->AddValueElement(CopyText("a"));
    e->AddConstantDescriptor(tags);
    e->AddConstantDescriptor(new DescValueSpecTabConstantDescriptor(64, "rules"));
    auto* counts = new IntTabConstantDescriptor(65, "counts");
    counts->AddValueElement(3);
    e->AddConstantDescriptor(counts);
    e->AddConstantDescriptor(new FloatTabConstantDescriptor(66, "ft"));
    e->AddConstantDescriptor(new DoubleTabConstantDescriptor(67, "dt"));
    e->AddVariableDescriptor(new IntDomainVariableDescriptor(70, "delays"));
    e->AddVariableDescriptor(new FloatDomainVariableDescriptor(71, "fv"));
    e->AddVariableDescriptor(new DoubleDomainVariableDescriptor(72, "dv"));
    auto* labels = new StringTabVariableDescriptor(73, "labels");
    labels->AddValueElement(CopyText("b"));
    e->AddVariableDescriptor(labels);
    e->AddVariableDescriptor(new DescValueSpecTabVariableDescriptor(74, "filters"));

    auto* copy = new DescriptedEntity(*e);
    auto constants = copy->ConstantDescriptorTab();
    auto variables = copy->VariableDescriptorTab();
    EXPECT_EQ(constants.size(), 1 + 7);  // the instant attribute and all but "rules"
    EXPECT_EQ(variables.size(), 1 + 4);  // the element index and all but "filters"
    auto* copiedWindows = static_cast<IntDomainConstantDescriptor*>(copy->GetConstantDescriptor(60));
    EXPECT_NE(copiedWindows, windows);
    EXPECT_EQ(copiedWindows->IsInValue(2), 1);
    auto* copiedTags = static_cast<StringTabConstantDescriptor*>(copy->GetConstantDescriptor(63));
    EXPECT_EQ(TextsOf(copiedTags->GetStringTabValue()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(static_cast<IntTabConstantDescriptor*>(copy->GetConstantDescriptor(65))->ValueToString(),
              "         3 ");
    auto* copiedLabels = static_cast<StringTabVariableDescriptor*>(copy->GetVariableDescriptor(73));
    EXPECT_EQ(TextsOf(copiedLabels->GetStringTabValue()), (std::vector<std::string>{"b"}));
    delete copy;
    delete e;
    zk_test::CloseDescriptorWorld();
}

} // namespace table_descriptor_test
