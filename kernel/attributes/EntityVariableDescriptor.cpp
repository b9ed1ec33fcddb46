/*
 * Routes reads and changes of entity variables through an optional value monitor, and records
 * changes as text at the current clock. A change is checked for admission, offered to the matching
 * hook when the monitored form is used, stored, and then recorded if recording is on. The
 * single-entity class checks after its hook, whereas the table class checks the caller's entities
 * before it. Table storage and index reports come from the base template.
 */
#include "kernel/attributes/EntityVariableDescriptor.h"

#include <string>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/registry/DescriptorReporters.h"

// --- one entity ---------------------------------------------------------------------

const EntityDescValueMonitor* EntityVariableDescriptor::SetHook() const
{
    // The flag is tested before the monitor pointer is fetched, because the pointer is
    // dereferenced below without a null test. The cast relies on the attached monitor being of the
    // entity kind.
    if (mHasMonitor != 1)
        return nullptr;
    auto* m = static_cast<const EntityDescValueMonitor*>(MonitorPointer());
    return m->HasSet() ? m : nullptr;
}

void EntityVariableDescriptor::Change(BasicEntity* e, bool monitored)
{
    if (monitored) {
        // The hook receives the current value and the proposed entity, and its result replaces e
        // for the test, the store and the record. Without a when-set hook e passes through
        // unchanged.
        if (const EntityDescValueMonitor* m = SetHook())
            e = m->RunWhenSet(this, mpValue, e);
    }
    // The monitored form tests what the body chose, the other the caller's
    // entity: both test the entity about to be stored.
    if (IsOutOfDomain(e))
        OutOfEntityDomain(this, e);
    mpValue = e;
    // The text comes from the stored entity directly, so no when-get hook runs here, unlike the
    // table's record.
    if (IsRecorded() != 0)
        RecordValue(EntityNameOrEmpty(e));
}

BasicEntity* EntityVariableDescriptor::Read(bool monitored) const
{
    if (monitored && mHasMonitor == 1) {
        auto* m = static_cast<const EntityDescValueMonitor*>(MonitorPointer());
        // The hook's result goes to the caller and mpValue stays as it is. The const_cast is
        // needed because the hook takes a non-const descriptor while reads are const.
        if (m->HasGet())
            return m->RunWhenGet(const_cast<EntityVariableDescriptor*>(this), mpValue);
    }
    return mpValue;
}

void EntityVariableDescriptor::RecordValue(const char* text) const
{
    RecordDescriptorText(this, RecordingClock(), text);
}

// --- table of entities ------------------------------------------------------------------

const EntityTabDescValueMonitor* EntityTabVariableDescriptor::Monitor() const
{
    return mHasMonitor == 1 ? static_cast<const EntityTabDescValueMonitor*>(MonitorPointer()) : nullptr;
}

void EntityTabVariableDescriptor::RecordChange()
{
    // GetEntityTabValue() is the monitored read, so a when-get hook runs here even after a change
    // made with flag 0. The temporary string lives until the call ends, which keeps c_str() valid.
    if (IsRecorded() != 0)
        RecordValue(EntityTabRecordText(GetEntityTabValue(), false).c_str());
}

void EntityTabVariableDescriptor::SetTable(Table* t, bool monitored)
{
    if (monitored) {
        // The caller's table is tested on its first entity only.
        if (t != nullptr && !t->empty())
            RequireAdmitted((*t)[0]);
        // The hook sees the old table and the caller's. If it returns some third table, that one
        // is taken over and t is not kept by the descriptor.
        const EntityTabDescValueMonitor* m = Monitor();
        Table* value = m != nullptr && m->HasSet() ? m->RunWhenSet(this, mpValue, t) : t;
        // The previous table stayed valid while the body ran.
        TakeValue(value);
    } else {
        // A null t skips the loop and is stored as no table; otherwise every entity is tested
        // before the old table is given up.
        for (int i = 0; t != nullptr && i < t->size(); ++i)
            RequireAdmitted((*t)[i]);
        TakeValue(t);
    }
    RecordChange();
}

void EntityTabVariableDescriptor::SetElement(BasicEntity* e, int i, bool monitored)
{
    RequireAdmitted(e);
    const EntityTabDescValueMonitor* m = monitored ? Monitor() : nullptr;
    if (m != nullptr && m->HasSet()) {
        // The write goes to a copy so that the hook can compare both states: with a, b, c held,
        // writing x at 1 passes a, b, c and a, x, c.
        Table* candidate = mpValue != nullptr ? new Table(*mpValue) : new Table();
        WriteElement(candidate, e, i, "EntityTabVariableDescriptor::SetValueElement");
        // Neither the previous table nor the candidate is deleted here: the
        // body may keep either, or return it.
        mpValue = m->RunWhenSet(this, mpValue, candidate);
    } else {
        // Without a hook the held table is changed in place, so pointers to it obtained earlier
        // see the new element.
        WriteElement(mpValue, e, i, "EntityTabVariableDescriptor::SetValueElement");
    }
    RecordChange();
}

void EntityTabVariableDescriptor::Add(BasicEntity* e, bool monitored)
{
    RequireAdmitted(e);
    if (!monitored) {
        AppendIfNew(e);
        return;
    }
    const EntityTabDescValueMonitor* m = Monitor();
    // The entity the hook returns is not tested again before it is appended.
    if (m != nullptr && m->HasAdd())
        e = m->RunWhenAdd(this, mpValue, e);
    AppendIfNew(e);
    // Runs even when the entity was already held and nothing was appended, so a repeated add still
    // makes a record.
    RecordChange();
}

void EntityTabVariableDescriptor::AddAll(Table* t, int flag)
{
    if (t == nullptr)
        return;
    // A copy, so that adding a table to itself visits its entities once.
    Table entities(*t);
    // Each entity passes through Add by itself, so while recording is on, three entities give
    // three records in the monitored form and none with flag 0.
    for (int i = 0; i < entities.size(); ++i)
        Add(entities[i], flag != 0);
}

void EntityTabVariableDescriptor::Remove(BasicEntity* e, bool monitored)
{
    const EntityTabDescValueMonitor* m = monitored ? Monitor() : nullptr;
    if (m != nullptr && m->HasRemove())
        e = m->RunWhenRemove(this, mpValue, e);
    // No admission test is made for a removal. The record that follows is made in both forms,
    // whether or not the entity was found.
    RemoveFirst(e);
    RecordChange();
}

void EntityTabVariableDescriptor::ClearValues()
{
    const EntityTabDescValueMonitor* m = Monitor();
    // A when-add hook alone does not cause the warning. The report comes before the table is
    // emptied.
    if (m != nullptr && (m->HasSet() || m->HasRemove()))
        MonitorNotSupportedForEraseEntityTabDescriptor(this);
    if (mpValue != nullptr)
        mpValue->erase();
}

EntityTabVariableDescriptor::Table* EntityTabVariableDescriptor::Read(bool monitored) const
{
    const EntityTabDescValueMonitor* m = monitored ? Monitor() : nullptr;
    if (m != nullptr && m->HasGet())
        return m->RunWhenGet(const_cast<EntityTabVariableDescriptor*>(this), mpValue);
    // This is the descriptor's own table, not a copy: changing it through the pointer alters the
    // value without test, hook or record.
    return mpValue;
}

BasicEntity* EntityTabVariableDescriptor::ElementAt(int i, bool monitored) const
{
    // The index applies to the table the read returns, which may be the hook's and differ in size
    // from the stored one.
    return ElementOf(Read(monitored), i, "EntityTabVariableDescriptor::GetValueElement");
}

void EntityTabVariableDescriptor::RecordValue(const char* text) const
{
    RecordDescriptorText(this, RecordingClock(), text);
}
