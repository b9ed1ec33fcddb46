/*
 * Checks the layer's enumeration tables in both directions: value to name through one function per
 * enumeration, and word to value through a single lookup shared by them all. The fixture builds a
 * fresh world before each test body, and the tests then read the global tables. The remaining
 * tests cover rebuilding the tables, reaching the lookup through the kernel's hook, and the report
 * printed for a value outside its table.
 */
#include "activity/registry/Enumerations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kernel/registry/FactoryHooks.h"
#include "support/ActivityWorld.h"
#include "support/Report.h"

class LayerEnumerations : public ::testing::Test {
protected:
    zk_test::ActivityWorld world{zk_test::ActivityWorld::NO_SIMULATION};
};

namespace {

// Every name of a table by asking its value-to-name function for each value.
template <class E>
std::vector<std::string> NamesBy(const char* (*toString)(E), int count)
{
    std::vector<std::string> names;
    // The count must stay within the table: past its end the function answers null, from which a
    // std::string cannot be built. Gaps in the numbering come back as empty names, so positions
    // still equal values.
    for (int v = 0; v < count; ++v)
        names.push_back(toString(static_cast<E>(v)));
    return names;
}

struct EnumerationCase {
    const char* enumeration;
    std::vector<std::string> names;    // by value-to-name
    // Held by reference, so the size checked is that of the live global table and not of a copy.
    const Tableau<const char*>& table; // the exported table
    std::vector<std::string> expected;
};

} // namespace

TEST_F(LayerEnumerations, EveryValueHasItsName)
{
    const EnumerationCase cases[] = {
        {"C_StateId", NamesBy(C_StateIdToString, 15), StateIdToCharTab,
         {"", "SLEEPING", "WAITING", "OPEN", "IN_COURSE", "CLOSED", "CANCELLED", "NO_LONGER_OPENABLE", "", "", "",
          "EXECUTING", "SUSPENDED", "TO_STOP", "TERMINATED"}},
        {"C_ContinuationMode", NamesBy(C_ContinuationModeToString, 5), ContinuationModeToCharTab,
         {"", "NEW_ENTITIES", "SAME_PREVIOUS_ENTITIES", "SAME_FIRST_ENTITIES", "EXACTLY_SAME"}},
        {"C_DistributionMode", NamesBy(C_DistributionModeToString, 3), DistributionModeToCharTab,
         {"", "TOP_TO_TOP", "ONE_TO_ONE"}},
        {"C_ProportionalityMode", NamesBy(C_ProportionalityModeToString, 3), ProportionalityModeToCharTab,
         {"", "NON_PROPORTIONAL", "PROPORTIONAL"}},
        {"C_SelectionMode", NamesBy(C_SelectionModeToString, 6), SelectionModeToCharTab,
         {"", "ANYONE", "MAX", "ALL", "DISJ", "SETS"}},
        {"C_StockAccesMode", NamesBy(C_StockAccesModeToString, 2), StockAccesModeToCharTab, {"C_IN", "C_OUT"}},
        {"C_QuantityId", NamesBy(C_QuantityIdToString, 1), QuantityIdToCharTab, {"C_ELEMENTS"}},
        {"C_QuantityOption", NamesBy(C_QuantityOptionToString, 2), QuantityOptionToCharTab, {"C_WHOLE", "PART"}},
        {"C_GoalId", NamesBy(C_GoalIdToString, 2), GoalIdToCharTab, {"C_TARGET", "C_ANTI_TARGET"}},
        {"C_ActivityActionMode", NamesBy(C_ActivityActionToString, 4), ActivityActionToCharTab,
         {"", "C_TAKE_MIN", "C_TAKE_MEAN", "C_TAKE_MAX"}},
    };
    for (const EnumerationCase& c : cases) {
        EXPECT_EQ(c.names, c.expected) << c.enumeration;
        // The names alone would not show surplus entries, since only the requested count of values
        // was asked; the size check catches a table that is longer than expected.
        EXPECT_EQ(c.table.size(), static_cast<int>(c.expected.size())) << c.enumeration;
    }
}

TEST_F(LayerEnumerations, NamesAreTheTablesOwnTexts)
{
    // EXPECT_EQ on two char pointers compares addresses, so this requires the very text held by
    // the table and not an equal copy. The EXPECT_STREQ lines compare characters only.
    EXPECT_EQ(C_StateIdToString(OPEN), StateIdToCharTab[3]);
    EXPECT_STREQ(C_StateIdToString(OPEN), "OPEN");
    // 9 lies in the gap between NO_LONGER_OPENABLE (7) and EXECUTING (11). It is inside the table,
    // so it answers an empty text, not null, and nothing is reported.
    EXPECT_STREQ(C_StateIdToString(static_cast<C_StateId>(9)), "");
    EXPECT_STREQ(C_StateIdToChar(SUSPENDED), "SUSPENDED");
    // The two situation functions take a plain int and answer from the same names as the states:
    // 14 gives TERMINATED, 1 gives SLEEPING.
    EXPECT_STREQ(C_ActivitySituationToString(14), "TERMINATED");
    EXPECT_STREQ(C_ActivitySituationEnumToChar(1), "SLEEPING");
    EXPECT_STREQ(C_ActivityActionToString(C_TAKE_MAX), "C_TAKE_MAX");
}

TEST_F(LayerEnumerations, BuildingAgainGivesTheSameContents)
{
    // A builder that appended to a filled table would leave 30 states and 8 action modes here
    // instead of 15 and 4.
    C_MakeStateIdToCharTab();
    C_MakeActivityActionToCharTab();
    EXPECT_EQ(StateIdToCharTab.size(), 15);
    EXPECT_STREQ(StateIdToCharTab[14], "TERMINATED");
    EXPECT_EQ(ActivityActionToCharTab.size(), 4);
}

TEST_F(LayerEnumerations, WordsGiveTheirValues)
{
    struct Case {
        const char* word;
        int value;
    };
    // The lookup is given no enumeration, so a word must be unique across all of them, while
    // values repeat: PART, C_TAKE_MIN, C_ANTI_TARGET and IN all give 1. An unknown word gives -9.
    const Case cases[] = {
        {"SUSPENDED", 12},      // C_StateId
        {"PART", 1},            // C_QuantityOption
        {"C_IN", 0},            // C_StockAccesMode
        {"C_TAKE_MIN", 1},      // C_ActivityActionMode
        {"C_TAKE_MAX", 3},      // the third mode
        {"ONE_TO_ONE", 2},      // C_DistributionMode
        {"SETS", 5},            // C_SelectionMode
        {"C_ANTI_TARGET", 1},   // C_GoalId
        {"EXACTLY_SAME", 4},    // C_ContinuationMode
        {"ACTIVITY", 11},       // the kernel's class names, the layer's included
        {"WEIGHT_ATTRIBUTE", 231},
        {"IN", 1},              // a fixed word of the kernel
        {"", 112},              // the layer's fillers, found by the kernel
        {"@", 7},
        {"suspended", -9},      // case counts
        {"NOT_A_WORD", -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C_EnumToInt(c.word), c.value) << c.word;
}

TEST_F(LayerEnumerations, ParsersReachTheLayersWordsThroughTheHook)
{
    // The hook is process-wide state, not part of the fixture, so it is cleared at the end to keep
    // later tests from inheriting it. EXPECT failures do not leave the test, so the clearing line
    // is still reached.
    AssignEnumToInt(C_EnumToInt);
    EXPECT_EQ(zk_hooks::EnumValue("TO_STOP"), 13);
    EXPECT_EQ(zk_hooks::EnumValue("ALLENT"), 2);
    AssignEnumToInt(nullptr);
}

// A value outside its table is reported (banner and lines, no closing line)
// and answers null; the run goes on.
TEST_F(LayerEnumerations, ValueOutsideItsTableIsReportedAndAnswersNull)
{
    struct Case {
        // Wrapping each call hides the differing enum parameter types, so that all the calls fit
        // in one table.
        std::function<const char*()> call;
        // The function named in the report is the one that does the table access, which may not be
        // the one called: C_ActivitySituationEnumToChar(-1) is reported under C_StateIdToString.
        const char* where;
        int index;
        const Tableau<const char*>* table;
    };
    const Case cases[] = {
        {[] { return C_StateIdToString(static_cast<C_StateId>(15)); }, "C_StateIdToString", 15, &StateIdToCharTab},
        {[] { return C_ActivitySituationEnumToChar(-1); }, "C_StateIdToString", -1, &StateIdToCharTab},
        {[] { return C_GoalIdToString(static_cast<C_GoalId>(2)); }, "C_GoalIdToString", 2, &GoalIdToCharTab},
        {[] { return C_SelectionModeToString(static_cast<C_SelectionMode>(-4)); }, "C_SelectionModeToString", -4,
         &SelectionModeToCharTab},
    };
    for (const Case& c : cases) {
        // Starts non-null, so the null check below passes only if the call really ran and answered
        // null.
        const char* answer = "not called";
        std::string out = zk_test::CaptureStdout([&] { answer = c.call(); });
        EXPECT_EQ(answer, nullptr) << c.where << " " << c.index;
        // The accented letters are written as single Latin-1 bytes, which keeps the expected text
        // independent of this source's encoding. For the first case the line gives index 15 in a
        // table of 15 elements, followed by the table's address.
        const std::string lines = zk_test::ReportStart("TabIndexOutOfRange") + "\n!!! Dans '" + c.where +
                                  "', acc\xE8s \xE0 l'indice " + std::to_string(c.index) + " d'un tableau de " +
                                  std::to_string(c.table->size()) + " \xE9l\xE9ment(s) (" +
                                  zk_test::Address(c.table) + ").\n!!! Code d'erreur du conteneur : ";
        // Only the start is compared, because the container's error code follows and is left open.
        // The missing closing line is checked separately.
        EXPECT_EQ(out.substr(0, lines.size()), lines) << c.where << " " << c.index;
        EXPECT_EQ(out.find(zk_test::kReportEnd), std::string::npos);
    }
}
