/*
 * Deletes the disjunctions of a whole subtree, each node's sons first, then its own.
 */
#include "activity/plans/Activity.h"
#include "activity/registry/LayerTeardown.h"

void Activity::DeleteOwnDisjunction(bool inDepth)
{
    Entity* d = Disjunction();
    if (d == nullptr)
        return;
    if (inDepth)
        d->DeleteInDepth();
    else
        C_DeleteEntity(d);
    // A node reached again through another mother then finds null here, not a deleted disjunction.
    SetEntityConstValue(ZA_DISJUNCTION, nullptr);
}

void Activity::DeleteDisjunctionInDepth()
{
    for (int i = 0; i < mNumberOfElements; ++i)
        Son(i)->DeleteDisjunctionInDepth();
    DeleteOwnDisjunction(true);
}
