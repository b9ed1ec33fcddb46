#ifndef ZK_EXPE_PARSER_H
#define ZK_EXPE_PARSER_H

// The design-of-experiments file's parser core (see Parsers.h for the two
// layers of every parser, docs/input-files.md for the grammar). Expe_Parser,
// declared with the entry points in kernel/io/ParserFunction.h, runs it.

#include <cstdio>

#include "parsers/InputReader.h"

class LexicalInputFile;

namespace zk_parse {

// Design file: builds the design and its factors once the whole file is read
// and found correct, and makes it current (g_ZK_DOE) in place of the earlier
// one, which is deleted. A file with an error builds nothing and leaves the
// current design as it was.
Diagnostic ReadExpeFile(LexicalInputFile* file, FILE* in);

} // namespace zk_parse

#endif
