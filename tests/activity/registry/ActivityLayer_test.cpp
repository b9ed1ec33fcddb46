/*
 * Checks what the activity layer leaves in the kernel's global registry: four name tables indexed
 * by id, the sizes recorded beside them, the metaclasses with their parents and ancestors, and the
 * reserved ids. The LayerInstallation tests get an installed layer from the fixture's
 * ActivityWorld and then read the globals directly. Some go on to delete the classes, install
 * again or append a model class, so they rely on the next test building its own world. The last
 * test leaves the registry alone and reads the library's ELF file to see which libraries it asks
 * for.
 */
#include "activity/registry/ActivityLayer.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/ActivityWorld.h"
#include "support/Report.h"

namespace {

// Copies the characters, not the pointers, so the result can still be compared after the table has
// been emptied and filled again. Entries must not be null, since std::string cannot be built from
// a null pointer.
std::vector<std::string> Texts(const Tableau<const char*>& t)
{
    std::vector<std::string> v;
    for (int i = 0; i < t.size(); ++i)
        v.push_back(t[i]);
    return v;
}

// A vector lets EXPECT_EQ compare a whole list at once, order and length included, and print both
// sides on failure.
std::vector<int> Ints(const Tableau<int>& t)
{
    std::vector<int> v;
    for (int i = 0; i < t.size(); ++i)
        v.push_back(t[i]);
    return v;
}

// "homogeneousLaborTeam" gives "HOMOGENEOUS_LABOR_TEAM".
std::string InCapitals(const std::string& name)
{
    std::string s;
    for (char c : name) {
        // The underscore goes before each capital, so a name has to start with a small letter or
        // the result would begin with "_". The cast is needed because isupper and toupper are
        // undefined for negative char values.
        if (std::isupper(static_cast<unsigned char>(c)))
            s += '_';
        s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// The 22 classes that neither list their instances nor show to the user.
const std::set<int> kUnlistedClasses = {32, 33, 35, 36, 37, 38, 39, 41, 42, 43, 44,
                                        45, 46, 52, 53, 54, 55, 56, 57, 105, 108, 109};

} // namespace

// GoogleTest builds a new fixture object for each test, so the world is set up again every time
// and no test sees classes that another one added or deleted.
class LayerInstallation : public ::testing::Test {
protected:
    zk_test::ActivityWorld world{zk_test::ActivityWorld::NO_SIMULATION};
};

TEST_F(LayerInstallation, NameTablesReachTheirSizesAndRecordThem)
{
    // Ids index the tables directly, so a size is the last id plus one: class ids end at 195,
    // which gives 196. The recorded size is a separate variable and is checked on its own, since
    // adding to a table by hand does not change it.
    EXPECT_EQ(ClassIdToCharTab.size(), 196);
    EXPECT_EQ(gClassIdToCharTabSize, 196);
    EXPECT_EQ(DescIdToCharTab.size(), 232);
    EXPECT_EQ(gDescIdToCharTabSize, 232);
    EXPECT_EQ(MethodIdToCharTab.size(), 161);
    EXPECT_EQ(gMethodIdToCharTabSize, 161);
    EXPECT_EQ(ArgumentIdToCharTab.size(), 91);
    EXPECT_EQ(gArgumentIdToCharTabSize, 91);
}

TEST_F(LayerInstallation, EveryNameAndFillerStandsAtItsId)
{
    struct Case {
        const char* table;
        const Tableau<const char*>& t;
        int id;
        const char* name;
    };
    // A name left out or doubled within a group would move the names after it, so the last name of
    // a group guards the whole group. TRANSFER_INFORMATION at 65 and the name at 78, for instance,
    // frame fourteen ids.
    const Case cases[] = {
        // fillers: "@" between groups, "" in the method table above 101
        {"class", ClassIdToCharTab, 7, "@"},
        {"class", ClassIdToCharTab, 29, "@"},
        {"class", ClassIdToCharTab, 40, "@"},
        {"class", ClassIdToCharTab, 110, "@"},
        {"class", ClassIdToCharTab, 194, "GLOBAL_TARGET_CRITERION"},
        {"descriptor", DescIdToCharTab, 18, "@"},
        {"descriptor", DescIdToCharTab, 20, "@"},
        {"descriptor", DescIdToCharTab, 116, "@"},
        {"descriptor", DescIdToCharTab, 150, "@"},
        {"descriptor", DescIdToCharTab, 222, "@"},
        {"descriptor", DescIdToCharTab, 223, "@"},
        {"method", MethodIdToCharTab, 61, "@"},
        {"method", MethodIdToCharTab, 100, "@"},
        {"method", MethodIdToCharTab, 112, ""},
        {"method", MethodIdToCharTab, 124, ""},
        {"method", MethodIdToCharTab, 127, ""},
        {"method", MethodIdToCharTab, 144, ""},
        {"method", MethodIdToCharTab, 149, ""},
        {"method", MethodIdToCharTab, 160, ""},
        {"argument", ArgumentIdToCharTab, 50, "@"},
        {"argument", ArgumentIdToCharTab, 60, "@"},
        {"argument", ArgumentIdToCharTab, 84, "@"},
        {"argument", ArgumentIdToCharTab, 90, "@"},
        // the first and last name of each group
        {"class", ClassIdToCharTab, 11, "ACTIVITY"},
        {"class", ClassIdToCharTab, 28, "ACTIVITY_REQUIRED"},
        {"class", ClassIdToCharTab, 34, "SINGLE_REQUIRED_INSTRUCTION_SET"},
        {"class", ClassIdToCharTab, 57, "ALLOCATED_OPERATION_SET"},
        {"class", ClassIdToCharTab, 65, "TRANSFER_INFORMATION"},
        {"class", ClassIdToCharTab, 78, "FLOAT_QUANTITY_GRANULATED_TRANSFER_OPERATION"},
        {"class", ClassIdToCharTab, 106, "OPERATED_LOCATION"},
        {"class", ClassIdToCharTab, 107, "OPERATED_POPULATION"},
        {"class", ClassIdToCharTab, 109, "NON_SPECIAL_OPERATED_OBJECT"},
        {"class", ClassIdToCharTab, 116, "STOCK_CAPACITY"},
        {"class", ClassIdToCharTab, 137, "OCCURRENCE_CROSS_DOMAIN"},
        {"class", ClassIdToCharTab, 141, "SETTLEMENT"},
        {"class", ClassIdToCharTab, 147, "SIMPLE_HETEROGENEOUS_POPULATION"},
        {"class", ClassIdToCharTab, 151, "LOCATION"},
        {"class", ClassIdToCharTab, 162, "SET_SYSTEM"},
        {"class", ClassIdToCharTab, 173, "ACTIVITIES_RESOURCES_BLOCK"},
        {"class", ClassIdToCharTab, 195, "GLOBAL_ANTI_TARGET_CRITERION"},
        {"descriptor", DescIdToCharTab, 21, "ACCEPTABILITY_THRESHOLD"},
        {"descriptor", DescIdToCharTab, 89, "RESOURCE_ENTITY"},
        {"descriptor", DescIdToCharTab, 114, "VALUE_FOR_SELECTION"},
        {"descriptor", DescIdToCharTab, 115, "VIOLATED_CONSTRAINT_TAB_ATTRIBUTE"},
        {"descriptor", DescIdToCharTab, 151, "ACHIEVEMENT_DEGREE"},
        {"descriptor", DescIdToCharTab, 221, "REPLICATION_COUNTER"},
        {"descriptor", DescIdToCharTab, 224, "REQUIRED_RESOURCES"},
        {"descriptor", DescIdToCharTab, 227, "SITUATION"},
        {"descriptor", DescIdToCharTab, 231, "WEIGHT_ATTRIBUTE"},
        {"method", MethodIdToCharTab, 101, "OPENING_PREDICATE"},
        {"method", MethodIdToCharTab, 111, "UPDATE_NEXT_WHEN_SON_CLOSED"},
        {"method", MethodIdToCharTab, 115, "STATE_TRANSITION_PROCEDURE"},
        {"method", MethodIdToCharTab, 121, "SET_USER_STEP"},
        {"method", MethodIdToCharTab, 125, "SET_USER_TRANSFERED_INT_QUANTITY"},
        {"method", MethodIdToCharTab, 128, "INVOLVED_ENTITIES"},
        {"method", MethodIdToCharTab, 139, "UTILITY_BY_ACTIVITY_LIST"},
        {"method", MethodIdToCharTab, 148, "LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD"},
        {"argument", ArgumentIdToCharTab, 51, "OPERATION_TARGET"},
        {"argument", ArgumentIdToCharTab, 55, "CLOSED_SON_RANK"},
        {"argument", ArgumentIdToCharTab, 61, "IN_OUT_ACCESS_MODE"},
        {"argument", ArgumentIdToCharTab, 65, "QUANTITY_FLOAT_VALUE"},
        {"argument", ArgumentIdToCharTab, 71, "ACTIVITY_ARGUMENT"},
        {"argument", ArgumentIdToCharTab, 76, "TIME_DOMAIN_ARGUMENT"},
        {"argument", ArgumentIdToCharTab, 81, "ACTIVITIES_RESOURCES_BLOCK_ARGUMENT"},
        {"argument", ArgumentIdToCharTab, 83, "ACTIVITY_SET_ARGUMENT"},
    };
    // Both sides are C strings, so EXPECT_STREQ is needed to compare the characters rather than
    // the addresses.
    for (const Case& c : cases)
        EXPECT_STREQ(c.t[c.id], c.name) << c.table << " " << c.id;
}

// Works in both directions: each class must have its capitalised name at its id, and each id
// without a class must hold the filler unless it is one of the twelve that carry a name only.
TEST_F(LayerInstallation, ClassTableNamesEachClassInCapitalsAndNothingElseButTwelveIds)
{
    std::set<int> named;
    for (int i = 0; i < C_LAYER_CLASS_COUNT; ++i) {
        const C_LayerClass& c = C_LayerClasses()[i];
        EXPECT_EQ(ClassIdToCharTab[c.symbol], InCapitals(c.name)) << c.symbol;
        named.insert(c.symbol);
    }
    const std::set<int> withoutClass = {34, 106, 107, 116, 141, 142, 144, 145, 146, 147, 151, 162};
    // Ids 0 to 6 are the kernel's own names, so the layer's range starts at 7. Id 40 is in neither
    // set and must hold "@", while 34 has no class but keeps a name and takes the other branch.
    for (int id = 7; id <= 195; ++id) {
        if (named.count(id) == 0 && withoutClass.count(id) == 0)
            EXPECT_STREQ(ClassIdToCharTab[id], "@") << id;
        else
            EXPECT_STRNE(ClassIdToCharTab[id], "@") << id;
    }
}

TEST_F(LayerInstallation, EveryClassIsRegisteredWithItsNameFlagsAndOneParent)
{
    // The metaclass table has a slot for each id up to 195 and is null where no class is
    // registered, so its size says nothing about the number of classes. Here 130 of the 196 slots
    // are filled.
    int count = 0;
    for (int id = 0; id < gMetaClassTab.size(); ++id)
        count += gMetaClassTab[id] != nullptr ? 1 : 0;
    EXPECT_EQ(count, 3 + 127);
    EXPECT_EQ(gMetaClassTab.size(), 196);
    for (int i = 0; i < C_LAYER_CLASS_COUNT; ++i) {
        const C_LayerClass& c = C_LayerClasses()[i];
        MetaClass* m = GetMetaClass(c.symbol);
        // Stops the test on a missing class, because the checks below dereference the pointer.
        ASSERT_NE(m, nullptr) << c.symbol;
        EXPECT_STREQ(m->ClassName(), c.name);
        // One value serves both flags: a class of the layer either has both set or neither.
        int listed = kUnlistedClasses.count(c.symbol) ? 0 : 1;
        EXPECT_EQ(m->IsUserInstantiable(), listed) << c.name;
        EXPECT_EQ(m->ExistsInstanceTab(), listed) << c.name;
        // Comparing with a one-element vector also proves that there is no second parent, which a
        // mere search for c.parent would miss.
        EXPECT_EQ(Ints(m->ParentIds()), std::vector<int>{c.parent}) << c.name;
    }
}

TEST_F(LayerInstallation, RootsHangOnTheKernelClasses)
{
    struct Case {
        int symbol;
        int parent;
    };
    // The parents are written out here instead of being taken from C_LayerClasses(), so a wrong
    // parent in that table is caught too. The last five pairs are links between two classes of the
    // layer; the others end at kernel class 0, 1 or 2.
    const Case cases[] = {{41, 0}, {42, 0},  {43, 1},  {44, 1},  {189, 1}, {11, 2},
                          {30, 2}, {65, 2},  {71, 2},  {81, 2},  {143, 2}, {161, 2},
                          {90, 89}, {93, 92}, {104, 99}, {105, 96}, {13, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(Ints(ParentIdTab(c.symbol)), std::vector<int>{c.parent}) << c.symbol;
    EXPECT_EQ(GetMetaClass(65)->ExistsInstanceTab(), 1);
}

TEST_F(LayerInstallation, HierarchyGivesTheAncestorsOfTheLaborTeams)
{
    // Ancestors are listed from the nearest to the root. Class 93 climbs through 92 and 91 to 81,
    // class 90 through 89, 84, 83 and 82 to the same 81, and both then share 2, 1, 0.
    EXPECT_EQ(Ints(AncestorIdTab(93)), (std::vector<int>{92, 91, 81, 2, 1, 0}));
    EXPECT_EQ(Ints(AncestorIdTab(90)), (std::vector<int>{89, 84, 83, 82, 81, 2, 1, 0}));
    // The supposed descendant comes first. Class 13 has parent 12, so the answer 1 shows that
    // indirect ancestors count. Class 189 hangs directly on 1 and therefore is not below 2.
    EXPECT_EQ(IsDescendantOf(13, 11), 1);
    EXPECT_EQ(IsDescendantOf(189, 2), 0);
}

TEST_F(LayerInstallation, RecordsTheReservedIds)
{
    // The expected values below follow this order: class, descriptor, method, argument, process,
    // event, file. One vector makes a failure show all seven together.
    const std::vector<int> reserved = {g_ZK_ReservedUserClassId,    g_ZK_ReservedUserDescriptorId,
                                       g_ZK_ReservedUserMethodId,   g_ZK_ReservedUserArgumentId,
                                       g_ZK_ReservedUserProcessId,  g_ZK_ReservedUserEventId,
                                       g_ZK_ReservedUserFileId};
    EXPECT_EQ(reserved, (std::vector<int>{195, 230, 160, 90, 9, 16, -9}));
}

TEST_F(LayerInstallation, LeavesTheKernelNamesInPlace)
{
    // The copy has to be taken before the classes are deleted. Afterwards the kernel alone is
    // installed, and its seven names are the reference for the first seven of the full table.
    const std::vector<std::string> classes = Texts(ClassIdToCharTab);
    DeleteEntityClasses();
    Z_InstallMetaClasses();
    // An assertion rather than an expectation, because the loop reads entries 0 to 6.
    ASSERT_EQ(ClassIdToCharTab.size(), 7);
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(classes[id], ClassIdToCharTab[id]) << id;
}

// A picture of everything the installations set.
struct InstalledState {
    // Strings are kept instead of the tables' pointers, so that a picture outlives
    // DeleteEntityClasses.
    std::vector<std::string> classes, descriptors, methods, arguments;
    std::vector<int> sizes;
    std::vector<std::string> metaclasses; // "symbol name flags parents ancestors"

    static InstalledState Take()
    {
        InstalledState s;
        s.classes = Texts(ClassIdToCharTab);
        s.descriptors = Texts(DescIdToCharTab);
        s.methods = Texts(MethodIdToCharTab);
        s.arguments = Texts(ArgumentIdToCharTab);
        // Four recorded sizes followed by the seven reserved ids. They are compared by position,
        // so a new value can go anywhere as long as both pictures are taken by this function.
        s.sizes = {gClassIdToCharTabSize,       gDescIdToCharTabSize,       gMethodIdToCharTabSize,
                   gArgumentIdToCharTabSize,    g_ZK_ReservedUserClassId,   g_ZK_ReservedUserDescriptorId,
                   g_ZK_ReservedUserMethodId,   g_ZK_ReservedUserArgumentId, g_ZK_ReservedUserProcessId,
                   g_ZK_ReservedUserEventId,    g_ZK_ReservedUserFileId};
        for (int id = 0; id < gMetaClassTab.size(); ++id) {
            MetaClass* m = gMetaClassTab[id];
            if (m == nullptr)
                continue;
            // Class 93 gives "93 heterogeneousLaborTeam 11 p92 a92 a91 a81 a2 a1 a0". The id opens
            // the line, so a class that moved to another slot makes the pictures differ even
            // though null slots are skipped.
            std::string line = std::to_string(id) + " " + m->ClassName() + " " +
                               std::to_string(m->IsUserInstantiable()) + std::to_string(m->ExistsInstanceTab());
            for (int p : Ints(m->ParentIds()))
                line += " p" + std::to_string(p);
            for (int a : Ints(m->AncestorIds()))
                line += " a" + std::to_string(a);
            s.metaclasses.push_back(line);
        }
        return s;
    }
};

TEST_F(LayerInstallation, InstallingBothAgainGivesTheSameTables)
{
    InstalledState first = InstalledState::Take();
    // The delete comes first so that the second installation starts from emptied tables. Names
    // left over, or appended after the old ones, would show as longer lists in the second picture.
    DeleteEntityClasses();
    zk_test::InstallActivityLayer();
    InstalledState second = InstalledState::Take();
    EXPECT_EQ(first.classes, second.classes);
    EXPECT_EQ(first.descriptors, second.descriptors);
    EXPECT_EQ(first.methods, second.methods);
    EXPECT_EQ(first.arguments, second.arguments);
    EXPECT_EQ(first.sizes, second.sizes);
    EXPECT_EQ(first.metaclasses, second.metaclasses);
    // Guards against two equal but incomplete pictures: 3 kernel classes and 127 of the layer must
    // be there.
    EXPECT_EQ(first.metaclasses.size(), 130u);
}

TEST_F(LayerInstallation, ModelClassesFollowTheLayersNames)
{
    // A model program appends its names from the recorded size and numbers its
    // classes above the reserved id.
    ClassIdToCharTab.push_back("MACHINE");
    // The recorded size does not follow push_back, so a model has to bring it up to date itself.
    gClassIdToCharTabSize = ClassIdToCharTab.size();
    // The reserved id is 195, so the new class gets 196, which is also the index where push_back
    // has just put "MACHINE". Name and class match only because both continue from the same end.
    CreateMetaClass(g_ZK_ReservedUserClassId + 1, "machine")->SetParentClassId(94);
    // Has to come after SetParentClassId, because the ancestor list read below is derived from the
    // parent links: 196 goes to 94, then 81, 2, 1, 0.
    SetHierarchy();
    EXPECT_EQ(GetClassSymbol("machine"), 196);
    EXPECT_STREQ(ClassIdToString(196), "MACHINE");
    EXPECT_EQ(Ints(AncestorIdTab(196)), (std::vector<int>{94, 81, 2, 1, 0}));
}

// --- the library ---------------------------------------------------------------------

namespace {

// The DT_NEEDED entries of a shared library, read from its file.
std::vector<std::string> NeededLibraries(const std::string& path)
{
    // The pointers below all point into this buffer. The names are copied into strings before it
    // goes out of scope.
    std::string image = zk_test::ReadFile(path);
    std::vector<std::string> needed;
    // A file too short for an ELF header gives an empty list, which the caller's assertion turns
    // into a failure.
    if (image.size() < sizeof(Elf64_Ehdr))
        return needed;
    const char* base = image.data();
    const Elf64_Ehdr* header = reinterpret_cast<const Elf64_Ehdr*>(base);
    // The layout is that of 64-bit ELF. The dynamic section is found through the section headers,
    // so a library without them would also give an empty list.
    const Elf64_Shdr* sections = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC)
            continue;
        // In a dynamic section sh_link is the index of its string table, and the d_val of a
        // DT_NEEDED entry is an offset into that table.
        const char* strings = base + sections[sections[i].sh_link].sh_offset;
        const Elf64_Dyn* entry = reinterpret_cast<const Elf64_Dyn*>(base + sections[i].sh_offset);
        // The array carries its own end mark, an entry tagged DT_NULL.
        for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_NEEDED)
                needed.push_back(strings + entry->d_un.d_val);
    }
    return needed;
}

} // namespace

TEST(LayerLibrary, NamesNoKernelLibraryAmongWhatItNeeds)
{
    std::vector<std::string> needed = NeededLibraries(ZA_LIBRARY_PATH);
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(needed.empty()) << ZA_LIBRARY_PATH; // the C++ runtime at least
    for (const std::string& n : needed) {
        // A search for a part of the name also catches variants with a suffix or a version. The
        // layer must not bring in a kernel of its own, since it is used beside the plain one or
        // the interactive one.
        EXPECT_EQ(n.find("libzk"), std::string::npos) << n;
        EXPECT_EQ(n.find("libza"), std::string::npos) << n;
    }
}
