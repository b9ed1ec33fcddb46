#include "kernel/io/ParserFunction.h"

#include <cstdio>

#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/Parameter.h"

void (*pInitParameterGlobalVariables)() = nullptr;

int g_ZK_TraceParsingD = 0;
int g_ZK_TraceParsingI = 0;
int g_ZK_TraceParsingP = 0;
int g_ZK_TraceParsingS = 0;
int g_ZK_TraceParsingO = 0;
int g_ZK_TraceParsingE = 0;

namespace {

// Hands path to parser through a LexicalInputFile that lives only for the call.
void ParseThrough(int (*parser)(LexicalInputFile*), const char* path)
{
    LexicalInputFile* file = new LexicalInputFile();
    file->AssignFullName(path);
    parser(file);
    delete file;
}

void Rule(int traceSwitch)
{
    if (traceSwitch != 0)
        fputs("\n---------------------------------------------------------------------------\n", stdout);
}

void Text(int traceSwitch, const char* text)
{
    if (traceSwitch != 0)
        fputs(text, stdout);
}

} // namespace

// The kernel's parameter hook does nothing. Calls reach it through the
// dynamic symbol table (this file is compiled with -fsemantic-interposition),
// so a model program's function of the same name takes its place.
void InitParameterGlobalVariables() {}

void Assign_InitParameterGlobalVariablesFunction(void (*f)())
{
    pInitParameterGlobalVariables = f;
}

void ParseParameterFile(const char* path)
{
    // The parameters of an earlier file leave every lookup. Files stay
    // registered: dropping their entries would leave the registry shorter
    // than the count of live files that its lookups rely on.
    ForgetParameters();
    ParseThrough(Param_Parser, path);
    Assign_InitParameterGlobalVariablesFunction(InitParameterGlobalVariables);
    pInitParameterGlobalVariables();
}

void ParseSimulationFile(const char* path)
{
    ParseThrough(Simu_Parser, path);
}

void ParseDirectiveFile(const char* path)
{
    ParseThrough(Directive_Parser, path);
}

void ParseOutputSpecFile(const char* path)
{
    ParseThrough(OutputSpec_Parser, path);
}

void ParseStructureFile(const char* path)
{
    ParseThrough(Structure_Parser, path);
}

void ParseExpeFile(const char* path)
{
    ParseThrough(Expe_Parser, path);
}

void NLd() { Rule(g_ZK_TraceParsingD); }
void TLd(const char* text) { Text(g_ZK_TraceParsingD, text); }
void NLi() { Rule(g_ZK_TraceParsingI); }
void TLi(const char* text) { Text(g_ZK_TraceParsingI, text); }
void NLp() { Rule(g_ZK_TraceParsingP); }
void TLp(const char* text) { Text(g_ZK_TraceParsingP, text); }
void NLs() { Rule(g_ZK_TraceParsingS); }
void TLs(const char* text) { Text(g_ZK_TraceParsingS, text); }
void NLo() { Rule(g_ZK_TraceParsingO); }
void TLo(const char* text) { Text(g_ZK_TraceParsingO, text); }
void NLe() { Rule(g_ZK_TraceParsingE); }
void TLe(const char* text) { Text(g_ZK_TraceParsingE, text); }
