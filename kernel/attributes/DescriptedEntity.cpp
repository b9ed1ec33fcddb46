/*
 * Implements an entity that owns two tables of typed attributes, constants and variables, reached
 * by integer id or by name. A reference-held DescriptorLayout maps ids to table slots, so adding a
 * descriptor also moves the entity to another layout. The typed accessors are thin members over a
 * few templates that look a descriptor up, check its value type and cast it to the class named by
 * a family struct. Copying clones the descriptors and then adopts a layout for them; destruction
 * records the values that outputs ask for, then deletes the descriptors and gives the layout back.
 */
#include "kernel/attributes/DescriptedEntity.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/MDescOSParticipation.h"
#include "kernel/io/MultipleDescriptorOS.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "platform/Prefetch.h"

namespace {

// The typed families of scalar access: what the forms of one family hand to
// the typed descriptors, their labels and the notices of the flag forms on a
// constant.
struct IntFamily {
    using Value = int;
    using Constant = IntConstantDescriptor;
    using Variable = IntVariableDescriptor;
    // The type id handed to Checked before any cast to Constant or Variable; it has to agree with
    // those two classes, because the casts are static and test nothing themselves.
    static constexpr ValueTypeId kType = INT;
    static constexpr const char* kSetLabel = "set int value";
    static constexpr const char* kGetLabel = "get int value";
    // The tail starts with a closing parenthesis because ConstantFlagNotice prints it right after
    // the id, which itself follows the "(id=" that ends the head.
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, int, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetIntValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
    // Whether the notice's leading line break flushes standard output.
    static constexpr bool kSetNoticeFlushes = false;
    static constexpr bool kGetNoticeFlushes = true;
    // Selects at compile time, in SetVariable and GetVariable, the call that takes a flag.
    static constexpr bool kHasFlag = true;
};

// The families share one shape, since SetFirst, SetVar, SetConst, GetFirst, GetVar and GetConst
// read these names from their template argument. A new scalar family has to supply each of them,
// even those it has no use for at run time.
struct FloatFamily {
    using Value = float;
    using Constant = FloatConstantDescriptor;
    using Variable = FloatVariableDescriptor;
    static constexpr ValueTypeId kType = FLOAT;
    static constexpr const char* kSetLabel = "set float value";
    static constexpr const char* kGetLabel = "get float value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, float, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetFloatValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
    static constexpr bool kSetNoticeFlushes = true;
    // The two flush settings are separate because they differ within some families: IntFamily
    // flushes for the get notice only, DoubleFamily for the set notice only.
    static constexpr bool kGetNoticeFlushes = true;
    static constexpr bool kHasFlag = true;
};

struct DoubleFamily {
    using Value = double;
    using Constant = DoubleConstantDescriptor;
    using Variable = DoubleVariableDescriptor;
    static constexpr ValueTypeId kType = DOUBLE;
    static constexpr const char* kSetLabel = "set double value";
    static constexpr const char* kGetLabel = "get double value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, double, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetDoubleValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
    static constexpr bool kSetNoticeFlushes = true;
    static constexpr bool kGetNoticeFlushes = false;
    static constexpr bool kHasFlag = true;
};

// The value is a plain pointer to the entity; nothing in the accessors of this family copies the
// entity or takes it over.
struct EntityFamily {
    using Value = BasicEntity*;
    using Constant = EntityConstantDescriptor;
    using Variable = EntityVariableDescriptor;
    static constexpr ValueTypeId kType = P_ENTITY;
    static constexpr const char* kSetLabel = "set Entity value";
    static constexpr const char* kGetLabel = "get Entity value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, Entity*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetEntityValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
    static constexpr bool kSetNoticeFlushes = true;
    static constexpr bool kGetNoticeFlushes = true;
    static constexpr bool kHasFlag = true;
};

// The entity-specification attributes have no monitor: no flag forms, so no
// notices.
struct EntitySpecFamily {
    using Value = EntitySpec*;
    using Constant = EntitySpecConstantDescriptor;
    using Variable = EntitySpecVariableDescriptor;
    static constexpr ValueTypeId kType = P_ENTITYSPEC;
    static constexpr const char* kSetLabel = "set EntitySpec value";
    static constexpr const char* kGetLabel = "get EntitySpec value";
    // Still has to exist: SetFirst names F::kSetNotice in its body whatever hasFlag holds, because
    // hasFlag is a run-time argument. The EntitySpec members pass false for it, so the text is not
    // printed.
    static constexpr const char* kSetNotice = "";
    static constexpr const char* kGetNotice = "";
    static constexpr bool kSetNoticeFlushes = true;
    static constexpr bool kGetNoticeFlushes = true;
    // With false, SetVariable and GetVariable call the forms without a flag, and the 1 that the
    // EntitySpec members pass is dropped there.
    static constexpr bool kHasFlag = false;
};

// Value is char* although the public setters take const char*, which is why those setters cast the
// const away before they enter the templates.
struct StringFamily {
    using Value = char*;
    using Constant = StringConstantDescriptor;
    using Variable = StringVariableDescriptor;
    static constexpr ValueTypeId kType = STRING;
    static constexpr const char* kSetLabel = "set string value";
    static constexpr const char* kGetLabel = "get String value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, char*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetStringValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
    static constexpr bool kSetNoticeFlushes = true;
    static constexpr bool kGetNoticeFlushes = true;
    static constexpr bool kHasFlag = true;
};

// Ends in an open "(id=": ConstantFlagNotice completes it with the number and the family's tail.
const char* const kSetNoticeHead =
    "!!! attention !!! Affectation de valeur à un descripteur constant (id=";
const char* const kGetNoticeHead = "!!! attention !!! Accès à la valeur à un descripteur constant (id=";

// The notice of a flag form that reached a constant.
void ConstantFlagNotice(bool flushes, const char* head, int id, const char* tail)
{
    // The line break comes before the notice and the tails end without one, so whatever is printed
    // next continues on the notice's line unless it begins with a break of its own.
    fputs("\n", stdout);
    if (flushes)
        fflush(stdout);
    // For id 7 set through the int flag form, the line ends "(id=7), avec SetValue(DescriptorId,
    // int, Boolean) ..." followed by the rest of the tail.
    printf("%s%d%s", head, id, tail);
}

// A new constant of d's typed class, made by its copy constructor; null for
// a value type that is not copied or has no class here.
ConstantDescriptor* CopyConstantDescriptor(ConstantDescriptor const* d)
{
    // The static_cast in each case is valid only because ClassType() names the real class of d. A
    // new constant class needs a case here and in DeleteConstantDescriptor, and its type id must
    // be returned by that class alone.
    switch (d->ClassType()) {
    case INT:
        return new IntConstantDescriptor(*static_cast<IntConstantDescriptor const*>(d));
    case FLOAT:
        return new FloatConstantDescriptor(*static_cast<FloatConstantDescriptor const*>(d));
    case DOUBLE:
        return new DoubleConstantDescriptor(*static_cast<DoubleConstantDescriptor const*>(d));
    case STRING:
        return new StringConstantDescriptor(*static_cast<StringConstantDescriptor const*>(d));
    case P_ENTITY:
        return new EntityConstantDescriptor(*static_cast<EntityConstantDescriptor const*>(d));
    case ENTITY_TAB:
        return new EntityTabConstantDescriptor(*static_cast<EntityTabConstantDescriptor const*>(d));
    case INTDOMAIN:
        return new IntDomainConstantDescriptor(*static_cast<IntDomainConstantDescriptor const*>(d));
    case FLOATDOMAIN:
        return new FloatDomainConstantDescriptor(*static_cast<FloatDomainConstantDescriptor const*>(d));
    case DOUBLEDOMAIN:
        return new DoubleDomainConstantDescriptor(*static_cast<DoubleDomainConstantDescriptor const*>(d));
    case STRING_TAB:
        return new StringTabConstantDescriptor(*static_cast<StringTabConstantDescriptor const*>(d));
    case INT_TAB:
        return new IntTabConstantDescriptor(*static_cast<IntTabConstantDescriptor const*>(d));
    case FLOAT_TAB:
        return new FloatTabConstantDescriptor(*static_cast<FloatTabConstantDescriptor const*>(d));
    case DOUBLE_TAB:
        return new DoubleTabConstantDescriptor(*static_cast<DoubleTabConstantDescriptor const*>(d));
    // Null tells CopyDescriptorsOf that a descriptor was left out. It then clears its whole flag,
    // and the copy builds a layout of its own instead of sharing the remembered one.
    default:
        // P_ENTITYSPEC and DESCVALUESPEC_TAB are not copied.
        return nullptr;
    }
}

// Destroys a constant as its typed class.
void DeleteConstantDescriptor(ConstantDescriptor* d)
{
    // Deleting through the typed pointer runs the destructor of the real class. Fifteen types are
    // handled here against thirteen in CopyConstantDescriptor, since P_ENTITYSPEC and
    // DESCVALUESPEC_TAB constants can be owned by an entity though they are not copied.
    switch (d->ClassType()) {
    case INT:
        delete static_cast<IntConstantDescriptor*>(d);
        break;
    case FLOAT:
        delete static_cast<FloatConstantDescriptor*>(d);
        break;
    case DOUBLE:
        delete static_cast<DoubleConstantDescriptor*>(d);
        break;
    case STRING:
        delete static_cast<StringConstantDescriptor*>(d);
        break;
    case P_ENTITY:
        delete static_cast<EntityConstantDescriptor*>(d);
        break;
    case ENTITY_TAB:
        delete static_cast<EntityTabConstantDescriptor*>(d);
        break;
    case P_ENTITYSPEC:
        delete static_cast<EntitySpecConstantDescriptor*>(d);
        break;
    case INTDOMAIN:
        delete static_cast<IntDomainConstantDescriptor*>(d);
        break;
    case FLOATDOMAIN:
        delete static_cast<FloatDomainConstantDescriptor*>(d);
        break;
    case DOUBLEDOMAIN:
        delete static_cast<DoubleDomainConstantDescriptor*>(d);
        break;
    case STRING_TAB:
        delete static_cast<StringTabConstantDescriptor*>(d);
        break;
    case DESCVALUESPEC_TAB:
        delete static_cast<DescValueSpecTabConstantDescriptor*>(d);
        break;
    case INT_TAB:
        delete static_cast<IntTabConstantDescriptor*>(d);
        break;
    case FLOAT_TAB:
        delete static_cast<FloatTabConstantDescriptor*>(d);
        break;
    case DOUBLE_TAB:
        delete static_cast<DoubleTabConstantDescriptor*>(d);
        break;
    default:
        break;
    }
}

// The variable's set and get: the monitored form or, with the flag 0, the
// unmonitored one; a family without flag forms (EntitySpec) has one form.
template <class F>
void SetVariable(Descriptor* d, typename F::Value v, int flag)
{
    // The branch not chosen is discarded without being instantiated, so a variable class whose
    // family has kHasFlag false does not need a two-argument SetValue in order to compile.
    if constexpr (F::kHasFlag)
        static_cast<typename F::Variable*>(d)->SetValue(v, flag);
    else
        static_cast<typename F::Variable*>(d)->SetValue(v);
}

// The reading counterpart of SetVariable, with the same compile-time choice. The caller must have
// checked that d is a variable of the family's type, as the cast relies on it.
template <class F>
typename F::Value GetVariable(Descriptor* d, int flag)
{
    if constexpr (F::kHasFlag)
        return static_cast<typename F::Variable*>(d)->GetValue(flag);
    else
        return static_cast<typename F::Variable*>(d)->GetValue();
}

// Three-way comparison of two numbers.
template <class V>
int Compare(V a, V b)
{
    // Only operator< of the values is used: 2 against 5 gives -1, 5 against 2 gives 1, and 3
    // against 3 gives 0. A NaN on either side fails both tests and so counts as equal to anything.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// --- construction and destruction ------------------------------------------------

void DescriptedEntity::InitTables()
{
    // An entity owns exactly one hold on the layout it names. TakeLayout does not add that hold,
    // so it is taken by hand before the shared empty layout is adopted; without it the later
    // Release would give back a hold nobody took.
    DescriptorLayout* empty = DescriptorLayout::Empty();
    empty->Hold();
    TakeLayout(empty);
    mIsEngineManaged = 0;
    // The same marker that GetDescriptor(const char*) reports when it has no id to give. A real
    // attribute id has to replace it before entities are compared, since CompareForSorting looks
    // the attribute up by this field.
    mDescIdForSorting = Z_INT_UNSIGNIFICANT;
}

DescriptedEntity::DescriptedEntity() : BasicEntity()
{
    // Comes before any descriptor is added, because AddDescriptor derives the next layout from the
    // current one and then releases it.
    InitTables();
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de l'entité avec descripteurs ", stdout);
        ReportAddress(this);
    }
    SetMetaClass(ZK_DESCRIPTED_ENTITY);
    // Runs while both tables are empty. The int form only forwards to the base class, and the
    // descriptors added below are offered to the output record one by one in AddDescriptor.
    AddInstanceToClass(0);
    mEntityType = 1;
    // A newly built entity starts with this constant at index 0 of the constant table and the
    // variable below at index 0 of the variable table. The copy constructors do not add them: a
    // copy receives clones of whatever its source holds.
    AddConstantDescriptor(new InstantAttribute(), 0);
    AddVariableDescriptor(new CurrentElementIndex(), 0);
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+ FIN Construction de l'entité avec descripteurs ", stdout);
        ReportAddress(this);
    }
}

// The four copy constructors differ only in the base constructor they forward to; the descriptors
// are cloned in the same way by CopyDescriptorsOf once the base part exists.
DescriptedEntity::DescriptedEntity(DescriptedEntity const& source) : BasicEntity(source)
{
    CopyDescriptorsOf(source);
}

// The depth concerns the base class alone. Descriptors are cloned by their own copy constructors
// whatever depth is given.
DescriptedEntity::DescriptedEntity(DescriptedEntity const& source, int depth) : BasicEntity(source, depth)
{
    CopyDescriptorsOf(source);
}

// The type of the second argument selects the overload: (e, true) comes here, while (e, 1) is an
// exact match for the depth form. Callers should pass a real bool when they mean the monitor flag.
DescriptedEntity::DescriptedEntity(DescriptedEntity const& source, bool monitorFlag)
    : BasicEntity(source, monitorFlag)
{
    CopyDescriptorsOf(source);
}

// Both settings go to the base constructor, and neither of them reaches CopyDescriptorsOf.
DescriptedEntity::DescriptedEntity(DescriptedEntity const& source, bool monitorFlag, int depth)
    : BasicEntity(source, monitorFlag, depth)
{
    CopyDescriptorsOf(source);
}

// Works in a fixed order: empty tables and layout, plain fields, clones of the constants and then
// the variables, and last a layout that fits the finished tables. Between the first clone and
// TakeCopiedLayout the layout lags behind the tables, so nothing in between should look an
// attribute up by id.
void DescriptedEntity::CopyDescriptorsOf(DescriptedEntity const& source)
{
    // Gives the copy a held empty layout of its own, which TakeCopiedLayout can later release like
    // any other. It also resets the two fields copied below, so it has to come before them.
    InitTables();
    if (g_ZK_TraceNewDelMode) {
        printf("\n++copy construction de DescriptedEntity %s ", source.ClassName());
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
    mIsEngineManaged = source.mIsEngineManaged;
    mDescIdForSorting = source.mDescIdForSorting;
    // The tables take the source's sizes at once: one pooled block each,
    // where growing by doubling took four or five for a dozen descriptors.
    mConstantDescriptorTab.Reserve(source.mConstantDescriptorTab.size());
    mVariableDescriptorTab.Reserve(source.mVariableDescriptorTab.size());
    // A hint that changes no result: the loops below read each source descriptor in full, and
    // asking for them all now lets the memory loads overlap.
    source.PrefetchDescriptors();
    // Each copy is added as AddConstantDescriptor and AddVariableDescriptor
    // add it, the layout aside: the copy takes the one its source's layout
    // remembers, or walks to it once all are in (TakeCopiedLayout).
    bool whole = true;
    // Clones are appended in the source's order. As long as none is left out, slot i of the copy
    // matches slot i of the source, which is what lets both follow the same id-to-slot mapping.
    for (int i = 0; i < source.mConstantDescriptorTab.size(); ++i) {
        ConstantDescriptor* copy = CopyConstantDescriptor(source.mConstantDescriptorTab[i]);
        if (copy != nullptr)
            AppendCopy(copy, CONSTANT);
        else
            whole = false;
    }
    // As for the constants, a null clone is skipped and marks the copy as not whole. Later
    // variables then move up: if slot 1 of three is left out, the source's slot 2 becomes slot 1
    // here.
    for (int i = 0; i < source.mVariableDescriptorTab.size(); ++i) {
        VariableDescriptor* copy = CopyVariableDescriptor(source.mVariableDescriptorTab[i]);
        if (copy != nullptr)
            AppendCopy(copy, VARIABLE);
        else
            whole = false;
    }
    // Has to follow both loops, because the layout may be rebuilt by reading the ids out of the
    // finished tables.
    TakeCopiedLayout(source, whole);
    // AppendCopy has already made this call for each clone. It is repeated here once the clones
    // are attached to this entity and the layout is final, and only when the entity has an output
    // record.
    if (GetEntityInstanceOS() != nullptr) {
        for (int i = 0; i < mConstantDescriptorTab.size(); ++i)
            AddDTS2EntityInstOSIfNew(mConstantDescriptorTab[i]);
        for (int i = 0; i < mVariableDescriptorTab.size(); ++i)
            AddDTS2EntityInstOSIfNew(mVariableDescriptorTab[i]);
    }
}

// Fetches only the two blocks of pointers. PrefetchDescriptors must read those blocks to find the
// descriptors, so calling this earlier spares it a wait on them.
void DescriptedEntity::PrefetchDescriptorTables() const
{
    __builtin_prefetch(mConstantDescriptorTab.Block());
    __builtin_prefetch(mVariableDescriptorTab.Block());
}

// Called before the copy loops and before the destruction loops, both of which visit the
// descriptors one after the other. It reads the pointer tables but does not dereference the
// descriptors itself.
void DescriptedEntity::PrefetchDescriptors() const
{
    // Two lines hold a descriptor's fields (80 to 128 bytes).
    for (int i = 0; i < mConstantDescriptorTab.size(); ++i)
        zk_prefetch::Lines(mConstantDescriptorTab[i], 2 * zk_prefetch::kLine);
    for (int i = 0; i < mVariableDescriptorTab.size(); ++i)
        zk_prefetch::Lines(mVariableDescriptorTab[i], 2 * zk_prefetch::kLine);
}

// Does the work of AddDescriptor except for the layout, which is left as it is. Walking the layout
// once at the end, or sharing a known one, replaces one layout step for each clone.
void DescriptedEntity::AppendCopy(Descriptor* d, DescriptorSubclassId subclass)
{
    // Tested before the clone enters a table, so that WalkLayout sees only the clones that came
    // before it, whose ids are not negative.
    if (d->ClassSymbol() < 0) {
        // Reported as the add reports it, on the layout of the copies before.
        WalkLayout();
        AddDescriptor(d, subclass);
        return;
    }
    // The index returned by AddIfNew can be dropped: a clone is a new object and goes to the end
    // of its table, and WalkLayout later takes the slot from that position.
    if (subclass == CONSTANT)
        mConstantDescriptorTab.AddIfNew(static_cast<ConstantDescriptor*>(d));
    else
        mVariableDescriptorTab.AddIfNew(static_cast<VariableDescriptor*>(d));
    AddDTS2EntityInstOSIfNew(d);
    // Attaches the clone to this entity when its copy constructor left it naming another one; the
    // test avoids a needless call otherwise.
    if (d->DescribedEntity() != this)
        d->DescribedEntity(this);
}

// Rebuilds the layout from the tables alone. With constants of ids 12 and 5 and one variable of id
// 7, the steps from the empty layout are constant 12 at slot 0, constant 5 at slot 1, then
// variable 7 at slot 0. The ids must not be negative; AppendCopy keeps such clones out of this
// path.
void DescriptedEntity::WalkLayout()
{
    // From the root, the path AddDescriptor takes through the tables' order.
    DescriptorLayout* layout = DescriptorLayout::Empty();
    // Makes the starting point owned like every later step, so the loops can release it in the
    // same way. If both tables are empty, this hold is the one the entity keeps.
    layout->Hold();
    for (int i = 0; i < mConstantDescriptorTab.size(); ++i) {
        // With returns a layout that is already held, so the previous one is released only after
        // it has served to find the next.
        DescriptorLayout* next = layout->With(CONSTANT, mConstantDescriptorTab[i]->ClassSymbol(), i);
        layout->Release();
        layout = next;
    }
    // Slots start again at 0 because variables have a table of their own; the subclass passed to
    // With keeps the two numberings apart.
    for (int i = 0; i < mVariableDescriptorTab.size(); ++i) {
        DescriptorLayout* next = layout->With(VARIABLE, mVariableDescriptorTab[i]->ClassSymbol(), i);
        layout->Release();
        layout = next;
    }
    // The old layout is given up only when the new one is complete. The hold gained from the last
    // step passes to the entity, so TakeLayout needs no further Hold.
    Layout()->Release();
    TakeLayout(layout);
}

// Gives the finished copy its layout, by the short way if the source's layout already remembers
// one for its copies, and otherwise by walking the tables. The entity ends with one hold in both
// cases.
void DescriptedEntity::TakeCopiedLayout(DescriptedEntity const& source, bool whole)
{
    // A whole copy's layout depends on its source's layout alone (the ids of
    // its tables in order); one that left a descriptor out, on the types too.
    DescriptorLayout* known = whole ? source.Layout()->CopyLayout() : nullptr;
    // The remembered layout still belongs to the source's layout, so this entity takes a hold of
    // its own. Holding before releasing matters when both are the same object, as it can be for an
    // entity without descriptors: its count then does not touch zero in between.
    if (known != nullptr) {
        known->Hold();
        Layout()->Release();
        TakeLayout(known);
        return;
    }
    WalkLayout();
    // The next whole copy from any entity that shares the source's layout can skip the walk. A
    // partial copy is not stored: with ids 3 and 4 where 3 is not copyable, 4 would land in slot
    // 0, while another source with the same ids and other types keeps it in slot 1.
    if (whole)
        source.Layout()->SetCopyLayout(Layout());
}

DescriptedEntity::~DescriptedEntity()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-Destruction de l'entité à descripteurs ", stdout);
        ReportAddress(this);
        fputs(" (pas de ses éléments)", stdout);
    }
    // Recording and deleting will read the descriptors one by one, so they are requested together
    // first.
    PrefetchDescriptors();
    // The pointers stay in the table while their descriptors are deleted; the tables are cleared
    // only after both loops, and nothing should read a slot again in the meantime.
    for (int i = 0; i < mConstantDescriptorTab.size(); ++i)
        RecordAndDeleteConstant(mConstantDescriptorTab[i]);
    for (int i = 0; i < mVariableDescriptorTab.size(); ++i)
        RecordAndDeleteVariable(mVariableDescriptorTab[i]);
    mConstantDescriptorTab.Clear();
    mVariableDescriptorTab.Clear();
    // Gives back the entity's single hold. Other entities with the same layout have holds of their
    // own and keep it alive.
    Layout()->Release();
    TakeLayout(DescriptorLayout::Empty()); // not held: nothing follows
}

// Records the value if the descriptor is marked as recorded, then deletes it. Afterwards d is
// gone, so the caller must not use the pointer left in its table.
void DescriptedEntity::RecordAndDeleteConstant(ConstantDescriptor* d)
{
    // A constant is recorded once, at the clock of its entity's creation.
    if (d->IsRecorded() != 0) {
        // Six value types are written out. Constants of the other types, such as intervals and
        // number tables, pass through default and are only deleted.
        switch (d->ClassType()) {
        case INT: {
            auto* c = static_cast<IntConstantDescriptor*>(d);
            c->RecordValue(mCreationClock, c->GetIntValue());
            break;
        }
        case FLOAT: {
            auto* c = static_cast<FloatConstantDescriptor*>(d);
            c->RecordValue(mCreationClock, c->GetFloatValue());
            break;
        }
        case DOUBLE: {
            auto* c = static_cast<DoubleConstantDescriptor*>(d);
            c->RecordValue(mCreationClock, c->GetDoubleValue());
            break;
        }
        case STRING: {
            auto* c = static_cast<StringConstantDescriptor*>(d);
            c->RecordValue(mCreationClock, c->GetStringValue());
            break;
        }
        case P_ENTITY: {
            auto* c = static_cast<EntityConstantDescriptor*>(d);
            // The record receives a text obtained from the entity, not the pointer, so the entity
            // a constant refers to must still be usable when its holder is destroyed.
            c->RecordValue(mCreationClock, EntityNameOrEmpty(c->GetEntityValue()));
            break;
        }
        case ENTITY_TAB: {
            auto* c = static_cast<EntityTabConstantDescriptor*>(d);
            // The text is built and consumed within one statement, which keeps the characters
            // behind c_str() alive for the whole call even when the text is a temporary.
            c->RecordValue(mCreationClock, EntityTabRecordText(c->GetEntityTabValue(), true).c_str());
            break;
        }
        default:
            break;
        }
    }
    // Comes last because the recording above reads the value out of d. It also runs when nothing
    // was recorded.
    DeleteConstantDescriptor(d);
}

// Two different tests decide here. Numbers and texts depend on FinalValueAsked with the
// attribute's name and do not look at the recorded flag; entities and entity tables look at that
// flag alone. Unlike constants, variables pass no clock to RecordValue.
void DescriptedEntity::RecordAndDeleteVariable(VariableDescriptor* d)
{
    // A numeric or text variable listed by an output that keeps final values
    // only is recorded with its last value, read through its monitor; an
    // entity or entity-table variable is recorded once more while its
    // recorded flag is set.
    switch (d->ClassType()) {
    case INT:
        // The test precedes the read on purpose: the getter may run the variable's monitor, and a
        // variable nobody wants a final value of should not trigger it.
        if (FinalValueAsked(d->ClassName())) {
            auto* v = static_cast<IntVariableDescriptor*>(d);
            v->RecordValue(v->GetIntValue());
        }
        break;
    case FLOAT:
        if (FinalValueAsked(d->ClassName())) {
            auto* v = static_cast<FloatVariableDescriptor*>(d);
            v->RecordValue(v->GetFloatValue());
        }
        break;
    case DOUBLE:
        if (FinalValueAsked(d->ClassName())) {
            auto* v = static_cast<DoubleVariableDescriptor*>(d);
            v->RecordValue(v->GetDoubleValue());
        }
        break;
    case STRING:
        if (FinalValueAsked(d->ClassName())) {
            auto* v = static_cast<StringVariableDescriptor*>(d);
            v->RecordValue(v->GetStringValue());
        }
        break;
    case P_ENTITY:
        // The recorded flag tested here is the one EquipForOutput sets from the output
        // specification.
        if (d->IsRecorded() != 0) {
            auto* v = static_cast<EntityVariableDescriptor*>(d);
            v->RecordValue(EntityNameOrEmpty(v->GetEntityValue()));
        }
        break;
    case ENTITY_TAB:
        if (d->IsRecorded() != 0) {
            auto* v = static_cast<EntityTabVariableDescriptor*>(d);
            v->RecordValue(EntityTabRecordText(v->GetEntityTabValue(), true).c_str());
        }
        break;
    default:
        break;
    }
    // Reached for each type, recorded or not; the value must have been read before this point.
    DeleteVariableDescriptor(d);
}

// Searches the outputs of this entity's specification for one that keeps final values and has a
// column called name. Without a record, a specification or a name the answer is false, so a
// variable of an entity without output is deleted unrecorded.
bool DescriptedEntity::FinalValueListed(const char* name) const
{
    EntityInstanceOS* record = GetEntityInstanceOS();
    if (record == nullptr || record->GetEntityOutputSpec() == nullptr || name == nullptr)
        return false;
    Liste<MultipleDescriptorOS*> writers = record->GetEntityOutputSpec()->GetMultipleDescriptorsData();
    for (writers.go_head(); writers.is_current_in(); writers.go_next()) {
        MultipleDescriptorOS* m = writers.current();
        // The value 1 marks an output that keeps final values only; those with another setting are
        // skipped together with their columns.
        if (m->GetAllOrFinal() != 1)
            continue;
        Liste<DescriptorOS*> columns = m->GetDescriptorsData();
        for (columns.go_head(); columns.is_current_in(); columns.go_next()) {
            const char* n = columns.current()->GetDescName();
            // Unnamed columns cannot match and are passed over, which also keeps null away from
            // strcmp. One match is enough, so the search stops there.
            if (n != nullptr && strcmp(n, name) == 0)
                return true;
        }
    }
    return false;
}

// --- adding and equipping ------------------------------------------------------------

void DescriptedEntity::AddConstantDescriptor(Descriptor* d)
{
    AddDescriptor(d, CONSTANT);
}

// Checks the subclass before it marks the descriptor, so that a constant table is not asked to
// take a variable with its private mark already changed. AddDescriptor tests again because the
// form without isPrivate goes there directly.
void DescriptedEntity::AddConstantDescriptor(Descriptor* d, int isPrivate)
{
    if (d->Subclass() != CONSTANT)
        BadDescriptorTypeWhenAdd(this, d);
    d->SetIsPrivate(isPrivate);
    AddDescriptor(d, CONSTANT);
}

void DescriptedEntity::AddVariableDescriptor(Descriptor* d)
{
    AddDescriptor(d, VARIABLE);
}

// The counterpart for variables, with the same order: check, mark, add.
void DescriptedEntity::AddVariableDescriptor(Descriptor* d, int isPrivate)
{
    if (d->Subclass() != VARIABLE)
        BadDescriptorTypeWhenAdd(this, d);
    d->SetIsPrivate(isPrivate);
    AddDescriptor(d, VARIABLE);
}

// Each descriptor enters through here, or through AppendCopy when an entity is copied. Three
// things have to stay in step: the descriptor's place in its table, the layout that leads from its
// id to that place, and the entity the descriptor says it describes.
void DescriptedEntity::AddDescriptor(Descriptor* d, DescriptorSubclassId subclass)
{
    // The static casts to ConstantDescriptor and VariableDescriptor below rest on this test.
    if (d->Subclass() != subclass)
        BadDescriptorTypeWhenAdd(this, d);
    // The slot names d's own index, so that adding again a descriptor the
    // table holds makes its id name it again.
    // A negative id (a descriptor built without one holds -9) has no slot:
    // the position table's refusal is reported like every guarded index.
    int index;
    if (subclass == CONSTANT) {
        auto* c = static_cast<ConstantDescriptor*>(d);
        index = mConstantDescriptorTab.AddIfNew(c);
    } else {
        auto* v = static_cast<VariableDescriptor*>(d);
        index = mVariableDescriptorTab.AddIfNew(v);
    }
    int id = d->ClassSymbol();
    if (id < 0)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE,
                           subclass == CONSTANT ? "DescriptedEntity::AddConstantDescriptor"
                                                : "DescriptedEntity::AddVariableDescriptor",
                           Layout()->Count(subclass), Layout(), id, true);
    // Say descriptor A with id 5 has index 0 and B, also with id 5, is added at index 1: the id
    // then leads to slot 1. Adding A again finds it at index 0, and the id leads back to slot 0.
    // Both stay in the table throughout.
    DescriptorLayout* next = Layout()->With(subclass, id, index);
    // The old layout is released only after With has used it, and the new one arrives already
    // held.
    Layout()->Release();
    TakeLayout(next);
    AddDTS2EntityInstOSIfNew(d);
    // A descriptor describes one entity; the test skips the call when it already names this one.
    if (d->DescribedEntity() != this)
        d->DescribedEntity(this);
}

// Matches the descriptor by name with the columns of the entity's output specification, gives it a
// time series where an output needs one, and sets its recorded flag. It does nothing when the
// entity has no record or specification, or the descriptor no name.
void DescriptedEntity::EquipForOutput(Descriptor* d)
{
    EntityInstanceOS* record = GetEntityInstanceOS();
    if (record == nullptr || record->GetEntityOutputSpec() == nullptr)
        return;
    const char* name = d->ClassName();
    if (name == nullptr)
        return;
    // The loop does not stop at the first match, so several columns of the same name are each
    // processed and each receives the type.
    Liste<DescriptorOS*> outputs = record->GetEntityOutputSpec()->GetDescriptorsData();
    for (outputs.go_head(); outputs.is_current_in(); outputs.go_next()) {
        DescriptorOS* od = outputs.current();
        if (od->GetDescName() == nullptr || strcmp(od->GetDescName(), name) != 0)
            continue;
        Liste<MDescOSParticipation*> participations = od->GetMDescOSParticipationList();
        for (participations.go_head(); participations.is_current_in(); participations.go_next()) {
            MultipleDescriptorOS* m = participations.current()->GetMDescOS();
            // An output that is neither saved nor recorded needs no series and leaves the
            // descriptor's flag as it was.
            if (m->IsSaved() == 0 && m->IsRecorded() == 0)
                continue;
            // The record keeps one series for a name, so a second output asking for the same
            // attribute creates none. The new series is handed to the record and also linked to d;
            // if one exists already, d is not given a series here.
            if (record->ExistsDTS(name) == 0) {
                DescTimeSeries* series = new DescTimeSeries(od);
                record->AddDescTimeSeries(series);
                d->SetDescTimeSeries(series);
            }
            // A recorded output gives 1 whatever it keeps; one that is only saved gives 1 if
            // GetAllOrFinal() is 0 and 0 if it is 1, since final values are left to the
            // destructor. Each output passing the test above overwrites the flag, so the last one
            // decides.
            d->IsRecorded(m->IsRecorded() != 0 || m->GetAllOrFinal() == 0 ? 1 : 0);
        }
        // Done for a matching column even if none of its outputs is saved or recorded, so the
        // column still learns the value type.
        od->SetDescType(d->ClassType());
    }
}

// The base class goes first, and only afterwards is the output record looked at. Descriptors added
// before that moment are then offered to the record in one sweep; later ones are offered as they
// are added.
void DescriptedEntity::AddInstanceToClass()
{
    BasicEntity::AddInstanceToClass();
    if (GetEntityInstanceOS() == nullptr)
        return;
    for (int i = 0; i < mConstantDescriptorTab.size(); ++i)
        AddDTS2EntityInstOSIfNew(mConstantDescriptorTab[i]);
    for (int i = 0; i < mVariableDescriptorTab.size(); ++i)
        AddDTS2EntityInstOSIfNew(mVariableDescriptorTab[i]);
}

// Does not sweep the descriptors as the form without an argument does. The constructor calls it
// while the tables are still empty.
void DescriptedEntity::AddInstanceToClass(int flag)
{
    BasicEntity::AddInstanceToClass(flag);
}

// --- lookups ---------------------------------------------------------------------------

ConstantDescriptor* DescriptedEntity::GetConstantDescriptor(int id) const
{
    // Two failures are told apart: an id at or beyond the count is reported as no descriptor at
    // all, while an id below it without a slot is reported as not being a constant of this entity.
    if (id >= mConstantCount)
        InexistantDescriptor(this, id, "");
    int slot = ConstantSlot(id);
    if (slot < 0)
        InexistantConstantDescriptor(this, id);
    return mConstantDescriptorTab[slot];
}

VariableDescriptor* DescriptedEntity::GetVariableDescriptor(int id) const
{
    // The same two reports as for constants, made against the variable side of the layout. The
    // count and the slots are separate for each subclass, so an id can pass here and fail there.
    if (id >= mVariableCount)
        InexistantDescriptor(this, id, "");
    int slot = VariableSlot(id);
    if (slot < 0)
        InexistantVariableDescriptor(this, id);
    return mVariableDescriptorTab[slot];
}

Descriptor* DescriptedEntity::GetDescriptor(int id) const
{
    // The result may be a constant or a variable, so callers look at Subclass() before they cast
    // it.
    return FindVariableFirst(id);
}

Descriptor* DescriptedEntity::GetDescriptor(const char* name) const
{
    // Variables are searched before constants, so a name used in both tables gives the variable.
    // This is a scan with strcmp over the tables, much slower than access by id and better kept
    // out of inner loops.
    for (int i = 0; i < mVariableDescriptorTab.size(); ++i) {
        const char* n = mVariableDescriptorTab[i]->ClassName();
        if (n != nullptr && name != nullptr && strcmp(n, name) == 0)
            return mVariableDescriptorTab[i];
    }
    for (int i = 0; i < mConstantDescriptorTab.size(); ++i) {
        const char* n = mConstantDescriptorTab[i]->ClassName();
        if (n != nullptr && name != nullptr && strcmp(n, name) == 0)
            return mConstantDescriptorTab[i];
    }
    // No value is returned after this call, so the function depends on the report not coming back.
    // A null name matches nothing above and is replaced before it is passed on.
    InexistantDescriptor(this, Z_INT_UNSIGNIFICANT, name != nullptr ? name : "");
}

// Answers 1 when the current value equals the default and 0 otherwise. The value is read with the
// typed getter, so asking this of a variable may run its monitor.
int DescriptedEntity::DefaultValueIsAssigned(int id) const
{
    Descriptor* d = FindVariableFirst(id);
    bool constant = d->Subclass() == CONSTANT;
    switch (d->ClassType()) {
    case INT:
        if (constant) {
            auto* c = static_cast<IntConstantDescriptor*>(d);
            return c->GetIntValue() == c->GetDefaultValue() ? 1 : 0;
        } else {
            auto* v = static_cast<IntVariableDescriptor*>(d);
            return v->GetIntValue() == v->GetDefaultValue() ? 1 : 0;
        }
    case FLOAT:
        if (constant) {
            auto* c = static_cast<FloatConstantDescriptor*>(d);
            // Floating values are compared exactly, without tolerance: a value that was computed
            // and differs from the default in its last bit gives 0, and a NaN does not even match
            // itself.
            return c->GetFloatValue() == c->GetDefaultValue() ? 1 : 0;
        } else {
            auto* v = static_cast<FloatVariableDescriptor*>(d);
            return v->GetFloatValue() == v->GetDefaultValue() ? 1 : 0;
        }
    case DOUBLE:
        if (constant) {
            auto* c = static_cast<DoubleConstantDescriptor*>(d);
            return c->GetDoubleValue() == c->GetDefaultValue() ? 1 : 0;
        } else {
            auto* v = static_cast<DoubleVariableDescriptor*>(d);
            return v->GetDoubleValue() == v->GetDefaultValue() ? 1 : 0;
        }
    case STRING: {
        // Both texts read as the typed getters give them (the variable's
        // through its when-get hook).
        const char* value = constant ? static_cast<StringConstantDescriptor*>(d)->GetStringValue()
                                     : static_cast<StringVariableDescriptor*>(d)->GetStringValue();
        const char* byDefault = constant ? static_cast<StringConstantDescriptor*>(d)->GetDefaultValue()
                                         : static_cast<StringVariableDescriptor*>(d)->GetDefaultValue();
        // A null value is replaced before strcmp, which must not be given a null pointer. The
        // default is passed as it is, so it has to point to a text.
        return strcmp(value != nullptr ? value : "", byDefault) == 0 ? 1 : 0;
    }
    case ENTITY_TAB:
    case INTDOMAIN:
    case FLOATDOMAIN:
    case DOUBLEDOMAIN:
    case DESCVALUESPEC_TAB:
    case STRING_TAB:
        // Six types share this report. The number tables are not among them: they go straight to
        // default and answer 0.
        DefaultValueNotSupported(this, id, d->ClassType());
    default:
        // An entity or entity-specification value has no default to match.
        return 0;
    }
}

// --- sorting -------------------------------------------------------------------------------

int DescriptedEntity::CompareForSorting(DescriptedEntity& other)
{
    // The attribute and its type are taken from this entity alone. The other entity is then read
    // with the same id and the same typed getter, so it needs an attribute of that id, subclass
    // and type, though its own mDescIdForSorting plays no part.
    int id = mDescIdForSorting;
    Descriptor* d = GetDescriptor(id);
    bool constant = d->Subclass() == CONSTANT;
    switch (d->ClassType()) {
    case INT:
        // Constants and variables are read by different getters. Those for variables are the
        // monitored forms, so a sort may run a variable's monitor at each comparison.
        return constant ? Compare(GetIntConstValue(id), other.GetIntConstValue(id))
                        : Compare(GetIntVarValue(id), other.GetIntVarValue(id));
    case FLOAT:
        return constant ? Compare(GetFloatConstValue(id), other.GetFloatConstValue(id))
                        : Compare(GetFloatVarValue(id), other.GetFloatVarValue(id));
    case DOUBLE:
        return constant ? Compare(GetDoubleConstValue(id), other.GetDoubleConstValue(id))
                        : Compare(GetDoubleVarValue(id), other.GetDoubleVarValue(id));
    // Texts, entities and tables have no order here and compare as equal: operator< then answers 0
    // and operator> answers 1 for any pair.
    default:
        return 0;
    }
}

int DescriptedEntity::operator<(DescriptedEntity& other)
{
    // With the values 2 and 5 this gives 1; with 5 and 2, or 5 and 5, it gives 0.
    return CompareForSorting(other) < 0 ? 1 : 0;
}

// Greater than or equal: equal values answer 1 here and 0 to operator<. The
// table sorts order through operator< alone, so they stay strict orders.
int DescriptedEntity::operator>(DescriptedEntity& other)
{
    return CompareForSorting(other) >= 0 ? 1 : 0;
}

// --- typed access ----------------------------------------------------------------------------

void DescriptedEntity::BadType(Descriptor* d, const char* op) const
{
    BadDescriptorValueType(this, d->ClassName(), op);
}

// The typed families' entry points and the family functions they call or
// jump to each start a 64-byte line of their own: a model calls them in its
// innermost loops, and their few instructions ran up to a sixth slower or
// faster as unrelated code moved them across a fetch boundary. Aligned,
// their time no longer depends on where the linker put them.
#define ZK_ATTRIBUTE_ENTRY __attribute__((aligned(64)))

// Serves the setters that accept a constant or a variable. The two last arguments are distinct:
// flag is the monitor choice, while hasFlag says whether the caller used the form that has such an
// argument. SetIntValue(id, v) passes 1 and false; SetIntValue(id, v, 0) passes 0 and true.
template <class F>
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetFirst(int id, typename F::Value v, int flag, bool hasFlag)
{
    // The type is checked before the branch, so both casts below can rely on it. The label is the
    // operation named if the type is wrong.
    Descriptor* d = Checked(FindVariableFirst(id), F::kType, F::kSetLabel);
    // The variable, nearly always: its path is the straight one.
    if (__builtin_expect(d->Subclass() == CONSTANT, 0)) {
        // A constant has no monitor to switch off, so the flag means nothing to it. The notice
        // says so, and the value is set all the same.
        if (hasFlag)
            ConstantFlagNotice(F::kSetNoticeFlushes, kSetNoticeHead, id, F::kSetNotice);
        static_cast<typename F::Constant*>(d)->SetValue(v);
    } else {
        SetVariable<F>(d, v, flag);
    }
}

// Serves the VarValue setters, which accept variables only; with no constant to expect it needs
// neither the subclass test nor a notice.
template <class F>
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetVar(int id, typename F::Value v, int flag)
{
    Descriptor* d = Checked(FindVariable(id), F::kType, F::kSetLabel);
    SetVariable<F>(d, v, flag);
}

// Serves the ConstValue setters. It takes no flag because constants have no monitored form.
template <class F>
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetConst(int id, typename F::Value v)
{
    Descriptor* d = Checked(FindConstant(id), F::kType, F::kSetLabel);
    static_cast<typename F::Constant*>(d)->SetValue(v);
}

// The reading twin of SetFirst. It is not a const member, unlike GetConst, since reading a
// variable may run its get hook and thereby change things.
template <class F>
ZK_ATTRIBUTE_ENTRY typename F::Value DescriptedEntity::GetFirst(int id, int flag, bool hasFlag)
{
    Descriptor* d = Checked(FindVariableFirst(id), F::kType, F::kGetLabel);
    if (__builtin_expect(d->Subclass() == CONSTANT, 0)) {
        if (hasFlag)
            ConstantFlagNotice(F::kGetNoticeFlushes, kGetNoticeHead, id, F::kGetNotice);
        // The flag is not used for a constant: after the notice the value is returned just as the
        // form without a flag would return it.
        return static_cast<typename F::Constant*>(d)->GetValue();
    }
    return GetVariable<F>(d, flag);
}

// The label is an argument here, not taken from the family, because one caller, the flag form of
// GetStringVarValue, reports under a text of its own.
template <class F>
ZK_ATTRIBUTE_ENTRY typename F::Value DescriptedEntity::GetVar(int id, int flag, const char* op)
{
    Descriptor* d = Checked(FindVariable(id), F::kType, op);
    return GetVariable<F>(d, flag);
}

// A constant's value is simply read, which is why this path and the members built on it can be
// const.
template <class F>
ZK_ATTRIBUTE_ENTRY typename F::Value DescriptedEntity::GetConst(int id) const
{
    Descriptor* d = Checked(FindConstant(id), F::kType, F::kGetLabel);
    return static_cast<typename F::Constant*>(d)->GetValue();
}

// The forms without a flag pass the flag 1: the monitored form.
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetIntValue(int id, int v) { SetFirst<IntFamily>(id, v, 1, false); }
// A flag of 0 sets the variable without running its monitor. If the id names a constant, the flag
// is ignored and a notice is printed.
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetIntValue(int id, int v, int flag) { SetFirst<IntFamily>(id, v, flag, true); }
// The Var forms save the test between constant and variable, at the price of accepting variables
// only.
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetIntVarValue(int id, int v) { SetVar<IntFamily>(id, v, 1); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetIntVarValue(int id, int v, int flag) { SetVar<IntFamily>(id, v, flag); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetIntConstValue(int id, int v) { SetConst<IntFamily>(id, v); }
ZK_ATTRIBUTE_ENTRY int DescriptedEntity::GetIntValue(int id) { return GetFirst<IntFamily>(id, 1, false); }
// Passing true for hasFlag is what distinguishes this from GetIntValue(id): even a flag of 1
// prints the notice on a constant.
ZK_ATTRIBUTE_ENTRY int DescriptedEntity::GetIntValue(int id, int flag) { return GetFirst<IntFamily>(id, flag, true); }
ZK_ATTRIBUTE_ENTRY int DescriptedEntity::GetIntVarValue(int id) { return GetVar<IntFamily>(id, 1, IntFamily::kGetLabel); }
ZK_ATTRIBUTE_ENTRY int DescriptedEntity::GetIntVarValue(int id, int flag)
{
    return GetVar<IntFamily>(id, flag, IntFamily::kGetLabel);
}
ZK_ATTRIBUTE_ENTRY int DescriptedEntity::GetIntConstValue(int id) const { return GetConst<IntFamily>(id); }

// The attribute has to be of type FLOAT; an int or double attribute is not converted to.
// SetFloatCastValue is the form that also accepts a double attribute.
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetFloatValue(int id, float v) { SetFirst<FloatFamily>(id, v, 1, false); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetFloatValue(int id, float v, int flag) { SetFirst<FloatFamily>(id, v, flag, true); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetFloatVarValue(int id, float v) { SetVar<FloatFamily>(id, v, 1); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetFloatVarValue(int id, float v, int flag) { SetVar<FloatFamily>(id, v, flag); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetFloatConstValue(int id, float v) { SetConst<FloatFamily>(id, v); }
ZK_ATTRIBUTE_ENTRY float DescriptedEntity::GetFloatValue(int id) { return GetFirst<FloatFamily>(id, 1, false); }
ZK_ATTRIBUTE_ENTRY float DescriptedEntity::GetFloatValue(int id, int flag) { return GetFirst<FloatFamily>(id, flag, true); }
ZK_ATTRIBUTE_ENTRY float DescriptedEntity::GetFloatVarValue(int id)
{
    return GetVar<FloatFamily>(id, 1, FloatFamily::kGetLabel);
}
ZK_ATTRIBUTE_ENTRY float DescriptedEntity::GetFloatVarValue(int id, int flag)
{
    return GetVar<FloatFamily>(id, flag, FloatFamily::kGetLabel);
}
ZK_ATTRIBUTE_ENTRY float DescriptedEntity::GetFloatConstValue(int id) const { return GetConst<FloatFamily>(id); }

// Only an attribute of type DOUBLE is accepted here. SetDoubleCastValue also writes to a float
// attribute, with the loss of precision that brings.
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetDoubleValue(int id, double v) { SetFirst<DoubleFamily>(id, v, 1, false); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetDoubleValue(int id, double v, int flag)
{
    SetFirst<DoubleFamily>(id, v, flag, true);
}
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetDoubleVarValue(int id, double v) { SetVar<DoubleFamily>(id, v, 1); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetDoubleVarValue(int id, double v, int flag) { SetVar<DoubleFamily>(id, v, flag); }
ZK_ATTRIBUTE_ENTRY void DescriptedEntity::SetDoubleConstValue(int id, double v) { SetConst<DoubleFamily>(id, v); }
ZK_ATTRIBUTE_ENTRY double DescriptedEntity::GetDoubleValue(int id) { return GetFirst<DoubleFamily>(id, 1, false); }
ZK_ATTRIBUTE_ENTRY double DescriptedEntity::GetDoubleValue(int id, int flag) { return GetFirst<DoubleFamily>(id, flag, true); }
ZK_ATTRIBUTE_ENTRY double DescriptedEntity::GetDoubleVarValue(int id)
{
    return GetVar<DoubleFamily>(id, 1, DoubleFamily::kGetLabel);
}
ZK_ATTRIBUTE_ENTRY double DescriptedEntity::GetDoubleVarValue(int id, int flag)
{
    return GetVar<DoubleFamily>(id, flag, DoubleFamily::kGetLabel);
}
ZK_ATTRIBUTE_ENTRY double DescriptedEntity::GetDoubleConstValue(int id) const { return GetConst<DoubleFamily>(id); }

// Entity values: the BasicEntity getters and their second names return the
// same pointer.
void DescriptedEntity::SetEntityValue(int id, BasicEntity* v) { SetFirst<EntityFamily>(id, v, 1, false); }
// As with the numbers, the flag counts for variables only; on a constant it leads to the notice
// and the pointer is stored regardless.
void DescriptedEntity::SetEntityValue(int id, BasicEntity* v, int flag)
{
    SetFirst<EntityFamily>(id, v, flag, true);
}
void DescriptedEntity::SetEntityVarValue(int id, BasicEntity* v) { SetVar<EntityFamily>(id, v, 1); }
void DescriptedEntity::SetEntityVarValue(int id, BasicEntity* v, int flag)
{
    SetVar<EntityFamily>(id, v, flag);
}
void DescriptedEntity::SetEntityConstValue(int id, BasicEntity* v) { SetConst<EntityFamily>(id, v); }
// Null is an ordinary result for an attribute whose entity value is null, so a caller has to test
// the pointer before following it.
BasicEntity* DescriptedEntity::GetBasicEntityValue(int id) { return GetFirst<EntityFamily>(id, 1, false); }
BasicEntity* DescriptedEntity::GetBasicEntityValue(int id, int flag)
{
    return GetFirst<EntityFamily>(id, flag, true);
}
BasicEntity* DescriptedEntity::GetBasicEntityVarValue(int id)
{
    return GetVar<EntityFamily>(id, 1, EntityFamily::kGetLabel);
}
BasicEntity* DescriptedEntity::GetBasicEntityVarValue(int id, int flag)
{
    return GetVar<EntityFamily>(id, flag, EntityFamily::kGetLabel);
}
BasicEntity* DescriptedEntity::GetBasicEntityConstValue(int id) const { return GetConst<EntityFamily>(id); }

// The 1 is there because the shared templates expect a flag; for this family SetVariable drops it
// and calls SetValue(v).
void DescriptedEntity::SetEntitySpecValue(int id, EntitySpec* v) { SetFirst<EntitySpecFamily>(id, v, 1, false); }
void DescriptedEntity::SetEntitySpecVarValue(int id, EntitySpec* v) { SetVar<EntitySpecFamily>(id, v, 1); }
void DescriptedEntity::SetEntitySpecConstValue(int id, EntitySpec* v) { SetConst<EntitySpecFamily>(id, v); }
EntitySpec* DescriptedEntity::GetEntitySpecValue(int id) { return GetFirst<EntitySpecFamily>(id, 1, false); }
EntitySpec* DescriptedEntity::GetEntitySpecVarValue(int id)
{
    return GetVar<EntitySpecFamily>(id, 1, EntitySpecFamily::kGetLabel);
}
EntitySpec* DescriptedEntity::GetEntitySpecConstValue(int id) const { return GetConst<EntitySpecFamily>(id); }

// Texts are copied by the descriptors; the caller keeps its own.
void DescriptedEntity::SetStringValue(int id, const char* v)
{
    // The cast only fits the argument to StringFamily::Value. It does not license the descriptor
    // to write into the caller's text.
    SetFirst<StringFamily>(id, const_cast<char*>(v), 1, false);
}
void DescriptedEntity::SetStringValue(int id, const char* v, int flag)
{
    SetFirst<StringFamily>(id, const_cast<char*>(v), flag, true);
}
void DescriptedEntity::SetStringVarValue(int id, const char* v)
{
    SetVar<StringFamily>(id, const_cast<char*>(v), 1);
}
void DescriptedEntity::SetStringVarValue(int id, const char* v, int flag)
{
    SetVar<StringFamily>(id, const_cast<char*>(v), flag);
}
void DescriptedEntity::SetStringConstValue(int id, const char* v)
{
    SetConst<StringFamily>(id, const_cast<char*>(v));
}
char* DescriptedEntity::GetStringValue(int id) { return GetFirst<StringFamily>(id, 1, false); }
char* DescriptedEntity::GetStringValue(int id, int flag) { return GetFirst<StringFamily>(id, flag, true); }
char* DescriptedEntity::GetStringVarValue(int id)
{
    return GetVar<StringFamily>(id, 1, StringFamily::kGetLabel);
}
// This form alone names its operation in lower case.
char* DescriptedEntity::GetStringVarValue(int id, int flag)
{
    return GetVar<StringFamily>(id, flag, "get string value");
}
char* DescriptedEntity::GetStringConstValue(int id) const { return GetConst<StringFamily>(id); }

// --- cast forms -------------------------------------------------------------------------------

template <class V>
void DescriptedEntity::SetCast(int id, V v)
{
    // Sets a number on an attribute of another numeric type. An int can go to an int, float or
    // double attribute; a float or double only to a float or double one. SetIntCastValue(id, 3) on
    // a double attribute stores 3.0, whereas SetDoubleCastValue(id, 2.5) on an int attribute is
    // reported as a wrong type.
    Descriptor* d = FindVariableFirst(id);
    bool constant = d->Subclass() == CONSTANT;
    switch (d->ClassType()) {
    case INT:
        // Only an int is set on an int attribute.
        if constexpr (std::is_same<V, int>::value) {
            // Compiled only when V is int, so no instance of the template contains a silent
            // truncation from a floating value.
            int x = static_cast<int>(v);
            if (constant)
                static_cast<IntConstantDescriptor*>(d)->SetValue(x);
            else
                static_cast<IntVariableDescriptor*>(d)->SetValue(x);
            return;
        }
        // Reached for a float or double given to an int attribute; it leads to the type report at
        // the end.
        break;
    case FLOAT: {
        // May round: a float holds whole numbers exactly only up to 16777216, so the int 16777217
        // is stored as 16777216. A double is rounded to the nearest float in the same way.
        float x = static_cast<float>(v);
        if (constant)
            static_cast<FloatConstantDescriptor*>(d)->SetValue(x);
        else
            static_cast<FloatVariableDescriptor*>(d)->SetValue(x);
        return;
    }
    case DOUBLE: {
        // The widening conversion: an int or a float keeps its exact value as a double.
        double x = static_cast<double>(v);
        if (constant)
            static_cast<DoubleConstantDescriptor*>(d)->SetValue(x);
        else
            static_cast<DoubleVariableDescriptor*>(d)->SetValue(x);
        return;
    }
    default:
        break;
    }
    // Collects the two refused cases, an int attribute given a floating value and an attribute
    // that is not a plain number. The successful cases have returned before this point.
    BadDescriptorValueType(this, d->ClassName(), "set cast value");
}

void DescriptedEntity::SetIntCastValue(int id, int v) { SetCast(id, v); }
void DescriptedEntity::SetFloatCastValue(int id, float v) { SetCast(id, v); }
void DescriptedEntity::SetDoubleCastValue(int id, double v) { SetCast(id, v); }

// --- increments ---------------------------------------------------------------------------------

void DescriptedEntity::ChangeIntBy(int id, int delta, int flag, const char* op)
{
    // All increments and decrements end here. Only int variables qualify: the lookup is for
    // variables and the type must be INT, so a constant or a float attribute is refused. The label
    // alone tells the reports of an increase and a decrease apart.
    auto* d = static_cast<IntVariableDescriptor*>(Checked(FindVariable(id), INT, op));
    d->IncreaseValue(delta, flag);
}

// The step is the first 1 and the monitor flag the second; the form below lets the caller choose
// the flag.
void DescriptedEntity::IncrValue(int id) { ChangeIntBy(id, 1, 1, "incr int value"); }
void DescriptedEntity::IncrValue(int id, int flag) { ChangeIntBy(id, 1, flag, "incr int value"); }
// A decrement is an increase by -1, so the descriptor needs only its IncreaseValue.
void DescriptedEntity::DecrValue(int id) { ChangeIntBy(id, -1, 1, "decr int value"); }
void DescriptedEntity::DecrValue(int id, int flag) { ChangeIntBy(id, -1, flag, "decr int value"); }
void DescriptedEntity::IncreaseIntValue(int id, int n) { ChangeIntBy(id, n, 1, "incr int value"); }
void DescriptedEntity::IncreaseIntValue(int id, int n, int flag)
{
    ChangeIntBy(id, n, flag, "incr int value");
}
// The amount is negated: n of 3 adds -3, and n of -2 raises the value by 2. The smallest int must
// not be passed, as its negation does not fit in an int.
void DescriptedEntity::DecreaseIntValue(int id, int n) { ChangeIntBy(id, -n, 1, "decr int value"); }
void DescriptedEntity::DecreaseIntValue(int id, int n, int flag)
{
    ChangeIntBy(id, -n, flag, "decr int value");
}

// --- table attributes: whole values ---------------------------------------------------------

namespace {

// The whole-value families of the table attributes, for the templates of the
// scalar families. Their notices are written without a flush.
template <class C, class V, ValueTypeId type>
struct TableFamily {
    using Constant = C;
    using Variable = V;
    using Value = decltype(std::declval<C>().GetValue());
    // The type id comes in as a template argument beside the two classes it belongs to. Value,
    // above, is whatever the constant's GetValue() returns, so the table pointer type need not be
    // repeated for each family.
    static constexpr ValueTypeId kType = type;
    static constexpr bool kSetNoticeFlushes = false;
    static constexpr bool kGetNoticeFlushes = false;
    // The variable classes of these families have SetValue and GetValue forms with a flag, so the
    // scalar templates serve them unchanged.
    static constexpr bool kHasFlag = true;
};

// The interval families add their element's types and the adding label.
template <class C, class V, ValueTypeId type>
struct DomainFamily : TableFamily<C, V, type> {
    using Element = typename C::Interval*;
    using Bound = typename C::Bound;
};

// Gets the classes, Element and Bound from its base and adds only its texts. The base cannot hold
// them, as they differ for each interval type.
struct IntDomainFamily : DomainFamily<IntDomainConstantDescriptor, IntDomainVariableDescriptor, INTDOMAIN> {
    static constexpr const char* kSetLabel = "set intdomain value";
    static constexpr const char* kGetLabel = "get intdomain value";
    // Used by AddDomainElement. The interval families need this third label because their adding
    // member is a shared template too.
    static constexpr const char* kAddLabel = "add intdomain value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, pIntIntervalTab*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetIntDomainValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
};

// Bound is the type of the low and high ends that AddDomainElement takes, so the ends given to a
// float interval are not widened on the way.
struct FloatDomainFamily
    : DomainFamily<FloatDomainConstantDescriptor, FloatDomainVariableDescriptor, FLOATDOMAIN> {
    static constexpr const char* kSetLabel = "set floatdomain value";
    static constexpr const char* kGetLabel = "get floatdomain value";
    static constexpr const char* kAddLabel = "add floatdomain value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, pFloatIntervalTab*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetFloatDomainValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
};

// Differs from the other two interval families only in its classes, type id and texts;
// AddDomainElement and GetDomainElement work on it unchanged.
struct DoubleDomainFamily
    : DomainFamily<DoubleDomainConstantDescriptor, DoubleDomainVariableDescriptor, DOUBLEDOMAIN> {
    static constexpr const char* kSetLabel = "set doubledomain value";
    static constexpr const char* kGetLabel = "get doubledomain value";
    static constexpr const char* kAddLabel = "add doubledomain value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, pDoubleIntervalTab*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetDoubleDomainValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
};

// Has no adding label: AddStringValueElement is written out as a member and passes its own text.
// The same holds for the two families below.
struct StringTabFamily : TableFamily<StringTabConstantDescriptor, StringTabVariableDescriptor, STRING_TAB> {
    static constexpr const char* kSetLabel = "set StringTab value";
    static constexpr const char* kGetLabel = "get StringTab value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, pStringTab*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetStringTabValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
};

struct EntityTabFamily : TableFamily<EntityTabConstantDescriptor, EntityTabVariableDescriptor, ENTITY_TAB> {
    static constexpr const char* kSetLabel = "set entitytab value";
    static constexpr const char* kGetLabel = "get entitytab value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, pEntityTab*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetEntityTabValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
};

// The labels and notices are fed to SetFirst and its companions like those of a scalar family; the
// members that add, remove or clear single specifications use labels of their own.
struct DescValueSpecTabFamily
    : TableFamily<DescValueSpecTabConstantDescriptor, DescValueSpecTabVariableDescriptor, DESCVALUESPEC_TAB> {
    static constexpr const char* kSetLabel = "set descValueSpecTab value";
    static constexpr const char* kGetLabel = "get descValueSpecTab value";
    static constexpr const char* kSetNotice =
        "), avec SetValue(DescriptorId, pDescValueSpecTab*, Boolean) : le troisième argument n'a pas de sens.";
    static constexpr const char* kGetNotice =
        "), avec GetDescValueSpecTabValue(DescriptorId, Boolean) : le second argument n'a pas de sens.";
};

// The number tables, constants only.
template <class C>
struct NumberTabFamily {
    using Constant = C;
    using Element = typename C::Element;
};
// Without a Variable class, a flag setting or notices, a number-table family cannot be used with
// SetFirst or GetFirst. NumberTab and AddNumber are the templates written for it.
struct IntTabFamily : NumberTabFamily<IntTabConstantDescriptor> {
    static constexpr ValueTypeId kType = INT_TAB;
    static constexpr const char* kSetLabel = "set inttab value";
    static constexpr const char* kGetLabel = "get inttab value";
    static constexpr const char* kAddLabel = "add int value";
    // Printed by AddNumber when the id names a variable, in place of a type report.
    static constexpr const char* kAddToVariable =
        "!!! Tentative AddIntValueElement sur descripteur variable : \n    classe IntTabConstantDescriptor non "
        "encore implémentée\n";
};
// Element, taken from the constant class, is the number type AddNumber accepts, here the one that
// FloatTabConstantDescriptor declares.
struct FloatTabFamily : NumberTabFamily<FloatTabConstantDescriptor> {
    static constexpr ValueTypeId kType = FLOAT_TAB;
    static constexpr const char* kSetLabel = "set floattab value";
    static constexpr const char* kGetLabel = "get floattab value";
    static constexpr const char* kAddLabel = "add float value";
    static constexpr const char* kAddToVariable =
        "!!! Tentative AddFloatValueElement sur descripteur variable : \n    classe FloatTabConstantDescriptor "
        "non encore implémentée\n";
};
// Follows the same scheme: the type id guards the cast in NumberTab, and the labels name the
// refused operation.
struct DoubleTabFamily : NumberTabFamily<DoubleTabConstantDescriptor> {
    static constexpr ValueTypeId kType = DOUBLE_TAB;
    static constexpr const char* kSetLabel = "set doubletab value";
    static constexpr const char* kGetLabel = "get doubletab value";
    static constexpr const char* kAddLabel = "add double value";
    static constexpr const char* kAddToVariable =
        "!!! Tentative AddDoubleValueElement sur descripteur variable : \n    classe DoubleTabConstantDescriptor "
        "non encore implémentée\n";
};

// Runs op on d as the family's constant or variable class.
template <class F, class Op>
void OnConstantOrVariable(Descriptor* d, Op op)
{
    // The type has to be checked by the caller first; only the subclass is decided here. op is a
    // generic lambda compiled for both classes, so the member it calls must exist in the constant
    // and in the variable class.
    if (d->Subclass() == CONSTANT)
        op(static_cast<typename F::Constant*>(d));
    else
        op(static_cast<typename F::Variable*>(d));
}

} // namespace

// The ten members of one whole-value family, written once.
#define ZK_TABLE_FAMILY_ACCESS(X, F, Table)                                                            \
    void DescriptedEntity::Set##X##Value(int id, Table t) { SetFirst<F>(id, t, 1, false); }            \
    void DescriptedEntity::Set##X##Value(int id, Table t, int flag) { SetFirst<F>(id, t, flag, true); } \
    void DescriptedEntity::Set##X##VarValue(int id, Table t) { SetVar<F>(id, t, 1); }                   \
    void DescriptedEntity::Set##X##VarValue(int id, Table t, int flag) { SetVar<F>(id, t, flag); }      \
    void DescriptedEntity::Set##X##ConstValue(int id, Table t) { SetConst<F>(id, t); }                  \
    Table DescriptedEntity::Get##X##Value(int id) { return GetFirst<F>(id, 1, false); }                 \
    Table DescriptedEntity::Get##X##Value(int id, int flag) { return GetFirst<F>(id, flag, true); }     \
    Table DescriptedEntity::Get##X##VarValue(int id) { return GetVar<F>(id, 1, F::kGetLabel); }         \
    Table DescriptedEntity::Get##X##VarValue(int id, int flag) { return GetVar<F>(id, flag, F::kGetLabel); } \
    Table DescriptedEntity::Get##X##ConstValue(int id) const { return GetConst<F>(id); }

// Each use defines ten members: with X as IntDomain these include SetIntDomainValue,
// SetIntDomainVarValue and GetIntDomainConstValue. The third argument has to agree with the
// family's Value and with the declarations in the class, or the definitions do not match.
ZK_TABLE_FAMILY_ACCESS(IntDomain, IntDomainFamily, Tableau<IntInterval*>*)
ZK_TABLE_FAMILY_ACCESS(FloatDomain, FloatDomainFamily, Tableau<FloatInterval*>*)
ZK_TABLE_FAMILY_ACCESS(DoubleDomain, DoubleDomainFamily, Tableau<DoubleInterval*>*)
ZK_TABLE_FAMILY_ACCESS(StringTab, StringTabFamily, Tableau<char*>*)
ZK_TABLE_FAMILY_ACCESS(EntityTab, EntityTabFamily, Tableau<BasicEntity*>*)
ZK_TABLE_FAMILY_ACCESS(DescValueSpecTab, DescValueSpecTabFamily, Tableau<DescValueSpec*>*)

#undef ZK_TABLE_FAMILY_ACCESS

// --- table attributes: intervals ---------------------------------------------------------------

template <class F>
void DescriptedEntity::AddDomainElement(int id, typename F::Bound low, typename F::Bound high)
{
    // Accepts a constant or a variable. The two ends are passed on as given; their order is not
    // checked here.
    Descriptor* d = Checked(FindVariableFirst(id), F::kType, F::kAddLabel);
    OnConstantOrVariable<F>(d, [&](auto* typed) { typed->AddValueElement(low, high); });
}

template <class F>
typename F::Element DescriptedEntity::GetDomainElement(typename F::Value t, int i)
{
    // Answers null for a missing table and for an index outside it: with three intervals, 0 to 2
    // give an element, while -1 and 3 give null. The table pointer is tested first because size()
    // is called through it. The element is the table's own, not a copy.
    return t != nullptr && i >= 0 && i < t->size() ? (*t)[i] : nullptr;
}

// The ends are the two bounds of one new interval; existing intervals of the table are not
// replaced by this member.
void DescriptedEntity::AddIntDomainValueElement(int id, int low, int high)
{
    AddDomainElement<IntDomainFamily>(id, low, high);
}
void DescriptedEntity::AddFloatDomainValueElement(int id, float low, float high)
{
    AddDomainElement<FloatDomainFamily>(id, low, high);
}
void DescriptedEntity::AddDoubleDomainValueElement(int id, double low, double high)
{
    AddDomainElement<DoubleDomainFamily>(id, low, high);
}
// Reads the whole table attribute on each call, including lookup, type check and the variable's
// monitor. A loop over the intervals does less work if it fetches the table once with
// GetIntDomainValue.
IntInterval* DescriptedEntity::GetIntDomainValueElement(int id, int i)
{
    return GetDomainElement<IntDomainFamily>(GetIntDomainValue(id), i);
}
// The flag governs the reading of the table, not the element. On a constant, each call prints the
// notice about the flag.
IntInterval* DescriptedEntity::GetIntDomainValueElement(int id, int i, int flag)
{
    return GetDomainElement<IntDomainFamily>(GetIntDomainValue(id, flag), i);
}
// A null result may mean an index out of range or no table at all; the caller cannot tell which
// from the pointer.
FloatInterval* DescriptedEntity::GetFloatDomainValueElement(int id, int i)
{
    return GetDomainElement<FloatDomainFamily>(GetFloatDomainValue(id), i);
}
FloatInterval* DescriptedEntity::GetFloatDomainValueElement(int id, int i, int flag)
{
    return GetDomainElement<FloatDomainFamily>(GetFloatDomainValue(id, flag), i);
}
// The index is tested against the table just read, so it may be valid in one call and give null in
// the next if the table has shrunk between them.
DoubleInterval* DescriptedEntity::GetDoubleDomainValueElement(int id, int i)
{
    return GetDomainElement<DoubleDomainFamily>(GetDoubleDomainValue(id), i);
}
DoubleInterval* DescriptedEntity::GetDoubleDomainValueElement(int id, int i, int flag)
{
    return GetDomainElement<DoubleDomainFamily>(GetDoubleDomainValue(id, flag), i);
}

// --- table attributes: texts, entities, value specifications -------------------------------------

void DescriptedEntity::AddStringValueElement(int id, char* s)
{
    // The type test has to precede the call below, which casts to the text-table classes by
    // subclass alone.
    Descriptor* d = Checked(GetDescriptor(id), STRING_TAB, "add string value");
    OnConstantOrVariable<StringTabFamily>(d, [&](auto* typed) { typed->AddValueElement(s); });
}

void DescriptedEntity::DepthDeleteStringTabValue(int id)
{
    // Acts on the table held by the descriptor, constant or variable; the attribute itself stays
    // in the entity.
    Descriptor* d = Checked(FindVariableFirst(id), STRING_TAB, "depth delete StringTab value");
    OnConstantOrVariable<StringTabFamily>(d, [](auto* typed) { typed->DepthDeleteValue(); });
}

void DescriptedEntity::AddEntityValueElement(int id, BasicEntity* e)
{
    // There is no flag here, so constants are accepted as well as variables.
    Descriptor* d = Checked(GetDescriptor(id), ENTITY_TAB, "add entity value");
    OnConstantOrVariable<EntityTabFamily>(d, [&](auto* typed) { typed->AddValueElement(e); });
}

void DescriptedEntity::AddEntityValueElement(int id, BasicEntity* e, int flag)
{
    // The form with a flag is for variables only, so the descriptor can be cast directly without
    // asking for its subclass.
    Descriptor* d = Checked(FindVariable(id), ENTITY_TAB, "add entity value");
    static_cast<EntityTabVariableDescriptor*>(d)->AddValueElement(e, flag);
}

void DescriptedEntity::AddEntityValueElements(int id, Tableau<BasicEntity*>* t)
{
    Descriptor* d = Checked(GetDescriptor(id), ENTITY_TAB, "add entity value tab");
    // The table is handed over whole and the descriptor does the adding, whereas
    // AddDescValueSpecValueElements adds its elements one by one.
    OnConstantOrVariable<EntityTabFamily>(d, [&](auto* typed) { typed->AddValueElements(t); });
}

void DescriptedEntity::RemoveEntityValueElement(int id, BasicEntity* e)
{
    Descriptor* d = Checked(GetDescriptor(id), ENTITY_TAB, "rem entity value");
    OnConstantOrVariable<EntityTabFamily>(d, [&](auto* typed) { typed->RemoveValue(e); });
}

void DescriptedEntity::ClearEntityTabValues(int id)
{
    Descriptor* d = GetDescriptor(id);
    // d is fetched beforehand because the label depends on its subclass. The result of Checked is
    // not needed: the call is made for its test, which must come before the cast in the next step.
    Checked(d, ENTITY_TAB, d->Subclass() == CONSTANT ? "clear entity value" : "clea entity value");
    OnConstantOrVariable<EntityTabFamily>(d, [](auto* typed) { typed->ClearValues(); });
}

void DescriptedEntity::AddDescValueSpecValueElement(int id, DescValueSpec* s)
{
    Descriptor* d = Checked(GetDescriptor(id), DESCVALUESPEC_TAB, "add descValueSpec value");
    OnConstantOrVariable<DescValueSpecTabFamily>(d, [&](auto* typed) { typed->AddValueElement(s); });
}

void DescriptedEntity::AddDescValueSpecValueElement(int id, DescValueSpec* s, int flag)
{
    // As for entities, the flag form looks among the variables alone, and the cast rests on that
    // and on the type test.
    Descriptor* d = Checked(FindVariable(id), DESCVALUESPEC_TAB, "add descValueSpec value");
    static_cast<DescValueSpecTabVariableDescriptor*>(d)->AddValueElement(s, flag);
}

void DescriptedEntity::AddDescValueSpecValueElements(int id, Tableau<DescValueSpec*>* t)
{
    Descriptor* d = Checked(GetDescriptor(id), DESCVALUESPEC_TAB, "add descValueSpec value tab");
    // The null test follows the type check on purpose of order: a wrong id or type is reported
    // even when there is no table to add, and only a valid attribute makes a null table a quiet
    // no-op.
    if (t == nullptr)
        return;
    // A copy, so that adding a table to itself visits its specifications once.
    Tableau<DescValueSpec*> specs(*t);
    OnConstantOrVariable<DescValueSpecTabFamily>(d, [&](auto* typed) {
        // The bound is the size of the local copy, so it stays fixed while the attribute's own
        // table grows. The specifications go in one at a time and in order, as pointers, so they
        // are shared and not duplicated.
        for (int i = 0; i < specs.size(); ++i)
            typed->AddValueElement(specs[i]);
    });
}

void DescriptedEntity::RemoveDescValueSpecValueElement(int id, DescValueSpec* s)
{
    // Removes by pointer: s names the specification object itself, not one that merely looks
    // alike.
    Descriptor* d = Checked(GetDescriptor(id), DESCVALUESPEC_TAB, "rem descValueSpec value");
    OnConstantOrVariable<DescValueSpecTabFamily>(d, [&](auto* typed) { typed->RemoveValue(s); });
}

void DescriptedEntity::ClearDescValueSpecTabValues(int id)
{
    // Empties the table of the attribute; the descriptor stays in place and its id remains valid
    // for later additions.
    Descriptor* d = Checked(GetDescriptor(id), DESCVALUESPEC_TAB, "clear descValueSpec value");
    OnConstantOrVariable<DescValueSpecTabFamily>(d, [](auto* typed) { typed->ClearValues(); });
}

// --- number tables ----------------------------------------------------------------------------------

template <class F>
typename F::Constant* DescriptedEntity::NumberTab(int id, bool constOnly, const char* op) const
{
    // The lookups differ, but both yield a constant, and the type check then makes the cast to the
    // family's class valid. The result is typed, so the members generated below can call SetValue
    // or GetValueElement on it directly.
    ConstantDescriptor* d = constOnly ? FindConstantOnly(id) : FindConstant(id);
    return static_cast<typename F::Constant*>(Checked(d, F::kType, op));
}

template <class F>
void DescriptedEntity::AddNumber(int id, typename F::Element v)
{
    Descriptor* d = GetDescriptor(id);
    // The subclass is tested before the type, so a variable of whatever type gets the printed
    // message and the call returns with nothing added. Only a constant goes on to the type check,
    // where a mismatch is reported in the usual way.
    if (d->Subclass() != CONSTANT) {
        fputs(F::kAddToVariable, stdout);
        return;
    }
    static_cast<typename F::Constant*>(Checked(d, F::kType, F::kAddLabel))->AddValueElement(v);
}

// The eight members of one number-table family, written once: the forms
// without Const look among the constants alone (true), the Const forms
// through GetConstantDescriptor (false).
#define ZK_NUMBER_TAB_ACCESS(X, F, E)                                                                      \
    void DescriptedEntity::Set##X##TabValue(int id, Tableau<E>* t)                                        \
    {                                                                                                      \
        NumberTab<F>(id, true, F::kSetLabel)->SetValue(t);                                                 \
    }                                                                                                      \
    void DescriptedEntity::Set##X##TabConstValue(int id, Tableau<E>* t)                                   \
    {                                                                                                      \
        NumberTab<F>(id, false, F::kSetLabel)->SetValue(t);                                                \
    }                                                                                                      \
    Tableau<E>* DescriptedEntity::Get##X##TabValue(int id) const                                          \
    {                                                                                                      \
        return NumberTab<F>(id, true, F::kGetLabel)->GetValue();                                           \
    }                                                                                                      \
    Tableau<E>* DescriptedEntity::Get##X##TabConstValue(int id) const                                     \
    {                                                                                                      \
        return NumberTab<F>(id, false, F::kGetLabel)->GetValue();                                          \
    }                                                                                                      \
    void DescriptedEntity::Set##X##ValueElement(int id, int i, E v)                                       \
    {                                                                                                      \
        NumberTab<F>(id, true, F::kSetLabel)->SetValueElement(i, v);                                       \
    }                                                                                                      \
    void DescriptedEntity::Set##X##ConstValueElement(int id, int i, E v)                                  \
    {                                                                                                      \
        NumberTab<F>(id, false, F::kSetLabel)->SetValueElement(i, v);                                      \
    }                                                                                                      \
    E DescriptedEntity::Get##X##ValueElement(int id, int i) const                                         \
    {                                                                                                      \
        return NumberTab<F>(id, true, F::kGetLabel)->GetValueElement(i);                                   \
    }                                                                                                      \
    E DescriptedEntity::Get##X##ConstValueElement(int id, int i) const                                    \
    {                                                                                                      \
        return NumberTab<F>(id, false, F::kGetLabel)->GetValueElement(i);                                  \
    }                                                                                                      \
    void DescriptedEntity::Add##X##ValueElement(int id, E v) { AddNumber<F>(id, v); }

// With X as Int this defines SetIntTabValue and GetIntTabConstValue for the whole table,
// SetIntValueElement and GetIntConstValueElement for one number, and AddIntValueElement. The index
// of an element is passed on untested, so bounds are a matter for the typed class, unlike
// GetDomainElement, which tests them itself.
ZK_NUMBER_TAB_ACCESS(Int, IntTabFamily, int)
ZK_NUMBER_TAB_ACCESS(Float, FloatTabFamily, float)
ZK_NUMBER_TAB_ACCESS(Double, DoubleTabFamily, double)

#undef ZK_NUMBER_TAB_ACCESS

void DescriptedEntity::ClearFloatTabValues(int id)
{
    // The cast to the constant class needs no subclass test, because number tables exist as
    // constants only and the check for FLOAT_TAB therefore settles it. This member is written for
    // float tables alone.
    static_cast<FloatTabConstantDescriptor*>(Checked(GetDescriptor(id), FLOAT_TAB, "clear float value"))
        ->ClearValues();
}
