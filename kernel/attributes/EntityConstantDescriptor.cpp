/*
 * Changes the entity-table constant's value, testing entities against the domain before anything
 * is stored.
 */
#include "kernel/attributes/EntityConstantDescriptor.h"

void EntityTabConstantDescriptor::SetValue(Table* t)
{
    // A null or empty table has no first entity to test, so it goes straight to TakeValue.
    if (t != nullptr && !t->empty() && IsOutOfDomain((*t)[0]))
        OutOfEntityDomain(this, (*t)[0]);
    TakeValue(t);
}

void EntityTabConstantDescriptor::SetValueElement(BasicEntity* e, int i)
{
    RequireAdmitted(e);
    WriteElement(mpValue, e, i, "EntityTabConstantDescriptor::SetValueElement");
}

void EntityTabConstantDescriptor::AddValueElement(BasicEntity* e)
{
    RequireAdmitted(e);
    AppendIfNew(e);
}

void EntityTabConstantDescriptor::AddValueElements(Table* t)
{
    if (t == nullptr)
        return;
    // A copy, so that adding a table to itself visits its entities once.
    Table entities(*t);
    // Not all-or-nothing: if the third entity is refused, the first two stay added.
    for (int i = 0; i < entities.size(); ++i)
        AddValueElement(entities[i]);
}
