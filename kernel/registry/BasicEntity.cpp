#include "kernel/registry/BasicEntity.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/StructureMonitor.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/OutputReporters.h"
#include "kernel/registry/StructureRecord.h"
#include "kernel/registry/Teardown.h"
#include "platform/InlineText.h"

int BasicEntity::mInstanceNumber = 0;
const char* gUnderscore = "_";
char gInstanceNameString[80];

namespace {


// Method and argument ids of the structure monitor's hooks.
const int kWhenAddElement = 48;
const int kWhenRemoveElement = 49;
const int kContainerArgument = 39;
const int kElementArgument = 40;
// Rank given to AddCheckedElement for an addition at the end.
const int kAppend = -1;

// The entities whose depth operation (copy or deletion) is running, from the
// outermost to the innermost. A structure in which an entity is part of
// itself would make these operations recurse forever: an entity met again
// while it is on this path is not entered a second time.
Tableau<const BasicEntity*> gDepthPath;

bool OnDepthPath(const BasicEntity* e)
{
    return gDepthPath.position(e) != -9;
}

// GetMetaClass, inline: each level of every entity's registration, copy
// and removal looks its class up.
inline MetaClass* RegisteredClass(int symbol)
{
    Tableau<MetaClass*>& t = gMetaClassTab;
    return symbol >= 0 && symbol < t.size() ? t[symbol] : nullptr;
}

int Occurrences(const Tableau<BasicEntity*>& t, const BasicEntity* e)
{
    int n = 0;
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == e)
            ++n;
    return n;
}

} // namespace

// --- construction, copy, destruction -----------------------------------------

#define ZK_BASIC_ENTITY_FIELDS                                                                     \
    mpMetaClass(nullptr), mEntityType(0), mThisInstanceNumber(++mInstanceNumber), mElementClassId(-9), \
        mNumberOfSuperSets(0), mNumberOfElements(0), mIsPlugged(0), mHasMonitor(0), mCreationClock(0),  \
        mIsCreationSaved(0), mIsChangeComponentSaved(0), mIsChangeElementSaved(0), mClassRank(-1),     \
        mInstanceNameBuffer{}, mpInstanceName(mInstanceNameBuffer), mpSuperEntity(nullptr),            \
        mpMonitor(nullptr), mpEntityInstanceOS(nullptr), mpOutputFile(nullptr), mpSimulation(nullptr)

BasicEntity::BasicEntity() : ZK_BASIC_ENTITY_FIELDS
{
    if (g_ZK_TraceNewDelMode)
        std::printf("\n+Construction de l'entité de base %x avec mThisInstanceNumber = %d", Low32(this),
                    mThisInstanceNumber);
    SetMetaClass(0);
    if (pCurrentSim == nullptr)
        SimulationNotYetCreated();
    mCreationClock = pCurrentSim->Clock();
    AddInstanceToClass(0);
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n+FIN Construction de l'entité de base ", stdout);
        ReportAddress(this);
    }
}

void BasicEntity::CopyIdentityOf(BasicEntity const& source)
{
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n++copy construction de BasicEntity ", stdout);
        std::fputs(source.ClassName(), stdout);
        std::fputs(" ", stdout);
        ReportAddress(this);
        std::fputs(" <- ", stdout);
        ReportAddress(&source);
    }
    mpMetaClass = source.mpMetaClass;
    mEntityType = source.mEntityType;
    // A copy is created now: it takes the current clock, or the source's
    // when no simulation is current.
    mCreationClock = pCurrentSim != nullptr ? pCurrentSim->Clock() : source.mCreationClock;
    mElementClassId = source.mElementClassId;
    mHasMonitor = source.mHasMonitor;
    if (mHasMonitor != 0)
        mpMonitor = source.GetMonitor(); // shared, not copied
    for (int i = 0; i < source.mComponentClassIdTab.size(); ++i)
        AddComponentClassId(source.mComponentClassIdTab[i]);
    mSuperSetClassIdTab = source.mSuperSetClassIdTab;

    Tableau<int> const& ancestors = source.mpMetaClass->AncestorIdsHeld();
    for (int i = 0; i < ancestors.size(); ++i) {
        MetaClass* m = RegisteredClass(ancestors[i]);
        if (m == nullptr)
            UnknownEntityClass(ancestors[i], "constructor BasicEntity", this);
        RegisterIn(m);
    }
    RegisterIn(mpMetaClass);
    EquipForOSAccount();
    NameAfterClass();
}

void BasicEntity::CopyStructureOf(BasicEntity const& source, bool withFlag, bool monitorFlag, bool reportSteps)
{
    gDepthPath.push_back(&source);
    for (int i = 0; i < source.mComponentTab.size(); ++i) {
        BasicEntity* x = source.mComponentTab[i];
        if (x == nullptr) {
            if (g_ZK_TraceWarnings == 1)
                std::printf("\n!!! L'entité %x (%s) n'est pas munie de son composant de symbole de classe %d. !!!\n",
                            Low32(this), ClassName(), source.mComponentClassIdTab[i]);
            continue;
        }
        if (OnDepthPath(x))
            continue; // x contains the source: its copy is already being made
        AddComponent(CopyEntityOfKind(x, withFlag, monitorFlag));
    }
    if (reportSteps)
        std::printf("\n\t étape %d Elements\n", source.mNumberOfElements);
    for (int i = 0; i < source.mElementTab.size(); ++i) {
        BasicEntity* x = source.mElementTab[i];
        if (reportSteps) {
            const char* kind = x->mEntityType == 2   ? "ZK_ENTITY"
                               : x->mEntityType == 1 ? "ZK_DESCRIPTED_ENTITY"
                                                     : "ZK_BASIC_ENTITY";
            std::printf("\n\t étape elements %d : %x %s\n", i, Low32(x), kind);
        }
        if (OnDepthPath(x))
            continue;
        BasicEntity* copy = CopyEntityOfKind(x, withFlag, monitorFlag);
        // AddElement(copy), or AddElement(copy, 0) without the monitor, but
        // for the presence test: a copy just made is in no set yet, and the
        // scan of the table would make copying a set of n elements cost n^2.
        bool useMonitor = !withFlag || monitorFlag;
        CheckElementCandidate(copy, useMonitor);
        AddCheckedElement(copy, kAppend, false, useMonitor);
        // A copy that the set's monitor turned away belongs to nobody; one
        // that entered is last, unless the monitor itself changed the set.
        int n = mElementTab.size();
        bool entered = n > 0 && mElementTab[n - 1] == copy;
        if (!entered && mElementTab.position(copy) == -9)
            copy->DeleteInDepth();
    }
    gDepthPath.remove(gDepthPath.size() - 1);
}

BasicEntity::BasicEntity(BasicEntity const& source) : ZK_BASIC_ENTITY_FIELDS
{
    CopyIdentityOf(source);
    CopyStructureOf(source, false, false, false);
}

BasicEntity::BasicEntity(BasicEntity const& source, int depth) : ZK_BASIC_ENTITY_FIELDS
{
    CopyIdentityOf(source);
    if (depth == 0)
        return;
    // This form reports its element steps on standard output.
    CopyStructureOf(source, false, false, true);
}

BasicEntity::BasicEntity(BasicEntity const& source, bool monitorFlag) : ZK_BASIC_ENTITY_FIELDS
{
    CopyIdentityOf(source);
    CopyStructureOf(source, true, monitorFlag, false);
}

BasicEntity::BasicEntity(BasicEntity const& source, bool monitorFlag, int depth)
    : ZK_BASIC_ENTITY_FIELDS
{
    CopyIdentityOf(source);
    if (depth != 0)
        CopyStructureOf(source, true, monitorFlag, false);
}

#undef ZK_BASIC_ENTITY_FIELDS

BasicEntity::~BasicEntity()
{
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n-Destruction de l'entité basique ", stdout);
        std::fputs(InstanceName(), stdout);
        std::fputs(" ", stdout);
        ReportAddress(this);
        std::fputs(" (pas de ses éléments)", stdout);
    }
    // The output record stays with its output specification; it learns when
    // the entity went.
    if (mpEntityInstanceOS != nullptr)
        mpEntityInstanceOS->SetDeletionClock(StructureRecordClock());

    // Each element's super-sets change, not this table: it is read in place.
    for (int i = 0; i < mElementTab.size(); ++i)
        mElementTab[i]->DropDyingSuperSet(this);

    // The sets change mSuperSetTab as they let the entity go: they are read
    // from a copy, but for the one set most entities belong to, which needs
    // no table.
    if (mSuperSetTab.size() == 1) {
        mSuperSetTab[0]->RemoveDyingElement(this);
    } else {
        Tableau<BasicEntity*> sets(mSuperSetTab);
        for (int i = 0; i < sets.size(); ++i)
            sets[i]->RemoveDyingElement(this);
    }

    if (mpSuperEntity != nullptr) {
        BasicEntity* super = mpSuperEntity;
        int slot = super->SlotOfClass(ClassSymbol());
        if (slot >= 0 && super->mComponentTab[slot] == this)
            super->RemoveComponent(this);
        mpSuperEntity = nullptr;
        mIsPlugged = 0;
    }
    for (int i = 0; i < mComponentTab.size(); ++i) {
        BasicEntity* c = mComponentTab[i];
        if (c != nullptr && c->mpSuperEntity == this) {
            c->mpSuperEntity = nullptr;
            c->mIsPlugged = 0;
        }
    }

    Tableau<int> const& ancestors = mpMetaClass->AncestorIdsHeld();
    for (int i = 0; i < ancestors.size(); ++i)
        RemoveInstanceFromClass(ancestors[i]);
    RemoveInstanceFromClass(ClassSymbol());
    ReleaseInstanceName();
}

void BasicEntity::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n-Destruction profonde de ", stdout);
        ReportAddress(this);
        int n = mNumberOfElements > mComponentTab.size() ? mNumberOfElements : mComponentTab.size();
        std::printf(" (avec ses %d elements ou composants)\n\t", n);
    }
    gDepthPath.push_back(this);
    // The tables are read live: every deletion unlinks the deleted entity,
    // and an entity reached along two paths is gone when met again.
    for (int i = 0; i < mComponentTab.size(); ++i) {
        BasicEntity* c = mComponentTab[i];
        if (c == nullptr) {
            if (g_ZK_TraceWarnings == 1)
                std::printf("\n!!! L'entité %x (%s) n'est pas munie de son composant de symbole de classe %d. !!!\n",
                            Low32(this), ClassName(), mComponentClassIdTab[i]);
        } else if (!OnDepthPath(c)) {
            c->DeleteInDepth();
        }
    }
    for (int i = mElementTab.size() - 1; i >= 0; --i) {
        if (i >= mElementTab.size())
            continue;
        BasicEntity* x = mElementTab[i];
        if (!OnDepthPath(x))
            x->DeleteInDepth();
    }
    gDepthPath.remove(gDepthPath.position(this));
    DeleteEntity(this);
}

// --- class and registration --------------------------------------------------

void BasicEntity::SetMetaClass(int symbol)
{
    MetaClass* m = RegisteredClass(symbol);
    if (m == nullptr)
        UnknownEntityClass(symbol, "SetMetaClass", this);
    mpMetaClass = m;
}

void BasicEntity::RegisterIn(MetaClass* m)
{
    if (mClassRank < 0)
        mClassRank = m->AddInstanceHoldingRank(this);
    else
        m->AddInstance(this);
}

void BasicEntity::AddInstanceToClass()
{
    RegisterIn(mpMetaClass);
    EquipForOSAccount();
    NameAfterClass();
}

void BasicEntity::EquipForOSAccount()
{
    // Without entity output specifications there is nothing to equip: every
    // registration asks, so the answer is read here before the call.
    if (!EntityOutputSpec::AreOutputSpec())
        return;
    EquipEntityForOutput(this, {&mpEntityInstanceOS, &mIsCreationSaved, &mIsChangeComponentSaved,
                                &mIsChangeElementSaved});
}

void BasicEntity::AddInstanceToClass(int)
{
    RegisterIn(mpMetaClass);
    NameAfterClass();
}

void BasicEntity::RemoveInstanceFromClass(int symbol)
{
    if (symbol < 0)
        BadEntityClassSpecification("RemoveInstanceFromClass", this);
    MetaClass* m = RegisteredClass(symbol);
    if (m == nullptr)
        UnknownEntityClass(symbol, "RemoveInstanceFromClass", this);
    if (m->RemoveInstanceHoldingRank(this, mClassRank))
        mClassRank = -1;
}

// --- identity --------------------------------------------------------------------

char* BasicEntity::ClassName() const
{
    return mpMetaClass->ClassName();
}

void BasicEntity::ClassSymbol(int symbol)
{
    if (symbol < 0)
        BadEntityClassSpecification("ClassSymbol", this);
    mpMetaClass->ClassId(symbol);
}

void BasicEntity::ClassName(char* name)
{
    mpMetaClass->ClassName(name);
}

void BasicEntity::ReleaseInstanceName()
{
    if (mpInstanceName != mInstanceNameBuffer && mpInstanceName != nullptr)
        ReleasePooledText(mpInstanceName);
}

void BasicEntity::StoreInstanceName(const char* text, std::size_t n)
{
    if (n <= kInlineName) {
        std::memmove(mInstanceNameBuffer, text, n); // text may be the buffer itself
        ReleaseInstanceName();                      // text may be the pooled name: copied first
        mpInstanceName = mInstanceNameBuffer;
    } else {
        char* copy = static_cast<char*>(zk_pool::Allocate(n));
        std::memcpy(copy, text, n);
        ReleaseInstanceName();
        mpInstanceName = copy;
    }
}

void BasicEntity::SetInstanceName(const char* name)
{
    if (name == nullptr)
        name = "";
    StoreInstanceName(name, std::strlen(name) + 1);
    if (mpEntityInstanceOS != nullptr)
        mpEntityInstanceOS->SetEntityInstanceName(mpInstanceName);
}

void BasicEntity::SetInstanceName(const char* prefix, int number)
{
    StoreDefaultName(prefix, number);
    if (mpEntityInstanceOS != nullptr)
        mpEntityInstanceOS->SetEntityInstanceName(mpInstanceName);
}

void BasicEntity::StoreDefaultName(const char* prefix, int number)
{
    // The default name is composed in gInstanceNameString ("%s%s%d" with
    // gUnderscore). printf's machinery costs more than the rest of the name:
    // the pieces are copied and the number written here while the whole fits
    // the buffer, as printf would write them. A name longer than the buffer
    // is composed whole in a block of its own instead of being cut.
    char* to = gInstanceNameString;
    const std::size_t room = sizeof gInstanceNameString;
    std::size_t length = 0;
    for (const char* piece : {prefix, gUnderscore})
        for (; *piece != '\0' && length < room; ++piece)
            to[length++] = *piece;
    char digits[12];
    std::size_t count = DecimalText(number, digits);
    if (length + count < room) {
        std::memcpy(to + length, digits, count + 1);
        StoreInstanceName(gInstanceNameString, length + count + 1);
        return;
    }
    int n = std::snprintf(gInstanceNameString, room, "%s%s%d", prefix, gUnderscore, number);
    char* name = static_cast<char*>(zk_pool::Allocate(n + 1));
    std::snprintf(name, n + 1, "%s%s%d", prefix, gUnderscore, number);
    ReleaseInstanceName();
    mpInstanceName = name;
}

void BasicEntity::NameAfterClass()
{
    if (mpEntityInstanceOS != nullptr) {
        SetInstanceName(ClassName(), mThisInstanceNumber);
        return;
    }
    const ClassNameSlot* slot = mpMetaClass->NameSlot();
    static_assert(sizeof slot <= kInlineName, "the buffer holds the slot's address");
    ReleaseInstanceName();
    std::memcpy(mInstanceNameBuffer, &slot, sizeof slot);
    mpInstanceName = nullptr;
}

char* BasicEntity::ComposeDefaultName() const
{
    const ClassNameSlot* slot;
    std::memcpy(&slot, mInstanceNameBuffer, sizeof slot);
    const char* prefix = slot->text;
    // The entity is never a constant object: only its name's storage, which
    // is mutable, changes. The name goes to no output record: a record
    // equipped after the registration did not receive it then either.
    BasicEntity* self = const_cast<BasicEntity*>(this);
    self->mpInstanceName = self->mInstanceNameBuffer;
    self->StoreDefaultName(prefix, mThisInstanceNumber);
    return mpInstanceName;
}

Tableau<int> BasicEntity::ParentIds() const
{
    return mpMetaClass->ParentIds();
}

Tableau<int> BasicEntity::AncestorIds() const
{
    return mpMetaClass->AncestorIds();
}

void BasicEntity::AncestorIds(Tableau<int>& t) const
{
    mpMetaClass->AncestorIds(t);
}

int BasicEntity::IsDirectInstanceOf(int symbol) const
{
    return ClassSymbol() == symbol ? 1 : 0;
}

// --- allowed classes -------------------------------------------------------------

void BasicEntity::ElementClassId(int symbol)
{
    if (mComponentClassIdTab.size() > 0)
        ElementCannotCoexistWithComponent(this, symbol);
    mElementClassId = symbol;
}

void BasicEntity::AddComponentClassId(int symbol)
{
    if (mElementClassId >= 0)
        ComponentCannotCoexistWithElement(this, symbol);
    mComponentClassIdTab.push_back(symbol);
    mComponentTab.push_back(nullptr);
}

void BasicEntity::AddSuperSetClassId(int symbol)
{
    mSuperSetClassIdTab.push_back(symbol);
}

void BasicEntity::SuperSetClassId(int symbol)
{
    AddSuperSetClassId(symbol);
}

void BasicEntity::SuperSetClassIds(int a, int b)
{
    AddSuperSetClassId(a);
    AddSuperSetClassId(b);
}

StructureMonitor* BasicEntity::GetMonitor() const
{
    if (mHasMonitor == 0)
        DoNotHaveMonitorAttached(this);
    return mpMonitor;
}

// --- components and the super entity -----------------------------------------

int BasicEntity::SlotOfClass(int c) const
{
    int i = GetPosition(mComponentClassIdTab, c);
    if (i == -9)
        i = GetPositionAncestor(mComponentClassIdTab, c);
    return i;
}

void BasicEntity::UnplugSlot(int i, BasicEntity* c)
{
    mComponentTab[i] = nullptr;
    c->mpSuperEntity = nullptr;
    c->mIsPlugged = 0;
}

void BasicEntity::AddComponent(BasicEntity* c)
{
    int k = c->ClassSymbol();
    int i = SlotOfClass(k);
    if (i < 0)
        BadSubEntityClass(this, k, c);
    BasicEntity* occupant = mComponentTab[i];
    if (occupant != nullptr)
        ComponentAlreadyPlugged(this, occupant, c);
    mComponentTab[i] = c;
    StructureNotice(COMPADD, this, c);
    if (c->mpSuperEntity != nullptr && c->mpSuperEntity != this)
        ComponentPluggedElsewhere(this, c->mpSuperEntity, c);
    c->mpSuperEntity = this;
    c->mIsPlugged = 1;
    if (mIsChangeComponentSaved)
        RecordComponentChange(mpEntityInstanceOS, c, 1);
}

void BasicEntity::ReplaceComponent(BasicEntity* c)
{
    int k = c->ClassSymbol();
    int i = SlotOfClass(k);
    if (i < 0)
        BadSubEntityClass(this, k, c);
    // A component plugged elsewhere leaves its former slot first, so that
    // only one composite holds it.
    BasicEntity* former = c->mpSuperEntity;
    if (former != nullptr && former != this) {
        int j = former->SlotOfClass(k);
        if (j >= 0 && former->mComponentTab[j] == c)
            former->RemoveComponent(c);
        c->mpSuperEntity = nullptr;
        c->mIsPlugged = 0;
    }
    BasicEntity* old = mComponentTab[i];
    if (old != nullptr) {
        UnplugSlot(i, old);
        StructureNotice(COMPREM, this, old);
    }
    mComponentTab[i] = c;
    StructureNotice(COMPADD, this, c);
    if (mIsChangeComponentSaved) {
        if (old != nullptr)
            RecordComponentChange(mpEntityInstanceOS, old, 0);
        RecordComponentChange(mpEntityInstanceOS, c, 1);
    }
    c->mpSuperEntity = this;
    c->mIsPlugged = 1;
}

void BasicEntity::RemoveComponent(BasicEntity* c)
{
    int k = c->ClassSymbol();
    int i = SlotOfClass(k);
    if (i < 0 || mComponentTab[i] != c)
        BadSubEntityClass(this, k, c);
    UnplugSlot(i, c);
    StructureNotice(COMPREM, this, c);
    if (mIsChangeComponentSaved)
        RecordComponentChange(mpEntityInstanceOS, c, 0);
}

void BasicEntity::SetSuperEntity(BasicEntity* s)
{
    int k = ClassSymbol();
    for (int i = 0; i < s->mComponentTab.size(); ++i) {
        BasicEntity* occupant = s->mComponentTab[i];
        if (occupant != nullptr && occupant->ClassSymbol() == k)
            SuperEntityAlreadyEquippedWithClass(s, k, occupant, this);
    }
    // Unplugged from the former super entity first: a component has one
    // owner.
    BasicEntity* former = mpSuperEntity;
    if (former != nullptr && former != s) {
        int j = former->SlotOfClass(k);
        if (j >= 0 && former->mComponentTab[j] == this)
            former->RemoveComponent(this);
    }
    mpSuperEntity = s;
    mIsPlugged = 1;
    s->AddComponent(this);
}

void BasicEntity::SetComponentTab(Tableau<BasicEntity*> t)
{
    for (int i = 0; i < mComponentTab.size(); ++i)
        if (mComponentTab[i] != nullptr)
            RemoveComponent(mComponentTab[i]);
    // Null items (the empty slots of a table read by GetComponentTab) plug
    // nothing.
    for (int i = 0; i < t.size(); ++i)
        if (t[i] != nullptr)
            AddComponent(t[i]);
}

Tableau<BasicEntity*> BasicEntity::GetComponentTab() const
{
    if (mElementClassId >= -8)
        UnAuthorizedAccessToComponent(this, "BasicEntity::GetComponentTab()");
    return mComponentTab;
}

void BasicEntity::GetComponentTab(Tableau<BasicEntity*>& t) const
{
    if (mElementClassId >= -8)
        UnAuthorizedAccessToComponent(this, "BasicEntity::GetComponentTab(tab)");
    t = mComponentTab;
}

BasicEntity* BasicEntity::GetBasicComponent(int k) const
{
    return GetBasicComponent(k, 1);
}

BasicEntity* BasicEntity::GetBasicComponent(int k, int reportFlag) const
{
    if (mElementClassId >= -8)
        UnAuthorizedAccessToComponent(this, "BasicEntity::GetBasicComponent(id)", k);
    // From k down to more special slot classes.
    int i = GetPosition(mComponentClassIdTab, k);
    for (int j = 0; i == -9 && j < mComponentClassIdTab.size(); ++j)
        if (IsAncestorOf(k, mComponentClassIdTab[j]))
            i = j;
    if (i == -9) {
        if (reportFlag != 0)
            BadComponentClassId(this, k);
        return nullptr;
    }
    BasicEntity* c = mComponentTab[i];
    if (c == nullptr && reportFlag != 0)
        NotYetPluggedComponent(this, k);
    return c;
}

BasicEntity* BasicEntity::GetBasicComponent(const char* className) const
{
    if (mElementClassId >= -8)
        UnAuthorizedAccessToComponent(this, "BasicEntity::GetComponentTab(nom)");
    int i = SlotOfClass(GetClassSymbol(className));
    if (i < 0)
        BadComponentName(this, className);
    return mComponentTab[i];
}

// --- elements: additions -------------------------------------------------------------

void BasicEntity::CheckElementCandidate(BasicEntity* e, bool superSetReport) const
{
    int c = e->ClassSymbol();
    int k = mElementClassId;
    if (k >= 0 && c != k && !IsAncestorOf(k, c))
        BadSubEntityClass(this, c, e);
    const Tableau<int>& allowed = e->mSuperSetClassIdTab;
    if (allowed.size() > 0) {
        int own = ClassSymbol();
        bool accepted = false;
        for (int i = 0; !accepted && i < allowed.size(); ++i)
            accepted = allowed[i] == own || IsAncestorOf(allowed[i], own);
        if (!accepted) {
            if (superSetReport)
                BadSuperSetClass(e, own, this);
            BadSubEntityClass(this, c, e);
        }
    }
    if (k < 0 && allowed.size() == 0)
        BadSubEntityClass(this, c, e);
}

BasicEntity* BasicEntity::AskMonitor(int methodId, BasicEntity* e)
{
    Method* m = mpMonitor->GetMethod(methodId);
    m->SetArgValue(kContainerArgument, this);
    m->SetArgValue(kElementArgument, e);
    return mpMonitor->ExecEntityCoreMethod(methodId);
}

bool BasicEntity::RemovalRefused(BasicEntity* e, void (*warn)(BasicEntity const*, BasicEntity const*))
{
    if (!MonitorsRemovals() || AskMonitor(kWhenRemoveElement, e) != nullptr)
        return false;
    if (g_ZK_TraceWarnings == 1)
        warn(this, e);
    return true;
}

bool BasicEntity::MonitorsAdditions() const
{
    return mHasMonitor != 0 && mpMonitor != nullptr && mpMonitor->HasAddElementMethod() != 0;
}

bool BasicEntity::MonitorsRemovals() const
{
    return mHasMonitor != 0 && mpMonitor != nullptr && mpMonitor->HasRemoveElementMethod() != 0;
}

void BasicEntity::ElementAdded(BasicEntity* x)
{
    ++mNumberOfElements;
    StructureNotice(ELEMADD, this, x);
    x->ForceSuperSet(this);
    if (mIsChangeElementSaved)
        RecordElementAddition(mpEntityInstanceOS, x, mNumberOfElements);
}

BasicEntity* BasicEntity::AddCheckedElement(BasicEntity* e, int rank, bool presenceTest, bool useMonitor)
{
    if (presenceTest && mElementTab.position(e) != -9) {
        if (g_ZK_TraceWarnings == 1)
            AddElementFailed(this, e);
        return e;
    }
    // The entity that enters: the candidate, or what the monitor answers in
    // its place. The back-link, the notice and the record name the entity
    // that entered, so that the set and its elements agree.
    BasicEntity* x = e;
    if (useMonitor && MonitorsAdditions()) {
        x = AskMonitor(kWhenAddElement, e);
        if (x == nullptr || (x != e && mElementTab.position(x) != -9)) {
            if (g_ZK_TraceWarnings == 1)
                AddElementFailed(this, e);
            return e;
        }
    }
    if (rank == kAppend)
        mElementTab.push_back(x);
    else
        mElementTab.insert(rank, x);
    ElementAdded(x);
    return nullptr;
}

BasicEntity* BasicEntity::AddElement(BasicEntity* e)
{
    if (e == nullptr)
        return nullptr;
    CheckElementCandidate(e, true);
    return AddCheckedElement(e, kAppend, true, true);
}

BasicEntity* BasicEntity::AddElementNoCheckIfNew(BasicEntity* e)
{
    if (e == nullptr)
        return nullptr;
    CheckElementCandidate(e, false);
    return AddCheckedElement(e, kAppend, false, true);
}

BasicEntity* BasicEntity::InsertElement(int rank, BasicEntity* e)
{
    if (e == nullptr)
        return nullptr;
    CheckElementCandidate(e, false);
    // The rank is checked before the monitor is asked.
    if (rank < 0 || rank > mElementTab.size())
        TabIndexOutOfRange(static_cast<int>(TAB_INDEX_OUT_OF_RANGE), "BasicEntity::InsertElement",
                           mElementTab, rank, true);
    return AddCheckedElement(e, rank, false, true);
}

BasicEntity* BasicEntity::AddElement(BasicEntity* e, int monitorFlag)
{
    if (monitorFlag != 0)
        return AddElement(e);
    if (e == nullptr)
        return nullptr;
    CheckElementCandidate(e, false);
    AddCheckedElement(e, kAppend, true, false);
    return nullptr;
}

void BasicEntity::ForceElement(BasicEntity* e)
{
    if (!MonitorsAdditions()) {
        mElementTab.push_back(e);
        ElementAdded(e);
        return;
    }
    BasicEntity* x = AskMonitor(kWhenAddElement, e);
    if (x == nullptr) {
        if (g_ZK_TraceWarnings == 1)
            AddElementFailed(this, e);
        return;
    }
    // Accepted: x enters unless the set holds it already.
    if (mElementTab.position(x) == -9) {
        mElementTab.push_back(x);
        ++mNumberOfElements;
        StructureNotice(ELEMADD, this, x);
        x->ForceSuperSet(this);
    } else {
        StructureNotice(ELEMADD, this, x);
    }
    if (mIsChangeElementSaved)
        RecordElementAddition(mpEntityInstanceOS, x, mNumberOfElements);
}

BasicEntity* BasicEntity::AddElements(Tableau<BasicEntity*> t)
{
    for (int i = 0; i < t.size(); ++i) {
        BasicEntity* r = AddElement(t[i]);
        if (r != nullptr)
            return r;
    }
    return nullptr;
}

BasicEntity* BasicEntity::AddElements(Tableau<BasicEntity*> t, int monitorFlag)
{
    for (int i = 0; i < t.size(); ++i) {
        BasicEntity* r = AddElement(t[i], monitorFlag);
        if (r != nullptr)
            return r;
    }
    return nullptr;
}

void BasicEntity::AddElementsIfNew(Tableau<BasicEntity*> t)
{
    for (int i = 0; i < t.size(); ++i)
        AddElement(t[i]);
}

void BasicEntity::AddElementsIfNew(Tableau<BasicEntity*> t, int monitorFlag)
{
    for (int i = 0; i < t.size(); ++i)
        AddElement(t[i], monitorFlag);
}

// --- elements: removals ------------------------------------------------------------------

void BasicEntity::RemoveElementAt(int rank, BasicEntity* x, bool propagate, bool notice)
{
    mElementTab.remove(rank);
    --mNumberOfElements;
    // Removing the back-link asks this set to remove x again: further
    // occurrences go the same way, one by one.
    if (propagate)
        x->RemoveSuperSet(this);
    if (notice)
        StructureNotice(ELEMREM, this, x);
}

BasicEntity* BasicEntity::RemoveElement(BasicEntity* e)
{
    if (e == nullptr)
        return nullptr;
    int i = mElementTab.position(e);
    if (i == -9)
        return e;
    if (RemovalRefused(e, RemoveElementFailed))
        return e;
    RemoveElementAt(i, e, true, true);
    return nullptr;
}

BasicEntity* BasicEntity::RemoveElement(BasicEntity* e, int monitorFlag)
{
    if (monitorFlag != 0)
        return RemoveElement(e);
    if (e == nullptr)
        return nullptr;
    int i = mElementTab.position(e);
    if (i == -9)
        return e;
    RemoveElementAt(i, e, true, false);
    return nullptr;
}

BasicEntity* BasicEntity::RemoveElement(int rank)
{
    if (rank < 0 || rank >= mElementTab.size())
        return nullptr;
    BasicEntity* x = mElementTab[rank];
    if (RemovalRefused(x, RemoveElementFailed))
        return nullptr;
    RemoveElementAt(rank, x, true, true);
    return nullptr;
}

BasicEntity* BasicEntity::RemoveElement(int rank, int monitorFlag)
{
    if (monitorFlag != 0)
        return RemoveElement(rank);
    if (rank < 0 || rank >= mElementTab.size())
        return nullptr;
    RemoveElementAt(rank, mElementTab[rank], true, false);
    return nullptr;
}

BasicEntity* BasicEntity::RemoveElements()
{
    while (mElementTab.size() > 0) {
        BasicEntity* x = mElementTab.back();
        if (RemoveElement(x) != nullptr)
            return x;
    }
    return nullptr;
}

BasicEntity* BasicEntity::RemoveElementNoPropagate(BasicEntity* e)
{
    int i = mElementTab.position(e);
    if (i == -9)
        return e;
    if (RemovalRefused(e, RemoveElementFailed))
        return e;
    RemoveElementAt(i, e, false, true);
    return nullptr;
}

void BasicEntity::RemoveDyingElement(BasicEntity* e)
{
    // A set's elements are destroyed last first, so the dying entity is
    // looked for from the end when it can be in the table once only: when
    // this set is its one super-set (it holds a back-link per occurrence).
    // Otherwise its first occurrence goes, found from the front.
    int i = -9;
    if (e->mSuperSetTab.size() == 1 && e->mSuperSetTab[0] == this) {
        for (int j = mElementTab.size() - 1; j >= 0 && i == -9; --j)
            if (mElementTab[j] == e)
                i = j;
    } else {
        i = mElementTab.position(e);
    }
    if (i == -9)
        return;
    // The monitor hears of the removal, but cannot keep an entity that is
    // being destroyed: its answer is not followed.
    if (MonitorsRemovals())
        AskMonitor(kWhenRemoveElement, e);
    RemoveElementAt(i, e, false, true);
}

int BasicEntity::ReplaceElement(BasicEntity* e, Tableau<BasicEntity*> t)
{
    int i = mElementTab.position(e);
    if (i == -9)
        return 0;
    if (RemovalRefused(e, ReplaceElementFailed))
        return 0;
    // e leaves first, with its notice; each new entity is then checked and
    // takes its place in turn, so a class mismatch ends the run after the
    // front end has heard of the removal.
    e->RemoveSuperSetNoPropagate(this);
    StructureNotice(ELEMREM, this, e);
    mElementTab.remove(i);
    int own = ClassSymbol();
    for (int j = 0; j < t.size(); ++j) {
        BasicEntity* x = t[j];
        int c = x->ClassSymbol();
        if (c != mElementClassId && !IsAncestorOf(mElementClassId, c))
            BadSubEntityClass(this, c, x);
        if (x->mSuperSetClassIdTab.size() == 0)
            BadSuperSetClass(x, own, this);
        int first = x->mSuperSetClassIdTab[0];
        if (first != own && !IsAncestorOf(first, own))
            BadSuperSetClass(x, own, this);
        mElementTab.insert(i + j, x);
        x->ForceSuperSet(this);
    }
    mNumberOfElements = mElementTab.size();
    return 1;
}

// --- super-sets ---------------------------------------------------------------------------------

void BasicEntity::AddSuperSet(BasicEntity* s)
{
    int c = ClassSymbol();
    int k = s->ClassSymbol();
    int elementClass = s->mElementClassId;
    if (elementClass >= 0 && c != elementClass && !IsAncestorOf(elementClass, c))
        BadSuperSetClass(this, k, s);
    if (mSuperSetClassIdTab.size() > 0) {
        bool accepted = false;
        for (int i = 0; !accepted && i < mSuperSetClassIdTab.size(); ++i)
            accepted = mSuperSetClassIdTab[i] == k || IsAncestorOf(mSuperSetClassIdTab[i], k);
        if (!accepted)
            BadSuperSetClass(this, k, s);
    }
    if (elementClass < 0 && mSuperSetClassIdTab.size() == 0)
        BadSuperSetClass(this, k, s);
    s->ForceElement(this);
}

void BasicEntity::ForceSuperSet(BasicEntity* s)
{
    mSuperSetTab.push_back(s);
    ++mNumberOfSuperSets;
}

int BasicEntity::RemoveSuperSet(BasicEntity* s)
{
    if (RemoveSuperSetNoPropagate(s) == 0)
        return 0;
    // s is asked to remove this entity again only when it still holds it:
    // once removed from a large set (one occurrence, the usual case), the
    // set is read once, not twice more.
    int held = 0;
    if (s->mElementTab.position(this) != -9) {
        s->RemoveElement(this);
        // When s's monitor refused to let this entity go, s still holds it:
        // the back-links are brought back to one per occurrence.
        held = Occurrences(s->mElementTab, this);
    }
    int listed = Occurrences(mSuperSetTab, s);
    for (; listed < held; ++listed)
        ForceSuperSet(s);
    for (; listed > held; --listed)
        RemoveSuperSetNoPropagate(s);
    return 1;
}

int BasicEntity::RemoveSuperSetNoPropagate(BasicEntity* s)
{
    int i = mSuperSetTab.position(s);
    if (i == -9)
        return 0;
    mSuperSetTab.remove(i);
    --mNumberOfSuperSets;
    return 1;
}

void BasicEntity::DropDyingSuperSet(BasicEntity* s)
{
    for (int low = 0, high = mSuperSetTab.size() - 1; low <= high; ++low, --high) {
        int at = mSuperSetTab[high] == s ? high : mSuperSetTab[low] == s ? low : -1;
        if (at >= 0) {
            mSuperSetTab.remove(at);
            --mNumberOfSuperSets;
            return;
        }
    }
}

// --- whole element table ------------------------------------------------------------------------

void BasicEntity::SetElementTab(Tableau<BasicEntity*>& t)
{
    if (mComponentClassIdTab.size() > 0)
        UnAuthorizedAccessToElement(this, "SetElementTab");
    // The count and the back-links follow the new table. A null item is no
    // element: it is left out (every structure operation reads its elements).
    // A table that keeps the current elements first, each of them held by
    // this entity alone, leaves their back-links as they are (each would be
    // taken out and put back as the only one): only the added elements are
    // appended and linked, read in place. A set of sets that grows, or that
    // a search rewrites at every step, then costs what it adds.
    int kept = mElementTab.size();
    bool keeps = true; // t holds the current elements first, each held here alone
    int at = 0;        // the items of t read
    if (t.sameFirstElements(mElementTab, kept)) {
        // The usual table starts with the current elements themselves, no
        // null among them: compared as one block, then their holders read.
        const BasicEntity* const* current = mElementTab.data();
        for (int k = 0; keeps && k < kept; ++k)
            keeps = current[k]->mNumberOfSuperSets == 1;
        at = kept;
    } else {
        for (int k = 0; keeps && k < kept; ++at) {
            if (at == t.size()) {
                keeps = false;
                break;
            }
            BasicEntity* x = t[at];
            if (x == nullptr)
                continue;
            keeps = x == mElementTab[k] && x->mNumberOfSuperSets == 1;
            ++k;
        }
    }
    if (keeps) {
        for (int i = at; i < t.size(); ++i)
            if (t[i] != nullptr) {
                mElementTab.push_back(t[i]);
                t[i]->ForceSuperSet(this);
            }
        mNumberOfElements = mElementTab.size();
        return;
    }
    Tableau<BasicEntity*> incoming;
    for (int i = 0; i < t.size(); ++i)
        if (t[i] != nullptr)
            incoming.push_back(t[i]);
    for (int i = 0; i < mElementTab.size(); ++i)
        mElementTab[i]->RemoveSuperSetNoPropagate(this);
    mElementTab = std::move(incoming);
    mNumberOfElements = mElementTab.size();
    for (int i = 0; i < mElementTab.size(); ++i)
        mElementTab[i]->ForceSuperSet(this);
}

void BasicEntity::SetElementTabIncrement(int n)
{
    if (mComponentClassIdTab.size() > 0)
        UnAuthorizedAccessToElement(this, "SetElementTab");
    mElementTab.sizeIncrement(n);
}
