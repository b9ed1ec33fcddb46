#include "kernel/engine/SharedMethodTable.h"

#include <cstring>

#include "kernel/engine/Method.h"

namespace zk_method_table {

namespace {
int RoundUp4(int n) { return (n + 3) & ~3; }
} // namespace

Table::Block* Table::NewBlock(int capacity, int indexCapacity)
{
    void* p = zk_pool::Allocate(sizeof(Block) + capacity * sizeof(Method*) + indexCapacity * sizeof(int));
    Block* b = static_cast<Block*>(p);
    b->refs = 1;
    b->count = 0;
    b->capacity = capacity;
    b->indexSize = 0;
    b->indexCapacity = indexCapacity;
    b->unused = 0;
    return b;
}

void Table::Own(int methods, int ids)
{
    if (mpBlock != nullptr && mpBlock->refs == 1 && methods <= mpBlock->capacity && ids <= mpBlock->indexCapacity)
        return;
    Block* old = mpBlock;
    int capacity = RoundUp4(methods);
    int indexCapacity = RoundUp4(ids);
    if (old != nullptr) {
        if (capacity < old->capacity)
            capacity = old->capacity;
        if (indexCapacity < old->indexCapacity)
            indexCapacity = old->indexCapacity;
    }
    Block* b = NewBlock(capacity, indexCapacity);
    if (old != nullptr) {
        b->count = old->count;
        b->indexSize = old->indexSize;
        std::memcpy(b->Methods(), old->Methods(), old->count * sizeof(Method*));
        std::memcpy(b->Index(), old->Index(), old->indexSize * sizeof(int));
    }
    Drop();
    mpBlock = b;
}

int Table::Add(Method* m)
{
    int id = m->ClassSymbol();
    if (id < 0)
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    int position = -1;
    for (int i = 0; i < Size() && position < 0; ++i)
        if (mpBlock->Methods()[i] == m)
            position = i;
    int count = Size();
    int indexSize = mpBlock != nullptr ? mpBlock->indexSize : 0;
    Own(position < 0 ? count + 1 : count, id + 1 > indexSize ? id + 1 : indexSize);
    if (position < 0) {
        position = mpBlock->count++;
        mpBlock->Methods()[position] = m;
    }
    int* index = mpBlock->Index();
    while (mpBlock->indexSize <= id)
        index[mpBlock->indexSize++] = -9;
    index[id] = position;
    return position;
}

Method* Table::Named(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < Size(); ++i) {
        Method* m = mpBlock->Methods()[i];
        if (m->ClassName() != nullptr && std::strcmp(m->ClassName(), name) == 0)
            return m;
    }
    return nullptr;
}

Tableau<Method*> Table::MethodsCopy() const
{
    Tableau<Method*> t(Size());
    for (int i = 0; i < Size(); ++i)
        t.push_back(mpBlock->Methods()[i]);
    return t;
}

Tableau<int> Table::IndexCopy() const
{
    int n = mpBlock != nullptr ? mpBlock->indexSize : 0;
    Tableau<int> t(n);
    for (int i = 0; i < n; ++i)
        t.push_back(mpBlock->Index()[i]);
    return t;
}

void Table::AssignFrom(const Table& other) const
{
    for (int i = 0; i < Size() && i < other.Size(); ++i)
        AssignMethod(mpBlock->Methods()[i], other.mpBlock->Methods()[i]);
}

void Table::DeleteMethods()
{
    if (mpBlock == nullptr)
        return;
    for (int i = 0; i < mpBlock->count; ++i)
        DeleteMethod(mpBlock->Methods()[i]);
    if (mpBlock->refs > 1)
        Drop();
    else
        mpBlock->count = 0;
}

void Table::ReportBadId(int id, const char* where) const
{
    // The reports name the table read, as the Tableau lookups do: the index
    // for an id outside it, the method table for an id without a method.
    int indexSize = mpBlock != nullptr ? mpBlock->indexSize : 0;
    if (id < 0 || id >= indexSize)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, IndexCopy(), id, true);
    TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, MethodsCopy(), mpBlock->Index()[id], true);
    throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE); // not reached: the reports end the run
}

} // namespace zk_method_table
