#ifndef ZK_PARSER_FUNCTION_H
#define ZK_PARSER_FUNCTION_H

// Parse entry points: each hands one input file to its parser.
//
// The kernel does not read the text of its input files. Each kind of file has
// a parser (Param_Parser, Simu_Parser, Directive_Parser ...) that the kernel
// calls and does not define: the symbols stay undefined in libzk and libzk_ui
// and are resolved from the parser library that the model program links. A
// parser takes a LexicalInputFile whose full name is the path to read, keeps
// the number of the line it reads in it, and builds its results by calling
// back into the kernel.
//
// An entry point creates the LexicalInputFile, names it after the path, calls
// the parser and deletes the file (closing it if the parser left it open), so
// no LexicalInputFile outlives it.
//
// The parameter hook: after each parameter file, ParseParameterFile points
// pInitParameterGlobalVariables at the function named
// InitParameterGlobalVariables and calls it. The kernel's own does nothing;
// a model program that defines a function of that name replaces it for the
// whole process, because the kernel refers to it through the dynamic symbol
// table. It must therefore stay interposable: default visibility, no
// -Bsymbolic, and its file compiled with -fsemantic-interposition (the rest
// of the kernel is compiled without it).

class LexicalInputFile;

// --- the parsers (defined outside the kernel) ----------------------------------------
// Each reads the whole file named by the input file; the answer is not used.
int Param_Parser(LexicalInputFile* file);
int Simu_Parser(LexicalInputFile* file);
int Directive_Parser(LexicalInputFile* file);
int OutputSpec_Parser(LexicalInputFile* file);
int Structure_Parser(LexicalInputFile* file);
// Builds the design of experiments and makes it current (g_ZK_DOE).
int Expe_Parser(LexicalInputFile* file);

// --- entry points -------------------------------------------------------------------------
// Drops the parameters of an earlier parameter file from every lookup
// (ForgetParameters), reads the file, then sets the hook and calls it.
// Registered files are left as they are.
void ParseParameterFile(const char* path);
void ParseSimulationFile(const char* path);
void ParseDirectiveFile(const char* path);
void ParseOutputSpecFile(const char* path);
void ParseStructureFile(const char* path);
// Read while the command line is read ("-EXPE"), before classes, factory
// hooks and simulation exist.
void ParseExpeFile(const char* path);

// --- the parameter hook ---------------------------------------------------------------
// Null at load.
extern void (*pInitParameterGlobalVariables)();
// The kernel's does nothing; a model program replaces it by defining its own.
void InitParameterGlobalVariables();
void Assign_InitParameterGlobalVariablesFunction(void (*f)());

// --- parsing traces ----------------------------------------------------------------------
// Switches, 0 at load, set by the parsers or the model program: directives,
// simulation file, parameters, structure, output specifications, designs of
// experiments.
extern int g_ZK_TraceParsingD;
extern int g_ZK_TraceParsingI;
extern int g_ZK_TraceParsingP;
extern int g_ZK_TraceParsingS;
extern int g_ZK_TraceParsingO;
extern int g_ZK_TraceParsingE;

// While its switch is not 0, NLx writes a newline, 75 '-' and a newline, and
// TLx writes its text unchanged (never read as a format); otherwise nothing.
void NLd();
void TLd(const char* text);
void NLi();
void TLi(const char* text);
void NLp();
void TLp(const char* text);
void NLs();
void TLs(const char* text);
void NLo();
void TLo(const char* text);
void NLe();
void TLe(const char* text);

#endif
