#ifndef ZA_DECISION_PROCESSES_H
#define ZA_DECISION_PROCESSES_H

// The layer's processes of the decision cycle and of resource availability,
// each a thin class over the kernel's DiscreteProcess or ContinuousProcess
// that fixes its class id, its class name, what it works on and the bodies
// its constructor installs:
//
//   id  class name                        base        works on
//   2   "updateSituationProcess"          discrete    the manager (component
//                                                     163 of the simulated
//                                                     entity), taken at
//                                                     construction
//   3   "makeInstructionListProcess"      discrete    the block given
//   4   "makeInstructionListProcess2"     discrete    the block given
//   5   "actInstructionListProcess"       discrete    class 37, the set given
//   7   "proceedOperationProcess"         continuous  class 71, the operation
//   8   "augmentPercentAchievedProcess"   discrete    class 71, the operation
//   9   "resourceImmobilizationProcess"   discrete    class 81, set by the poster
//   10  "resourceMobilizationProcess"     discrete    class 81, set by the poster
//
// (15, the buffered reading process, is ReadBufferizedDataFileProcess.h.)
//
// The constructors bind the bodies: those of processes 2 to 5 are the
// decision cycle's (DecisionCycle.h), that of 8 adds a step's progress
// (OperationProgression.h). Process 7 carries the start and one-step bodies
// of its operation's progression mode, none for a mode outside 0 to 3, and
// the stop body whatever the mode (OperationProgression.h). The two
// resource bodies are here.
//
// No class adds a field: the kernel copies and deletes them as their base.

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"

class DescriptedEntity;
class Entity;
class Operation;
class ProcessMethod;

class UpdateSituationProcess : public DiscreteProcess {
public:
    // Reads the manager from the current simulation's simulated entity:
    // both must exist (the kernel reports a missing one).
    UpdateSituationProcess();
};

class MakeInstructionListProcess : public DiscreteProcess {
public:
    explicit MakeInstructionListProcess(Entity* block);
};

class MakeInstructionListProcess2 : public DiscreteProcess {
public:
    explicit MakeInstructionListProcess2(Entity* block);
};

class ActInstructionListProcess : public DiscreteProcess {
public:
    explicit ActInstructionListProcess(DescriptedEntity* chosen);
};

class ProceedOperationProcess : public ContinuousProcess {
public:
    // The step is the operation's (Operation::GetStep).
    explicit ProceedOperationProcess(Operation* operation);
};

class AugmentOperationPercentAchievedProcess : public DiscreteProcess {
public:
    explicit AugmentOperationPercentAchievedProcess(Operation* operation);
};

class ResourceImmobilizationProcess : public DiscreteProcess {
public:
    ResourceImmobilizationProcess();
};

class ResourceMobilizationProcess : public DiscreteProcess {
public:
    ResourceMobilizationProcess();
};

// The resource bodies: availabilityStatus (156), read and written through
// its monitor, goes from 1 to 0 (immobilisation) or from 0 to 1
// (mobilisation); any other status is left as it is, with the warning
// BadStatusForMobilizationImmobilization under "-RscWarn".
void resourceImmobilizationProcess_execProcess_Body(ProcessMethod* m);
void resourceMobilizationProcess_execProcess_Body(ProcessMethod* m);

#endif
