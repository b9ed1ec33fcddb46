/*
 * Keeps one instance's output record: a heap copy of its name, its time series and its structure
 * changes. The destructor frees the name and the series but not the change items, so
 * DeleteChangeItems has to run before it. TakeOverRecordsOf moves the series and changes between
 * records and leaves the name and clocks of both as they were.
 */
#include "kernel/io/EntityInstanceOS.h"

#include <cstdlib>
#include <cstring>

#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/registry/StructureRecord.h"

EntityInstanceOS::EntityInstanceOS(int creationClock, EntityOutputSpec* owner)
    : mpInstanceName(strdup("")), mCreationClock(creationClock), mpOwner(owner)
{
}

EntityInstanceOS::~EntityInstanceOS()
{
    free(mpInstanceName);
    for (int i = 0; i < mTimeSeries.size(); ++i)
        delete mTimeSeries[i];
}

void EntityInstanceOS::SetEntityInstanceName(const char* name)
{
    // Copied before the old name is freed, so the record's own name may be passed in; null becomes
    // an empty name.
    char* copy = strdup(name != nullptr ? name : "");
    free(mpInstanceName);
    mpInstanceName = copy;
}

int EntityInstanceOS::ExistsDTS(const char* descriptorName) const
{
    for (int i = 0; i < mTimeSeries.size(); ++i) {
        DescriptorOS* d = mTimeSeries[i]->GetDescriptorOS();
        if (d != nullptr && strcmp(d->GetDescName(), descriptorName) == 0)
            return 1;
    }
    return 0;
}

void EntityInstanceOS::DeleteChangeItems()
{
    for (Cell<ChangeStructureItem*>* c = mComponentChanges.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
    for (Cell<ChangeStructureItem*>* c = mElementChanges.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
    // Emptied so that a second call finds no deleted item.
    mComponentChanges.erase();
    mElementChanges.erase();
}

void EntityInstanceOS::TakeOverRecordsOf(EntityInstanceOS* other)
{
    mTimeSeries.push_back(other->mTimeSeries);
    // Otherwise both destructors would delete the same series.
    other->mTimeSeries.erase();
    for (Cell<ChangeStructureItem*>* c = other->mComponentChanges.headCell(); c != nullptr; c = c->GetNextCell())
        mComponentChanges.push_back(c->GetItem());
    for (Cell<ChangeStructureItem*>* c = other->mElementChanges.headCell(); c != nullptr; c = c->GetNextCell())
        mElementChanges.push_back(c->GetItem());
    other->mComponentChanges.erase();
    other->mElementChanges.erase();
}
