// The parameter file: good files give the parameters of the direct calls;
// each malformed statement ends the run naming its file and line.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernel/engine/CoreTime.h"
#include "kernel/io/File.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreTypes.h"
#include "parsers/Parsers.h"
#include "support/Report.h"
#include "support/ScratchDir.h"
#include "support/UnifiedValues.h"

namespace param_parser_test {

// The registry as text, one parameter a line: type, key, value, group.
std::string DescribeParameters()
{
    // The text keeps the order of the registry's table and one line per entry, so two descriptions
    // are equal only if the same parameters were registered in the same order, duplicates
    // included.
    std::string s;
    for (int i = 0; i < Parameter::mpInstanceTab.size(); ++i) {
        Parameter* p = Parameter::mpInstanceTab[i];
        s += std::string(ValueTypeToChar(p->ValueType())) + " " + p->EntityClassName() + " " + p->DescriptorName() +
             " = ";
        // The value type decides which subclass the pointer is cast to, so the tag and the object
        // must agree. Whatever is not INT, DOUBLE or STRING falls to the default and is read as a
        // date; a new value type needs its own case here.
        switch (p->ValueType()) {
        case INT: s += std::to_string(static_cast<IntParameter*>(p)->GetIntValue()); break;
        // std::to_string prints six decimals, so 2.5 reads "2.500000" and two reals that differ
        // only beyond the sixth decimal look the same.
        case DOUBLE: s += std::to_string(static_cast<RealParameter*>(p)->GetRealValue()); break;
        case STRING: s += std::string("'") + static_cast<StringParameter*>(p)->GetStringValue() + "'"; break;
        default: {
            const Date* d = static_cast<DateParameter*>(p)->GetDateValue();
            char text[64];
            // The fields are written without padding: 15 March 2024 at 08:30 gives "15/3/2024
            // 8:30:0".
            snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d", d->mDay, d->mMonth, d->mYear, d->mHour, d->mMinute,
                     d->mSecond);
            s += text;
        }
        }
        // A null group adds nothing, while an empty one would still add " group ", so the two can
        // be told apart.
        s += p->Group() != nullptr ? std::string(" group ") + p->Group() : std::string();
        s += "\n";
    }
    return s;
}

using zk_test::IntValue;
using zk_test::RealValue;
using zk_test::TextValue;

// A date value for CreateParameter. The arguments come day first, as in "15 MRS 2024", and are put
// in the year-first order that Date takes.
UnifiedValue When(int day, int month, int year, int hour, int minute, int second)
{
    UnifiedValue u;
    u.dateValue = new Date(year, month, day, hour, minute, second);
    return u;
}

// The registry is static and outlives a test, whereas the scratch directory is new for each one;
// the fixture therefore empties the registry itself.
class ParamParser : public ::testing::Test {
protected:
    // Without this, the parameters of one test would show up in the descriptions of the next.
    void TearDown() override { DeleteParameters(); }
    zk_test::ScratchDir dir;
};

TEST_F(ParamParser, AFileGivesTheParametersOfTheDirectCalls)
{
    // The file mixes both date forms, quoted words, escaped quotes, groups and an INCLUDE in the
    // middle. "Shift length" is given twice, first in the included file and then on the last line,
    // to show which value a lookup returns.
    dir.Write("plant.param", "# plant\n"
                             "INT    Machine capacity 4          GROUP rates\n"
                             "REAL   Machine speed    2.5        GROUP rates\n"
                             "STRING Machine site     \"north yard\"\n"
                             "DATE   Plant   opening  15 MRS 2024 08:30:00\n"
                             "INCLUDE \"common/shifts.param\"\n"
                             "DATE   Plant   audit    2024-06-30 GROUP \"audit dates\"\n"
                             "INT Shift length 9\n");
    dir.Write("common/shifts.param", "INT Shift length 8 GROUP shifts\nSTRING Shift name \"a \\\"b\\\" c\"\n");
    ParseParameterFile(dir.Path("plant.param").c_str());
    // The description is taken before the registry is emptied, because the direct calls below must
    // start from an empty one to be comparable.
    std::string parsed = DescribeParameters();
    DeleteParameters();

    // The calls follow the order in which the statements are read: those of the included file
    // stand between "opening" and "audit", where the INCLUDE is.
    CreateParameter(INT, "Machine", "capacity", IntValue(4), "rates");
    CreateParameter(DOUBLE, "Machine", "speed", RealValue(2.5), "rates");
    CreateParameter(STRING, "Machine", "site", TextValue("north yard"));
    // MRS is month 3. The date parameters are created with VOID as their type, the value being
    // carried by dateValue.
    CreateParameter(VOID, "Plant", "opening", When(15, 3, 2024, 8, 30, 0));
    CreateParameter(INT, "Shift", "length", IntValue(8), "shifts");
    CreateParameter(STRING, "Shift", "name", TextValue("a \"b\" c"));
    CreateParameter(VOID, "Plant", "audit", When(30, 6, 2024, 0, 0, 0), "audit dates");
    // The second "Shift length" is registered as well, without a group: it adds its own line to
    // the description and does not replace the first.
    CreateParameter(INT, "Shift", "length", IntValue(9));
    EXPECT_EQ(parsed, DescribeParameters());
    EXPECT_EQ(GetIntParameterValue("Shift", "length"), 8); // the first one read wins
}

TEST_F(ParamParser, TracesUnderP)
{
    // "100%d" must come out of the trace unchanged, which would fail if the descriptor were ever
    // used as a printf format.
    std::string path = dir.Write("t.param", "INT M \"100%d\" 4 GROUP g\nDATE M d 2024-01-02\n");
    // The trace flag is global, so it is raised for this one parse and lowered before the checks.
    g_ZK_TraceParsingP = 1;
    std::string out = zk_test::CaptureStdout([&] { ParseParameterFile(path.c_str()); });
    g_ZK_TraceParsingP = 0;
    const std::string rule = "\n" + std::string(75, '-') + "\n";
    // The date 2024-01-02 is traced day first and without padding, as "2/1/2024 0:0:0", and the
    // group part appears only for the parameter that has one.
    EXPECT_EQ(out, rule + "Fichier des paramètres \"" + path + "\"" + rule +
                       "\nparamètre INT \"M\" \"100%d\" = 4 (groupe \"g\")"
                       "\nparamètre DATE \"M\" \"d\" = 2/1/2024 0:0:0" +
                       rule);
    // With the flag back at 0 the same file is parsed again and must print nothing.
    EXPECT_EQ(zk_test::CaptureStdout([&] { ParseParameterFile(path.c_str()); }), "");
}

TEST_F(ParamParser, TheCoreAnswersItsDiagnosticWithoutEndingTheRun)
{
    // The stream is opened for reading only, which is why casting the const away does no harm, and
    // the size less one keeps the terminating null out of the text.
    static const char text[] = "INT M a 1\nINT M b two\nINT M c 3\n";
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile file;
    // There is no file on disk, so this assigned name is what the diagnostic puts before the line
    // number.
    file.AssignFullName("memory.param");
    zk_parse::Diagnostic d = zk_parse::ReadParameterFile(&file, in);
    // The stream is closed here by its opener, so the core must leave it open, on an error too.
    fclose(in);
    EXPECT_EQ(d.kind, zk_parse::Diagnostic::SYNTAX);
    EXPECT_EQ(d.Text(), "memory.param:2: entier attendu au lieu de \"two\"");
    EXPECT_EQ(DescribeParameters(), "INT M a = 1\n"); // the statements before the error took effect
}

using ParamParserDeathTest = ParamParser;

TEST_F(ParamParserDeathTest, MalformedStatementsNameTheirLine)
{
    struct Case {
        std::string text;
        std::string error; // after "path:"
    } cases[] = {
        {"FLOAT M d 1\n", "1: instruction inconnue \"FLOAT\" (INT, REAL, STRING, DATE, INCLUDE)"},
        {"int M d 1\n", "1: instruction inconnue \"int\" (INT, REAL, STRING, DATE, INCLUDE)"},
        {"\"INT\" M d 1\n", "1: instruction inconnue \"INT\" (INT, REAL, STRING, DATE, INCLUDE)"},
        {"# c\n\nINT M d\n", "3: INT attend une classe, un descripteur et une valeur"},
        {"INT M d four\n", "1: entier attendu au lieu de \"four\""},
        {"INT M d 3000000000\n", "1: entier hors limites : \"3000000000\""},
        {"REAL M d 2,5\n", "1: nombre réel attendu au lieu de \"2,5\""},
        {"REAL M d 1e400\n", "1: nombre réel hors limites : \"1e400\""},
        {"DATE M d 31 AVR 2024\n", "1: jour invalide pour ce mois"},
        {"DATE M d 1 APR 2024\n", "1: mois inconnu \"APR\" (JAN FEV MRS AVR MAI JUN JUL AOU SEP OCT NOV DEC)"},
        {"DATE M d 2024-01-01T25:00:00\n", "1: heure invalide (HH:MM:SS, de 00:00:00 à 23:59:59)"},
        {"INT M d 1 2\n", "1: après la valeur, seul GROUP <groupe> est permis"},
        {"INT M d 1 GROUP\n", "1: après la valeur, seul GROUP <groupe> est permis"},
        {"INT M d 1 GROUP a b\n", "1: après la valeur, seul GROUP <groupe> est permis"},
        {"STRING M d \"x\" \"GROUP\" g\n", "1: après la valeur, seul GROUP <groupe> est permis"},
        {"DATE M d 1 JAN 2024 08:00:00 9\n", "1: après la valeur, seul GROUP <groupe> est permis"},
        {"STRING M d \"open\n", "1: guillemet fermant manquant"},
        {"INT M d 1\nINCLUDE nowhere.param\n", "2: INCLUDE : impossible d'ouvrir \"DIR/nowhere.param\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = dir.Write("bad.param", c.text);
        std::string error = c.error;
        // The four characters replaced include the slash, so Dir() has to end with one for the
        // expected path to be right.
        size_t at = error.find("DIR/");
        if (at != std::string::npos)
            error.replace(at, 4, dir.Dir());
        ZK_EXPECT_FATAL(ParseParameterFile(path.c_str()),
                        path + ":" + error + "\n\n!!!============================\n");
    }
}

TEST_F(ParamParserDeathTest, AnErrorInAnIncludedFileNamesThatFile)
{
    dir.Write("top.param", "INT M a 1\nINCLUDE sub/inc.param\n");
    std::string inc = dir.Write("sub/inc.param", "\n\nREAL M b x\n");
    ZK_EXPECT_FATAL(ParseParameterFile(dir.Path("top.param").c_str()),
                    inc + ":3: nombre réel attendu au lieu de \"x\"\n");
}

TEST_F(ParamParserDeathTest, EndIncludeAloneIsUnexpectedEndInclude)
{
    // The parser's own line comes first, then the kernel's UnexpectedEndInclude report, which
    // names the file once more.
    std::string path = dir.Write("t.param", "INT M a 1\nEND INCLUDE\n");
    ZK_EXPECT_FATAL(ParseParameterFile(path.c_str()),
                    path + ":2: END INCLUDE hors d'un fichier inclus\n\n!!!============== UnexpectedEndInclude "
                           "==============\n!!! Rencontre d'une directive de fin d'inclusion (END INCLUDE)\n    dans "
                           "le fichier '" +
                        path + "'");
}

TEST_F(ParamParserDeathTest, AMissingFileIsBadFileName)
{
    // absent.param is never written, so the failure is in opening the file and the report carries
    // a path but no line number.
    ZK_EXPECT_FATAL_REPORT(ParseParameterFile(dir.Path("absent.param").c_str()), "BadFileName",
                           dir.Path("absent.param"));
}

} // namespace param_parser_test
