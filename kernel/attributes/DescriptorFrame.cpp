/*
 * Prints the construction and copy traces of the descriptor templates to stdout while
 * g_ZK_TraceNewDelMode is set, and hands text values to a descriptor's time series.
 */
#include "kernel/attributes/DescriptorFrame.h"

#include <cstdio>

#include "kernel/io/DescTimeSeries.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

// Reads the id and name back from d, so Construct must set both before calling it.
void TraceDescriptorConstruction(const char* tag, DescriptorConstructorForm form, const Descriptor* d,
                                 const char* separator)
{
    if (!g_ZK_TraceNewDelMode)
        return;
    if (form == DESCRIPTOR_ID_NAME_FORM) {
        // The constructor taking an id and a name accepts a null name, which %s must not receive.
        printf("\n+Construction du -%s- %s%s", tag, d->ClassName() != nullptr ? d->ClassName() : "",
               separator);
        ReportAddress(d);
        return;
    }
    printf("\n+Construction de -%s- ", tag);
    ReportAddress(d);
    if (form == DESCRIPTOR_ID_FORM)
        printf(" (classe %d)", d->ClassSymbol());
}

void TraceDescriptorCopy(const char* tag, const void* copy, const void* source)
{
    if (!g_ZK_TraceNewDelMode)
        return;
    printf("\n++copy construction de -%s- ", tag);
    ReportAddress(copy);
    fputs(" <- ", stdout);
    ReportAddress(source);
}

void RecordDescriptorText(const Descriptor* d, int clock, const char* text)
{
    DescTimeSeries* series = d->GetDescTimeSeries();
    // A null text still adds an item at this clock, as an empty string.
    if (series != nullptr)
        series->AddClockStringValueItem(clock, text != nullptr ? text : "");
}
