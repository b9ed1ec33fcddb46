// Structure queries of BasicEntity: elements by rank, name and class, directly
// and at any depth, components at any depth, super-sets and the containers
// above an entity. None of them changes a structure.

#include "kernel/registry/StructureQuery.h"

#include <cstring>
#include <unordered_set>
#include <utility>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/MetaClass.h"
#include "platform/AddressIndex.h"

using Path = StructureWalk::Path;

namespace {

bool SameText(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The class of e is k or descends from k (a k without metaclass ends the run
// in IsAncestorOf).
bool OfClassOrBelow(const BasicEntity* e, int k)
{
    int c = e->ClassSymbol();
    return c == k || IsAncestorOf(k, c) != 0;
}

// What a depth walk has met: the table of the entities it keeps, in order and
// without duplicates, and the entities it has entered. One index by address
// answers both (a bit each): a walk of a set of a hundred singles, asked for
// at each failure of an allocation search, then allocates its index once
// instead of a node per entity.
class DepthWalk {
public:
    explicit DepthWalk(const BasicEntity* from) { mMet.Clear(static_cast<std::size_t>(from->GetNumberOfElements()) + 1); }
    void Add(BasicEntity* e)
    {
        if (Note(e, kKept))
            mTable.push_back(e);
    }
    // Whether e is entered now (false: it was before).
    bool Enter(const BasicEntity* e) { return Note(e, kEntered); }
    Tableau<BasicEntity*>& Table() { return mTable; }

private:
    static constexpr int kKept = 1;
    static constexpr int kEntered = 2;
    // Sets bit on e; whether it was not set.
    bool Note(const BasicEntity* e, int bit)
    {
        int met = mMet.Find(e);
        if (met >= 0 && (met & bit) != 0)
            return false;
        mMet.Set(e, (met < 0 ? 0 : met) | bit);
        return true;
    }

    Tableau<BasicEntity*> mTable;
    AddressIndex mMet;
};

// GetDepthElementTab: depth first, each element of class k or below, then
// what lies under it; the elements of components, not the components. Every
// entity is entered once: one entered before has already given all it holds,
// and the result keeps no duplicates.
void CollectDepthElements(const BasicEntity* e, int k, DepthWalk& walk)
{
    const Tableau<BasicEntity*>& elements = StructureWalk::Elements(e);
    if (!elements.empty()) {
        for (int i = 0; i < elements.size(); ++i) {
            BasicEntity* x = elements[i];
            if (OfClassOrBelow(x, k))
                walk.Add(x);
            // An entity that holds nothing gives nothing when entered: it
            // need not be noted.
            if (StructureWalk::Elements(x).empty() && StructureWalk::Slots(x).empty())
                continue;
            if (walk.Enter(x))
                CollectDepthElements(x, k, walk);
        }
        return;
    }
    const Tableau<BasicEntity*>& slots = StructureWalk::Slots(e);
    for (int i = 0; i < slots.size(); ++i)
        if (slots[i] != nullptr && walk.Enter(slots[i]))
            CollectDepthElements(slots[i], k, walk);
}

bool HasInstanceBelow(const BasicEntity* e, int k, std::unordered_set<const BasicEntity*>& entered)
{
    const Tableau<BasicEntity*>& elements = StructureWalk::Elements(e);
    for (int i = 0; i < elements.size(); ++i) {
        BasicEntity* x = elements[i];
        if (x->IsInstanceOf(k))
            return true;
        if (entered.insert(x).second && HasInstanceBelow(x, k, entered))
            return true;
    }
    return false;
}

BasicEntity* FindBelow(const BasicEntity* e, const BasicEntity* target,
                       std::unordered_set<const BasicEntity*>& entered)
{
    const Tableau<BasicEntity*>& elements = StructureWalk::Elements(e);
    if (elements.position(const_cast<BasicEntity*>(target)) != -9)
        return const_cast<BasicEntity*>(target);
    for (int i = 0; i < elements.size(); ++i)
        if (entered.insert(elements[i]).second) {
            BasicEntity* found = FindBelow(elements[i], target, entered);
            if (found != nullptr)
                return found;
        }
    return nullptr;
}

// GetDepthComponentTab: duplicates kept, so the walk only keeps off its own
// path.
void CollectDepthComponents(const BasicEntity* e, int k, Tableau<BasicEntity*>& out, Path& path)
{
    path.Enter(e);
    const Tableau<BasicEntity*>& slots = StructureWalk::Slots(e);
    for (int i = 0; i < slots.size(); ++i) {
        BasicEntity* x = slots[i];
        if (x == nullptr)
            continue;
        if (x->ClassSymbol() == k) {
            out.push_back(x);
            break;
        }
        if (!path.Holds(x))
            CollectDepthComponents(x, k, out, path);
    }
    const Tableau<BasicEntity*>& elements = StructureWalk::Elements(e);
    for (int i = 0; i < elements.size(); ++i)
        if (!path.Holds(elements[i]))
            CollectDepthComponents(elements[i], k, out, path);
    path.Leave();
}

// The containers of e: its sets when it has any, otherwise its super entity
// when it is plugged, otherwise none.
Tableau<BasicEntity*> ContainersOf(const BasicEntity* e)
{
    if (e->HasSuperSets())
        return StructureWalk::SuperSets(e);
    Tableau<BasicEntity*> t;
    if (e->GetSuperEntity() != nullptr)
        t.push_back(e->GetSuperEntity());
    return t;
}

// A container of class k, or below k unless exact is not 0.
struct ClassMatch {
    int k;
    int exact;
    bool operator()(const BasicEntity* c) const
    {
        return c->ClassSymbol() == k || (exact == 0 && c->GetMetaClassInstance()->IsDescendantOf(k) != 0);
    }
};

// A container linked to a simulation.
struct SimulatedMatch {
    bool operator()(const BasicEntity* c) const { return c->GetSimulation() != nullptr; }
};

// GetContainerTab: every matching container on every path upward; climbing
// stops at a match unless throughMatches is set.
void CollectContainers(const BasicEntity* e, ClassMatch match, bool throughMatches, Tableau<BasicEntity*>& out,
                       Path& path)
{
    path.Enter(e);
    Tableau<BasicEntity*> containers = ContainersOf(e);
    for (int i = 0; i < containers.size(); ++i) {
        BasicEntity* c = containers[i];
        bool matches = match(c);
        if (matches)
            out.push_back(c);
        if ((throughMatches || !matches) && !path.Holds(c))
            CollectContainers(c, match, throughMatches, out, path);
    }
    path.Leave();
}

// GetFirstContainer and GetSimulatedContainerEntity. With several sets each
// set gives a candidate and the last one decides; the candidates have no
// effect, so only the last set's is worked out.
template <class Match>
BasicEntity* FirstContainer(const BasicEntity* e, Match match, Path& path)
{
    BasicEntity* c = e->HasSuperSets() ? StructureWalk::SuperSets(e).back() : e->GetSuperEntity();
    if (c == nullptr || match(c))
        return c;
    path.Enter(e);
    BasicEntity* found = path.Holds(c) ? nullptr : FirstContainer(c, match, path);
    path.Leave();
    return found;
}

} // namespace

// --- elements ---------------------------------------------------------------------

Tableau<BasicEntity*> BasicEntity::GetElementTab() const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetElementTab");
    return mElementTab;
}

void BasicEntity::GetElementTab(Tableau<BasicEntity*>& t) const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetElementTab");
    t = mElementTab;
}

BasicEntity* BasicEntity::GetBasicElement() const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetBasicElement");
    if (mElementTab.empty()) {
        NoElement(this);
        return nullptr;
    }
    return mElementTab[0];
}

BasicEntity* BasicEntity::GetElement() const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetElement");
    return GetBasicElement();
}

BasicEntity* BasicEntity::ReportedBasicElement(int r) const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetBasicElement(int)");
    if (r < 0 || r >= mElementTab.size()) {
        NoRankedElement(this, r);
        return nullptr;
    }
    return mElementTab[r];
}

BasicEntity* BasicEntity::ReportedElement(int r) const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetElement(int)");
    return ReportedBasicElement(r);
}

BasicEntity* BasicEntity::GetLastElement() const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetLastElement()");
    if (mElementTab.empty()) {
        NoElement(this);
        return nullptr;
    }
    return mElementTab.back();
}

int BasicEntity::GetElementPosition(BasicEntity* e) const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetElementPosition(BasicEntity*)");
    return mElementTab.position(e);
}

BasicEntity* BasicEntity::GetNamedElement(const char* n) const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetNamedElement(char*)");
    for (int i = 0; i < mElementTab.size(); ++i)
        if (SameText(mElementTab[i]->InstanceName(), n))
            return mElementTab[i];
    NoNamedElement(this, n);
    return nullptr;
}

BasicEntity* BasicEntity::GetClassNamedElement(const char* n) const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetClassNamedElement(char*)");
    for (int i = 0; i < mElementTab.size(); ++i)
        if (SameText(mElementTab[i]->ClassName(), n))
            return mElementTab[i];
    NoNamedElement(this, n);
    return nullptr;
}

BasicEntity* BasicEntity::GetClassNamedElement(int k) const
{
    if (HasComponents())
        UnAuthorizedAccessToElement(this, "GetClassNamedElement(UserClassId)");
    for (int i = 0; i < mElementTab.size(); ++i)
        if (mElementTab[i]->ClassSymbol() == k)
            return mElementTab[i];
    NoClassNamedElement(this, k);
    return nullptr;
}

BasicEntity* BasicEntity::GetDepthNamedElement(const char* n) const
{
    for (int i = 0; i < mElementTab.size(); ++i)
        if (SameText(mElementTab[i]->InstanceName(), n))
            return mElementTab[i];
    Tableau<BasicEntity*> below = GetDepthElementTab(0);
    for (int i = 0; i < below.size(); ++i)
        if (SameText(below[i]->InstanceName(), n))
            return below[i];
    NoNamedElement(this, n);
    return nullptr;
}

BasicEntity* BasicEntity::GetDepthClassNamedElement(const char* n) const
{
    for (int i = 0; i < mElementTab.size(); ++i)
        if (SameText(mElementTab[i]->ClassName(), n))
            return mElementTab[i];
    Tableau<BasicEntity*> below = GetDepthElementTab(0);
    for (int i = 0; i < below.size(); ++i)
        if (SameText(below[i]->ClassName(), n))
            return below[i];
    NoNamedElement(this, n);
    return nullptr;
}

BasicEntity* BasicEntity::GetDepthClassNamedElement(int k) const
{
    for (int i = 0; i < mElementTab.size(); ++i)
        if (mElementTab[i]->ClassSymbol() == k)
            return mElementTab[i];
    Tableau<BasicEntity*> below = GetDepthElementTab(k);
    for (int i = 0; i < below.size(); ++i)
        if (below[i]->ClassSymbol() == k)
            return below[i];
    NoClassNamedElement(this, k);
    return nullptr;
}

Tableau<BasicEntity*> BasicEntity::GetDepthElementTab(int k) const
{
    DepthWalk walk(this);
    walk.Enter(this);
    CollectDepthElements(this, k, walk);
    return std::move(walk.Table());
}

void BasicEntity::GetDepthElementTab(int k, Tableau<BasicEntity*>& t) const
{
    t = GetDepthElementTab(k);
}

int BasicEntity::HasAsElement(int k) const
{
    std::unordered_set<const BasicEntity*> entered{this};
    return HasInstanceBelow(this, k, entered) ? 1 : 0;
}

BasicEntity* BasicEntity::HasAsElement(BasicEntity* e) const
{
    if (mElementTab.empty())
        return nullptr;
    std::unordered_set<const BasicEntity*> entered{this};
    return FindBelow(this, e, entered);
}

// --- components at depth ---------------------------------------------------------------

Tableau<BasicEntity*> BasicEntity::GetDepthComponentTab(int k) const
{
    Tableau<BasicEntity*> out;
    Path path;
    CollectDepthComponents(this, k, out, path);
    return out;
}

void BasicEntity::GetDepthComponentTab(int k, Tableau<BasicEntity*>& t) const
{
    t = GetDepthComponentTab(k);
}

// --- super-sets ----------------------------------------------------------------------

BasicEntity* BasicEntity::GetBasicSuperSet() const
{
    if (mSuperSetTab.empty()) {
        NoSuperSet(this);
        return nullptr;
    }
    return mSuperSetTab[0];
}

BasicEntity* BasicEntity::GetSuperSet() const
{
    return GetBasicSuperSet();
}

BasicEntity* BasicEntity::GetBasicSuperSet(int r) const
{
    try {
        return mSuperSetTab[r];
    } catch (int code) {
        TabIndexOutOfRange(code, "BasicEntity::GetBasicSuperSet", mSuperSetTab, r, true);
    }
    return nullptr;
}

BasicEntity* BasicEntity::GetSuperSet(int r) const
{
    try {
        return mSuperSetTab[r];
    } catch (int code) {
        TabIndexOutOfRange(code, "BasicEntity::GetSuperSet", mSuperSetTab, r, true);
    }
    return nullptr;
}

int BasicEntity::HasInSuperSets(BasicEntity* s) const
{
    return mSuperSetTab.position(s) != -9 ? 1 : 0;
}

// An entity in no set is warned about; it, and an entity in a set that
// declares no set class, answer -9.
int BasicEntity::SuperSetClassId() const
{
    if (mSuperSetTab.empty()) {
        NoSuperSet(this);
        return -9;
    }
    return mSuperSetClassIdTab.empty() ? -9 : mSuperSetClassIdTab[0];
}

// --- containers --------------------------------------------------------------------------

Tableau<BasicEntity*> BasicEntity::GetContainerTab(int k) const
{
    Tableau<BasicEntity*> out;
    Path path;
    CollectContainers(this, ClassMatch{k, 0}, true, out, path);
    return out;
}

Tableau<BasicEntity*> BasicEntity::GetContainerTab(int k, int exact) const
{
    Tableau<BasicEntity*> out;
    Path path;
    CollectContainers(this, ClassMatch{k, exact}, false, out, path);
    return out;
}

BasicEntity* BasicEntity::GetFirstContainer(int k, int exact) const
{
    Path path;
    return FirstContainer(this, ClassMatch{k, exact}, path);
}

BasicEntity* BasicEntity::GetSimulatedContainerEntity() const
{
    Path path;
    return FirstContainer(this, SimulatedMatch{}, path);
}
