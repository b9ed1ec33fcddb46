/*
 * Checks the silent build's reporters: the bytes they write, the status they end with and the
 * setting that lets warnings through. Fatal calls run in a child process under EXPECT_EXIT, with
 * stdout sent to stderr because that is the stream a death test matches. The shared cases supply
 * the texts, and this build's rule line is appended here.
 */
#include "kernel/registry/CoreException.h"

#include "support/Report.h"

#include <cstdint>
#include <string>

TEST(ExitOnExceptionDeathTest, SilentBuildWritesTheRuleLineAndEndsWithTheStatusGiven)
{
    EXPECT_EXIT({
        ::zk_test::StdoutToStderr();
        ReportBanner("Demo");
        exitOnException(Z_EXIT_FAILURE);
    }, ::testing::ExitedWithCode(1),
       ::zk_test::Literal("\n!!!============== Demo ==============\n!!!============================\n"));
}

TEST(ReportAddress, WritesNullAsZeroAndOthersInHexadecimal)
{
    int x = 0;
    EXPECT_EQ(zk_test::CaptureStdout([] { ReportAddress(nullptr); }), "0");
    std::string text = zk_test::CaptureStdout([&] { ReportAddress(&x); });
    ASSERT_EQ(text.substr(0, 2), "0x");
    // The rest is the whole address, in hexadecimal and nothing after it.
    size_t used = 0;
    EXPECT_EQ(std::stoull(text.substr(2), &used, 16), reinterpret_cast<uintptr_t>(&x));
    EXPECT_EQ(used, text.size() - 2);
}

// --- reporters about classes, the registry and the structure of entities ---

#include "CoreExceptionCases.h"

namespace {

const char* const kSilentClosing = "\n!!!============================\n";

} // namespace

TEST(FatalReportersDeathTest, EachFormWritesItsLinesThenTheRuleLineAndEndsWithStatusOne)
{
    zk_test::ReportWorld world;
    for (const zk_test::ReportCase& c : zk_test::FatalReportCases(world)) {
        SCOPED_TRACE(c.form);
        // A death test accepts a match anywhere in the output; the final $ makes it fail if
        // something follows the closing line.
        EXPECT_EXIT(
            {
                ::zk_test::StdoutToStderr();
                c.report();
            },
            ::testing::ExitedWithCode(1), ::zk_test::Literal(c.text + kSilentClosing) + "$");
    }
}

TEST(FatalReportersDeathTest, TextsAreLatin1Bytes)
{
    // "métaclasse", "être", "déterminé": one byte per accented letter.
    ZK_EXPECT_FATAL_REPORT(BadEntityClassSpecification("op"), "BadEntityClassSpecification",
                    "m\xE9taclasse dont le symbole n'a pas pu \xEAtre d\xE9termin\xE9.");
    // The literal is cut after \xE9 because a hex escape takes in each hex digit that follows:
    // unbroken, the "e" of "entrée" and the "a" of "création" would join the escape.
    ZK_EXPECT_FATAL_REPORT(UnknownEntityClass(1, "op"), "UnknownEntityClass",
        "\n\t- nom de classe erron\xE9 dans un fichier en entr\xE9"
        "e\n\t- la cr\xE9"
        "ation d'instance");
}

TEST(WarningReporters, SilentUnlessWarningsAreOn)
{
    zk_test::ReportWorld world;
    for (const zk_test::WarningCase& c : zk_test::WarningCases(world)) {
        g_ZK_TraceWarnings = 0;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), "") << c.form;
        g_ZK_TraceWarnings = 2; // only 1 switches them on
        EXPECT_EQ(zk_test::CaptureStdout(c.report), "") << c.form;
        g_ZK_TraceWarnings = 1;
        EXPECT_EQ(zk_test::CaptureStdout(c.report), c.text) << c.form;
    }
}

TEST(WarningReportersDeathTest, ClassNamedWithoutGuardOutsideTheTableIsAnIndexReport)
{
    zk_test::ReportWorld world;
    g_ZK_TraceWarnings = 1;
    // B1 is of class 0, so the named form is chosen, and the lookup of symbol 20 then falls
    // outside the seven names.
    ZK_EXPECT_FATAL_REPORT(NoClassNamedElement(world.b1, 20), "TabIndexOutOfRange",
        "\n!!! Dans 'ClassIdToString', accès à l'indice 20 d'un "
        "tableau de 7 élément(s) (");
}

TEST(ReportClassSymbol, NamesSymbolsOfTheTableAndNumbersOthers)
{
    Z_InstallMetaClasses();
    struct Case {
        int k;
        const char* text;
    };
    // 6 is the last position with a name and 7 the first without; -9 is the value of
    // Z_INT_UNSIGNIFICANT.
    const Case cases[] = {{0, "ZK_BASIC_ENTITY"}, {6, "ZK_PROCESS"}, {7, "7"}, {-9, "-9"}};
    for (const Case& c : cases)
        EXPECT_EQ(zk_test::CaptureStdout([&] { ReportClassSymbol(c.k); }), c.text) << c.k;
}
