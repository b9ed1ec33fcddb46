// What replaces a conjunction that the allocation search cannot carry out
// whole, and how a disjunction is kept free of dominated sets.
//
// When the single at position k of a conjunction C finds no candidate, the
// prefix P (C's singles 0 to k, the failed one last) would fail again in any
// set that starts with it. The replacing sets are C's split without those
// sets; the complementary sets forbid, one at a time, a resource that the
// MAX specification behind the failure offered; the MAX clones of a
// successful step hold fewer resources of a MAX specification. A set that
// starts with the first j singles of P inherits their allocations: C's
// history record j-1 describes them, so they are not searched again.
//
// Every trace here is written only under "-LogESA+" (g_ZA_logESAp), but the
// warning of GetConsistentUpperSubsets, which is written under "-RscWarn".

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/CandidateSets.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/Specifications.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/StructureRecord.h"

namespace {

bool Detailed() { return g_ZA_logESAp == 1; }

[[noreturn]] void EndRun()
{
    fflush(stdout);
    exit(1);
}

// Takes the failed set out of the disjunction, in the fast and the literal
// replacement alike, and answers the position it held; a set that is not
// there ends the run with the replacement's own message.
int RemoveReplaced(InstructionSetDisjunction* d, BasicEntity* replaced)
{
    int at = d->GetElementPosition(replaced);
    if (at == -9) {
        printf("\n\n\t>> ReplaceSubSet : element a remplacer '%s' non trouvé dans '%s'\n", replaced->InstanceName(),
               d->InstanceName());
        EndRun();
    }
    d->RemoveElement(replaced);
    return at;
}

void DeleteInDepthByKind(InstructionSet* x)
{
    if (x->IsSingle())
        static_cast<SingleInstructionSet*>(x)->DeleteInDepth();
    else
        x->DeleteInDepth();
}

// Deletes the node x; the elements it leaves that no other set holds (the
// copies a split made for it) go with it, in depth. Elements shared with the
// failed conjunction stay.
void DeleteNodeAndOrphans(InstructionSet* x)
{
    Tableau<BasicEntity*> elements = x->GetElementTab();
    delete x;
    for (int i = 0; i < elements.size(); ++i)
        if (elements[i]->GetNumberOfSuperSets() == 0)
            DeleteInDepthByKind(static_cast<InstructionSet*>(elements[i]));
}

// x's elements become v; the former ones that nothing holds any more go.
void ReplaceElements(InstructionSet* x, Tableau<BasicEntity*>& v)
{
    Tableau<BasicEntity*> former = x->GetElementTab();
    x->SetElementTab(v);
    for (int i = 0; i < former.size(); ++i)
        if (former[i]->GetNumberOfSuperSets() == 0)
            DeleteInDepthByKind(static_cast<InstructionSet*>(former[i]));
}

InstructionSetAllocation* SetAllocationOf(const InstructionSet* c)
{
    return static_cast<InstructionSetAllocation*>(c->GetBasicEntityConstValue(98));
}

InstructionSetAllocation* HistoryRecord(const InstructionSet* c, int j)
{
    Tableau<BasicEntity*>* history = c->GetEntityTabConstValue(99);
    return history != nullptr && j < history->size() ? static_cast<InstructionSetAllocation*>((*history)[j])
                                                     : nullptr;
}

void DisplayResourceNames(const InstructionSetAllocation* a)
{
    if (a == nullptr)
        return;
    Tableau<BasicEntity*>* resources = a->ExtractRscSet();
    resources->display_names();
    delete resources;
}

void DisplayTable(const Tableau<BasicEntity*>& t) { t.display(); }

// A copy of single e by the single copy constructor (its allocation
// copied), isAllocated set to allocated; with allocated 0 the copy keeps no
// allocation.
SingleInstructionSet* CopyOfSingle(const InstructionSet* e, int allocated)
{
    auto* copy = new SingleInstructionSet(*static_cast<const SingleInstructionSet*>(e));
    copy->SetIntVarValue(181, allocated);
    if (allocated == 0)
        if (auto* v = static_cast<InstructionAllocation*>(copy->GetBasicEntityConstValue(26))) {
            copy->SetEntityConstValue(26, nullptr);
            v->DeleteInDepth();
        }
    return copy;
}

// A new single of e's activity, without allocation, not allocated, in e's
// situation.
SingleInstructionSet* FreshSingle(InstructionSet* e);

// The instance numbers a fresh single takes (-1 before the first is made,
// -2 if two ever took different counts: then none is left unbuilt).
int gFreshNumbers = -1;

// X inherits the allocations of the first singles of prefix that it starts
// with: for j = 1, 2, ... while j < |P| and X's first j elements are P's, X's
// set allocation is extended with C's history record j-1 and a copy of it
// is appended to X's history. Answers the number of inherited singles.
int InheritPrefix(InstructionSet* x, int index, const InstructionSet* c, const Tableau<BasicEntity*>& prefix,
                  const char* perSetLine, std::vector<int>* numbers = nullptr)
{
    if (Detailed())
        printf(perSetLine, index, Low32(x), x->NumberOfElements());
    x->SetIntVarValue(12, Z_INTMAX);
    bool inPlace = !Detailed() && !gZA_LiteralReplacement && !ZA_SearchConstructionObserved();
    int j = 1;
    for (; j < prefix.size(); ++j) {
        if (!x->GetElementTab().sameFirstElements(prefix, j)) {
            if (Detailed())
                printf("\n\t\t\tles %d premiers elements ne sont pas les memes que dans le sous-jeu initial en echec",
                       j);
            break;
        }
        if (Detailed())
            printf("\n\t\t\tles %d premiers elements sont les memes que dans le sous-jeu initial en echec", j);
        InstructionSetAllocation* record = HistoryRecord(c, j - 1);
        if (record == nullptr)
            break;
        InstructionSetAllocation* former = SetAllocationOf(x);
        InstructionSetAllocation* extended = former;
        if (former != nullptr && inPlace && !former->MonitorsAdditions()) {
            // The extension of a copy of former, which then goes, is former
            // extended: the copy is not made, its entities take their numbers.
            BasicEntity::SkipInstanceNumbers(former->EntitiesOfACopy());
            former->ExtendWithCopiesOf(record);
        } else {
            extended = former != nullptr ? former->ReturnExtensionWithAlloc(record) : new InstructionSetAllocation(*record);
            x->SetEntityConstValue(98, extended);
            if (former != nullptr)
                former->DeleteInDepth();
        }
        // The history record repeats C's record j-1 item for item (each
        // record of C holds its first j steps' usage items): the items of
        // equal content are shared with it rather than copied.
        x->AddEntityValueElement(99, gZA_LiteralReplacement ? new InstructionSetAllocation(*extended)
                                                            : ZA_NewHistoryRecord(extended, record));
        if (Detailed()) {
            printf("\n\t\t\tallocation a propager a %x : ", Low32(x));
            DisplayResourceNames(record);
        }
        if (numbers != nullptr)
            numbers->push_back(BasicEntity::mInstanceNumber);
    }
    return j - 1;
}

// Every single a of inner has a single b of the same activity in outer such
// that: b unallocated, a unallocated too and a's exclusion list holds b's;
// both allocated, b's resources hold a's; b allocated, a not: passes.
bool Included(const InstructionSet* inner, const InstructionSet* outer)
{
    for (int p = 0; p < inner->NumberOfElements(); ++p) {
        const InstructionSet* a = inner->Element(p);
        if (!a->IsSingle())
            continue;
        BasicEntity* activity = static_cast<const SingleInstructionSet*>(a)->ActEntity();
        const InstructionSet* b = nullptr;
        for (int q = 0; b == nullptr && q < outer->NumberOfElements(); ++q) {
            const InstructionSet* y = outer->Element(q);
            if (y->IsSingle() && static_cast<const SingleInstructionSet*>(y)->ActEntity() == activity)
                b = y;
        }
        if (b == nullptr)
            return false;
        auto* va = static_cast<InstructionAllocation*>(a->GetBasicEntityConstValue(26));
        auto* vb = static_cast<InstructionAllocation*>(b->GetBasicEntityConstValue(26));
        if (vb == nullptr) {
            if (va != nullptr)
                return false;
            Tableau<BasicEntity*> none;
            Tableau<BasicEntity*>* xa = a->GetEntityTabConstValue(92);
            Tableau<BasicEntity*>* xb = b->GetEntityTabConstValue(92);
            if (!(xa != nullptr ? *xa : none).containsAllElements(xb != nullptr ? *xb : none))
                return false;
        } else if (va != nullptr) {
            Tableau<BasicEntity*>* ra = va->ExtractRscSet();
            Tableau<BasicEntity*>* rb = vb->ExtractRscSet();
            bool holds = rb->containsAllElements(*ra);
            delete ra;
            delete rb;
            if (!holds)
                return false;
        }
    }
    return true;
}

// The number of resources of class c in x's set allocation (0 without one).
int ResourcesOfClass(const InstructionSet* x, int c)
{
    InstructionSetAllocation* a = SetAllocationOf(x);
    if (a == nullptr)
        return 0;
    Tableau<BasicEntity*>* resources = a->ExtractRscSet();
    int n = 0;
    for (int i = 0; i < resources->size(); ++i)
        if ((*resources)[i] != nullptr && (*resources)[i]->IsInstanceOf(c))
            ++n;
    delete resources;
    return n;
}

} // namespace

namespace {

// Which activities the singles of a set are for, one bit an activity. A set
// includes another only when it has a single for each activity of the
// other's singles, so comparing their bits settles most inclusion tests
// without reading their singles. The bits of a set are read once and kept
// under its address, checked against its instance number (never reused)
// and its number of elements: the sets the search makes keep their
// activities from the moment they are compared.
class ActivityBits {
public:
    using Bits = std::vector<std::uint64_t>;

    // A set's bits as read: its words, where they are kept.
    struct Words {
        Words() = default;
        Words(const std::uint64_t* w, size_t n) : data(w), size(n) {}
        // Every Bits reads as Words, where it is given.
        Words(const Bits& b) : data(b.data()), size(b.size()) {}
        std::uint64_t operator[](size_t w) const { return data[w]; }
        const std::uint64_t* data = nullptr;
        size_t size = 0;
    };

    // The set's bits, read again when its elements may have changed (another
    // count) or the slot is not its own (an address and a slot may come back
    // for another set, and another table may have taken the slot).
    const Bits& Of(const InstructionSet* x)
    {
        int slot = x->SearchSlot();
        if (slot < 0 || slot >= mSlots || At(slot).set != x) {
            slot = mSlots++;
            if ((slot & (kChunk - 1)) == 0)
                mChunks.push_back(std::make_unique<Entry[]>(kChunk));
            At(slot) = Entry{};
            At(slot).set = x;
            x->SetSearchSlot(slot);
        }
        Entry& entry = At(slot);
        if (entry.instance != x->InstanceNumber() || entry.elements != x->NumberOfElements() || entry.unread) {
            entry.instance = x->InstanceNumber();
            entry.elements = x->NumberOfElements();
            entry.unread = false;
            entry.bits.clear();
            for (int p = 0; p < x->NumberOfElements(); ++p) {
                const InstructionSet* e = x->Element(p);
                if (e->IsSingle())
                    Add(entry.bits, static_cast<const SingleInstructionSet*>(e)->ActEntity());
            }
        }
        return entry.bits;
    }

    // The bit of an activity, given when it is first asked for.
    int BitOf(const BasicEntity* activity)
    {
        return mBit.try_emplace(activity, static_cast<int>(mBit.size())).first->second;
    }

    // The bit of an activity already given one, or -1.
    int FoundBitOf(const BasicEntity* activity) const
    {
        auto found = mBit.find(activity);
        return found == mBit.end() ? -1 : found->second;
    }

    void Add(Bits& bits, const BasicEntity* activity) { Set(bits, BitOf(activity)); }

    static void Set(Bits& bits, int bit)
    {
        size_t word = static_cast<size_t>(bit) / 64;
        if (bits.size() <= word)
            bits.resize(word + 1, 0);
        bits[word] |= std::uint64_t{1} << (bit % 64);
    }

    // Whether every activity of inner is one of outer's.
    static bool Covers(Words outer, Words inner)
    {
        for (size_t w = 0; w < inner.size; ++w)
            if ((inner[w] & ~(w < outer.size ? outer[w] : 0)) != 0)
                return false;
        return true;
    }

    // Whether every activity of a is one of b's (aInB), and every one of b
    // one of a's (bInA), read in one pass over both.
    static void CoversBothWays(Words a, Words b, bool& aInB, bool& bInA)
    {
        size_t n = a.size > b.size ? a.size : b.size;
        std::uint64_t aOnly = 0;
        std::uint64_t bOnly = 0;
        for (size_t w = 0; w < n; ++w) {
            std::uint64_t x = w < a.size ? a[w] : 0;
            std::uint64_t y = w < b.size ? b[w] : 0;
            aOnly |= x & ~y;
            bOnly |= y & ~x;
        }
        aInB = aOnly == 0;
        bInA = bOnly == 0;
    }

    // How many activities of inner outer lacks: 0, 1 (its bit in *bit) or
    // 2 for two or more.
    static int Lacks(Words outer, Words inner, int* bit)
    {
        int lacked = 0;
        for (size_t w = 0; w < inner.size; ++w) {
            std::uint64_t missing = inner[w] & ~(w < outer.size ? outer[w] : 0);
            while (missing != 0) {
                if (++lacked == 2)
                    return 2;
                *bit = static_cast<int>(w * 64) + __builtin_ctzll(missing);
                missing &= missing - 1;
            }
        }
        return lacked;
    }

    // The bits of the sets of one disjunction, a row each in its order. A
    // pass over the sets reads the rows one after the other instead of each
    // set's entry, wherever the search left it: a row is taken as Of takes
    // an entry (the same set, instance number and count), and read again
    // through Of otherwise, so a row that a change of the disjunction left
    // out of place costs what Of costs and is set right. The replacement
    // keeps the rows in place as it takes sets out and puts sets in.
    Words Row(const InstructionSet* d, int i)
    {
        BeginRows(d, i + 1);
        return RowOf(i, d->Element(i));
    }
    // A pass over d's first n sets: the rows are d's, with room for n.
    void BeginRows(const InstructionSet* d, int n)
    {
        if (mRowsOf != d || mRowsInstance != d->InstanceNumber()) {
            mRowsOf = d;
            mRowsInstance = d->InstanceNumber();
            mRows.clear();
            mRowsFirst = 0;
        }
        if (mRows.size() < mRowsFirst + static_cast<size_t>(n))
            mRows.resize(mRowsFirst + static_cast<size_t>(d->NumberOfElements() > n ? d->NumberOfElements() : n));
    }
    // The row of x, the set at position i of the disjunction of the pass.
    Words RowOf(int i, const InstructionSet* x)
    {
        RowOfSet& row = mRows[mRowsFirst + static_cast<size_t>(i)];
        if (row.set == x && row.instance == x->InstanceNumber() && row.elements == x->NumberOfElements())
            return row.words <= kRowWords ? Words(row.inPlace, row.words) : Of(x);
        const Bits& bits = Of(x);
        row.set = x;
        row.instance = x->InstanceNumber();
        row.elements = x->NumberOfElements();
        row.words = bits.size();
        if (row.words > kRowWords)
            return bits;
        std::copy(bits.begin(), bits.end(), row.inPlace);
        return Words(row.inPlace, row.words);
    }
    // The set at position i of d left it. The search replaces the set at
    // the front, nearly always: the rows then start one further, and the
    // ones left behind go once they are half of the table.
    void RowRemoved(const InstructionSet* d, int i)
    {
        size_t at = mRowsFirst + static_cast<size_t>(i);
        if (mRowsOf != d || at >= mRows.size())
            return;
        if (i > 0) {
            mRows.erase(mRows.begin() + static_cast<long>(at));
            return;
        }
        if (++mRowsFirst * 2 > mRows.size()) {
            mRows.erase(mRows.begin(), mRows.begin() + static_cast<long>(mRowsFirst));
            mRowsFirst = 0;
        }
    }

private:
    static constexpr size_t kRowWords = 4; // 256 activities; more are read through Of
    struct RowOfSet {
        const InstructionSet* set = nullptr;
        int instance = 0;
        int elements = 0;
        size_t words = 0;
        std::uint64_t inPlace[kRowWords] = {};
    };
    const InstructionSet* mRowsOf = nullptr; // the disjunction of the rows
    int mRowsInstance = 0;
    std::vector<RowOfSet> mRows; // from mRowsFirst on, by position in the disjunction
    size_t mRowsFirst = 0;

    struct Entry {
        const InstructionSet* set = nullptr;
        int instance = 0;
        int elements = 0;
        bool unread = true;
        Bits bits;
    };
    std::unordered_map<const BasicEntity*, int> mBit;
    // The entries by the sets' slots, in chunks that stay where they are, so
    // the bits handed out stay valid while later sets are read.
    static constexpr int kChunk = 256;
    Entry& At(int slot) { return mChunks[slot / kChunk][slot % kChunk]; }
    std::vector<std::unique_ptr<Entry[]>> mChunks;
    int mSlots = 0;
};

class SetView;

// The tables the replacement of a failed set works in, kept from one
// failure to the next: a search fails thousands of times, each over every
// single of the failed set.
struct ReplacementTables {
    std::vector<char> startsWithPrefix, dropped;
    std::vector<BasicEntity*> activityOf;
    std::vector<int> inherited, bitOf, singlesOf, pending, stepEnds, copyNumbers;
    std::vector<InstructionSet*> made;
    std::vector<BasicEntity*> scratch;
    std::vector<SetView*> views;                   // by the element a subset leaves out
    std::vector<std::unique_ptr<SetView>> spare;   // the views made so far, handed out in order
    bool inUse = false;
};

// The same for the replacement in the disjunction of the sets that replace
// it, which runs once the replacing sets are made.
struct DisjunctionTables {
    Tableau<BasicEntity*> working;                 // the sets present, then the replacing ones
    std::vector<std::pair<int, ActivityBits::Words>> mayLieInOne; // position, bits
    std::vector<ActivityBits::Words> replacingBits;                  // the replacing sets' bits
    std::vector<char> included, kept;
    std::vector<BasicEntity*> scratch;
    std::vector<std::unique_ptr<SetView>> views;   // one a replacing set, the first ones in use
    bool inUse = false;
};

// The working tables of one replacement: the search's own (kept), or fresh
// ones where no search runs or where a replacement under way holds them.
template <class Tables>
class TablesInUse {
public:
    explicit TablesInUse(Tables* kept) : mTables(kept != nullptr && !kept->inUse ? *kept : mFresh)
    {
        mTables.inUse = true;
    }
    ~TablesInUse() { mTables.inUse = false; }
    TablesInUse(const TablesInUse&) = delete;
    TablesInUse& operator=(const TablesInUse&) = delete;
    Tables& Get() { return mTables; }

private:
    Tables mFresh;
    Tables& mTables;
};

// What the allocation search keeps while it runs (ZA_SetActivitiesScope):
// the sets' activity bits, and the singles FreshSingle made, by instance
// number (an address may come back for another entity).
struct SearchState {
    ActivityBits bits;
    std::unordered_map<const BasicEntity*, int> fresh;
    // What the construction of the subset that inherits the most took, by
    // the last record of the history it made: that history, the numbers
    // its inheritance took after each step, and those each copy of an
    // inherited single took.
    struct Inheritance {
        std::vector<std::pair<const BasicEntity*, int>> records;
        std::vector<int> steps;
        std::vector<int> copies;
    };
    std::unordered_map<const BasicEntity*, Inheritance> inheritances;
    // The sets that became their own full subset, each as it was left: its
    // instance number, the position of the single it lost and its number of
    // elements after. Until such a set fails again at that position with as
    // many elements, no step has worked on it (a step allocates its first
    // unallocated single, at that position, and a failure elsewhere leaves
    // it gone or smaller), and no step on another set touches singles it
    // alone holds: it still reads as its full subset (ServesAsItsFullSubset),
    // the single now at that position being the one the test passes over.
    struct Served {
        int instance = 0;
        int position = -1;
        int elements = -1;
    };
    std::unordered_map<const BasicEntity*, Served> served;
    ReplacementTables tables;
    DisjunctionTables disjunction;
};
SearchState* gSearch = nullptr;

// x's history records, with their instance numbers.
std::vector<std::pair<const BasicEntity*, int>> HistoryOf(const InstructionSet* x)
{
    std::vector<std::pair<const BasicEntity*, int>> records;
    if (Tableau<BasicEntity*>* history = x->GetEntityTabConstValue(99))
        for (int i = 0; i < history->size(); ++i)
            records.emplace_back((*history)[i], (*history)[i] != nullptr ? (*history)[i]->InstanceNumber() : 0);
    return records;
}

// Whether each record of x's history holds the very usage items of c's
// record of the same step, and nothing else: x's history then has the
// content of c's first records, and inheriting from it takes what
// inheriting from c's took.
bool SharesEveryItem(const InstructionSet* x, const InstructionSet* c)
{
    Tableau<BasicEntity*>* mine = x->GetEntityTabConstValue(99);
    Tableau<BasicEntity*>* theirs = c->GetEntityTabConstValue(99);
    if (mine == nullptr || theirs == nullptr || mine->empty() || mine->size() > theirs->size())
        return false;
    for (int j = 0; j < mine->size(); ++j) {
        BasicEntity* a = (*mine)[j];
        BasicEntity* b = (*theirs)[j];
        if (a == nullptr || b == nullptr || a->GetNumberOfElements() != b->GetNumberOfElements())
            return false;
        for (int i = 0; i < a->GetNumberOfElements(); ++i)
            if (a->GetElement(i) != b->GetElement(i))
                return false;
    }
    return true;
}

// What the construction of the subset that inherits the most takes from x's
// history, when x's history was made by one such construction from a
// history of the same usage items (and the numbers it took were kept under
// it); null otherwise.
const SearchState::Inheritance* KnownInheritance(const InstructionSet* x)
{
    if (gSearch == nullptr)
        return nullptr;
    auto records = HistoryOf(x);
    if (records.empty())
        return nullptr;
    auto found = gSearch->inheritances.find(records.back().first);
    if (found == gSearch->inheritances.end() || found->second.records != records)
        return nullptr;
    return &found->second;
}

SingleInstructionSet* FreshSingle(InstructionSet* e)
{
    int before = BasicEntity::mInstanceNumber;
    auto* fresh = new SinglePrimitiveInstructionSet();
    fresh->SetAct(static_cast<const SingleInstructionSet*>(e)->GetAct());
    fresh->SetIntVarValue(181, 0);
    fresh->SetIntVarValue(227, e->GetIntVarValue(227));
    int numbers = BasicEntity::mInstanceNumber - before;
    if (gFreshNumbers == -1)
        gFreshNumbers = numbers;
    else if (gFreshNumbers != numbers)
        gFreshNumbers = -2;
    if (gSearch != nullptr)
        gSearch->fresh[fresh] = fresh->InstanceNumber();
    return fresh;
}

// Whether e reads as FreshSingle made it: made by it during this search,
// never allocated since, without exclusion list.
bool IsUntouchedFresh(InstructionSet* e)
{
    if (gSearch == nullptr)
        return false;
    auto found = gSearch->fresh.find(e);
    if (found == gSearch->fresh.end() || found->second != e->InstanceNumber())
        return false;
    Tableau<BasicEntity*>* excluded = e->GetEntityTabConstValue(92);
    return e->GetIntVarValue(181) == 0 && e->GetBasicEntityConstValue(26) == nullptr &&
           (excluded == nullptr || excluded->empty());
}

// Appends the resources of v in the order of InstructionAllocation::
// ExtractRscSet (the resources its operated objects wrap, its operation
// resources, its performers, its operations), read in place.
void AppendResources(const InstructionAllocation* v, std::vector<BasicEntity*>& out)
{
    for (int c : {53, 55, 56, 57}) {
        BasicEntity* set = v->Set(c);
        for (int i = 0; set != nullptr && i < set->GetNumberOfElements(); ++i) {
            BasicEntity* e = set->GetElement(i);
            out.push_back(c == 53 ? static_cast<Entity*>(e)->GetBasicEntityConstValue(89) : e);
        }
    }
}

bool HoldsAll(const std::vector<BasicEntity*>& outer, const std::vector<BasicEntity*>& inner)
{
    for (BasicEntity* e : inner)
        if (std::find(outer.begin(), outer.end(), e) == outer.end())
            return false;
    return true;
}

bool HoldsAll(const Tableau<BasicEntity*>* outer, const Tableau<BasicEntity*>* inner)
{
    Tableau<BasicEntity*> none;
    return (outer != nullptr ? *outer : none).containsAllElements(inner != nullptr ? *inner : none);
}

// What the inclusion test reads of a replacing set, read once per
// replacement instead of once per comparison: its singles in element order
// (activity, allocation, exclusion list, resources) and, by activity, the
// first of them (the single an inclusion in this set looks up).
class SetView {
public:
    struct Single {
        BasicEntity* activity;
        const InstructionAllocation* allocation; // 26, or null
        const Tableau<BasicEntity*>* excluded;   // 92, or null
        std::vector<BasicEntity*> resources;     // the allocation's, in ExtractRscSet's order
    };

    // The view of the set that a split of c makes without its element at
    // position without, every single fresh: unallocated, without exclusion
    // list (what ReturnNonInconsistentSubSets makes of a subset that
    // inherits nothing).
    SetView(const InstructionSet* c, int without, ActivityBits& bits) : SetView(c, without, 0, bits) {}

    // The same subset when it inherits its first inherited singles: those
    // are copies of c's, allocated as c's are (ReturnNonInconsistentSubSets
    // copies the allocation with the single); the others are fresh.
    SetView(const InstructionSet* c, int without, int inherited, ActivityBits& bits) : mBits(&bits)
    {
        Assign(c, without, inherited, bits);
    }

    // An empty view, given a subset by Assign: the replacement keeps its
    // views from one failure to the next, and their tables with them.
    SetView() = default;

    // This view becomes the one SetView(c, without, inherited, bits) makes;
    // activities, when given, are those of c's elements, every one a single
    // (read once for all the subsets of one split).
    void Assign(const InstructionSet* c, int without, int inherited, ActivityBits& bits,
                const std::vector<BasicEntity*>* activities = nullptr)
    {
        Reset(bits);
        for (int p = 0; p < c->NumberOfElements(); ++p) {
            const InstructionSet* e = c->Element(p);
            if (p == without || (activities == nullptr && !e->IsSingle()))
                continue;
            BasicEntity* activity =
                activities != nullptr ? (*activities)[p] : static_cast<const SingleInstructionSet*>(e)->ActEntity();
            bool inheritedSingle = mCount < inherited;
            NoteFirst(activity);
            Single& s = Appended(activity, nullptr, nullptr);
            if (inheritedSingle) {
                s.allocation = static_cast<const InstructionAllocation*>(e->GetBasicEntityConstValue(26));
                s.excluded = e->GetEntityTabConstValue(92);
                if (s.allocation != nullptr)
                    AppendResources(s.allocation, s.resources);
            }
        }
    }

    SetView(const InstructionSet* x, ActivityBits& bits) : mBits(&bits) { Assign(x, bits); }

    // This view becomes the one SetView(x, bits) makes.
    void Assign(const InstructionSet* x, ActivityBits& bits)
    {
        Reset(bits);
        for (int p = 0; p < x->NumberOfElements(); ++p) {
            const InstructionSet* e = x->Element(p);
            if (!e->IsSingle())
                continue;
            BasicEntity* activity = static_cast<const SingleInstructionSet*>(e)->ActEntity();
            NoteFirst(activity);
            Single& s = Appended(activity, static_cast<const InstructionAllocation*>(e->GetBasicEntityConstValue(26)),
                                 e->GetEntityTabConstValue(92));
            if (s.allocation != nullptr)
                AppendResources(s.allocation, s.resources);
        }
    }

    // Included(this set, outer), reading outer in place. Each activity of
    // this set needs a single of its own in outer, so an outer of fewer
    // elements than this set has activities holds it not.
    bool IsIncludedIn(const InstructionSet* outer, std::vector<BasicEntity*>& scratch) const
    {
        return IsIncludedIn(outer, mBits->Of(outer), scratch);
    }

    // The same, given outer's activity bits.
    bool IsIncludedIn(const InstructionSet* outer, ActivityBits::Words outerBits,
                      std::vector<BasicEntity*>& scratch) const
    {
        if (outer->NumberOfElements() < mDistinct ||
            !ActivityBits::Covers(outerBits, mActivities))
            return false;
        // Outer's singles are read once each, as far as the lookups need: the
        // ones read so far are kept with their activities, in outer's order,
        // so the first single of an activity is found among them first.
        mOuterRead.clear();
        int next = 0;
        for (int i = 0; i < mCount; ++i) {
            const Single& a = mSingles[static_cast<size_t>(i)];
            const InstructionSet* b = nullptr;
            for (size_t k = 0; b == nullptr && k < mOuterRead.size(); ++k)
                if (mOuterRead[k].first == a.activity)
                    b = mOuterRead[k].second;
            while (b == nullptr && next < outer->NumberOfElements()) {
                const InstructionSet* y = outer->Element(next++);
                if (!y->IsSingle())
                    continue;
                BasicEntity* activity = static_cast<const SingleInstructionSet*>(y)->ActEntity();
                mOuterRead.emplace_back(activity, y);
                if (activity == a.activity)
                    b = y;
            }
            if (b == nullptr)
                return false;
            auto* vb = static_cast<const InstructionAllocation*>(b->GetBasicEntityConstValue(26));
            if (vb == nullptr) {
                if (a.allocation != nullptr || !HoldsAll(a.excluded, b->GetEntityTabConstValue(92)))
                    return false;
            } else if (a.allocation != nullptr) {
                scratch.clear();
                AppendResources(vb, scratch);
                if (!HoldsAll(scratch, a.resources))
                    return false;
            }
        }
        return true;
    }

    // Included(inner, this set), reading inner in place.
    bool Includes(const InstructionSet* inner, ActivityBits::Words innerBits,
                  std::vector<BasicEntity*>& scratch) const
    {
        if (!ActivityBits::Covers(mActivities, innerBits))
            return false;
        for (int p = 0; p < inner->NumberOfElements(); ++p) {
            const InstructionSet* a = inner->Element(p);
            if (!a->IsSingle())
                continue;
            int bit = mBits->FoundBitOf(static_cast<const SingleInstructionSet*>(a)->ActEntity());
            if (bit < 0 || bit >= static_cast<int>(mFirstByBit.size()) || mFirstByBit[bit] < 0)
                return false;
            const Single& b = mSingles[mFirstByBit[bit]];
            auto* va = static_cast<const InstructionAllocation*>(a->GetBasicEntityConstValue(26));
            if (b.allocation == nullptr) {
                if (va != nullptr || !HoldsAll(a->GetEntityTabConstValue(92), b.excluded))
                    return false;
            } else if (va != nullptr) {
                scratch.clear();
                AppendResources(va, scratch);
                if (!HoldsAll(b.resources, scratch))
                    return false;
            }
        }
        return true;
    }

    const ActivityBits::Bits& Activities() const { return mActivities; }

private:
    // Empties the view, its tables kept, for a set compared with bits.
    void Reset(ActivityBits& bits)
    {
        mBits = &bits;
        mCount = 0;
        mFirstByBit.clear();
        mDistinct = 0;
        mActivities.clear();
    }

    // The single about to be appended is of activity: its bit is set, and
    // it is the activity's first single unless one came before.
    void NoteFirst(BasicEntity* activity)
    {
        int bit = mBits->BitOf(activity);
        ActivityBits::Set(mActivities, bit);
        if (static_cast<int>(mFirstByBit.size()) <= bit)
            mFirstByBit.resize(static_cast<size_t>(bit) + 1, -1);
        if (mFirstByBit[bit] < 0) {
            mFirstByBit[bit] = mCount;
            ++mDistinct;
        }
    }

    // The next single of the view, its resources empty; a single of an
    // earlier view is reused with its table.
    Single& Appended(BasicEntity* activity, const InstructionAllocation* allocation,
                     const Tableau<BasicEntity*>* excluded)
    {
        if (static_cast<size_t>(mCount) == mSingles.size())
            mSingles.emplace_back();
        Single& s = mSingles[static_cast<size_t>(mCount++)];
        s.activity = activity;
        s.allocation = allocation;
        s.excluded = excluded;
        s.resources.clear();
        return s;
    }

    // The view's singles are the first mCount; those after them are kept
    // for the tables they hold.
    std::vector<Single> mSingles;
    int mCount = 0;
    // By activity bit, its first single in mSingles (-1: none); mDistinct
    // activities have one.
    std::vector<int> mFirstByBit;
    int mDistinct = 0;
    ActivityBits* mBits = nullptr;                // the bits of the sets it is compared with
    ActivityBits::Bits mActivities;               // its own
    // The singles of the set IsIncludedIn reads, with their activities.
    mutable std::vector<std::pair<BasicEntity*, const InstructionSet*>> mOuterRead;
};

// Whether every element of every set of t is a single that no other set
// holds: dropping such a set then changes no other set.
bool OnlyOwnSingles(const Tableau<BasicEntity*>& t)
{
    for (int i = 0; i < t.size(); ++i) {
        auto* x = static_cast<InstructionSet*>(t[i]);
        for (int p = 0; p < x->NumberOfElements(); ++p)
            if (!x->Element(p)->IsSingle() || x->Element(p)->GetNumberOfSuperSets() != 1)
                return false;
    }
    return true;
}

} // namespace

// --- replacing sets -------------------------------------------------------------------------

Tableau<BasicEntity*>* InstructionSetConjunction::ReturnNonInconsistentSubSets(Tableau<BasicEntity*>* prefix)
{
    const Tableau<BasicEntity*>& P = *prefix;
    if (Detailed()) {
        printf("\n\n\t>> entree ReturnNonInconsistentSubSets sur %x\ttaille du sous-jeu initial en echec = %d",
               Low32(this), P.size());
        SpecialDisplay();
    }
    Tableau<SplittableInstructionSet*>* split = nullptr;
    switch (GetType()) {
    case ZA_IS_SPLITTABLE:
        split = static_cast<SplittableInstructionSet*>(this)->Split();
        break;
    case ZA_IS_UNSPLITTABLE:
        split = static_cast<UnsplittableInstructionSet*>(this)->Split();
        break;
    default:
        printf("\n!!! Appel imprevu et non gere de Split() sur autre chose que SPLIT ou UNSPLIT\n");
        EndRun();
    }
    Tableau<BasicEntity*> pre;
    for (int i = 0; i < split->size(); ++i)
        pre.push_back((*split)[i]);
    delete split;
    if (Detailed()) {
        printf("\n\t\tapres split pPreCandidateSubSets : ");
        DisplayTable(pre);
        printf("\n\t\tapres split pPreCandidateSubSets :");
        pre.display_names();
        printf("\n\t\tdebut elagage/REQ nbInconsistentSets = %d", pre.size());
    }

    // Continued work first: when a subset holds a single whose operation is
    // to be continued, only such subsets remain, last first.
    Tableau<int> hasReq(pre.size());
    int atLeastOneReqSet = 0;
    for (int k = 0; k < pre.size(); ++k) {
        hasReq.push_back(static_cast<InstructionSet*>(pre[k])->HasSingleWithOperationToContinueAsElement());
        if (Detailed())
            printf("\n\tReturnNonIncSubSets elagage/REQ, k = %d hasReq = %d\n", k, hasReq[k]);
        if (hasReq[k] != 0)
            atLeastOneReqSet = 1;
    }
    if (Detailed())
        printf("\n\tReturnNonIncSubSets elagage/REQ, atLeastOneReqSet = %d\n", atLeastOneReqSet);
    auto* candidates = new Tableau<BasicEntity*>();
    if (atLeastOneReqSet != 0) {
        if (Detailed())
            printf("\nReturnNonIncSubSets elagage/REQ passage par if\n");
        for (int k = pre.size() - 1; k >= 0; --k) {
            if (Detailed())
                printf("\n\tReturnNonIncSubSets elagage/REQ atLeastOneReqSet, k = %d hasReqInt : %d\n", k, hasReq[k]);
            if (hasReq[k] != 0)
                candidates->push_back(pre[k]);
            else
                DeleteNodeAndOrphans(static_cast<InstructionSet*>(pre[k]));
        }
    } else {
        if (Detailed())
            printf("\nReturnNonIncSubSets elagage/REQ passage par else\n");
        for (int k = 0; k < pre.size(); ++k) {
            if (Detailed()) {
                printf("\nReturnNonIncSubSets elagage/REQ pSet_k = %s\n", pre[k]->InstanceName());
                pre[k]->GetElementTab().display_names();
                printf("\n");
            }
            candidates->push_back(pre[k]);
        }
    }
    if (Detailed()) {
        printf("\n\t\tapres elagage/REQ, pCandidateSubSets : \n");
        DisplayTable(*candidates);
    }

    // A subset that starts with the failed prefix would fail the same way.
    if (!candidates->empty()) {
        if (Detailed())
            printf("\n\t\tdebut elagage/INCONSISTANCY nbCandidateSubSets = %d", candidates->size());
        for (int k = candidates->size() - 1; k >= 0; --k) {
            auto* x = static_cast<InstructionSet*>((*candidates)[k]);
            if (Detailed()) {
                printf("\n\t\t\tpCandidateSubSet[%d] en %x", k, Low32(x));
                x->SpecialDisplay();
            }
            if (x->IsSingle()) {
                printf("\n\t\tdans ReturnNonInconsistentSubSets, voici un passage inattendu par "
                       "SINGLE_INSTRUCTION_SET\n");
                EndRun();
            }
            if (x->GetElementTab().sameFirstElements(P, P.size())) {
                if (Detailed())
                    printf("\n\t\t\tles %d premiers elements sont les memes que dans le sous-jeu initial en echec",
                           P.size());
                candidates->remove(k);
                DeleteNodeAndOrphans(x);
            } else {
                x->SetEntityConstValue(98, new InstructionSetAllocation());
            }
        }
        if (Detailed()) {
            printf("\n\t\tapres elagage/INCONSISTANCY, pCandidateSubSets : ");
            DisplayTable(*candidates);
        }
    }

    // Inheritance, then fresh singles past the inherited ones.
    if (Detailed())
        printf("\n\n\t\tPropagation des allocations consistantes aux %d ss-jeux candidats", candidates->size());
    for (int c = 0; c < candidates->size(); ++c) {
        auto* x = static_cast<InstructionSet*>((*candidates)[c]);
        int i = InheritPrefix(x, c, this, P, "\n\t\t\tpCandidateSubSet[%d] en %x nb elements = %d");
        x->SetIntVarValue(12, i);
        Tableau<BasicEntity*> singles(x->NumberOfElements());
        for (int p = 0; p < x->NumberOfElements(); ++p) {
            InstructionSet* e = x->Element(p);
            if (!e->IsSingle())
                singles.push_back(e);
            else
                singles.push_back(p < i ? static_cast<InstructionSet*>(CopyOfSingle(e, 1)) : FreshSingle(e));
        }
        ReplaceElements(x, singles);
        x->SetIntVarValue(181, 0);
        if (Detailed())
            x->SpecialDisplay();
    }
    if (Detailed())
        printf("\n\tFIN ReturnNonInconsistentSubSets\n");
    return candidates;
}

namespace {

// A set of the split that is not built takes the instance numbers of the
// entities it would have made, and counts among the instruction sets made
// and destroyed (the memory report's line), as if built and dropped.
void SkipUnbuiltSets(int sets, int entities)
{
    BasicEntity::SkipInstanceNumbers(entities);
    InstructionSet::_nbConst += sets;
    InstructionSet::_nbDest += sets;
}

} // namespace

// Whether the failed set c, failed at position k, reads as the subset
// without its single k that inherits its k first singles would, in
// everything but the identity of its entities: those k singles are its own
// and allocated (the subset would hold copies of them), and releasing them
// would delete nothing else; every single after k is an untouched fresh one
// of its own (the subset would take it).
bool ServesAsItsFullSubset(const InstructionSet* c, int k)
{
    for (int p = 0; p < c->NumberOfElements(); ++p) {
        auto* e = const_cast<InstructionSet*>(c->Element(p));
        if (p == k)
            continue;
        if (!e->IsSingle() || e->GetNumberOfSuperSets() != 1)
            return false;
        if (p < k && (e->GetIntVarValue(181) != 1 || ZA_HoldsMadeEntities(static_cast<SingleInstructionSet*>(e))))
            return false;
        if (p > k && !IsUntouchedFresh(e))
            return false;
    }
    return true;
}

// ServesAsItsFullSubset(c, k), read off the search's note where c became
// its own full subset and is left as it was then.
bool ServesAsItsFullSubsetAgain(const InstructionSet* c, int k)
{
    auto found = gSearch->served.find(c);
    if (found != gSearch->served.end() && found->second.instance == c->InstanceNumber() &&
        found->second.position == k && found->second.elements == c->NumberOfElements()) {
        assert(ServesAsItsFullSubset(c, k));
        return true;
    }
    return ServesAsItsFullSubset(c, k);
}

Tableau<BasicEntity*>* InstructionSetConjunction::ReturnNonInconsistentSubSets(Tableau<BasicEntity*>* prefix,
                                                                            const InstructionSet* present,
                                                                            std::vector<int>* taken, bool* reused)
{
    const Tableau<BasicEntity*>& P = *prefix;
    int n = NumberOfElements();
    bool plain = !Detailed() && !gZA_LiteralReplacement && !ZA_SearchConstructionObserved() &&
                 GetType() == ZA_IS_SPLITTABLE && n >= 2 && P.size() >= 1 && HoldsPlainSinglesOnly();
    if (!plain)
        return ReturnNonInconsistentSubSets(prefix);

    // The split's subsets by the element each leaves out ("without"), made
    // from the last element to the first. Those that start with the failed
    // prefix are deleted at once. Of the others, the replacement drops at
    // once those that a present set includes: they are not built, except
    // the last subset to inherit the most steps ("full"), always built when
    // it inherits: the numbers the unbuilt ones that inherit would have
    // taken are read off its construction (its inheritance step by step,
    // the copy of each inherited single, a fresh single).
    // The working tables are the search's, kept from one failure to the
    // next.
    TablesInUse<ReplacementTables> use(gSearch != nullptr ? &gSearch->tables : nullptr);
    ReplacementTables& tables = use.Get();
    std::vector<char>& startsWithPrefix = tables.startsWithPrefix;
    std::vector<char>& dropped = tables.dropped;
    std::vector<int>& inherited = tables.inherited;
    startsWithPrefix.assign(n, 0);
    dropped.assign(n, 0);
    inherited.assign(n, 0);
    ActivityBits local;
    ActivityBits& bits = gSearch != nullptr ? gSearch->bits : local;
    auto elementOf = [&](int without, int p) { return Element(p < without ? p : p + 1); };
    int full = -1; // the subset that inherits the most, built
    // C's history, read once for every subset.
    const Tableau<BasicEntity*>* history = GetEntityTabConstValue(99);
    int recorded = history != nullptr ? history->size() : 0;
    for (int without = 0; without < n; ++without) {
        bool same = n - 1 >= P.size();
        for (int p = 0; same && p < P.size(); ++p)
            same = elementOf(without, p) == P[p];
        startsWithPrefix[without] = same ? 1 : 0;
        if (same)
            continue;
        // What InheritPrefix will find: the steps of the failed set that the
        // subset starts with, while C's history has their record.
        int j = 1;
        for (; j < P.size(); ++j) {
            bool sameFirst = true;
            for (int p = 0; sameFirst && p < j; ++p)
                sameFirst = elementOf(without, p) == P[p];
            if (!sameFirst || j - 1 >= recorded || (*history)[j - 1] == nullptr)
                break;
        }
        inherited[without] = j - 1;
        if (full < 0 || inherited[without] >= inherited[full])
            full = without;
    }
    // This set becomes the full subset itself when it reads as that subset
    // would (ServesAsItsFullSubset) and what the subset's construction takes
    // is known: this set's set allocation and history were made by such a
    // construction, from a history of the very same usage items, whose
    // numbers were counted then (KnownInheritance). A chain of failures
    // of one allocated prefix (the pair of steps that holds the machines,
    // tried against every later step) then builds nothing.
    int k = P.size() - 1;
    const SearchState::Inheritance* known = nullptr;
    if (reused != nullptr && taken != nullptr && full == k && k >= 1 && inherited[k] == k && gFreshNumbers >= 0)
        known = KnownInheritance(this);
    if (known != nullptr && (static_cast<int>(known->steps.size()) != k || static_cast<int>(known->copies.size()) != k ||
                             !ServesAsItsFullSubsetAgain(this, k)))
        known = nullptr;
    bool numbered = full >= 0 && inherited[full] > 0 && gFreshNumbers >= 0;
    // A subset lacks at most the activity of the element it leaves out, and
    // none when another single of this set has it: a present set can include
    // it only when it holds every activity of this set, or every one but
    // that one. Whether a subset goes asks only whether some present set
    // includes it, so the present sets are read in their order, each once,
    // and the reading stops when every subset has found one. A present set
    // that includes a subset of this set holds its later steps, as this set
    // does: such sets wait near the front, and the sets the search has
    // already replaced went to the end.
    // The activities of this set's singles, read once for every subset.
    std::vector<BasicEntity*>& activityOf = tables.activityOf;
    activityOf.resize(n);
    for (int p = 0; p < n; ++p)
        activityOf[p] = static_cast<const SingleInstructionSet*>(Element(p))->ActEntity();
    std::vector<int>& bitOf = tables.bitOf;
    bitOf.resize(n);
    for (int p = 0; p < n; ++p)
        bitOf[p] = bits.BitOf(activityOf[p]);
    std::vector<int>& singlesOf = tables.singlesOf;
    singlesOf.assign(n > 0 ? *std::max_element(bitOf.begin(), bitOf.end()) + 1 : 0, 0);
    for (int bit : bitOf)
        ++singlesOf[bit];
    std::vector<int>& pending = tables.pending; // the subsets not yet known to be included
    pending.clear();
    for (int without = 0; without < n; ++without)
        if (startsWithPrefix[without] == 0 && !(without == full && inherited[without] > 0))
            pending.push_back(without);
    std::vector<SetView*>& views = tables.views;
    views.assign(n, nullptr);
    size_t spareUsed = 0;
    std::vector<BasicEntity*>& scratch = tables.scratch;
    // This set's bits, read where the search keeps them (no other set's
    // reading moves them).
    static const ActivityBits::Bits kNoBits;
    const ActivityBits::Bits& mine = pending.empty() ? kNoBits : bits.Of(this);
    if (!pending.empty())
        bits.BeginRows(present, present->NumberOfElements());
    for (int i = 0; !pending.empty() && i < present->NumberOfElements(); ++i) {
        const InstructionSet* y = present->Element(i);
        if (y == this)
            continue;
        int bit = -1;
        ActivityBits::Words yBits = bits.RowOf(i, y);
        int lacked = ActivityBits::Lacks(yBits, mine, &bit);
        if (lacked == 2)
            continue;
        for (size_t q = 0; q < pending.size();) {
            int without = pending[q];
            if (lacked == 1 && (bit != bitOf[without] || singlesOf[bit] != 1)) {
                ++q;
                continue;
            }
            if (views[without] == nullptr) {
                if (spareUsed == tables.spare.size())
                    tables.spare.push_back(std::make_unique<SetView>());
                views[without] = tables.spare[spareUsed++].get();
                views[without]->Assign(this, without, inherited[without], bits, &activityOf);
            }
            if (views[without]->IsIncludedIn(y, yBits, scratch)) {
                dropped[without] = 1;
                pending.erase(pending.begin() + static_cast<long>(q));
            } else {
                ++q;
            }
        }
    }
    // An unbuilt subset that inherits is numbered off the full one, built
    // before it: the full one must come first (the last to the first) and
    // inherit at least as much.
    for (int without = 0; without < n; ++without)
        if (dropped[without] != 0 && inherited[without] > 0 &&
            (!numbered || without > full || inherited[without] > inherited[full]))
            dropped[without] = 0;

    // The split, in its order; the allocations of the subsets that remain,
    // first to last; then their singles, last to first, as the literal
    // construction makes them.
    std::vector<InstructionSet*>& made = tables.made;
    made.assign(n, nullptr);
    auto* candidates = new Tableau<BasicEntity*>();
    for (int without = n - 1; without >= 0; --without) {
        if (startsWithPrefix[without] != 0 || dropped[without] != 0) {
            SkipUnbuiltSets(1, 1);
            continue;
        }
        if (known != nullptr && without == full) {
            SkipUnbuiltSets(1, 1);
            made[without] = this;
            candidates->push_back(this);
            continue;
        }
        auto* x = new SplittableInstructionSet();
        for (int p = 0; p < n; ++p)
            if (p != without)
                x->AddElementNoCheckIfNew(Element(p));
        made[without] = x;
        candidates->push_back(x);
    }
    for (int without = 0; without < n; ++without) {
        if (startsWithPrefix[without] != 0)
            continue;
        if (dropped[without] != 0 || (known != nullptr && without == full))
            BasicEntity::SkipInstanceNumbers(1);
        else
            made[without]->SetEntityConstValue(98, new InstructionSetAllocation());
    }
    // The numbers the full subset's construction takes: after each step of
    // its inheritance, and for the copy of each inherited single.
    std::vector<int>& stepEnds = tables.stepEnds;
    std::vector<int>& copyNumbers = tables.copyNumbers;
    stepEnds.clear();
    copyNumbers.clear();
    int stepsStart = 0;
    int index = 0;
    for (int without = n - 1; without >= 0; --without) {
        if (startsWithPrefix[without] != 0)
            continue;
        if (dropped[without] != 0) {
            int i = inherited[without];
            int numbers = n - 1 - i;
            if (i > 0) {
                numbers = stepEnds[i - 1] - stepsStart + (n - 1 - i) * gFreshNumbers;
                for (int p = 0; p < i; ++p)
                    numbers += copyNumbers[p];
            }
            SkipUnbuiltSets(n - 1, numbers);
            ++index;
            continue;
        }
        InstructionSet* x = made[without];
        if (known != nullptr && without == full) {
            // What the subset's construction would take: its inheritance
            // step by step, a copy of each inherited single, and the fresh
            // singles it takes from this set.
            stepsStart = BasicEntity::mInstanceNumber;
            for (int step : known->steps)
                stepEnds.push_back(stepsStart + step);
            BasicEntity::SkipInstanceNumbers(known->steps.back());
            for (int p = 0; p < k; ++p) {
                copyNumbers.push_back(known->copies[p]);
                SkipUnbuiltSets(1, known->copies[p]);
            }
            for (int p = k + 1; p < n; ++p)
                SkipUnbuiltSets(1, gFreshNumbers);
            ++index;
            continue;
        }
        bool measured = without == full && inherited[without] > 0;
        if (measured)
            stepsStart = BasicEntity::mInstanceNumber;
        int i = InheritPrefix(x, index++, this, P, "", measured ? &stepEnds : nullptr);
        x->SetIntVarValue(12, i);
        // The full subset takes the failed set's singles that read as fresh
        // ones (made fresh by an earlier replacement, untouched since)
        // instead of making new ones: the failed set goes, and a chain of
        // failures of one prefix then makes no single at all.
        Tableau<BasicEntity*> singles(x->NumberOfElements());
        for (int p = 0; p < x->NumberOfElements(); ++p) {
            InstructionSet* e = x->Element(p);
            if (p >= i && taken != nullptr && without == full && gFreshNumbers >= 0 && IsUntouchedFresh(e)) {
                singles.push_back(e);
                taken->push_back(p < without ? p : p + 1);
                SkipUnbuiltSets(1, gFreshNumbers);
                continue;
            }
            int before = BasicEntity::mInstanceNumber;
            singles.push_back(p < i ? static_cast<InstructionSet*>(CopyOfSingle(e, 1)) : FreshSingle(e));
            if (measured && p < i)
                copyNumbers.push_back(BasicEntity::mInstanceNumber - before);
        }
        ReplaceElements(x, singles);
        x->SetIntVarValue(181, 0);
        // A full subset whose history holds this set's usage items reads as
        // this set did: what its construction took is kept under the
        // history it made, for the subset its own failure would build.
        if (measured && gSearch != nullptr && i == static_cast<int>(stepEnds.size()) && SharesEveryItem(x, this)) {
            SearchState::Inheritance what;
            what.records = HistoryOf(x);
            for (int end : stepEnds)
                what.steps.push_back(end - stepsStart);
            what.copies = copyNumbers;
            if (static_cast<int>(what.records.size()) == i && !what.records.empty())
                gSearch->inheritances[what.records.back().first] = std::move(what);
        }
    }
    if (known != nullptr) {
        // This set is the full subset: its failed single leaves it.
        Tableau<BasicEntity*> kept(n - 1);
        for (int p = 0; p < n; ++p)
            if (p != k)
                kept.push_back(Element(p));
        SetElementTab(kept);
        SetIntVarValue(12, k);
        SetIntVarValue(181, 0);
        *reused = true;
        if (gSearch != nullptr)
            gSearch->served[this] = {InstanceNumber(), k, NumberOfElements()};
    }
    return candidates;
}

// --- complementary sets ----------------------------------------------------------------------

Tableau<BasicEntity*>* InstructionSetConjunction::ReturnReducedOnMAXSpecSubSets(Tableau<BasicEntity*>* prefix,
                                                                             Tableau<BasicEntity*>& resources,
                                                                             Entity* /*maxSpec*/)
{
    const Tableau<BasicEntity*>& P = *prefix;
    int r = resources.size();
    if (Detailed()) {
        printf("\n\n\t>> entree ReturnReducedOnMAXSpecSubSets sur %x\ttaille du sous-jeu initial en echec = %d",
               Low32(this), P.size());
        printf("\n\t\t   nb rsc. sur spec. MAX = %d ", r);
        resources.display_names();
    }
    auto* sets = new Tableau<BasicEntity*>(r);
    for (int i = 0; i < r; ++i) {
        auto* x = new SplittableInstructionSet();
        for (int p = 0; p + 1 < P.size(); ++p) {
            static_cast<InstructionSet*>(P[p])->ClearEntityTabValues(92);
            x->AddElementNoCheckIfNew(P[p]);
        }
        auto* failed = new SingleInstructionSet(*static_cast<SingleInstructionSet*>(P[P.size() - 1]));
        failed->AddEntityValueElement(92, resources[r - 1 - i]);
        if (Detailed()) {
            printf("\n\t\t\tRESOURCE_EXCLUSION_LIST de pSingle '%s' (%x) : ", failed->InstanceName(), Low32(failed));
            failed->GetEntityTabConstValue(92)->display_names();
        }
        x->AddElementNoCheckIfNew(failed);
        for (int p = P.size(); p < NumberOfElements(); ++p) {
            Element(p)->ClearEntityTabValues(92);
            x->AddElementNoCheckIfNew(Element(p));
        }
        x->SetEntityConstValue(98, new InstructionSetAllocation());
        sets->push_back(x);
    }
    if (Detailed())
        printf("\n\n\t\tPropagation des allocations consistantes aux %d ss-jeux candidats", sets->size());
    for (int c = 0; c < sets->size(); ++c) {
        auto* x = static_cast<InstructionSet*>((*sets)[c]);
        int i = InheritPrefix(x, c, this, P, "\n\t\tpCandidateSubSet[%d] en %x nb elements = %d");
        x->SetIntVarValue(12, i);
        x->SetIntVarValue(181, 1);
        // From the last position to the first: fresh copies past i, the
        // single at i reset, allocated copies before it. The single at i is
        // X's own copy of the failed single when X inherited every single
        // before it; when X inherited fewer (a single ahead of the failed one
        // was left unallocated, its activity waiting), it is a single of the
        // failed conjunction, which the search releases in depth with that
        // conjunction, unlinking it from every set: X takes a fresh copy.
        int n = x->NumberOfElements();
        Tableau<BasicEntity*> singles(n);
        for (int p = 0; p < n; ++p)
            singles.push_back(nullptr);
        for (int p = n - 1; p >= 0; --p) {
            InstructionSet* e = x->Element(p);
            if (p > i) {
                singles[p] = CopyOfSingle(e, 0);
                x->SetIntVarValue(181, 0);
            } else if (p == i && i + 1 < P.size()) {
                singles[p] = CopyOfSingle(e, 0);
                x->SetIntVarValue(181, 0);
            } else if (p == i) {
                e->SetIntVarValue(181, 0);
                if (auto* v = static_cast<InstructionAllocation*>(e->GetBasicEntityConstValue(26))) {
                    e->SetEntityConstValue(26, nullptr);
                    v->DeleteInDepth();
                }
                singles[p] = e;
                x->SetIntVarValue(181, 0);
            } else {
                singles[p] = CopyOfSingle(e, 1);
            }
        }
        ReplaceElements(x, singles);
        if (Detailed())
            x->SpecialDisplay();
    }
    if (Detailed())
        printf("\n\tFIN ReturnReducedOnMAXSpecSubSets\n");
    return sets;
}

// --- MAX clones --------------------------------------------------------------------------------

namespace {

// The components of the single's allocation that a MAX clone keeps beside
// the subset, by the kind of the MAX specification.
const int* KeptComponents(int specKind, int& count)
{
    static const int performer[] = {53, 54, 55};
    static const int object[] = {55, 56};
    static const int resource[] = {53, 54, 56};
    switch (specKind) {
    case ZA_PERFORMER_SPECIFICATION:
        count = 3;
        return performer;
    case ZA_OPERATED_OBJECT_SPECIFICATION:
        count = 2;
        return object;
    default:
        count = 3;
        return resource;
    }
}

} // namespace

Tableau<BasicEntity*>* InstructionSetConjunction::ReturnReducedOnMAXSpecCloneSets(Entity* single, Entity* activity,
                                                                               Tableau<BasicEntity*>* resources,
                                                                               int size, Entity* /*maxSpec*/,
                                                                               int specKind)
{
    if (Detailed()) {
        printf("\n\n\t>> entree ReturnReducedOnMAXSpecCloneSets sur %x", Low32(this));
        printf("\n\t\t   nb rsc. sur spec. MAX = %d ", size);
        resources->display_names();
        SpecialDisplay();
        printf("\npCurrentSingle : '%s'", single->InstanceName());
    }
    Tableau<Tableau<BasicEntity*>*>* subsets = SplitToSubsets(size, resources);
    if (Detailed())
        printf("\n\t\t   nombre de clones a creer = %d ", subsets->size());
    int q = GetElementPosition(single);
    auto* v = static_cast<InstructionAllocation*>(single->GetBasicEntityConstValue(26));
    int keptCount = 0;
    const int* kept = KeptComponents(specKind, keptCount);
    auto* clones = new Tableau<BasicEntity*>(subsets->size());
    for (int c = 0; c < subsets->size(); ++c) {
        auto* x = new SplittableInstructionSet();
        if (Detailed())
            printf("\n\t\t\tclone[%d] en %x", c, Low32(x));
        for (int p = 0; p < NumberOfElements(); ++p) {
            InstructionSet* e = Element(p);
            if (Detailed())
                printf("\n\t\t\t\tsingleSet[%d, %d] ajoute  : '%s'", c, p, e->InstanceName());
            if (p < q) {
                auto* copy = new SingleInstructionSet(*static_cast<SingleInstructionSet*>(e));
                x->AddElementNoCheckIfNew(copy);
                if (Detailed())
                    printf("\n\t\t\t\tclone[%d, %d] cree  : '%s'", c, p, copy->InstanceName());
                InstructionSetAllocation* record = HistoryRecord(this, p);
                if (record != nullptr)
                    x->AddEntityValueElement(99, new InstructionSetAllocation(*record));
                if (p == q - 1 && record != nullptr) {
                    x->SetEntityConstValue(98, new InstructionSetAllocation(*record));
                    if (Detailed()) {
                        printf("\n\t\t\t\tallocation au jeu : ");
                        DisplayResourceNames(SetAllocationOf(x));
                    }
                }
            } else if (p == q) {
                auto* fresh = new SinglePrimitiveInstructionSet();
                fresh->SetAct(static_cast<PrimitiveActivity*>(activity));
                if (Tableau<BasicEntity*>* excluded = single->GetEntityTabConstValue(92))
                    fresh->AddEntityValueElements(92, excluded);
                fresh->SetIntVarValue(181, 1);
                fresh->SetIntVarValue(227, single->GetIntVarValue(227));
                x->AddElementNoCheckIfNew(fresh);
                if (Detailed())
                    printf("\n\t\t\t\tclone[%d, %d] cree en remplacement : '%s'", c, p, fresh->InstanceName());
                x->SetIntVarValue(181, 0);
                if (SetAllocationOf(x) == nullptr)
                    x->SetEntityConstValue(98, new InstructionSetAllocation());
                // The subset and the kept components in one temporary set, then
                // the operations.
                auto* resourceSet = new AllocatedResourceSet();
                Tableau<BasicEntity*>* subset = (*subsets)[c];
                for (int k = 0; k < subset->size(); ++k)
                    resourceSet->ForceElement((*subset)[k]);
                for (int k = 0; v != nullptr && k < keptCount; ++k)
                    if (BasicEntity* from = v->Set(kept[k]))
                        for (int m = 0; m < from->GetNumberOfElements(); ++m)
                            resourceSet->ForceElement(from->GetElement(m));
                auto* operationSet = ALQ_CreateAllocatedOperationSet();
                if (BasicEntity* from = v != nullptr ? v->Set(57) : nullptr)
                    for (int m = 0; m < from->GetNumberOfElements(); ++m)
                        operationSet->ForceElement(from->GetElement(m));
                auto* empty = new InstructionSetAllocation();
                InstructionSetAllocation* withResources = empty->ReturnExtensionWithComb(resourceSet);
                InstructionSetAllocation* result = withResources->ReturnExtensionWithComb(operationSet);
                empty->DeleteInDepth();
                withResources->DeleteInDepth();
                delete resourceSet;
                delete operationSet;
                x->AugmentInstructionSetAllocation(result);
                fresh->SetEntityConstValue(26, result->ExtractVAlloc());
                result->DeleteInDepth();
                if (Detailed()) {
                    printf("\n\t\t\t\tallocation au jeu : ");
                    DisplayResourceNames(SetAllocationOf(x));
                }
            } else {
                SingleInstructionSet* fresh = FreshSingle(e);
                x->AddElementNoCheckIfNew(fresh);
                x->SetIntVarValue(181, 0);
                if (Detailed())
                    printf("\n\t\t\t\tclone[%d, %d] cree : '%s' IS_ALLOCATED FALSE", c, p, fresh->InstanceName());
            }
        }
        clones->push_back(x);
    }
    depth_delete(subsets);
    if (Detailed())
        printf("\n\tFIN ReturnReducedOnMAXSpecCloneSets\n");
    return clones;
}

// --- dominated sets ----------------------------------------------------------------------------

bool gZA_LiteralReplacement = false;

int InstructionSetDisjunction::ReplaceSubSet(BasicEntity* replaced, Tableau<BasicEntity*> replacing,
                                             Tableau<BasicEntity*> complements)
{
    // The literal walk where it writes its trace, where complementary sets
    // take part (they share singles of the failed set, so that dropping one
    // changes others), or where a replacing set holds a multiple set or a
    // single that another set holds too.
    if (Detailed() || gZA_LiteralReplacement || !complements.empty() || !OnlyOwnSingles(replacing))
        return ReplaceSubSetLiteral(replaced, replacing, complements);
    ActivityBits local;
    ActivityBits& bits = gSearch != nullptr ? gSearch->bits : local;
    bits.RowRemoved(this, RemoveReplaced(this, replaced));
    // The working tables are the search's, kept from one replacement to the
    // next.
    TablesInUse<DisjunctionTables> use(gSearch != nullptr ? &gSearch->disjunction : nullptr);
    DisjunctionTables& tables = use.Get();
    // The working list: the sets already here, then the replacing sets. The
    // literal walk compares a replacing set with the sets already here only,
    // and a set already here with the replacing sets still kept only; each
    // is dropped as soon as one includes it, from the last to the first.
    Tableau<BasicEntity*>& W = tables.working;
    GetElementTab(W);
    int np = W.size();
    int nr = replacing.size();
    W.push_back(replacing);
    while (static_cast<int>(tables.views.size()) < nr)
        tables.views.push_back(std::make_unique<SetView>());
    for (int r = 0; r < nr; ++r)
        tables.views[r]->Assign(static_cast<InstructionSet*>(replacing[r]), bits);
    auto view = [&tables](int r) -> SetView& { return *tables.views[r]; };
    // The sets already here, each read once, last first: its activity bits,
    // whether it includes a replacing set not yet included in another one,
    // and whether some replacing set holds all its activities (only then can
    // it lie in one). A replacing set holds singles of its own only, so
    // dropping one changes neither the others nor the sets already here:
    // each is judged against all of these alone.
    // The sets that may lie in a replacing set are noted with their bits,
    // last first, as they are met.
    std::vector<std::pair<int, ActivityBits::Words>>& mayLieInOne = tables.mayLieInOne;
    std::vector<char>& included = tables.included;
    std::vector<BasicEntity*>& scratch = tables.scratch;
    mayLieInOne.clear();
    included.assign(nr, 0);
    std::vector<ActivityBits::Words>& replacingBits = tables.replacingBits;
    replacingBits.clear();
    for (int r = 0; r < nr; ++r)
        replacingBits.emplace_back(view(r).Activities());
    bits.BeginRows(this, np);
    for (int i = np - 1; i >= 0; --i) {
        auto* y = static_cast<InstructionSet*>(W[i]);
        ActivityBits::Words yBits = bits.RowOf(i, y);
        bool noted = false;
        for (int r = 0; r < nr; ++r) {
            // Most sets here share few activities with a replacing set: their
            // bits settle both questions, and the singles are read only where
            // this set holds every activity of the replacing one.
            bool rInY = false;
            bool yInR = false;
            ActivityBits::CoversBothWays(replacingBits[r], yBits, rInY, yInR);
            if (rInY && included[r] == 0 && view(r).IsIncludedIn(y, yBits, scratch))
                included[r] = 1;
            if (yInR && !noted) {
                mayLieInOne.emplace_back(i, yBits);
                noted = true;
            }
        }
    }
    std::vector<char>& kept = tables.kept;
    kept.assign(nr, 1);
    for (int r = nr - 1; r >= 0; --r) {
        if (included[r] != 0) {
            kept[r] = 0;
            W.remove(np + r);
            DeleteInDepthByKind(static_cast<InstructionSet*>(replacing[r]));
        }
    }
    // A set already here that goes may take singles that others here share:
    // their bits are read again after it, and every set after it is judged.
    // Until then only the sets noted are.
    auto goes = [&](int j, ActivityBits::Words xBits) {
        auto* x = static_cast<InstructionSet*>(W[j]);
        bool included = false;
        for (int r = nr - 1; !included && r >= 0; --r)
            included = kept[r] != 0 && view(r).Includes(x, xBits, scratch);
        if (included) {
            W.remove(j);
            bits.RowRemoved(this, j);
            DeleteInDepthByKind(x);
        }
        return included;
    };
    int gone = -1; // the position of the first set that went
    for (size_t k = 0; gone < 0 && k < mayLieInOne.size(); ++k)
        if (goes(mayLieInOne[k].first, mayLieInOne[k].second))
            gone = mayLieInOne[k].first;
    for (int j = gone - 1; j >= 0; --j)
        goes(j, bits.Of(static_cast<InstructionSet*>(W[j])));
    SetElementTab(W);
    return 1;
}

int InstructionSetDisjunction::ReplaceSubSetLiteral(BasicEntity* replaced, Tableau<BasicEntity*> replacing,
                                                    Tableau<BasicEntity*> complements)
{
    if (Detailed()) {
        printf("\n\n\t>> entree ReplaceSubSet %x dans %x\tavec %d remplacants et %d complements", Low32(replaced),
               Low32(this), replacing.size(), complements.size());
        SpecialDisplay();
    }
    RemoveReplaced(this, replaced);
    // The working list: the sets already here, the complementary sets, the
    // replacing sets.
    Tableau<BasicEntity*> W = GetElementTab();
    int np = W.size();
    int nc = complements.size();
    int nr = replacing.size();
    W.push_back(complements);
    W.push_back(replacing);
    if (Detailed()) {
        printf("\n\t>> apres remplacement :");
        for (int i = 0; i < W.size(); ++i)
            static_cast<InstructionSet*>(W[i])->SpecialDisplay();
        printf("\n\t>> examen des elements pour suppression des 'majores'");
    }
    auto present = [&](int i) { return i < np; };
    auto complementary = [&](int i) { return i >= np && i < np + nc; };
    auto replacingSet = [&](int i) { return i >= np + nc; };
    for (int j = W.size() - 1; j >= 0; --j) {
        if (Detailed())
            printf("\n\t\tj=%d pIS_j  : %x", j, Low32(W[j]));
        for (int i = W.size() - 1; i >= 0; --i) {
            if (Detailed())
                printf("\n\t\t\ti=%d ", i);
            const char* reason = nullptr;
            if (i == j)
                reason = "avec self";
            else if (replacingSet(i) && replacingSet(j))
                reason = "avec autre remplacant";
            else if (complementary(j) && !present(i))
                reason = "avec autre complement ou remplacant";
            else if (present(i) && present(j))
                reason = "avec deja present";
            if (reason != nullptr) {
                if (Detailed())
                    printf("\t comparaison inutile : %s", reason);
                continue;
            }
            if (Detailed())
                printf("\t pIS_i  : %x", Low32(W[i]));
            bool included = Included(static_cast<InstructionSet*>(W[j]), static_cast<InstructionSet*>(W[i]));
            if (Detailed())
                printf("\n\t\t? Set[%d] inclus dans Set[%d] : %s", j, i, included ? "oui" : "non");
            if (included) {
                if (Detailed())
                    printf("\n\t\t\t--> Set[%d] exclu de '%s'", j, InstanceName());
                auto* x = static_cast<InstructionSet*>(W[j]);
                if (present(j))
                    --np;
                else if (complementary(j))
                    --nc;
                else
                    --nr;
                try {
                    W.remove(j);
                } catch (int code) {
                    TabIndexOutOfRange(code, "InstructionSetDisjunction::ReplaceSubSet", W, j, true);
                }
                DeleteInDepthByKind(x);
                break;
            }
        }
    }
    SetElementTab(W);
    if (Detailed()) {
        printf("\n\t>> disjonction renvoyee :");
        SpecialDisplay();
        printf("\n\tFIN ReplaceSubSet\n");
    }
    return 1;
}

InstructionSetDisjunction* InstructionSetDisjunction::GetConsistentUpperSubsets()
{
    // Each set is compared with every other: each one's activities are read once.
    ZA_SetActivitiesScope activities;
    auto* kept = new InstructionSetDisjunction();
    Tableau<InstructionSet*> dropped;
    for (int k = NumberOfElements() - 1; k >= 0; --k) {
        InstructionSet* x = Element(k);
        int kind = x->GetType();
        if (kind != ZA_IS_SPLITTABLE && kind != ZA_IS_UNSPLITTABLE)
            continue;
        if (x->GetIntVarValue(176) != 1) {
            if (gTraceResourceWarnings == 1)
                printf("\npassage inattendu par GETCONSISTENTUPPERSUBSETS cas 'isConsistent_i != 1'\n");
            continue;
        }
        auto* c = static_cast<InstructionSetConjunction*>(x);
        bool dominated = c->SelectSingleOfMAXSpecifiedPrimitiveWithHigherPriority() != nullptr
                             ? ExistsSetIncludingArgumentMAXSpec(c, 1) != 0
                             : ExistsSetIncludingArgumentSet(c, 0) != 0;
        if (dominated) {
            RemoveElement(x);
            dropped.push_back(x);
        } else {
            kept->AddElementNoCheckIfNew(x);
        }
    }
    for (int i = dropped.size() - 1; i >= 0; --i)
        dropped[i]->DeleteInDepth();
    return kept;
}

int InstructionSetDisjunction::ExistsSetIncludingArgumentSet(InstructionSetConjunction* x, int strict)
{
    // y holds a single for each activity of x's singles: y's activities
    // cover x's.
    ActivityBits local;
    ActivityBits& bits = gSearch != nullptr ? gSearch->bits : local;
    int nx = x->NumberOfElements();
    const ActivityBits::Bits mine = bits.Of(x);
    for (int k = 0; k < NumberOfElements(); ++k) {
        InstructionSet* y = Element(k);
        if (y == x)
            continue;
        int ny = y->NumberOfElements();
        if (strict != 0 ? ny <= nx : ny < nx)
            continue;
        if (ActivityBits::Covers(bits.Of(y), mine))
            return 1;
    }
    return 0;
}

int InstructionSetDisjunction::ExistsSetIncludingArgumentMAXSpec(InstructionSetConjunction* x, int strict)
{
    SingleInstructionSet* single = x->SelectSingleOfMAXSpecifiedPrimitiveWithHigherPriority();
    if (single == nullptr || single->ActEntity() == nullptr)
        return 0;
    Entity* spec = x->SelectSpecOfMAXSpecifiedPrimitiveWithHigherPriority();
    int c = spec->GetIntVarValue(ZA_REFERENCE_CLASS_ID);
    if (c == -9)
        NoInformationForPerformerClass(spec);
    int nx = ResourcesOfClass(x, c);
    for (int k = 0; k < NumberOfElements(); ++k) {
        InstructionSet* y = Element(k);
        if (y == x)
            continue;
        int ny = ResourcesOfClass(y, c);
        if (strict != 0 ? ny > nx : ny >= nx)
            return 1;
    }
    return 0;
}

int InstructionSetDisjunction::ExistsMAXSpecIncludingArgumentMAXSpec(InstructionSetConjunction* x, int strict)
{
    SingleInstructionSet* single = x->SelectSingleOfMAXSpecifiedPrimitiveWithHigherPriority();
    if (single == nullptr || single->GetAct() == nullptr)
        return 0;
    PrimitiveActivity* activity = single->GetAct();
    auto* mine = static_cast<InstructionAllocation*>(single->GetBasicEntityConstValue(26));
    auto* spec = static_cast<Entity*>(activity->GetFirstMAXSpec());
    for (int k = 0; k < NumberOfElements(); ++k) {
        InstructionSet* y = Element(k);
        if (y == x)
            continue;
        for (int q = 0; q < y->NumberOfElements(); ++q) {
            InstructionSet* e = y->Element(q);
            if (!e->IsSingle() || static_cast<SingleInstructionSet*>(e)->GetAct() != activity)
                continue;
            auto* theirs = static_cast<InstructionAllocation*>(e->GetBasicEntityConstValue(26));
            if (theirs != nullptr && mine != nullptr && theirs->IsBetterAllocatedThan(mine, spec, strict) != 0)
                return 1;
        }
    }
    return 0;
}

ZA_SetActivitiesScope::ZA_SetActivitiesScope() : mPrevious(gSearch)
{
    if (gSearch == nullptr)
        gSearch = new SearchState();
    ZA_HoldSearchConstructionObserved(true);
}

ZA_SetActivitiesScope::~ZA_SetActivitiesScope()
{
    ZA_HoldSearchConstructionObserved(false);
    if (mPrevious == nullptr) {
        delete gSearch;
        gSearch = nullptr;
    }
}
