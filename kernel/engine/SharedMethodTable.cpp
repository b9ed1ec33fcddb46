#include "kernel/engine/SharedMethodTable.h"

#include <cstring>

#include "kernel/engine/Argument.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"

namespace zk_method_table {

namespace {
int RoundUp4(int n) { return (n + 3) & ~3; }
} // namespace

Table::Block* Table::NewBlock(int capacity, int indexCapacity)
{
    void* p = zk_pool::Allocate(sizeof(Block) + capacity * sizeof(Method*) + indexCapacity * sizeof(int) +
                                sizeof(std::uint32_t));
    Block* b = static_cast<Block*>(p);
    b->claimant = nullptr;
    b->refs = 1;
    b->count = 0;
    b->capacity = capacity;
    b->indexBase = 0;
    b->indexEnd = 0;
    b->indexCapacity = indexCapacity;
    b->Made() = 0;
    return b;
}

void Table::Own(int methods, int base, int end)
{
    Block* old = mpBlock;
    if (old != nullptr && old->refs == 1 && methods <= old->capacity && end - base <= old->indexCapacity) {
        if (old->indexEnd == 0) // an empty index starts where it is asked to
            old->indexBase = old->indexEnd = base;
        if (base < old->indexBase) {
            // A smaller id within the room: the index moves up in place.
            int shift = old->indexBase - base;
            std::memmove(old->Index() + shift, old->Index(), (old->indexEnd - old->indexBase) * sizeof(int));
            for (int i = 0; i < shift; ++i)
                old->Index()[i] = -9;
            old->indexBase = base;
        }
        if (base == old->indexBase) {
            while (old->indexEnd < end)
                old->Index()[old->indexEnd++ - base] = -9;
            return;
        }
    }
    // Leaving a shared block: its deferred methods are made in it first, so
    // that both holders go on naming the same methods.
    if (old != nullptr && old->refs > 1)
        MakeAll();
    int capacity = RoundUp4(methods);
    int indexCapacity = RoundUp4(end - base);
    if (old != nullptr && capacity < old->capacity)
        capacity = old->capacity;
    Block* b = NewBlock(capacity, indexCapacity);
    b->indexBase = base;
    b->indexEnd = end;
    for (int id = base; id < end; ++id)
        b->Index()[id - base] = -9;
    if (old != nullptr) {
        b->claimant = old->claimant;
        b->count = old->count;
        std::memcpy(b->Methods(), old->Methods(), old->count * sizeof(Method*));
        if (old->indexEnd > 0)
            std::memcpy(b->Index() + (old->indexBase - base), old->Index(),
                        (old->indexEnd - old->indexBase) * sizeof(int));
        b->Made() = old->Made();
    }
    Drop();
    mpBlock = b;
}

void Table::Reserve(int methods, int ids)
{
    if (mpBlock == nullptr)
        mpBlock = NewBlock(methods, ids);
}

int Table::Add(Method* m)
{
    int id = m->ClassSymbol();
    if (id < 0)
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    return Insert(m, id, true);
}

void Table::AddDeferred(const Deferred* d, void* owner)
{
    ++Method::_nbConst;
    Argument::_nbConst += d->arguments;
    Insert(Tag(d), d->id, false);
    mpBlock->claimant = owner;
}

bool Table::CopyDeferred(const Table& other, int i, void* owner)
{
    Method* entry = other.mpBlock->Methods()[i];
    if (!IsDeferred(entry) || g_ZK_TraceNewDelMode)
        return false;
    AddDeferred(Record(entry), owner);
    return true;
}

Method* Table::Make(int i) const
{
    const Deferred* d = Record(mpBlock->Methods()[i]);
    int trace = g_ZK_TraceNewDelMode;
    g_ZK_TraceNewDelMode = 0;
    Method* m = d->make();
    g_ZK_TraceNewDelMode = trace;
    --Method::_nbConst; // counted, with its arguments, when its entry was added
    Argument::_nbConst -= d->arguments;
    d->claim(m, mpBlock->claimant);
    mpBlock->Methods()[i] = m;
    mpBlock->Mark(i, true);
    return m;
}

void Table::MakeAll() const
{
    for (int i = 0; i < Size(); ++i)
        if (IsDeferred(mpBlock->Methods()[i]))
            Make(i);
}

int Table::Insert(Method* entry, int id, bool search)
{
    int position = -1;
    for (int i = 0; search && i < Size() && position < 0; ++i)
        if (mpBlock->Methods()[i] == entry)
            position = i;
    int count = Size();
    int methods = position < 0 ? count + 1 : count;
    if (mpBlock == nullptr || mpBlock->indexEnd == 0)
        Own(methods, id, id + 1);
    else
        Own(methods, id < mpBlock->indexBase ? id : mpBlock->indexBase,
            id + 1 > mpBlock->indexEnd ? id + 1 : mpBlock->indexEnd);
    if (position < 0) {
        position = mpBlock->count++;
        mpBlock->Methods()[position] = entry;
        mpBlock->Mark(position, !IsDeferred(entry));
    }
    mpBlock->Index()[id - mpBlock->indexBase] = position;
    return position;
}

Method* Table::Named(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < Size(); ++i) {
        Method* m = mpBlock->Methods()[i];
        const char* text = IsDeferred(m) ? Record(m)->name : m->ClassName();
        if (text != nullptr && std::strcmp(text, name) == 0)
            return (*this)[i];
    }
    return nullptr;
}

Tableau<Method*> Table::MethodsCopy() const
{
    Tableau<Method*> t(Size());
    for (int i = 0; i < Size(); ++i)
        t.push_back((*this)[i]);
    return t;
}

Tableau<int> Table::IndexCopy() const
{
    int n = mpBlock != nullptr ? mpBlock->indexEnd : 0;
    Tableau<int> t(n);
    for (int id = 0; id < n; ++id)
        t.push_back(RecordedPosition(id));
    return t;
}

void Table::AssignFrom(const Table& other) const
{
    // The methods of events and processes keep their own bodies: a deferred
    // source without arguments has nothing to give. One with arguments gives
    // their unset values (made, both sides, as the assignment always saw them).
    for (int i = 0; i < Size() && i < other.Size(); ++i) {
        Method* source = other.mpBlock->Methods()[i];
        if (!IsDeferred(source))
            AssignMethod((*this)[i], source);
        else if (Record(source)->arguments > 0)
            AssignMethod((*this)[i], other[i]);
    }
}

void Table::DeleteMethods()
{
    if (mpBlock == nullptr)
        return;
    for (int i = 0; i < mpBlock->count; ++i) {
        Method* m = mpBlock->Methods()[i];
        if (!IsDeferred(m))
            DeleteMethod(m);
        else if (g_ZK_TraceNewDelMode)
            DeleteMethod(Make(i)); // its destruction writes its lines
        else {
            ++Method::_nbDest;
            Argument::_nbDest += Record(m)->arguments;
        }
    }
    if (mpBlock->refs > 1) {
        Drop();
    } else {
        mpBlock->count = 0;
        mpBlock->Made() = 0;
    }
}

void Table::ReportBadId(int id, const char* where) const
{
    // The reports name the table read, as the Tableau lookups do: the index
    // for an id outside it, the method table for an id without a method.
    int indexSize = mpBlock != nullptr ? mpBlock->indexEnd : 0;
    if (id < 0 || id >= indexSize)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, IndexCopy(), id, true);
    TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, MethodsCopy(), RecordedPosition(id), true);
    throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE); // not reached: the reports end the run
}

} // namespace zk_method_table
