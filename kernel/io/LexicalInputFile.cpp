/*
 * Builds and destroys the file object of a parser, passing id 1 and read access to File, and
 * traces both events under g_ZK_TraceNewDelMode.
 */
#include "kernel/io/LexicalInputFile.h"

#include <cstdint>

#include "kernel/registry/CoreTypes.h"

LexicalInputFile::LexicalInputFile() : File(1, READ_ACCESS, static_cast<OutputMode>(0))
{
    // Set once File's constructor has run, so this value stays.
    mClassType = LEXICAL_INPUT_FILE;
    if (g_ZK_TraceNewDelMode)
        printf("\nCréation d'une instance de 'LexicalInputFile' : %lx",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
}

LexicalInputFile::~LexicalInputFile()
{
    if (g_ZK_TraceNewDelMode)
        printf("\nDestruction d'une instance de 'LexicalInputFile' : %lx de classe %d",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), mClassSymbol);
}
