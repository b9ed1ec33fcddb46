#include "kernel/registry/MetaClass.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/OutputReporters.h"

Tableau<MetaClass*>& gMetaClassTab = *new Tableau<MetaClass*>();
Tableau<int>& gMetaClassIdTab = *new Tableau<int>();

// --- names left pending -----------------------------------------------------------

namespace {

// The slots, one per distinct text, each reading the kernel's copy of its
// text; never destroyed, so that an entity deleted at the end of the
// process may still read its name. A class takes the slot of its name's
// text, made at the first class of that name: a registry installed run
// after run names its classes with the same texts each time and makes no
// slot after the first installation. The map's nodes, and the copies they
// hold, stay where they are while it grows.
ClassNameSlot* SlotFor(const char* name)
{
    static auto* slots = new std::unordered_map<std::string, ClassNameSlot>();
    static ClassNameSlot none{nullptr};
    if (name == nullptr)
        return &none;
    auto it = slots->try_emplace(name).first;
    it->second.text = it->first.c_str();
    return &it->second;
}

} // namespace

void MetaClass::ClassName(const char* name)
{
    mpClassName = const_cast<char*>(name);
    mpNameSlot = SlotFor(name);
}

// --- MetaClass ---------------------------------------------------------------------

MetaClass::MetaClass() : MetaClass(Z_INT_UNSIGNIFICANT, "") {}

MetaClass::MetaClass(int symbol, const char* name)
    : mClassId(symbol),
      mpClassName(const_cast<char*>(name)),
      mpNameSlot(SlotFor(name)),
      mHierarchyDone(false),
      mInstanceNumber(0),
      mInstanceCreation(0),
      mInstanceDeletion(0),
      mHoles(0),
      mFront(0),
      mExposed(false),
      mUserInstantiable(1),
      mExistsInstanceTab(1)
{
}

MetaClass::~MetaClass() = default;

MetaClass& MetaClass::operator=(MetaClass const& other)
{
    if (this == &other)
        return *this;
    mClassId = other.mClassId;
    mInstanceNumber = other.mInstanceNumber;
    mInstanceCreation = other.mInstanceCreation;
    mInstanceDeletion = other.mInstanceDeletion;
    mInstanceTab = other.mInstanceTab;
    mHoles = other.mHoles;
    mFront = other.mFront;
    mExposed = other.mExposed;
    // The entities of the other table hold no rank here.
    mHeld.assign(mExposed ? 0 : static_cast<std::size_t>(mInstanceTab.size()), 0);
    mRanks.reset();
    mUserInstantiable = other.mUserInstantiable;
    mExistsInstanceTab = other.mExistsInstanceTab;
    return *this;
}

void MetaClass::AddInstance(BasicEntity* e)
{
    if (mExistsInstanceTab) {
        mInstanceTab.push_back(e);
        if (!mExposed)
            mHeld.push_back(0);
        if (mRanks)
            mRanks->Set(e, mInstanceTab.size() - 1);
        ++mInstanceNumber;
    }
    ++mInstanceCreation;
}

int MetaClass::AddHeld(BasicEntity* e)
{
    if (mExposed) {
        AddInstance(e);
        return -1;
    }
    mInstanceTab.push_back(e);
    mHeld.push_back(1);
    ++mInstanceNumber;
    ++mInstanceCreation;
    return mInstanceTab.size() - 1;
}

// A slot's mark once its entity is removed: an address that no entity has.
namespace {
char gHoleMark;
}
BasicEntity* const MetaClass::kHole = reinterpret_cast<BasicEntity*>(&gHoleMark);

// An entity that does not hold its rank here (see BasicEntity, "Rank in a
// class") is looked for. It is registered once, so any search order finds
// the same rank.
// Entities are mostly deleted soon after their creation (temporary copies)
// or oldest first (teardowns, products that replace their alternatives):
// searching from both ends of the occupied slots at once finds either in a
// few steps. An entity that leaves from the middle of a large table makes
// the walk long: the first such walk indexes the ranks by address, and the
// later searches look there first (not once the table is handed out: the
// removals that move every later rank would make the index useless).
int MetaClass::InstanceRank(BasicEntity* e)
{
    int size = mInstanceTab.size();
    if (mRanks) {
        int rank = mRanks->Find(e);
        if (rank >= 0 && rank < size && mInstanceTab[rank] == e)
            return rank;
    }
    constexpr int kFarWalk = 64;
    int low = mFront;
    int high = size - 1;
    for (int steps = 0; low <= high; ++low, --high, ++steps) {
        if (steps == kFarWalk && !mRanks && !mExposed) {
            IndexRanks();
            return InstanceRank(e);
        }
        if (mInstanceTab[high] == e)
            return high;
        if (mInstanceTab[low] == e)
            return low;
    }
    return Z_INT_UNSIGNIFICANT;
}

void MetaClass::IndexRanks()
{
    if (!mRanks)
        mRanks.reset(new AddressIndex());
    mRanks->Clear(static_cast<std::size_t>(mInstanceTab.size()));
    for (int i = mFront; i < mInstanceTab.size(); ++i)
        if (mInstanceTab[i] != kHole && !mHeld[i])
            mRanks->Set(mInstanceTab[i], i);
}

// The entities that move down take their new rank: in themselves when they
// hold it, in the index otherwise. The index is updated in place: rebuilt,
// it would be emptied and filled again at every compaction, and an index
// sized for the entities left would grow again, rehashing all of them, as
// the class fills up once more.
void MetaClass::Compact()
{
    int kept = 0;
    for (int i = mFront; i < mInstanceTab.size(); ++i) {
        BasicEntity* e = mInstanceTab[i];
        if (e == kHole)
            continue;
        if (kept != i) {
            mInstanceTab[kept] = e;
            bool held = !mExposed && mHeld[i];
            if (held)
                e->mClassRank = kept;
            else if (mRanks)
                mRanks->Set(e, kept);
            if (!mExposed)
                mHeld[kept] = held;
        }
        ++kept;
    }
    while (mInstanceTab.size() > kept)
        mInstanceTab.remove(mInstanceTab.size() - 1);
    if (!mExposed)
        mHeld.resize(static_cast<std::size_t>(kept));
    mHoles = 0;
    mFront = 0;
}

void MetaClass::RemoveInstance(BasicEntity* e)
{
    Remove(e, -1);
}

bool MetaClass::Remove(BasicEntity* e, int rank)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\nMetaClass ", stdout);
        ReportAddress(this);
        printf(" (%s)::RemoveInstance ", mpClassName);
        ReportAddress(e);
        fputs(" ", stdout);
    }
    bool held = false;
    if (mExistsInstanceTab) {
        int i = rank;
        held = !mExposed && i >= 0 && i < mInstanceTab.size() && mHeld[i] && mInstanceTab[i] == e;
        if (!held) {
            i = InstanceRank(e);
            if (i == Z_INT_UNSIGNIFICANT)
                InexistantInstance("MetaClass::RemoveInstance");
            if (mRanks)
                mRanks->Erase(e);
        }
        if (mExposed) {
            // A caller may hold the table: the entity leaves it at once, and
            // the later ranks move down with it.
            mInstanceTab.remove(i);
            mRanks.reset();
        } else if (i == mInstanceTab.size() - 1) {
            // The last slot goes, and the holes it leaves at the end.
            mInstanceTab.remove(i);
            mHeld.pop_back();
            while (mInstanceTab.size() > mFront && mInstanceTab.back() == kHole) {
                mInstanceTab.remove(mInstanceTab.size() - 1);
                mHeld.pop_back();
                --mHoles;
            }
        } else {
            mInstanceTab[i] = kHole;
            mHeld[i] = 0;
            ++mHoles;
            while (mInstanceTab[mFront] == kHole)
                ++mFront;
        }
        if (mInstanceTab.size() == mFront) {
            // Nothing left but holes.
            mInstanceTab.erase();
            mHeld.clear();
            mHoles = 0;
            mFront = 0;
        } else if (mHoles > 32 && 2 * mHoles > mInstanceTab.size()) {
            Compact();
        }
        --mInstanceNumber;
    }
    ++mInstanceDeletion;
    if (g_ZK_TraceNewDelMode) {
        printf("\nsortie MetaClass(%s)::RemoveInstance ", mpClassName);
        ReportAddress(e);
        fputs(" ", stdout);
    }
    return held;
}

BasicEntity* MetaClass::GetInstance(int rank)
{
    CloseHoles();
    if (!mExistsInstanceTab || mInstanceTab.empty())
        EmptyInstanceListForMetaClass(mClassId, rank);
    try {
        return mInstanceTab[rank];
    } catch (int code) {
        TabIndexOutOfRange(code, "MetaClass::GetInstance", mInstanceTab, rank, true);
    }
    return nullptr; // not reached: the report ends the run
}

void MetaClass::AddParentClassId(int symbol) { mParentIdTab.push_back(symbol); }

void MetaClass::SetParentClassId(int symbol)
{
    mParentIdTab.erase();
    mParentIdTab.push_back(symbol);
}

void MetaClass::SetParentClassIds(int first, int second)
{
    mParentIdTab.erase();
    mParentIdTab.push_back(first);
    mParentIdTab.push_back(second);
}

void MetaClass::AddChildClassId(int symbol) { mChildIdTab.push_back(symbol); }

void MetaClass::SetOneLevelHierarchy()
{
    for (int i = 0; i < mParentIdTab.size(); ++i) {
        int p = mParentIdTab[i];
        MetaClass* parent = GetMetaClass(p);
        if (parent == nullptr)
            MetaClassNotYetCreated(p, "MetaClass::SetOneLevelHierarchy");
        parent->mChildIdTab.push_back_ifnew(mClassId);
    }
}

void MetaClass::SetTotalHierarchy()
{
    mHierarchyDone = true;
    int nParents = mParentIdTab.size();
    for (int i = 0; i < nParents; ++i) {
        int p = mParentIdTab[i];
        mAncestorIdTab.push_back_ifnew(p);
        MetaClass* parent = GetMetaClass(p);
        if (parent == nullptr)
            MetaClassNotYetCreated(p, "SetTotalHierarchy");
        if (!parent->mHierarchyDone)
            parent->SetTotalHierarchy();
        mAncestorIdTab.push_back_ifnew(parent->mAncestorIdTab);
    }
    int nChildren = mChildIdTab.size();
    for (int i = 0; i < nChildren; ++i) {
        int c = mChildIdTab[i];
        mDescendantIdTab.push_back_ifnew(c);
        MetaClass* child = GetMetaClass(c);
        if (child == nullptr)
            MetaClassNotYetCreated(c, "SetTotalHierarchy");
        if (!child->mHierarchyDone)
            child->SetTotalHierarchy();
        mDescendantIdTab.push_back_ifnew(child->mDescendantIdTab);
    }
    for (int i = 0; i < mDescendantIdTab.size(); ++i) {
        int d = mDescendantIdTab[i];
        if (d < 0)
            continue;
        if (static_cast<size_t>(d) >= mIsDescendant.size())
            mIsDescendant.resize(d + 1, false);
        mIsDescendant[d] = true;
    }
}

void MetaClass::TerminalDescendantIds(Tableau<int>& t) const
{
    for (int i = 0; i < mChildIdTab.size(); ++i) {
        int c = mChildIdTab[i];
        MetaClass* child = GetMetaClass(c);
        if (child == nullptr)
            MetaClassNotYetCreated(c, "TerminalDescendantIds");
        if (!child->mChildIdTab.empty()) {
            Tableau<int> leaves;
            child->TerminalDescendantIds(leaves);
            t.push_back(leaves);
        } else {
            t.push_back(c);
        }
    }
}

Tableau<int>* MetaClass::GetUpperMultipleParents() const
{
    Tableau<int>* result = new Tableau<int>();
    if (mParentIdTab.empty())
        return result;
    // One parent: the parent's own answer, or this class when the parent has
    // none. Two or more: for the first two parents, each one's answer or the
    // parent itself.
    int nLooked = mParentIdTab.size() == 1 ? 1 : 2;
    for (int i = 0; i < nLooked; ++i) {
        int p = mParentIdTab[i];
        MetaClass* parent = GetMetaClass(p);
        if (parent == nullptr)
            MetaClassNotYetCreated(p, "GetUpperMultipleParents");
        Tableau<int>* upper = parent->GetUpperMultipleParents();
        if (!upper->empty())
            result->push_back(*upper);
        else
            result->push_back(nLooked == 1 ? mClassId : p);
        delete upper;
    }
    return result;
}

// --- the registry ------------------------------------------------------------------

MetaClass* CreateMetaClass(int symbol, const char* name)
{
    return CreateMetaClass(symbol, name, 1, 1);
}

MetaClass* CreateMetaClass(int symbol, const char* name, int userInstantiable)
{
    return CreateMetaClass(symbol, name, userInstantiable, 1);
}

MetaClass* CreateMetaClass(int symbol, const char* name, int userInstantiable, int keepsInstanceTable)
{
    if (symbol < 0)
        return nullptr;
    int n = gMetaClassTab.size();
    if (symbol < n && gMetaClassIdTab[symbol] >= 0)
        return gMetaClassTab[symbol];
    MetaClass* mc = new MetaClass(symbol, name);
    mc->UserInstantiable(userInstantiable);
    mc->ExistsInstanceTab(keepsInstanceTable);
    if (symbol < n) {
        gMetaClassTab[symbol] = mc;
        gMetaClassIdTab[symbol] = symbol;
    } else {
        for (int i = n; i < symbol; ++i) {
            gMetaClassTab.push_back(nullptr);
            gMetaClassIdTab.push_back(Z_INT_UNSIGNIFICANT);
        }
        gMetaClassTab.push_back(mc);
        gMetaClassIdTab.push_back(symbol);
    }
    return mc;
}

int GetClassSymbol(const char* name)
{
    if (name == nullptr)
        return Z_INT_UNSIGNIFICANT;
    if (std::strstr(name, "ntity") != nullptr) {
        if (std::strcmp(name, "entity") == 0)
            return 2;
        if (std::strcmp(name, "descriptedEntity") == 0)
            return 1;
        if (std::strcmp(name, "basicEntity") == 0)
            return 0;
    }
    for (int i = 0; i < gMetaClassTab.size(); ++i) {
        MetaClass* mc = gMetaClassTab[i];
        if (mc != nullptr && mc->ClassName() != nullptr && std::strcmp(mc->ClassName(), name) == 0)
            return i;
    }
    return Z_INT_UNSIGNIFICANT;
}

char* GetClassName(int symbol)
{
    MetaClass* mc = nullptr;
    try {
        mc = gMetaClassTab[symbol];
    } catch (int code) {
        TabIndexOutOfRange(code, "GetClassName", gMetaClassTab, symbol, true);
    }
    if (mc == nullptr)
        UnknownEntityClass(symbol, "GetClassName");
    return mc->ClassName();
}

void SetHierarchy()
{
    for (int i = 0; i < gMetaClassTab.size(); ++i)
        if (gMetaClassTab[i] != nullptr)
            gMetaClassTab[i]->SetOneLevelHierarchy();
    for (int i = 0; i < gMetaClassTab.size(); ++i)
        if (gMetaClassTab[i] != nullptr)
            gMetaClassTab[i]->SetTotalHierarchy();
}

namespace {

void DisplayClassList(const Tableau<int>& symbols)
{
    for (int i = 0; i < symbols.size(); ++i)
        printf("%s (%d) ", GetClassName(symbols[i]), symbols[i]);
}

// The metaclass of c, or the report that c names no class.
MetaClass* KnownClass(int c, const char* context)
{
    MetaClass* mc = GetMetaClass(c);
    if (mc == nullptr)
        UnknownEntityClass(c, context);
    return mc;
}

} // namespace

void DisplayClasses()
{
    for (int i = 1; i < gMetaClassTab.size(); ++i) {
        MetaClass* mc = gMetaClassTab[i];
        if (mc == nullptr)
            continue;
        fputs("\n-------------------------------------", stdout);
        printf("\nsymbole de classe                : %d", mc->ClassId());
        printf("\nnom de classe                    : %s", mc->ClassName());
        printf("\nnombre d'instances               : %d", mc->InstanceNumber());
        fputs("\nnom (symbole) des classes mère   : ", stdout);
        DisplayClassList(mc->ParentIds());
        fputs("\nnom (symbole) des classes fille  : ", stdout);
        DisplayClassList(mc->ChildIds());
    }
}

// --- hierarchy queries by symbol -----------------------------------------------------

Tableau<int> ParentIdTab(int c) { return KnownClass(c, "ParentIdTab")->ParentIds(); }

Tableau<int> ChildIdTab(int c) { return KnownClass(c, "ChildIdTab")->ChildIds(); }

Tableau<int> AncestorIdTab(int c) { return KnownClass(c, "AncestorIdTab")->AncestorIds(); }

void AncestorIdTab(int c, Tableau<int>& t) { KnownClass(c, "AncestorIdTab")->AncestorIds(t); }

Tableau<int> DescendantIdTab(int c) { return KnownClass(c, "DescendantIdTab")->DescendantIds(); }

void DescendantIdTab(int c, Tableau<int>& t) { KnownClass(c, "DescendantIdTab")->DescendantIds(t); }

void DescendantIdTab(const char* name, Tableau<int>& t)
{
    int c = GetClassSymbol(name);
    std::string context = std::string("DescendantIdTab(") + (name ? name : "") + ")";
    KnownClass(c, context.c_str())->DescendantIds(t);
}

Tableau<int> DescendantIdTab(const char* name)
{
    Tableau<int> t;
    DescendantIdTab(name, t);
    return t;
}

void TerminalDescendantIdTab(int c, Tableau<int>& t)
{
    KnownClass(c, "TerminalDescendantIds")->TerminalDescendantIds(t);
}

int IsTerminalClass(int c) { return KnownClass(c, "ChildIdTab")->ChildIds().empty() ? 1 : 0; }

int IsParentOf(int a, int b) { return KnownClass(a, "IsParentOf")->IsParentOf(b); }

int IsChildOf(int a, int b) { return KnownClass(a, "IsChildOf")->IsChildOf(b); }

int IsDescendantOf(int a, int b) { return KnownClass(a, "IsDescendantOf")->IsDescendantOf(b); }

int HaveCommonAncestor(int a, int b)
{
    Tableau<int> ta = AncestorIdTab(a);
    Tableau<int> tb = AncestorIdTab(b);
    // The kernel classes are common to every class: they do not count.
    for (int k = 0; k <= 2; ++k) {
        ta.remove_first(k);
        tb.remove_first(k);
    }
    return ta.commonElement(tb) ? 1 : 0;
}

int FirstCommonAncestorId(Tableau<BasicEntity*> const& entities)
{
    if (entities.empty())
        return Z_INT_UNSIGNIFICANT;
    auto ancestorsOf = [](BasicEntity* e) { return e->GetMetaClassInstance()->AncestorIds(); };
    if (entities.size() == 1)
        return entities[0]->GetMetaClassInstance()->ClassId();
    Tableau<int> first = ancestorsOf(entities[0]);
    Tableau<int>* tail = first.commonTail(ancestorsOf(entities[1]));
    for (int i = 2; i < entities.size() && !tail->empty(); ++i) {
        Tableau<int>* next = tail->commonTail(ancestorsOf(entities[i]));
        delete tail;
        tail = next;
    }
    int result = tail->empty() ? 0 : tail->front();
    delete tail;
    return result;
}

namespace {

// The descriptor named name of the first instance of class c, or null.
Descriptor* FirstInstanceDescriptor(int c, const char* name)
{
    if (c < 0)
        BadEntityClassSpecification("GetEntityList");
    MetaClass* mc = GetMetaClass(c);
    if (mc == nullptr || mc->Instances().empty() || name == nullptr)
        return nullptr;
    BasicEntity* first = mc->Instances()[0];
    // A basic entity (kind 0) carries no descriptors.
    if (first == nullptr || first->EntityType() == 0)
        return nullptr;
    auto* entity = static_cast<DescriptedEntity*>(first);
    Tableau<ConstantDescriptor*> constants = entity->ConstantDescriptorTab();
    for (int i = 0; i < constants.size(); ++i)
        if (constants[i]->ClassName() != nullptr && std::strcmp(constants[i]->ClassName(), name) == 0)
            return constants[i];
    Tableau<VariableDescriptor*> variables = entity->VariableDescriptorTab();
    for (int i = 0; i < variables.size(); ++i)
        if (variables[i]->ClassName() != nullptr && std::strcmp(variables[i]->ClassName(), name) == 0)
            return variables[i];
    return nullptr;
}

} // namespace

int GetDescriptorSymbol(int classSymbol, const char* descriptorName)
{
    Descriptor* d = FirstInstanceDescriptor(classSymbol, descriptorName);
    return d != nullptr ? d->ClassSymbol() : Z_INT_UNSIGNIFICANT;
}

int GetDescriptorType(int classSymbol, const char* descriptorName)
{
    Descriptor* d = FirstInstanceDescriptor(classSymbol, descriptorName);
    return d != nullptr ? static_cast<int>(d->ClassType()) : Z_INT_UNSIGNIFICANT;
}
