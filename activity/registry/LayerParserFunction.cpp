/*
 * Reads one directive file through an input file object that lives for one call.
 */
#include "activity/registry/LayerParserFunction.h"

#include "kernel/io/LexicalInputFile.h"

FILE* C_yyin = nullptr;

void C_ParseDirectiveFile(const char* path)
{
    LexicalInputFile* file = new LexicalInputFile();
    file->AssignFullName(path);
    C_Directive_Parser(file);
    delete file;
}
