/*
 * Builds the predefined methods: two macros generate one constructor per class, and that
 * constructor passes its argument ids and default body to Build. Classes of events and processes
 * also get a kDeferred record, which holds a maker, an owner-naming function and a summary of what
 * the constructor would add. A holder of such a record can therefore put off creating the object:
 * it calls the maker first, then the naming function on the result. Bodies given in the table,
 * such as Sampling_Uniform, find their inputs through the method they receive, by argument id.
 */
#include "kernel/engine/CoreMethod.h"

#include <cstdio>
#include <initializer_list>

#include "kernel/engine/CoreArgument.h"
#include "kernel/engine/RandomHelpers.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The default body of method 12 (standardEvent_generateNextEvent_Body) needs
// events and the simulation and is defined with the engine, in
// CoreMethodEventBodies.cpp. This is the one place that attaches it.
constexpr EventPredicate::Body kGenerateNextEventBody = standardEvent_generateNextEvent_Body;

// The rest of every predefined constructor: its trace line under "-M", its
// predefined arguments in order, its default body (null leaves it without).
template <class M>
void Build(M* m, const char* className, const char* tag, std::initializer_list<int> argumentIds,
           typename M::Body body)
{
    // Build runs in the derived constructor's body, after the typed base is complete, so m can
    // already take arguments and a body. For a deferred method this happens when the maker is
    // called, so its trace line appears then and not when its owner is created.
    if (g_ZK_TraceNewDelMode) {
        printf("\n+Construction de -%s- (%s) ", className, tag);
        ReportAddress(m);
    }
    // The list order is the order in which the arguments are added, and it need not be ascending:
    // EntityInstantiator adds 43 before 42. NewPredefinedArgument is called again for each method,
    // so methods that list the same id each make their own request for it.
    for (int id : argumentIds)
        m->AddArg(NewPredefinedArgument(id));
    // The parameter has the type M::Body, which is fixed once M is named, so a plain nullptr or a
    // function name converts to the right pointer type here.
    m->AssignBody(body);
}

// The records of the classes whose methods may be deferred: how to make one
// and name its owner.
template <class M>
Method* MakeDeferred()
{
    // Runs the full constructor, so the result already has its arguments and default body. It has
    // no owner yet; the Claim function of the same record supplies one.
    return new M();
}
void ClaimForProcess(Method* m, void* owner)
{
    // The void* lets processes and events share one function type in the record. A cast from void*
    // adjusts nothing, so owner must have been a Process* when it was converted, and m must come
    // from a process method's maker.
    static_cast<ProcessMethod*>(m)->DescribedProcess(static_cast<Process*>(owner));
}
void ClaimForEvent(Method* m, void* owner)
{
    // The same contract for events: owner must have been converted from an Event*, and m must be a
    // method of the event family.
    static_cast<EventMethod*>(m)->DescribedEvent(static_cast<Event*>(owner));
}

// What a record says of its class: how many arguments, whether a body.
constexpr int Count(std::initializer_list<int> ids) { return static_cast<int>(ids.size()); }
// B is deduced from the argument, unlike the body parameter of Build. An overloaded name such as
// gAlwaysFalse cannot be deduced, which is why the table entry of method 17 casts it to
// EventPredicate::Body. A nullptr entry deduces its own type and gives false.
template <class B>
constexpr bool Given(B body)
{
    return body != nullptr;
}

} // namespace

// Name, typed base, id, name text, trace tag, argument ids, default body.
#define ZK_PREDEFINED_METHOD(Name, Base, Id, Text, Tag, Body, ...) \
    Name::Name() : Base(Id, Text) { Build<Base>(this, #Name, Tag, {__VA_ARGS__}, Body); }

// The same for a class of events or processes, with its record (the
// owner-naming function of its family first).
#define ZK_DEFERRED_METHOD(Claim, Name, Base, Id, Text, Tag, Body, ...)                        \
    ZK_PREDEFINED_METHOD(Name, Base, Id, Text, Tag, Body, __VA_ARGS__)                        \
    const zk_method_table::Deferred Name::kDeferred = {Id, Text, MakeDeferred<Name>, Claim,    \
                                                       Count({__VA_ARGS__}), Given(Body)};

// One argument list feeds both the constructor and the record, so the two cannot disagree: method
// 15 lists 11 and 12, so its record says two arguments and a body, while method 13 says one
// argument and no body. An entry that stops after the body has an empty list and counts 0. Entries
// made with ZK_PREDEFINED_METHOD get no record.
ZK_DEFERRED_METHOD(ClaimForProcess, ProcessPrecondition, IntProcessMethod, 1, "processPrecondition", "I P Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForProcess, ProcessPostponementDelay, IntProcessMethod, 2, "processPostponementDelay", "I P Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForProcess, ExecProcess, VoidProcessMethod, 3, "execProcess", "V P Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForProcess, InitializeProcess, VoidProcessMethod, 4, "initializeProcess", "V P Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForProcess, GoOneStepForwardProcess, VoidProcessMethod, 5, "goOneStepForwardProcess", "V P Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForProcess, StopProcess, VoidProcessMethod, 6, "stopProcess", "V P Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForProcess, PostRead, VoidProcessMethod, 7, "postRead", "V P Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForEvent, EventPostConsequence, VoidEventMethod, 11, "eventPostConsequence", "V E Method", nullptr)
ZK_DEFERRED_METHOD(ClaimForEvent, GenerateNextEvent, EventPredicate, 12, "generateNextEvent", "E Predicate", kGenerateNextEventBody)
ZK_DEFERRED_METHOD(ClaimForEvent, UpdateNextEvent, VoidEventMethod, 13, "updateNextEvent", "V E Method", nullptr, 13)
ZK_DEFERRED_METHOD(ClaimForEvent, DefineNextEventClockTime, IntEventMethod, 14, "defineNextEventClockTime", "I E Method", nullptr, 13)
ZK_DEFERRED_METHOD(ClaimForEvent, RandomizeThisEventClockTime, IntEventMethod, 15, "randomizeThisEventClockTime", "I E Method", Sampling_Uniform, 11, 12)
ZK_DEFERRED_METHOD(ClaimForEvent, RandomizeNextEventClockTime, IntEventMethod, 16, "randomizeNextEventClockTime", "I E Method", Sampling_Uniform, 11, 12)
ZK_DEFERRED_METHOD(ClaimForEvent, IsPoppingToSuspend, EventPredicate, 17, "isPoppingToSuspend", "E Pred", static_cast<EventPredicate::Body>(gAlwaysFalse))
ZK_PREDEFINED_METHOD(WhenSetInt, IntMonitorMethod, 21, "whenSetInt", "I M Method", nullptr, 14, 21, 31)
ZK_PREDEFINED_METHOD(WhenSetFloat, FloatMonitorMethod, 22, "whenSetFloat", "F M Method", nullptr, 14, 22, 32)
ZK_PREDEFINED_METHOD(WhenSetDouble, DoubleMonitorMethod, 23, "whenSetDouble", "D M Method", nullptr, 14, 23, 33)
ZK_PREDEFINED_METHOD(WhenSetEntity, EntityMonitorMethod, 24, "whenSetEntity", "E M Method", nullptr, 14, 25, 35)
ZK_PREDEFINED_METHOD(WhenSetEntityTab, EntityTabMonitorMethod, 25, "whenSetEntityTab", "ETab M Method", nullptr, 14, 26, 36)
ZK_PREDEFINED_METHOD(WhenSetString, StringMonitorMethod, 26, "whenSetString", "S M Method", nullptr, 14, 24, 34)
ZK_PREDEFINED_METHOD(WhenSetDescValueSpecTab, DescValueSpecTabMonitorMethod, 27, "whenSetDescValueSpecTab", "DVSTab M Method", nullptr, 14, 27, 38)
ZK_PREDEFINED_METHOD(WhenGetInt, IntMonitorMethod, 31, "whenGetInt", "I M Method", nullptr, 14, 21)
ZK_PREDEFINED_METHOD(WhenGetFloat, FloatMonitorMethod, 32, "whenGetFloat", "F M Method", nullptr, 14, 22)
ZK_PREDEFINED_METHOD(WhenGetDouble, DoubleMonitorMethod, 33, "whenGetDouble", "D M Method", nullptr, 14, 23)
ZK_PREDEFINED_METHOD(WhenGetEntity, EntityMonitorMethod, 34, "whenGetEntity", "E M Method", nullptr, 14, 25)
ZK_PREDEFINED_METHOD(WhenGetEntityTab, EntityTabMonitorMethod, 35, "whenGetEntityTab", "ETab M Method", nullptr, 14, 26)
ZK_PREDEFINED_METHOD(WhenGetString, StringMonitorMethod, 36, "whenGetString", "S M Method", nullptr, 14, 24)
ZK_PREDEFINED_METHOD(WhenGetDescValueSpecTab, DescValueSpecTabMonitorMethod, 37, "whenGetDescValueSpecTab", "DVSTab M Method", nullptr, 14, 27)
ZK_PREDEFINED_METHOD(WhenAddEntity, EntityMonitorMethod, 41, "whenAddEntity", "E M Method", nullptr, 14, 26, 35)
ZK_PREDEFINED_METHOD(WhenAddDescValueSpec, DescValueSpecMonitorMethod, 42, "whenAddDescValueSpec", "E M Method", nullptr, 14, 27, 37)
ZK_PREDEFINED_METHOD(WhenRemoveEntity, EntityMonitorMethod, 43, "whenRemoveEntity", "E M Method", nullptr, 14, 26, 35)
ZK_PREDEFINED_METHOD(WhenRemoveDescValueSpec, DescValueSpecMonitorMethod, 44, "whenRemoveDescValueSpec", "E M Method", nullptr, 14, 27, 37)
ZK_PREDEFINED_METHOD(WhenAddElement, EntityMonitorMethod, 48, "whenAddElement", "E M Method", nullptr, 14, 39, 40)
ZK_PREDEFINED_METHOD(WhenRemoveElement, VoidMonitorMethod, 49, "whenRemoveElement", "E M Method", nullptr, 14, 39, 40)
ZK_PREDEFINED_METHOD(EntitySelector, EntitySpecPredicate, 51, "selectorPredicate", "ES Predicate", nullptr, 41, 42)
ZK_PREDEFINED_METHOD(EntityInstantiator, EntityEntitySpecMethod, 52, "entityInstantiator", "E ES Method", nullptr, 43, 42)
ZK_PREDEFINED_METHOD(EntityListInstantiator, EntityTabEntitySpecMethod, 53, "entityListInstantiator", "ETab ES Method", nullptr, 43, 44, 42)
ZK_PREDEFINED_METHOD(QuantityEvaluator, IntEntitySpecMethod, 54, "quantityEvaluator", "I ES Method", nullptr, 42)

#undef ZK_DEFERRED_METHOD
#undef ZK_PREDEFINED_METHOD

// --- default bodies ---

int Sampling_Uniform(EventMethod* m)
{
    // The + 1 counts both ends of the range: with lo = 3 and hi = 7 there are five values, so
    // RandomInteger is asked for 5 and its answer is added to 3. Equal bounds ask for 1.
    int lo = m->GetIntArgValue(11);
    int hi = m->GetIntArgValue(12);
    return lo + RandomInteger(hi - lo + 1);
}

// There is one overload per method family because a body's pointer type includes its parameter
// type. Assigning the bare name to a typed Body selects the matching overload.
bool gAlwaysTrue(EntityMethod*) { return true; }
bool gAlwaysTrue(EntitySpecMethod*) { return true; }
bool gAlwaysTrue(EventMethod*) { return true; }
bool gAlwaysFalse(EntityMethod*) { return false; }
bool gAlwaysFalse(EntitySpecMethod*) { return false; }
// This overload is named in the table as the default of method 17, so changing its answer changes
// every event that keeps that default.
bool gAlwaysFalse(EventMethod*) { return false; }
