#include "activity/attributes/PredefinedAttributes.h"

#include "activity/registry/ConstructionTrace.h"
#include "activity/registry/Enumerations.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The attributes' names: static texts that the kernel keeps by pointer (the
// numeric constants take them as char*).
#define ZA_ATTRIBUTE_NAME(Id, Class, Text, Base, Tag, Ends, ...) char k##Class##Name[] = Text;
ZA_PREDEFINED_ATTRIBUTES(ZA_ATTRIBUTE_NAME)
#undef ZA_ATTRIBUTE_NAME

// Kept by pointer as the descriptor comment of 32.
char kAvailabilityTimetableComment[] = "programme de disponibilite attache a une ressource";

// 32: the comment, the value class 131 (RecurrentAvailabilityTimetable)
// added rather than set, then value := default (null).
void SetUpAvailabilityTimetable(EntityConstantDescriptor* d)
{
    d->ClassComment(kAvailabilityTimetableComment);
    d->AddValueClassId(131);
    d->SetToDefaultValue();
}

// 73, 80, 91: a new entity specification on classId (-9: none), named name,
// whose selector (method 51) accepts every candidate; it is both default
// and value. The kernel's entity specifications own it, not the attribute.
void InstallEntitySpec(EntitySpecConstantDescriptor* d, const char* name, int classId)
{
    auto* spec = new EntitySpec(classId);
    spec->ClassName(name);
    static_cast<EntitySpecPredicate*>(spec->GetMethod(51))->AssignBody(gAlwaysTrue);
    d->SetToDefaultValue(spec);
}

// 77: value class 37 (InstructionSetConjunction); its value, not its
// default (which stays null), is a new splittable instruction set.
void SetUpOperatedPack(EntityConstantDescriptor* d)
{
    d->ValueClassId(ZA_CONJUNCTION_CLASS);
    d->SetValue(new SplittableInstructionSet());
}

// The kernel's converse type takes a writable text; the state names are
// never written through it.
char* SituationName(int value)
{
    return const_cast<char*>(C_ActivitySituationEnumToChar(value));
}

// 227: starts SLEEPING (1); its values are written as state names.
void SetUpSituation(IntVariableDescriptor* d)
{
    d->SetToDefaultValue(1);
    d->AssignConverse(SituationName);
}

} // namespace

#define ZA_DEFINE_PREDEFINED_ATTRIBUTE(Id, Class, Text, Base, Tag, Ends, ...) \
    Class::Class() : Base(Id, k##Class##Name)                                 \
    {                                                                         \
        C_TraceConstruction(this, #Class, Tag, Ends);                         \
        __VA_ARGS__;                                                          \
    }
ZA_PREDEFINED_ATTRIBUTES(ZA_DEFINE_PREDEFINED_ATTRIBUTE)
#undef ZA_DEFINE_PREDEFINED_ATTRIBUTE
