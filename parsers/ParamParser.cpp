// The parameter file: one run parameter per statement.
//
//   INT    <class> <descriptor> <int>                [GROUP <group>]
//   REAL   <class> <descriptor> <real>               [GROUP <group>]
//   STRING <class> <descriptor> <text>               [GROUP <group>]
//   DATE   <class> <descriptor> <date>               [GROUP <group>]
//
// Every statement creates its parameter through CreateParameter (the kernel
// copies the texts; a DATE hands over a new Date). Traces under
// g_ZK_TraceParsingP.

#include "parsers/Parsers.h"

#include "kernel/engine/CoreTime.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"

namespace zk_parse {

namespace {

// The value type a statement keyword declares, or -1.
int TypeOfKeyword(const Word& w)
{
    // Quoting turns a keyword into plain text, so a statement opening with a quoted "INT" is
    // refused as an unknown instruction.
    if (w.quoted)
        return -1;
    if (w.text == "INT")
        return INT;
    if (w.text == "REAL")
        return DOUBLE;
    if (w.text == "STRING")
        return STRING;
    // VOID serves here as the type code of a date: ReadParameter handles it in the default branch
    // of its switch and tests for it again when it builds the Date.
    if (w.text == "DATE")
        return VOID;
    return -1;
}

// Checks the whole statement before creating anything, so a refused one leaves no parameter and no
// allocated Date behind. On false, the reason is already recorded in the reader.
bool ReadParameter(InputReader& reader, const std::vector<Word>& words)
{
    int type = TypeOfKeyword(words[0]);
    if (type < 0)
        return reader.Fail("instruction inconnue " + Quoted(words[0].text) + " (INT, REAL, STRING, DATE, INCLUDE)");
    const std::string& keyword = words[0].text;
    // Guarantees that words[1] to words[3] exist for all the accesses below.
    if (words.size() < 4)
        return reader.Fail(keyword + " attend une classe, un descripteur et une valeur");

    UnifiedValue value;
    value.doubleValue = 0.0;
    std::string message, shown;
    // Index of the first word after the value. It stays 4 for the one-word values; only a DATE
    // moves it.
    size_t next = 4;
    DateFields date{};
    switch (type) {
    case INT:
        if (!ReadInt(words[3], value.intValue, message))
            return reader.Fail(message);
        shown = std::to_string(value.intValue);
        break;
    case DOUBLE:
        if (!ReadReal(words[3], value.doubleValue, message))
            return reader.Fail(message);
        // Six decimals, for the trace only: 0.0000001 shows as 0.000000, while the kernel receives
        // the value as read.
        shown = std::to_string(value.doubleValue);
        break;
    case STRING:
        shown = "'" + words[3].text + "'";
        break;
    default: {
        size_t used = 0;
        if (!ReadDate(words, 3, date, used, message))
            return reader.Fail(message);
        // A date may span several words: if ReadDate used 2, they were words[3] and words[4], and
        // GROUP may only stand at index 5.
        next = 3 + used;
        shown = std::to_string(date.day) + "/" + std::to_string(date.month) + "/" + std::to_string(date.year) +
                " " + std::to_string(date.hour) + ":" + std::to_string(date.minute) + ":" +
                std::to_string(date.second);
        break;
    }
    }

    const Word* group = nullptr;
    if (next < words.size()) {
        // GROUP and its name must be the last two words: "INT C d 5 GROUP g" has 6 words and next
        // is 4, so 4 + 2 matches. A missing name or an extra word is refused.
        if (words[next].quoted || words[next].text != "GROUP" || next + 2 != words.size())
            return reader.Fail("après la valeur, seul GROUP <groupe> est permis");
        group = &words[next + 1];
    }

    // Checked: the kernel gets the parameter.
    if (type == STRING)
        value.stringValue = const_cast<char*>(words[3].text.c_str());
    else if (type == VOID)
        value.dateValue = new Date(date.year, date.month, date.day, date.hour, date.minute, date.second);
    // These pointers borrow from words, which the caller refills at the next statement, so they
    // are good only for the calls below.
    const char* className = words[1].text.c_str();
    const char* descName = words[2].text.c_str();
    if (group != nullptr)
        CreateParameter(static_cast<ValueTypeId>(type), className, descName, value, group->text.c_str());
    else
        CreateParameter(static_cast<ValueTypeId>(type), className, descName, value);

    std::string trace = "\nparamètre " + keyword + " " + Quoted(words[1].text) + " " + Quoted(words[2].text) +
                        " = " + shown;
    if (group != nullptr)
        trace += " (groupe " + Quoted(group->text) + ")";
    TLp(trace.c_str());
    return true;
}

} // namespace

Diagnostic ReadParameterFile(LexicalInputFile* file, FILE* in)
{
    TraceHeading(NLp, TLp, "Fichier des paramètres", file->GetFullName());
    InputReader reader(file, in);
    std::vector<Word> words;
    while (reader.Next(words)) {
        // Parameters created by earlier statements stay in place when a later one fails; the loop
        // only stops reading.
        if (!ReadParameter(reader, words))
            break;
    }
    NLp();
    return reader.GetDiagnostic();
}

} // namespace zk_parse

int Param_Parser(LexicalInputFile* file)
{
    return zk_parse::RunParser(file, zk_parse::ReadParameterFile);
}
