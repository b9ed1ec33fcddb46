#ifndef ZK_ENTITY_VARIABLE_DESCRIPTOR_H
#define ZK_ENTITY_VARIABLE_DESCRIPTOR_H

// The variable attributes that refer to other objects of the model:
// EntityVariableDescriptor (P_ENTITY), EntityTabVariableDescriptor
// (ENTITY_TAB) and EntitySpecVariableDescriptor (P_ENTITYSPEC). None owns
// what it refers to; the table class owns its tables.
//
// Value classes, entity domain, defaults, table ownership, copies and
// assignment are those of the constants (EntityValueDescriptor.h). What the
// variables add is the value monitor and the record of each change:
//   - every operation comes in a monitored form and a form with a trailing
//     flag; a non-zero flag is the monitored form, 0 runs no hook;
//   - a change is recorded, while the descriptor is recorded, as a text at
//     the current clock: the entity's instance name ("" for null), or for a
//     table the names between double quotes, read through the when-get hook
//     (so "\"m1 m2\"", "\"\"" for an empty table; a null entry is an empty
//     name). AddValueElement(e, 0) and ClearValues record nothing;
//   - they never plot and keep no change count.
//
// Hooks, and what the descriptor does with their results:
//   - entity, when-set: the result is stored, then tested against the
//     domain; the flag-0 form tests the caller's entity before storing it;
//   - table, when-set on a whole table: the caller's table is tested on its
//     first entity, the body's result becomes the value and is not tested;
//     the previous table is deleted once replaced, unless it is the result.
//     The flag-0 form tests every entity of the caller's table;
//   - table, when-set on one element: the body gets a new table equal to the
//     value with that element written; the result becomes the value. The
//     descriptor then deletes neither the previous value table nor that new
//     table: the body decides what becomes of them;
//   - table, when-add: the caller's entity is tested, the body's entity (null
//     included) is appended unless held; when-remove: the body's entity is
//     removed in place of the caller's;
//   - ClearValues runs no hook: with a when-set or when-remove hook active
//     it warns (MonitorNotSupportedForEraseEntityTabDescriptor, under
//     "-Warn") and empties the table all the same.
// Copies take over the source's monitor when one is attached.
//
// The entity-specification variable is a plain reference: no monitor, no
// flag forms, no domain, no record; a copy shares the entity specification.

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/EntityValueDescriptor.h"

class EntitySpec;

class EntityVariableDescriptor : public SingleEntityDescriptor<EntityVariableTraits> {
public:
    using SingleEntityDescriptor::SingleEntityDescriptor;

    void SetValue(BasicEntity* e) { Change(e, true); }
    void SetValue(BasicEntity* e, int flag) { Change(e, flag != 0); }
    BasicEntity* GetEntityValue() const { return Read(true); }
    BasicEntity* GetEntityValue(int flag) const { return Read(flag != 0); }
    BasicEntity* GetValue() const { return Read(true); }
    BasicEntity* GetValue(int flag) const { return Read(flag != 0); }

    // Adds (current clock, text) to the time series.
    void RecordValue(const char* text) const;

private:
    const EntityDescValueMonitor* SetHook() const;
    void Change(BasicEntity* e, bool monitored);
    BasicEntity* Read(bool monitored) const;
};

class EntityTabVariableDescriptor : public EntityTabDescriptor<EntityTabVariableTraits> {
public:
    using EntityTabDescriptor::EntityTabDescriptor;

    // --- whole table: taken over by the descriptor ---
    void SetValue(Table* t) { SetTable(t, true); }
    void SetValue(Table* t, int flag) { SetTable(t, flag != 0); }
    // --- one element ---
    void SetValueElement(BasicEntity* e, int i) { SetElement(e, i, true); }
    void SetValueElement(BasicEntity* e, int i, int flag) { SetElement(e, i, flag != 0); }
    void AddValueElement(BasicEntity* e) { Add(e, true); }
    void AddValueElement(BasicEntity* e, int flag) { Add(e, flag != 0); }
    // AddValueElement with the same flag for each entity of t, in order.
    void AddValueElements(Table* t) { AddAll(t, 1); }
    void AddValueElements(Table* t, int flag) { AddAll(t, flag); }
    void RemoveValue(BasicEntity* e) { Remove(e, true); }
    void RemoveValue(BasicEntity* e, int flag) { Remove(e, flag != 0); }
    void ClearValues();

    // --- reads: the when-get body's table (not stored), or the value table ---
    Table* GetEntityTabValue() const { return Read(true); }
    Table* GetEntityTabValue(int flag) const { return Read(flag != 0); }
    Table* GetValue() const { return Read(true); }
    Table* GetValue(int flag) const { return Read(flag != 0); }
    // TabIndexOutOfRange ("EntityTabVariableDescriptor::GetValueElement") for
    // an index outside the table read.
    BasicEntity* GetValueElement(int i) const { return ElementAt(i, true); }
    BasicEntity* GetValueElement(int i, int flag) const { return ElementAt(i, flag != 0); }

    void RecordValue(const char* text) const;

private:
    // The monitor while one is attached, else null.
    const EntityTabDescValueMonitor* Monitor() const;
    void SetTable(Table* t, bool monitored);
    void SetElement(BasicEntity* e, int i, bool monitored);
    void Add(BasicEntity* e, bool monitored);
    void AddAll(Table* t, int flag);
    void Remove(BasicEntity* e, bool monitored);
    Table* Read(bool monitored) const;
    BasicEntity* ElementAt(int i, bool monitored) const;
    // Records the change when the descriptor is recorded.
    void RecordChange();
};

struct EntitySpecVariableTraits {
    using Base = VariableDescriptor;
    static constexpr ValueTypeId kValueType = P_ENTITYSPEC;
    static constexpr const char* kTag = "ESpecVD";
    static constexpr const char* kCopyTag = "ESpecVD";
    static constexpr const char* kSeparator = "\" ";
};

class EntitySpecVariableDescriptor : public EntitySpecValueDescriptor<EntitySpecVariableTraits> {
public:
    using EntitySpecValueDescriptor::EntitySpecValueDescriptor;
    EntitySpecVariableDescriptor() = default;
};

#endif
