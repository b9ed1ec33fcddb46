#include "activity/registry/Enumerations.h"

#include <vector>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"

// One row per enumeration, in the order in which C_EnumToInt searches them:
// X(name, value type, names by value). A row gives the table
// nameToCharTab, its builder C_MakenameToCharTab and the value-to-name
// function C_nameToString, which reports a value outside the table under
// its own name.
// clang-format off
#define ZA_ENUMERATION_ROWS(X) \
    X(StateId, C_StateId, "", "SLEEPING", "WAITING", "OPEN", "IN_COURSE", "CLOSED", "CANCELLED", \
      "NO_LONGER_OPENABLE", "", "", "", "EXECUTING", "SUSPENDED", "TO_STOP", "TERMINATED") \
    X(ContinuationMode, C_ContinuationMode, "", "NEW_ENTITIES", "SAME_PREVIOUS_ENTITIES", "SAME_FIRST_ENTITIES", \
      "EXACTLY_SAME") \
    X(DistributionMode, C_DistributionMode, "", "TOP_TO_TOP", "ONE_TO_ONE") \
    X(ProportionalityMode, C_ProportionalityMode, "", "NON_PROPORTIONAL", "PROPORTIONAL") \
    X(SelectionMode, C_SelectionMode, "", "ANYONE", "MAX", "ALL", "DISJ", "SETS") \
    X(StockAccesMode, C_StockAccesMode, "C_IN", "C_OUT") \
    X(QuantityId, C_QuantityId, "C_ELEMENTS") \
    X(QuantityOption, C_QuantityOption, "C_WHOLE", "PART") \
    X(GoalId, C_GoalId, "C_TARGET", "C_ANTI_TARGET") \
    X(ActivityAction, C_ActivityActionMode, "", "C_TAKE_MIN", "C_TAKE_MEAN", "C_TAKE_MAX")
// clang-format on

#define ZA_ENUMERATION_TABLE(name, type, ...) Tableau<const char*> name##ToCharTab;
ZA_ENUMERATION_ROWS(ZA_ENUMERATION_TABLE)
#undef ZA_ENUMERATION_TABLE

namespace {

// One enumeration: its table and its names by value.
struct Enumeration {
    Tableau<const char*>& table;
    std::vector<const char*> names;
};

// The rank of each enumeration in the rows.
enum Rank : int {
#define ZA_ENUMERATION_RANK(name, type, ...) k##name,
    ZA_ENUMERATION_ROWS(ZA_ENUMERATION_RANK)
#undef ZA_ENUMERATION_RANK
    kEnumerationCount
};

Enumeration& Enum(int rank)
{
#define ZA_ENUMERATION_ENTRY(name, type, ...) {name##ToCharTab, {__VA_ARGS__}},
    static Enumeration all[] = {ZA_ENUMERATION_ROWS(ZA_ENUMERATION_ENTRY)};
#undef ZA_ENUMERATION_ENTRY
    return all[rank];
}

void Build(int rank)
{
    Enumeration& e = Enum(rank);
    e.table.erase();
    for (const char* name : e.names)
        e.table.push_back(name);
}

// A value outside the table is reported and answers null; the run goes on.
const char* NameOf(Tableau<const char*>& table, int value, const char* where)
{
    try {
        return table[value];
    } catch (int code) {
        TabIndexOutOfRange(code, where, table, value, false);
    }
    return nullptr;
}

} // namespace

#define ZA_ENUMERATION_FUNCTIONS(name, type, ...) \
    void C_Make##name##ToCharTab() { Build(k##name); } \
    const char* C_##name##ToString(type v) { return NameOf(name##ToCharTab, v, "C_" #name "ToString"); }
ZA_ENUMERATION_ROWS(ZA_ENUMERATION_FUNCTIONS)
#undef ZA_ENUMERATION_FUNCTIONS

const char* C_StateIdToChar(C_StateId v)
{
    return C_StateIdToString(v);
}
const char* C_ActivitySituationToString(int v)
{
    return C_StateIdToString(static_cast<C_StateId>(v));
}
const char* C_ActivitySituationEnumToChar(int v)
{
    return C_ActivitySituationToString(v);
}

int C_EnumToInt(char* word)
{
    int value = Z_EnumToInt(word);
    if (value >= 0 || word == nullptr)
        return value;
    for (int rank = 0; rank < kEnumerationCount; ++rank) {
        int position = Enum(rank).table.position(word);
        if (position >= 0)
            return position;
    }
    return Z_INT_UNSIGNIFICANT;
}

#undef ZA_ENUMERATION_ROWS
