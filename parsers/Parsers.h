#ifndef ZK_PARSERS_H
#define ZK_PARSERS_H

// The input-file parsers, in two layers.
//
// The cores read a stream as the named input file and answer a Diagnostic:
// they stop at the first error and report nothing themselves, so they can run
// in-process on any input (the fuzz targets call them directly). Before they
// hand anything to the kernel they check what the kernel would refuse with a
// fatal report, so that every error names its file and line.
//
// Param_Parser, Simu_Parser, Directive_Parser, Structure_Parser and
// OutputSpec_Parser (declared with the entry
// points in kernel/io/ParserFunction.h), and the layer's C_Directive_Parser
// (activity/registry/LayerParserFunction.h), are what the libraries call: each opens
// its file, runs its core and ends the run on a diagnostic with
// "path:line: message" on standard error and status 1.
//
// The grammars are described, with examples, in docs/input-files.md.

#include <cstdio>

#include "parsers/InputReader.h"

class LexicalInputFile;

namespace zk_parse {

// The deepest nesting the input files may give: entity blocks of a
// structure file inside one another, and the levels of a tree of sets (a
// plan: an activity, its sons, theirs...) that a directive file's ELEMENTS
// line makes. The run walks such trees by recursion (validation, updates,
// closing, deletion), one call or a few per level; this bound keeps those
// walks far inside the stack of a run, the sanitizers' included, and far
// above what a model writes.
constexpr int kMaxNesting = 1000;

// Parameter file: creates the parameters (CreateParameter).
Diagnostic ReadParameterFile(LexicalInputFile* file, FILE* in);
// Simulation file: sets the clock unit, beginning, end and directories of
// the current simulation, once the whole file is read and found correct.
Diagnostic ReadSimulationFile(LexicalInputFile* file, FILE* in);
// Directive file: posts the first events on the current simulation's agenda,
// each at its END.
Diagnostic ReadDirectiveFile(LexicalInputFile* file, FILE* in);
// The activity layer's directive file (C_Directive_Parser): the same grammar
// and behaviour, traced under its own title.
Diagnostic ReadLayerDirectiveFile(LexicalInputFile* file, FILE* in);
// Structure file: creates the entities, runs each statement at once and each
// outermost FOR loop at its ENDFOR.
Diagnostic ReadStructureFile(LexicalInputFile* file, FILE* in);
// Output-specification file: creates the output specifications and writers.
Diagnostic ReadOutputSpecFile(LexicalInputFile* file, FILE* in);
// After a structure file: each COLUMN of the last output-specification file
// whose class now has a recorded entity must name a descriptor of that
// entity (else BadSyntaxInOSFile at the COLUMN's line, which ends the run);
// the COLUMNs of classes without entity yet stay to be checked.
void CheckOutputColumns();

} // namespace zk_parse

#endif
