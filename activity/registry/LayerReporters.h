#ifndef ZA_LAYER_REPORTERS_H
#define ZA_LAYER_REPORTERS_H

// The activity layer's error and warning reporters: one free function per
// condition of the plans, resources, allocation, operations, goals and
// buffered data files, in the manner of the kernel's (CoreException.h).
//
// A fatal reporter writes on standard output a banner of equal signs around
// its name (14 on each side but for three reporters), then its French text,
// and ends the process through exitOnException with status 1; it never
// returns. A warning writes its text only while its switch equals 1
// (gTraceActivityWarnings for "-ActWarn", gTraceResourceWarnings for
// "-RscWarn") and lets the run go on.
//
// The reporters' own texts are UTF-8 bytes, unlike the rest of the layer;
// texts a caller passes (names, causes) are written as given. An address
// written "0x..." is the pointer as the standard stream writes it; one written
// in bare hexadecimal is the low 32 bits of the pointer, as the kernel's traces
// write them.
//
// Each argument is declared with the kernel class that its object derives
// from: an activity, an operation, a resource, a specification or a goal is an
// Entity, a buffered data file a File.

#include "activity/registry/Enumerations.h"
#include "platform/Tableau.h"

class BasicEntity;
class Entity;
class EntitySpec;
class File;

// The direction of a transition or a validation of an activity: 0 down,
// 1 up, 2 this; its enumerators come with the plans.
enum C_UpDown : int;

// --- plans -----------------------------------------------------------------------
[[noreturn]] void BadDecisionSystemSpecification(const char* missingKind);
[[noreturn]] void StrategyNotReadyForInterpretation(Entity* plan);
[[noreturn]] void PreconditionOnReadyToRun(Entity* plan, C_StateId state, int readyToRun);
// -9 stands for a date that is not concerned.
[[noreturn]] void BadEarliestLatestDates(Entity* activity, int minBeg, int maxBeg, int minEnd, int maxEnd);
[[noreturn]] void ActivityWithoutOperatedObjectSpec(Entity* primitiveActivity);
[[noreturn]] void BadNumberOfReplications(Entity* iteration, int minimum, int maximum);
[[noreturn]] void BadIterationSpecification(Entity* activity);
[[noreturn]] void ActivityIncludedInDisparateOptional(Entity* activity);
[[noreturn]] void PreconditionOnState(Entity* activity, C_StateId oldState, C_StateId newState);
// The cause is written as given; then the containers of class activity, from
// the last collected to the first.
[[noreturn]] void PlanFailure(Entity* activity, const char* cause);
[[noreturn]] void PlanFailure(Entity* activity, Entity* origin, const char* cause);
// At the end of a run (activity/decision/ReadyPlans.h): each plan, ready,
// that no update-situation event ran for, one line each at the run's last
// clock. Like a plan failure, it writes the output specifications' files
// before the status 1.
[[noreturn]] void ReadyPlanNeverStarted(const Tableau<BasicEntity*>& plans);
[[noreturn]] void TransferActivityAssignedWithNotTransferOperation(Entity* primitiveActivity, int operationClass);
[[noreturn]] void ChangingElementTabOfActivityWithinUpdatingStatusLoopOnElements(Entity* activity,
                                                                                 Tableau<BasicEntity*> oldElements);

// --- specifications -----------------------------------------------------------------
// Without a class name: none was given; with one: no class symbol could be
// found for it.
[[noreturn]] void NoInformationForOperationClass(Entity* specification);
[[noreturn]] void NoInformationForOperationClass(Entity* specification, const char* className);
[[noreturn]] void NoInformationForOperatedObjectClass(Entity* specification);
[[noreturn]] void NoInformationForOperatedObjectClass(Entity* specification, const char* className);
[[noreturn]] void NoInformationForPerformerClass(Entity* specification);
[[noreturn]] void NoInformationForPerformerClass(Entity* specification, const char* className);
[[noreturn]] void NoInformationForOperationResourceClass(Entity* specification);
[[noreturn]] void NoInformationForOperationResourceClass(Entity* specification, const char* className);

// --- operations ---------------------------------------------------------------------
[[noreturn]] void BadEntityResourceClass(Entity* operation, int expectedClass, int foundClass);
[[noreturn]] void BadProportionalityMode(Entity* operation, C_ProportionalityMode mode, const char* function);
[[noreturn]] void BadActivityClosingThreshold(Entity* operation, float threshold);
[[noreturn]] void NoStateTransitionProcedure(Entity* operation);
[[noreturn]] void NoInformationForOperationQuantityDescId(Entity* operation);

// --- resources and allocation ------------------------------------------------------------
[[noreturn]] void ResourceNotYetAttachedToARB(Entity* resource);
[[noreturn]] void InstantiateHeterogeneousResourceNotAllowedInAllocation(EntitySpec* specification);
[[noreturn]] void NullEntitySpecInOperationResourceSpec(Entity* specification);
// kind "activity" or "resource" adds the advice line of that family.
[[noreturn]] void UnexpectedClassIdForInconsistencyCondition(Entity* condition, int classSymbol, const char* kind);
[[noreturn]] void VoidARIC(Entity* constraint);
[[noreturn]] void NoOccurrenceCrossDomain(Entity* constraint);
[[noreturn]] void VoidOccurrenceCrossDomain(Entity* constraint, Entity* domain);
[[noreturn]] void BadCapacityId(Entity* resource, int descriptor, const char* operationName);
[[noreturn]] void IntegerStockLevelOutOfBounds(Entity* stock, int descriptor, int lower, int upper, int level);
[[noreturn]] void FloatStockLevelOutOfBounds(Entity* stock, int descriptor, float lower, float upper, float level);
// A null multiple capacity is named as such, without the descriptor.
[[noreturn]] void InexistantResourceCapacity(Entity* multipleCapacity, Entity* resource, int descriptor,
                                             const char* procedure);

// --- goals ------------------------------------------------------------------------------
[[noreturn]] void NoGoalEvaluationByActivity(Entity* goal);
[[noreturn]] void NoGoalEvaluationByActivityList(Entity* goal);
// A weight lattice of `criteria` criteria would hold `nodes` nodes and about
// `bytes`, above `limitBytes`: refused before it is built.
[[noreturn]] void WeightLatticeTooLarge(int criteria, double nodes, double bytes, double limitBytes);

// --- buffered data files ------------------------------------------------------------------
[[noreturn]] void InvalidLowerBoundForPrediction(File* file, int bound, int smallest);
[[noreturn]] void InvalidUpperBoundForPrediction(File* file, int bound, int largest);
[[noreturn]] void InvalidLowerBoundForMemory(File* file, int bound, int smallest);
[[noreturn]] void InvalidUpperBoundForMemory(File* file, int bound, int largest);
[[noreturn]] void InvalidIndexForMemory(File* file, int index);
[[noreturn]] void InvalidIndexForPrediction(File* file, int index);
[[noreturn]] void NotEnoughRecordsForPredictionInBDFile(File* file);

// --- warnings under "-ActWarn" ---------------------------------------------------------------
void NotInUniqueRootPlan(Entity* activity, Tableau<BasicEntity*>* roots);
// activity may be null: the report then says that this specification is
// attached to several activities.
void SpecAttachedToSeveralInstructions(Entity* specification, Entity* activity, Tableau<BasicEntity*>* activities);
void ActivityWithoutOperationSpec(Entity* primitiveActivity);
void UpdateStatusFailedInLoop(C_StateId tested, Entity* activity, C_UpDown direction, Entity* origin);
void ActivityStillOpenAtSimulationEnd(Entity* activity);
// Lists the resourceEntity of each operated object that has one set.
void NonElementTransferActivityFromNotCapacitatedResource(Tableau<BasicEntity*>* operatedObjects);
void PermanentOperationWithMoreThanOneOperatedObject(Entity* operation);
void InterruptedAtActivityEndDate(int date, Entity* operation);
void InterruptedAtSimulationEndDate(int date, Entity* operation);

// --- warnings under "-RscWarn" ---------------------------------------------------------------
void CapacityCheckingOnDiscreteStateResource(Entity* resource);
void DiscreteStateCheckingOnCapacitatedResource(Entity* resource);
// operation is "immobilisation" or "mobilisation".
void BadStatusForMobilizationImmobilization(Entity* resource, const char* operation);

#endif
