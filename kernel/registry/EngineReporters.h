#ifndef ZK_ENGINE_REPORTERS_H
#define ZK_ENGINE_REPORTERS_H

// Reporters of methods, arguments, events, processes, time and entity
// specifications.
//
// Each is a free function named after its condition. A fatal reporter writes
// its banner "\n!!!============== <Name> ==============" (UnspecifiedProcess
// alone writes none), its French lines, and ends the process through
// exitOnException(Z_EXIT_FAILURE); it never returns. The warnings
// (TwoEventsWithSameDateAndPriority, EventDatedBeforeClock,
// UnexpectedVoidListProcessAction, UnfoundProcessForAddingToEvent,
// DoNotHaveProcessedEntity, BadDate) write
// their lines only while g_ZK_TraceWarnings is 1 and return; their callers go
// on with their own fallback result.
//
// Names of method and argument ids come from MethodIdToString and
// ArgumentIdToString, which report an id outside their table themselves.
// A class symbol written "by name when it lies in the class-name table"
// falls back to the number otherwise.

class Argument;
class BasicEntity;
class ContinuousProcess;
class Entity;
class EntitySpec;
class Event;
class Method;
class Process;
enum ActionType : int;
enum QuantificatorId : int;
enum TimeUnit : int;

// --- methods and arguments ---
[[noreturn]] void BadMethodValueType(Entity* e, Method* m, const char* op);
[[noreturn]] void BadMethodValueType(Event* v, Method* m, const char* op);
[[noreturn]] void BadMethodValueType(Process* p, Method* m, const char* op);
// n (the name searched for, or "") is not written.
[[noreturn]] void InexistantMethod(Entity* e, int id, const char* n);
[[noreturn]] void BadMethodTypeWhenAdd(Entity* e, Method* m);
// A method of e (or of the entity specification s) is run by op without a
// body.
[[noreturn]] void MethodWithoutBody(Entity* e, Method* m, const char* op);
[[noreturn]] void MethodWithoutBody(EntitySpec* s, Method* m, const char* op);
[[noreturn]] void InexistantArgument(const Method* m, int a);
[[noreturn]] void BadArgumentType(int a, int k, const char* op);
[[noreturn]] void UnsupportedArgumentType(const char* n, const Argument* g);

// --- events and processes ---
[[noreturn]] void UnspecifiedProcess(Event* v);
void TwoEventsWithSameDateAndPriority(Event* a, Event* b, int t);
[[noreturn]] void UnexpectedProbability(Event* v, float p);
[[noreturn]] void UnexpectedPriorityDegree(Event* v, short d);
[[noreturn]] void UnauthorizedMaxOccurenceClockTime(Event* v, int t);
// Warning: an event offered to the agenda of a running simulation with a
// date before its clock, which moves the clock back when applied. One line
// on standard error, so that the run's own output stays as it is.
void EventDatedBeforeClock(Event* v, int clock);
// libzk_ui: the front end went away (its input ended, or it stopped reading)
// while a run was going on; the run was cut at that clock.
[[noreturn]] void FrontEndGone(int clock);
[[noreturn]] void UnexpectedDelayNextEvent(Event* v, int d);
// kind "postconsequence" or "autogeneration".
[[noreturn]] void UnspecifiedPredefinedMethod(const char* kind, Event* v);
[[noreturn]] void UnexpectedAddToListProcessAction(Event* v, Process* p, ActionType a);
[[noreturn]] void UnexpectedInsertInListProcessAction(Event* v, Process* p, ActionType a);
void UnexpectedVoidListProcessAction(Event* v);
void UnfoundProcessForAddingToEvent(const char* n, ActionType a);
[[noreturn]] void UnfoundProcessInEvent(Event* v, int k);
[[noreturn]] void UnAuthorizedDirective(Process* p, const char* d);
void DoNotHaveProcessedEntity(Process const* p);
[[noreturn]] void BadProcessedEntityClass(Process* p, BasicEntity* x);
[[noreturn]] void BadProcessedEntitySpec(Process* p, int k);
[[noreturn]] void EntitySpecForProcessedEntityYieldsNone(Process* p, EntitySpec* s);
[[noreturn]] void InexistantInitializationMethod(ContinuousProcess* p);
[[noreturn]] void InexistantProceedMethod(ContinuousProcess* p);
[[noreturn]] void InexistantStopMethod(ContinuousProcess* p);

// --- clock, dates and the simulation ---
[[noreturn]] void BadClockValueForTm(int c);
[[noreturn]] void BadClockTimeUnit(TimeUnit u);
void BadDate(const char* op, int day, int month, int year, int hour, int minute, int second);
[[noreturn]] void NoSimulatedEntity();
[[noreturn]] void BadChronometerHandling(const char* op);

// --- entity specifications ---
[[noreturn]] void NoInformationForReferenceClass(EntitySpec* s);
[[noreturn]] void NoInformationForReferenceClass(EntitySpec* s, const char* n);
[[noreturn]] void NoInformationForReferenceClass(EntitySpec* s, Entity* x);
[[noreturn]] void BadQuantitySpecification(int k, QuantificatorId q, int n);
[[noreturn]] void NoReturnInstanceProcedure(const char* n, int k);
[[noreturn]] void NoInstantiationProcedure(const char* n, int k);

#endif
