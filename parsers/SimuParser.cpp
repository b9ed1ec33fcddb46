// The simulation file: calendar, clock and directories of the current
// simulation, one setting per statement, each at most once.
//
//   UNIT      <DAY|HOUR|MINUTE|SECOND> [<quantity>]
//   BEGIN     <date>
//   END       <date>            (or END_CLOCK, not both)
//   END_CLOCK <clock>
//   IN_DIR    <directory>
//   OUT_DIR   <directory>
//
// The statements may come in any order; the settings are applied once the
// whole file is read, in the order the calendar needs: the clock unit, the
// beginning, then the end (the end clock follows from the beginning and the
// unit). The kernel joins a directory and a file name without a separator,
// so a directory that does not end with '/' gets one. Traces under
// g_ZK_TraceParsingI.

#include <ctime>
#include <map>

#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/ParserFunction.h"
#include "parsers/Parsers.h"

namespace zk_parse {

namespace {

// What the file sets, and where.
struct Settings {
    std::map<std::string, Where> seen; // statement keyword -> its line
    int unit = -1;
    int quantity = 1;
    DateFields begin{};
    DateFields end{};
    int endClock = 0;
    std::string inDir, outDir;
};

std::string DateText(const DateFields& d)
{
    char text[64];
    snprintf(text, sizeof text, "%d/%02d/%04d %02d:%02d:%02d", d.day, d.month, d.year, d.hour, d.minute, d.second);
    return text;
}

std::string Directory(const std::string& dir)
{
    return dir.back() == '/' ? dir : dir + "/";
}

bool ReadSetting(InputReader& reader, const std::vector<Word>& words, Settings& s)
{
    const Word& first = words[0];
    static const char* const keywords[] = {"UNIT", "BEGIN", "END", "END_CLOCK", "IN_DIR", "OUT_DIR"};
    bool known = false;
    for (const char* k : keywords)
        known = known || (!first.quoted && first.text == k);
    if (!known)
        return reader.Fail("instruction inconnue " + Quoted(first.text) +
                           " (UNIT, BEGIN, END, END_CLOCK, IN_DIR, OUT_DIR, INCLUDE)");
    const std::string& k = first.text;
    auto earlier = s.seen.find(k);
    if (earlier != s.seen.end())
        return reader.Fail(k + " déjà donné ligne " + std::to_string(earlier->second.line));
    const char* other = k == "END" ? "END_CLOCK" : (k == "END_CLOCK" ? "END" : nullptr);
    if (other != nullptr && s.seen.count(other))
        return reader.Fail(k + " et " + other + " s'excluent (" + other + " ligne " +
                           std::to_string(s.seen[other].line) + ")");
    s.seen[k] = reader.Here();

    std::string message;
    if (k == "UNIT") {
        if (words.size() < 2 || words.size() > 3)
            return reader.Fail("UNIT attend une unité et, au plus, une quantité");
        if (!ReadUnit(words[1], s.unit, message))
            return reader.Fail(message);
        if (words.size() == 3) {
            if (!ReadInt(words[2], s.quantity, message))
                return reader.Fail(message);
            if (s.quantity < 1)
                return reader.Fail("la quantité d'unités doit être positive");
        }
        return true;
    }
    if (k == "BEGIN" || k == "END") {
        DateFields& d = k == "BEGIN" ? s.begin : s.end;
        size_t used = 0;
        if (!ReadDate(words, 1, d, used, message))
            return reader.Fail(message);
        if (1 + used != words.size())
            return reader.Fail("mots en trop après la date");
        return true;
    }
    if (k == "END_CLOCK") {
        if (words.size() != 2)
            return reader.Fail("END_CLOCK attend une horloge");
        if (!ReadInt(words[1], s.endClock, message))
            return reader.Fail(message);
        if (s.endClock < 0)
            return reader.Fail("l'horloge de fin doit être positive ou nulle");
        return true;
    }
    // IN_DIR, OUT_DIR
    if (words.size() != 2)
        return reader.Fail(k + " attend un répertoire");
    if (words[1].text.empty())
        return reader.Fail(k + " : répertoire vide");
    // The results are written there at the end of the run: a directory
    // that does not exist is found now, not after the run.
    if (k == "OUT_DIR" && !IsDirectory(Directory(words[1].text)))
        return reader.Fail("OUT_DIR : répertoire inexistant " + Quoted(Directory(words[1].text)));
    (k == "IN_DIR" ? s.inDir : s.outDir) = Directory(words[1].text);
    return true;
}

// The checks that need the whole file: an end date needs a clock unit (from
// the file or already set on the simulation) and may not come before the
// beginning.
bool CheckEnd(InputReader& reader, const Settings& s, Simulation* sim)
{
    auto end = s.seen.find("END");
    if (end == s.seen.end())
        return true;
    bool inFile = s.seen.count("UNIT") != 0;
    int unit = inFile ? s.unit : sim->ClockTimeUnit();
    int quantity = inFile ? s.quantity : sim->ClockTimeUnitQuantity();
    if (unit < DAY || unit > SECOND || quantity < 1)
        return reader.Fail(end->second, "END sans unité d'horloge : donner UNIT");
    time_t begin;
    if (s.seen.count("BEGIN")) {
        begin = DateToAbsoluteTime(s.begin.day, s.begin.month, s.begin.year, s.begin.hour, s.begin.minute,
                                   s.begin.second);
    } else {
        begin = static_cast<time_t>(sim->AbsoluteBeginningTime());
    }
    time_t last = DateToAbsoluteTime(s.end.day, s.end.month, s.end.year, s.end.hour, s.end.minute, s.end.second);
    if (last < begin)
        return reader.Fail(end->second, "la date de fin précède la date de début");
    return true;
}

void Apply(const Settings& s, Simulation* sim)
{
    if (s.seen.count("UNIT")) {
        sim->ClockTimeUnit(s.unit);
        sim->ClockTimeUnitQuantity(s.quantity);
        TLi(("\nunité d'horloge : " + std::to_string(s.quantity) + " " +
             TimeUnitToChar(static_cast<TimeUnit>(s.unit)))
                .c_str());
    }
    if (s.seen.count("BEGIN")) {
        const DateFields& d = s.begin;
        sim->SetBeginningDate(d.day, d.month, d.year, d.hour, d.minute, d.second);
        TLi(("\ndate de début : " + DateText(d)).c_str());
    }
    if (s.seen.count("END")) {
        const DateFields& d = s.end;
        sim->SetEndDate(d.day, d.month, d.year, d.hour, d.minute, d.second);
        TLi(("\ndate de fin : " + DateText(d) + " (horloge " + std::to_string(sim->EndClock()) + ")").c_str());
    }
    if (s.seen.count("END_CLOCK")) {
        sim->SetEndClock(s.endClock);
        TLi(("\nhorloge de fin : " + std::to_string(s.endClock)).c_str());
    }
    if (s.seen.count("IN_DIR")) {
        sim->SetInDir(s.inDir.c_str());
        TLi(("\nrépertoire d'entrée : " + Quoted(s.inDir)).c_str());
    }
    if (s.seen.count("OUT_DIR")) {
        sim->SetOutDir(s.outDir.c_str());
        TLi(("\nrépertoire de sortie : " + Quoted(s.outDir)).c_str());
    }
}

} // namespace

Diagnostic ReadSimulationFile(LexicalInputFile* file, FILE* in)
{
    TraceHeading(NLi, TLi, "Fichier de la simulation", file->GetFullName());
    InputReader reader(file, in);
    Settings settings;
    std::vector<Word> words;
    bool ok = true;
    while (ok && reader.Next(words))
        ok = ReadSetting(reader, words, settings);
    if (!reader.Failed() && pCurrentSim == nullptr)
        reader.Fail("aucune simulation courante (pCurrentSim) à régler");
    if (!reader.Failed() && CheckEnd(reader, settings, pCurrentSim))
        Apply(settings, pCurrentSim);
    NLi();
    return reader.GetDiagnostic();
}

} // namespace zk_parse

int Simu_Parser(LexicalInputFile* file)
{
    return zk_parse::RunParser(file, zk_parse::ReadSimulationFile);
}
