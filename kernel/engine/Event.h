#ifndef ZK_EVENT_H
#define ZK_EVENT_H

// Event: one scheduled occurrence on the agenda.
//
// An event carries an occurrence clock, a priority degree (0 most urgent to
// 99), an occurrence probability, an ordered list of (process, action) pairs,
// a table of event methods that give it behaviour (ids 11 to 17), and the
// fields its successor is built from. When the run loop pops it, it applies
// its pairs (ApplyConsequences); then the run loop runs its post-consequence
// and its auto-generation and deletes it.
//
// No base class and no virtual function: the kernel's predefined events and
// the model's own derive from Event and add no data the engine must know.
//
// Ownership: an event owns its methods and its pair records, not its
// processes, its output specification or its successor. A raw copy
// (RawCopy, for postponement and generation) shares the event's method
// objects, which from then on name the copy as their owner; exactly one of
// the two deletes them (DeleteInDepth), the other goes with its shallow
// destructor. Deletion is therefore explicit: `delete e` is the shallow
// deletion, e->DeleteInDepth() the deep one.

#include <new>

#include "kernel/attributes/ValueTypeId.h"
#include "kernel/engine/AgendaNode.h"
#include "platform/Tableau.h"
#include "kernel/engine/SharedMethodTable.h"
#include "kernel/engine/StructProcessAction.h"
#include "platform/InlineText.h"
#include "platform/Pool.h"
#include "platform/SmallTable.h"

class BasicEntity;
class EventOutputSpec;
class EventMethod;
class Method;
class Process;

class Event {
public:
    // Events are made and dropped at every step (a generation's raw copy, the
    // popped event): their storage comes from the pool's free lists.
    ZK_POOLED_CLASS

    // --- construction ---------------------------------------------------------
    // Class symbol -9, degree 99, methods 12, 11, 13, 14, 15, 16, 17.
    Event();
    explicit Event(const char* className);
    Event(int classSymbol, const char* className);
    // Reports UnexpectedPriorityDegree for a degree outside 0..99.
    Event(short priorityDegree, const char* className);
    // Methods 11 (with postConsequence), 12, 13, 14 (with autoGenerate), then
    // 15, 16, 17; the two flags from the arguments.
    Event(const char* className, int autoGenerate, int postConsequence);
    // No method, no counting: the start of a raw copy. false writes the
    // "forbidden call" line.
    explicit Event(bool withoutMethods);
    // Deep copy: copies of the processes (a shared process stays shared) and
    // of the methods.
    Event(const Event& other);
    Event& operator=(const Event& other);
    // Shallow deletion: the event, its texts and pair records; neither its
    // methods nor its processes. An event still on an agenda leaves it first.
    ~Event();
    // Deletes the methods, then the event (which leaves its agenda, if any:
    // a caller that deletes every refused event in depth may so delete an
    // event that was refused for being listed already).
    void DeleteInDepth();
    // Deletes in depth every distinct process of the pairs.
    void DeleteProcesses();
    // Discrete processes always (with their methods when withMethods),
    // continuous ones once marked to be deleted (always with their methods).
    void DeleteProcessesIfNeeded(bool withMethods);
    // A new event sharing this one's methods (which now name it as owner).
    Event* RawCopy();

    // --- identity ---------------------------------------------------------------
    void AddInstance(int classSymbol, const char* className);
    // Keeps the pointer; marks the event recorded when an event output
    // specification takes its class.
    void ClassName(const char* name);
    char* ClassName() const { return const_cast<char*>(mpClassName); }
    int ClassSymbol() const { return mClassSymbol; }
    void ClassSymbol(int s) { mClassSymbol = s; }
    int InstanceNumber() const { return mThisInstanceNumber; }
    char* InstanceName() const { return mInstanceName.Get(); }
    void SetInstanceName(const char* text);
    void SetInstanceName(const char* text, int n);

    // --- occurrence ---------------------------------------------------------------
    int OccurrenceClockTime() const { return mOccurrenceClock; }
    // On a listed event, the agenda is told (it keeps the event in place and
    // files it under its new clock).
    void SetOccurrenceClockTime(int c)
    {
        mOccurrenceClock = c;
        if (mAgendaNode.owner != nullptr)
            AgendaKeyChanged();
    }
    int MinOccurrenceClockTime() const { return mMinOccurrenceClock; }
    void SetMinOccurrenceClockTime(int c) { mMinOccurrenceClock = c; }
    int MaxOccurrenceClockTime() const { return mMaxOccurrenceClock; }
    // Draws the occurrence clock between the earliest clock and max with
    // method 15 (max itself when both are equal); then stores max.
    void SetMaxOccurrenceClockTime(int max);
    float GetOccurrenceProbability() const { return mOccurrenceProbability; }
    void SetOccurrenceProbability(float p);
    void SetOccurrenceProbability(int percent);
    float NextEventOccurrenceProbability() const { return mNextEventOccurrenceProbability; }
    void SetNextEventOccurrenceProbability(float p);
    void SetNextEventOccurrenceProbability(int percent);
    // The clock of a date of the current simulation's calendar; a negative
    // year stands for the year of the current clock.
    void SetOccurrenceDate(int day, int month, int year);
    void SetOccurrenceDate(int day, int month, int year, int hour, int minute, int second);
    void SetThisDayOccurrenceDate(int hour, int minute, int second);
    short PriorityDegree() const { return mPriorityDegree; }
    void SetPriorityDegree(short d);
    bool operator<(const Event& o) const { return mOccurrenceClock < o.mOccurrenceClock; }
    bool operator>(const Event& o) const { return mOccurrenceClock > o.mOccurrenceClock; }

    // --- successor ---------------------------------------------------------------
    int MinDelayNextEvent() const { return mMinDelayNextEvent; }
    int MaxDelayNextEvent() const { return mMaxDelayNextEvent; }
    void SetMinDelayNextEvent(int d);
    void SetMaxDelayNextEvent(int d);
    char* NextEventClassName() const { return mpNextEventClassName; }
    void SetNextEventClassName(const char* name);
    Event* NextEvent() const { return mpNextEvent; }
    void SetNextEvent(Event* e) { mpNextEvent = e; }
    int HasPostConsequence() const { return mHasPostConsequence; }
    void HasPostConsequence(int f) { mHasPostConsequence = f; }
    int IsAutoGenerate() const { return mIsAutoGenerate; }
    void IsAutoGenerate(int f) { mIsAutoGenerate = f; }

    // --- recording and model flags ---------------------------------------------------
    int IsRecorded() const { return mIsRecorded; }
    void IsRecorded(int f) { mIsRecorded = f; }
    EventOutputSpec* GetOutputSpec() const { return mpOutputSpec; }
    void SetIsPoppingToSuspend(int f) { mIsPoppingToSuspend = f; }
    int GetIsPoppingToSuspend() const { return mIsPoppingToSuspend; }
    void SetIsPoppingToResume(int f) { mIsPoppingToResume = f; }
    int GetIsPoppingToResume() const { return mIsPoppingToResume; }

    // --- pairs -------------------------------------------------------------------------
    // Appends (p, a); reports UnexpectedAddToListProcessAction when a comes
    // out of order against the last pair.
    void AddProcessAction(Process* p, ActionType a);
    // The first registered process of that class name; when there is none
    // (warned under "-Warn"), one made by the application's process factory;
    // when the factory answers null, no pair is added.
    void AddProcessAction(const char* className, ActionType a);
    // Places (p, a) by action, then step.
    void InsertProcessAction(Process* p, ActionType a);
    void InsertProcessAction(const char* className, ActionType a);
    void ClearListProcessAction();
    int LengthListProcessAction() const { return mPairs.size(); }
    // The records themselves: a caller may change them, so the tie tags of
    // listed events are given up.
    Tableau<StructProcessAction*> ListpProcessAction() const
    {
        FirstProcessesChanged();
        return mPairs.ToTableau();
    }
    // The first pair's process; null (and a warning) without pairs. Inline:
    // every insertion and every step asks it.
    Process* FirstProcess() { return mPairs.size() > 0 ? mPairs[0]->process : NoFirstProcess(); }
    ActionType FirstActionLabel();
    void DisplayListProcessAction();
    BasicEntity* ProcessedBasicEntity(int processSymbol);
    BasicEntity* ProcessedEntity(int processSymbol);
    void ProcessedEntity(int processSymbol, BasicEntity* e);

    // --- methods -------------------------------------------------------------------------
    // Takes only event methods (owner kind 4); appends m unless it is there and
    // indexes it under its id.
    void AddMethod(Method* m);
    Method* GetMethod(int id);
    Method* GetMethod(const char* name);
    Tableau<Method*> MethodTab() const { return mMethodTable.MethodsCopy(); }
    Tableau<int> DualMethodTab() const { return mMethodTable.IndexCopy(); }
    // Whether a raw copy still shares this event's method table (for tests).
    bool SharesMethodTable() const { return mMethodTable.IsShared(); }

    // --- prefetching for the run loop (hints: nothing observable changes) ---------------
    // The events next in line were filed long before their turn and are cold.
    // The run loop asks for their memory a few steps ahead, one stage per
    // step, each stage reading only pointers that the previous step's stage
    // brought into the cache. Defined in RunLoopPrefetch.h.
    // The event whose agenda node is node (its first field: nothing is read).
    static inline const Event* OfAgendaNode(const AgendaNode<Event>* node);
    inline void PrefetchObject() const;        // this event's fields
    inline void PrefetchTables() const;        // its method block and its first two pair records
    inline void PrefetchMethods() const;       // its methods (the method block is read)
    // The argument block of the method dating the successor (13 or 14: it is
    // read); true when its arguments are left for PrefetchArguments a step
    // later (a single argument is asked for with the block).
    inline bool PrefetchArgumentTables() const;
    inline void PrefetchArguments() const;     // that method's arguments (its block is read)
    inline void PrefetchProcesses() const;     // the processes of its first two pairs (their addresses only are read)
    inline void PrefetchProcessRecords() const; // their entities and method blocks (the processes are read, see Process::PrefetchForStep)
    inline void PrefetchProcessMethods() const; // their methods (the method blocks are read, see Process::PrefetchMethodsForStep)
    void AssignBody(int id, void (*f)(EventMethod*));
    void AssignBody(int id, bool (*f)(EventMethod*));
    void AssignBody(int id, int (*f)(EventMethod*));
    void SetIntArgValue(int id, int argument, int value);
    void SetEventArgValue(int id, int argument, Event* value);
    void ExecVoidCoreMethod(int id);
    bool ExecCorePredicate(int id);
    int ExecIntCoreMethod(int id);
    void ExecVoidMethod(int id);
    bool ExecPredicate(int id);
    int ExecIntMethod(int id);
    void SetPostConsequence(void (*f)(EventMethod*));
    void SetGenerateNextEvent(bool (*f)(EventMethod*));
    void SetUpdateNextEvent(void (*f)(EventMethod*));
    void SetDefineNextEventClockTime(int (*f)(EventMethod*));
    void SetRandomizeThisEventClockTime(int (*f)(EventMethod*));
    void SetRandomizeNextEventClockTime(int (*f)(EventMethod*));
    void SetIsPoppingToSuspendMethod(bool (*f)(EventMethod*));
    // Whether method id has a body (GetMethod(id)->HasBodyAssigned()), without
    // making a method still deferred; a missing id is reported as GetMethod
    // reports it.
    bool HasBodyAssigned(int id) { return HasBody(id, "Event::GetMethod"); }

    // --- application -------------------------------------------------------------------------
    // Applies the pairs in order. Answers the event itself when the
    // application ran to its end (or an INIT refused by its precondition
    // planned the stop), the postponed copy the agenda accepted, or null when
    // the last postponement was refused.
    Event* ApplyConsequences();
    // Runs the generation predicate (method 12) and, when it agrees and a
    // successor exists, dates (14) or updates (13) the successor.
    int GenerateNextEventCore();
    // The run loop's generation of an auto-generating event: reports
    // UnspecifiedPredefinedMethod("autogeneration") when none of methods 12,
    // 13 and 14 has a body (a missing id as GetMethod reports it), then does
    // what GenerateNextEventCore does, method 12 looked up once for both.
    int GenerateNextEventForRun();

    // --- agenda locator (written by the agenda only) ---
    AgendaNode<Event>& AgendaLocator() { return mAgendaNode; }
    // The insertion's tie test keeps, with the index group that a listed
    // event founded, a digest of the entity its first process answers
    // (Simulation.cpp), valid while this stamp stays as it was then. Whatever may change that answer for a
    // listed event moves the stamp on: a change of a listed event's pairs, a
    // process given another entity or entity specification.
    static std::uint64_t FirstProcessStamp() { return mFirstProcessStamp; }
    static void FirstProcessesChanged() { ++mFirstProcessStamp; }

    // --- counters --------------------------------------------------------------------------------
    static int mInstanceNumber; // only grows
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst;
    static std::uint64_t mFirstProcessStamp; // see FirstProcessStamp; starts at 1 (0 means no tag)
    static int _nbDest;

private:
    // A raw copy of source but for its pairs: its clocks, degree,
    // probabilities, delays, successor class name, flags, recording and
    // class, a new instance number and its name, source's methods shared
    // (they name the copy as their owner); not counted. Inline in RawCopy,
    // which every step of a run makes.
    struct RawCopyStart {};
    inline Event(const Event& source, RawCopyStart);
    // Methods 12, 11, 13, 14 (11 first when postConsequenceFirst; 11 only
    // with postConsequence, 12 to 14 only with generation), then 15, 16, 17.
    void InstallMethods(bool postConsequence, bool generation, bool postConsequenceFirst);
    // Adds a predefined method of the class of record d, as the class makes
    // it: deferred until needed, made at once under "-M".
    void AddPredefinedMethod(const zk_method_table::Deferred& d);
    // Whether the method of that id is still deferred and without body (a
    // missing id is reported naming op); assigning it no body changes nothing.
    bool IsBare(int id, const char* op) const;
    // Whether the method of that id has a body, without making it.
    bool HasBody(int id, const char* op);
    // Names this event as the owner of every method of its table.
    void ClaimMethods();
    // The method the generation gives this event to (14 when it has a body,
    // else 13), as far as it is made; null otherwise (for the prefetch, in
    // RunLoopPrefetch.h).
    inline const Method* SuccessorMethod() const;
    // FirstProcess without pairs: the warning, and null.
    Process* NoFirstProcess();
    // Tells the agenda holding this event that its clock or degree changed.
    void AgendaKeyChanged();
    // Copies other's pairs: shared processes stay shared, each other
    // process is copied as its class is, a discrete one raw (sharing its
    // methods) when raw.
    inline void CopyPairsFrom(const Event& other, bool raw);
    // RawCopy's work, inline in the generation below (Event.cpp).
    inline Event* NewRawCopy();
    // The default generation of method 12 for this event: a raw copy as its
    // successor, dated at the clock plus the delay (the fixed one when both
    // delays are equal, otherwise method 15's draw between them); false,
    // and no copy, when even the shortest delay lies past the largest
    // clock. GenerateRawCopySuccessor (CoreMethod.h) does it, and so does
    // the run loop's generation while method 12 is deferred, with the raw
    // copy inline.
    inline bool GenerateRawCopy();
    friend bool GenerateRawCopySuccessor(Event* e);
    // To be called when the pairs change: a listed event's tie tag may no
    // longer hold.
    void PairsChanged()
    {
        if (mAgendaNode.owner != nullptr)
            FirstProcessesChanged();
    }
    // Whether the process of pair i is that of an earlier pair.
    bool IsEarlierPairProcess(int i) const;
    // A new pair record, made in the event's own room while no record of
    // the pairs holds it, else in the pool; DeletePair frees one. Records
    // are reached through mPairs only, and live until DeletePair.
    StructProcessAction* NewPair(Process* p, ActionType a)
    {
        for (int i = 0; i < mPairs.size(); ++i)
            if (mPairs[i] == PairRoom())
                return new StructProcessAction(p, a);
        return ::new (static_cast<void*>(mPairRoom)) StructProcessAction(p, a);
    }
    void DeletePair(StructProcessAction* r)
    {
        if (r != PairRoom())
            delete r;
    }
    const void* PairRoom() const { return mPairRoom; }
    // The method of that id seen as its typed class M, or a reported index
    // error naming op.
    template <class M>
    M* MethodAt(int id, const char* op);
    // The same, for a method that must return the value type given: another
    // is reported by BadMethodValueType naming what.
    template <class M>
    M* TypedMethodAt(int id, ValueTypeId type, const char* op, const char* what);
    // GenerateNextEventCore with method 12 at that position of the table.
    inline int GenerateAt(int position);
    // Postpones the event at clock t for process p: answers the copy the
    // agenda accepted, or null.
    Event* Postpone(Process* p, int t);

    // Layout: what the agenda and the run loop read of an event that is not
    // the one being applied comes first (its agenda node, its clock and
    // degree, its pairs, its method table): a neighbour met by an insertion
    // or an event popped cold is read from its first lines. The other fields
    // follow, packed by size, then the room of one pair record: 208 bytes, a
    // size class of the pool exactly.
    AgendaNode<Event> mAgendaNode;    // the event's place on an agenda (written by the agenda only)
    int mOccurrenceClock;             // when the event occurs
    short mPriorityDegree;            // 0..99, smaller first on one clock
    SmallTable<StructProcessAction*, 2> mPairs; // owned records, processes not owned; two inline
    zk_method_table::Table mMethodTable; // methods (owned; shared with a raw copy) and their index by id
    int mIsAutoGenerate;              // a successor is built after application
    int mHasPostConsequence;          // method 11 runs after application
    int mIsRecorded;                  // occurrences are recorded
    int mClassSymbol;                 // event class id; -9 when unset
    EventOutputSpec* mpOutputSpec;    // where occurrences go; not owned
    const char* mpClassName;          // not owned
    Event* mpNextEvent;               // the last successor built; not owned
    char* mpNextEventClassName;       // owned copy (the shared empty text for "")
    int mThisInstanceNumber;          // from mInstanceNumber at construction
    int mMinOccurrenceClock;          // lower bound of a drawn clock; -9
    int mMaxOccurrenceClock;          // upper bound of a drawn clock; -9
    float mOccurrenceProbability;     // chance of acceptance by the agenda
    int mMinDelayNextEvent;           // delays to the successor
    int mMaxDelayNextEvent;
    float mNextEventOccurrenceProbability; // kept for successor builders
    int mIsPoppingToSuspend;          // kept for model code
    int mIsPoppingToResume;           // kept for model code
    InlineText<24> mInstanceName;     // owned: class name, "_", number; kept inline when short
    // Room for one pair record (see NewPair): an event holds one pair nearly
    // always, made with it and dropped with it, where a record of its own
    // would cost the pool an allocation, a release and a line per event.
    alignas(StructProcessAction) unsigned char mPairRoom[sizeof(StructProcessAction)];
};

#endif
