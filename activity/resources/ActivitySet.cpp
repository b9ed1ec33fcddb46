/*
 * Builds an activity set, adding the type attribute before giving it a value.
 */
#include "activity/resources/ActivitySet.h"

#include "kernel/attributes/PredefinedAttributes.h"

ActivitySet::ActivitySet()
{
    SetMetaClass(30);
    AddInstanceToClass();
    AddConstantDescriptor(new TypeAttribute());
    SetIntConstValue(Z_TYPE_ATTRIBUTE, 30);
    ElementClassId(11);
}
