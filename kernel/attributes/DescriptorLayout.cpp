#include "kernel/attributes/DescriptorLayout.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>

// The children of every layout, by parent and key.
struct DescriptorLayoutIndex {
    struct Key {
        const DescriptorLayout* parent;
        int subclass;
        int id;
        int index;
        bool operator==(Key const& o) const
        {
            return parent == o.parent && subclass == o.subclass && id == o.id && index == o.index;
        }
    };
    struct Hash {
        std::size_t operator()(Key const& k) const
        {
            std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.parent);
            h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.id)) << 32) ^
                 (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.index)) << 1) ^
                 static_cast<std::uint64_t>(k.subclass);
            h *= 0x9e3779b97f4a7c15ULL;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };

    static Key KeyOf(DescriptorLayout const* layout)
    {
        return Key{layout->mParent, layout->mSubclass, layout->mId, layout->mIndex};
    }

    std::unordered_map<Key, DescriptorLayout*, Hash> children;
    int alive = 1; // in use, the root included
    // The parked layouts, a list in the order of their parking.
    DescriptorLayout* oldestParked = nullptr;
    DescriptorLayout* newestParked = nullptr;
    int parked = 0;
    int parking = 0; // Park calls under way
};

namespace {

// Made at the first use and never destroyed, so that entities deleted
// during the program's exit still find it.
DescriptorLayoutIndex& Index()
{
    static DescriptorLayoutIndex* index = new DescriptorLayoutIndex();
    return *index;
}

} // namespace

DescriptorLayout* DescriptorLayout::Empty()
{
    // Built in place in static storage, held once for good: never freed.
    alignas(DescriptorLayout) static unsigned char storage[sizeof(DescriptorLayout)];
    static DescriptorLayout* root = [] {
        auto* r = new (storage) DescriptorLayout(nullptr, CONSTANT, -9, -9, 0, 0);
        r->Hold();
        return r;
    }();
    return root;
}

int DescriptorLayout::Alive() { return Index().alive; }
int DescriptorLayout::Parked() { return Index().parked; }

DescriptorLayout::DescriptorLayout(DescriptorLayout* parent, DescriptorSubclassId subclass, int id, int index,
                                   int constantCount, int variableCount)
    : mParent(parent), mLastChild(nullptr), mCopyLayout(nullptr), mHolders(0), mParked(false), mOlderParked(nullptr),
      mNewerParked(nullptr), mSubclass(subclass), mId(id), mIndex(index), mConstantCount(constantCount),
      mVariableCount(variableCount)
{
}

DescriptorLayout* DescriptorLayout::With(DescriptorSubclassId subclass, int id, int index)
{
    DescriptorLayout* child;
    if (Slot(subclass, id) == index)
        child = this;
    else if (mLastChild != nullptr && mLastChild->HasKey(subclass, id, index))
        child = mLastChild;
    else {
        DescriptorLayoutIndex& idx = Index();
        auto found = idx.children.find(DescriptorLayoutIndex::Key{this, subclass, id, index});
        child = found != idx.children.end() ? found->second : MakeChild(subclass, id, index);
        mLastChild = child;
    }
    child->Hold();
    return child;
}

DescriptorLayout* DescriptorLayout::MakeChild(DescriptorSubclassId subclass, int id, int index)
{
    int constants = mConstantCount;
    int variables = mVariableCount;
    if (subclass == CONSTANT)
        constants = std::max(constants, id + 1);
    else
        variables = std::max(variables, id + 1);
    void* block = ::operator new(sizeof(DescriptorLayout) + sizeof(int) * static_cast<std::size_t>(constants + variables));
    auto* child = new (block) DescriptorLayout(this, subclass, id, index, constants, variables);
    int* slots = child->MutableSlots();
    std::fill(slots, slots + constants + variables, -9);
    std::copy(Slots(), Slots() + mConstantCount, slots);
    std::copy(Slots() + mConstantCount, Slots() + mConstantCount + mVariableCount, slots + constants);
    slots[subclass == CONSTANT ? id : constants + id] = index;
    Hold(); // the child holds its parent
    DescriptorLayoutIndex& idx = Index();
    idx.children.emplace(DescriptorLayoutIndex::KeyOf(child), child);
    ++idx.alive;
    return child;
}

void DescriptorLayout::Park()
{
    if (mParent == nullptr)
        return; // the root stays
    DescriptorLayoutIndex& idx = Index();
    --idx.alive;
    mParked = true;
    mOlderParked = idx.newestParked;
    mNewerParked = nullptr;
    (idx.newestParked != nullptr ? idx.newestParked->mNewerParked : idx.oldestParked) = this;
    idx.newestParked = this;
    ++idx.parked;
    // What it holds goes now, parked after it if it is the last hold: so a
    // parent outlives its parked children. Only the outermost parking frees
    // the oldest beyond kParked, once every layout it let go is parked:
    // freeing parks nothing in turn.
    ++idx.parking;
    if (mCopyLayout != nullptr && mCopyLayout != this)
        mCopyLayout->Release();
    mCopyLayout = nullptr;
    mParent->Release();
    if (--idx.parking > 0)
        return;
    while (idx.parked > kParked) {
        DescriptorLayout* oldest = idx.oldestParked;
        oldest->Unlink();
        oldest->Free();
    }
}

void DescriptorLayout::Unlink()
{
    DescriptorLayoutIndex& idx = Index();
    (mOlderParked != nullptr ? mOlderParked->mNewerParked : idx.oldestParked) = mNewerParked;
    (mNewerParked != nullptr ? mNewerParked->mOlderParked : idx.newestParked) = mOlderParked;
    mOlderParked = mNewerParked = nullptr;
    mParked = false;
    --idx.parked;
}

void DescriptorLayout::Unpark()
{
    Unlink();
    ++Index().alive;
    mParent->Hold();
}

void DescriptorLayout::Free()
{
    Index().children.erase(DescriptorLayoutIndex::KeyOf(this));
    if (mParent->mLastChild == this)
        mParent->mLastChild = nullptr;
    this->~DescriptorLayout();
    ::operator delete(this);
}
