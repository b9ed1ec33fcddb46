#ifndef ZK_DESCRIPTED_ENTITY_H
#define ZK_DESCRIPTED_ENTITY_H

// DescriptedEntity: the entity that carries attributes, kind 1 of the
// kernel and the base of Entity (kind 2) and of every class with attributes.
//
// The attribute store. Attributes are addressed by descriptor id on every
// read and write of a model, so the store is built for indexed access:
//   - mConstantDescriptorTab and mVariableDescriptorTab hold the
//     descriptors in order of addition (owned by the entity), in pooled
//     storage (DescriptorTable.h) as the descriptors themselves are;
//   - the layout (Layout()) holds the two position tables, indexed by
//     descriptor id, that give the index of that id's descriptor in its
//     table, or -9 where no
//     descriptor of that kind has the id; a position table has one slot more
//     than the largest id added to it. The tables are shared with every
//     entity that added the same ids in the same order (DescriptorLayout.h):
//     an addition moves the entity to the layout that maps the new id.
// A lookup by id is two bounds-checked reads, with no search; only the
// lookup by name walks the tables.
//
// Invariants:
//   - every descriptor of the constant table has subclass CONSTANT, every
//     one of the variable table VARIABLE, and each has this entity as owner;
//   - an id may be held by a constant and by a variable at once; lookups
//     that try both tables reach the variable;
//   - a descriptor added with an id its table already maps shadows the
//     older one: the slot names the newer, the lookup by name reaches the
//     older (first in table order); equipment, copy and destruction treat
//     both.
//
// Every entity is born with the constant InstantAttribute (id 2) and the
// variable CurrentElementIndex (id 12), both public.
//
// Typed access. The forms without Var or Const in their names look for the
// id among the variables first, then among the constants; the Var forms only
// among the variables, the Const forms only among the constants. A trailing
// int flag 0 bypasses the variable's monitor (the domain test and the record
// still run); on a constant the flag has no meaning and a notice is printed
// before the operation goes on. A descriptor of another value type ends the
// run with a label naming the operation.
//
// Table attributes (intervals, texts, entities, value specifications,
// numbers) are read and written as whole tables, handed over and returned
// as held (no copy), and by element. Their element operations look for the
// id as their rows say: among the variables first (most), the variables
// alone (the element forms with a flag), or the constants alone (the number
// tables, which exist only as constants).
//
// No operation is virtual; the destructor records the last values of
// recorded attributes, then deletes every descriptor as its typed class.

#include "Tableau.h"
#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/DescriptorLayout.h"
#include "kernel/attributes/DescriptorTable.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/DescriptorReporters.h"

class DescValueSpec;
class DoubleInterval;
class EntitySpec;
class FloatInterval;
class IntInterval;

class DescriptedEntity : public BasicEntity {
public:
    // --- construction and destruction ---------------------------------------
    // Class 1 (descriptedEntity), kind 1, registered without output
    // equipment; engine-managed flag 0, sorting id -9; the constant id 2 and
    // the variable id 12, public. The derived class's constructor sets its
    // own class, calls AddInstanceToClass() and adds its own descriptors.
    DescriptedEntity();
    // Copies: the BasicEntity part by the same form, the engine-managed flag,
    // the sorting id and a copy of every descriptor (public, in table order,
    // so shadowing is reproduced) except P_ENTITYSPEC and DESCVALUESPEC_TAB
    // ones, which the copy lacks.
    DescriptedEntity(DescriptedEntity const& source);
    DescriptedEntity(DescriptedEntity const& source, int depth);
    DescriptedEntity(DescriptedEntity const& source, bool monitorFlag);
    DescriptedEntity(DescriptedEntity const& source, bool monitorFlag, int depth);
    DescriptedEntity& operator=(DescriptedEntity const&) = delete;
    // Records the last values asked for (recorded constants at the creation
    // clock, variables listed by a final-value output at the current clock),
    // then deletes every descriptor. Elements and components stay.
    ~DescriptedEntity();

    // --- adding and equipping -------------------------------------------------
    // Take ownership of d. BadDescriptorTypeWhenAdd when d is not of the
    // table's subclass. The two-argument forms set d's private flag.
    void AddConstantDescriptor(Descriptor* d);
    void AddConstantDescriptor(Descriptor* d, int isPrivate);
    void AddVariableDescriptor(Descriptor* d);
    void AddVariableDescriptor(Descriptor* d, int isPrivate);
    // Equips d for result output when the entity has an output record: a
    // time series for each name that a saved or recorded output lists (the
    // first descriptor of a name gets it), and the recorded flag.
    // Most entities have no output record: the test is inline, and the
    // equipment out of line.
    void AddDTS2EntityInstOSIfNew(Descriptor* d)
    {
        if (GetEntityInstanceOS() != nullptr)
            EquipForOutput(d);
    }
    // Registration with output equipment, then the equipment of every
    // descriptor present.
    void AddInstanceToClass();
    // Registration only.
    void AddInstanceToClass(int);

    // --- lookups (an absent descriptor is reported; none returns null) ----------
    // The slot of id, or -9 outside the table (negative ids included).
    int GetConstantDescriptorPosition(int id) const { return ConstantSlot(id); }
    int GetVariableDescriptorPosition(int id) const { return VariableSlot(id); }
    ConstantDescriptor* GetConstantDescriptor(int id) const;
    VariableDescriptor* GetVariableDescriptor(int id) const;
    // Variable first.
    Descriptor* GetDescriptor(int id) const;
    // The first variable of that name, else the first constant.
    Descriptor* GetDescriptor(const char* name) const;
    // 1 when the value equals the default (INT, FLOAT, DOUBLE; STRING by
    // text), 0 for P_ENTITY and P_ENTITYSPEC; DefaultValueNotSupported for
    // table and domain types.
    int DefaultValueIsAssigned(int id) const;

    // --- sorting ------------------------------------------------------------------
    int GetDescIdForSorting() const { return mDescIdForSorting; }
    void SetDescIdForSorting(int id) { mDescIdForSorting = id; }
    // Compare this entity's and other's values of this entity's sorting
    // descriptor (INT, FLOAT or DOUBLE; other types compare equal).
    // operator< is strict; operator> is "greater than or equal" (equal values
    // answer 1). The table sorts, ascending and descending, order through
    // operator< alone, so that they end and stay within their table.
    int operator<(DescriptedEntity& other);
    int operator>(DescriptedEntity& other);

    // --- accessors -------------------------------------------------------------------
    // Copies of the tables; the descriptors stay the entity's.
    Tableau<ConstantDescriptor*> ConstantDescriptorTab() const { return mConstantDescriptorTab.ToTableau(); }
    Tableau<VariableDescriptor*> VariableDescriptorTab() const { return mVariableDescriptorTab.ToTableau(); }
    int HasConstantDescriptors() const { return mConstantDescriptorTab.empty() ? 0 : 1; }
    int HasVariableDescriptors() const { return mVariableDescriptorTab.empty() ? 0 : 1; }
    int IsEngineManaged() const { return mIsEngineManaged; }
    void IsEngineManaged(int flag) { mIsEngineManaged = flag; }

    // --- prefetch hints, for walks over many entities --------------------------------
    // Ask for the blocks of the two descriptor tables, respectively for the
    // lines of every descriptor (which reads those blocks: ask for them a
    // step earlier), ahead of a walk that will read them; the copy and the
    // destructor ask for the descriptors themselves, so that the misses of
    // their loops over the descriptors overlap. Hints: nothing the program
    // sees changes.
    void PrefetchDescriptorTables() const;
    void PrefetchDescriptors() const;

    // --- whole-entity listing and copy (DescriptedEntityAttributes.cpp) --------------
    // Debugging listing on standard output: identity, class, parent classes
    // and structure, then every constant and every variable with its value
    // (variables read with their monitors), private ones included; no
    // newline at the end.
    void DisplayAttributes() const;
    // Copies into this entity the values of the attributes that carry the
    // same id in both entities, constants from constants and variables from
    // variables, through the ordinary typed reads and writes (monitors,
    // domain tests and records run). Tables are copied, never shared, and
    // each new table is built before the one it replaces goes, so a copy
    // from this entity itself changes nothing. Entity specifications and
    // value-specification tables are not copied.
    void CopyDescriptorValuesFrom(DescriptedEntity* source);

    // --- typed access to scalar attributes: int, float, double ------------------------
    void SetIntValue(int id, int v);
    void SetIntValue(int id, int v, int flag);
    void SetIntVarValue(int id, int v);
    void SetIntVarValue(int id, int v, int flag);
    void SetIntConstValue(int id, int v);
    int GetIntValue(int id);
    int GetIntValue(int id, int flag);
    int GetIntVarValue(int id);
    int GetIntVarValue(int id, int flag);
    int GetIntConstValue(int id) const;

    void SetFloatValue(int id, float v);
    void SetFloatValue(int id, float v, int flag);
    void SetFloatVarValue(int id, float v);
    void SetFloatVarValue(int id, float v, int flag);
    void SetFloatConstValue(int id, float v);
    float GetFloatValue(int id);
    float GetFloatValue(int id, int flag);
    float GetFloatVarValue(int id);
    float GetFloatVarValue(int id, int flag);
    float GetFloatConstValue(int id) const;

    void SetDoubleValue(int id, double v);
    void SetDoubleValue(int id, double v, int flag);
    void SetDoubleVarValue(int id, double v);
    void SetDoubleVarValue(int id, double v, int flag);
    void SetDoubleConstValue(int id, double v);
    double GetDoubleValue(int id);
    double GetDoubleValue(int id, int flag);
    double GetDoubleVarValue(int id);
    double GetDoubleVarValue(int id, int flag);
    double GetDoubleConstValue(int id) const;

    // --- typed access to scalar attributes: entity, entity specification, text ---
    void SetEntityValue(int id, BasicEntity* v);
    void SetEntityValue(int id, BasicEntity* v, int flag);
    void SetEntityVarValue(int id, BasicEntity* v);
    void SetEntityVarValue(int id, BasicEntity* v, int flag);
    void SetEntityConstValue(int id, BasicEntity* v);
    BasicEntity* GetBasicEntityValue(int id);
    BasicEntity* GetBasicEntityValue(int id, int flag);
    BasicEntity* GetBasicEntityVarValue(int id);
    BasicEntity* GetBasicEntityVarValue(int id, int flag);
    BasicEntity* GetBasicEntityConstValue(int id) const;
    // The same operations under their second names, the same pointer.
    BasicEntity* GetEntityValue(int id) { return GetBasicEntityValue(id); }
    BasicEntity* GetEntityValue(int id, int flag) { return GetBasicEntityValue(id, flag); }
    BasicEntity* GetEntityVarValue(int id) { return GetBasicEntityVarValue(id); }
    BasicEntity* GetEntityVarValue(int id, int flag) { return GetBasicEntityVarValue(id, flag); }
    BasicEntity* GetEntityConstValue(int id) const { return GetBasicEntityConstValue(id); }

    // Entity specifications have no monitor, hence no flag forms.
    void SetEntitySpecValue(int id, EntitySpec* v);
    void SetEntitySpecVarValue(int id, EntitySpec* v);
    void SetEntitySpecConstValue(int id, EntitySpec* v);
    EntitySpec* GetEntitySpecValue(int id);
    EntitySpec* GetEntitySpecVarValue(int id);
    EntitySpec* GetEntitySpecConstValue(int id) const;

    // Texts are copied by the attribute; the getters return the attribute's
    // own text (or its when-get body's), which the caller does not free.
    void SetStringValue(int id, const char* v);
    void SetStringValue(int id, const char* v, int flag);
    void SetStringVarValue(int id, const char* v);
    void SetStringVarValue(int id, const char* v, int flag);
    void SetStringConstValue(int id, const char* v);
    char* GetStringValue(int id);
    char* GetStringValue(int id, int flag);
    char* GetStringVarValue(int id);
    char* GetStringVarValue(int id, int flag);
    char* GetStringConstValue(int id) const;

    // Set a numeric attribute (variable first) of another numeric type,
    // converting the value; label "set cast value". An int goes to INT, FLOAT
    // and DOUBLE; a float to FLOAT and DOUBLE; a double to FLOAT (rounded)
    // and DOUBLE.
    void SetIntCastValue(int id, int v);
    void SetFloatCastValue(int id, float v);
    void SetDoubleCastValue(int id, double v);

    // Change an INT variable by 1 or by n (no constant form); the flag 0
    // bypasses the monitor.
    void IncrValue(int id);
    void IncrValue(int id, int flag);
    void DecrValue(int id);
    void DecrValue(int id, int flag);
    void IncreaseIntValue(int id, int n);
    void IncreaseIntValue(int id, int n, int flag);
    void DecreaseIntValue(int id, int n);
    void DecreaseIntValue(int id, int n, int flag);

    // --- typed access to table attributes: whole values ----------------------------------
    // A write hands the table itself to the attribute, which keeps it as its
    // value (what it does with the table it held is its class's rule); a
    // read returns the table held, not a copy. The flag forms reaching a
    // constant print the notice, with no flush.
    void SetIntDomainValue(int id, Tableau<IntInterval*>* t);
    void SetIntDomainValue(int id, Tableau<IntInterval*>* t, int flag);
    void SetIntDomainVarValue(int id, Tableau<IntInterval*>* t);
    void SetIntDomainVarValue(int id, Tableau<IntInterval*>* t, int flag);
    void SetIntDomainConstValue(int id, Tableau<IntInterval*>* t);
    Tableau<IntInterval*>* GetIntDomainValue(int id);
    Tableau<IntInterval*>* GetIntDomainValue(int id, int flag);
    Tableau<IntInterval*>* GetIntDomainVarValue(int id);
    Tableau<IntInterval*>* GetIntDomainVarValue(int id, int flag);
    Tableau<IntInterval*>* GetIntDomainConstValue(int id) const;

    void SetFloatDomainValue(int id, Tableau<FloatInterval*>* t);
    void SetFloatDomainValue(int id, Tableau<FloatInterval*>* t, int flag);
    void SetFloatDomainVarValue(int id, Tableau<FloatInterval*>* t);
    void SetFloatDomainVarValue(int id, Tableau<FloatInterval*>* t, int flag);
    void SetFloatDomainConstValue(int id, Tableau<FloatInterval*>* t);
    Tableau<FloatInterval*>* GetFloatDomainValue(int id);
    Tableau<FloatInterval*>* GetFloatDomainValue(int id, int flag);
    Tableau<FloatInterval*>* GetFloatDomainVarValue(int id);
    Tableau<FloatInterval*>* GetFloatDomainVarValue(int id, int flag);
    Tableau<FloatInterval*>* GetFloatDomainConstValue(int id) const;

    void SetDoubleDomainValue(int id, Tableau<DoubleInterval*>* t);
    void SetDoubleDomainValue(int id, Tableau<DoubleInterval*>* t, int flag);
    void SetDoubleDomainVarValue(int id, Tableau<DoubleInterval*>* t);
    void SetDoubleDomainVarValue(int id, Tableau<DoubleInterval*>* t, int flag);
    void SetDoubleDomainConstValue(int id, Tableau<DoubleInterval*>* t);
    Tableau<DoubleInterval*>* GetDoubleDomainValue(int id);
    Tableau<DoubleInterval*>* GetDoubleDomainValue(int id, int flag);
    Tableau<DoubleInterval*>* GetDoubleDomainVarValue(int id);
    Tableau<DoubleInterval*>* GetDoubleDomainVarValue(int id, int flag);
    Tableau<DoubleInterval*>* GetDoubleDomainConstValue(int id) const;

    // The texts of a table handed to a write become the attribute's.
    void SetStringTabValue(int id, Tableau<char*>* t);
    void SetStringTabValue(int id, Tableau<char*>* t, int flag);
    void SetStringTabVarValue(int id, Tableau<char*>* t);
    void SetStringTabVarValue(int id, Tableau<char*>* t, int flag);
    void SetStringTabConstValue(int id, Tableau<char*>* t);
    Tableau<char*>* GetStringTabValue(int id);
    Tableau<char*>* GetStringTabValue(int id, int flag);
    Tableau<char*>* GetStringTabVarValue(int id);
    Tableau<char*>* GetStringTabVarValue(int id, int flag);
    Tableau<char*>* GetStringTabConstValue(int id) const;

    void SetEntityTabValue(int id, Tableau<BasicEntity*>* t);
    void SetEntityTabValue(int id, Tableau<BasicEntity*>* t, int flag);
    void SetEntityTabVarValue(int id, Tableau<BasicEntity*>* t);
    void SetEntityTabVarValue(int id, Tableau<BasicEntity*>* t, int flag);
    void SetEntityTabConstValue(int id, Tableau<BasicEntity*>* t);
    Tableau<BasicEntity*>* GetEntityTabValue(int id);
    Tableau<BasicEntity*>* GetEntityTabValue(int id, int flag);
    Tableau<BasicEntity*>* GetEntityTabVarValue(int id);
    Tableau<BasicEntity*>* GetEntityTabVarValue(int id, int flag);
    Tableau<BasicEntity*>* GetEntityTabConstValue(int id) const;

    void SetDescValueSpecTabValue(int id, Tableau<DescValueSpec*>* t);
    void SetDescValueSpecTabValue(int id, Tableau<DescValueSpec*>* t, int flag);
    void SetDescValueSpecTabVarValue(int id, Tableau<DescValueSpec*>* t);
    void SetDescValueSpecTabVarValue(int id, Tableau<DescValueSpec*>* t, int flag);
    void SetDescValueSpecTabConstValue(int id, Tableau<DescValueSpec*>* t);
    Tableau<DescValueSpec*>* GetDescValueSpecTabValue(int id);
    Tableau<DescValueSpec*>* GetDescValueSpecTabValue(int id, int flag);
    Tableau<DescValueSpec*>* GetDescValueSpecTabVarValue(int id);
    Tableau<DescValueSpec*>* GetDescValueSpecTabVarValue(int id, int flag);
    Tableau<DescValueSpec*>* GetDescValueSpecTabConstValue(int id) const;

    // --- typed access to table attributes: elements ----------------------------------------
    // Appends [low, high] (variable first); BadIntervalBounds when low > high.
    void AddIntDomainValueElement(int id, int low, int high);
    void AddFloatDomainValueElement(int id, float low, float high);
    void AddDoubleDomainValueElement(int id, double low, double high);
    // The interval at index i of the table read by GetXDomainValue; null
    // without a table or for i outside it.
    IntInterval* GetIntDomainValueElement(int id, int i);
    IntInterval* GetIntDomainValueElement(int id, int i, int flag);
    FloatInterval* GetFloatDomainValueElement(int id, int i);
    FloatInterval* GetFloatDomainValueElement(int id, int i, int flag);
    DoubleInterval* GetDoubleDomainValueElement(int id, int i);
    DoubleInterval* GetDoubleDomainValueElement(int id, int i, int flag);

    // Takes s over (an allocated text, freed here): the attribute keeps its
    // own copy unless it holds an equal text.
    void AddStringValueElement(int id, char* s);
    // Frees the value table with its texts, unless it is also the default,
    // which keeps it; the attribute then holds no value table.
    void DepthDeleteStringTabValue(int id);

    // Entities are held by pointer, never deleted here. A variable runs its
    // monitor's hooks and records its value; the flag 0 (variables only)
    // runs no hook and records nothing.
    void AddEntityValueElement(int id, BasicEntity* e);
    void AddEntityValueElement(int id, BasicEntity* e, int flag);
    void AddEntityValueElements(int id, Tableau<BasicEntity*>* t);
    void RemoveEntityValueElement(int id, BasicEntity* e);
    void ClearEntityTabValues(int id);

    // Value specifications are held by pointer. The constant appends even a
    // specification it holds, the variable adds it once.
    void AddDescValueSpecValueElement(int id, DescValueSpec* s);
    void AddDescValueSpecValueElement(int id, DescValueSpec* s, int flag);
    void AddDescValueSpecValueElements(int id, Tableau<DescValueSpec*>* t);
    void RemoveDescValueSpecValueElement(int id, DescValueSpec* s);
    void ClearDescValueSpecTabValues(int id);

    // --- typed access to number tables (constants only) -------------------------------------
    // The forms without Const look among the constants alone and report an
    // absent one as InexistantDescriptor; the Const forms report as
    // GetConstantDescriptor does. Element reads outside the table end the
    // run through TabIndexOutOfRange.
    void SetIntTabValue(int id, Tableau<int>* t);
    void SetIntTabConstValue(int id, Tableau<int>* t);
    Tableau<int>* GetIntTabValue(int id) const;
    Tableau<int>* GetIntTabConstValue(int id) const;
    void SetIntValueElement(int id, int i, int v);
    void SetIntConstValueElement(int id, int i, int v);
    int GetIntValueElement(int id, int i) const;
    int GetIntConstValueElement(int id, int i) const;

    void SetFloatTabValue(int id, Tableau<float>* t);
    void SetFloatTabConstValue(int id, Tableau<float>* t);
    Tableau<float>* GetFloatTabValue(int id) const;
    Tableau<float>* GetFloatTabConstValue(int id) const;
    void SetFloatValueElement(int id, int i, float v);
    void SetFloatConstValueElement(int id, int i, float v);
    float GetFloatValueElement(int id, int i) const;
    float GetFloatConstValueElement(int id, int i) const;

    void SetDoubleTabValue(int id, Tableau<double>* t);
    void SetDoubleTabConstValue(int id, Tableau<double>* t);
    Tableau<double>* GetDoubleTabValue(int id) const;
    Tableau<double>* GetDoubleTabConstValue(int id) const;
    void SetDoubleValueElement(int id, int i, double v);
    void SetDoubleConstValueElement(int id, int i, double v);
    double GetDoubleValueElement(int id, int i) const;
    double GetDoubleConstValueElement(int id, int i) const;

    // Appends v to the constant (variable first, through GetDescriptor); an
    // id that a variable carries gets a line on standard output and nothing
    // is added.
    void AddIntValueElement(int id, int v);
    void AddFloatValueElement(int id, float v);
    void AddDoubleValueElement(int id, double v);
    // Empties the FLOAT_TAB constant's table (variable first: a variable
    // with that id is of another value type).
    void ClearFloatTabValues(int id);

private:
    // AddDTS2EntityInstOSIfNew for an entity with an output record.
    void EquipForOutput(Descriptor* d);
    // The slot of id in a position table, -9 outside it.
    // The slot of id in the constants' or the variables' table, -9 for none:
    // the layout's tables read through the addresses and sizes kept here,
    // so that a lookup makes one read beyond the entity.
    int ConstantSlot(int id) const
    {
        return static_cast<unsigned>(id) < static_cast<unsigned>(mConstantCount) ? mConstantSlots[id] : -9;
    }
    int VariableSlot(int id) const
    {
        return static_cast<unsigned>(id) < static_cast<unsigned>(mVariableCount) ? mVariableSlots[id] : -9;
    }
    // Moves the entity to layout, which it holds already.
    void TakeLayout(DescriptorLayout* layout)
    {
        mConstantSlots = layout->Slots();
        mConstantCount = layout->ConstantCount();
        mVariableSlots = mConstantSlots + mConstantCount;
        mVariableCount = layout->VariableCount();
    }

    // The hot path of the typed access: the descriptor of id by two indexed
    // reads, inline, the reporting lookups being called only when the slot
    // is empty.
    VariableDescriptor* FindVariable(int id) const
    {
        int slot = VariableSlot(id);
        return slot >= 0 ? mVariableDescriptorTab[slot] : GetVariableDescriptor(id);
    }
    ConstantDescriptor* FindConstant(int id) const
    {
        int slot = ConstantSlot(id);
        return slot >= 0 ? mConstantDescriptorTab[slot] : GetConstantDescriptor(id);
    }
    // The descriptor the forms without Var or Const reach: the variable of
    // id, else the constant; InexistantDescriptor when neither.
    Descriptor* FindVariableFirst(int id) const
    {
        int slot = VariableSlot(id);
        if (slot >= 0)
            return mVariableDescriptorTab[slot];
        slot = ConstantSlot(id);
        if (slot >= 0)
            return mConstantDescriptorTab[slot];
        InexistantDescriptor(this, id, "");
    }
    // The descriptor, checked against the family's value type (label op).
    Descriptor* Checked(Descriptor* d, ValueTypeId type, const char* op) const
    {
        if (d->ClassType() != type)
            BadType(d, op);
        return d;
    }
    [[noreturn]] void BadType(Descriptor* d, const char* op) const;

    // The typed families, written once (DescriptedEntity.cpp).
    template <class F>
    void SetFirst(int id, typename F::Value v, int flag, bool hasFlag);
    template <class F>
    void SetVar(int id, typename F::Value v, int flag);
    template <class F>
    void SetConst(int id, typename F::Value v);
    template <class F>
    typename F::Value GetFirst(int id, int flag, bool hasFlag);
    template <class F>
    typename F::Value GetVar(int id, int flag, const char* op);
    template <class F>
    typename F::Value GetConst(int id) const;
    template <class V>
    void SetCast(int id, V v);
    // The table families' shared parts (DescriptedEntity.cpp).
    template <class F>
    typename F::Element GetDomainElement(typename F::Value t, int i);
    template <class F>
    void AddDomainElement(int id, typename F::Bound low, typename F::Bound high);
    template <class F>
    typename F::Constant* NumberTab(int id, bool constOnly, const char* op) const;
    template <class F>
    void AddNumber(int id, typename F::Element v);
    // The constant of id among the constants alone; InexistantDescriptor
    // when there is none.
    ConstantDescriptor* FindConstantOnly(int id) const
    {
        int slot = ConstantSlot(id);
        if (slot < 0)
            InexistantDescriptor(this, id, "");
        return mConstantDescriptorTab[slot];
    }
    void ChangeIntBy(int id, int delta, int flag, const char* op);

    // Add, equip and own d in one table.
    void AddDescriptor(Descriptor* d, DescriptorSubclassId subclass);
    // The copy constructors' common part, after the BasicEntity part.
    void CopyDescriptorsOf(DescriptedEntity const& source);
    // AddDescriptor for a fresh copy of a descriptor, without the move to the
    // next layout.
    void AppendCopy(Descriptor* d, DescriptorSubclassId subclass);
    // Moves the entity to the layout of its tables as they are, walked from
    // the root in table order (constants, then variables).
    void WalkLayout();
    // The layout of a copy once its tables are full: the one the source's
    // layout remembers for a whole copy, else walked (and remembered).
    void TakeCopiedLayout(DescriptedEntity const& source, bool whole);
    // The descriptor-less part of every constructor.
    void InitTables();
    // Whether a final-value output of this entity lists the descriptor name
    // (never without an output record: that test is inline).
    bool FinalValueAsked(const char* name) const
    {
        return GetEntityInstanceOS() != nullptr && FinalValueListed(name);
    }
    bool FinalValueListed(const char* name) const;
    // Destructor steps: record and delete one descriptor.
    void RecordAndDeleteConstant(ConstantDescriptor* d);
    void RecordAndDeleteVariable(VariableDescriptor* d);
    // The copy of the values of one subclass's descriptors of source
    // (CopyDescriptorValuesFrom).
    template <class D>
    void CopyValuesOfSubclass(DescriptedEntity* source, Tableau<D*> const& table, DescriptorLayout const* layout);
    // Compare the sorting descriptor's values: -1, 0 or 1.
    int CompareForSorting(DescriptedEntity& other);

    DescriptorTable<ConstantDescriptor> mConstantDescriptorTab; // owned, in order of addition
    DescriptorTable<VariableDescriptor> mVariableDescriptorTab; // owned, in order of addition
    // The layout is not kept apart: its slots follow it in its block
    // (DescriptorLayout::Slots), so the slots' address names it, and an
    // entity is a pointer smaller.
    DescriptorLayout* Layout() const
    {
        return reinterpret_cast<DescriptorLayout*>(const_cast<int*>(mConstantSlots)) - 1;
    }

    const int* mConstantSlots;                           // the layout's tables (held: Layout())
    const int* mVariableSlots;
    int mConstantCount;                                  //   and their sizes
    int mVariableCount;
    int mIsEngineManaged;                                // 0 unless set; specifications skip such entities
    int mDescIdForSorting;                               // descriptor compared by < and >; -9 until set
};

#endif
