/*
 * Gives the entity-valued descriptors the behaviour they share: text for entity tables,
 * class-based admission, and ownership of domains and tables. Admission rests on the value class
 * ids kept in the base template; the single-entity template puts an optional domain in front of
 * them, and the table template relies on them alone. Copying and assignment duplicate what a
 * descriptor owns and share the entities it borrows. Index errors arrive as thrown int codes and
 * are turned into reports here. The template bodies are compiled for the trait sets named at the
 * end.
 */
#include "kernel/attributes/EntityValueDescriptor.h"

#include <string>

#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "kernel/registry/MetaClass.h"

// --- texts ------------------------------------------------------------------------

const char* EntityNameOrEmpty(const BasicEntity* e)
{
    // An entity whose InstanceName is null also yields "", so callers can append the result to a
    // string without a test.
    return e != nullptr && e->InstanceName() != nullptr ? e->InstanceName() : "";
}

std::string EntityTabValueText(const Tableau<BasicEntity*>* t)
{
    if (t == nullptr || t->empty())
        return "no_name";
    std::string text;
    // The blank follows each name, the last included: entities m1 and m2 give "m1 m2 ", and a null
    // entry adds just its blank.
    for (int i = 0; i < t->size(); ++i) {
        text += EntityNameOrEmpty((*t)[i]);
        text += ' ';
    }
    return text;
}

std::string EntityTabRecordText(const Tableau<BasicEntity*>* t, bool emptyIsBlank)
{
    if (t == nullptr || t->empty())
        return emptyIsBlank ? "" : "\"\"";
    std::string text = "\"";
    for (int i = 0; i < t->size(); ++i) {
        // The separator goes before every element but the first, so no blank precedes the closing
        // quote. A null entry keeps its place: m1, null, m2 gives "m1  m2" with two blanks, inside
        // the quotes.
        if (i > 0)
            text += ' ';
        text += EntityNameOrEmpty((*t)[i]);
    }
    return text + "\"";
}

// --- value classes ------------------------------------------------------------------

template <class Traits>
void EntityValuedDescriptor<Traits>::ValueClassId(int classId)
{
    if (mValueClassIds.size() != 0)
        MisuseValueClassId(this, classId);
    mValueClassIds.push_back(classId);
}

template <class Traits>
void EntityValuedDescriptor<Traits>::AddValueClassId(int classId)
{
    // The new class is compared with each class held, not just the first. With none held the loop
    // does nothing, so a first class is accepted without an ancestor test.
    for (int i = 0; i < mValueClassIds.size(); ++i)
        if (!HaveCommonAncestor(mValueClassIds[i], classId))
            MisuseAddValueClassId(this, classId);
    mValueClassIds.push_back(classId);
}

template <class Traits>
int EntityValuedDescriptor<Traits>::GetValueClassId() const
{
    try {
        // Index 0 is out of range exactly when no class is held; the handler relies on the table
        // throwing an int code for that.
        return mValueClassIds[0];
    } catch (int code) {
        std::string where = std::string(Traits::kClassName) + "::GetValueClassId";
        TabIndexOutOfRange(code, where.c_str(), mValueClassIds.size(), &mValueClassIds, 0, true);
    }
    return Z_INT_UNSIGNIFICANT;
}

// Returns 0 when no class is held, the opposite of AdmittedByClasses, which tests for an empty
// table first. It dereferences e, so callers must exclude null beforehand.
template <class Traits>
int EntityValuedDescriptor<Traits>::IsOfValueClass(const BasicEntity* e) const
{
    for (int i = 0; i < mValueClassIds.size(); ++i)
        if (e->IsInstanceOf(mValueClassIds[i]))
            return 1;
    return 0;
}

// --- one entity -------------------------------------------------------------------------

template <class Traits>
SingleEntityDescriptor<Traits>::SingleEntityDescriptor(SingleEntityDescriptor const& source)
    : EntityValuedDescriptor<Traits>(source), mpValue(source.mpValue), mpDefault(source.mpDefault),
      mpDomain(source.mpDomain != nullptr ? new DescEntityValueSpec(*source.mpDomain) : nullptr)
{
}

template <class Traits>
SingleEntityDescriptor<Traits>& SingleEntityDescriptor<Traits>::operator=(SingleEntityDescriptor const& source)
{
    if (this == &source)
        return *this;
    // Brings over the value classes only; the base operator does not assign the descriptor frame.
    // The default is not assigned here either.
    EntityValuedDescriptor<Traits>::operator=(source);
    mpValue = source.mpValue;
    // The new domain is built before the old one is deleted, so a failed allocation leaves
    // mpDomain pointing at a live object.
    DescEntityValueSpec* copy = source.mpDomain != nullptr ? new DescEntityValueSpec(*source.mpDomain) : nullptr;
    delete mpDomain;
    mpDomain = copy;
    return *this;
}

template <class Traits>
void SingleEntityDescriptor<Traits>::RequireValueClass(BasicEntity* e)
{
    // No class held admits nothing here: the domain is built inside the
    // value classes.
    if (e == nullptr || !this->IsOfValueClass(e))
        OutOfEntityDomain(this, e);
}

template <class Traits>
void SingleEntityDescriptor<Traits>::SetSubDomain(BasicEntity* e)
{
    // The class test comes first, so the domain is built after e has been checked.
    RequireValueClass(e);
    mpDomain = new DescEntityValueSpec(this->ClassSymbol(), IN, e);
}

template <class Traits>
void SingleEntityDescriptor<Traits>::AddSubDomain(BasicEntity* e)
{
    RequireValueClass(e);
    // The first call creates the domain and later ones extend the same object: adding e1 and then
    // e2 gives IN {e1}, then a domain that also holds e2.
    if (mpDomain == nullptr)
        mpDomain = new DescEntityValueSpec(this->ClassSymbol(), IN, e);
    else
        mpDomain->AddSubDomain(e);
}

template <class Traits>
int SingleEntityDescriptor<Traits>::IsInDomain(BasicEntity* e) const
{
    if (e == nullptr)
        return 1;
    // The first entity of the domain has position 0, hence the comparison with >= 0 rather than a
    // plain truth test.
    if (mpDomain != nullptr)
        return mpDomain->GetDomain()->position(e) >= 0 ? 1 : 0;
    return this->AdmittedByClasses(e);
}

template <class Traits>
int SingleEntityDescriptor<Traits>::IsOutOfDomain(BasicEntity* e) const
{
    if (e == nullptr)
        return 0;
    // This asks the domain's own test instead of negating IsInDomain, which looks at listed
    // entities alone, so the two answers need not be opposites when a domain is held.
    if (mpDomain != nullptr)
        return mpDomain->IsOutOfDomain(e);
    return this->AdmittedByClasses(e) ? 0 : 1;
}

// --- table of entities -----------------------------------------------------------------------

template <class Traits>
EntityTabDescriptor<Traits>::EntityTabDescriptor(EntityTabDescriptor const& source)
    : EntityValuedDescriptor<Traits>(source), mpValue(CopyTable(source.mpValue)),
      mpDefault(CopyTable(source.mpDefault))
{
}

template <class Traits>
EntityTabDescriptor<Traits>::~EntityTabDescriptor()
{
    // Each table is deleted on its own, so value and default must be two distinct tables. Either
    // may be null, which delete accepts.
    delete mpValue;
    delete mpDefault;
}

template <class Traits>
EntityTabDescriptor<Traits>& EntityTabDescriptor<Traits>::operator=(EntityTabDescriptor const& source)
{
    if (this == &source)
        return *this;
    EntityValuedDescriptor<Traits>::operator=(source);
    // Copying before deleting keeps the old value table if the copy fails. The default table is
    // left as it was.
    Table* copy = CopyTable(source.mpValue);
    delete mpValue;
    mpValue = copy;
    return *this;
}

template <class Traits>
void EntityTabDescriptor<Traits>::SetDefaultValue(Table* t)
{
    // Handing in the table already held must not delete it, since it is stored again just below.
    // Null is accepted and leaves no default.
    if (t != mpDefault)
        delete mpDefault;
    mpDefault = t;
}

template <class Traits>
void EntityTabDescriptor<Traits>::SetToDefaultValue()
{
    // The value gets its own table, so later additions or removals do not alter the default. A
    // null default makes the value table null as well.
    Table* copy = CopyTable(mpDefault);
    delete mpValue;
    mpValue = copy;
}

template <class Traits>
void EntityTabDescriptor<Traits>::SetToDefaultValue(Table* t)
{
    // The default has to be replaced first, because the second call copies from mpDefault.
    SetDefaultValue(t);
    SetToDefaultValue();
}

template <class Traits>
void EntityTabDescriptor<Traits>::TakeValue(Table* t)
{
    // The pointers are equal when a when-set hook returns the current value table; deleting it
    // then would leave mpValue dangling.
    if (t != mpValue)
        delete mpValue;
    mpValue = t;
}

template <class Traits>
BasicEntity* EntityTabDescriptor<Traits>::ElementOf(Table* t, int i, const char* where) const
{
    try {
        // A missing table is thrown as the same kind of code as a bad index, so one handler
        // reports both with the caller's name in where.
        if (t == nullptr)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
        return t->get_nth(i);
    } catch (int code) {
        TabIndexOutOfRange(code, where, static_cast<const Table*>(t), i, true);
    }
    return nullptr;
}

// Const because it changes the table passed in and not the descriptor's members; t may be the
// value table or a candidate prepared for a hook.
template <class Traits>
void EntityTabDescriptor<Traits>::WriteElement(Table* t, BasicEntity* e, int i, const char* where) const
{
    try {
        if (t == nullptr)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
        t->set_nth(i, e);
    } catch (int code) {
        TabIndexOutOfRange(code, where, static_cast<const Table*>(t), i, true);
    }
}

template <class Traits>
void EntityTabDescriptor<Traits>::AppendIfNew(BasicEntity* e)
{
    // The table is created on demand, so a descriptor whose value was set to null can take
    // elements again. An entity already held leaves the table unchanged.
    if (mpValue == nullptr)
        mpValue = new Table();
    mpValue->push_back_ifnew(e);
}

// These match the extern template declarations in the header. The member bodies are visible in
// this unit alone, so a new trait set needs its instantiation here or its users fail to link.
template class EntityValuedDescriptor<EntityConstantTraits>;
template class EntityValuedDescriptor<EntityTabConstantTraits>;
template class EntityValuedDescriptor<EntityVariableTraits>;
template class EntityValuedDescriptor<EntityTabVariableTraits>;
template class SingleEntityDescriptor<EntityConstantTraits>;
template class SingleEntityDescriptor<EntityVariableTraits>;
template class EntityTabDescriptor<EntityTabConstantTraits>;
template class EntityTabDescriptor<EntityTabVariableTraits>;
