/*
 * Checks the constants, the global tables and the code-to-name lookups of the kernel, together
 * with the installation that fills them. Tests that look into filled tables call
 * Z_InstallMetaClasses first, since the name tables and the registry are empty at load. That call
 * also acts as a reset: it replaces what the name tables and the registry hold instead of adding
 * to it. The test of the values at load is the exception and needs a process where nothing has
 * been installed yet.
 */
#include "kernel/registry/CoreTypes.h"

#include <cfloat>
#include <set>
#include <string>
#include <vector>

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/io/OutputFile.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"

namespace {

// The positions of a name table that hold "@".
std::vector<int> UnnamedPositions(const Tableau<const char*>& t)
{
    std::vector<int> v;
    for (int i = 0; i < t.size(); ++i)
        if (std::string(t[i]) == "@")
            v.push_back(i);
    return v;
}

// Both ends are included: Range(7, 10) gives 7, 8, 9, 10. It is empty when from is greater than
// to.
std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// Keeps the order of the parts and does not sort, so callers list them in ascending order to match
// what UnnamedPositions returns.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Copies the names into strings so that EXPECT_EQ compares characters; on const char* it would
// compare pointers.
std::vector<std::string> Texts(const Tableau<const char*>& t)
{
    std::vector<std::string> v;
    for (int i = 0; i < t.size(); ++i)
        v.push_back(t[i]);
    return v;
}

} // namespace

TEST(CoreConstants, Values)
{
    EXPECT_EQ(Z_INT_UNSIGNIFICANT, -9);
    EXPECT_EQ(Z_INTMAX, 2147483647);
    // The bounds are symmetric, so negating either one stays in range; the lowest 32-bit int is
    // one less than this.
    EXPECT_EQ(Z_INTMIN, -2147483647);
    // FLT_MIN is the smallest positive normalised float, not the most negative one and not the gap
    // next to 1 that FLT_EPSILON gives.
    EXPECT_EQ(Z_float_EPS, FLT_MIN);
    EXPECT_EQ(Z_double_EPS, DBL_MIN);
}

// Holds only before the first Z_InstallMetaClasses of the process, which for example raises
// gClassIdToCharTabSize from 0 to 7.
TEST(CoreGlobals, ValuesAtLoad)
{
    const int* zeros[] = {
        &g_ZK_TraceWarnings,          &g_ZK_TraceNewDelMode,        &g_ZK_MemoryReportMode,
        &gClassIdToCharTabSize,       &gDescIdToCharTabSize,        &gMethodIdToCharTabSize,
        &gArgumentIdToCharTabSize,    &g_ZK_ReservedUserClassId,    &g_ZK_ReservedUserDescriptorId,
        &g_ZK_ReservedUserMethodId,   &g_ZK_ReservedUserArgumentId, &g_ZK_ReservedUserProcessId,
        &g_ZK_ReservedUserEventId,    &g_ZK_ReservedUserFileId,     &gNbConstTableau,
        &gNbDestTableau,              &gTraceTableauMode,
    };
    for (const int* z : zeros)
        EXPECT_EQ(*z, 0);
    const Tableau<const char*>* tables[] = {
        &ClassIdToCharTab,          &DescIdToCharTab,           &MethodIdToCharTab,       &ArgumentIdToCharTab,
        &ShortWeekDayNameToCharTab, &ShortWeekDayNameToCharTab2, &ShortMonthNameToCharTab, &ShortMonthNameToCharTab2,
    };
    for (const Tableau<const char*>* t : tables)
        EXPECT_TRUE(t->empty());
    EXPECT_TRUE(gMetaClassTab.empty());
    EXPECT_TRUE(gMetaClassIdTab.empty());
}

TEST(InstallMetaClasses, NameTablesWithTheirSizesAndUnnamedSlots)
{
    Z_InstallMetaClasses();
    struct Case {
        const char* table;
        const Tableau<const char*>& t;
        int size;
        int sizeGlobal;
        std::vector<int> unnamed;
    };
    // Built after the installation because sizeGlobal copies the counters at this point, whereas t
    // refers to the live table. The last column lists the positions that hold "@": the descriptor
    // table has 18 slots with 0, 10 and 11 unnamed, which leaves 15 names. In the lists, {55, 56}
    // means the two positions 55 and 56, not 55 copies of 56.
    const Case cases[] = {
        {"class", ClassIdToCharTab, 7, gClassIdToCharTabSize, {}},
        {"descriptor", DescIdToCharTab, 18, gDescIdToCharTabSize, {0, 10, 11}},
        {"method", MethodIdToCharTab, 61, gMethodIdToCharTabSize,
         Concat({{0}, Range(7, 10), Range(18, 20), Range(28, 30), Range(38, 40), Range(47, 50), {55, 56},
                 Range(58, 60)})},
        {"argument", ArgumentIdToCharTab, 50, gArgumentIdToCharTabSize,
         Concat({{0}, Range(3, 10), {14}, Range(16, 20), Range(28, 30), {39, 42}, Range(47, 49)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.size(), c.size) << c.table;
        EXPECT_EQ(c.sizeGlobal, c.size) << c.table;
        EXPECT_EQ(UnnamedPositions(c.t), c.unnamed) << c.table;
    }
}

TEST(InstallMetaClasses, NamesByPosition)
{
    Z_InstallMetaClasses();
    struct Case {
        const char* (*lookup)(int);
        int id;
        const char* name;
    };
    // LISTSIZE_ARGUMENT stands at both 2 and 46, so an argument name does not identify a single
    // id. Position 48 of the methods shows that an unnamed slot is returned as "@" and is not an
    // error.
    const Case cases[] = {
        {ClassIdToString, 0, "ZK_BASIC_ENTITY"},
        {ClassIdToString, 3, "ZK_ENTITYSPEC"},
        {ClassIdToString, 6, "ZK_PROCESS"},
        {DescIdToString, 1, "TYPE_ATTRIBUTE"},
        {DescIdToString, 9, "ANONYMOUS_FLOAT_TAB_ATTRIBUTE"},
        {DescIdToString, 12, "CURRENT_ELEMENT_INDEX"},
        {DescIdToString, 17, "ANONYMOUS_ENTITY_ATTRIBUTE"},
        {MethodIdToString, 1, "PROCESS_PRECONDITION"},
        {MethodIdToString, 17, "IS_POPPING_TO_SUSPEND"},
        {MethodIdToString, 27, "WHEN_SET_DESCVALUESPECTAB"},
        {MethodIdToString, 45, "WHEN_ADD_ELEMENT"},
        {MethodIdToString, 46, "WHEN_REMOVE_ELEMENT"},
        {MethodIdToString, 48, "@"},
        {MethodIdToString, 54, "QUANTITY_EVALUATOR"},
        {MethodIdToString, 57, "SPEC_SATISFIED"},
        {ArgumentIdToString, 2, "LISTSIZE_ARGUMENT"},
        {ArgumentIdToString, 46, "LISTSIZE_ARGUMENT"},
        {ArgumentIdToString, 11, "INT_LOW_BOUND_ARGUMENT"},
        {ArgumentIdToString, 14, "@"},
        {ArgumentIdToString, 15, "MONITOREDDESCRIPTOR_ARGUMENT"},
        {ArgumentIdToString, 21, "CURRENTINTVALUE_ARGUMENT"},
        {ArgumentIdToString, 31, "CANDIDATEINTVALUE_ARGUMENT"},
        {ArgumentIdToString, 38, "CANDIDATEDESCVALUESPECTABVALUE_ARGUMENT"},
        {ArgumentIdToString, 40, "CURRENTENTITYCONTAINER_ARGUMENT"},
        {ArgumentIdToString, 45, "CLASSID_ARGUMENT"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.lookup(c.id), c.name) << c.id;
}

TEST(InstallMetaClassesDeathTest, IdsOutsideANameTableEndTheRun)
{
    Z_InstallMetaClasses();
    struct Case {
        const char* (*lookup)(int);
        int id;
        std::string text;
    };
    // An id equal to the table size is the first one refused, as 7 is for seven names, and
    // negative ids are refused too. Each text names the lookup function and stops at the opening
    // bracket, so what follows it is not compared.
    const Case cases[] = {
        {ClassIdToString, 7, "\n!!! Dans 'ClassIdToString', accès à l'indice 7 d'un tableau de 7 élément(s) ("},
        {DescIdToString, 18, "\n!!! Dans 'DescIdToString', accès à l'indice 18 d'un tableau de 18 élément(s) ("},
        {MethodIdToString, -1, "\n!!! Dans 'MethodIdToString', accès à l'indice -1 d'un tableau de 61 élément(s) ("},
        {ArgumentIdToString, 50,
         "\n!!! Dans 'ArgumentIdToString', accès à l'indice 50 d'un tableau de 50 élément(s) ("},
    };
    for (const Case& c : cases)
        ZK_EXPECT_FATAL(c.lookup(c.id), "\n!!!============== TabIndexOutOfRange ==============" + c.text);
}

TEST(InstallMetaClasses, KernelClassesAndReservedIds)
{
    Z_InstallMetaClasses();
    ASSERT_EQ(gMetaClassTab.size(), 3);
    struct Case {
        int symbol;
        const char* name;
        std::vector<int> parents;
    };
    // ParentIds gives immediate parents only: entity (2) lists 1 and not 0, although 1 itself
    // descends from 0.
    const Case cases[] = {{0, "basicEntity", {}}, {1, "descriptedEntity", {0}}, {2, "entity", {1}}};
    for (const Case& c : cases) {
        MetaClass* m = GetMetaClass(c.symbol);
        ASSERT_NE(m, nullptr) << c.symbol;
        EXPECT_EQ(gMetaClassIdTab[c.symbol], c.symbol);
        EXPECT_STREQ(m->ClassName(), c.name);
        EXPECT_EQ(m->IsUserInstantiable(), 1) << c.name;
        EXPECT_EQ(m->ExistsInstanceTab(), 0) << c.name;
        Tableau<int> parents = m->ParentIds();
        // Asserted and not merely expected, because the loop below indexes c.parents by the size
        // of the other list.
        ASSERT_EQ(parents.size(), static_cast<int>(c.parents.size())) << c.name;
        for (int i = 0; i < parents.size(); ++i)
            EXPECT_EQ(parents[i], c.parents[i]) << c.name;
    }
    EXPECT_EQ(GetClassSymbol("entity"), 2);
    struct Reserved {
        const char* name;
        int value, expected;
    };
    // These limits cannot be computed from the table sizes. Class 6 and method 60 are the last
    // positions of their tables, argument 50 is one past the last, and descriptor 13 lies below
    // the last, 17. Process and file hold -9, the value of Z_INT_UNSIGNIFICANT.
    const Reserved reserved[] = {
        {"class", g_ZK_ReservedUserClassId, 6},        {"descriptor", g_ZK_ReservedUserDescriptorId, 13},
        {"method", g_ZK_ReservedUserMethodId, 60},     {"argument", g_ZK_ReservedUserArgumentId, 50},
        {"process", g_ZK_ReservedUserProcessId, -9},   {"event", g_ZK_ReservedUserEventId, 3},
        {"file", g_ZK_ReservedUserFileId, -9},
    };
    for (const Reserved& r : reserved)
        EXPECT_EQ(r.value, r.expected) << r.name;
}

TEST(InstallMetaClasses, SecondInstallationGivesTheSameState)
{
    Z_InstallMetaClasses();
    // What a layer above would add: names, classes, raised reservations.
    ClassIdToCharTab.push_back("LAYER_CLASS");
    // The counter is a separate global that does not follow push_back, so it is set by hand.
    gClassIdToCharTabSize = ClassIdToCharTab.size();
    CreateMetaClass(9, "layerClass");
    g_ZK_ReservedUserClassId = 40;
    // Taken by value after class 9 is created, so it keeps the pointers to all the classes that
    // the second installation drops from the registry.
    Tableau<MetaClass*> dropped = gMetaClassTab;
    MetaClass* firstBasic = GetMetaClass(0);

    Z_InstallMetaClasses();
    EXPECT_EQ(ClassIdToCharTab.size(), 7);
    EXPECT_EQ(gClassIdToCharTabSize, 7);
    EXPECT_EQ(DescIdToCharTab.size(), 18);
    EXPECT_EQ(MethodIdToCharTab.size(), 61);
    EXPECT_EQ(ArgumentIdToCharTab.size(), 50);
    EXPECT_EQ(gMetaClassTab.size(), 3);
    EXPECT_EQ(gMetaClassIdTab.size(), 3);
    EXPECT_EQ(GetMetaClass(9), nullptr);
    // The old class 0 is still alive here, so a new object cannot share its address. This is why
    // the deletes stand at the end of the test.
    EXPECT_NE(GetMetaClass(0), firstBasic) << "the kernel classes are created anew";
    EXPECT_STREQ(GetMetaClass(1)->ClassName(), "descriptedEntity");
    EXPECT_EQ(g_ZK_ReservedUserClassId, 6);
    EXPECT_EQ(ShortWeekDayNameToCharTab.size(), 7);
    EXPECT_EQ(ShortMonthNameToCharTab.size(), 12);
    for (int i = 0; i < dropped.size(); ++i)
        delete dropped[i]; // the registry dropped them without deleting them
}

TEST(WeekDayAndMonthTables, Contents)
{
    Z_InstallMetaClasses();
    EXPECT_TRUE(ShortWeekDayNameToCharTab2.empty()) << "built only by its own call";
    // The installation fills the other day table and both month tables; this one needs its own
    // call.
    Z_MakeShortWeekDayNameToCharTab2();
    using V = std::vector<std::string>;
    // The week starts on Sunday, so position 0 is DIM here and SUN in the second table.
    EXPECT_EQ(Texts(ShortWeekDayNameToCharTab), (V{"DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"}));
    EXPECT_EQ(Texts(ShortWeekDayNameToCharTab2), (V{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}));
    EXPECT_EQ(Texts(ShortMonthNameToCharTab),
              (V{"JAN", "FEV", "MAR", "AVR", "MAI", "JUN", "JUI", "AOU", "SEP", "OCT", "NOV", "DEC"}));
    EXPECT_EQ(Texts(ShortMonthNameToCharTab2),
              (V{"JAN", "FEB", "MAR", "APR", "MAI", "JUN", "JUI", "AUG", "SEP", "OCT", "NOV", "DEC"}));
    Z_MakeShortMonthNameToCharTab(); // rebuilt, not appended to
    EXPECT_EQ(ShortMonthNameToCharTab.size(), 12);
}

TEST(NamesOfCodes, ValueTypes)
{
    // The position in this list is the code, so the order is part of what is checked: INT must be
    // 2 and P_DESCRIPTOR 19.
    const char* const expected[] = {
        "VOID",        "BOOLEAN",      "INT",          "FLOAT",           "DOUBLE",            "STRING",
        "P_ENTITY",    "ENTITY_TAB",   "P_ENTITYSPEC", "INTDOMAIN",       "FLOATDOMAIN",       "DOUBLEDOMAIN",
        "P_DESCVALUESPEC", "DESCVALUESPEC_TAB", "STRING_TAB", "INT_TAB",   "FLOAT_TAB",         "DOUBLE_TAB",
        "P_EVENT",     "P_DESCRIPTOR",
    };
    for (int code = 0; code < 20; ++code)
        EXPECT_STREQ(ValueTypeToChar(static_cast<ValueTypeId>(code)), expected[code]) << code;
    // Codes on either side of 0 to 19 give a fallback text, unlike the id lookups, which end the
    // run.
    EXPECT_STREQ(ValueTypeToChar(static_cast<ValueTypeId>(20)), "UNSPECIFIED_VALUETYPE");
    EXPECT_STREQ(ValueTypeToChar(static_cast<ValueTypeId>(-1)), "UNSPECIFIED_VALUETYPE");
    EXPECT_STREQ(ValueTypeToChar(P_DESCRIPTOR), "P_DESCRIPTOR");
}

TEST(NamesOfCodes, DescriptorSubclassesAndOwnerKinds)
{
    EXPECT_STREQ(DescriptorSubclassToChar(1), "CONSTANT");
    EXPECT_STREQ(DescriptorSubclassToChar(2), "VARIABLE");
    EXPECT_STREQ(DescriptorSubclassToChar(0), "UNSPECIFIED_SUBCLASS");
    // Needed for ClassIdToString, which reads the class table and would end the run on an empty
    // one.
    Z_InstallMetaClasses();
    // Stops at 6 because the two functions part at 7: ObjectClassToChar returns a fallback text
    // there, while ClassIdToString ends the run.
    for (int k = 0; k < 7; ++k)
        EXPECT_STREQ(ObjectClassToChar(k), ClassIdToString(k)) << k;
    EXPECT_STREQ(ObjectClassToChar(3), "ZK_ENTITYSPEC");
    EXPECT_STREQ(ObjectClassToChar(7), "UNSPECIFIED_OBJECTCLASS");
}

TEST(InstallMetaClasses, EmptiesTheKernelInstanceTablesWithoutDeletingTheirItems)
{
    // Installation only unlists: the listed objects are never touched, so
    // stand-ins serve.
    static char standIns[3];
    // Each table gets one entry that is an address and not a real object, so an installation that
    // deleted or called its items would break here. The instance counters are separate from the
    // tables and are set by hand.
    DescValueMonitor::mpInstanceTab.push_back(reinterpret_cast<DescValueMonitor*>(&standIns[0]));
    DescValueMonitor::mInstanceNumber = 1;
    OutputFile::mpInstanceTab.push_back(reinterpret_cast<File*>(&standIns[1]));
    // Here the static member is a pointer to the table, unlike the two above; the check after the
    // installation goes through it again, so it must still point to a table.
    StructureMonitor::mpInstanceTab->push_back(reinterpret_cast<StructureMonitor*>(&standIns[2]));
    StructureMonitor::mInstanceNumber = 1;
    Z_InstallMetaClasses();
    EXPECT_TRUE(DescValueMonitor::mpInstanceTab.empty());
    EXPECT_EQ(DescValueMonitor::mInstanceNumber, 0);
    EXPECT_TRUE(OutputFile::mpInstanceTab.empty());
    EXPECT_TRUE(StructureMonitor::mpInstanceTab->empty());
    EXPECT_EQ(StructureMonitor::mInstanceNumber, 0);
}
