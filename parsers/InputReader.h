#ifndef ZK_INPUT_READER_H
#define ZK_INPUT_READER_H

// The line reader shared by every input-file parser.
//
// Every input file is line-oriented: one statement per line, its words split
// by blanks (spaces, tabs), "#" opening a comment that runs to the end of the
// line. A word may be quoted: "two words" is one word; inside quotes \" stands
// for a quote and \\ for a backslash, and "#" is an ordinary character. The
// reader hands each statement to its parser as a list of words, with the file
// and line it comes from; blank and comment lines are skipped, and so is a
// UTF-8 byte-order mark opening a file (some editors write one).
//
// Inclusion: the statement INCLUDE "path" makes the reader go on with that
// file, through a LexicalInputFile of its own whose including file
// (SetFileFrom) is the current one; a relative path is taken from the
// directory of the including file. The included file ends at its end or at
// the statement END INCLUDE, and reading resumes after the INCLUDE line.
// END INCLUDE outside an included file is an error (EndIncludeOutside).
// Each file's LexicalInputFile holds the number of the line being read
// (SetCurrentRecordIndex).
//
// Errors are not reported here: the reader, and the parser built on it, stop
// at the first one and answer a Diagnostic (file, line, message), so that
// the parsing can be run in-process on any input (the fuzz targets do). The
// *_Parser functions turn a diagnostic into the report of the run
// (ReportAndExit).
//
// Nothing is held in fixed buffers: lines and words have any length.
//
// Ownership: the top LexicalInputFile is the caller's; the reader owns the
// LexicalInputFiles of the included files it opened and deletes each when its
// inclusion ends (or when the reader goes, after an error).

#include <cstdio>
#include <string>
#include <vector>

class LexicalInputFile;

namespace zk_parse {

// One word of a statement.
struct Word {
    std::string text; // without quotes, escapes resolved
    bool quoted;      // written between quotes: never a keyword
};

// The outcome of a parse: kind NONE when the file was read without error.
struct Diagnostic {
    enum Kind {
        NONE,
        SYNTAX,            // a statement the grammar or the kernel does not accept
        END_INCLUDE,       // END INCLUDE outside an included file
        UNSPECIFIED_IN_DIR // a simple data-file name while no input directory is set
    };
    Kind kind = NONE;
    std::string path;    // the file of the statement
    int line = 0;        // its line, from 1
    std::string message; // what is wrong, in French
    std::string subject; // END_INCLUDE: the file's name; UNSPECIFIED_IN_DIR: the simple name

    bool Failed() const { return kind != NONE; }
    // "path:line: message".
    std::string Text() const;
};

// Where a statement was read.
struct Where {
    std::string path;
    int line = 0;
};

class InputReader {
public:
    // Reads the stream in, opened by the caller for the file top (whose full
    // name is its path). Neither is owned.
    InputReader(LexicalInputFile* top, FILE* in);
    // Deletes the included files still open.
    ~InputReader();
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    // The next statement's words, INCLUDE and END INCLUDE handled here.
    // False at the end of the top file or at an error (Failed()).
    bool Next(std::vector<Word>& words);
    // The file and line of the last statement handed out.
    const Where& Here() const { return mHere; }

    // Records an error at the last statement (or at where); answers false so
    // that a parser can write `return reader.Fail(...)`.
    bool Fail(const std::string& message);
    bool Fail(const Where& where, const std::string& message);
    bool Fail(Diagnostic::Kind kind, const std::string& message, const std::string& subject);
    bool Failed() const { return mDiagnostic.Failed(); }
    const Diagnostic& GetDiagnostic() const { return mDiagnostic; }

private:
    // One open file: the top one or an inclusion.
    struct Frame {
        LexicalInputFile* file; // the top file is borrowed, the others owned
        FILE* stream;           // borrowed from the file (or from the caller for the top one)
        std::string canonical;  // resolved path, to refuse an inclusion of a file being read
        int line;               // last line read
    };

    // Reads one line of the current frame into mLine; false at its end.
    bool ReadLine(Frame& frame);
    // Splits mLine into words; false (and the error) on a malformed line.
    bool Split(std::vector<Word>& words);
    bool Include(const Word& target);
    void PopInclusion();

    std::vector<Frame> mFrames; // the top file first, the innermost inclusion last
    std::string mLine;          // the line being split
    char* mBuffer = nullptr;    // getline's buffer (malloc'ed, grows as needed)
    size_t mCapacity = 0;
    Where mHere;
    Diagnostic mDiagnostic;
};

// --- values shared by the grammars ------------------------------------------------
// Each answers true and the value, or false and the reason in message.

// A decimal int in the int range, the whole word.
bool ReadInt(const Word& w, int& value, std::string& message);
// A finite real number, the whole word.
bool ReadReal(const Word& w, double& value, std::string& message);
// A date from words[at]: either "D MON YYYY" with an optional "HH:MM:SS"
// (months JAN FEV MRS AVR MAI JUN JUL AOU SEP OCT NOV DEC), or one ISO 8601
// word "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" (local time). The year has four
// digits. used is the number of words taken.
struct DateFields {
    int day, month, year, hour, minute, second;
};
bool ReadDate(const std::vector<Word>& words, size_t at, DateFields& date, size_t& used, std::string& message);
// DAY, HOUR, MINUTE or SECOND.
bool ReadUnit(const Word& w, int& unit, std::string& message);

// The words' texts quoted for a trace or a message: "text".
std::string Quoted(const std::string& text);

// The directory part of path, up to and with its last '/'; "" when the path
// names no directory (the working directory holds it).
std::string DirectoryPart(const std::string& path);
// Whether dir ("" for the working directory) is an existing directory.
bool IsDirectory(const std::string& dir);

// What every parser core does with its file: hands each statement to
// parser.Statement until one fails (answers false), then, when the whole file
// was read without error, calls parser.Finish (unclosed blocks).
template <class Parser>
void ReadStatements(InputReader& reader, Parser& parser)
{
    std::vector<Word> words;
    bool ok = true;
    while (ok && reader.Next(words))
        ok = parser.Statement(words);
    if (ok && !reader.Failed())
        parser.Finish();
}

// The heading of a parser's traces: a rule, the title and the file's name
// quoted, a rule; nl and tl are the parser's trace pair (NLs and TLs ...).
void TraceHeading(void (*nl)(), void (*tl)(const char*), const std::string& title, const char* path);

// Writes the diagnostic as "path:line: message" on standard error, then ends
// the run: through UnexpectedEndInclude or UnspecifiedInPath for those kinds,
// else through exitOnException, with status 1.
[[noreturn]] void ReportAndExit(const Diagnostic& d);

// What every *_Parser does: opens its file (File::Open, BadFileName when it
// cannot), reads it with core, closes it, and reports a failure: a SYNTAX
// diagnostic through syntaxReport when one is given (it ends the run), any
// other through ReportAndExit.
int RunParser(LexicalInputFile* file, Diagnostic (*core)(LexicalInputFile*, FILE*),
              void (*syntaxReport)(const Diagnostic&) = nullptr);

} // namespace zk_parse

#endif
