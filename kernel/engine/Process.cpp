#include "kernel/engine/Process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreContinuousProcess.h"
#include "kernel/engine/CoreDiscreteProcess.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/MethodTable.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/EngineReporters.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/OutputReporters.h"

ProcessRegistry Process::mpInstanceTab;

namespace {

// Names p the owner of every method of its table (the deferred ones as they
// are made). Inline in the raw copy's sharing, which every step of a run
// makes.
inline void ClaimTable(zk_method_table::Table& table, Process* p)
{
    table.Claim(p);
    table.ForEachMade([p](Method* m) { static_cast<ProcessMethod*>(m)->DescribedProcess(p); });
}

} // namespace

// --- registry ----------------------------------------------------------------------

void ProcessRegistry::Compact() const
{
    if (mHoles == 0)
        return;
    size_t kept = 0;
    for (Process* p : mItems) {
        if (p == nullptr)
            continue;
        p->mRegistrySlot = (int)kept;
        mItems[kept++] = p;
    }
    mItems.resize(kept);
    mHoles = 0;
}

Process* ProcessRegistry::operator[](int i) const
{
    Compact();
    if (i < 0 || i >= (int)mItems.size())
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    return mItems[i];
}

int ProcessRegistry::position(Process* p) const
{
    if (p == nullptr || p->mRegistrySlot < 0 || p->mRegistrySlot >= (int)mItems.size() ||
        mItems[p->mRegistrySlot] != p)
        return -9;
    Compact();
    return p->mRegistrySlot;
}

ProcessRegistry::operator Tableau<Process*>() const
{
    Compact();
    Tableau<Process*> t((int)mItems.size());
    for (Process* p : mItems)
        t.push_back(p);
    return t;
}

void ProcessRegistry::push_back(Process* p)
{
    p->mRegistrySlot = (int)mItems.size();
    mItems.push_back(p);
}

bool ProcessRegistry::remove(Process* p)
{
    // The slot tells where p is; no search and no shift.
    if (p == nullptr || p->mRegistrySlot < 0 || p->mRegistrySlot >= (int)mItems.size() ||
        mItems[p->mRegistrySlot] != p)
        return false;
    mItems[p->mRegistrySlot] = nullptr;
    p->mRegistrySlot = -1;
    ++mHoles;
    // Trailing holes cost nothing to close.
    while (!mItems.empty() && mItems.back() == nullptr) {
        mItems.pop_back();
        --mHoles;
    }
    // Half holes: closing them costs a pass over the table and a write to
    // each process left, paid for by the removals that made them.
    if (mHoles >= kCompactAfter && 2 * (size_t)mHoles >= mItems.size())
        Compact();
    return true;
}
int Process::mInstanceNumber = 0;

// --- construction -------------------------------------------------------------

Process::Process()
    : mSubclass(DISCRETE_PROCESS), mClassSymbol(Z_INT_UNSIGNIFICANT), mpClassName(""),
      mThisInstanceNumber(0), mRegistrySlot(-1), mpProcessedEntity(nullptr),
      mProcessedEntityClassId(0), mHasProcessedEntity(0), mpProcessedEntitySpec(nullptr),
      mHasProcessedEntitySpec(0), mHasPrecondition(0), mHasPostponementDelay(0), mPostponementDelay(1),
      mToBeDeleted(0), mIsRecorded(0), mpOutputSpec(nullptr)
{
    // Room for methods 1 to 3: a discrete process adds its execution.
    mMethodTable.Reserve(3, 3);
    AddPredefinedMethod(ProcessPrecondition::kDeferred);
    AddPredefinedMethod(ProcessPostponementDelay::kDeferred);
}

Process::Process(bool withoutMethods)
    : mSubclass(DISCRETE_PROCESS), mClassSymbol(Z_INT_UNSIGNIFICANT), mpClassName(""),
      mThisInstanceNumber(0), mRegistrySlot(-1), mpProcessedEntity(nullptr),
      mProcessedEntityClassId(0), mHasProcessedEntity(0), mpProcessedEntitySpec(nullptr),
      mHasProcessedEntitySpec(0), mHasPrecondition(0), mHasPostponementDelay(0), mPostponementDelay(1),
      mToBeDeleted(0), mIsRecorded(0), mpOutputSpec(nullptr)
{
    if (!withoutMethods)
        printf("\nappel interdit du constructeur Process(withoutMethod)\n");
}

Process::Process(const Process& source, RawCopyStart)
    : mSubclass(source.mSubclass), mClassSymbol(Z_INT_UNSIGNIFICANT), mpClassName(""), mThisInstanceNumber(0),
      mRegistrySlot(-1), mpProcessedEntity(source.mpProcessedEntity),
      mProcessedEntityClassId(source.mProcessedEntityClassId), mHasProcessedEntity(source.mHasProcessedEntity),
      mpProcessedEntitySpec(source.mpProcessedEntitySpec), mHasProcessedEntitySpec(source.mHasProcessedEntitySpec),
      mHasPrecondition(0), mHasPostponementDelay(0), mPostponementDelay(source.mPostponementDelay),
      mToBeDeleted(source.mToBeDeleted), mIsRecorded(source.mIsRecorded), mpOutputSpec(nullptr)
{
}

Process::Process(const Process& other)
    : mSubclass(other.mSubclass), mClassSymbol(other.mClassSymbol), mpClassName(other.mpClassName),
      mThisInstanceNumber(0), mRegistrySlot(-1), mpProcessedEntity(other.mpProcessedEntity),
      mProcessedEntityClassId(other.mProcessedEntityClassId), mHasProcessedEntity(other.mHasProcessedEntity),
      mpProcessedEntitySpec(other.mpProcessedEntitySpec),
      mHasProcessedEntitySpec(other.mHasProcessedEntitySpec), mHasPrecondition(0), mHasPostponementDelay(0),
      mPostponementDelay(other.mPostponementDelay), mToBeDeleted(other.mToBeDeleted),
      mIsRecorded(other.mIsRecorded), mpOutputSpec(other.mpOutputSpec)
{
    AddInstance(other.mClassSymbol, other.mpClassName);
}

Process::~Process()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction du processus %p (%s) ", (void*)this, mpClassName);
    RemoveInstance(this);
}

void Process::CopyMethodsFrom(const Process& other)
{
    mMethodTable.ReserveAsCopyOf(other.mMethodTable);
    for (int i = 0; i < other.mMethodTable.Size(); ++i)
        if (!mMethodTable.CopyDeferred(other.mMethodTable, i, this))
            AddMethod(CopyMethod(other.mMethodTable[i]));
    mHasPrecondition = other.mHasPrecondition;
    mHasPostponementDelay = other.mHasPostponementDelay;
}

void Process::ShareMethodsOf(const Process& other)
{
    // The table is shared too, until one side changes it.
    mMethodTable.ShareWith(other.mMethodTable);
    ClaimTable(mMethodTable, this);
    mHasPrecondition = other.mHasPrecondition;
    mHasPostponementDelay = other.mHasPostponementDelay;
}

void Process::AssignProcessPart(const Process& other)
{
    mSubclass = other.mSubclass;
    mClassSymbol = other.mClassSymbol;
    mpClassName = other.mpClassName;
    EntityAnswerChanges();
    mpProcessedEntity = other.mpProcessedEntity;
    mHasProcessedEntity = other.mHasProcessedEntity;
    mPostponementDelay = other.mPostponementDelay;
    mToBeDeleted = other.mToBeDeleted;
    mIsRecorded = other.mIsRecorded;
    mMethodTable.AssignFrom(other.mMethodTable);
}

void Process::DeleteMethods()
{
    mMethodTable.DeleteMethods();
}

// --- registry ----------------------------------------------------------------------

void Process::AddInstance(int classSymbol, const char* className)
{
    mpInstanceTab.push_back(this);
    mThisInstanceNumber = ++mInstanceNumber;
    mClassSymbol = classSymbol;
    ClassName(className);
    SetInstanceName(mpClassName, mThisInstanceNumber);
}

void Process::RemoveInstance(Process* p)
{
    if (!mpInstanceTab.remove(p)) {
        // A process that was never registered (built by the constructors
        // that take nothing) has nothing to remove.
        if (p->mThisInstanceNumber == 0)
            return;
        InexistantInstance("Process::RemoveInstance");
    }
    --mInstanceNumber;
}

Process* Process::GetInstance(int i)
{
    try {
        return mpInstanceTab[i];
    } catch (int code) {
        Tableau<Process*> table = mpInstanceTab;
        TabIndexOutOfRange(code, "Process::GetInstance", table, i, true);
    }
    return nullptr;
}

Process* FirstProcessOfClassName(const char* className)
{
    int n = Process::mpInstanceTab.size();
    for (int i = 0; i < n; ++i)
        if (strcmp(Process::mpInstanceTab[i]->ClassName(), className) == 0)
            return Process::mpInstanceTab[i];
    return nullptr;
}

void DeleteProcess(Process* p)
{
    if (p == nullptr)
        return;
    if (p->Subclass() == CONTINUOUS_PROCESS) {
        ContinuousProcess* c = static_cast<ContinuousProcess*>(p);
        if (c->IsReadSDF())
            delete static_cast<ReadSequentialDataFileProcess*>(c);
        else
            delete c;
    } else if (p->Subclass() == DISCRETE_PROCESS) {
        DiscreteProcess* d = static_cast<DiscreteProcess*>(p);
        if (d->IsInitSDRec())
            delete static_cast<InitFactualDataFileReadingProcess*>(d);
        else if (d->IsReadSDRec())
            delete static_cast<ReadFactualDataRecordProcess*>(d);
        else
            delete d;
    }
}

void DeleteProcessInDepth(Process* p)
{
    if (p->Subclass() == CONTINUOUS_PROCESS) {
        ContinuousProcess* c = static_cast<ContinuousProcess*>(p);
        if (c->IsReadSDF())
            static_cast<ReadSequentialDataFileProcess*>(c)->DeleteInDepth();
        else
            c->DeleteInDepth();
    } else if (p->Subclass() == DISCRETE_PROCESS) {
        DiscreteProcess* d = static_cast<DiscreteProcess*>(p);
        if (d->IsInitSDRec())
            static_cast<InitFactualDataFileReadingProcess*>(d)->DeleteInDepth();
        else if (d->IsReadSDRec())
            static_cast<ReadFactualDataRecordProcess*>(d)->DeleteInDepth();
        else
            d->DeleteInDepth();
    }
}

Process* CopyProcess(Process* p)
{
    if (p->Subclass() == CONTINUOUS_PROCESS) {
        ContinuousProcess* c = static_cast<ContinuousProcess*>(p);
        if (c->IsReadSDF())
            return new ReadSequentialDataFileProcess(*static_cast<ReadSequentialDataFileProcess*>(c));
        return new ContinuousProcess(*c);
    }
    if (p->Subclass() == DISCRETE_PROCESS) {
        DiscreteProcess* d = static_cast<DiscreteProcess*>(p);
        if (d->IsReadSDRec())
            return new ReadFactualDataRecordProcess(*static_cast<ReadFactualDataRecordProcess*>(d));
        if (d->IsInitSDRec())
            return new InitFactualDataFileReadingProcess(*static_cast<InitFactualDataFileReadingProcess*>(d));
        return new DiscreteProcess(*d);
    }
    return nullptr;
}

// --- identity -----------------------------------------------------------------------

void Process::ClassName(const char* name)
{
    mpClassName = name ? name : "";
    // Recording: the process output specification that takes this class
    // ("all_processClasses" takes every class) marks the process recorded.
    if (ProcessOutputSpec::AreOutputSpec()) {
        ProcessOutputSpec* outputSpec = ProcessOutputSpec::MatchingSpec(mpClassName);
        if (outputSpec != nullptr) {
            mIsRecorded = 1;
            mpOutputSpec = outputSpec;
        }
    }
}

void Process::SetInstanceName(const char* text)
{
    mInstanceName.Set(text);
}

void Process::SetInstanceName(const char* text, int n)
{
    // The number's digits are written when the name is first read: the
    // copies a run makes at every step are mostly deleted unread.
    mInstanceName.SetNumbered(text, gUnderscore, n);
}

// --- the entity worked on --------------------------------------------------------------

void Process::EntityAnswerChanges() const
{
    if (HoldsProcessedEntity())
        Event::FirstProcessesChanged();
}

void Process::ProcessedEntity(BasicEntity* e)
{
    if (e != nullptr && !e->IsInstanceOf(mProcessedEntityClassId))
        BadProcessedEntityClass(this, e);
    EntityAnswerChanges();
    mpProcessedEntity = e;
    if (e != nullptr)
        mHasProcessedEntity = 1;
}

void Process::HasProcessedEntity(int f)
{
    EntityAnswerChanges();
    mHasProcessedEntity = f;
}

void Process::HasProcessedEntitySpec(int f)
{
    EntityAnswerChanges();
    mHasProcessedEntitySpec = f;
}

void Process::ProcessedEntitySpec(EntitySpec* s)
{
    // Accepted when the entity specification selects from strictly below the
    // processed class and answers one entity: it returns instances, or
    // creates exactly one.
    int k = s->GetReferenceClassId();
    if (!IsAncestorOf(mProcessedEntityClassId, k) || (s->GetMode() != RETURN_INSTANCES && s->IntQuantity() != 1))
        BadProcessedEntitySpec(this, k);
    EntityAnswerChanges();
    mpProcessedEntitySpec = s;
    mHasProcessedEntitySpec = 1;
}

void Process::PrefetchForStep() const
{
    if (!zk_pool::IsPooled(this))
        return;
    zk_prefetch::Lines(mpProcessedEntity, 2 * zk_prefetch::kLine);
    mMethodTable.Prefetch();
}

void Process::PrefetchMethodsForStep() const
{
    if (zk_pool::IsPooled(this))
        mMethodTable.PrefetchPooledMethods();
}

BasicEntity* Process::ProcessedEntityFromSpec()
{
    if (mHasProcessedEntity || mHasProcessedEntitySpec)
        return mpProcessedEntity ? mpProcessedEntity : SpecifiedProcessedBasicEntity();
    DoNotHaveProcessedEntity(this);
    return nullptr;
}

BasicEntity* Process::ProcessedEntity()
{
    if (mHasProcessedEntity || mHasProcessedEntitySpec || mProcessedEntityClassId != 0)
        return mpProcessedEntity ? mpProcessedEntity : SpecifiedProcessedBasicEntity();
    DoNotHaveProcessedEntity(this);
    return nullptr;
}

BasicEntity* Process::SpecifiedProcessedBasicEntity()
{
    // Without a specification, the first instance of the processed class.
    // With one, the first entity of its expansion, made again at each call.
    if (mpProcessedEntitySpec == nullptr)
        return GetFirstBasicEntity(mProcessedEntityClassId);
    mpProcessedEntitySpec->Expand();
    Tableau<BasicEntity*>* expansion = mpProcessedEntitySpec->GetExpansion();
    if (expansion->size() == 0)
        EntitySpecForProcessedEntityYieldsNone(this, mpProcessedEntitySpec);
    return (*expansion)[0];
}

// --- methods ---------------------------------------------------------------------------

void Process::SetPrecondition(int (*f)(ProcessMethod*))
{
    mHasPrecondition = 1;
    AssignBody(1, f);
}

void Process::SetPostponementDelay(int (*f)(ProcessMethod*))
{
    mHasPostponementDelay = 1;
    AssignBody(2, f);
}

void Process::AddMethod(Method* m)
{
    if (m->ObjectClass() != ZK_PROCESS)
        return;
    mMethodTable.Add(m);
    static_cast<ProcessMethod*>(m)->DescribedProcess(this);
}

void Process::AddPredefinedMethod(const zk_method_table::Deferred& d)
{
    // Under "-M" the method is made at once: its lines come where they
    // always came.
    if (g_ZK_TraceNewDelMode) {
        AddMethod(d.make());
        return;
    }
    mMethodTable.AddDeferred(&d, this);
}

void Process::ClaimMethods()
{
    ClaimTable(mMethodTable, this);
}

bool Process::HasMethod(int id) const
{
    return mMethodTable.Has(id);
}

template <class M>
M* Process::MethodAt(int id, const char* op) const
{
    return mMethodTable.At<M>(id, op);
}

template <class M>
M* Process::TypedMethodAt(int id, ValueTypeId type, const char* op, const char* what)
{
    Method* m = MethodAt<Method>(id, op);
    if (m->ClassType() != type)
        BadMethodValueType(this, m, what);
    return static_cast<M*>(m);
}

Method* Process::GetMethod(int id)
{
    return MethodAt<Method>(id, "Process::GetMethod");
}

Method* Process::GetMethod(const char* name)
{
    return mMethodTable.Named(name);
}

void Process::AssignBody(int id, void (*f)(ProcessMethod*))
{
    MethodAt<VoidProcessMethod>(id, "Process::AssignBody-void")->AssignBody(f);
}

void Process::AssignBody(int id, int (*f)(ProcessMethod*))
{
    MethodAt<IntProcessMethod>(id, "Process::AssignBody-int")->AssignBody(f);
}

void Process::SetIntArgValue(int id, int argument, int value)
{
    MethodAt<Method>(id, "Process::SetIntArgValue")->SetArgValue(argument, value);
}

void Process::SetEntityArgValue(int id, int argument, BasicEntity* value)
{
    MethodAt<Method>(id, "Process::SetEntityArgValue")->SetArgValue(argument, value);
}

void Process::ExecVoidCoreMethod(int id)
{
    MethodAt<VoidProcessMethod>(id, "Process::ExecVoidCoreMethod")->Exec();
}

int Process::ExecIntCoreMethod(int id)
{
    return MethodAt<IntProcessMethod>(id, "Process::ExecIntCoreMethod")->Exec();
}

void Process::ExecVoidMethod(int id)
{
    TypedMethodAt<VoidProcessMethod>(id, VOID, "Process::ExecVoidMethod", "exec void method")->Exec();
}

int Process::ExecIntMethod(int id)
{
    return TypedMethodAt<IntProcessMethod>(id, INT, "Process::ExecIntMethod", "exec int method")->Exec();
}
