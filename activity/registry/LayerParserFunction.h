#ifndef ZA_LAYER_PARSER_FUNCTION_H
#define ZA_LAYER_PARSER_FUNCTION_H

// The layer's directive file: one more input file, read after the kernel's
// directive file once the layer's classes, factories and monitors are
// installed.
//
// As for the kernel's input files (kernel/io/ParserFunction.h), the layer
// does not read the text: its parser C_Directive_Parser is defined outside
// the layer, with the kernel's parsers, and resolved from what the model
// program loads. It reads the kernel's directive grammar and reaches the
// layer's events and processes through the factory hooks that the model
// program installed (docs/input-files.md).

#include <cstdio>

class LexicalInputFile;

// The input stream variable of an outside lexer of the layer's directive
// file; null at load. The layer itself never reads nor writes it.
extern FILE* C_yyin;

// Defined outside the layer: reads the whole file named by the input file.
// The answer is not used.
int C_Directive_Parser(LexicalInputFile* file);

// Hands the file at path to C_Directive_Parser through a LexicalInputFile
// that lives only for the call (closed, if the parser left it open, and
// deregistered when it is deleted). Unlike the parameter file's entry point,
// it empties no registry and calls no hook.
void C_ParseDirectiveFile(const char* path);

#endif
