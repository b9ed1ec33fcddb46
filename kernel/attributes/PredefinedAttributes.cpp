#include "kernel/attributes/PredefinedAttributes.h"

#include <cstdio>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {
char gInstantAttributeName[] = "instantAttribute";
char gCurrentElementIndexName[] = "currentElementIndex";
} // namespace

InstantAttribute::InstantAttribute() : IntConstantDescriptor(Z_INSTANT_ATTRIBUTE, gInstantAttributeName)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -InstantAttribute- (I-constant) ", stdout);
        ReportAddress(this);
    }
}

CurrentElementIndex::CurrentElementIndex()
    : IntVariableDescriptor(Z_CURRENT_ELEMENT_INDEX, gCurrentElementIndexName)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -CurrentElementIndex- (Int-variable) ", stdout);
        ReportAddress(this);
    }
    SetToDefaultValue(0);
}
