/*
 * Implements copying, assignment and element changes for attributes whose value is a table of
 * texts, value specifications or numbers. The value and the default may be one and the same table,
 * so the fields are updated first and the old tables then go to Drop, which frees only what
 * neither field still holds. Element operations work on the value table in place, and Held makes
 * one when an addition or an indexed write finds none. The value-specification variable first lets
 * its monitor's hooks replace the argument or the result.
 */
#include "kernel/attributes/TableDescriptor.h"

#include <cstdlib>

#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

// --- shared tables ---------------------------------------------------------------------

template <class Traits>
typename SharedTableDescriptor<Traits>::Table* SharedTableDescriptor<Traits>::CopyTable(const Table* t)
{
    if (t == nullptr)
        return nullptr;
    // Text tables free their texts on release, so a copy sharing the pointers would lead to a
    // double free; the other element types are copied as they are.
    if constexpr (kOwnsElements) {
        Table* copy = new Table(t->size());
        for (int i = 0; i < t->size(); ++i)
            copy->push_back(CopyText((*t)[i]));
        return copy;
    } else {
        return new Table(*t);
    }
}

template <class Traits>
SharedTableDescriptor<Traits>::SharedTableDescriptor(SharedTableDescriptor const& source)
    : DescriptorFrame<Traits>(source)
{
    mpValue = CopyTable(source.mpValue);
    mpDefault = CopyTable(source.mpDefault);
    // Concerns the number tables only (room 10): text and value-specification tables have room 0
    // and keep a null default.
    if (mpDefault == nullptr && Traits::kRoom > 0)
        mpDefault = new Table(Traits::kRoom);
}

template <class Traits>
SharedTableDescriptor<Traits>& SharedTableDescriptor<Traits>::operator=(SharedTableDescriptor const& source)
{
    if (this == &source)
        return *this;
    // For a text table T held in both roles, the value becomes a copy while T stays the default,
    // so Drop keeps T. A number table replaces both roles, and Drop then frees T once.
    Table* oldValue = mpValue;
    Table* oldDefault = nullptr;
    mpValue = CopyTable(source.mpValue);
    if constexpr (kAssignsDefault) {
        oldDefault = mpDefault;
        mpDefault = CopyTable(source.mpDefault);
        if (mpDefault == nullptr)
            mpDefault = new Table(Traits::kRoom);
    }
    Drop(oldValue, oldDefault, true);
    return *this;
}

// --- texts -----------------------------------------------------------------------------

template <class Traits>
void TextTabDescriptor<Traits>::AddValueElement(char* s)
{
    Table& table = this->Held();
    if (table.position(s) < 0)
        table.push_back(CopyText(s));
    // Freed whether or not it was added, so s must be an allocation of its own, not a pointer read
    // from the table.
    free(s);
}

template <class Traits>
void TextTabDescriptor<Traits>::RemoveValue(char* s)
{
    Table* table = this->mpValue;
    // Without a table, -9 stands for "not found"; s is still freed below.
    int i = table != nullptr ? table->position(s) : -9;
    if (i >= 0) {
        // The entry is the descriptor's own copy: nobody holds it once out.
        free((*table)[i]);
        table->remove(i);
    }
    free(s);
}

// --- value-specification variable ---------------------------------------------------------

void DescValueSpecTabVariableDescriptor::SetTable(Table* t, bool monitored)
{
    const DescValueSpecTabDescValueMonitor* m = monitored ? Monitor() : nullptr;
    if (m != nullptr && m->HasSet())
        t = m->RunWhenSet(this, mpValue, t);
    TakeValue(t);
}

void DescValueSpecTabVariableDescriptor::Add(DescValueSpec* s, bool monitored)
{
    const DescValueSpecTabDescValueMonitor* m = monitored ? Monitor() : nullptr;
    if (m != nullptr && m->HasAdd())
        s = m->RunWhenAdd(this, mpValue, s);
    // The duplicate check applies to the hook's answer, not to the specification the caller gave.
    Held().push_back_ifnew(s);
}

void DescValueSpecTabVariableDescriptor::Remove(DescValueSpec* s, bool monitored)
{
    const DescValueSpecTabDescValueMonitor* m = monitored ? Monitor() : nullptr;
    if (m != nullptr && m->HasRemove())
        s = m->RunWhenRemove(this, mpValue, s);
    if (mpValue != nullptr)
        mpValue->remove_first(s);
}

DescValueSpecTabVariableDescriptor::Table* DescValueSpecTabVariableDescriptor::Read(bool monitored) const
{
    const DescValueSpecTabDescValueMonitor* m = monitored ? Monitor() : nullptr;
    if (m != nullptr && m->HasGet())
        return m->RunWhenGet(const_cast<DescValueSpecTabVariableDescriptor*>(this), mpValue);
    return mpValue;
}

void DescValueSpecTabVariableDescriptor::ClearValues()
{
    const DescValueSpecTabDescValueMonitor* m = Monitor();
    if (m != nullptr && (m->HasSet() || m->HasRemove()))
        MonitorNotSupportedForEraseDescValueSpecTabDescriptor(this);
    // Empties the table in place: after SetToDefaultValue() the default is that same table and is
    // emptied too. The specifications themselves are not freed.
    SharedTableDescriptor::ClearValues();
}

// --- numbers ----------------------------------------------------------------------------

template <class Traits>
void NumberTabConstantDescriptor<Traits>::SetValueElement(int i, Element v)
{
    Table& table = this->Held();
    try {
        table.set_nth(i, v);
    } catch (int code) {
        TabIndexOutOfRange(code, Traits::kSetElement, table, i, true);
    }
}

template <class Traits>
typename NumberTabConstantDescriptor<Traits>::Element NumberTabConstantDescriptor<Traits>::GetValueElement(int i) const
{
    const Table* table = this->mpValue;
    try {
        // Throws the index error itself, so that a missing table and a bad index reach the same
        // report.
        if (table == nullptr)
            throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
        return table->get_nth(i);
    } catch (int code) {
        TabIndexOutOfRange(code, Traits::kGetElement, table, i, true);
    }
    // Reached only if the report returns; the answer is then zero.
    return Element();
}

template class SharedTableDescriptor<StringTabConstantTraits>;
template class SharedTableDescriptor<StringTabVariableTraits>;
template class SharedTableDescriptor<DescValueSpecTabConstantTraits>;
template class SharedTableDescriptor<DescValueSpecTabVariableTraits>;
template class SharedTableDescriptor<IntTabConstantTraits>;
template class SharedTableDescriptor<FloatTabConstantTraits>;
template class SharedTableDescriptor<DoubleTabConstantTraits>;
template class TextTabDescriptor<StringTabConstantTraits>;
template class TextTabDescriptor<StringTabVariableTraits>;
template class NumberTabConstantDescriptor<IntTabConstantTraits>;
template class NumberTabConstantDescriptor<FloatTabConstantTraits>;
template class NumberTabConstantDescriptor<DoubleTabConstantTraits>;
