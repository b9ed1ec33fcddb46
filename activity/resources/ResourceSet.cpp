/*
 * Defines how the resource sets and the allocated operation set are built, copied and traced; the
 * classes get no other behaviour here. Construction runs from the base down and each constructor
 * enters its own class, so a pool of class 51 enters 47, then 49, then 51. A set that restricts
 * its elements names their class after entering its own. Copy constructors hand the source to the
 * parent, and the traces go to stdout only while g_ZK_TraceNewDelMode is set.
 */
#include "activity/resources/ResourceSet.h"

#include <cstdio>

#include "activity/resources/LayerClass.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// Under "-M": text then the set's address.
void Trace(const char* text, const void* set)
{
    if (!g_ZK_TraceNewDelMode)
        return;
    std::fputs(text, stdout);
    ReportAddress(set);
}

} // namespace

// Each set: enter its class, name the class of its elements (-9: none).
#define ZA_DEFINE_RESOURCE_SET(Class, Parent, Symbol, Elements, Text)   \
    Class::Class()                                                      \
    {                                                                   \
        C_EnterClass(this, Symbol, Text);                               \
        if (Elements >= 0)                                              \
            ElementClassId(Elements);                                   \
    }                                                                   \
    Class::Class(Class const& source) : Parent(source) {}

ResourceSet::ResourceSet()
{
    // No text is passed because this trace has another form, with the instance name after the
    // address; it is printed below, once the class is entered.
    C_EnterClass(this, 47, nullptr);
    if (g_ZK_TraceNewDelMode)
        std::printf("\n+Construction de l'ensemble de ressources %x %s", Low32(this), InstanceName());
}

ResourceSet::ResourceSet(ResourceSet const& source) : Entity(source) {}

// 48 passes 49, so ElementClassId(49) is called; 49 itself passes -9, fails the >= 0 test and
// names no class. Pools derived from 49 name theirs afterwards: 50 takes 49, 51 takes 81.
ZA_DEFINE_RESOURCE_SET(ResourcePoolDisjunction, ResourceSet, 48, 49,
                       "\n+Construction de la disjonction de pools de ressources ")
ZA_DEFINE_RESOURCE_SET(ResourcePoolConjunction, ResourceSet, 49, -9, nullptr)
ZA_DEFINE_RESOURCE_SET(MultipleResourcePool, ResourcePoolConjunction, 50, 49,
                       "\n+Construction du pool simple de ressources ")
ZA_DEFINE_RESOURCE_SET(SimpleResourcePool, ResourcePoolConjunction, 51, 81,
                       "\n+Construction du pool simple de ressources ")
ZA_DEFINE_RESOURCE_SET(AllocatedResourceSet, ResourceSet, 52, -9, "\n+Construction du AllocatedResourceSet ")
ZA_DEFINE_RESOURCE_SET(AllocatedOperatedObjectSet, AllocatedResourceSet, 53, 105,
                       "\n+Construction du AllocatedOperatedObjectSet ")
ZA_DEFINE_RESOURCE_SET(AllocatedDestinationObjectSet, AllocatedResourceSet, 54, 105,
                       "\n+Construction du AllocatedDestinationObjectSet ")
ZA_DEFINE_RESOURCE_SET(AllocatedOperationResourceSet, AllocatedResourceSet, 55, 81,
                       "\n+Construction du AllocatedOperationResourceSet ")
ZA_DEFINE_RESOURCE_SET(AllocatedPerformerSet, AllocatedResourceSet, 56, 81,
                       "\n+Construction du AllocatedPerformerSet ")
#undef ZA_DEFINE_RESOURCE_SET

AllocatedResourceSet::~AllocatedResourceSet()
{
    // Runs for 53 to 56 as well, since a derived destructor ends by calling its base's.
    Trace("\n-Destruction du AllocatedResourceSet ", this);
}

AllocatedOperationSet::AllocatedOperationSet()
{
    C_EnterClass(this, 57, "\n+Construction du AllocatedOperationSet ");
    ElementClassId(71);
}

AllocatedOperationSet::AllocatedOperationSet(AllocatedOperationSet const& source) : Entity(source)
{
    Trace("\n+Copy construction du AllocatedOperationSet ", this);
}

AllocatedOperationSet::~AllocatedOperationSet()
{
    Trace("\n-Destruction du AllocatedOperationSet ", this);
}
