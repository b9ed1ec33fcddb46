#include "activity/registry/Enumerations.h"

#include <vector>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/FactoryHooks.h"

Tableau<const char*> StateIdToCharTab;
Tableau<const char*> ContinuationModeToCharTab;
Tableau<const char*> DistributionModeToCharTab;
Tableau<const char*> ProportionalityModeToCharTab;
Tableau<const char*> SelectionModeToCharTab;
Tableau<const char*> StockAccesModeToCharTab;
Tableau<const char*> QuantityIdToCharTab;
Tableau<const char*> QuantityOptionToCharTab;
Tableau<const char*> GoalIdToCharTab;
Tableau<const char*> ActivityActionToCharTab;

namespace {

// One enumeration: its table and its names by value.
struct Enumeration {
    Tableau<const char*>& table;
    std::vector<const char*> names;
};

// In the order in which C_EnumToInt searches them.
Enumeration& Enum(int rank)
{
    static Enumeration all[] = {
        {StateIdToCharTab,
         {"", "SLEEPING", "WAITING", "OPEN", "IN_COURSE", "CLOSED", "CANCELLED", "NO_LONGER_OPENABLE", "", "", "",
          "EXECUTING", "SUSPENDED", "TO_STOP", "TERMINATED"}},
        {ContinuationModeToCharTab,
         {"", "NEW_ENTITIES", "SAME_PREVIOUS_ENTITIES", "SAME_FIRST_ENTITIES", "EXACTLY_SAME"}},
        {DistributionModeToCharTab, {"", "TOP_TO_TOP", "ONE_TO_ONE"}},
        {ProportionalityModeToCharTab, {"", "NON_PROPORTIONAL", "PROPORTIONAL"}},
        {SelectionModeToCharTab, {"", "ANYONE", "MAX", "ALL", "DISJ", "SETS"}},
        {StockAccesModeToCharTab, {"C_IN", "C_OUT"}},
        {QuantityIdToCharTab, {"C_ELEMENTS"}},
        {QuantityOptionToCharTab, {"C_WHOLE", "PART"}},
        {GoalIdToCharTab, {"C_TARGET", "C_ANTI_TARGET"}},
        {ActivityActionToCharTab, {"", "C_TAKE_MIN", "C_TAKE_MEAN", "C_TAKE_MAX"}},
    };
    return all[rank];
}

constexpr int kEnumerationCount = 10;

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

void C_MakeStateIdToCharTab() { Build(0); }
void C_MakeContinuationModeToCharTab() { Build(1); }
void C_MakeDistributionModeToCharTab() { Build(2); }
void C_MakeProportionalityModeToCharTab() { Build(3); }
void C_MakeSelectionModeToCharTab() { Build(4); }
void C_MakeStockAccesModeToCharTab() { Build(5); }
void C_MakeQuantityIdToCharTab() { Build(6); }
void C_MakeQuantityOptionToCharTab() { Build(7); }
void C_MakeGoalIdToCharTab() { Build(8); }
void C_MakeActivityActionToCharTab() { Build(9); }

const char* C_StateIdToString(C_StateId v)
{
    return NameOf(StateIdToCharTab, v, "C_StateIdToString");
}
const char* C_ActivityActionToString(C_ActivityActionMode v)
{
    return NameOf(ActivityActionToCharTab, v, "C_ActivityActionToString");
}
const char* C_ContinuationModeToString(C_ContinuationMode v)
{
    return NameOf(ContinuationModeToCharTab, v, "C_ContinuationModeToString");
}
const char* C_DistributionModeToString(C_DistributionMode v)
{
    return NameOf(DistributionModeToCharTab, v, "C_DistributionModeToString");
}
const char* C_ProportionalityModeToString(C_ProportionalityMode v)
{
    return NameOf(ProportionalityModeToCharTab, v, "C_ProportionalityModeToString");
}
const char* C_SelectionModeToString(C_SelectionMode v)
{
    return NameOf(SelectionModeToCharTab, v, "C_SelectionModeToString");
}
const char* C_StockAccesModeToString(C_StockAccesMode v)
{
    return NameOf(StockAccesModeToCharTab, v, "C_StockAccesModeToString");
}
const char* C_QuantityIdToString(C_QuantityId v)
{
    return NameOf(QuantityIdToCharTab, v, "C_QuantityIdToString");
}
const char* C_QuantityOptionToString(C_QuantityOption v)
{
    return NameOf(QuantityOptionToCharTab, v, "C_QuantityOptionToString");
}
const char* C_GoalIdToString(C_GoalId v)
{
    return NameOf(GoalIdToCharTab, v, "C_GoalIdToString");
}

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
