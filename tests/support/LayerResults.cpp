/*
 * Turns the text a run leaves behind into strings and rows that tests can compare directly. Rows
 * splits a table file, and its rows feed ColumnChanges and ClocksWorked, which rely on the clock
 * being field 0. DecisionSets scans a log line by line as a small state machine, while the two
 * Choquet filters share one prefix test, so a non-empty line lands in exactly one of them. The
 * functions keep no state between calls.
 */
#include "support/LayerResults.h"

#include <sstream>

namespace zk_test {

std::map<std::string, std::vector<TableRow>> Rows(const std::string& text)
{
    std::map<std::string, std::vector<TableRow>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Skipping empty lines also guarantees that fields[0] exists below.
        if (line.empty() || line[0] == '#')
            continue;
        TableRow fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t'))
            fields.push_back(cell);
        // The label counts only up to its first space: "J2 x\t1\t5" files the row {"1", "5"} under
        // "J2".
        std::string name = fields[0].substr(0, fields[0].find(' '));
        fields.erase(fields.begin());
        rows[name].push_back(fields);
    }
    return rows;
}

std::string ColumnChanges(const std::vector<TableRow>& rows, size_t column)
{
    std::string changes;
    const std::string* held = nullptr;
    for (const TableRow& row : rows) {
        // Passing this check also makes row[0] valid; a skipped row leaves held on the last value
        // seen.
        if (row.size() <= column)
            continue;
        // With column 1, rows {1, a}, {2, a}, {3, b} give "1: a, 3: b".
        if (held == nullptr || row[column] != *held)
            changes += (changes.empty() ? "" : ", ") + row[0] + ": " + row[column];
        held = &row[column];
    }
    return changes;
}

std::string ClocksWorked(const std::vector<TableRow>& stepRows)
{
    // The comparison is textual, so both fields must spell the clock identically.
    std::string worked;
    for (const TableRow& row : stepRows)
        if (row.size() > 4 && row[4] == row[0])
            worked += (worked.empty() ? "" : " ") + row[0];
    return worked;
}

std::vector<std::string> DecisionSets(const std::string& out, const std::string& marker)
{
    std::vector<std::string> decisions;
    std::istringstream lines(out);
    std::string line;
    std::string clock;
    std::string sets;
    std::string step;
    bool inside = false;
    bool firstStep = true;
    while (std::getline(lines, line)) {
        if (line.rfind(">> t = ", 0) == 0 && line.find("entree MakeInstructionList") != std::string::npos) {
            // The prefix is 7 characters long, so the clock runs from there to the next space.
            clock = line.substr(7, line.find(' ', 7) - 7);
            continue;
        }
        if (line.rfind(marker, 0) == 0) {
            inside = true;
            sets = clock + ":";
            continue;
        }
        if (!inside)
            continue;
        size_t at = line.find_first_not_of(' ');
        if (line.rfind("sortie InstructionSet::SpecialDisplay(0)", 0) == 0) {
            decisions.push_back(sets);
            inside = false;
        } else if (at != std::string::npos && line.compare(at, 8, "Split : ") == 0) {
            // A trailing ':' means no set has been opened yet for this decision.
            sets += sets.back() == ':' ? " " : " | ";
            firstStep = true;
        } else if (at != std::string::npos && line.compare(at, 8, "*prim : ") == 0) {
            // The step waits here until a line gives its resources; without one, the next step
            // replaces it.
            step = line.substr(at + 8, line.find(' ', at + 8) - at - 8);
        } else if (!step.empty() && line.rfind("\t\t", 0) == 0 && line.find("pV_alloc") == std::string::npos) {
            std::string given = line.substr(2);
            while (!given.empty() && given.back() == ' ')
                given.pop_back();
            sets += (firstStep ? "" : ", ") + step + " " + given;
            firstStep = false;
            // Clearing the step makes only its first accepted line count.
            step.clear();
        }
    }
    return decisions;
}

namespace {

bool IsChoquetLine(const std::string& line)
{
    for (const char* prefix : {"crit", "\tmu_k", "<------------ valeur", "Pas de crit"})
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The lines of out that keep answers true, each with its "\n".
template <typename Keep>
std::string KeptLines(const std::string& out, Keep keep)
{
    std::istringstream lines(out);
    std::string line;
    std::string kept;
    while (std::getline(lines, line))
        if (keep(line))
            kept += line + "\n";
    return kept;
}

} // namespace

std::string ChoquetLines(const std::string& out)
{
    return KeptLines(out, IsChoquetLine);
}

std::string WithoutChoquetLines(const std::string& out)
{
    return KeptLines(out, [](const std::string& line) { return !line.empty() && !IsChoquetLine(line); });
}

std::string PlanFailureOn(const std::string& window, const std::string& activity)
{
    // The literal is split after \xa9 because the following "c" would otherwise be read as another
    // hex digit of the escape.
    return "\n!!!============== PlanFailure ==============\n!!! t:[" + window +
           " : \xc3\xa9" "chec du plan sur l'activit\xc3\xa9 " + activity + " (";
}

const char* const kStalledCause = "cause : plus aucune d\xc3\xa9" "cision ne peut faire progresser le plan (rien "
                                  "\xc3\xa0 l'agenda ne peut la changer)\n";

} // namespace zk_test
