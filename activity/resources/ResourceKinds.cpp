/*
 * Answers which kinds an entity's class is or descends from, as one word of bits. Both public
 * functions find the metaclass and pass it to KindsOf, which returns the stored word or has
 * Compute build it from the class and its ancestors. Words are kept in one table for the whole
 * process, indexed by class symbol.
 */
#include "activity/resources/ResourceKinds.h"

#include <vector>

#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/MetaClass.h"

namespace {

// Kind class symbols and their bits.
struct KindRow {
    int symbol;
    std::uint32_t bit;
};
const KindRow kKinds[] = {
    {81, C_KIND_RESOURCE},
    {82, C_KIND_HOMOGENEOUS_AGGREGATE},
    {83, C_KIND_HOMOGENEOUS_DISCRETE_STATE},
    {86, C_KIND_HOMOGENEOUS_CAPACITATED},
    {89, C_KIND_HOMOGENEOUS_PERFORMER},
    {91, C_KIND_HETEROGENEOUS_AGGREGATE},
    {92, C_KIND_HETEROGENEOUS_PERFORMER},
    {94, C_KIND_SINGLE},
    {95, C_KIND_SINGLE_DISCRETE_STATE},
    {98, C_KIND_SINGLE_CAPACITATED},
    {101, C_KIND_SINGLE_PERFORMER},
    {104, C_KIND_SINGLE_STOCK},
    {105, C_KIND_OPERATED_OBJECT},
    {114, C_KIND_INTEGER_RESOURCE_CAPACITY},
    {115, C_KIND_FLOAT_RESOURCE_CAPACITY},
    {117, C_KIND_INTEGER_STOCK_CAPACITY},
    {118, C_KIND_FLOAT_STOCK_CAPACITY},
    {126, C_KIND_TIME_CONSTRAINT},
    {127, C_KIND_STATE_CONSTRAINT},
    {128, C_KIND_CAPACITY_CONSTRAINT},
};

// A symbol that is no kind gives 0, which leaves the word unchanged when Compute combines it.
std::uint32_t BitOf(int symbol)
{
    for (const KindRow& k : kKinds)
        if (k.symbol == symbol)
            return k.bit;
    return 0;
}

// The word of one class and the metaclass it was computed from (null: not
// computed).
struct Entry {
    const MetaClass* meta = nullptr;
    std::uint32_t kinds = 0;
};

std::vector<Entry>& Table()
{
    static std::vector<Entry>* table = new std::vector<Entry>(); // lives until the process ends
    return *table;
}

std::uint32_t Compute(const MetaClass* m)
{
    // The class's own bit is combined with those of its ancestors: class 98 with ancestors 94 and
    // 81 gives bits 9, 7 and 0, that is 512 + 128 + 1 = 641.
    std::uint32_t kinds = BitOf(m->ClassId());
    Tableau<int> ancestors;
    m->AncestorIds(ancestors);
    for (int i = 0; i < ancestors.size(); ++i)
        kinds |= BitOf(ancestors[i]);
    return kinds;
}

std::uint32_t KindsOf(int c, const MetaClass* m)
{
    std::vector<Entry>& table = Table();
    // A slot never filled has a null metaclass, which cannot equal m, so it counts as a miss. A
    // negative symbol is computed on each call and never stored.
    if (c >= 0 && c < static_cast<int>(table.size()) && table[c].meta == m && m->IsHierarchyDone())
        return table[c].kinds;
    std::uint32_t kinds = Compute(m);
    if (c >= 0 && m->IsHierarchyDone()) {
        // Growth is on demand: storing symbol 94 in an empty table makes 95 slots, the other 94 of
        // them unfilled.
        if (c >= static_cast<int>(table.size()))
            table.resize(c + 1);
        table[c] = Entry{m, kinds};
    }
    return kinds;
}

} // namespace

std::uint32_t C_KindsOfClass(int c)
{
    MetaClass* m = GetMetaClass(c);
    return m == nullptr ? 0 : KindsOf(c, m);
}

std::uint32_t C_KindsOf(const BasicEntity* e)
{
    const MetaClass* m = e->GetMetaClassInstance();
    return KindsOf(m->ClassId(), m);
}
