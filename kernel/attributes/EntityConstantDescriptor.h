#ifndef ZK_ENTITY_CONSTANT_DESCRIPTOR_H
#define ZK_ENTITY_CONSTANT_DESCRIPTOR_H

// The constant attributes that refer to other objects of the model:
// EntityConstantDescriptor (P_ENTITY, one entity), EntityTabConstantDescriptor
// (ENTITY_TAB, a table of entities) and EntitySpecConstantDescriptor
// (P_ENTITYSPEC, one entity specification). None owns what it refers to.
//
// The value classes, the entity domain, the defaults, the ownership of the
// tables, copies and assignment are shared with the variable twins
// (EntityValueDescriptor.h). What the constants add is setting with the
// domain test and nothing else:
//   - SetValue(entity): OutOfEntityDomain when the domain test refuses it
//     (null always passes), the descriptor unchanged; otherwise stored;
//   - the table class tests a whole table on its first entity only (the
//     later ones are stored untested), each element written or added on its
//     own.
// A constant is not recorded when it changes: the attribute store records a
// recorded constant once, when its entity is destroyed, with RecordValue.
//
// The entity-specification constant is a plain reference: no domain, no
// value class, no record; a copy shares the entity specification.

#include "kernel/attributes/EntityValueDescriptor.h"

class EntitySpec;

class EntityConstantDescriptor : public SingleEntityDescriptor<EntityConstantTraits> {
public:
    using SingleEntityDescriptor::SingleEntityDescriptor;

    void SetValue(BasicEntity* e)
    {
        if (IsOutOfDomain(e))
            OutOfEntityDomain(this, e);
        mpValue = e;
    }
    BasicEntity* GetEntityValue() const { return mpValue; }
    BasicEntity* GetValue() const { return mpValue; }

    // Adds (clock, text) to the time series (the store gives the name).
    void RecordValue(int clock, const char* text) const { RecordDescriptorText(this, clock, text); }
};

class EntityTabConstantDescriptor : public EntityTabDescriptor<EntityTabConstantTraits> {
public:
    using EntityTabDescriptor::EntityTabDescriptor;
    // As the default constructor, with a value table made for n entities.
    EntityTabConstantDescriptor(bool b, int n) : EntityTabDescriptor(b, n) {}

    // --- value -------------------------------------------------------------------
    // Tests the first entity of t (OutOfEntityDomain), then takes t over.
    void SetValue(Table* t);
    // A non-null e the classes refuse is reported; then written at index i
    // (an index error is reported).
    void SetValueElement(BasicEntity* e, int i);
    // OutOfEntityDomain for a refused e; appended unless held.
    void AddValueElement(BasicEntity* e);
    void AddValueElements(Table* t);
    // The first occurrence of e is removed.
    void RemoveValue(BasicEntity* e) { RemoveFirst(e); }
    // Empties the value table; the entities are untouched.
    void ClearValues()
    {
        if (mpValue != nullptr)
            mpValue->erase();
    }
    // The value table itself, not a copy.
    Table* GetEntityTabValue() const { return mpValue; }
    Table* GetValue() const { return mpValue; }
    // TabIndexOutOfRange ("EntityTabConstantDescriptor::GetValueElement")
    // for an index outside the table.
    BasicEntity* GetValueElement(int i) const
    {
        return ElementOf(mpValue, i, "EntityTabConstantDescriptor::GetValueElement");
    }

    void RecordValue(int clock, const char* text) const { RecordDescriptorText(this, clock, text); }
};

struct EntitySpecConstantTraits {
    using Base = ConstantDescriptor;
    static constexpr ValueTypeId kValueType = P_ENTITYSPEC;
    static constexpr const char* kTag = "ESpecCD";
    static constexpr const char* kCopyTag = "ESpecCD";
    static constexpr const char* kSeparator = "\" ";
};

class EntitySpecConstantDescriptor : public EntitySpecValueDescriptor<EntitySpecConstantTraits> {
public:
    using EntitySpecValueDescriptor::EntitySpecValueDescriptor;
    EntitySpecConstantDescriptor() = default;
};

#endif
