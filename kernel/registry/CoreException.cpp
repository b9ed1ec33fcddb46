#include "kernel/registry/CoreException.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/build/Build.h"

int g_ZK_TraceWarnings = 0;

void exitOnException(int status)
{
    if (gZK_Interactive) {
        fputs("ERROR ", stdout);
        fputs("\n", stdout);
        fflush(stdout);
    } else {
        fputs("\n!!!============================\n", stdout);
    }
    exit(status);
}

void ReportBanner(const char* name)
{
    printf("\n!!!============== %s ==============", name);
}

void ReportAddress(const void* p)
{
    if (p == nullptr)
        fputs("0", stdout);
    else
        printf("%p", p);
}
