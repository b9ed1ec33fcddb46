/*
 * Holds the kernel's shared tables, counters and id limits, and brings them to their starting
 * state. Z_InstallMetaClasses empties the instance registries, builds the name tables, empties the
 * class registry, creates the three root classes and sets the reserved ids, in that order. In a
 * name table the position is the id; the IdToString functions read it and turn an index error into
 * a report that ends the run. ValueTypeToChar and its two neighbours use fixed lists instead, so
 * they work before installation and answer an UNSPECIFIED text for an unknown code. Small text and
 * address helpers close the set.
 */
#include "kernel/registry/CoreTypes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/io/OutputFile.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/MetaClass.h"
#include "platform/Pool.h"

int g_ZK_TraceNewDelMode = 0;
int g_ZK_MemoryReportMode = 0;

int gNbConstTableau = 0;
int gNbDestTableau = 0;
int gTraceTableauMode = 0;
int gNbConstListe = 0;
int gNbDestListe = 0;
int gTraceListeMode = 0;
int gNbConstCell = 0;
int gNbDestCell = 0;

// These limits stay at 0 until Z_InstallMetaClasses assigns them.
int g_ZK_ReservedUserClassId = 0;
int g_ZK_ReservedUserDescriptorId = 0;
int g_ZK_ReservedUserMethodId = 0;
int g_ZK_ReservedUserArgumentId = 0;
int g_ZK_ReservedUserProcessId = 0;
int g_ZK_ReservedUserEventId = 0;
int g_ZK_ReservedUserFileId = 0;

// The tables hold pointers, not copies of the characters, so a name added to them must live as
// long as the table refers to it. The kernel's own names are literals and last for the whole run.
Tableau<const char*> ClassIdToCharTab;
Tableau<const char*> DescIdToCharTab;
Tableau<const char*> MethodIdToCharTab;
Tableau<const char*> ArgumentIdToCharTab;
// Sizes as they were when the matching Make function finished; a later push_back on the table does
// not update them.
int gClassIdToCharTabSize = 0;
int gDescIdToCharTabSize = 0;
int gMethodIdToCharTabSize = 0;
int gArgumentIdToCharTabSize = 0;

// Position 0 is Sunday in the day tables and January in the month tables.
Tableau<const char*> ShortWeekDayNameToCharTab;
Tableau<const char*> ShortWeekDayNameToCharTab2;
Tableau<const char*> ShortMonthNameToCharTab;
Tableau<const char*> ShortMonthNameToCharTab2;

namespace {

// Pads the table with "@" until its length is n, so that the next name
// appended lands at position n.
void PadTo(Tableau<const char*>& t, int n)
{
    // Does nothing when the table already has n entries or more; it never shortens it.
    while (t.size() < n)
        t.push_back("@");
}

// Entries of a name table given by id; the gaps between them are "@".
struct NamedId {
    int id;
    const char* name;
};

// Entries must come in increasing id order: once the table is longer than an id, PadTo adds
// nothing and the name lands at the end, under the wrong id. In the descriptor table, id 9 leaves
// 10 entries, so id 12 first adds "@" at 10 and 11.
template <int N>
void Fill(Tableau<const char*>& t, int& size, const NamedId (&entries)[N], int length)
{
    t.erase(100);
    for (const NamedId& e : entries) {
        PadTo(t, e.id);
        t.push_back(e.name);
    }
    // Pads the tail as well. The method table ends with id 57, that is 58 entries, and a length of
    // 61 adds "@" at 58, 59 and 60.
    PadTo(t, length);
    size = t.size();
}

// Serves the month tables too. The names are dense from 0, so no padding is needed, and N follows
// the number of names in the list.
template <int N>
void FillDays(Tableau<const char*>& t, const char* const (&names)[N])
{
    t.erase(10);
    for (const char* n : names)
        t.push_back(n);
}

const char* NameAt(Tableau<const char*>& t, int id, const char* context)
{
    // The table signals a bad index by throwing an int. It is caught here because only this level
    // knows which lookup was asked for, and passes that on as context.
    try {
        return t[id];
    } catch (int code) {
        TabIndexOutOfRange(code, context, t, id, true);
    }
    return nullptr; // not reached: the report ends the run
}

} // namespace

void MakeClassIdToCharTab()
{
    static const NamedId entries[] = {
        {0, "ZK_BASIC_ENTITY"}, {1, "ZK_DESCRIPTED_ENTITY"}, {2, "ZK_ENTITY"}, {3, "ZK_ENTITYSPEC"},
        {4, "ZK_EVENT"},        {5, "ZK_MONITOR"},           {6, "ZK_PROCESS"},
    };
    Fill(ClassIdToCharTab, gClassIdToCharTabSize, entries, 7);
}

// The list starts at 1, so position 0 holds "@", as it does in the method and argument tables.
void MakeDescIdToCharTab()
{
    static const NamedId entries[] = {
        {1, "TYPE_ATTRIBUTE"},
        {2, "INSTANT_ATTRIBUTE"},
        {3, "DESCRIPTOR_ID_ATTRIBUTE"},
        {4, "DESCRIPTOR_NAME_ATTRIBUTE"},
        {5, "ENTITY_ID_ATTRIBUTE"},
        {6, "ENTITY_NAME_ATTRIBUTE"},
        {7, "TIME_DOMAIN_ATTRIBUTE"},
        {8, "ANONYMOUS_INT_TAB_ATTRIBUTE"},
        {9, "ANONYMOUS_FLOAT_TAB_ATTRIBUTE"},
        {12, "CURRENT_ELEMENT_INDEX"},
        {13, "ANONYMOUS_INT_ATTRIBUTE"},
        {14, "ANONYMOUS_FLOAT_ATTRIBUTE"},
        {15, "ANONYMOUS_DOUBLE_ATTRIBUTE"},
        {16, "ANONYMOUS_STRING_ATTRIBUTE"},
        {17, "ANONYMOUS_ENTITY_ATTRIBUTE"},
    };
    Fill(DescIdToCharTab, gDescIdToCharTabSize, entries, 18);
}

void MakeMethodIdToCharTab()
{
    static const NamedId entries[] = {
        {1, "PROCESS_PRECONDITION"},
        {2, "PROCESS_POSTPONEMENT_DELAY"},
        {3, "EXEC_PROCESS"},
        {4, "INITIALIZE_PROCESS"},
        {5, "GOONESTEPFORWARD_PROCESS"},
        {6, "STOP_PROCESS"},
        {11, "EVENT_POSTCONSEQUENCE"},
        {12, "GENERATE_NEXTEVENT"},
        {13, "UPDATE_NEXTEVENT"},
        {14, "DEFINE_NEXTEVENTCLOCKTIME"},
        {15, "RANDOMIZE_THISEVENTCLOCKTIME"},
        {16, "RANDOMIZE_NEXTEVENTCLOCKTIME"},
        {17, "IS_POPPING_TO_SUSPEND"},
        {21, "WHEN_SET_INT"},
        {22, "WHEN_SET_FLOAT"},
        {23, "WHEN_SET_DOUBLE"},
        {24, "WHEN_SET_ENTITY"},
        {25, "WHEN_SET_ENTITYTAB"},
        {26, "WHEN_SET_STRING"},
        {27, "WHEN_SET_DESCVALUESPECTAB"},
        {31, "WHEN_GET_INT"},
        {32, "WHEN_GET_FLOAT"},
        {33, "WHEN_GET_DOUBLE"},
        {34, "WHEN_GET_ENTITY"},
        {35, "WHEN_GET_ENTITYTAB"},
        {36, "WHEN_GET_STRING"},
        {37, "WHEN_GET_DESCVALUESPECTAB"},
        {41, "WHEN_ADD_ENTITY"},
        {42, "WHEN_ADD_DESCVALUESPEC"},
        {43, "WHEN_REMOVE_ENTITY"},
        {44, "WHEN_REMOVE_DESCVALUESPEC"},
        {45, "WHEN_ADD_ELEMENT"},
        {46, "WHEN_REMOVE_ELEMENT"},
        {51, "SELECTOR_PREDICATE"},
        {52, "ENTITY_INSTANTIATOR"},
        {53, "ENTITYLIST_INSTANTIATOR"},
        {54, "QUANTITY_EVALUATOR"},
        {57, "SPEC_SATISFIED"},
    };
    Fill(MethodIdToCharTab, gMethodIdToCharTabSize, entries, 61);
}

void MakeArgumentIdToCharTab()
{
    static const NamedId entries[] = {
        {1, "DESCRIPTORID_ARGUMENT"},
        {2, "LISTSIZE_ARGUMENT"},
        {11, "INT_LOW_BOUND_ARGUMENT"},
        {12, "INT_UPPER_BOUND_ARGUMENT"},
        {13, "PREVIOUS_EVENT_ARGUMENT"},
        {15, "MONITOREDDESCRIPTOR_ARGUMENT"},
        {21, "CURRENTINTVALUE_ARGUMENT"},
        {22, "CURRENTFLOATVALUE_ARGUMENT"},
        {23, "CURRENTDOUBLEVALUE_ARGUMENT"},
        {24, "CURRENTSTRINGVALUE_ARGUMENT"},
        {25, "CURRENTENTITYVALUE_ARGUMENT"},
        {26, "CURRENTENTITYTABVALUE_ARGUMENT"},
        {27, "CURRENTDESCVALUESPECTABVALUE_ARGUMENT"},
        {31, "CANDIDATEINTVALUE_ARGUMENT"},
        {32, "CANDIDATEFLOATVALUE_ARGUMENT"},
        {33, "CANDIDATEDOUBLEVALUE_ARGUMENT"},
        {34, "CANDIDATESTRINGVALUE_ARGUMENT"},
        {35, "CANDIDATEENTITYVALUE_ARGUMENT"},
        {36, "CANDIDATEENTITYTABVALUE_ARGUMENT"},
        {37, "CANDIDATEDESCVALUESPECVALUE_ARGUMENT"},
        {38, "CANDIDATEDESCVALUESPECTABVALUE_ARGUMENT"},
        {40, "CURRENTENTITYCONTAINER_ARGUMENT"},
        {41, "CANDIDATEENTITYELEMENT_ARGUMENT"},
        {43, "CANDIDATEENTITY_ARGUMENT"},
        {44, "REFERENCEENTITY_ARGUMENT"},
        {45, "CLASSID_ARGUMENT"},
        {46, "LISTSIZE_ARGUMENT"},
    };
    Fill(ArgumentIdToCharTab, gArgumentIdToCharTabSize, entries, 50);
}

// An id in a gap is not an error: with the kernel's names, DescIdToString(10) returns "@", whereas
// DescIdToString(18) is past the end and leads to the index report.
const char* ClassIdToString(int id) { return NameAt(ClassIdToCharTab, id, "ClassIdToString"); }
const char* DescIdToString(int id) { return NameAt(DescIdToCharTab, id, "DescIdToString"); }
const char* MethodIdToString(int id) { return NameAt(MethodIdToCharTab, id, "MethodIdToString"); }
const char* ArgumentIdToString(int id) { return NameAt(ArgumentIdToCharTab, id, "ArgumentIdToString"); }

void Z_MakeShortWeekDayNameToCharTab()
{
    static const char* const names[] = {"DIM", "LUN", "MAR", "MER", "JEU", "VEN", "SAM"};
    FillDays(ShortWeekDayNameToCharTab, names);
}

void Z_MakeShortWeekDayNameToCharTab2()
{
    static const char* const names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    FillDays(ShortWeekDayNameToCharTab2, names);
}

void Z_MakeShortMonthNameToCharTab()
{
    static const char* const names[] = {"JAN", "FEV", "MAR", "AVR", "MAI", "JUN",
                                        "JUI", "AOU", "SEP", "OCT", "NOV", "DEC"};
    FillDays(ShortMonthNameToCharTab, names);
}

void Z_MakeShortMonthNameToCharTab2()
{
    static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAI", "JUN",
                                        "JUI", "AUG", "SEP", "OCT", "NOV", "DEC"};
    FillDays(ShortMonthNameToCharTab2, names);
}

// The position in the list is the numeric value of the type, so the names must stay in the order
// of ValueTypeId. The bound follows the length of the list: 20 names accept codes 0 to 19, and a
// new type reads as unspecified until its name is appended.
const char* ValueTypeToChar(ValueTypeId type)
{
    static const char* const names[] = {
        "VOID",          "BOOLEAN",         "INT",          "FLOAT",         "DOUBLE",
        "STRING",        "P_ENTITY",        "ENTITY_TAB",   "P_ENTITYSPEC",  "INTDOMAIN",
        "FLOATDOMAIN",   "DOUBLEDOMAIN",    "P_DESCVALUESPEC", "DESCVALUESPEC_TAB", "STRING_TAB",
        "INT_TAB",       "FLOAT_TAB",       "DOUBLE_TAB",   "P_EVENT",       "P_DESCRIPTOR",
    };
    int code = static_cast<int>(type);
    if (code < 0 || code >= static_cast<int>(sizeof names / sizeof names[0]))
        return "UNSPECIFIED_VALUETYPE";
    return names[code];
}

// Codes start at 1, so 0 falls into the default case with the other unknown values.
const char* DescriptorSubclassToChar(int subclass)
{
    switch (subclass) {
    case 1: return "CONSTANT";
    case 2: return "VARIABLE";
    default: return "UNSPECIFIED_SUBCLASS";
    }
}

// Does not read ClassIdToCharTab, so application classes, numbered above 6, get the unspecified
// text even when they have a name there. A further kernel class would need both a name here and a
// higher bound.
const char* ObjectClassToChar(int objectClass)
{
    static const char* const names[] = {"ZK_BASIC_ENTITY", "ZK_DESCRIPTED_ENTITY", "ZK_ENTITY",
                                        "ZK_ENTITYSPEC",   "ZK_EVENT",             "ZK_MONITOR",
                                        "ZK_PROCESS"};
    if (objectClass < 0 || objectClass > 6)
        return "UNSPECIFIED_OBJECTCLASS";
    return names[objectClass];
}

// --- installation ------------------------------------------------------------------

void Z_InstallMetaClasses()
{
    // 1. Empty the kernel's instance registries (capacity hint 10), without
    //    deleting the objects they list. The monitors' counts follow their
    //    tables.
    DescValueMonitor::mpInstanceTab.erase(10);
    DescValueMonitor::mInstanceNumber = 0;
    EntitySpec::mpInstanceTab.erase(10);
    EntitySpec::mInstanceNumber = 0;
    OutputFile::mpInstanceTab.erase(10);
    // This registry is reached through a pointer, unlike the three before it, so its table must
    // already exist when installation starts.
    StructureMonitor::mpInstanceTab->erase(10);
    StructureMonitor::mInstanceNumber = 0;

    // 2. Name tables. The second week-day table is built only on request.
    MakeClassIdToCharTab();
    MakeDescIdToCharTab();
    MakeMethodIdToCharTab();
    MakeArgumentIdToCharTab();
    Z_MakeShortWeekDayNameToCharTab();
    Z_MakeShortMonthNameToCharTab();
    Z_MakeShortMonthNameToCharTab2();

    // 3. Empty the registry; the metaclasses it held are not deleted. Their
    //    model may free their names from now on: the default names still
    //    pending on them read copies.
    gMetaClassTab.erase(100);
    gMetaClassIdTab.erase(100);

    // 4. The kernel classes count their instances but list none.
    CreateMetaClass(0, "basicEntity", 1, 0);
    CreateMetaClass(1, "descriptedEntity", 1, 0)->SetParentClassId(0);
    CreateMetaClass(2, "entity", 1, 0)->SetParentClassId(1);

    // 5. Ids reserved by the kernel.
    g_ZK_ReservedUserClassId = 6;
    g_ZK_ReservedUserDescriptorId = 13;
    // 60 is the last position of the method table, which is padded to 61 entries.
    g_ZK_ReservedUserMethodId = 60;
    g_ZK_ReservedUserArgumentId = 50;
    g_ZK_ReservedUserProcessId = Z_INT_UNSIGNIFICANT;
    g_ZK_ReservedUserEventId = 3;
    g_ZK_ReservedUserFileId = Z_INT_UNSIGNIFICANT;
}

// --- texts and addresses -------------------------------------------------------

char* CopyText(const char* text)
{
    if (text == nullptr)
        text = "";
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Releases through zk_pool, whereas CopyText takes its memory directly from std::malloc.
void ReleasePooledText(char* text) { zk_pool::Release(text); }

char zk_owned_text::gEmpty[1] = "";

// Goes through uintptr_t because a pointer cannot be cast directly to a narrower integer. With a
// 32-bit unsigned, 0x7f0012345678 gives 0x12345678; two different addresses can therefore give the
// same result, and the pointer cannot be rebuilt from it.
unsigned Low32(const void* p)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}
