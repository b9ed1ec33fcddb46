#include "kernel/engine/Process.h"

#include <algorithm>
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

ProcessRegistry::~ProcessRegistry()
{
    for (Chunk* block : mBlocks)
        delete[] block;
}

ProcessRegistry::Chunk* ProcessRegistry::NewChunk()
{
    if (mpSpare == nullptr) {
        // As a table grows its room: as many chunks again as were made (at
        // least 16), in one allocation, so that a growing registry allocates
        // seldom and a run that stays at its size never.
        size_t n = mMadeChunks < 16 ? 16 : mMadeChunks;
        Chunk* block = new Chunk[n];
        mBlocks.push_back(block);
        mMadeChunks += n;
        // The table's room too: its entries stay below twice the chunks
        // listed (DropLeadingEmpty), and those below the chunks made, short
        // of chunks emptied out of order.
        mTable.reserve(2 * mMadeChunks + 16);
        for (size_t i = n; i-- > 0;)
            ReleaseChunk(&block[i]);
    }
    Chunk* c = mpSpare;
    mpSpare = c->nextSpare;
    for (Process*& slot : c->slots)
        slot = nullptr;
    return c;
}

void ProcessRegistry::ReleaseChunk(Chunk* c)
{
    c->nextSpare = mpSpare;
    mpSpare = c;
}

void ProcessRegistry::DropLeadingEmpty()
{
    while (mHead < mTable.size() && mTable[mHead].chunk == nullptr) {
        ++mHead;
        mFirstTicket += kChunkSlots;
    }
    if (mHead == mTable.size()) {
        // Empty: the next ticket starts a chunk.
        mTable.clear();
        mHead = 0;
        mFirstTicket = mNextTicket;
    } else if (2 * mHead >= mTable.size()) {
        // The entries that left are half the table: close them, paid for by
        // the chunks that emptied (the processes are not touched).
        mTable.erase(mTable.begin(), mTable.begin() + (long)mHead);
        mHead = 0;
    }
}

void ProcessRegistry::Renumber()
{
    BuildDense();
    mpNextSlot = mpTailEnd = nullptr;
    for (size_t i = mHead; i < mTable.size(); ++i)
        if (mTable[i].chunk != nullptr)
            ReleaseChunk(mTable[i].chunk);
    mTable.clear();
    mHead = 0;
    mFirstTicket = mNextTicket;
    mLive = 0;
    std::vector<Process*> processes;
    processes.swap(mDense);
    for (Process* p : processes)
        push_back(p);
    mDense.swap(processes);
    mDenseValid = true;
}

void ProcessRegistry::BuildDense() const
{
    if (mDenseValid)
        return;
    mDense.clear();
    for (size_t i = mHead; i < mTable.size(); ++i)
        if (const Chunk* c = mTable[i].chunk)
            for (Process* p : c->slots)
                if (p != nullptr)
                    mDense.push_back(p);
    mDenseValid = true;
}

Process* ProcessRegistry::operator[](int i) const
{
    if (i < 0 || i >= mLive)
        throw static_cast<int>(TAB_INDEX_OUT_OF_RANGE);
    BuildDense();
    return mDense[i];
}

int ProcessRegistry::position(Process* p) const
{
    // An unregistered process (-1, which may also be a ticket) is in no slot.
    if (p == nullptr)
        return -9;
    std::uint32_t t = (std::uint32_t)p->mRegistrySlot;
    const Entry* e = EntryOf(t);
    if (e == nullptr || e->chunk == nullptr || e->chunk->slots[SlotOf(t)] != p)
        return -9;
    // The dense table is in ticket order: p's place is found by its ticket's
    // distance from the first.
    BuildDense();
    std::uint32_t distance = t - mFirstTicket;
    auto at = std::lower_bound(mDense.begin(), mDense.end(), distance, [this](const Process* q, std::uint32_t d) {
        return (std::uint32_t)q->mRegistrySlot - mFirstTicket < d;
    });
    return (int)(at - mDense.begin());
}

ProcessRegistry::operator Tableau<Process*>() const
{
    BuildDense();
    Tableau<Process*> t(mLive);
    for (Process* p : mDense)
        t.push_back(p);
    return t;
}

void ProcessRegistry::PushToNewChunk(Process* p)
{
    std::uint32_t t = mNextTicket;
    std::uint32_t at = (t - mFirstTicket) >> kChunkBits;
    if (at == mTable.size() - mHead) {
        // A new chunk. Listed chunks four times what the processes need: a
        // few old processes hold the front while others come and go.
        if (mTable.size() - mHead > 4 * ((size_t)mLive / kChunkSlots) + 8) {
            Renumber();
            push_back(p);
            return;
        }
        mTable.push_back(Entry{NewChunk(), 0});
    } else if (mTable[mHead + at].chunk == nullptr) {
        // The last chunk emptied before it was filled.
        Chunk* c = NewChunk(); // may move the table
        mTable[mHead + at].chunk = c;
    }
    Chunk* c = mTable.back().chunk;
    mpNextSlot = &c->slots[SlotOf(t)];
    mpTailEnd = &c->slots[kChunkSlots];
    push_back(p);
}

void ProcessRegistry::ChunkEmptied(Entry* e)
{
    if (e == &mTable.back())
        mpNextSlot = mpTailEnd = nullptr;
    ReleaseChunk(e->chunk);
    e->chunk = nullptr;
    DropLeadingEmpty();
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
    : mSubclass(source.mSubclass), mClassSymbol(source.mClassSymbol), mpClassName(source.mpClassName),
      mThisInstanceNumber(++mInstanceNumber), mRegistrySlot(-1),
      mInstanceName(source.mpClassName, gUnderscore, mThisInstanceNumber),
      mpProcessedEntity(source.mpProcessedEntity), mProcessedEntityClassId(source.mProcessedEntityClassId),
      mHasProcessedEntity(source.mHasProcessedEntity), mpProcessedEntitySpec(source.mpProcessedEntitySpec),
      mHasProcessedEntitySpec(source.mHasProcessedEntitySpec), mHasPrecondition(source.mHasPrecondition),
      mHasPostponementDelay(source.mHasPostponementDelay), mPostponementDelay(source.mPostponementDelay),
      mToBeDeleted(source.mToBeDeleted), mIsRecorded(source.mIsRecorded), mpOutputSpec(nullptr)
{
    // AddInstance(class symbol, class name) and ShareMethodsOf(source),
    // written out: every step of a run makes a raw copy.
    mMethodTable.ShareAsNew(source.mMethodTable);
    ClaimTable(mMethodTable, this);
    mpInstanceTab.push_back(this);
    TakeOutputSpec();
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

void Process::TraceDestruction() const
{
    printf("\n-Destruction du processus %p (%s) ", (const void*)this, mpClassName);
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

void Process::RemoveUnlisted(Process* p)
{
    // A process that was never registered (built by the constructors that
    // take nothing) has nothing to remove.
    if (p->mThisInstanceNumber == 0)
        return;
    InexistantInstance("Process::RemoveInstance");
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
    TakeOutputSpec();
}

inline void Process::TakeOutputSpec()
{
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
