/*
 * Builds operations with their attributes, methods and monitors, and keeps two independent records
 * for each: the run in course, held in the date attributes, and the step in course, held in plain
 * members. A run is opened by BeginRun and closed by EndRun, which adds its length to netDuration.
 * A step goes from none to running, may alternate between held and running, and returns to none in
 * EndStep. Running steps without an event are also listed in a set shared by the whole process,
 * which the step methods and the destructor keep up to date. Amounts per step combine the kind's
 * speed with the performers' power.
 */
#include "activity/decision/Operation.h"

#include <cstdio>
#include <unordered_set>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/TransferOperations.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/Activity.h"
#include "activity/resources/LayerClass.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/Teardown.h"

// --- Operation ---------------------------------------------------------------------------------

Operation::Operation()
{
    C_EnterClass(this, ZA_OPERATION, nullptr);
    if (g_ZK_TraceNewDelMode)
        std::printf("\n+Construction de l'opération %s %x", InstanceName(), Low32(this));
    AddSuperSetClassId(57);
    C_AddConstant(this, new OperatedEntityId());
    C_AddConstant(this, new Step());
    C_AddConstant(this, new ProgressionMode(), 1);
    C_AddConstant(this, new SuspensionThreshold());
    C_AddConstant(this, new PriorityDegree());
    C_AddVariable(this, new RequiredResources());
    C_AddConstant(this, new OperationSpecContainer(), 1);
    C_AddVariable(this, new InstructionContainer(), 1);
    C_AddConstant(this, new CurrentOperatedObject(), 1);
    C_AddVariable(this, new AchievementDegree());
    C_AddConstant(this, new AchievementDegreeIncrement(), 1);
    C_AddVariable(this, new ActivityClosingThreshold());
    C_AddVariable(this, new Situation(), 1);
    C_AddVariable(this, new BegDate(), 1);
    C_AddVariable(this, new EndDate(), 1);
    C_AddVariable(this, new LastRestartingDate(), 1);
    C_AddVariable(this, new Duration(), 1);
    C_AddVariable(this, new NetDuration(), 1);
    AddMethod(new StateTransitionProcedure());
    AddMethod(new FeasibilityCondition());
    AddMethod(new SetUserStep());
    // The monitors attach to descriptors by attribute id, so this comes after the variables 227,
    // 153, 151 and 224 have been added.
    OperationSituationMonitor->AttachToDescriptor(this, ZA_OPERATION_SITUATION);
    OperationActivityClosingThresholdMonitor->AttachToDescriptor(this, ZA_OPERATION_CLOSING_THRESHOLD);
    OperationPercentAchievedMonitor->AttachToDescriptor(this, ZA_OPERATION_ACHIEVEMENT);
    OperationRequiredResourcesMonitor->AttachToDescriptor(this, ZA_OPERATION_REQUIRED_RESOURCES);
}

// Only the Entity part is copied. The run and step members take their initial values, so a copy
// has no step in course and is not listed as running without an event.
Operation::Operation(Operation const& source) : Entity(source) {}

namespace {

// The operations running a step without an event (Operation.h). A set: an
// operation leaves it at once, however many are listed.
std::unordered_set<Operation*>& RunningWithoutEvent()
{
    // Built at the first call, so its use does not depend on the initialization order of other
    // files.
    static std::unordered_set<Operation*> listed;
    return listed;
}

} // namespace

// The shared set holds raw pointers; leaving it here keeps it from pointing to a deleted
// operation.
Operation::~Operation()
{
    LeaveWithoutEvent();
}

void Operation::RunStepWithoutEvent()
{
    if (mStep != StepState::RUNNING || mWithoutEvent)
        return;
    mWithoutEvent = true;
    RunningWithoutEvent().insert(this);
}

// mWithoutEvent mirrors membership in the set, so the two must change together. The flag also
// spares a lookup for operations that are not listed, which lets every step method call this
// freely.
void Operation::LeaveWithoutEvent()
{
    if (!mWithoutEvent)
        return;
    mWithoutEvent = false;
    RunningWithoutEvent().erase(this);
}

std::vector<Operation*> ZA_OperationsRunningWithoutEvent()
{
    const std::unordered_set<Operation*>& listed = RunningWithoutEvent();
    if (listed.empty())
        return {};
    return std::vector<Operation*>(listed.begin(), listed.end());
}

void Operation::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        std::printf("\n-destruction profonde de l'operation %s %x", InstanceName(), Low32(this));
    // The monitor filled requiredResources with a copy of the
    // operation specification's table: those requirements are that object's,
    // which the activity deletes with its specifications. Only the ones
    // given to the operation alone are its own to delete.
    Tableau<BasicEntity*>* own = GetEntityTabVarValue(ZA_OPERATION_REQUIRED_RESOURCES, 0);
    auto* spec = static_cast<Entity*>(GetBasicEntityConstValue(ZA_OPERATION_SPEC_CONTAINER));
    Tableau<BasicEntity*>* listed =
        spec == nullptr ? nullptr : spec->GetEntityTabVarValue(ZA_OPERATION_REQUIRED_RESOURCES, 0);
    // With requirements A, B, C here and A, B in the specification, only C is deleted. The doomed
    // entries are gathered first, so the table is not walked while its entities are being deleted;
    // position answers -9 for an absent entry.
    if (own != nullptr) {
        Tableau<BasicEntity*> doomed;
        for (int i = 0; i < own->size(); ++i)
            if (listed == nullptr || listed->position((*own)[i]) == -9)
                doomed.push_back((*own)[i]);
        for (int i = 0; i < doomed.size(); ++i)
            DeleteEntity(doomed[i]);
    }
    delete this;
}

Entity* Operation::GetInstructionContainer()
{
    return static_cast<Entity*>(GetBasicEntityVarValue(ZA_INSTRUCTION_CONTAINER));
}

BasicEntity* Operation::GetActivitiesResourcesBlock()
{
    auto* activity = static_cast<Activity*>(GetInstructionContainer());
    return activity->RootActivity()->GetSuperEntity();
}

int Operation::MaxEndDate()
{
    return GetInstructionContainer()->GetIntVarValue(194);
}

int Operation::GetStep()
{
    return HasBody(ZA_SET_USER_STEP) ? ExecIntMethod(ZA_SET_USER_STEP) : GetIntConstValue(ZA_STEP);
}

int Operation::IsPermanent() const
{
    // The object's own class joins its ancestors, so a transfer operation (76) is recognized
    // through the unit kind (72) it derives from.
    Tableau<int> lineage = AncestorIds();
    lineage.push_back(ClassId());
    auto among = [&](int c) { return lineage.position(c) != -9; };
    if (among(ZA_UNIT_OPERATION))
        return 0;
    if (among(ZA_FLOAT_QUANTITY_OPERATION)) {
        // The constant is read, not the speed method. With e for Z_float_EPS, a speed of e answers
        // 1, while 0 and 2e both answer 0.
        float speed = GetFloatConstValue(ZA_FLOAT_QUANTITY_SPEED);
        return speed > 0.0f && speed < Z_float_EPS + Z_float_EPS ? 1 : 0;
    }
    if (among(ZA_INT_QUANTITY_OPERATION))
        return GetIntConstValue(ZA_INT_QUANTITY_SPEED) == 0 ? 1 : 0;
    // Whatever is none of the three kinds above is judged by its time speed.
    double speed = GetFloatConstValue(ZA_TIME_SPEED);
    return speed > 0.0 && speed < 2.0 * static_cast<double>(Z_float_EPS) ? 1 : 0;
}

float Operation::PerformersPower()
{
    Entity* activity = GetInstructionContainer();
    // No performer specification gives a neutral factor of 1. A specification with nobody
    // allocated gives 0, and so a step amount of 0; performers of power 0.5 and 1.5 give 2.
    if (activity->GetBasicEntityVarValue(216) == nullptr)
        return 1.0f;
    BasicEntity* allocation = activity->GetBasicEntityConstValue(26);
    float power = 0.0f;
    BasicEntity* performers = allocation == nullptr ? nullptr : allocation->GetBasicComponent(56, 0);
    if (performers == nullptr)
        return power;
    for (int i = 0; i < performers->GetNumberOfElements(); ++i)
        power += static_cast<Entity*>(performers->GetElement(i))->GetFloatValue(ZA_POWER);
    return power;
}

int Operation::IsRunning()
{
    // The date is -9 before the first start, hence the comparison with -8. The mark is needed
    // because the date stays set after a run ends.
    return GetIntVarValue(ZA_LAST_RESTARTING_DATE) >= -8 && !mBetweenRuns ? 1 : 0;
}

void Operation::BeginRun(int t)
{
    if (IsRunning() == 1)
        return;
    // Saved before being overwritten, so that EndRun can restore it if this run is removed before
    // its date.
    mEarlierStart = GetIntVarValue(ZA_LAST_RESTARTING_DATE);
    SetIntVarValue(ZA_LAST_RESTARTING_DATE, t);
    mBetweenRuns = false;
}

void Operation::EndRun(int t)
{
    if (IsRunning() == 0)
        return;
    int begun = GetIntVarValue(ZA_LAST_RESTARTING_DATE);
    // Suppose a run from 5 to 8 added 3 and the next was to begin at 12. Ending that one at 10
    // adds 0 and puts the date back to 5. With no earlier run the saved value is -9 and the date
    // is left as it is.
    SetIntVarValue(ZA_NET_DURATION, GetIntVarValue(ZA_NET_DURATION) + (t > begun ? t - begun : 0));
    if (t < begun && mEarlierStart >= -8)
        SetIntVarValue(ZA_LAST_RESTARTING_DATE, mEarlierStart);
    mBetweenRuns = true;
}

void Operation::BeginLongStep(float increment, long long last)
{
    // The previous step may have been listed as running without an event; the new one starts
    // unlisted.
    LeaveWithoutEvent();
    mStep = StepState::RUNNING;
    mIncrement = increment;
    mLast = last;
}

void Operation::InterruptStep(int t)
{
    if (mStep != StepState::RUNNING)
        return;
    LeaveWithoutEvent();
    // Clock t itself is not worked, so it counts among those left: a last clock of 9 interrupted
    // at 7 leaves 3 (7, 8 and 9). The result is kept between 1 and the largest int. mIncrement is
    // untouched, so the progress is still credited after a resumption.
    long long left = mLast - t + 1;
    mLeft = left < 1 ? 1 : (left > Z_INTMAX ? Z_INTMAX : static_cast<int>(left));
    mStep = StepState::HELD;
}

int Operation::HoldsStep() const
{
    return mStep == StepState::HELD ? 1 : 0;
}

int Operation::ResumeStep(int t)
{
    // Three clock units left and a resumption at 20 give a last clock of 22. Without a held step,
    // one clock unit is assumed and the last clock is t.
    int left = mStep == StepState::HELD ? mLeft : 1;
    LeaveWithoutEvent();
    mStep = StepState::RUNNING;
    mLast = static_cast<long long>(t) + left - 1;
    return left;
}

float Operation::StepIncrement() const
{
    return mStep == StepState::NONE ? 0.0f : mIncrement;
}

int Operation::StepRunsAt(int t) const
{
    // A held step answers 0 whatever its mLast, which still has the value from before the
    // interruption.
    return mStep == StepState::RUNNING && mLast >= t ? 1 : 0;
}

long long Operation::RunningStepLastClock() const
{
    return mStep == StepState::RUNNING ? mLast : -9;
}

void Operation::EndStep(int t)
{
    LeaveWithoutEvent();
    mStep = StepState::NONE;
    mIncrement = 0.0f;
    mLast = -9;
    mLeft = 0;
    // Widened before adding, so a step ending at the largest int clock does not overflow.
    mFirstClockForStep = static_cast<long long>(t) + 1;
}

long long Operation::FirstClockForStep() const
{
    return mFirstClockForStep;
}

void Operation::ShortenStep(ContinuousProcess* p, int left)
{
    // Only the first shortening saves the process's step. If a step of 5 is cut to 3 and then to
    // 2, RestoreStep still gives back 5.
    if (mFullStep == 0)
        mFullStep = p->Step();
    p->Step(left);
}

void Operation::RestoreStep(ContinuousProcess* p)
{
    if (mFullStep == 0)
        return;
    p->Step(mFullStep);
    mFullStep = 0;
}

Operation* ZA_OperationOf(BasicEntity* activity)
{
    // The activity must be a non-null Entity, as its variable is read directly.
    return static_cast<Operation*>(static_cast<Entity*>(activity)->GetBasicEntityVarValue(155));
}

// --- the granulated kinds ----------------------------------------------------------------------

namespace {

// The kind's attributes and speed method, in creation order.
void AddKindAttributes(Operation* o, int symbol)
{
    switch (symbol) {
    case ZA_UNIT_OPERATION:
        C_AddConstant(o, new UnitSpeed());
        o->AddMethod(new SetUserUnitSpeed());
        break;
    case ZA_INT_QUANTITY_OPERATION:
        C_AddConstant(o, new QuantityDescriptorId());
        C_AddConstant(o, new IntQuantitySpeed());
        o->AddMethod(new SetUserIntQuantitySpeed());
        break;
    case ZA_FLOAT_QUANTITY_OPERATION:
        C_AddConstant(o, new QuantityDescriptorId());
        C_AddConstant(o, new FloatQuantitySpeed());
        o->AddMethod(new SetUserFloatQuantitySpeed());
        break;
    // The time kind is the default case, so a new kind needs its own case above.
    default:
        C_AddConstant(o, new TimeSpeed());
        o->AddMethod(new SetUserTimeSpeed());
        break;
    }
}

// The last parameter is never read. Its pointer type selects the int or the float overload, since
// a return type alone cannot.
int SpeedOf(Operation* o, int methodId, int attributeId, int*)
{
    return o->HasBody(methodId) ? o->ExecIntMethod(methodId) : o->GetIntConstValue(attributeId);
}

float SpeedOf(Operation* o, int methodId, int attributeId, float*)
{
    return o->HasBody(methodId) ? o->ExecFloatMethod(methodId) : o->GetFloatConstValue(attributeId);
}

// Truncated toward zero.
int Amount(int speed, float power, int /*kind*/)
{
    // A speed of 3 with a power of 0.5 gives 1.
    return static_cast<int>(static_cast<float>(speed) * power);
}

// Time shares are capped at the whole work.
float Amount(float speed, float power, int kind)
{
    float amount = speed * power;
    // A time speed of 0.4 with a power of 3 gives 1.2, returned as 1. A float quantity is not
    // capped.
    return kind == ZA_TIME_OPERATION && amount > 1.0f ? 1.0f : amount;
}

} // namespace

template <class Kind>
GranulatedOperation<Kind>::GranulatedOperation()
{
    // The Operation constructor has already run, so the object enters class 71 first, then its
    // kind, and progressionMode exists when it is set below.
    C_EnterClass(this, Kind::kSymbol, nullptr);
    SetIntConstValue(ZA_PROGRESSION_MODE, Kind::kMode);
    AddKindAttributes(this, Kind::kSymbol);
}

template <class Kind>
typename GranulatedOperation<Kind>::Value GranulatedOperation<Kind>::GetSpeed()
{
    return SpeedOf(this, Kind::kMethodId, Kind::kSpeedId, static_cast<Value*>(nullptr));
}

template <class Kind>
typename GranulatedOperation<Kind>::Value GranulatedOperation<Kind>::GetAmountPerStep()
{
    return Amount(GetSpeed(), PerformersPower(), Kind::kSymbol);
}

// The member templates are defined in this source file, so other files can link only to the kinds
// instantiated here; a new kind needs its line.
template class GranulatedOperation<ZA_UnitKind>;
template class GranulatedOperation<ZA_IntQuantityKind>;
template class GranulatedOperation<ZA_FloatQuantityKind>;
template class GranulatedOperation<ZA_TimeKind>;

UnitGranulatedTransferOperation::UnitGranulatedTransferOperation()
{
    C_EnterClass(this, ZA_UNIT_TRANSFER_OPERATION, nullptr);
    // The body goes to method 115, which the Operation constructor added, so this relies on the
    // base constructors having run.
    AssignBody(115, unitGranulatedTransferOperation_stateTransitionProcedure_Body);
}

IntQuantityGranulatedTransferOperation::IntQuantityGranulatedTransferOperation()
{
    C_EnterClass(this, ZA_INT_QUANTITY_TRANSFER_OPERATION, nullptr);
    AssignBody(115, intQuantityGranulatedTransferOperation_stateTransitionProcedure_Body);
}

FloatQuantityGranulatedTransferOperation::FloatQuantityGranulatedTransferOperation()
{
    C_EnterClass(this, ZA_FLOAT_QUANTITY_TRANSFER_OPERATION, nullptr);
    AssignBody(115, floatQuantityGranulatedTransferOperation_stateTransitionProcedure_Body);
}
