// Run parameters: creation, lookups by key and type, ownership, dates,
// traces and teardown.

#include "kernel/io/Parameter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/UnifiedValues.h"

namespace parameter_test {

using zk_test::IntValue;
using zk_test::RealValue;
using zk_test::TextValue;

// Takes day, month, year, while the Date constructor wants year, month, day. Only the dateValue
// member of the union is set, so the result suits only parameters created with VOID, the type that
// stands for dates here.
UnifiedValue DateValue(int day, int month, int year)
{
    UnifiedValue u;
    u.dateValue = new Date(year, month, day, 0, 0, 0);
    return u;
}

// A current simulation beginning on 1 January 2024 at 00:00, one tick a day.
class ParameterWithSimulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the time zone before any date is built, so that clocks and day numbers do not
        // depend on the zone or the daylight saving of the machine. The tzset call makes the C
        // library take up the new value.
        setenv("TZ", "UTC0", 1);
        tzset();
        pCurrentSim = new Simulation();
        pCurrentSim->SetBeginningDate(1, 1, 2024, 0, 0, 0);
        // With ticks of one day counted from 1 January 2024, a clock value is the number of days
        // since that date: 11 January reads as 10.
        pCurrentSim->ClockTimeUnit(DAY);
        pCurrentSim->ClockTimeUnitQuantity(1);
    }
    void TearDown() override
    {
        // The registry is static and outlives the fixture, so parameters left in it would be found
        // by the lookups of the next test.
        DeleteParameters();
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }
};

// The edge cases of the parameters, each row on an empty registry: what it
// creates, what it then observes (as a text), and what it must observe. A row
// whose observation is a fatal report names it instead.
struct ParameterEdgeCase {
    const char* what;
    // Kept apart from observe so that, in a fatal row, the creation happens normally and only the
    // observation runs under the check for a fatal report.
    std::function<void()> create;
    std::function<std::string()> observe;
    // In a fatal row this field is used too: it holds the text that the report is checked for.
    std::string expected;    // the observation, for a row that goes on
    const char* reportName;  // the fatal report, or null
};

using ParameterEdgeCasesDeathTest = ParameterWithSimulation;

TEST_F(ParameterEdgeCasesDeathTest, Table)
{
    const ParameterEdgeCase cases[] = {
        {"int and real on one key coexist; GetParameter answers the older",
         [] {
             // The order of creation decides the last word of the observation: GetParameter
             // ignores the type and answers the first match, the INT. The typed lookups each pass
             // over the parameter of the other type. The real value prints as "2.500000" because
             // std::to_string writes six decimals.
             CreateParameter(INT, "Machine", "rate", IntValue(4));
             CreateParameter(DOUBLE, "Machine", "rate", RealValue(2.5));
         },
         [] {
             return std::to_string(GetIntParameterValue("Machine", "rate")) + " " +
                    std::to_string(GetRealParameterValue("Machine", "rate")) + " " +
                    ValueTypeToChar(GetParameter("Machine", "rate")->ValueType());
         },
         "4 2.500000 INT", nullptr},
        {"a key twice: the first shadows the second, the setter changes the first only",
         [] {
             CreateParameter(INT, "Machine", "capacity", IntValue(1));
             CreateParameter(INT, "Machine", "capacity", IntValue(2));
         },
         [] {
             // The second parameter cannot be reached by key, so it is read from the registry by
             // its index. The lookup gives 1, then 7 after the setter, while index 1 still holds
             // 2.
             std::string before = std::to_string(GetIntParameterValue("Machine", "capacity"));
             SetIntParameterValue("Machine", "capacity", 7);
             return before + " " + std::to_string(GetIntParameterValue("Machine", "capacity")) + " " +
                    std::to_string(static_cast<IntParameter*>(Parameter::mpInstanceTab[1])->GetIntValue());
         },
         "1 7 2", nullptr},
        {"types 3 (FLOAT) and 6 create nothing",
         [] {
             // Neither type is refused with a report: the call returns and the registry stays
             // empty. The mistake shows only at a later lookup, as the next row checks.
             CreateParameter(FLOAT, "Machine", "load", RealValue(1.0));
             CreateParameter(P_ENTITY, "Machine", "load", IntValue(0));
         },
         [] { return std::to_string(Parameter::mpInstanceTab.size()); }, "0", nullptr},
        {"... and a later lookup of that key is InexistantParameter",
         [] { CreateParameter(FLOAT, "Machine", "load", RealValue(1.0)); },
         [] { return std::string(GetParameter("Machine", "load")->DescriptorName()); },
         "\n!!! Tentative d'accès à un paramètre inexistant : 'Machine\" 'load'", "InexistantParameter"},
        {"a key with another case is not found",
         [] { CreateParameter(INT, "Machine", "capacity", IntValue(1)); },
         [] { return std::to_string(GetIntParameterValue("machine", "capacity")); },
         "\n!!! Tentative d'accès (get value) à un paramètre entier inexistant : 'machine\" 'capacity'",
         "InexistantTypedParameter"},
        {"julian days: 1 January is 0, 31 December of a leap year 365",
         [] {
             // 2024 has 366 days and the numbering starts at 0, so its last day is 365.
             CreateParameter(VOID, "Plant", "first", DateValue(1, 1, 2024));
             CreateParameter(VOID, "Plant", "last", DateValue(31, 12, 2024));
         },
         [] {
             return std::to_string(GetJulianDayParameterValue("Plant", "first")) + " " +
                    std::to_string(GetJulianDayParameterValue("Plant", "last"));
         },
         "0 365", nullptr},
        {"DeleteParameters empties the registry; the count keeps the deleted",
         [] {
             CreateParameter(INT, "Machine", "capacity", IntValue(1));
             CreateParameter(STRING, "Machine", "site", TextValue("north"));
             CreateParameter(VOID, "Plant", "first", DateValue(1, 1, 2024));
         },
         [] {
             // Read before the deletion, so that the second number is the change it causes: 0,
             // because mInstanceNumber does not go down when parameters are freed.
             int before = Parameter::mInstanceNumber;
             DeleteParameters();
             return std::to_string(Parameter::mpInstanceTab.size()) + " " +
                    std::to_string(Parameter::mInstanceNumber - before);
         },
         "0 0", nullptr},
    };
    for (const ParameterEdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears at the start of a row rather than at its end, because a fatal row leaves the loop
        // body early with its parameters still registered. The last row is cleared by TearDown.
        DeleteParameters();
        int count = Parameter::mInstanceNumber;
        c.create();
        if (c.reportName != nullptr) {
            ZK_EXPECT_FATAL_REPORT(c.observe(), c.reportName, c.expected);
            continue;
        }
        EXPECT_EQ(c.observe(), c.expected);
        // Only a lower bound, since the rows register different numbers of parameters, in one case
        // none. What must hold for every row is that the count never falls, even when the
        // observation deletes the parameters.
        EXPECT_GE(Parameter::mInstanceNumber, count);
    }
}

TEST_F(ParameterWithSimulation, CountsRegistrationsAndKinds)
{
    // These counters are static and run on through the whole test program, so only their
    // differences mean anything here.
    int count = Parameter::mInstanceNumber;
    int built = Parameter::getNbConst(), gone = Parameter::getNbDest();
    CreateParameter(INT, "A", "a", IntValue(1));
    CreateParameter(DOUBLE, "A", "b", RealValue(1));
    CreateParameter(STRING, "A", "c", TextValue("x"), "g");
    CreateParameter(VOID, "A", "d", DateValue(2, 1, 2024), "g");
    EXPECT_EQ(Parameter::mInstanceNumber, count + 4);
    EXPECT_EQ(Parameter::getNbConst(), built + 4);
    DeleteParameters();
    EXPECT_EQ(Parameter::getNbDest(), gone + 4);
    // Still four more after the deletion: mInstanceNumber counts the registrations made, not the
    // parameters alive.
    EXPECT_EQ(Parameter::mInstanceNumber, count + 4);
}

// The typed operations on a key that has no parameter of their type: the
// report names the type and the operation with the words of each operation.
struct TypedMiss {
    std::function<void()> operation;
    // The middle of the expected message; the loop adds the common beginning and the key after it.
    const char* words; // "(operation) ... paramètre <type> ..."
};

using TypedParameterDeathTest = ParameterWithSimulation;

TEST_F(TypedParameterDeathTest, MissesNameTheirTypeAndOperation)
{
    // One parameter of each type, each on its own key, so that every typed
    // operation below finds the key but not the type.
    CreateParameter(DOUBLE, "Machine", "speed", RealValue(1.5));
    // Every row asks for the key "speed", which holds a DOUBLE, so the key exists and only the
    // type is missing. The two operations on real values would succeed here and are checked after
    // the loop. The wording is not uniform: the value lookups say "date", the clock and julian day
    // lookups say "Date".
    const TypedMiss misses[] = {
        {[] { GetIntParameterValue("Machine", "speed"); }, "(get value) à un paramètre entier"},
        {[] { SetIntParameterValue("Machine", "speed", 1); }, "(set value) à un paramètre entier"},
        {[] { GetStringParameterValue("Machine", "speed"); }, "(get value) à un paramètre chaîne de caractères"},
        {[] { SetStringParameterValue("Machine", "speed", "x"); }, "(set value) à un paramètre chaîne de caractères"},
        {[] { GetDateParameterValue("Machine", "speed"); }, "(get value) à un paramètre date"},
        {[] { GetTmParameterValue("Machine", "speed"); }, "(get value) à un paramètre date"},
        {[] { GetClockParameterValue("Machine", "speed"); }, "(get clock) à un paramètre Date"},
        {[] { GetJulianDayParameterValue("Machine", "speed"); }, "(get jDay) à un paramètre Date"},
    };
    for (const TypedMiss& m : misses) {
        SCOPED_TRACE(m.words);
        ZK_EXPECT_FATAL_REPORT(m.operation(), "InexistantTypedParameter",
                               std::string("\n!!! Tentative d'accès ") + m.words +
                                   " inexistant : 'Machine\" 'speed'\n!!!=====");
    }
    // The key must now hold an INT alone: with the DOUBLE still registered, the lookup of a real
    // value would find it and there would be no report.
    DeleteParameters();
    CreateParameter(INT, "Machine", "speed", IntValue(1));
    ZK_EXPECT_FATAL_REPORT(GetRealParameterValue("Machine", "speed"), "InexistantTypedParameter",
                           "\n!!! Tentative d'accès (get value) à un paramètre réel inexistant : 'Machine\" 'speed'");
    ZK_EXPECT_FATAL_REPORT(SetRealParameterValue("Machine", "speed", 2.0), "InexistantTypedParameter",
                           "\n!!! Tentative d'accès (set value) à un paramètre réel inexistant : 'Machine\" 'speed'");
}

TEST_F(TypedParameterDeathTest, TypedWordsAreIso88591Bytes)
{
    CreateParameter(INT, "M", "d", IntValue(1));
    // "réel" and "chaîne de caractères" as single bytes 0xE9 and 0xEE, 0xE8.
    ZK_EXPECT_FATAL(GetRealParameterValue("M", "d"), "param\xe8tre r\xe9" "el");
    // The literal of the check before this one is split after \xe9 because a hexadecimal escape
    // takes in every hexadecimal digit that follows, and the "e" of "el" is one. No split is
    // needed here, as "n" and "r" end the escapes.
    ZK_EXPECT_FATAL(GetStringParameterValue("M", "d"), "cha\xeene de caract\xe8res");
}

TEST_F(ParameterWithSimulation, ValuesByKey)
{
    CreateParameter(INT, "Machine", "capacity", IntValue(4));
    CreateParameter(DOUBLE, "Machine", "speed", RealValue(2.5));
    CreateParameter(STRING, "Machine", "site", TextValue("north"));
    CreateParameter(VOID, "Machine", "start", DateValue(11, 1, 2024));
    EXPECT_EQ(GetIntParameterValue("Machine", "capacity"), 4);
    EXPECT_EQ(GetRealParameterValue("Machine", "speed"), 2.5);
    EXPECT_STREQ(GetStringParameterValue("Machine", "site"), "north");
    EXPECT_EQ(*GetDateParameterValue("Machine", "start"), Date(2024, 1, 11, 0, 0, 0));
    // The clock and the julian day agree only because the simulation begins on 1 January: the
    // first counts from the beginning of the simulation, the second from the start of the year.
    EXPECT_EQ(GetClockParameterValue("Machine", "start"), 10);
    EXPECT_EQ(GetJulianDayParameterValue("Machine", "start"), 10);
    // The tm structure is allocated for the caller, who must delete it, unlike the string lookup,
    // which answers the text the parameter keeps.
    tm* t = GetTmParameterValue("Machine", "start");
    EXPECT_EQ(t->tm_mday, 11);
    EXPECT_EQ(t->tm_yday, 10);
    delete t;

    SetRealParameterValue("Machine", "speed", 3.25);
    SetStringParameterValue("Machine", "site", "south");
    EXPECT_EQ(GetRealParameterValue("Machine", "speed"), 3.25);
    EXPECT_STREQ(GetStringParameterValue("Machine", "site"), "south");
    // The string lookup answers the stored text itself.
    EXPECT_EQ(GetStringParameterValue("Machine", "site"),
              static_cast<StringParameter*>(GetParameter("Machine", "site"))->GetStringValue());
}

TEST_F(ParameterWithSimulation, CreateParameterCopiesItsTexts)
{
    char className[] = "Machine", descName[] = "site", value[] = "north", group[] = "rates";
    CreateParameter(STRING, className, descName, TextValue(value), group);
    // Spoils the caller's four buffers after the creation. Had the pointers been kept, the class
    // name would now read "Xachine" and the lookup below would end in a fatal report.
    className[0] = descName[0] = value[0] = group[0] = 'X';
    Parameter* p = GetParameter("Machine", "site");
    EXPECT_STREQ(p->EntityClassName(), "Machine");
    EXPECT_STREQ(p->DescriptorName(), "site");
    EXPECT_STREQ(p->Group(), "rates");
    EXPECT_STREQ(static_cast<StringParameter*>(p)->GetStringValue(), "north");
    // Without a group argument the group is a null pointer, so code that reads it must allow for
    // null.
    CreateParameter(INT, "Machine", "capacity", IntValue(1));
    EXPECT_EQ(GetParameter("Machine", "capacity")->Group(), nullptr);
}

TEST(Parameter, ConstructorsAndSettersTakeThePointers)
{
    // The texts come from strdup because the parameter frees them when it is deleted; a string
    // literal must not be passed to these constructors.
    char* className = strdup("Machine");
    char* descName = strdup("speed");
    char* group = strdup("rates");
    RealParameter* p = new RealParameter(className, descName, group);
    // Taken over, not copied.
    EXPECT_EQ(p->EntityClassName(), className);
    EXPECT_EQ(p->DescriptorName(), descName);
    EXPECT_EQ(p->Group(), group);
    EXPECT_EQ(p->ValueType(), DOUBLE);
    // A setter does not free what it replaces: the old text stays the caller's.
    char* other = strdup("Lathe");
    p->EntityClassName(other);
    EXPECT_EQ(p->EntityClassName(), other);
    EXPECT_STREQ(className, "Machine");
    // After the replacement the parameter no longer knows the first text, so it is freed here.
    // Without this line it would leak; freeing it while it was still the parameter's would free it
    // twice.
    free(className);
    delete p; // frees "Lathe", "speed" and "rates"

    // Deleting a parameter whose three texts are null must work too.
    Parameter* plain = new Parameter();
    EXPECT_EQ(plain->EntityClassName(), nullptr);
    EXPECT_EQ(plain->DescriptorName(), nullptr);
    EXPECT_EQ(plain->Group(), nullptr);
    delete plain;
}

TEST(Parameter, KindsHoldTheirValues)
{
    StringParameter* s = new StringParameter(strdup("M"), strdup("site"));
    // A string parameter without a value reads as an empty text and not as null, whereas the date
    // parameter below answers null until it is set.
    EXPECT_STREQ(s->GetStringValue(), "");
    EXPECT_EQ(s->ValueType(), STRING);
    char text[] = "north";
    // SetValue copies its text, unlike the constructor, which takes its pointers over. The caller
    // may therefore pass a local array or a literal, and changing the array afterwards leaves the
    // value alone.
    s->SetValue(text);
    text[0] = 'X';
    EXPECT_STREQ(s->GetStringValue(), "north");
    s->SetValue("south"); // frees "north"
    EXPECT_STREQ(s->GetStringValue(), "south");
    delete s;

    DateParameter* d = new DateParameter(strdup("M"), strdup("start"), strdup("g"));
    EXPECT_EQ(d->ValueType(), VOID);
    EXPECT_EQ(d->GetDateValue(), nullptr);
    // Must come from the heap and must not be deleted here, since the parameter becomes its owner.
    Date* date = new Date(2024, 12, 31, 0, 0, 0);
    d->SetValue(date); // taken over, deleted with the parameter
    EXPECT_EQ(d->GetDateValue(), date);
    delete d;

    IntParameter* i = new IntParameter(strdup("M"), strdup("capacity"));
    i->SetValue(-3);
    EXPECT_EQ(i->GetIntValue(), -3);
    EXPECT_EQ(i->ValueType(), INT);
    delete i;
}

TEST(Parameter, AddInstanceRegistersAndCounts)
{
    int count = Parameter::mInstanceNumber;
    IntParameter* p = new IntParameter(strdup("M"), strdup("d"));
    // From here on the registry owns the parameter: the lookup answers the same pointer, and
    // DeleteParameters frees it, so there is no delete in this test.
    Parameter::AddInstance(p);
    EXPECT_EQ(Parameter::mInstanceNumber, count + 1);
    EXPECT_EQ(GetParameter("M", "d"), p);
    DeleteParameters();
}

TEST(Parameter, ForgottenParametersLeaveTheLookupsAndAreFreedLater)
{
    CreateParameter(INT, "M", "d", IntValue(1));
    int gone = Parameter::getNbDest();
    ForgetParameters();
    EXPECT_EQ(Parameter::mpInstanceTab.size(), 0);
    // Reuses the key on purpose. As the oldest parameter of a key wins, the lookup would answer 1
    // if the forgotten one could still be found.
    CreateParameter(INT, "M", "d", IntValue(2));
    EXPECT_EQ(GetIntParameterValue("M", "d"), 2);
    DeleteParameters();
    // Two destructions, the forgotten parameter and the registered one: forgetting removes a
    // parameter from the lookups but leaves its release to DeleteParameters.
    EXPECT_EQ(Parameter::getNbDest(), gone + 2);
}

TEST(Parameter, TracesUnderM)
{
    // A global switch, set back to 0 at the end so that later tests do not print these traces.
    g_ZK_TraceNewDelMode = 1;
    struct Kind {
        const char* tag;
        std::function<Parameter*()> make;
        // Casts back to the concrete type, so that each object is deleted as the type it was built
        // with.
        std::function<void(Parameter*)> destroy;
    } kinds[] = {
        {"IParam", [] { return new IntParameter(strdup("M"), strdup("d")); },
         [](Parameter* p) { delete static_cast<IntParameter*>(p); }},
        {"RParam", [] { return new RealParameter(strdup("M"), strdup("d")); },
         [](Parameter* p) { delete static_cast<RealParameter*>(p); }},
        {"SParam", [] { return new StringParameter(strdup("M"), strdup("d")); },
         [](Parameter* p) { delete static_cast<StringParameter*>(p); }},
        {"DParam", [] { return new DateParameter(strdup("M"), strdup("d")); },
         [](Parameter* p) { delete static_cast<DateParameter*>(p); }},
    };
    for (const Kind& k : kinds) {
        Parameter* p = nullptr;
        // The lambda assigns p by reference because the expected text contains the address, which
        // is known only once the object exists.
        std::string built = zk_test::CaptureStdout([&] { p = k.make(); });
        std::string address = zk_test::Address(p);
        // The base constructor prints first and the derived one adds its line with the tag.
        // Destruction prints a single line, without a tag, for all four kinds.
        EXPECT_EQ(built, "\n-Construction du paramètre " + address + "\n+Construction de -" + k.tag + "- " + address);
        EXPECT_EQ(zk_test::CaptureStdout([&] { k.destroy(p); }), "\n-Destruction du paramètre " + address);
    }
    Parameter* plain = nullptr;
    std::string built = zk_test::CaptureStdout([&] { plain = new Parameter(); });
    std::string address = zk_test::Address(plain);
    // A plain parameter prints only the base line, which shows that the tagged line belongs to the
    // derived classes.
    EXPECT_EQ(built, "\n-Construction du paramètre " + address);
    EXPECT_EQ(zk_test::CaptureStdout([&] { delete plain; }), "\n-Destruction du paramètre " + address);
    g_ZK_TraceNewDelMode = 0;
}

using DateParameterDeathTest = ParameterWithSimulation;

TEST_F(DateParameterDeathTest, ADateBeforeTheBeginningIsBadDateThenBadDateParameterValue)
{
    // One day before the beginning set by the fixture, so the date has no valid clock.
    CreateParameter(VOID, "Plant", "opening", DateValue(31, 12, 2023));
    const std::string warning = "\n!!! Erreur dans 'Parameter::GetClockValue' : (31 12 2023 0 0 0) :\n"
                                "    la date est antérieure à la date de début de la simulation.";
    const std::string report = zk_test::BannerThen(
        "BadDateParameterValue", "\n!!! La date valeur du paramètre 'Plant' 'opening'\n    est invalide.");
    g_ZK_TraceWarnings = 1;
    // Both texts must appear in this order, the warning of the parameter and then the report of
    // the lookup; the ".*" allows for what is printed between them.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            GetClockParameterValue("Plant", "opening");
        },
        ::testing::ExitedWithCode(Z_EXIT_FAILURE), zk_test::Literal(warning) + ".*" + report);
    // Without "-Warn" the value reads -9 silently at the parameter, and the
    // lookup by key still ends the run.
    g_ZK_TraceWarnings = 0;
    DateParameter* p = static_cast<DateParameter*>(GetParameter("Plant", "opening"));
    // The parameter itself only answers -9, so code that calls GetClockValue directly must test
    // for it; it is the lookup by key that turns the value into a fatal report.
    EXPECT_EQ(zk_test::CaptureStdout([&] { EXPECT_EQ(p->GetClockValue(), -9); }), "");
    ZK_EXPECT_FATAL_REPORT(GetClockParameterValue("Plant", "opening"), "BadDateParameterValue",
                           "'Plant' 'opening'");
}

} // namespace parameter_test
