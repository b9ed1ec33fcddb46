// The algebra of instruction sets: sums and products of disjunctions,
// reduced copies (normalised deep copies), splits of splittable sets, and the
// removal of repetitions that the reduced copies share.

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "activity/resources/InstructionSets.h"
#include "kernel/registry/CoreTypes.h"
#include "platform/Pool.h"

namespace {

// Ends the run after a message about an instruction set that cannot be
// reduced: the message, then exit status 1.
[[noreturn]] void EndRunAfterMessage()
{
    fflush(stdout);
    exit(1);
}

// --- repetitions --------------------------------------------------------------------------------

// Mixes v into the hash h.
inline std::size_t Mix(std::size_t h, std::size_t v)
{
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// The hash of what the repetition test reads of x at depth 0 (top) or below:
// family; for a single its kind and activity; for a multiple set its element
// count and its elements' hashes. Sets x's irregular flag when, below the
// top, it meets an empty multiple set or a single with elements: there the
// comparison is not structural (a single equals an empty multiple set when
// the set is the side asked), so such an item is compared with every kept
// one instead.
std::size_t RepetitionHash(const InstructionSet* x, bool below, bool& irregular)
{
    if (x->IsSingle()) {
        if (below && x->NumberOfElements() > 0)
            irregular = true;
        std::size_t h = Mix(1, static_cast<std::size_t>(x->GetType()));
        return Mix(h, reinterpret_cast<std::uintptr_t>(static_cast<const SingleInstructionSet*>(x)->ActEntity()));
    }
    int n = x->NumberOfElements();
    if (below && n == 0)
        irregular = true;
    std::size_t h = Mix(2, static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        h = Mix(h, RepetitionHash(x->Element(i), true, irregular));
    return h;
}

// Sorts items out one at a time, in order, into the table kept: Keep(x)
// answers whether x repeats none of the items kept before it, and keeps it
// when it does not. Kept items are indexed by the hash of what the
// repetition test reads, so an item is compared with its bucket only (and
// with the irregular kept items); an irregular item is compared with every
// kept one, in order. The answers are those of the walk over every kept
// item.
class RepetitionSorter {
public:
    explicit RepetitionSorter(Tableau<InstructionSet*>& kept) : mKept(kept) {}

    bool Keep(InstructionSet* x)
    {
        bool irregular = false;
        std::size_t h = RepetitionHash(x, false, irregular);
        bool repeats = false;
        if (irregular) {
            for (int k = 0; !repeats && k < mKept.size(); ++k)
                repeats = ZA_Repeats(mKept[k], x);
        } else {
            auto range = mBuckets.equal_range(h);
            for (auto it = range.first; !repeats && it != range.second; ++it)
                repeats = ZA_Repeats(mKept[it->second], x);
            for (int k = 0; !repeats && k < mIrregularKept.size(); ++k)
                repeats = ZA_Repeats(mKept[mIrregularKept[k]], x);
        }
        if (repeats)
            return false;
        if (irregular)
            mIrregularKept.push_back(mKept.size());
        else
            mBuckets.emplace(h, mKept.size());
        mKept.push_back(x);
        return true;
    }

private:
    Tableau<InstructionSet*>& mKept;
    // hash -> position in mKept; nodes and small bucket arrays in the
    // kernel's pool, as a reduced copy makes and drops one index per set
    std::unordered_multimap<std::size_t, int, std::hash<std::size_t>, std::equal_to<std::size_t>,
                            zk_pool::Allocator<std::pair<const std::size_t, int>>>
        mBuckets;
    Tableau<int> mIrregularKept;                        // positions of irregular kept items
};

// Deletes x in depth, by kind.
void DeleteInDepthByKind(InstructionSet* x)
{
    if (x->IsSingle())
        static_cast<SingleInstructionSet*>(x)->DeleteInDepth();
    else
        x->DeleteInDepth();
}

// Keeps x unless it repeats a kept item; a repeated item is a fresh copy
// that nothing keeps, freed whole at once: it is then the newest entity,
// so the registry finds it among the last it listed, where freeing it after
// every other copy is made would look for it among thousands.
void KeepOrFree(RepetitionSorter& sorter, InstructionSet* x)
{
    if (!sorter.Keep(x))
        DeleteInDepthByKind(x);
}

// Appends each item of t to s.
void AppendAll(InstructionSet* s, const Tableau<InstructionSet*>& t)
{
    for (int i = 0; i < t.size(); ++i)
        s->AddElementNoCheckIfNew(t[i]);
}

// What tells the splittable and unsplittable reductions of several elements
// apart: which nested conjunctions are flattened into the result, and the
// class of the result. (A repeated copy is freed whole in both.)
struct ConjunctionReduction {
    bool flattenUnsplittable; // kind 3 copies are flattened as kind 2 ones are
    bool unsplittableResult;  // the result is an UnsplittableInstructionSet
};

// The reduction of a conjunction of two elements or more.
InstructionSet* ReduceSeveral(const InstructionSet& source, ConjunctionReduction how)
{
    // 1. The reduced copy of every element, in order (an element of another
    // kind gets none). 2. Flattening: a nested conjunction of a flattened
    // kind gives its elements in its place, and its node goes. 3.
    // Repetitions: an item that repeats an earlier kept one is freed whole.
    Tableau<InstructionSet*> kept;
    RepetitionSorter sorter(kept);
    for (int i = 0; i < source.NumberOfElements(); ++i) {
        InstructionSet* c = source.Element(i)->ReducedCopy();
        if (c == nullptr)
            continue;
        int kind = c->GetType();
        if (kind == ZA_IS_SPLITTABLE || (how.flattenUnsplittable && kind == ZA_IS_UNSPLITTABLE)) {
            Tableau<InstructionSet*> flat;
            for (int j = 0; j < c->NumberOfElements(); ++j)
                flat.push_back(c->Element(j));
            delete c;
            for (int j = 0; j < flat.size(); ++j)
                KeepOrFree(sorter, flat[j]);
        } else {
            KeepOrFree(sorter, c);
        }
    }
    // 4. The required single wins: a single of kind 4 goes when the list
    // holds a single of kind 5 of the same activity.
    std::unordered_map<const BasicEntity*, bool> required;
    for (int i = 0; i < kept.size(); ++i)
        if (kept[i]->GetType() == ZA_IS_REQUIRED_SINGLE)
            required[static_cast<SingleInstructionSet*>(kept[i])->ActEntity()] = true;
    InstructionSet* result = how.unsplittableResult ? static_cast<InstructionSet*>(new UnsplittableInstructionSet())
                                                    : static_cast<InstructionSet*>(new SplittableInstructionSet());
    for (int i = 0; i < kept.size(); ++i) {
        InstructionSet* x = kept[i];
        if (!required.empty() && x->GetType() == ZA_IS_SINGLE &&
            required.count(static_cast<SingleInstructionSet*>(x)->ActEntity()) != 0) {
            static_cast<SingleInstructionSet*>(x)->DeleteInDepth();
            continue;
        }
        result->AddElementNoCheckIfNew(x);
    }
    return result;
}

// The one-element rule of the splittable set, on its element e.
InstructionSet* ReduceSplittableOfOne(const InstructionSet* e)
{
    switch (e->GetType()) {
    case ZA_IS_DISJUNCTION: {
        auto* result = new SplittableInstructionSet();
        result->AddElementNoCheckIfNew(static_cast<const InstructionSetDisjunction*>(e)->ReducedCopy());
        return result;
    }
    case ZA_IS_SPLITTABLE:
        return static_cast<const SplittableInstructionSet*>(e)->ReducedCopy();
    case ZA_IS_UNSPLITTABLE:
        return static_cast<const UnsplittableInstructionSet*>(e)->ReducedCopy();
    case ZA_IS_SINGLE:
    case ZA_IS_REQUIRED_SINGLE: {
        auto* result = new SplittableInstructionSet();
        result->AddElementNoCheckIfNew(new SingleInstructionSet(*static_cast<const SingleInstructionSet*>(e)));
        return result;
    }
    case ZA_IS_CONJUNCTION:
        static_cast<const InstructionSetConjunction*>(e)->ReducedCopy();
    default:
        // Nothing to hold: an empty splittable set.
        return new SplittableInstructionSet();
    }
}

} // namespace

// --- repetitions ----------------------------------------------------------------------------------

bool ZA_Repeats(const InstructionSet* kept, const InstructionSet* item)
{
    if (!kept->SameFamily(item))
        return false;
    if (item->IsSingle())
        return kept->GetType() == item->GetType() && static_cast<const SingleInstructionSet*>(kept)->ActEntity() ==
                                                         static_cast<const SingleInstructionSet*>(item)->ActEntity();
    return *static_cast<const MultipleInstructionSet*>(kept) == *static_cast<const MultipleInstructionSet*>(item);
}

void ZA_SortOutRepetitionsLiteral(const Tableau<InstructionSet*>& items, Tableau<InstructionSet*>& kept,
                                  Tableau<InstructionSet*>& dropped)
{
    for (int i = 0; i < items.size(); ++i) {
        bool repeats = false;
        for (int k = 0; !repeats && k < kept.size(); ++k)
            repeats = ZA_Repeats(kept[k], items[i]);
        (repeats ? dropped : kept).push_back(items[i]);
    }
}

void ZA_SortOutRepetitions(const Tableau<InstructionSet*>& items, Tableau<InstructionSet*>& kept,
                           Tableau<InstructionSet*>& dropped)
{
    RepetitionSorter sorter(kept);
    for (int i = 0; i < items.size(); ++i)
        if (!sorter.Keep(items[i]))
            dropped.push_back(items[i]);
}

// --- sums and products --------------------------------------------------------------------------

void InstructionSetDisjunction::SumEqual(InstructionSet* x)
{
    Tableau<BasicEntity*> added = x->GetElementTab();
    for (int i = 0; i < added.size(); ++i)
        AddElementNoCheckIfNew(added[i]);
}

void InstructionSetDisjunction::SumCopyEqual(InstructionSet* x)
{
    int n = x->NumberOfElements();
    for (int i = 0; i < n; ++i) {
        InstructionSet* copy = CopyByKind(x->Element(i));
        if (copy == nullptr) {
            printf("\n!!! dans %x->SumCopyEqual(%x), type d'élément non géré : %d", Low32(this), Low32(x),
                   x->Element(i)->GetType());
            continue;
        }
        AddElementNoCheckIfNew(copy);
    }
}

void InstructionSetDisjunction::ProdEqual(InstructionSet* x)
{
    if (NumberOfElements() == 0) {
        SumEqual(x);
        return;
    }
    if (x->NumberOfElements() == 0)
        return;
    Tableau<BasicEntity*> former = GetElementTab();
    Tableau<BasicEntity*> others = x->GetElementTab();
    Tableau<BasicEntity*> pairs(former.size() * others.size());
    for (int i = 0; i < former.size(); ++i)
        for (int j = 0; j < others.size(); ++j) {
            auto* pair = new SplittableInstructionSet();
            pair->AddElementNoCheckIfNew(former[i]);
            pair->AddElementNoCheckIfNew(others[j]);
            pairs.push_back(pair);
        }
    RemoveElements();
    for (int i = 0; i < pairs.size(); ++i)
        AddElementNoCheckIfNew(pairs[i]);
}

void InstructionSetDisjunction::ProdCopyEqual(InstructionSet* x)
{
    if (NumberOfElements() == 0) {
        SumCopyEqual(x);
        return;
    }
    if (x->NumberOfElements() == 0)
        return;
    auto copyOrReport = [&](const InstructionSet* e) {
        InstructionSet* copy = CopyByKind(e);
        if (copy == nullptr)
            printf("\n!!! dans %x->ProdCopyEqual(%x), type d'élément non géré : %d", Low32(this), Low32(x),
                   e->GetType());
        return copy;
    };
    int n = NumberOfElements();
    int m = x->NumberOfElements();
    Tableau<InstructionSet*> pairs(n * m);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            auto* pair = new SplittableInstructionSet();
            if (InstructionSet* a = copyOrReport(Element(i)))
                pair->AddElementNoCheckIfNew(a);
            if (InstructionSet* b = copyOrReport(x->Element(j)))
                pair->AddElementNoCheckIfNew(b);
            pairs.push_back(pair);
        }
    // The former alternatives go, from the last to the first.
    while (NumberOfElements() > 0) {
        InstructionSet* e = Element(NumberOfElements() - 1);
        if (e->IsSingle())
            static_cast<SingleInstructionSet*>(e)->DeleteInDepth();
        else
            e->DeleteInDepth();
    }
    AppendAll(this, pairs);
}

// --- reduced copies -----------------------------------------------------------------------------

InstructionSet* InstructionSetDisjunction::ReducedCopy() const
{
    int n = NumberOfElements();
    if (n == 0)
        return new InstructionSetDisjunction(*this);
    if (n == 1) {
        const InstructionSet* e = Element(0);
        // A nested single alternative is flattened.
        if (e->GetType() == ZA_IS_DISJUNCTION)
            return static_cast<const InstructionSetDisjunction*>(e)->ReducedCopy();
        auto* result = new InstructionSetDisjunction();
        if (InstructionSet* r = e->ReducedCopy())
            result->AddElementNoCheckIfNew(r);
        return result;
    }
    // The reduced copy of every element, in order; a repeated copy is freed
    // whole.
    Tableau<InstructionSet*> kept;
    RepetitionSorter sorter(kept);
    for (int i = 0; i < n; ++i) {
        PrefetchElementsAhead(i, 1);
        if (InstructionSet* r = Element(i)->ReducedCopy())
            KeepOrFree(sorter, r);
    }
    auto* result = new InstructionSetDisjunction();
    AppendAll(result, kept);
    return result;
}

InstructionSet* InstructionSetConjunction::ReducedCopy() const
{
    printf("\n!!! Appel imprevu et non gere de InstructionSetConjunction::ReducedCopy()\n");
    EndRunAfterMessage();
}

InstructionSet* SplittableInstructionSet::ReducedCopy() const
{
    int n = NumberOfElements();
    if (n == 0) {
        printf("\n\n%x(SplittableInstructionSet)->ReducedCopy : pas d'elements\n", Low32(this));
        EndRunAfterMessage();
    }
    if (n == 1)
        return ReduceSplittableOfOne(Element(0));
    return ReduceSeveral(*this, ConjunctionReduction{false, false});
}

InstructionSet* UnsplittableInstructionSet::ReducedCopy() const
{
    int n = NumberOfElements();
    if (n == 0) {
        printf("\n\n%x(UnsplittableInstructionSet)->ReducedCopy : pas d'elements\n", Low32(this));
        EndRunAfterMessage();
    }
    if (n == 1) {
        // A temporary splittable set holding the element's reduced copy,
        // reduced by the one-element rule. Nothing keeps the temporary set
        // nor what it holds: both are freed.
        auto* temporary = new SplittableInstructionSet();
        InstructionSet* r = Element(0)->ReducedCopy();
        if (r != nullptr)
            temporary->AddElementNoCheckIfNew(r);
        InstructionSet* result = temporary->ReducedCopy();
        temporary->DeleteInDepth();
        return result;
    }
    return ReduceSeveral(*this, ConjunctionReduction{true, true});
}

// --- splits -------------------------------------------------------------------------------------

Tableau<SplittableInstructionSet*>* SplittableInstructionSet::Split() const
{
    auto* result = new Tableau<SplittableInstructionSet*>();
    int n = NumberOfElements();
    if (HasSingleRequiredAsElement() == 0) {
        if (n == 1) {
            auto* s = new SplittableInstructionSet();
            s->AddElementNoCheckIfNew(Element(0));
            result->push_back(s);
        } else if (n >= 2) {
            // The first subset lacks the last element, the last lacks the
            // first.
            for (int without = n - 1; without >= 0; --without) {
                auto* s = new SplittableInstructionSet();
                for (int i = 0; i < n; ++i)
                    if (i != without)
                        s->AddElementNoCheckIfNew(Element(i));
                result->push_back(s);
            }
        }
        return result;
    }
    if (n < 2)
        return result;
    // With a required single: the elements kept in every subset and the
    // candidates for removal, both in reverse element order.
    bool hasUnsplittable = HasAsElement(ZA_UNSPLITTABLE_CLASS) != 0;
    Tableau<InstructionSet*> keptList;
    Tableau<InstructionSet*> candidates;
    for (int i = n - 1; i >= 0; --i) {
        InstructionSet* e = Element(i);
        int kind = e->GetType();
        bool keptInEvery = kind == ZA_IS_REQUIRED_SINGLE || (hasUnsplittable && kind == ZA_IS_UNSPLITTABLE);
        (keptInEvery ? keptList : candidates).push_back(e);
    }
    // With an unsplittable element the subsets share the elements; without,
    // they hold new copies of them.
    auto take = [&](InstructionSet* e) { return hasUnsplittable ? e : CopyByKind(e); };
    for (int c = candidates.size() - 1; c >= 0; --c) {
        auto* s = new SplittableInstructionSet();
        for (int i = 0; i < candidates.size(); ++i)
            if (i != c)
                s->AddElementNoCheckIfNew(take(candidates[i]));
        for (int i = 0; i < keptList.size(); ++i)
            s->AddElementNoCheckIfNew(take(keptList[i]));
        result->push_back(s);
    }
    return result;
}
