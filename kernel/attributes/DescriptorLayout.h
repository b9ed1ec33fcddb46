#ifndef ZK_DESCRIPTOR_LAYOUT_H
#define ZK_DESCRIPTOR_LAYOUT_H

// DescriptorLayout: the position tables of an entity's attribute store,
// shared by every entity whose descriptors took the same slots in the same
// order.
//
// Why it is built this way
// An entity finds a descriptor by id through two position tables, one for
// its constants and one for its variables, indexed by id and giving the
// index of that id's descriptor in the entity's own table (-9 for none).
// Ids run up to the largest one a layer defines (a few hundred), so each
// table weighs up to a kilobyte or two while the entity holds a dozen
// descriptors; and every entity of a class, having added the same ids in the
// same order, would hold the very same tables. Built for each entity, they
// were most of the cost of making one (filled slot by slot, grown several
// times) and most of its memory. A layout holds the two tables once for all
// the entities that share them, and never changes.
//
// Layouts form a tree. The empty layout (no descriptor) is the root; the
// layout reached from L when a descriptor of subclass s and id takes index k
// of its table is L's child for the key (s, id, k). An entity starts at the
// root and moves to the child at each addition, so entities that added the
// same keys in the same order share one layout. An addition that changes no
// slot (a descriptor added again) stays on the same layout. The child is
// found through the parent's last child taken (entities of one class follow
// one path), else through one hash index of the children of every layout.
//
// Lifetime. A layout counts what holds it: the entities on it and its
// children. The last release parks it: it lets its parent go but stays in
// the index, among the last kParked layouts parked, and the next entity that
// takes its path takes it back (and holds its parent again). The one parked
// longest is freed when a layout is parked beyond kParked: taken out of the
// index for good. A parked layout's parent is in use or parked after it, so
// a layout is never freed before a parked child of its own. The layouts in
// use are those of the entities alive and their ancestors; parking is for
// the classes whose entities come and go one at a time (a record item made,
// checked and deleted thousands of times in a search): freed with each one,
// their path was made again for the next, which cost as much as the rest
// of the entity's making. The root is never parked.
//
// Copies. A copy adds its source's descriptors table by table (constants,
// then variables), not in the order its source added them, so it ends on a
// layout of its own path. A layout remembers the layout that a copy of an
// entity on it ends on (when the copy left no descriptor out) and holds it:
// copying an entity of a class already copied reads one pointer, and the
// copies' layouts stay while an entity of the source's layout lives, instead
// of being freed with the last copy and made again with the next one. A
// copy's own copies end where it is: that layout names itself, unheld.
//
// Slots. The two tables are stored one after the other behind the layout's
// header (constants, then variables). A table has one slot more than the
// largest id mapped in it; ids outside (negative ones included) answer -9.
//
// One thread, as the rest of the kernel.

#include "kernel/attributes/Descriptor.h"

class DescriptorLayout {
public:
    // The layout of an entity without descriptors; holding and releasing it
    // never frees it.
    static DescriptorLayout* Empty();

    // The layout of this one with id of subclass naming index; held for the
    // caller, who releases this one if it leaves it. A negative id has no
    // slot: the caller reports it before asking.
    DescriptorLayout* With(DescriptorSubclassId subclass, int id, int index);

    void Hold()
    {
        if (mHolders++ == 0 && mParked)
            Unpark();
    }
    void Release()
    {
        if (--mHolders == 0)
            Park();
    }

    // The index of id's descriptor in the subclass's table, or -9.
    int ConstantSlot(int id) const
    {
        return static_cast<unsigned>(id) < static_cast<unsigned>(mConstantCount) ? Slots()[id] : -9;
    }
    int VariableSlot(int id) const
    {
        return static_cast<unsigned>(id) < static_cast<unsigned>(mVariableCount)
                   ? Slots()[mConstantCount + id]
                   : -9;
    }
    int Slot(DescriptorSubclassId subclass, int id) const
    {
        return subclass == CONSTANT ? ConstantSlot(id) : VariableSlot(id);
    }
    // The two tables, one after the other: the constants' slots, then the
    // variables' (an entity keeps this address and the two sizes, so that
    // its lookups read nothing of the layout but the slot).
    const int* Slots() const { return reinterpret_cast<const int*>(this + 1); }
    // The size of the subclass's table: one more than its largest id.
    int ConstantCount() const { return mConstantCount; }
    int VariableCount() const { return mVariableCount; }
    int Count(DescriptorSubclassId subclass) const
    {
        return subclass == CONSTANT ? mConstantCount : mVariableCount;
    }

    // The layout a whole copy of an entity on this layout ends on, or null
    // while no copy has said; SetCopyLayout records it once (held, unless it
    // is this layout).
    DescriptorLayout* CopyLayout() const { return mCopyLayout; }
    void SetCopyLayout(DescriptorLayout* layout)
    {
        if (mCopyLayout != nullptr)
            return;
        mCopyLayout = layout;
        if (layout != this)
            layout->Hold();
    }

    // The number of layouts in use (held), the root included, and of the
    // layouts parked (tests and reports).
    static int Alive();
    static int Parked();
    // The most layouts kept parked.
    static constexpr int kParked = 32;

    DescriptorLayout(DescriptorLayout const&) = delete;
    DescriptorLayout& operator=(DescriptorLayout const&) = delete;

private:
    friend struct DescriptorLayoutIndex;

    DescriptorLayout(DescriptorLayout* parent, DescriptorSubclassId subclass, int id, int index,
                     int constantCount, int variableCount);
    // A new child for the key, its slots filled from this layout's.
    DescriptorLayout* MakeChild(DescriptorSubclassId subclass, int id, int index);
    bool HasKey(DescriptorSubclassId subclass, int id, int index) const
    {
        return mId == id && mIndex == index && mSubclass == subclass;
    }
    // The last release: parked newest, its parent and copy layout
    // released; the one parked longest is freed beyond kParked.
    void Park();
    // Taken back by a holder: no longer parked, its parent held again.
    void Unpark();
    // Out of the parked list.
    void Unlink();
    // Out of the index and gone.
    void Free();
    int* MutableSlots() { return reinterpret_cast<int*>(this + 1); }

    DescriptorLayout* mParent;    // null for the root
    DescriptorLayout* mLastChild; // the child last reached from here, or null
    DescriptorLayout* mCopyLayout; // where a whole copy ends (held unless this), or null
    int mHolders;                 // entities on this layout, and children
    bool mParked;                 // among the parked layouts, between these two:
    DescriptorLayout* mOlderParked;   // the one parked before it, or null
    DescriptorLayout* mNewerParked;   // the one parked after it, or null
    DescriptorSubclassId mSubclass; // the key that leads here from the parent
    int mId;
    int mIndex;
    int mConstantCount; // slots of the constants' table, then
    int mVariableCount; // of the variables', stored after the header
};

#endif
