#ifndef ZK_DESCRIPTOR_REPORTERS_H
#define ZK_DESCRIPTOR_REPORTERS_H

// Reporters of descriptors, values, domains and monitors.
//
// Each is a free function named after its condition. A fatal reporter writes
// its banner "\n!!!============== <Name> ==============", its French lines
// and ends the process through exitOnException(Z_EXIT_FAILURE); it never
// returns. The two MonitorNotSupported... reporters are warnings: they write
// their line only while g_ZK_TraceWarnings is 1 and return.
//
// Domains are written interval by interval as "[low, high] " in the order of
// the domain's table; float and double bounds as the standard stream writes
// them by default (six significant digits), the offending value with "%.10g".

#include "kernel/attributes/ValueTypeId.h"

class BasicEntity;
class ConstantDescriptor;
class DescValueSpec;
class DescriptedEntity;
class Descriptor;
class VariableDescriptor;
enum RelationalOperator : int;

// --- values outside their domain ---
[[noreturn]] void OutOfIntDomain(VariableDescriptor* d, int v);
[[noreturn]] void OutOfIntDomain(ConstantDescriptor* d, int v);
[[noreturn]] void OutOfFloatDomain(VariableDescriptor* d, float v);
[[noreturn]] void OutOfFloatDomain(ConstantDescriptor* d, float v);
[[noreturn]] void OutOfDoubleDomain(VariableDescriptor* d, double v);
[[noreturn]] void OutOfDoubleDomain(ConstantDescriptor* d, double v);
[[noreturn]] void OutOfEntityDomain(VariableDescriptor* d, BasicEntity* x);
[[noreturn]] void OutOfEntityDomain(ConstantDescriptor* d, BasicEntity* x);
[[noreturn]] void OutOfStringDomain(VariableDescriptor* d, char* v);
[[noreturn]] void OutOfStringDomain(ConstantDescriptor* d, char* v);
[[noreturn]] void BadIntervalBounds(int a, int b);
[[noreturn]] void BadIntervalBounds(float a, float b);
[[noreturn]] void BadIntervalBounds(double a, double b);
// A draw from a value specification whose domain admits no value (no
// interval to draw in, or no gap left around the intervals of a NOT_IN
// domain).
[[noreturn]] void EmptyValueDomain(DescValueSpec const* v);

// --- descriptors and their types ---
[[noreturn]] void InexistantVariableDescriptor(DescriptedEntity const* e, int d);
[[noreturn]] void InexistantConstantDescriptor(DescriptedEntity const* e, int d);
[[noreturn]] void InexistantDescriptor(DescriptedEntity const* e, int d, char const* n);
[[noreturn]] void BadDescriptorValueType(DescriptedEntity const* e, char const* n, char const* op);
[[noreturn]] void BadDescriptorTypeWhenAdd(DescriptedEntity* e, Descriptor* d);
[[noreturn]] void DefaultValueNotSupported(DescriptedEntity const* e, int d, ValueTypeId t);
[[noreturn]] void MisuseValueClassId(Descriptor* d, int c);
[[noreturn]] void MisuseAddValueClassId(Descriptor* d, int c);
[[noreturn]] void UnAuthorizedAssignment(Descriptor const* a, Descriptor const* b);
[[noreturn]] void BadRelationalOperator(int d, RelationalOperator op);
[[noreturn]] void UnAuthorizedEntitySubDomain(DescValueSpec* v, BasicEntity* x);
[[noreturn]] void UnAuthorizedEntitySubDomain(DescValueSpec* v, int k);

// --- monitors ---
[[noreturn]] void DoNotHaveMonitorAttached(VariableDescriptor const* d);
[[noreturn]] void DoNotHaveMonitorAttached(BasicEntity const* e);
[[noreturn]] void AttachmentFailed(VariableDescriptor* d, DescriptedEntity* e);
[[noreturn]] void DirectAttachmentFailed(VariableDescriptor* d);
[[noreturn]] void AttachmentTypeError(VariableDescriptor* d, DescriptedEntity* e, char const* t);
[[noreturn]] void StructAttachmentFailed(BasicEntity* e);
// Warnings.
void MonitorNotSupportedForEraseEntityTabDescriptor(Descriptor* d);
void MonitorNotSupportedForEraseDescValueSpecTabDescriptor(Descriptor* d);

#endif
