/*
 * Writes one trace line per constructed object when tracing is on.
 */
#include "activity/registry/ConstructionTrace.h"

#include <cstdio>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

void C_TraceConstruction(const void* object, const char* className, const char* tag, bool endsLine)
{
    if (!g_ZK_TraceNewDelMode || tag == nullptr)
        return;
    // Such a tag is written as plain text, so a percent sign in it is not interpreted.
    if (tag[0] == '\n')
        fputs(tag, stdout);
    else
        printf("\n+Construction de -%s- (%s) ", className, tag);
    ReportAddress(object);
    if (endsLine) {
        putchar('\n');
        fflush(stdout);
    }
}
