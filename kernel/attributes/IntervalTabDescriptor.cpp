/*
 * Manages tables of heap-allocated intervals for the six interval attributes, with a value table
 * and a default table in each descriptor. Copying always goes through CopyTable and release
 * through DeleteTable, both of which work interval by interval, so that no two tables share one.
 */
#include "kernel/attributes/IntervalTabDescriptor.h"

template <class Traits>
IntervalTabDescriptor<Traits>::IntervalTabDescriptor(IntervalTabDescriptor const& source)
    : DescriptorFrame<Traits>(source), mpValue(CopyTable(source.mpValue)), mpDefault(CopyTable(source.mpDefault))
{
}

template <class Traits>
IntervalTabDescriptor<Traits>::~IntervalTabDescriptor()
{
    DeleteTable(mpValue);
    DeleteTable(mpDefault);
}

template <class Traits>
IntervalTabDescriptor<Traits>& IntervalTabDescriptor<Traits>::operator=(IntervalTabDescriptor const& source)
{
    // The copy is complete before Replace deletes the old table. A source without a value table
    // leaves this one without one too.
    if (this != &source)
        Replace(mpValue, CopyTable(source.mpValue));
    return *this;
}

template <class Traits>
void IntervalTabDescriptor<Traits>::AddValueElement(Bound low, Bound high)
{
    // Checked before anything is allocated or changed.
    Interval checked(low, high);
    Held().push_back(new Interval(checked));
}

template <class Traits>
void IntervalTabDescriptor<Traits>::InsertValueElement(Bound low, Bound high)
{
    Interval checked(low, high);
    Table& table = Held();
    int i = 0;
    // The scan stops at the first greater lower bound, whatever follows it. With lower bounds 1,
    // 3, 3, 7 a new 3 goes to position 3; with 5, 2 it goes to position 0, before the 5.
    while (i < table.size() && !(table[i]->low > low))
        ++i;
    table.insert(i, new Interval(checked));
}

template <class Traits>
int IntervalTabDescriptor<Traits>::IsInValue(Bound v) const
{
    if (mpValue == nullptr)
        return 0;
    for (int i = 0; i < mpValue->size(); ++i)
        if ((*mpValue)[i]->Holds(v))
            return 1;
    return 0;
}

template <class Traits>
typename IntervalTabDescriptor<Traits>::Table* IntervalTabDescriptor<Traits>::CopyTable(const Table* t)
{
    if (t == nullptr)
        return nullptr;
    Table* copy = new Table(t->size());
    for (int i = 0; i < t->size(); ++i)
        copy->push_back(new Interval(*(*t)[i]));
    return copy;
}

template <class Traits>
void IntervalTabDescriptor<Traits>::DeleteTable(Table* t)
{
    if (t == nullptr)
        return;
    for (int i = 0; i < t->size(); ++i)
        delete (*t)[i];
    delete t;
}

// The member bodies above are visible only here, so each traits class needs its instantiation in
// this list, matching the extern template declarations of the header.
template class IntervalTabDescriptor<IntDomainConstantTraits>;
template class IntervalTabDescriptor<FloatDomainConstantTraits>;
template class IntervalTabDescriptor<DoubleDomainConstantTraits>;
template class IntervalTabDescriptor<IntDomainVariableTraits>;
template class IntervalTabDescriptor<FloatDomainVariableTraits>;
template class IntervalTabDescriptor<DoubleDomainVariableTraits>;
