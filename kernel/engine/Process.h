#ifndef ZK_PROCESS_H
#define ZK_PROCESS_H

// Process: what an event acts on. It names the entity it works on (directly,
// through an entity specification, or as the first instance of a class),
// asks an optional precondition (method 1) and postponement delay (method 2),
// and carries the behaviour that the events' actions trigger.
//
// No virtual function: the subclass code (0 discrete, 1 continuous) tells
// DiscreteProcess from ContinuousProcess, and copies and deletions go by that
// code and the kind flags of the data-file processes (CopyProcess,
// DeleteProcess, DeleteProcessInDepth). Every process registered by a derived constructor is in
// Process::mpInstanceTab, in creation order, until its destructor.
//
// Ownership: a process owns its methods (a raw copy of a discrete process
// shares them and becomes their owner); it owns neither its entity nor its
// entity specification.

#include <cstdint>
#include <vector>

#include "kernel/attributes/ValueTypeId.h"
#include "kernel/engine/SharedMethodTable.h"
#include "kernel/registry/CoreTypes.h"
#include "platform/InlineText.h"
#include "platform/Pool.h"
#include "platform/Prefetch.h"
#include "platform/Tableau.h"

class BasicEntity;
class EntitySpec;
class Method;
class ProcessMethod;
class ProcessOutputSpec;

class Process;

// The registry of every process, in creation order (Process::mpInstanceTab).
//
// Processes come and go at every step of a run (a discrete process goes with
// its event), so registering and removing must not cost a search, a shift
// of the table, or a write into other processes: with many processes
// pending, each of those is a cache miss. Each process holds a ticket, given
// in creation order (tickets count modulo 2^32: only their distances from
// the table's first ticket matter, and those stay far below 2^31). Tickets
// are the slots of chunks of 64, listed in ticket order: ticket t lies in
// chunk (t - first) / 64, at slot (t - first) % 64. Removal empties the
// slot; a chunk whose slots are all empty goes to a spare list, and the
// emptied chunks at the table's front leave it (a run's oldest processes go first, most of
// the time). Chunks are made in arrays of as many again as were made, so
// that a growing registry allocates seldom and one that keeps its size
// never. A ticket never changes while its chunk is listed, so no removal
// writes into the processes that stay. Only when the listed chunks grow past
// four times what the processes need (a few long-lived processes hold the
// front while the others come and go) are the processes given new tickets,
// in order, writing into each once. Reads see a dense table in creation
// order, as a Tableau would show it, built from the chunks at the first read
// after a change; a copy is a Tableau<Process*>.
class ProcessRegistry {
public:
    ProcessRegistry() = default;
    ProcessRegistry(const ProcessRegistry&) = delete;
    ProcessRegistry& operator=(const ProcessRegistry&) = delete;
    ~ProcessRegistry();

    int size() const { return mLive; }
    // An index outside the table throws TAB_INDEX_OUT_OF_RANGE, as Tableau.
    Process* operator[](int i) const;
    // Position of p, or -9.
    int position(Process* p) const;
    operator Tableau<Process*>() const;
    inline void push_back(Process* p);
    // Removes p; false when p is not registered. Inline: a run removes a
    // process at every step.
    inline bool remove(Process* p);
    // Asks for the line of p's slot, which its removal writes (for the run
    // loop's prefetch stages: p must be readable; a stale ticket only makes
    // a useless hint).
    inline void PrefetchSlot(const Process* p) const;

private:
    static constexpr int kChunkBits = 6;
    static constexpr int kChunkSlots = 1 << kChunkBits;
    struct Chunk {
        union {
            Process* slots[kChunkSlots]; // listed: null where the ticket's process left (or was never given)
            Chunk* nextSpare;            // spare: the next spare chunk
        };
    };
    struct Entry {
        Chunk* chunk; // null once every process of its tickets has left
        int live;     // processes in the chunk
    };

    // The entry of ticket t, or null when t lies outside the listed chunks;
    // its slot there (the first ticket is the first slot of its chunk).
    Entry* EntryOf(std::uint32_t t) const
    {
        std::uint32_t at = (t - mFirstTicket) >> kChunkBits;
        return at < mTable.size() - mHead ? &mTable[mHead + at] : nullptr;
    }
    std::uint32_t SlotOf(std::uint32_t t) const { return (t - mFirstTicket) & (kChunkSlots - 1); }
    // push_back when the last chunk is full, gone or not yet made.
    void PushToNewChunk(Process* p);
    // remove once the chunk of entry e has no process left.
    void ChunkEmptied(Entry* e);
    Chunk* NewChunk();
    void ReleaseChunk(Chunk* c);
    // Drops the emptied entries at the front of the table.
    void DropLeadingEmpty();
    // Gives every process a new ticket, in order, from a table of full chunks.
    void Renumber();
    // Builds the dense table of the processes, in order, unless it is up to date.
    void BuildDense() const;

    mutable std::vector<Entry> mTable;  // listed chunks in ticket order, from mHead on
    std::size_t mHead = 0;              // entries before it have left
    std::uint32_t mFirstTicket = 0;     // ticket of the first slot of mTable[mHead]
    std::uint32_t mNextTicket = 0;      // ticket the next process gets
    int mLive = 0;                      // processes registered
    Process** mpNextSlot = nullptr;     // slot of the next ticket in the last chunk; equal to mpTailEnd when
    Process** mpTailEnd = nullptr;      // there is none there (both null while the last chunk is not made)
    Chunk* mpSpare = nullptr;           // chunks not listed (made ahead or emptied), kept as a table keeps its room
    std::vector<Chunk*> mBlocks;        // owned: the arrays every chunk was made in
    std::size_t mMadeChunks = 0;        // chunks in mBlocks
    mutable std::vector<Process*> mDense; // the processes in order, while mDenseValid
    mutable bool mDenseValid = true;
};

enum ProcessSubclassId : int {
    DISCRETE_PROCESS = 0,
    CONTINUOUS_PROCESS = 1
};

class Process {
public:
    // Processes go with their event at every step, and a generation copies
    // them: their storage comes from the pool's free lists.
    ZK_POOLED_CLASS

    // --- construction ---------------------------------------------------------
    // Defaults, methods 1 and 2; not registered (the derived constructors
    // register).
    Process();
    // No method (the start of a raw copy); false writes the "forbidden call"
    // line.
    explicit Process(bool withoutMethods);
    // Copies the entity fields, delay and flags, registers the copy; the
    // derived copy constructors copy the methods.
    Process(const Process& other);
    // The Process part of a raw copy of source: its subclass, entity fields,
    // delay and flags, registered under source's class (AddInstance), sharing
    // source's methods, which name it as their owner (ShareMethodsOf).
    struct RawCopyStart {};
    Process(const Process& source, RawCopyStart);
    Process& operator=(const Process&) = delete;
    // Frees the name and unregisters; the methods are not deleted. Inline:
    // a run deletes a process copy at every step.
    ~Process()
    {
        if (g_ZK_TraceNewDelMode)
            TraceDestruction();
        RemoveInstance(this);
    }

    // --- registry ---------------------------------------------------------------
    void AddInstance(int classSymbol, const char* className);
    // Reports InexistantInstance for a registered process that is not in
    // the registry (a process never registered has nothing to remove).
    static inline void RemoveInstance(Process* p);
    static Process* GetInstance(int i);
    static ProcessRegistry mpInstanceTab;   // every registered process
    static int mInstanceNumber;             // number registered (goes down too)

    // --- identity ---------------------------------------------------------------
    void ClassName(const char* name);
    char* ClassName() const { return const_cast<char*>(mpClassName); }
    int ClassSymbol() const { return mClassSymbol; }
    void ClassSymbol(int s) { mClassSymbol = s; }
    ProcessSubclassId Subclass() const { return mSubclass; }
    void Subclass(ProcessSubclassId s) { mSubclass = s; }
    int ProcessInstanceNumber() const { return mThisInstanceNumber; }
    char* InstanceName() const { return mInstanceName.Get(); }
    void SetInstanceName(const char* text);
    void SetInstanceName(const char* text, int n);

    // --- the entity worked on ------------------------------------------------------
    int ProcessedEntityClassId() const { return mProcessedEntityClassId; }
    void ProcessedEntityClassId(int k) { mProcessedEntityClassId = k; }
    int HasProcessedEntity() const { return mHasProcessedEntity; }
    void HasProcessedEntity(int f);
    int HasProcessedEntitySpec() const { return mHasProcessedEntitySpec; }
    void HasProcessedEntitySpec(int f);
    EntitySpec* ProcessedEntitySpec() const { return mpProcessedEntitySpec; }
    // Reports BadProcessedEntitySpec unless s's reference class lies strictly
    // below the processed class and s answers one entity (RETURN_INSTANCES,
    // or a quantity of 1).
    void ProcessedEntitySpec(EntitySpec* s);
    // Reports BadProcessedEntityClass for an entity outside the processed
    // class; null only clears the entity.
    void ProcessedEntity(BasicEntity* e);
    // Asks for the first lines of the processed entity, for the method
    // block and for the registry's slot, for the run loop, a step before the
    // process is applied (see Simulation::PrefetchComingEvents). Reads this
    // process only when it lies in the pool's region: a pending event may
    // name a process that model code has deleted, whose block stays readable
    // there and holds whatever the pool put in it, used as a hint and never
    // followed. Defined, with the next, in RunLoopPrefetch.h.
    inline void PrefetchForStep() const;
    // The step after: asks for the methods the block lists (the block is
    // read, only where the pool holds it, as the process is above).
    inline void PrefetchMethodsForStep() const;
    // Inline for an entity held (a process body asks it at every step);
    // otherwise as ProcessedEntityFromSpec.
    BasicEntity* ProcessedBasicEntity()
    {
        return HoldsProcessedEntity() ? mpProcessedEntity : ProcessedEntityFromSpec();
    }
    // Whether ProcessedBasicEntity answers the entity held, without a
    // report and without asking the entity specification.
    bool HoldsProcessedEntity() const
    {
        return (mHasProcessedEntity || mHasProcessedEntitySpec) && mpProcessedEntity != nullptr;
    }
    BasicEntity* ProcessedEntity();
    // Without a specification, the first instance of the processed class
    // (GetFirstBasicEntity); with one, the first entity of its expansion, made
    // again at each call (EntitySpecForProcessedEntityYieldsNone when empty).
    BasicEntity* SpecifiedProcessedBasicEntity();
    BasicEntity* SpecifiedProcessedEntity() { return SpecifiedProcessedBasicEntity(); }

    // --- flags --------------------------------------------------------------------------
    int HasPrecondition() const { return mHasPrecondition; }
    void HasPrecondition(int f) { mHasPrecondition = f; }
    int HasPostponementDelay() const { return mHasPostponementDelay; }
    void HasPostponementDelay(int f) { mHasPostponementDelay = f; }
    int PostponementDelay() const { return mPostponementDelay; }
    void PostponementDelay(int d) { mPostponementDelay = d; }
    int ToBeDeleted() const { return mToBeDeleted; }
    void ToBeDeleted(int f) { mToBeDeleted = f; }
    int IsRecorded() const { return mIsRecorded; }
    void IsRecorded(int f) { mIsRecorded = f; }
    ProcessOutputSpec* GetOutputSpec() const { return mpOutputSpec; }

    // --- methods --------------------------------------------------------------------------
    void SetPrecondition(int (*f)(ProcessMethod*));
    void SetPostponementDelay(int (*f)(ProcessMethod*));
    // Takes only process methods (owner kind 6).
    void AddMethod(Method* m);
    // Adds a predefined method of the class of record d (the kernel's own
    // process classes), as the class makes it: deferred until needed, made
    // at once under "-M".
    void AddPredefinedMethod(const zk_method_table::Deferred& d);
    Method* GetMethod(int id);
    Method* GetMethod(const char* name);
    Tableau<Method*> MethodTab() const { return mMethodTable.MethodsCopy(); }
    Tableau<int> DualMethodTab() const { return mMethodTable.IndexCopy(); }
    // Whether a raw copy still shares this process's method table (for tests).
    bool SharesMethodTable() const { return mMethodTable.IsShared(); }
    void AssignBody(int id, void (*f)(ProcessMethod*));
    void AssignBody(int id, int (*f)(ProcessMethod*));
    void SetIntArgValue(int id, int argument, int value);
    void SetEntityArgValue(int id, int argument, BasicEntity* value);
    void ExecVoidCoreMethod(int id);
    int ExecIntCoreMethod(int id);
    void ExecVoidMethod(int id);
    int ExecIntMethod(int id);
    // Whether a method of that id is in the table.
    bool HasMethod(int id) const;
    // Makes every method of the table name this process as its owner again
    // (after a raw copy that shared them was dropped).
    void ClaimMethods();

protected:
    // The method of that id seen as its typed class M, or a reported index
    // error naming op.
    template <class M>
    M* MethodAt(int id, const char* op) const;
    // The same, for a method that must return the value type given: another
    // is reported by BadMethodValueType naming what.
    template <class M>
    M* TypedMethodAt(int id, ValueTypeId type, const char* op, const char* what);
    // To be called before what this process answers as its entity may
    // change. A listed event whose first process it is may keep, as its
    // group's tie tag, the entity the process held when the event was
    // listed: the stamp moves on then. A process that holds no entity was
    // never taken for a tag (Simulation.cpp tags only an entity held), so
    // giving a new process its first entity leaves every tag valid.
    void EntityAnswerChanges() const;
    // The "-M" line of the destructor.
    void TraceDestruction() const;
    // RemoveInstance of a process the registry does not hold.
    static void RemoveUnlisted(Process* p);
    // Marks the process recorded, with the process output specification
    // that takes its class name, when one does.
    inline void TakeOutputSpec();
    // ProcessedBasicEntity without an entity held: the first entity of the
    // class or of the entity specification when one of them was given, else
    // DoNotHaveProcessedEntity reported.
    BasicEntity* ProcessedEntityFromSpec();
    // Installs copies of other's methods (by return kind), in order.
    void CopyMethodsFrom(const Process& other);
    // Shares other's method objects, which now name this process as owner.
    void ShareMethodsOf(const Process& other);
    void DeleteMethods();
    // The assignment of the Process part both kinds share: identity, the
    // processed entity, the delay and the switches, then other's method
    // bodies over this process's own methods, position by position.
    void AssignProcessPart(const Process& other);

    ProcessSubclassId mSubclass;         // 0 discrete, 1 continuous
    int mClassSymbol;                    // process class id
    const char* mpClassName;             // not owned
    int mThisInstanceNumber;             // see AddInstance
    int mRegistrySlot;                   // ticket in mpInstanceTab (see ProcessRegistry), -1 when not registered (beside the number: no padding)
    InlineText<24> mInstanceName;        // owned; kept inline when short
    BasicEntity* mpProcessedEntity;      // not owned
    int mProcessedEntityClassId;         // class of the entities worked on
    int mHasProcessedEntity;             // the entity was given
    EntitySpec* mpProcessedEntitySpec;   // not owned
    int mHasProcessedEntitySpec;         // the entity specification was given
    int mHasPrecondition;                // method 1 is asked
    int mHasPostponementDelay;           // method 2 gives the delay
    int mPostponementDelay;              // delay when method 2 is not used
    int mToBeDeleted;                    // goes with the next event deletion
    int mIsRecorded;                     // occurrences are recorded
    ProcessOutputSpec* mpOutputSpec;     // not owned
    zk_method_table::Table mMethodTable; // methods (owned; shared with a raw copy) and their index by id

    friend class ProcessRegistry;
};

// The registry's hot paths, which need the process's ticket.
inline void ProcessRegistry::push_back(Process* p)
{
    if (mpNextSlot == mpTailEnd) {
        PushToNewChunk(p);
        return;
    }
    *mpNextSlot++ = p;
    ++mTable.back().live;
    p->mRegistrySlot = (int)mNextTicket++;
    ++mLive;
    mDenseValid = false;
}

inline bool ProcessRegistry::remove(Process* p)
{
    // The ticket tells where p is; no search and no shift.
    if (p == nullptr)
        return false;
    std::uint32_t t = (std::uint32_t)p->mRegistrySlot;
    Entry* e = EntryOf(t);
    if (e == nullptr || e->chunk == nullptr || e->chunk->slots[SlotOf(t)] != p)
        return false;
    e->chunk->slots[SlotOf(t)] = nullptr;
    p->mRegistrySlot = -1;
    --mLive;
    mDenseValid = false;
    if (--e->live == 0)
        ChunkEmptied(e);
    return true;
}

inline void Process::RemoveInstance(Process* p)
{
    if (mpInstanceTab.remove(p))
        --mInstanceNumber;
    else
        RemoveUnlisted(p);
}

inline void ProcessRegistry::PrefetchSlot(const Process* p) const
{
    std::uint32_t t = (std::uint32_t)p->mRegistrySlot;
    if (const Entry* e = EntryOf(t))
        if (e->chunk != nullptr)
            zk_prefetch::LineToWrite(&e->chunk->slots[SlotOf(t)]);
}

// --- copy and deletion by kind ---
// The class of a process follows from its subclass and, for the kernel's
// data-file processes, from its base's kind flag: a continuous process with
// IsReadSDF is a ReadSequentialDataFileProcess; a discrete process with
// IsInitSDRec an InitFactualDataFileReadingProcess, else with IsReadSDRec a
// ReadFactualDataRecordProcess. Any other is a plain ContinuousProcess or
// DiscreteProcess; a process of another subclass is left alone (copies
// answer null).

// Destroys p with the destructor of its class and frees it; the methods are
// not touched. Null does nothing.
void DeleteProcess(Process* p);
// Deletes p in depth (methods first) by its class's DeleteInDepth.
void DeleteProcessInDepth(Process* p);
// A new copy of p made by its class's copy constructor (methods copied).
Process* CopyProcess(Process* p);

// The first registered process of that class name, or null.
Process* FirstProcessOfClassName(const char* className);

#endif
