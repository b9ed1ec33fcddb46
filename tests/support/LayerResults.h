#ifndef ZK_TEST_LAYER_RESULTS_H
#define ZK_TEST_LAYER_RESULTS_H

// What a run of a layer model by the workshop's program
// (examples/workshop_files) leaves, read as its tests compare it: the rows of
// its table files by instance, the changes of one column, the sets of each
// decision in the "-LogMIL" log, and the Choquet evaluation lines of its
// standard output.

#include <map>
#include <string>
#include <vector>

namespace zk_test {

// The rows of a table file (a text writer's), by instance: each row's
// fields after the label, tab-separated (the clock first), in file order.
using TableRow = std::vector<std::string>;
std::map<std::string, std::vector<TableRow>> Rows(const std::string& text);

// The rows at which the field at column differs from the row before (the
// first row always): "<clock>: <value>", joined by ", ".
std::string ColumnChanges(const std::vector<TableRow>& rows, size_t column);

// The clocks at which a step's operation worked, from the step's rows of a
// writer of primitive activities whose columns are begDate, endDate,
// situation and lastProceedOperationDate: the rows whose last column is
// their clock, joined by " ".
std::string ClocksWorked(const std::vector<TableRow>& stepRows);

// The sets of each decision that the "-LogMIL" log dumps after the line
// beginning with marker: for each clock, "t: " and the sets, separated by
// " | ", each set's steps with what each is given ("saw2 J2 SAW W2"),
// separated by ", ", in the log's order.
std::vector<std::string> DecisionSets(const std::string& out, const std::string& marker);

// The lines of the Choquet evaluations, which always print: each
// criterion's score and the weights around it ("crit...", "\tmu_k..."),
// each integral ("<------------ valeur..."), and the evaluations without
// criteria ("Pas de crit..."); each line with its "\n".
std::string ChoquetLines(const std::string& out);

// The output without the Choquet evaluation lines and without empty lines.
std::string WithoutChoquetLines(const std::string& out);

// A plan failure's report up to its cause: its banner, its window (as
// "1 2[") and the activity it names, then " (".
std::string PlanFailureOn(const std::string& window, const std::string& activity);

// The cause of a plan failure when no decision can move the plan any more.
extern const char* const kStalledCause;

} // namespace zk_test

#endif
