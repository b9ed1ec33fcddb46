#ifndef ZK_CORE_METHOD_H
#define ZK_CORE_METHOD_H

// The kernel's predefined methods: the methods through which processes,
// events, monitors and entity specifications call out to behaviour that the
// model program or the activity layer supplies. Each class derives from one
// typed method class, adds no data, and its constructor gives the fixed id,
// the fixed name (a literal), adds the predefined arguments (CoreArgument.h)
// in the order below and assigns the default body, or none. The owners'
// constructors create them, so every process, event, monitor and entity
// specification carries its methods from birth; bodies are assigned by
// method id. The layers above number their own methods beyond
// g_ZK_ReservedUserMethodId.
//
// Under "-M" each constructor writes, after the typed method's own line and
// before its arguments' lines, "\n+Construction de -<class>- (<tag>) <address>".
//
// The classes of events and processes (ids 1 to 17) also have a record,
// kDeferred, through which an event or a process holds such a method, as its
// class makes it, before anything needs it as an object (SharedMethodTable.h).
//
//   id  class                        base                           arguments  default body
//   1   ProcessPrecondition          IntProcessMethod               -          -
//   2   ProcessPostponementDelay     IntProcessMethod               -          -
//   3   ExecProcess                  VoidProcessMethod              -          -
//   4   InitializeProcess            VoidProcessMethod              -          -
//   5   GoOneStepForwardProcess      VoidProcessMethod              -          -
//   6   StopProcess                  VoidProcessMethod              -          -
//   7   PostRead                     VoidProcessMethod              -          -
//   11  EventPostConsequence         VoidEventMethod                -          -
//   12  GenerateNextEvent            EventPredicate                 -          standardEvent_generateNextEvent_Body
//   13  UpdateNextEvent              VoidEventMethod                13         -
//   14  DefineNextEventClockTime     IntEventMethod                 13         -
//   15  RandomizeThisEventClockTime  IntEventMethod                 11,12      Sampling_Uniform
//   16  RandomizeNextEventClockTime  IntEventMethod                 11,12      Sampling_Uniform
//   17  IsPoppingToSuspend           EventPredicate                 -          gAlwaysFalse
//   21  WhenSetInt                   IntMonitorMethod               14,21,31   -
//   22  WhenSetFloat                 FloatMonitorMethod             14,22,32   -
//   23  WhenSetDouble                DoubleMonitorMethod            14,23,33   -
//   24  WhenSetEntity                EntityMonitorMethod            14,25,35   -
//   25  WhenSetEntityTab             EntityTabMonitorMethod         14,26,36   -
//   26  WhenSetString                StringMonitorMethod            14,24,34   -
//   27  WhenSetDescValueSpecTab      DescValueSpecTabMonitorMethod  14,27,38   -
//   31  WhenGetInt                   IntMonitorMethod               14,21      -
//   32  WhenGetFloat                 FloatMonitorMethod             14,22      -
//   33  WhenGetDouble                DoubleMonitorMethod            14,23      -
//   34  WhenGetEntity                EntityMonitorMethod            14,25      -
//   35  WhenGetEntityTab             EntityTabMonitorMethod         14,26      -
//   36  WhenGetString                StringMonitorMethod            14,24      -
//   37  WhenGetDescValueSpecTab      DescValueSpecTabMonitorMethod  14,27      -
//   41  WhenAddEntity                EntityMonitorMethod            14,26,35   -
//   42  WhenAddDescValueSpec         DescValueSpecMonitorMethod     14,27,37   -
//   43  WhenRemoveEntity             EntityMonitorMethod            14,26,35   -
//   44  WhenRemoveDescValueSpec      DescValueSpecMonitorMethod     14,27,37   -
//   48  WhenAddElement               EntityMonitorMethod            14,39,40   -
//   49  WhenRemoveElement            VoidMonitorMethod              14,39,40   -
//   51  EntitySelector               EntitySpecPredicate            41,42      -
//   52  EntityInstantiator           EntityEntitySpecMethod         43,42      -
//   53  EntityListInstantiator       EntityTabEntitySpecMethod      43,44,42   -
//   54  QuantityEvaluator            IntEntitySpecMethod            42         -

#include "kernel/engine/Method.h"
#include "kernel/engine/SharedMethodTable.h"

class ProcessPrecondition : public IntProcessMethod {
public:
    ProcessPrecondition();
    static const zk_method_table::Deferred kDeferred;
};

class ProcessPostponementDelay : public IntProcessMethod {
public:
    ProcessPostponementDelay();
    static const zk_method_table::Deferred kDeferred;
};

class ExecProcess : public VoidProcessMethod {
public:
    ExecProcess();
    static const zk_method_table::Deferred kDeferred;
};

class InitializeProcess : public VoidProcessMethod {
public:
    InitializeProcess();
    static const zk_method_table::Deferred kDeferred;
};

class GoOneStepForwardProcess : public VoidProcessMethod {
public:
    GoOneStepForwardProcess();
    static const zk_method_table::Deferred kDeferred;
};

class StopProcess : public VoidProcessMethod {
public:
    StopProcess();
    static const zk_method_table::Deferred kDeferred;
};

class PostRead : public VoidProcessMethod {
public:
    PostRead();
    static const zk_method_table::Deferred kDeferred;
};

class EventPostConsequence : public VoidEventMethod {
public:
    EventPostConsequence();
    static const zk_method_table::Deferred kDeferred;
};

class GenerateNextEvent : public EventPredicate {
public:
    GenerateNextEvent();
    static const zk_method_table::Deferred kDeferred;
};

class UpdateNextEvent : public VoidEventMethod {
public:
    UpdateNextEvent();
    static const zk_method_table::Deferred kDeferred;
};

class DefineNextEventClockTime : public IntEventMethod {
public:
    DefineNextEventClockTime();
    static const zk_method_table::Deferred kDeferred;
};

class RandomizeThisEventClockTime : public IntEventMethod {
public:
    RandomizeThisEventClockTime();
    static const zk_method_table::Deferred kDeferred;
};

class RandomizeNextEventClockTime : public IntEventMethod {
public:
    RandomizeNextEventClockTime();
    static const zk_method_table::Deferred kDeferred;
};

class IsPoppingToSuspend : public EventPredicate {
public:
    IsPoppingToSuspend();
    static const zk_method_table::Deferred kDeferred;
};

class WhenSetInt : public IntMonitorMethod {
public:
    WhenSetInt();
};

class WhenSetFloat : public FloatMonitorMethod {
public:
    WhenSetFloat();
};

class WhenSetDouble : public DoubleMonitorMethod {
public:
    WhenSetDouble();
};

class WhenSetEntity : public EntityMonitorMethod {
public:
    WhenSetEntity();
};

class WhenSetEntityTab : public EntityTabMonitorMethod {
public:
    WhenSetEntityTab();
};

class WhenSetString : public StringMonitorMethod {
public:
    WhenSetString();
};

class WhenSetDescValueSpecTab : public DescValueSpecTabMonitorMethod {
public:
    WhenSetDescValueSpecTab();
};

class WhenGetInt : public IntMonitorMethod {
public:
    WhenGetInt();
};

class WhenGetFloat : public FloatMonitorMethod {
public:
    WhenGetFloat();
};

class WhenGetDouble : public DoubleMonitorMethod {
public:
    WhenGetDouble();
};

class WhenGetEntity : public EntityMonitorMethod {
public:
    WhenGetEntity();
};

class WhenGetEntityTab : public EntityTabMonitorMethod {
public:
    WhenGetEntityTab();
};

class WhenGetString : public StringMonitorMethod {
public:
    WhenGetString();
};

class WhenGetDescValueSpecTab : public DescValueSpecTabMonitorMethod {
public:
    WhenGetDescValueSpecTab();
};

class WhenAddEntity : public EntityMonitorMethod {
public:
    WhenAddEntity();
};

class WhenAddDescValueSpec : public DescValueSpecMonitorMethod {
public:
    WhenAddDescValueSpec();
};

class WhenRemoveEntity : public EntityMonitorMethod {
public:
    WhenRemoveEntity();
};

class WhenRemoveDescValueSpec : public DescValueSpecMonitorMethod {
public:
    WhenRemoveDescValueSpec();
};

class WhenAddElement : public EntityMonitorMethod {
public:
    WhenAddElement();
};

class WhenRemoveElement : public VoidMonitorMethod {
public:
    WhenRemoveElement();
};

class EntitySelector : public EntitySpecPredicate {
public:
    EntitySelector();
};

class EntityInstantiator : public EntityEntitySpecMethod {
public:
    EntityInstantiator();
};

class EntityListInstantiator : public EntityTabEntitySpecMethod {
public:
    EntityListInstantiator();
};

class QuantityEvaluator : public IntEntitySpecMethod {
public:
    QuantityEvaluator();
};

// --- default bodies ---

// The default generation predicate of every event (method 12): makes the
// raw copy of the owning event, names it as the event's successor and dates
// it at the current clock plus the event's next-event delay (drawn through
// the event's method 15 when the minimum and maximum delays differ). It
// needs events and the simulation, so it is defined with the engine, in
// CoreMethodEventBodies.cpp; the one place that attaches it to method 12 is
// marked in CoreMethod.cpp.
bool standardEvent_generateNextEvent_Body(EventMethod* m);
// What that body does for event e, the owner of the method: the event's
// generation runs it directly while its method 12 is still deferred.
bool GenerateRawCopySuccessor(Event* e);

// Default body of methods 15 and 16: with lo the int argument 11 and hi the
// int argument 12, lo + RandomInteger(hi - lo + 1).
int Sampling_Uniform(EventMethod* m);

// Bodies that ignore their method and answer true, or false. gAlwaysFalse
// for events is the default body of method 17; the others are offered to
// the activity layer and the model program.
bool gAlwaysTrue(EntityMethod* m);
bool gAlwaysTrue(EntitySpecMethod* m);
bool gAlwaysTrue(EventMethod* m);
bool gAlwaysFalse(EntityMethod* m);
bool gAlwaysFalse(EntitySpecMethod* m);
bool gAlwaysFalse(EventMethod* m);

#endif
