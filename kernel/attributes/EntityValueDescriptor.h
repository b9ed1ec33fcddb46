#ifndef ZK_ENTITY_VALUE_DESCRIPTOR_H
#define ZK_ENTITY_VALUE_DESCRIPTOR_H

// What the four entity-valued descriptor classes share, written once for
// constants and variables (the named classes are in
// EntityConstantDescriptor.h and EntityVariableDescriptor.h):
//
// EntityValuedDescriptor: the value classes. An empty table admits every
// entity; otherwise an entity is admitted when it is an instance of one of
// them (its class or a descendant), tried in table order, the first
// admitting class ending the search. ValueClassId sets the first class only
// (MisuseValueClassId when one is held, even the same id); AddValueClassId
// appends a class that has a common ancestor with every class held, tested
// in table order (MisuseAddValueClassId at the first that has none). Null is
// admitted whatever the classes.
//
// SingleEntityDescriptor (P_ENTITY): a value and a default (borrowed
// entities, null at construction) and an optional entity domain, a value
// specification owned by the descriptor. With a domain the domain alone
// decides (its entities, or its classes), the value classes are not
// consulted; SetSubDomain and AddSubDomain admit into the domain only an
// entity of a value class. A domain that SetDomain or SetSubDomain replaces
// is not deleted (a caller may still hold it), as for the numeric classes;
// AddSubDomain without a domain creates one (operator IN, the attribute's
// id).
//
// EntityTabDescriptor (ENTITY_TAB): a value table and a default table, both
// owned by the descriptor (the tables, never the entities), empty at
// construction; the domain is the value classes alone. Whole tables handed
// to SetValue, SetDefaultValue and SetToDefaultValue(table) are taken over;
// the table they replace is deleted, unless it is the very table handed in.
// A descriptor left without a value table (SetValue(null)) reads as empty:
// its text is that of an empty table, reads by index and writes by index are
// index errors, AddValueElement starts a new table, RemoveValue and
// ClearValues do nothing.
//
// Copies: a new domain and a new table of value classes of the copy's own;
// new value and default tables holding the same entities. Assignment copies
// the value part (value, domain or value table, value classes), never
// sharing what is owned.

#include <string>

#include "Tableau.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptorFrame.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/DescriptorReporters.h"
#include "platform/SmallTable.h"

// The four classes' differences from one another: base, trace tags and the
// name their index reports give.
struct EntityConstantTraits {
    using Base = ConstantDescriptor;
    static constexpr ValueTypeId kValueType = P_ENTITY;
    static constexpr const char* kTag = "ECD";
    static constexpr const char* kCopyTag = "ECD";
    static constexpr const char* kSeparator = "\" ";
    static constexpr const char* kClassName = "EntityConstantDescriptor";
};
struct EntityTabConstantTraits {
    using Base = ConstantDescriptor;
    static constexpr ValueTypeId kValueType = ENTITY_TAB;
    static constexpr const char* kTag = "ETabCD";
    static constexpr const char* kCopyTag = "ETabCD";
    static constexpr const char* kSeparator = "\" ";
    static constexpr const char* kClassName = "EntityTabConstantDescriptor";
};
struct EntityVariableTraits {
    using Base = VariableDescriptor;
    static constexpr ValueTypeId kValueType = P_ENTITY;
    static constexpr const char* kTag = "EVD";
    static constexpr const char* kCopyTag = "EVD";
    static constexpr const char* kSeparator = " : ";
    static constexpr const char* kClassName = "EntityVariableDescriptor";
};
struct EntityTabVariableTraits {
    using Base = VariableDescriptor;
    static constexpr ValueTypeId kValueType = ENTITY_TAB;
    static constexpr const char* kTag = "EVD";
    static constexpr const char* kCopyTag = "EVD";
    static constexpr const char* kSeparator = " : ";
    static constexpr const char* kClassName = "EntityTabVariableDescriptor";
};

// The instance name of e, "" for null.
const char* EntityNameOrEmpty(const BasicEntity* e);
// The value text of an entity table: each name followed by one blank, or
// "no_name" for an empty or missing table.
std::string EntityTabValueText(const Tableau<BasicEntity*>* t);
// The text recorded for an entity table: the names separated by single
// blanks between double quotes; an empty or missing table gives the two
// quotes alone, or "" when emptyIsBlank (the record made at destruction).
std::string EntityTabRecordText(const Tableau<BasicEntity*>* t, bool emptyIsBlank);

template <class Traits>
class EntityValuedDescriptor : public DescriptorFrame<Traits> {
public:
    using DescriptorFrame<Traits>::DescriptorFrame;
    EntityValuedDescriptor() = default;
    EntityValuedDescriptor(EntityValuedDescriptor const& source) : DescriptorFrame<Traits>(source)
    {
        CopyValueClassIds(source);
    }
    EntityValuedDescriptor& operator=(EntityValuedDescriptor const& source)
    {
        if (this != &source) {
            mValueClassIds.erase();
            CopyValueClassIds(source);
        }
        return *this;
    }

    // --- value classes ---------------------------------------------------------
    void ValueClassId(int classId);
    void AddValueClassId(int classId);
    // The first class; without one the index error is reported through
    // TabIndexOutOfRange ("<class>::GetValueClassId") and ends the run.
    int GetValueClassId() const;
    Tableau<int> ValueClassIdTab() const { return mValueClassIds.ToTableau(); }

protected:
    // 1 when e is an instance of one of the classes (e not null).
    int IsOfValueClass(const BasicEntity* e) const;
    // The domain test of the table class: null and every entity pass while
    // no class is held.
    int AdmittedByClasses(const BasicEntity* e) const
    {
        return e == nullptr || mValueClassIds.size() == 0 || IsOfValueClass(e);
    }

private:
    void CopyValueClassIds(EntityValuedDescriptor const& source)
    {
        for (int i = 0; i < source.mValueClassIds.size(); ++i)
            mValueClassIds.push_back(source.mValueClassIds[i]);
    }

protected:
    // Admitted classes, in order; empty admits all. Nearly always one class:
    // held inside the descriptor, so that a copy allocates nothing for it.
    SmallTable<int, 2> mValueClassIds;
};

template <class Traits>
class SingleEntityDescriptor : public EntityValuedDescriptor<Traits> {
public:
    using EntityValuedDescriptor<Traits>::EntityValuedDescriptor;
    SingleEntityDescriptor() = default;
    SingleEntityDescriptor(SingleEntityDescriptor const& source);
    // Deletes the entity domain; no entity.
    ~SingleEntityDescriptor() { delete mpDomain; }
    SingleEntityDescriptor& operator=(SingleEntityDescriptor const& source);

    // --- default (plain stores, no domain test) ------------------------------
    void SetDefaultValue(BasicEntity* e) { mpDefault = e; }
    BasicEntity* GetDefaultValue() const { return mpDefault; }
    void SetToDefaultValue() { mpValue = mpDefault; }
    void SetToDefaultValue(BasicEntity* e) { mpDefault = mpValue = e; }

    // --- domain ----------------------------------------------------------------
    // Holds domain from then on.
    void SetDomain(DescEntityValueSpec* domain) { mpDomain = domain; }
    // A new domain IN {e}; OutOfEntityDomain unless e is of a value class.
    void SetSubDomain(BasicEntity* e);
    // Adds e to the domain; OutOfEntityDomain unless e is of a value class.
    void AddSubDomain(BasicEntity* e);
    DescEntityValueSpec* GetEntityDomain() const { return mpDomain; }
    // Null is in and never out. With a domain: in when e is one of its
    // entities (pointer comparison; operator and classes not consulted), out
    // as the domain's own test says. Without: the value classes.
    int IsInDomain(BasicEntity* e) const;
    int IsOutOfDomain(BasicEntity* e) const;

protected:
    // The class test of SetSubDomain and AddSubDomain.
    void RequireValueClass(BasicEntity* e);

    BasicEntity* mpValue = nullptr;          // borrowed; null at construction
    BasicEntity* mpDefault = nullptr;        // borrowed; null at construction
    DescEntityValueSpec* mpDomain = nullptr; // owned; null: the value classes decide
};

template <class Traits>
class EntityTabDescriptor : public EntityValuedDescriptor<Traits> {
public:
    using Table = Tableau<BasicEntity*>;
    using EntityValuedDescriptor<Traits>::EntityValuedDescriptor;
    EntityTabDescriptor() = default;
    EntityTabDescriptor(EntityTabDescriptor const& source);
    // Deletes both tables; no entity.
    ~EntityTabDescriptor();
    EntityTabDescriptor& operator=(EntityTabDescriptor const& source);

    // --- default (no domain test, no monitor, no record) -------------------------
    // Takes t over; the default table held is deleted.
    void SetDefaultValue(Table* t);
    Table* GetDefaultValue() const { return mpDefault; }
    // The value becomes a new copy of the default.
    void SetToDefaultValue();
    // Takes t over as default; the value becomes a new copy of it.
    void SetToDefaultValue(Table* t);

    // --- domain: the value classes ---------------------------------------------
    int IsInDomain(BasicEntity* e) const { return this->AdmittedByClasses(e); }
    int IsOutOfDomain(BasicEntity* e) const { return this->AdmittedByClasses(e) ? 0 : 1; }

protected:
    // A value table made for n entities (the constant's fifth constructor).
    EntityTabDescriptor(bool, int n) : mpValue(new Table(n)) {}

    // Makes t the value table, deleting the one held unless it is t.
    void TakeValue(Table* t);
    // Element i of t; an index error (or no table) is reported with where.
    BasicEntity* ElementOf(Table* t, int i, const char* where) const;
    // Writes e at index i of t; an index error is reported with where.
    void WriteElement(Table* t, BasicEntity* e, int i, const char* where) const;
    // Appends e unless the value table holds it, starting a table if none.
    void AppendIfNew(BasicEntity* e);
    void RemoveFirst(BasicEntity* e)
    {
        if (mpValue != nullptr)
            mpValue->remove_first(e);
    }
    // OutOfEntityDomain(e) unless the classes admit it.
    void RequireAdmitted(BasicEntity* e)
    {
        if (IsOutOfDomain(e))
            OutOfEntityDomain(this, e);
    }
    static Table* CopyTable(const Table* t) { return t != nullptr ? new Table(*t) : nullptr; }

    Table* mpValue = new Table();   // owned (not its entities); null only after SetValue(null)
    Table* mpDefault = new Table(); // owned (not its entities)
};

extern template class EntityValuedDescriptor<EntityConstantTraits>;
extern template class EntityValuedDescriptor<EntityTabConstantTraits>;
extern template class EntityValuedDescriptor<EntityVariableTraits>;
extern template class EntityValuedDescriptor<EntityTabVariableTraits>;
extern template class SingleEntityDescriptor<EntityConstantTraits>;
extern template class SingleEntityDescriptor<EntityVariableTraits>;
extern template class EntityTabDescriptor<EntityTabConstantTraits>;
extern template class EntityTabDescriptor<EntityTabVariableTraits>;

class EntitySpec;

// An entity-specification value (P_ENTITYSPEC), constant or variable: value
// and default are borrowed pointers, null at construction; a copy shares the
// same entity specification for both, and assignment copies the value only.
template <class Traits>
class EntitySpecValueDescriptor : public DescriptorFrame<Traits> {
public:
    using DescriptorFrame<Traits>::DescriptorFrame;
    EntitySpecValueDescriptor() = default;
    EntitySpecValueDescriptor(EntitySpecValueDescriptor const& source)
        : DescriptorFrame<Traits>(source), mpValue(source.mpValue), mpDefault(source.mpDefault)
    {
    }
    EntitySpecValueDescriptor& operator=(EntitySpecValueDescriptor const& source)
    {
        mpValue = source.mpValue;
        return *this;
    }

    void SetValue(EntitySpec* s) { mpValue = s; }
    EntitySpec* GetEntitySpecValue() const { return mpValue; }
    EntitySpec* GetValue() const { return mpValue; }
    void SetDefaultValue(EntitySpec* s) { mpDefault = s; }
    EntitySpec* GetDefaultValue() const { return mpDefault; }
    void SetToDefaultValue() { mpValue = mpDefault; }
    void SetToDefaultValue(EntitySpec* s) { mpDefault = mpValue = s; }

private:
    EntitySpec* mpValue = nullptr;   // borrowed; null at construction
    EntitySpec* mpDefault = nullptr; // borrowed; null at construction
};

#endif
