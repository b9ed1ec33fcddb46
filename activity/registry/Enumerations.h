#ifndef ZA_ENUMERATIONS_H
#define ZA_ENUMERATIONS_H

// The activity layer's ten enumerations and their names.
//
// Each enumeration is an int whose value is the position of its name in an
// exported table of texts (string literals held by pointer); "" marks a value
// without a name. The tables are empty at load and filled by their builders
// during the layer's installation (ActivityLayer.h); a builder empties its
// table first, so running it again gives the same contents.
//
// The value-to-name functions answer the table's entry itself; a value outside
// the table is reported through TabIndexOutOfRange, without ending the run,
// and answers null.
// C_EnumToInt turns a word back into its value: the kernel's lookup first
// (its id-name tables, then its own words), then the ten tables in the order
// declared below.

#include "platform/Tableau.h"

// Situations of activities (1 to 7) and of operations (11 to 14).
enum C_StateId : int {
    SLEEPING = 1,
    WAITING = 2,
    OPEN = 3,
    IN_COURSE = 4,
    CLOSED = 5,
    CANCELLED = 6,
    NO_LONGER_OPENABLE = 7,
    EXECUTING = 11,
    SUSPENDED = 12,
    TO_STOP = 13,
    TERMINATED = 14
};

// Which entities a repeated specification takes again.
enum C_ContinuationMode : int {
    NEW_ENTITIES = 1,
    SAME_PREVIOUS_ENTITIES = 2,
    SAME_FIRST_ENTITIES = 3,
    EXACTLY_SAME = 4
};

enum C_DistributionMode : int { TOP_TO_TOP = 1, ONE_TO_ONE = 2 };

enum C_ProportionalityMode : int { NON_PROPORTIONAL = 1, PROPORTIONAL = 2 };

enum C_SelectionMode : int { ANYONE = 1, MAX = 2, ALL = 3, DISJ = 4, SETS = 5 };

enum C_StockAccesMode : int { C_IN = 0, C_OUT = 1 };

enum C_QuantityId : int { C_ELEMENTS = 0 };

enum C_QuantityOption : int { C_WHOLE = 0, PART = 1 };

enum C_GoalId : int { C_TARGET = 0, C_ANTI_TARGET = 1 };

// How a goal aggregates the future values of a list of activities.
enum C_ActivityActionMode : int { C_TAKE_MIN = 1, C_TAKE_MEAN = 2, C_TAKE_MAX = 3 };

// --- the name tables (position = value) ------------------------------------------
extern Tableau<const char*> StateIdToCharTab;
extern Tableau<const char*> ContinuationModeToCharTab;
extern Tableau<const char*> DistributionModeToCharTab;
extern Tableau<const char*> ProportionalityModeToCharTab;
extern Tableau<const char*> SelectionModeToCharTab;
extern Tableau<const char*> StockAccesModeToCharTab;
extern Tableau<const char*> QuantityIdToCharTab;
extern Tableau<const char*> QuantityOptionToCharTab;
extern Tableau<const char*> GoalIdToCharTab;
extern Tableau<const char*> ActivityActionToCharTab;

// --- builders: empty the table, then append its names in value order -----------
void C_MakeStateIdToCharTab();
void C_MakeContinuationModeToCharTab();
void C_MakeDistributionModeToCharTab();
void C_MakeProportionalityModeToCharTab();
void C_MakeSelectionModeToCharTab();
void C_MakeStockAccesModeToCharTab();
void C_MakeQuantityIdToCharTab();
void C_MakeQuantityOptionToCharTab();
void C_MakeGoalIdToCharTab();
void C_MakeActivityActionToCharTab();

// --- value to name -------------------------------------------------------------
// The entry of the value; a value outside the table is reported under the
// function's name (the situation functions under "C_StateIdToString") and
// answers null.
const char* C_StateIdToString(C_StateId value);
const char* C_ActivityActionToString(C_ActivityActionMode value);
const char* C_ContinuationModeToString(C_ContinuationMode value);
const char* C_DistributionModeToString(C_DistributionMode value);
const char* C_ProportionalityModeToString(C_ProportionalityMode value);
const char* C_SelectionModeToString(C_SelectionMode value);
const char* C_StockAccesModeToString(C_StockAccesMode value);
const char* C_QuantityIdToString(C_QuantityId value);
const char* C_QuantityOptionToString(C_QuantityOption value);
const char* C_GoalIdToString(C_GoalId value);
// What C_StateIdToString gives for the same value.
const char* C_StateIdToChar(C_StateId value);
const char* C_ActivitySituationToString(int value);
// The converse function carried by the situation attribute.
const char* C_ActivitySituationEnumToChar(int value);

// --- word to value -------------------------------------------------------------
// The value of an enumeration word, to be installed with AssignEnumToInt: the
// kernel's Z_EnumToInt when it answers 0 or more, else the first position of
// the word in the first of the ten tables that holds it, else -9.
int C_EnumToInt(char* word);
inline int C_EnumToInt(const char* word) { return C_EnumToInt(const_cast<char*>(word)); }

#endif
