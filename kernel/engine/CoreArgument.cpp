/*
 * Builds the kernel's predefined arguments and makes them on request by id. One macro writes the
 * constructor of each class: the typed base receives the fixed id and name, then the construction
 * is traced, then the starting value is set. NewPredefinedArgument goes from an id to a new object
 * of the matching class. An id is therefore written twice, in its macro line and in the switch,
 * and the two must agree, or a caller asking for one id would get an argument that carries
 * another.
 */
#include "kernel/engine/CoreArgument.h"

#include <cstdio>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The line each predefined argument writes under "-M" after its typed base's.
void TracePredefined(const Argument* a, const char* className, const char* baseText)
{
    // Tested at every construction, so a change of the flag takes effect from the next argument
    // built.
    if (!g_ZK_TraceNewDelMode)
        return;
    // The text ends with a space because ReportAddress completes the same line. For id 21 it reads
    // "+Construction de -CurrentIntValueArgument- (IntArgument) " and then the address. The base
    // constructor has finished by now, which is why its own line comes first.
    printf("\n+Construction de -%s- (%s) ", className, baseText);
    ReportAddress(a);
}

} // namespace

// Name, typed base, id, name text, base text of the trace, initial value.
#define ZK_PREDEFINED_ARGUMENT(Name, Base, Id, Text, BaseText, Init) \
    Name::Name() : Base(Id, Text)                                    \
    {                                                                \
        TracePredefined(this, #Name, BaseText);                      \
        Init;                                                        \
    }

// The class name in the trace comes from #Name, so renaming a class changes its trace too, while
// the argument's name text stays as given. Init is pasted into the constructor body as a statement
// and may be empty: id 12 does this, so its value stays as the IntArgument constructor left it
// until a user sets it.
ZK_PREDEFINED_ARGUMENT(DescriptorIdArgument, IntArgument, 1, "descriptorIdArgument", "IntArgument", SetValue(0))
ZK_PREDEFINED_ARGUMENT(ClockValueArgument, IntArgument, 2, "clockValueArgument", "IntArgument", SetValue(0))
ZK_PREDEFINED_ARGUMENT(IntLowBoundArgument, IntArgument, 11, "intLowBoundArgument", "IntArgument", SetValue(0))
ZK_PREDEFINED_ARGUMENT(IntUpperBoundArgument, IntArgument, 12, "intUpperBoundArgument", "IntArgument", /* set by every user before a body reads it */)
ZK_PREDEFINED_ARGUMENT(PreviousEventArgument, EventArgument, 13, "previousEventArgument", "EventArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(MonitoredDescriptorArgument, DescriptorArgument, 14, "monitoredDescriptorArgument", "DescriptorArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CurrentIntValueArgument, IntArgument, 21, "currentIntValueArgument", "IntArgument", SetValue(0))
ZK_PREDEFINED_ARGUMENT(CurrentFloatValueArgument, FloatArgument, 22, "currentFloatValueArgument", "FloatArgument", SetValue(0.0f))
ZK_PREDEFINED_ARGUMENT(CurrentDoubleValueArgument, DoubleArgument, 23, "currentDoubleValueArgument", "DoubleArgument", SetValue(0.0))
ZK_PREDEFINED_ARGUMENT(CurrentStringValueArgument, StringArgument, 24, "currentStringValueArgument", "StringArgument", SetValue(""))
ZK_PREDEFINED_ARGUMENT(CurrentEntityValueArgument, EntityArgument, 25, "currentEntityValueArgument", "EntityArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CurrentEntityTabValueArgument, EntityTabArgument, 26, "currentEntityTabValueArgument", "EntityTabArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CurrentDescValueSpecTabValueArgument, DescValueSpecTabArgument, 27, "currentDescValueSpecTabValueArgument", "DescValueSpecTabArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CandidateIntValueArgument, IntArgument, 31, "candidateIntValueArgument", "IntArgument", SetValue(0))
ZK_PREDEFINED_ARGUMENT(CandidateFloatValueArgument, FloatArgument, 32, "candidateFloatValueArgument", "FloatArgument", SetValue(0.0f))
ZK_PREDEFINED_ARGUMENT(CandidateDoubleValueArgument, DoubleArgument, 33, "candidateDoubleValueArgument", "DoubleArgument", SetValue(0.0))
ZK_PREDEFINED_ARGUMENT(CandidateStringValueArgument, StringArgument, 34, "candidateStringValueArgument", "StringArgument", SetValue(""))
ZK_PREDEFINED_ARGUMENT(CandidateEntityValueArgument, EntityArgument, 35, "candidateEntityValueArgument", "EntityArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CandidateEntityTabValueArgument, EntityTabArgument, 36, "candidateEntityTabValueArgument", "EntityTabArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CandidateDescValueSpecValueArgument, DescValueSpecArgument, 37, "candidateDescValueSpecValueArgument", "EntityArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CandidateDescValueSpecTabValueArgument, DescValueSpecTabArgument, 38, "candidateDescValueSpecTabValueArgument", "DescValueSpecTabArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CurrentEntityContainerArgument, EntityArgument, 39, "currentEntityContainerArgument", "EntityArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CandidateEntityElementArgument, EntityArgument, 40, "candidateEntityElementArgument", "EntityArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(CandidateEntityArgument, EntityArgument, 41, "candidateEntityArgument", "EntityArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(ReferenceEntityArgument, EntityArgument, 42, "referenceEntityArgument", "EntityArgument", SetValue(nullptr))
ZK_PREDEFINED_ARGUMENT(ClassIdArgument, IntArgument, 43, "classIdArgument", "IntArgument", SetValue(0))
ZK_PREDEFINED_ARGUMENT(ListSizeArgument, IntArgument, 44, "listSizeArgument", "IntArgument", SetValue(0))

#undef ZK_PREDEFINED_ARGUMENT

Argument* NewPredefinedArgument(int id)
{
    // The ids have gaps, 3 to 10, 15 to 20 and 28 to 30, so a loop over a range meets nulls
    // between valid ids. A new class needs a case here besides its macro line. Each matching call
    // allocates a fresh object and keeps no pointer to it, so the caller must take charge of it.
    switch (id) {
    case 1: return new DescriptorIdArgument();
    case 2: return new ClockValueArgument();
    case 11: return new IntLowBoundArgument();
    case 12: return new IntUpperBoundArgument();
    case 13: return new PreviousEventArgument();
    case 14: return new MonitoredDescriptorArgument();
    case 21: return new CurrentIntValueArgument();
    case 22: return new CurrentFloatValueArgument();
    case 23: return new CurrentDoubleValueArgument();
    case 24: return new CurrentStringValueArgument();
    case 25: return new CurrentEntityValueArgument();
    case 26: return new CurrentEntityTabValueArgument();
    case 27: return new CurrentDescValueSpecTabValueArgument();
    // From 21 to 26, adding 10 to a Current id gives the Candidate id with the same typed base, as
    // with 21 and 31. This stops at 27, whose counterpart is 38, because 37 has the base
    // DescValueSpecArgument.
    case 31: return new CandidateIntValueArgument();
    case 32: return new CandidateFloatValueArgument();
    case 33: return new CandidateDoubleValueArgument();
    case 34: return new CandidateStringValueArgument();
    case 35: return new CandidateEntityValueArgument();
    case 36: return new CandidateEntityTabValueArgument();
    case 37: return new CandidateDescValueSpecValueArgument();
    case 38: return new CandidateDescValueSpecTabValueArgument();
    case 39: return new CurrentEntityContainerArgument();
    case 40: return new CandidateEntityElementArgument();
    case 41: return new CandidateEntityArgument();
    case 42: return new ReferenceEntityArgument();
    case 43: return new ClassIdArgument();
    case 44: return new ListSizeArgument();
    // Reached by the gaps, by ids below 1 and by ids above 44, so test the result before using it.
    default: return nullptr;
    }
}
