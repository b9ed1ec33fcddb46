/*
 * Copies both identifiers, storing empty text for null, and frees them on destruction.
 */
#include "kernel/io/ParameterOS.h"

#include <cstdlib>
#include <cstring>

ParameterOS::ParameterOS(const char* ident1, const char* ident2)
    : mpIdent1(strdup(ident1 ? ident1 : "")), mpIdent2(strdup(ident2 ? ident2 : ""))
{
}

ParameterOS::~ParameterOS()
{
    free(mpIdent1);
    free(mpIdent2);
}
