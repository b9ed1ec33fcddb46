/*
 * Turns nested input files into a stream of word lists, converts words into numbers, dates and
 * units, and ends the run when a parse fails. Next drives the reading: it takes a line from the
 * last frame of a stack through ReadLine, cuts it up with Split, and pushes or pops frames for
 * inclusions until a statement is left for the caller. ReadLine sets the shared position that Fail
 * stamps on an error, and the first error recorded stops all later reading. The value readers
 * touch no reader state and hand back a message instead, which the caller can pass to Fail.
 * RunParser wraps a whole parse, from opening the file to the exit status.
 */
#include "parsers/InputReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/OutputReporters.h"

namespace zk_parse {

namespace {

bool IsBlank(char c)
{
    // Counting the carriage return as a blank lets lines ending in CR LF split like the others,
    // since ReadLine removes only the line feed.
    return c == ' ' || c == '\t' || c == '\r';
}

// The path of a file's name made absolute and free of links, or the name
// itself when it names nothing on disk (a stream read from memory).
std::string Canonical(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    // With a null second argument realpath allocates its result, so it is copied and then freed
    // here.
    std::string s(resolved);
    free(resolved);
    return s;
}

bool AllDigits(const std::string& s, size_t from, size_t count)
{
    // A range running past the end answers false, so callers may test short words without checking
    // the length first. A count of 0 answers true, which ReadInt has to exclude itself.
    if (from + count > s.size())
        return false;
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

int Digits(const std::string& s, size_t from, size_t count)
{
    // No check is made here: the range must already have passed AllDigits and be short enough for
    // an int. Callers pass 2 or 4 digits.
    int v = 0;
    for (size_t i = from; i < from + count; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

bool IsLeapYear(int y)
{
    // 2000 is a leap year through the 400 rule; 1900 is not, being divisible by 100 but not by
    // 400.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    // Indexed by month - 1, so the month must already be known to lie in 1 to 12.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// "HH:MM:SS" at s[from].
bool ReadTime(const std::string& s, size_t from, DateFields& date)
{
    // The exact length is tested first, which makes the indexing after it valid and refuses
    // trailing characters. With from = 11, as in "2024-02-29T08:30:00", the word must have 19
    // characters. Only the shape is judged: "25:00:00" passes here and is refused by CheckFields.
    // The fields of date are written only once the whole shape fits.
    if (s.size() != from + 8 || !AllDigits(s, from, 2) || s[from + 2] != ':' || !AllDigits(s, from + 3, 2) ||
        s[from + 5] != ':' || !AllDigits(s, from + 6, 2))
        return false;
    date.hour = Digits(s, from, 2);
    date.minute = Digits(s, from + 3, 2);
    date.second = Digits(s, from + 6, 2);
    return true;
}

bool CheckFields(const DateFields& d, std::string& message)
{
    // The month comes first because DaysInMonth uses it as an array index.
    if (d.month < 1 || d.month > 12) {
        message = "mois invalide";
        return false;
    }
    if (d.day < 1 || d.day > DaysInMonth(d.month, d.year)) {
        message = "jour invalide pour ce mois";
        return false;
    }
    // Only upper bounds are needed: these fields are 0 or come from two plain digits, so they
    // cannot be negative.
    if (d.hour > 23 || d.minute > 59 || d.second > 59) {
        message = "heure invalide (HH:MM:SS, de 00:00:00 à 23:59:59)";
        return false;
    }
    return true;
}

} // namespace

// --- Diagnostic ---------------------------------------------------------------------

std::string Diagnostic::Text() const
{
    return path + ":" + std::to_string(line) + ": " + message;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string DirectoryPart(const std::string& path)
{
    // "data/run.txt" gives "data/" and "run.txt" gives "". The slash is kept so that a file name
    // can be appended directly.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsDirectory(const std::string& dir)
{
    struct stat info;
    // The empty string is what DirectoryPart answers for a bare file name; stat would fail on it,
    // hence ".".
    return stat(dir.empty() ? "." : dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// --- InputReader ----------------------------------------------------------------------

InputReader::InputReader(LexicalInputFile* top, FILE* in)
{
    // The top file gets a canonical path too, so an inclusion that leads back to it is refused.
    // Its line count starts at 0 and ReadLine raises it before use, so lines are numbered from 1.
    mFrames.push_back(Frame{top, in, Canonical(top->GetFullName()), 0});
    mHere.path = top->GetFullName();
}

InputReader::~InputReader()
{
    // Stops at one frame because the top file belongs to the caller.
    while (mFrames.size() > 1)
        PopInclusion();
    free(mBuffer);
}

bool InputReader::Fail(const std::string& message)
{
    return Fail(mHere, message);
}

bool InputReader::Fail(const Where& where, const std::string& message)
{
    // The first error wins; later ones are dropped, so a parser may call Fail again while
    // unwinding without hiding the cause.
    if (!mDiagnostic.Failed()) {
        mDiagnostic.kind = Diagnostic::SYNTAX;
        mDiagnostic.path = where.path;
        mDiagnostic.line = where.line;
        mDiagnostic.message = message;
    }
    return false;
}

bool InputReader::Fail(Diagnostic::Kind kind, const std::string& message, const std::string& subject)
{
    if (!mDiagnostic.Failed()) {
        // Fills in position and message as a SYNTAX error, after which the kind is replaced. The
        // test above must come first, or an earlier diagnostic would have its kind and subject
        // overwritten.
        Fail(message);
        mDiagnostic.kind = kind;
        mDiagnostic.subject = subject;
    }
    return false;
}

bool InputReader::ReadLine(Frame& frame)
{
    ssize_t n = getline(&mBuffer, &mCapacity, frame.stream);
    if (n < 0) {
        // getline answers -1 both at the end of the file and on a read error; only the error is
        // recorded, so callers tell the two apart with Failed(). The line blamed is the one that
        // could not be read, hence line + 1.
        if (ferror(frame.stream)) {
            mHere = Where{frame.file->GetFullName(), frame.line + 1};
            return Fail("lecture du fichier impossible");
        }
        return false;
    }
    ++frame.line;
    frame.file->SetCurrentRecordIndex(frame.line);
    mHere = Where{frame.file->GetFullName(), frame.line};
    // A std::string would keep the null, but code reading the word through c_str() would see it
    // cut short, so the line is refused.
    if (memchr(mBuffer, '\0', static_cast<size_t>(n)) != nullptr)
        return Fail("caractère nul dans la ligne");
    if (n > 0 && mBuffer[n - 1] == '\n')
        --n;
    // An editor's UTF-8 byte-order mark opening the file is no text of it.
    size_t from = 0;
    if (frame.line == 1 && n >= 3 && memcmp(mBuffer, "\xEF\xBB\xBF", 3) == 0)
        from = 3;
    mLine.assign(mBuffer + from, static_cast<size_t>(n) - from);
    return true;
}

bool InputReader::Split(std::vector<Word>& words)
{
    const std::string& s = mLine;
    size_t i = 0, n = s.size();
    for (;;) {
        while (i < n && IsBlank(s[i]))
            ++i;
        // Reached only between words or right after one, so "#" inside quotes never gets here. The
        // line ab#c gives the single word ab.
        if (i == n || s[i] == '#')
            return true;
        if (s[i] == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i == n)
                    return Fail("guillemet fermant manquant");
                char c = s[i];
                if (c == '"') {
                    ++i;
                    break;
                }
                if (c == '\\') {
                    if (i + 1 == n)
                        return Fail("barre oblique inverse en fin de ligne");
                    char e = s[i + 1];
                    if (e != '"' && e != '\\')
                        return Fail(std::string("séquence d'échappement inconnue \\") + e + " (seules \\\" et \\\\ existent)");
                    text += e;
                    i += 2;
                    continue;
                }
                text += c;
                ++i;
            }
            if (i < n && !IsBlank(s[i]) && s[i] != '#')
                return Fail("un blanc doit suivre le guillemet fermant");
            // Pushed even when the text is empty: "" is a word of its own, unlike a run of blanks.
            words.push_back(Word{text, true});
            continue;
        }
        size_t start = i;
        while (i < n && !IsBlank(s[i]) && s[i] != '#') {
            if (s[i] == '"')
                return Fail("guillemet au milieu d'un mot");
            ++i;
        }
        words.push_back(Word{s.substr(start, i - start), false});
    }
}

bool InputReader::Include(const Word& target)
{
    std::string path = target.text;
    if (path.empty())
        return Fail("INCLUDE : chemin vide");
    // The directory is that of the innermost open file, not of the top one: "b.txt" included from
    // "data/a.txt" is looked up as "data/b.txt".
    if (path[0] != '/') {
        std::string including = mFrames.back().file->GetFullName();
        size_t slash = including.rfind('/');
        if (slash != std::string::npos)
            path = including.substr(0, slash + 1) + path;
    }
    struct stat st;
    // Checked before Open so that a missing or unreadable file becomes a diagnostic at the INCLUDE
    // line.
    if (stat(path.c_str(), &st) != 0 || access(path.c_str(), R_OK) != 0)
        return Fail("INCLUDE : impossible d'ouvrir " + Quoted(path));
    if (!S_ISREG(st.st_mode))
        return Fail("INCLUDE : " + Quoted(path) + " n'est pas un fichier ordinaire");
    std::string canonical = Canonical(path);
    // Resolved paths are compared, so another spelling or a link to an open file is still
    // recognised. Only files on the stack count: one that has been read to its end may be included
    // again.
    for (const Frame& f : mFrames) {
        if (f.canonical == canonical)
            return Fail("INCLUDE : " + Quoted(path) + " est déjà en cours de lecture (inclusion circulaire)");
    }
    LexicalInputFile* included = new LexicalInputFile();
    included->AssignFullName(path.c_str());
    included->SetFileFrom(mFrames.back().file);
    included->Open();
    // From here the frame owns the new file. Growing the vector may move the frames, so a Frame
    // reference taken earlier must not be used after this call.
    mFrames.push_back(Frame{included, included->GetPhysicalFile(), canonical, 0});
    return true;
}

void InputReader::PopInclusion()
{
    delete mFrames.back().file;
    mFrames.pop_back();
}

bool InputReader::Next(std::vector<Word>& words)
{
    while (!Failed()) {
        Frame& frame = mFrames.back();
        if (!ReadLine(frame)) {
            // The end of an included file only closes its frame, and reading goes on in the
            // including file from its own stream position and line count. The end of the top file
            // ends the statements.
            if (Failed() || mFrames.size() == 1)
                return false;
            PopInclusion();
            continue;
        }
        // Split appends to the list, so the previous statement has to be cleared first.
        words.clear();
        if (!Split(words))
            return false;
        if (words.empty())
            continue;
        const Word& first = words[0];
        if (!first.quoted && first.text == "INCLUDE") {
            if (words.size() != 2)
                return Fail("INCLUDE attend un chemin et rien d'autre");
            if (!Include(words[1]))
                return false;
            continue;
        }
        // END alone, or followed by another word, is left to the parser, which may use it to close
        // its blocks.
        if (!first.quoted && first.text == "END" && words.size() >= 2 && !words[1].quoted &&
            words[1].text == "INCLUDE") {
            if (words.size() != 2)
                return Fail("mots en trop après END INCLUDE");
            if (mFrames.size() == 1)
                return Fail(Diagnostic::END_INCLUDE, "END INCLUDE hors d'un fichier inclus",
                            frame.file->GetFullName());
            // Whatever follows END INCLUDE in the included file is never read.
            PopInclusion();
            continue;
        }
        return true;
    }
    return false;
}

// --- values -----------------------------------------------------------------------------

bool ReadInt(const Word& w, int& value, std::string& message)
{
    const std::string& s = w.text;
    // Skips one optional sign. A word that is a sign alone has size 1 and digits 1, and is refused
    // below, as is the empty word.
    size_t digits = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.size() == digits || !AllDigits(s, digits, s.size() - digits)) {
        message = "entier attendu au lieu de " + Quoted(s);
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for a new one. Where long is wider than int, the comparisons with INT_MIN
    // and INT_MAX catch values such as 2147483648.
    errno = 0;
    long v = strtol(s.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        message = "entier hors limites : " + Quoted(s);
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool ReadReal(const Word& w, double& value, std::string& message)
{
    const std::string& s = w.text;
    // strtod would also accept "inf", "nan", hexadecimal and leading blanks; the character filter
    // excludes them. It lets "1.5.2" through, but strtod stops at the second point and the end
    // test refuses it.
    bool plain = !s.empty() && s.find_first_not_of("0123456789+-.eE") == std::string::npos;
    char* end = nullptr;
    double v = plain ? strtod(s.c_str(), &end) : 0.0;
    if (!plain || end != s.c_str() + s.size()) {
        message = "nombre réel attendu au lieu de " + Quoted(s);
        return false;
    }
    // An overflow such as 1e999 comes back from strtod as infinity.
    if (!std::isfinite(v)) {
        message = "nombre réel hors limites : " + Quoted(s);
        return false;
    }
    value = v;
    return true;
}

bool ReadDate(const std::vector<Word>& words, size_t at, DateFields& date, size_t& used, std::string& message)
{
    // Zeroing the fields makes a date without a time mean midnight.
    date = DateFields{0, 0, 0, 0, 0, 0};
    if (at >= words.size()) {
        message = "date attendue";
        return false;
    }
    const std::string& first = words[at].text;
    // A hyphen anywhere in the first word selects the ISO form, so "-3 JAN 2024" is reported as a
    // malformed ISO date.
    if (first.find('-') != std::string::npos) {
        // ISO 8601: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS.
        bool shape = AllDigits(first, 0, 4) && first.size() >= 10 && first[4] == '-' && AllDigits(first, 5, 2) &&
                     first[7] == '-' && AllDigits(first, 8, 2);
        if (shape && first.size() > 10)
            shape = first[10] == 'T' && ReadTime(first, 11, date);
        else if (shape)
            shape = first.size() == 10;
        if (!shape) {
            message = "date ISO 8601 attendue (AAAA-MM-JJ ou AAAA-MM-JJTHH:MM:SS) au lieu de " + Quoted(first);
            return false;
        }
        date.year = Digits(first, 0, 4);
        date.month = Digits(first, 5, 2);
        date.day = Digits(first, 8, 2);
        used = 1;
        // "2024-02-30" has the right shape but fails here, as DaysInMonth gives 29.
        return CheckFields(date, message);
    }
    // D MON YYYY [HH:MM:SS]
    if (at + 2 >= words.size()) {
        message = "date attendue : J MOIS AAAA [HH:MM:SS] ou AAAA-MM-JJ[THH:MM:SS]";
        return false;
    }
    if (!ReadInt(words[at], date.day, message)) {
        message = "jour : " + message;
        return false;
    }
    date.month = IndexMonth(words[at + 1].text.c_str());
    if (date.month < 1) {
        message = "mois inconnu " + Quoted(words[at + 1].text) + " (JAN FEV MRS AVR MAI JUN JUL AOU SEP OCT NOV DEC)";
        return false;
    }
    const std::string& year = words[at + 2].text;
    if (year.size() != 4 || !AllDigits(year, 0, 4)) {
        message = "année à quatre chiffres attendue au lieu de " + Quoted(year);
        return false;
    }
    date.year = Digits(year, 0, 4);
    used = 3;
    // The fourth word is taken as a time only if it holds a colon; otherwise it stays for the
    // caller and used remains 3. "5 FEV 2024 08:30:00" uses 4 words.
    if (at + 3 < words.size() && words[at + 3].text.find(':') != std::string::npos) {
        if (!ReadTime(words[at + 3].text, 0, date)) {
            message = "heure HH:MM:SS attendue au lieu de " + Quoted(words[at + 3].text);
            return false;
        }
        used = 4;
    }
    return CheckFields(date, message);
}

bool ReadUnit(const Word& w, int& unit, std::string& message)
{
    unit = IndexUnite(w.text.c_str());
    // The test takes every value from DAY to SECOND, so the unit constants must stay contiguous.
    // unit is overwritten even when the word is refused.
    if (unit < DAY || unit > SECOND) {
        message = "unité inconnue " + Quoted(w.text) + " (DAY HOUR MINUTE SECOND)";
        return false;
    }
    return true;
}

// --- ending a run on a diagnostic ---------------------------------------------------------

void ReportAndExit(const Diagnostic& d)
{
    // Flushing standard output first keeps the traces ahead of the error message when both streams
    // go to the same place.
    fflush(stdout);
    fprintf(stderr, "%s\n", d.Text().c_str());
    fflush(stderr);
    // The cases have no break: each call has to end the process, as the [[noreturn]] declaration
    // promises.
    switch (d.kind) {
    case Diagnostic::END_INCLUDE: UnexpectedEndInclude(d.subject.c_str());
    case Diagnostic::UNSPECIFIED_IN_DIR: UnspecifiedInPath(d.subject.c_str());
    default: exitOnException(Z_EXIT_FAILURE);
    }
}

void TraceHeading(void (*nl)(), void (*tl)(const char*), const std::string& title, const char* path)
{
    nl();
    tl((title + " " + Quoted(path)).c_str());
    nl();
}

int RunParser(LexicalInputFile* file, Diagnostic (*core)(LexicalInputFile*, FILE*),
              void (*syntaxReport)(const Diagnostic&))
{
    file->Open();
    Diagnostic d = core(file, file->GetPhysicalFile());
    file->Close();
    // Should syntaxReport return, ReportAndExit below still ends the run, so 0 is answered only
    // for a parse without error.
    if (d.kind == Diagnostic::SYNTAX && syntaxReport != nullptr)
        syntaxReport(d);
    if (d.Failed())
        ReportAndExit(d);
    return 0;
}

} // namespace zk_parse
