#ifndef ZA_OPERATION_H
#define ZA_OPERATION_H

// Operations (classes 71 to 78): the timed work a primitive activity does
// on its operated objects once its resources are allocated. The operation
// specification of the activity creates it and links it both ways (the
// operation's instructionContainer, 175, is the activity; the activity's
// allocatedOperation, 155, is the operation).
//
// Kinds differ by how a step's progress is counted: whole entities (unit,
// 72), an integer quantity (73), a float quantity (74) or a share of the
// work (time, 75). Each kind has a speed constant and a model method that
// replaces it; the amount of one step is the speed times the power of the
// performers. The four kinds are one template, GranulatedOperation, over a
// row that names the speed attribute, the speed method and the value type;
// the named classes only give the Parts' names to its two operations.
// The transfer kinds (76 to 78) add nothing here: what they do to the
// operated objects is the body of stateTransitionProcedure (115).
//
// Permanence: an operation whose speed constant says it has no speed of its
// own (an int quantity speed of 0, a float or time speed that is positive
// and below twice the smallest normal float) runs until it is told to stop,
// the model giving its speed through the speed method. A unit operation is
// never permanent.
//
// Layout: Entity's; nothing is virtual, the kind is the class symbol and
// its ancestors. Attributes in creation order: constants 76, 102, 83
// (private), 103, 82, variable 224, constant 78 (private), variable 175
// (private), constant 40 (private), variable 151, constant 22 (private),
// variables 153, 227, 157, 166, 188, 164, 201 (private); then the methods
// 115, 116, 121 and the kind's speed attribute and method. The situation
// (227), the closing threshold (153), the achievement (151) and the
// required resources (224) carry the layer's operation monitors.
//
// Running time: the operation runs from its start, or from the date its
// steps are posted again after a suspension or a removal, until the
// decision cycle suspends it, its pending steps are removed, or it ends. A
// resumed operation stays SUSPENDED in its situation until it ends, and a
// second suspension changes no situation, so the runs are not read from the
// situation: lastRestartingDate (188) holds the beginning of the latest run
// (begDate until a resumption; never -9 once started), a private mark says
// whether that run is still in course, and netDuration (201) sums the runs
// that ended; at the end it is the time spent running, duration (164) the
// time from the start. Nothing of this is done per step.
//
// Steps of several clock units: a step of s clock units is s clock units
// of work of its operation. A clock unit counts for the step when the
// operation runs in it: the decision of that clock unit chose it and its
// resources are available, so it works in it as a one-clock step would. The
// step moves its amount onto the operated objects at its first clock unit
// and its progress is credited at the end of its s-th counted clock unit.
// Its process goes on at each clock unit of the step, as a one-clock step
// would: its continuation takes the place in that clock unit that its
// one-clock twin's step would take (after the resource events, the update,
// the decision and the act, among the other steps in the order the agenda
// gives them), and there the activity's lastProceedOperationDate moves to
// the clock. So the other steps of a clock unit come before or after it as
// they would come before or after its twin's, and a relation that asks
// whether the activity was updated at a clock reads it as its twin's. Clock
// units before which no other event comes are run without an event. The
// operation holds the step in course: its progress and its last clock unit
// while it runs. When the operation stops running before that clock unit
// (a decision leaves it out, a timetable edge of its block, a resource
// event, the closing), the pending steps go, not the step: it keeps the
// clock units it ran, and when the operation runs again its next step of
// work is that step going on, for the clock units it still lacks, moving
// nothing. An event that removes the pending steps and lets the operation
// run again in the same clock unit (a breakdown of another machine) changes
// nothing of the step's dates. A step still running at the end clock runs
// without an event until the run ends; the act counts it as running. Such
// an operation is listed (ZA_OperationsRunningWithoutEvent) while its step
// runs, so that whatever ends the runs of operations with pending steps (a
// resource event, a decision that leaves it out, a timetable edge, the
// closing of its activity) ends its run too, as it would end its one-clock
// twin's: netDuration is written and the step keeps the clock units it ran.
// A step credited at clock t ran to its end: steps posted again at t begin
// at t + 1, so that no clock unit is worked twice.
//
// Ownership: the operation owns its attributes and methods; DeleteInDepth
// also deletes the requirements of its requiredResources that its
// operation specification does not list (the operation specification's own are the
// activity's to delete with its specifications).

#include <vector>

#include "kernel/attributes/Entity.h"

class ContinuousProcess;

// Class symbols.
enum ZA_OperationClass : int {
    ZA_OPERATION = 71,
    ZA_UNIT_OPERATION = 72,
    ZA_INT_QUANTITY_OPERATION = 73,
    ZA_FLOAT_QUANTITY_OPERATION = 74,
    ZA_TIME_OPERATION = 75,
    ZA_UNIT_TRANSFER_OPERATION = 76,
    ZA_INT_QUANTITY_TRANSFER_OPERATION = 77,
    ZA_FLOAT_QUANTITY_TRANSFER_OPERATION = 78
};

// Attribute and method ids read by the operations and their monitors.
enum ZA_OperationAttribute : int {
    ZA_OPERATED_ENTITY_ID = 76,
    ZA_STEP = 102,
    ZA_PROGRESSION_MODE = 83,
    ZA_SUSPENSION_THRESHOLD = 103,
    ZA_PRIORITY_DEGREE = 82,
    ZA_OPERATION_REQUIRED_RESOURCES = 224,
    ZA_OPERATION_SPEC_CONTAINER = 78,
    ZA_INSTRUCTION_CONTAINER = 175,
    ZA_CURRENT_OPERATED_OBJECT = 40,
    ZA_OPERATION_ACHIEVEMENT = 151,
    ZA_ACHIEVEMENT_DEGREE_INCREMENT = 22,
    ZA_OPERATION_CLOSING_THRESHOLD = 153,
    ZA_OPERATION_SITUATION = 227,
    ZA_OPERATION_BEG_DATE = 157,
    ZA_OPERATION_END_DATE = 166,
    ZA_LAST_RESTARTING_DATE = 188,
    ZA_DURATION = 164,
    ZA_NET_DURATION = 201,
    ZA_UNIT_SPEED = 113,
    ZA_INT_QUANTITY_SPEED = 59,
    ZA_FLOAT_QUANTITY_SPEED = 47,
    ZA_TIME_SPEED = 106,
    ZA_QUANTITY_DESCRIPTOR_ID = 85,
    ZA_POWER = 217,
    ZA_SET_USER_STEP = 121,
    // The model's predicate: false makes the operation infeasible.
    ZA_FEASIBILITY_CONDITION = 116
};

class Operation : public Entity {
public:
    // --- construction, deletion --------------------------------------------------------
    // Class 71, registered; "\n+Construction de l'opération %s %x" under
    // "-M"; may be held by allocated operation sets (57).
    Operation();
    // The kernel's entity copy.
    Operation(Operation const& source);
    Operation& operator=(Operation const&) = delete;
    // Leaves the list of operations running without an event.
    ~Operation();
    // Under "-M" "\n-destruction profonde de l'operation %s %x"; deletes
    // the entries of requiredResources (the stored table, without its
    // monitor) that the operation specification (78) does not list, then
    // the operation.
    void DeleteInDepth();
    void DeleteInDepth1() { DeleteInDepth(); }
    void DeleteInDepth2() { DeleteInDepth(); }
    void DeleteInDepth3() { DeleteInDepth(); }
    void DeleteInDepth4() { DeleteInDepth(); }

    // --- navigation -----------------------------------------------------------------------
    // The primitive activity (175).
    Entity* GetInstructionContainer();
    // The super entity of the root of the activity's plan: its block.
    BasicEntity* GetActivitiesResourcesBlock();
    // The activity's latest end (194).
    int MaxEndDate();

    // --- step and permanence ----------------------------------------------------------
    // setUserStep's answer when it has a body, else step.
    int GetStep();
    // 1 when permanent (see the header), else 0.
    int IsPermanent() const;
    // The performers' power: with a performer specification on the
    // activity, the sum (single precision, element order) of the power
    // (217) of the allocated performers (set 56 of the activity's
    // allocation; none without an allocation); 1.0 without one.
    float PerformersPower();

    // --- running time (see the header) ----------------------------------------------
    // 1 while a run is in course, else 0.
    int IsRunning();
    // A run begins at clock t unless one is in course: lastRestartingDate
    // := t.
    void BeginRun(int t);
    // The run in course ends at clock t: t minus its beginning joins
    // netDuration, and none is in course any more; lastRestartingDate keeps
    // its beginning. A run that was to begin after t (steps posted for a
    // later date and removed before it) never began: lastRestartingDate
    // gets back the beginning of the run before it. Nothing when none is.
    void EndRun(int t);

    // --- the step in course (see the header) ------------------------------------------
    // A step of 2 clock units or more begins, running, to be credited
    // increment at clock last.
    void BeginLongStep(float increment, long long last);
    // The operation stops running at clock t, before working in it: a
    // running step keeps the clock units before t (last - t + 1 remain).
    // Nothing when no step is running.
    void InterruptStep(int t);
    // 1 while an interrupted step waits to go on, else 0.
    int HoldsStep() const;
    // The interrupted step goes on at clock t, running again: the clock
    // units it still lacks (1 at least), its last one now t + left - 1.
    int ResumeStep(int t);
    // The progress the step in course will credit (0 when none is).
    float StepIncrement() const;
    // 1 while a step is running and its last clock unit is t or later.
    int StepRunsAt(int t) const;
    // The last clock unit of the step running, -9 when none is.
    long long RunningStepLastClock() const;
    // The running step has reached the end clock short of its last clock
    // unit, so nothing credits it: the operation joins the list of those
    // running without an event until its step stops, ends or another
    // begins.
    void RunStepWithoutEvent();
    // The step in course was credited at clock t: none is in course, and
    // no step may begin before t + 1.
    void EndStep(int t);
    // The first clock at which a step may begin (past the largest clock
    // when the last step ended at it); -9 when any clock will do.
    long long FirstClockForStep() const;
    // A resumed step lasts only the clock units it lacks: the process's
    // step is shortened to them for that one step, then given back.
    void ShortenStep(ContinuousProcess* p, int left);
    void RestoreStep(ContinuousProcess* p);

private:
    // Running time: true from the end of a run to the beginning of the
    // next; false before the start (lastRestartingDate -9) and while a run
    // is in course.
    bool mBetweenRuns = false;
    // lastRestartingDate before the run in course began, given back when
    // that run is removed before its date.
    int mEarlierStart = -9;
    // The step in course: none, running (its clock units are being
    // counted) or held (interrupted, mLeft clock units still to run).
    enum class StepState : unsigned char { NONE, RUNNING, HELD };
    StepState mStep = StepState::NONE;
    float mIncrement = 0.0f; // its progress, credited at its end
    long long mLast = -9;    // RUNNING: its last clock unit
    int mLeft = 0;           // HELD: the clock units it lacks
    // The process's own step while a resumed step shortened it; 0 when not.
    int mFullStep = 0;
    // The clock after the last clock unit of the latest step of several
    // clock units that ran to its end; -9 before any.
    long long mFirstClockForStep = -9;
    // Listed among the operations running without an event.
    bool mWithoutEvent = false;
    void LeaveWithoutEvent();
};

// The operations whose running step has no event (its last clock unit past
// the end clock), in the order their steps began; empty in almost every
// clock, and then nothing is allocated. A copy: stopping them changes the
// list.
std::vector<Operation*> ZA_OperationsRunningWithoutEvent();

// Takes e off that list, reading nothing of it: for the teardown, which
// deletes every object of the operation class as a plain entity, whatever
// its C++ class.
void ZA_ForgetOperation(const BasicEntity* e);

// The row of a granulated kind: class, progression mode, speed attribute
// and method, and the type of the speed and of the amount of one step.
template <int Symbol, int Mode, int SpeedId, int MethodId, class Speed>
struct ZA_GranulatedKind {
    static constexpr int kSymbol = Symbol;
    static constexpr int kMode = Mode;
    static constexpr int kSpeedId = SpeedId;
    static constexpr int kMethodId = MethodId;
    using Value = Speed;
};

using ZA_UnitKind = ZA_GranulatedKind<ZA_UNIT_OPERATION, 0, ZA_UNIT_SPEED, 117, int>;
using ZA_IntQuantityKind = ZA_GranulatedKind<ZA_INT_QUANTITY_OPERATION, 1, ZA_INT_QUANTITY_SPEED, 118, int>;
using ZA_FloatQuantityKind = ZA_GranulatedKind<ZA_FLOAT_QUANTITY_OPERATION, 2, ZA_FLOAT_QUANTITY_SPEED, 119, float>;
using ZA_TimeKind = ZA_GranulatedKind<ZA_TIME_OPERATION, 3, ZA_TIME_SPEED, 120, float>;

template <class Kind>
class GranulatedOperation : public Operation {
public:
    using Value = typename Kind::Value;
    // Enters the kind's class, sets progressionMode, adds the kind's
    // attributes (the quantity kinds' quantityDescriptorId first, then the
    // speed) and its speed method.
    GranulatedOperation();
    GranulatedOperation(GranulatedOperation const& source) : Operation(source) {}
    // The speed method's answer when it has a body, else the constant.
    Value GetSpeed();
    // The amount of one step: the speed times the performers' power,
    // truncated toward zero for the int kinds, capped at 1.0 for time.
    Value GetAmountPerStep();
};

class UnitGranulatedOperation : public GranulatedOperation<ZA_UnitKind> {
public:
    int GetUnitSpeed() { return GetSpeed(); }
    int GetUnitQuantityPerStep() { return GetAmountPerStep(); }
};

class IntQuantityGranulatedOperation : public GranulatedOperation<ZA_IntQuantityKind> {
public:
    int GetIntQuantitySpeed() { return GetSpeed(); }
    int GetIntQuantityPerStep() { return GetAmountPerStep(); }
};

class FloatQuantityGranulatedOperation : public GranulatedOperation<ZA_FloatQuantityKind> {
public:
    float GetFloatQuantitySpeed() { return GetSpeed(); }
    float GetFloatQuantityPerStep() { return GetAmountPerStep(); }
};

class TimeGranulatedOperation : public GranulatedOperation<ZA_TimeKind> {
public:
    float GetTimeSpeed() { return GetSpeed(); }
    float GetPercentPerStep() { return GetAmountPerStep(); }
};

// The transfer kinds: their own class over the kind they move with.
class UnitGranulatedTransferOperation : public UnitGranulatedOperation {
public:
    UnitGranulatedTransferOperation();
};

class IntQuantityGranulatedTransferOperation : public IntQuantityGranulatedOperation {
public:
    IntQuantityGranulatedTransferOperation();
};

class FloatQuantityGranulatedTransferOperation : public FloatQuantityGranulatedOperation {
public:
    FloatQuantityGranulatedTransferOperation();
};

// The operation of an activity (155), null when it has none.
Operation* ZA_OperationOf(BasicEntity* activity);

#endif
