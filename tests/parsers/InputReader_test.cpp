// The shared reader of the input files: words, comments, quotes, inclusions,
// line numbers, and the values every grammar reads.

#include "parsers/InputReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/io/LexicalInputFile.h"
#include "support/ScratchDir.h"

namespace input_reader_test {

using zk_parse::Diagnostic;
using zk_parse::InputReader;
using zk_parse::Word;

// The statements of a file as text: each statement's words separated by
// '|', a quoted word written <word>; then, after an error, "error path:line:
// message" with the path shown as the file's name within the scratch
// directory.
struct Reading {
    std::string statements;
    // Stays empty when the reading ends without a failure. Statements read before a failure are
    // kept in the field above, so a test may check both.
    std::string error;
    std::vector<int> lines; // the line of each statement
    std::vector<std::string> files;
};

// Drains one InputReader over a scratch file and turns what it gives into text, so that a test
// compares a whole reading at once. Next returns false at the end of the input and on an error
// alike; Failed tells the two apart once the loop is over. Just the top file is opened here: the
// reader opens the included ones itself.
Reading ReadAll(const zk_test::ScratchDir& dir, const std::string& name)
{
    LexicalInputFile top;
    top.AssignFullName(dir.Path(name).c_str());
    top.Open();
    Reading r;
    {
        InputReader reader(&top, top.GetPhysicalFile());
        std::vector<Word> words;
        while (reader.Next(words)) {
            for (size_t i = 0; i < words.size(); ++i) {
                r.statements += i == 0 ? "" : "|";
                // The angle brackets keep a quoted word apart from a bare one: "INT" in quotes
                // gives <INT>, and an empty quoted word gives <>, where it would otherwise leave
                // no trace.
                r.statements += words[i].quoted ? "<" + words[i].text + ">" : words[i].text;
            }
            r.statements += "\n";
            // The position has to be taken before the following Next, which moves it on to another
            // line or another file.
            r.lines.push_back(reader.Here().line);
            // Dir() ends with a slash, so cutting its length off the front leaves "sub/mid.in"
            // with no slash at its head. This holds for paths inside the scratch directory, which
            // is where the tests write their files.
            r.files.push_back(reader.Here().path.substr(dir.Dir().size()));
        }
        if (reader.Failed()) {
            Diagnostic d = reader.GetDiagnostic();
            // Just the leading path is shortened. A second path quoted inside the message keeps
            // the whole directory, which is why InclusionErrors writes DIR/ in its expected texts.
            r.error = d.Text().substr(dir.Dir().size());
        }
    }
    return r;
}

// Each case is a file of one line, read alone. The cases cover what separates words (blanks, tabs,
// a final carriage return), where a # opens a comment (even glued to a word, but not between
// quotes), the two escapes known between quotes, and the malformed quotes. Bytes outside ASCII go
// through unchanged, a lone 0xE9 included.
TEST(InputReader, WordsOfOneLine)
{
    struct Case {
        // A std::string and not a C string, because one case holds a null character: its explicit
        // length of 8 counts the null, where a plain literal would be cut to "INT M".
        std::string line;
        std::string words; // or the error after "t.in:1: "
    } cases[] = {
        {"INT Machine capacity 4", "INT|Machine|capacity|4\n"},
        {"  \tINT\t\tMachine   4  ", "INT|Machine|4\n"},
        {"INT M c 4 # a comment", "INT|M|c|4\n"},
        {"INT M c 4# glued comment", "INT|M|c|4\n"},
        {"# only a comment", ""},
        {"", ""},
        {"   \t ", ""},
        {"STRING M site \"north yard\"", "STRING|M|site|<north yard>\n"},
        {"STRING M site \"a # not a comment\"", "STRING|M|site|<a # not a comment>\n"},
        {"STRING M site \"say \\\"hi\\\" \\\\ end\"", "STRING|M|site|<say \"hi\" \\ end>\n"},
        {"STRING M site \"\"", "STRING|M|site|<>\n"},
        {"\"INT\" M", "<INT>|M\n"},
        {"INT M c 4\r", "INT|M|c|4\n"},
        {"STRING M é\xe9", "STRING|M|é\xe9\n"},
        {"STRING M \"open", "error guillemet fermant manquant"},
        {"STRING M \"bad \\n escape\"", "error séquence d'échappement inconnue \\n (seules \\\" et \\\\ existent)"},
        {"STRING M \"ends with \\", "error barre oblique inverse en fin de ligne"},
        {"STRING M \"glued\"word", "error un blanc doit suivre le guillemet fermant"},
        {"STRING M wo\"rd\"", "error guillemet au milieu d'un mot"},
        {std::string("INT M\0 c", 8), "error caractère nul dans la ligne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        zk_test::ScratchDir dir;
        dir.Write("t.in", c.line + "\n");
        Reading r = ReadAll(dir, "t.in");
        // An error hides the statements, so a case expects one or the other. The prefix "t.in:1: "
        // is 8 characters long and fits each case, since the text is on the first line; an error
        // placed on another line would show up as a mismatch.
        std::string got = r.error.empty() ? r.statements : "error " + r.error.substr(std::string("t.in:1: ").size());
        EXPECT_EQ(got, c.words);
    }
}

TEST(InputReader, LineNumbersCountEveryLine)
{
    zk_test::ScratchDir dir;
    dir.Write("t.in", "# head\n\nA 1\n   \nB 2\r\nC 3");
    Reading r = ReadAll(dir, "t.in");
    EXPECT_EQ(r.statements, "A|1\nB|2\nC|3\n");
    EXPECT_EQ(r.lines, (std::vector<int>{3, 5, 6}));
    EXPECT_EQ(r.error, "");
}

TEST(InputReader, AByteOrderMarkOpeningAFileIsSkipped)
{
    // Only at the very start of a file, an included one too; elsewhere the
    // bytes are a word's like any other.
    zk_test::ScratchDir dir;
    // The literal is split after the mark because a hexadecimal escape takes as many hex digits as
    // follow it: "\xBFB" would be read as one escape. The same goes for the A and the 3 below.
    dir.Write("inc.in", "\xEF\xBB\xBF" "B 2\n");
    dir.Write("t.in", "\xEF\xBB\xBF" "A 1\nINCLUDE inc.in\nC \xEF\xBB\xBF" "3\n");
    Reading r = ReadAll(dir, "t.in");
    EXPECT_EQ(r.statements, "A|1\nB|2\nC|\xEF\xBB\xBF" "3\n");
    EXPECT_EQ(r.error, "");
    // The mark must be gone before comments are looked for; otherwise the # would come after three
    // bytes of a word instead of opening the line.
    dir.Write("comment.in", "\xEF\xBB\xBF# a comment first\nA 1\n");
    EXPECT_EQ(ReadAll(dir, "comment.in").statements, "A|1\n");
}

// One line of 200005 characters holding two words of 100000, one bare and one quoted. Neither the
// line nor a word may be cut or split at the size of some buffer.
TEST(InputReader, LongLinesAndWords)
{
    zk_test::ScratchDir dir;
    std::string word(100000, 'w');
    dir.Write("t.in", "A " + word + " \"" + word + "\"\n");
    Reading r = ReadAll(dir, "t.in");
    EXPECT_EQ(r.statements, "A|" + word + "|<" + word + ">\n");
}

// INCLUDE statements are never returned: the included statements come in their place. A path is
// taken from the directory of the file that names it, so "deep/inner.in" in sub/mid.in means
// sub/deep/inner.in. END INCLUDE closes its file early, so "not read" does not appear.
TEST(InputReader, InclusionsReadInPlaceFromTheIncludersDirectory)
{
    zk_test::ScratchDir dir;
    dir.Write("top.in", "A 1\nINCLUDE \"sub/mid.in\"\nB 2\nINCLUDE sub/last.in\nC 3\n");
    dir.Write("sub/mid.in", "M 1\nINCLUDE \"deep/inner.in\"\nM 2\n");
    dir.Write("sub/deep/inner.in", "I 1\nEND INCLUDE\nnot read\n");
    dir.Write("sub/last.in", "L 1\n");
    Reading r = ReadAll(dir, "top.in");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.statements, "A|1\nM|1\nI|1\nM|2\nB|2\nL|1\nC|3\n");
    EXPECT_EQ(r.files, (std::vector<std::string>{"top.in", "sub/mid.in", "sub/deep/inner.in", "sub/mid.in",
                                                 "top.in", "sub/last.in", "top.in"}));
    EXPECT_EQ(r.lines, (std::vector<int>{1, 1, 1, 3, 3, 1, 5}));
}

// Follows the registry of File objects while an inclusion opens and closes. An included file has
// an entry of its own that lives as long as its statements are being read, and the top file's
// record index stays at the INCLUDE line meanwhile.
TEST(InputReader, AnIncludedFileHasItsOwnLexicalInputFile)
{
    zk_test::ScratchDir dir;
    dir.Write("top.in", "A\n\nINCLUDE inc.in\nB\n");
    dir.Write("inc.in", "\nX\n");
    LexicalInputFile top;
    top.AssignFullName(dir.Path("top.in").c_str());
    top.Open();
    // Counted once top exists, so a difference from this number comes from the included files
    // alone.
    int files = File::mInstanceNumber;
    {
        InputReader reader(&top, top.GetPhysicalFile());
        std::vector<Word> words;
        ASSERT_TRUE(reader.Next(words)); // A
        // The reader is no further than the line it has returned: the index is 1 although an empty
        // line and an INCLUDE follow.
        EXPECT_EQ(top.GetCurrentRecordIndex(), 1);
        ASSERT_TRUE(reader.Next(words)); // X, in inc.in
        ASSERT_EQ(File::mInstanceNumber, files + 1);
        // The newest entry of the table is the included file. The count asserted above must hold
        // before this cast, or back() could be top itself.
        LexicalInputFile* included = static_cast<LexicalInputFile*>(File::mpInstanceTab.back());
        EXPECT_EQ(included->ClassType(), LEXICAL_INPUT_FILE);
        EXPECT_STREQ(included->GetFullName(), dir.Path("inc.in").c_str());
        EXPECT_EQ(included->GetFileFrom(), &top);
        EXPECT_EQ(included->GetCurrentRecordIndex(), 2);
        EXPECT_EQ(top.GetCurrentRecordIndex(), 3);
        ASSERT_TRUE(reader.Next(words)); // B: the inclusion is over and its file gone
        // The included object is destroyed by now, so the pointer taken above must not be used
        // from here on.
        EXPECT_EQ(File::mInstanceNumber, files);
        EXPECT_EQ(top.GetCurrentRecordIndex(), 4);
    }
    EXPECT_EQ(File::mInstanceNumber, files);
}

TEST(InputReader, InclusionErrors)
{
    struct Case {
        std::string top;
        std::string error; // path:line: message, paths within the scratch directory
        Diagnostic::Kind kind;
    } cases[] = {
        {"A\nEND INCLUDE\n", "top.in:2: END INCLUDE hors d'un fichier inclus", Diagnostic::END_INCLUDE},
        {"END INCLUDE now\n", "top.in:1: mots en trop après END INCLUDE", Diagnostic::SYNTAX},
        {"INCLUDE\n", "top.in:1: INCLUDE attend un chemin et rien d'autre", Diagnostic::SYNTAX},
        {"INCLUDE a b\n", "top.in:1: INCLUDE attend un chemin et rien d'autre", Diagnostic::SYNTAX},
        {"INCLUDE \"\"\n", "top.in:1: INCLUDE : chemin vide", Diagnostic::SYNTAX},
        {"\n\nINCLUDE missing.in\n", "top.in:3: INCLUDE : impossible d'ouvrir \"DIR/missing.in\"", Diagnostic::SYNTAX},
        {"INCLUDE sub\n", "top.in:1: INCLUDE : \"DIR/sub\" n'est pas un fichier ordinaire", Diagnostic::SYNTAX},
        {"INCLUDE self.in\n", "self.in:1: INCLUDE : \"DIR/self.in\" est déjà en cours de lecture (inclusion circulaire)",
         Diagnostic::SYNTAX},
        {"INCLUDE ping.in\n", "pong.in:2: INCLUDE : \"DIR/ping.in\" est déjà en cours de lecture (inclusion circulaire)",
         Diagnostic::SYNTAX},
        {"INCLUDE bad.in\n", "bad.in:2: guillemet fermant manquant", Diagnostic::SYNTAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        zk_test::ScratchDir dir;
        dir.Write("top.in", c.top);
        // Writing a file below it makes sub a directory, which the case "INCLUDE sub" needs in
        // order to meet something that exists but is no ordinary file.
        dir.Write("sub/x", "");
        dir.Write("self.in", "INCLUDE self.in\n");
        dir.Write("ping.in", "INCLUDE pong.in\n");
        dir.Write("pong.in", "P\nINCLUDE ping.in\n");
        dir.Write("bad.in", "ok\n\"open\n");
        int files = File::mInstanceNumber;
        Reading r = ReadAll(dir, "top.in");
        std::string expected = c.error;
        // DIR/ is replaced with its slash, four characters, because Dir() brings its own. The loop
        // goes on until none is left.
        for (size_t at; (at = expected.find("DIR/")) != std::string::npos;)
            expected.replace(at, 4, dir.Dir());
        EXPECT_EQ(r.error, expected);
        // A reading that fails in the middle of nested inclusions must still release each included
        // file; in the ping and pong case two of them are open when the error comes.
        EXPECT_EQ(File::mInstanceNumber, files);
    }
    // The kind tells the report: END INCLUDE names the file it was met in.
    zk_test::ScratchDir dir;
    dir.Write("top.in", "END INCLUDE\n");
    LexicalInputFile top;
    top.AssignFullName(dir.Path("top.in").c_str());
    top.Open();
    InputReader reader(&top, top.GetPhysicalFile());
    std::vector<Word> words;
    EXPECT_FALSE(reader.Next(words));
    EXPECT_EQ(reader.GetDiagnostic().kind, Diagnostic::END_INCLUDE);
    EXPECT_EQ(reader.GetDiagnostic().subject, dir.Path("top.in"));
}

// The reader takes its stream apart from the LexicalInputFile, so input need not come from the
// disk: top is given a name but never opened, and that name serves for the positions.
TEST(InputReader, ReadsFromMemory)
{
    static const char text[] = "A 1\nB 2\n";
    // The size leaves out the terminating null, which would otherwise be read as a third line
    // holding a null character, an error.
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile top;
    top.AssignFullName("memory.in");
    InputReader reader(&top, in);
    std::vector<Word> words;
    ASSERT_TRUE(reader.Next(words));
    ASSERT_TRUE(reader.Next(words));
    EXPECT_EQ(words[0].text, "B");
    EXPECT_EQ(reader.Here().path, "memory.in");
    EXPECT_FALSE(reader.Next(words));
    EXPECT_FALSE(reader.Failed());
    fclose(in);
}

// Builds the unquoted words that ReadDate expects, without going through a reader.
std::vector<Word> Words(const std::vector<std::string>& texts)
{
    std::vector<Word> words;
    for (const std::string& t : texts)
        words.push_back(Word{t, false});
    return words;
}

// Each text goes through both ReadInt and ReadReal. A text that is no integer and an integer that
// does not fit an int get different messages: 2147483648 is out of range, 2.5 is not an integer.
// Reals have six decimals here because std::to_string writes them so, and the 23 nines come back
// as the nearest double.
TEST(InputReader, Values)
{
    struct Case {
        std::string text;
        std::string asInt;  // the value, or "!" and the message
        std::string asReal;
    } cases[] = {
        {"4", "4", "4.000000"},
        {"-12", "-12", "-12.000000"},
        {"+7", "7", "7.000000"},
        {"2147483647", "2147483647", "2147483647.000000"},
        {"2147483648", "!entier hors limites : \"2147483648\"", "2147483648.000000"},
        {"-2147483648", "-2147483648", "-2147483648.000000"},
        {"99999999999999999999999", "!entier hors limites : \"99999999999999999999999\"", "99999999999999991611392.000000"},
        {"2.5", "!entier attendu au lieu de \"2.5\"", "2.500000"},
        {"1e-3", "!entier attendu au lieu de \"1e-3\"", "0.001000"},
        {"1e999", "!entier attendu au lieu de \"1e999\"", "!nombre réel hors limites : \"1e999\""},
        {"four", "!entier attendu au lieu de \"four\"", "!nombre réel attendu au lieu de \"four\""},
        {"-", "!entier attendu au lieu de \"-\"", "!nombre réel attendu au lieu de \"-\""},
        {"", "!entier attendu au lieu de \"\"", "!nombre réel attendu au lieu de \"\""},
        {"1-2", "!entier attendu au lieu de \"1-2\"", "!nombre réel attendu au lieu de \"1-2\""},
        {"nan", "!entier attendu au lieu de \"nan\"", "!nombre réel attendu au lieu de \"nan\""},
        {"0x10", "!entier attendu au lieu de \"0x10\"", "!nombre réel attendu au lieu de \"0x10\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string message;
        int i = 0;
        double r = 0;
        Word w{c.text, false};
        // The condition is evaluated first, so i and message are read after the call has set them.
        // Both calls share message, so a failure must replace the old text and not add to it:
        // "four" fails twice.
        EXPECT_EQ(zk_parse::ReadInt(w, i, message) ? std::to_string(i) : "!" + message, c.asInt);
        EXPECT_EQ(zk_parse::ReadReal(w, r, message) ? std::to_string(r) : "!" + message, c.asReal);
    }
}

// A date is either three words with an optional time as a fourth, or one ISO word. The last number
// expected is how many words were used: "GROUP" after a date is left to the caller, giving 3,
// while "8:30" is taken for a badly written time and refused. February 29 passes in 2024 and fails
// in 2023.
TEST(InputReader, Dates)
{
    struct Case {
        std::vector<std::string> words;
        std::string date; // "d/m/y h:m:s used", or "!" and the message
    } cases[] = {
        {{"1", "JAN", "2024"}, "1/1/2024 0:0:0 3"},
        {{"15", "MRS", "2024", "08:30:05"}, "15/3/2024 8:30:5 4"},
        {{"15", "MRS", "2024", "GROUP"}, "15/3/2024 0:0:0 3"},
        {{"29", "FEV", "2024"}, "29/2/2024 0:0:0 3"},
        {{"29", "FEV", "2023"}, "!jour invalide pour ce mois"},
        {{"31", "AVR", "2024"}, "!jour invalide pour ce mois"},
        {{"0", "JAN", "2024"}, "!jour invalide pour ce mois"},
        {{"1", "Jan", "2024"}, "!mois inconnu \"Jan\" (JAN FEV MRS AVR MAI JUN JUL AOU SEP OCT NOV DEC)"},
        {{"1", "JAN", "24"}, "!année à quatre chiffres attendue au lieu de \"24\""},
        {{"1", "JAN"}, "!date attendue : J MOIS AAAA [HH:MM:SS] ou AAAA-MM-JJ[THH:MM:SS]"},
        {{"x", "JAN", "2024"}, "!jour : entier attendu au lieu de \"x\""},
        {{"1", "JAN", "2024", "24:00:00"}, "!heure invalide (HH:MM:SS, de 00:00:00 à 23:59:59)"},
        {{"1", "JAN", "2024", "8:30"}, "!heure HH:MM:SS attendue au lieu de \"8:30\""},
        {{"2024-06-30"}, "30/6/2024 0:0:0 1"},
        {{"2024-06-30T23:59:59", "x"}, "30/6/2024 23:59:59 1"},
        {{"2024-13-01"}, "!mois invalide"},
        {{"2024-02-30"}, "!jour invalide pour ce mois"},
        {{"2024-06-30 08:00"}, "!date ISO 8601 attendue (AAAA-MM-JJ ou AAAA-MM-JJTHH:MM:SS) au lieu de \"2024-06-30 08:00\""},
        {{"2024-06-30T08:00:00Z"}, "!date ISO 8601 attendue (AAAA-MM-JJ ou AAAA-MM-JJTHH:MM:SS) au lieu de \"2024-06-30T08:00:00Z\""},
        {{"24-06-30"}, "!date ISO 8601 attendue (AAAA-MM-JJ ou AAAA-MM-JJTHH:MM:SS) au lieu de \"24-06-30\""},
        {{}, "!date attendue"},
    };
    for (const Case& c : cases) {
        zk_parse::DateFields d{};
        size_t used = 0;
        std::string message;
        std::string got = zk_parse::ReadDate(Words(c.words), 0, d, used, message)
                              ? std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year) +
                                    " " + std::to_string(d.hour) + ":" + std::to_string(d.minute) + ":" +
                                    std::to_string(d.second) + " " + std::to_string(used)
                              : "!" + message;
        EXPECT_EQ(got, c.date);
    }
}

// The four unit names map to the kernel's constants. Any other word fails with a message that
// lists the accepted names.
TEST(InputReader, Units)
{
    std::string message;
    int unit = -1;
    const std::pair<const char*, int> known[] = {{"DAY", DAY}, {"HOUR", HOUR}, {"MINUTE", MINUTE}, {"SECOND", SECOND}};
    for (const auto& k : known) {
        EXPECT_TRUE(zk_parse::ReadUnit(Word{k.first, false}, unit, message));
        EXPECT_EQ(unit, k.second);
    }
    EXPECT_FALSE(zk_parse::ReadUnit(Word{"WEEK", false}, unit, message));
    EXPECT_EQ(message, "unité inconnue \"WEEK\" (DAY HOUR MINUTE SECOND)");
}

} // namespace input_reader_test
