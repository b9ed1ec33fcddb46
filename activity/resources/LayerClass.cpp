/*
 * Enters an entity under construction into its class, hands descriptors to it, and writes
 * construction and copy traces to stdout. Both traces depend on the one global flag
 * g_ZK_TraceNewDelMode, read at each call.
 */
#include "activity/resources/LayerClass.h"

#include <cstdio>

#include "kernel/attributes/Entity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

void C_EnterClass(Entity* e, int symbol, const char* trace)
{
    // Set before registering: AddInstanceToClass receives no symbol, so the class has to be on e
    // already.
    e->SetMetaClass(symbol);
    e->AddInstanceToClass();
    if (g_ZK_TraceNewDelMode && trace != nullptr) {
        std::fputs(trace, stdout);
        ReportAddress(e);
    }
}

void C_AddConstant(DescriptedEntity* e, Descriptor* d, int isPrivate)
{
    e->AddConstantDescriptor(d, isPrivate);
}

void C_AddVariable(DescriptedEntity* e, Descriptor* d, int isPrivate)
{
    e->AddVariableDescriptor(d, isPrivate);
}

void C_TraceCopy(const char* text, const Entity* copy, const Entity* source)
{
    if (!g_ZK_TraceNewDelMode)
        return;
    std::fputs(text, stdout);
    std::fputs(source->ClassName(), stdout);
    std::fputs(" ", stdout);
    ReportAddress(copy);
    std::fputs(" <- ", stdout);
    ReportAddress(source);
}
