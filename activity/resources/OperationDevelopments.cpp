// Developments of the operation specification (62) and of the
// operation-resource specification (64): the operation an activity runs,
// and the resources that operation requires, scaled by its performers'
// power when a requirement says so.

#include <cstdio>
#include <string>
#include <unordered_map>

#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/Resource.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/SelectionModes.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"

namespace {

const int kTransferActivity = 13;
const int kAllocatedOperationSet = 57;

// An operation class a transfer activity accepts: the operation itself,
// or a transfer operation (76 to 78) or one below them.
bool IsTransferOperationClass(int c)
{
    if (c == ZA_OPERATION)
        return true;
    for (int t : {ZA_UNIT_TRANSFER_OPERATION, ZA_INT_QUANTITY_TRANSFER_OPERATION, ZA_FLOAT_QUANTITY_TRANSFER_OPERATION}) {
        if (c == t || IsAncestorOf(t, c))
            return true;
    }
    return false;
}

bool IsAllocatedOperationSet(BasicEntity* s)
{
    int c = s->ClassId();
    return c == kAllocatedOperationSet || IsAncestorOf(kAllocatedOperationSet, c);
}

void SetFailure(Entity* spec) { spec->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 1); }

// --- what the given operation says -------------------------------------------------------------
// An operation given to an operation specification (by the layer's file or
// the model) states its name, step and speed. An iterated activity drops its
// operation at each closing and the next round's operation comes new from
// the class, so each operation specification keeps what its given operation
// said, recorded the first time it serves it, and gives it to every
// operation it makes. Keyed by operation specification, with its instance number: an
// entry left by a deleted one is recognised when another comes at its
// address.

// The speeds of the granulated operations: int (unit, int quantity) or float
// (float quantity, time).
struct SpeedSlot {
    int id;
    bool isFloat;
};
const SpeedSlot kSpeedSlots[] = {
    {ZA_UNIT_SPEED, false}, {ZA_INT_QUANTITY_SPEED, false}, {ZA_FLOAT_QUANTITY_SPEED, true}, {ZA_TIME_SPEED, true}};

struct GivenOperation {
    int specNumber;     // the operation specification's instance number
    int classSymbol;    // the operation's class: its settings fit that class only
    std::string name;   // empty: none given
    int step;
    int speedId;        // -9: the class has no speed
    int intSpeed;
    float floatSpeed;
};

std::unordered_map<const Entity*, GivenOperation>& GivenOperations()
{
    static std::unordered_map<const Entity*, GivenOperation> given;
    return given;
}

bool Has(Entity* e, int id) { return e->GetConstantDescriptorPosition(id) >= 0; }

// The name given to o; empty when it bears the one the kernel makes up
// (its class's name and its instance number), which each operation has of
// its own.
std::string GivenName(Entity* o)
{
    std::string name = o->InstanceName() != nullptr ? o->InstanceName() : "";
    return name == std::string(o->ClassName()) + "_" + std::to_string(o->InstanceNumber()) ? "" : name;
}

void RecordGiven(const Entity* spec, Entity* o)
{
    auto at = GivenOperations().find(spec);
    if (at != GivenOperations().end() && at->second.specNumber == spec->InstanceNumber())
        return;
    GivenOperation g{spec->InstanceNumber(), o->ClassSymbol(), GivenName(o),
                     Has(o, ZA_STEP) ? o->GetIntConstValue(ZA_STEP) : 1, -9, 0, 0.0f};
    for (const SpeedSlot& s : kSpeedSlots)
        if (g.speedId < 0 && Has(o, s.id)) {
            g.speedId = s.id;
            if (s.isFloat)
                g.floatSpeed = o->GetFloatConstValue(s.id);
            else
                g.intSpeed = o->GetIntConstValue(s.id);
        }
    GivenOperations()[spec] = g;
}

void ApplyGiven(const Entity* spec, Entity* o)
{
    auto at = GivenOperations().find(spec);
    if (at == GivenOperations().end() || at->second.specNumber != spec->InstanceNumber())
        return;
    const GivenOperation& g = at->second;
    if (g.classSymbol != o->ClassSymbol())
        return;
    if (!g.name.empty())
        o->SetInstanceName(g.name.c_str());
    if (Has(o, ZA_STEP))
        o->SetIntConstValue(ZA_STEP, g.step);
    for (const SpeedSlot& s : kSpeedSlots)
        if (s.id == g.speedId) {
            if (s.isFloat)
                o->SetFloatConstValue(s.id, g.floatSpeed);
            else
                o->SetIntConstValue(s.id, g.intSpeed);
        }
}

} // namespace

void ZA_ForgetGivenOperations()
{
    GivenOperations().clear();
}

// --- OperationSpecification -------------------------------------------------------------------

void OperationSpecification::DevelopOperation()
{
    Tableau<BasicEntity*>* holders = GetEntityTabVarValue(ZA_ACTIVITY_CONTAINER_LIST);
    Activity* activity = nullptr;
    if (holders != nullptr && holders->size() >= 2) {
        SpecAttachedToSeveralInstructions(this, nullptr, holders);
    } else {
        Tableau<BasicEntity*> none;
        Tableau<BasicEntity*>& list = holders != nullptr ? *holders : none;
        try {
            activity = static_cast<Activity*>(list[0]);
        } catch (int code) {
            TabIndexOutOfRange(code, "OperationSpecification::DevelopOperation", list, 0, false);
        }
    }

    auto* operation = static_cast<Entity*>(GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    if (operation != nullptr) {
        RecordGiven(this, operation);
        // Detached from the alternatives it was installed in, last first.
        Tableau<BasicEntity*> sets = operation->GetSuperSetTab();
        for (int i = sets.size() - 1; i >= 0; --i) {
            if (IsAllocatedOperationSet(sets[i]))
                sets[i]->RemoveElement(operation);
        }
    } else {
        int classId = GetOperationClassId();
        const char* name = GetStringVarValue(ZA_SPEC_OPERATION_CLASS_NAME);
        if (name != nullptr && name[0] != '\0')
            operation = zk_hooks::NewEntity(name);
        else
            operation = zk_hooks::NewEntity(classId);
        // A model factory that makes nothing for the class leaves the
        // specification without a usable class.
        if (operation == nullptr)
            NoInformationForOperationClass(this, GetClassName(classId));
        if (activity != nullptr && activity->Type() == kTransferActivity && !IsTransferOperationClass(classId))
            TransferActivityAssignedWithNotTransferOperation(activity, classId);
        ApplyGiven(this, operation);
        SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, operation);
    }
    operation->SetEntityVarValue(ZA_INSTRUCTION_CONTAINER, activity);
    operation->SetEntityConstValue(ZA_OPERATION_SPEC_CONTAINER, this);
}

int OperationSpecification::ExistsOperationResourceRequisition()
{
    auto* operation = static_cast<Entity*>(GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    if (operation == nullptr)
        return 0;
    Tableau<BasicEntity*>* required = operation->GetEntityTabVarValue(ZA_OPERATION_REQUIRED_RESOURCES);
    return required != nullptr && !required->empty() ? 1 : 0;
}

int OperationSpecification::ImpliesNonVoidDeveloppedList()
{
    auto* operation = static_cast<Entity*>(GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    if (operation == nullptr)
        return 0;
    Tableau<BasicEntity*>* required = operation->GetEntityTabVarValue(ZA_OPERATION_REQUIRED_RESOURCES);
    for (int i = 0; required != nullptr && i < required->size(); ++i) {
        auto* r = static_cast<Entity*>((*required)[i]);
        int mode = r->GetIntConstValue(ZA_SELECTOR_FCT_ID);
        if ((mode == ANYONE || mode == SETS) && r->GetIntConstValue(ZA_SELECTOR_FCT_ARG) > 0)
            return 1;
    }
    return 0;
}

Tableau<BasicEntity*>* OperationSpecification::DevelopResourceSpec(OperationResourceSpecification* requirement,
                                                                   Tableau<BasicEntity*>* performers)
{
    auto* operation = static_cast<Operation*>(GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    requirement->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
    ZA_CandidateTables* development = requirement->ReturnDevelopment(performers, operation);
    if (requirement->GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 1) {
        SetFailure(this);
        depth_delete(development);
        return new Tableau<BasicEntity*>();
    }
    return WrapInSets(development, 55);
}

void OperationSpecification::DevelopResourceSpecList(Tableau<BasicEntity*>* performers)
{
    auto* operation = static_cast<Operation*>(GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    if (operation == nullptr)
        return;
    Tableau<BasicEntity*>* required = operation->GetEntityTabVarValue(ZA_OPERATION_REQUIRED_RESOURCES);
    SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
    auto* product = new ZA_CandidateTables();
    for (int i = 0; required != nullptr && i < required->size(); ++i) {
        auto* requirement = static_cast<OperationResourceSpecification*>((*required)[i]);
        requirement->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
        ZA_CandidateTables* development = requirement->ReturnDevelopment(performers, operation);
        if (requirement->GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 1) {
            SetFailure(this);
            depth_delete(development);
            break;
        }
        // Each combination: the earlier requirements' resources first.
        ZA_CandidateTables* next = combine_nn(*product, *development);
        depth_delete(product);
        depth_delete(development);
        product = next;
    }
    DeleteDevelopedSets(this);
    if (GetIntConstValue(ZA_DEVELOPMENT_FAILURE) != 1) {
        AppendDevelopedSets(this, WrapInSets(product, 55));
    } else {
        depth_delete(product);
    }
}

// --- OperationResourceSpecification -----------------------------------------------------------

namespace {

bool IsAggregate(BasicEntity* e) { return (C_KindsOf(e) & (C_KIND_HOMOGENEOUS_AGGREGATE | C_KIND_HETEROGENEOUS_AGGREGATE)) != 0; }

// The performers' total power: a member listed after an aggregate that
// holds it (at any depth) does not count again.
float TotalPower(Tableau<BasicEntity*>* performers)
{
    float total = 0.0f;
    for (int i = 0; performers != nullptr && i < performers->size(); ++i) {
        auto* p = static_cast<Entity*>((*performers)[i]);
        bool counted = false;
        Tableau<BasicEntity*> containers;
        bool containersRead = false;
        for (int j = 0; j < i && !counted; ++j) {
            BasicEntity* q = (*performers)[j];
            if (!IsAggregate(q))
                continue;
            if (!containersRead) {
                containers = p->GetContainerTab(81);
                containersRead = true;
            }
            counted = containers.position(q) != -9;
        }
        if (!counted)
            total += p->GetFloatValue(ZA_POWER);
    }
    return total;
}

bool IsAvailable(BasicEntity* e) { return static_cast<Resource*>(e)->IsTimeAndStateAvailable() == 1; }

} // namespace

ZA_CandidateTables* OperationResourceSpecification::ReturnDevelopment(Tableau<BasicEntity*>* performers, Operation* op)
{
    float power = TotalPower(performers);
    int proportional = GetIntConstValue(ZA_PROPORTIONALITY_MODE) == PROPORTIONAL;

    Tableau<BasicEntity*> candidates;
    Tableau<BasicEntity*>* preExpanded = GetEntityTabVarValue(ZA_SPEC_PRE_EXPANDED_LIST);
    if (preExpanded != nullptr && !preExpanded->empty()) {
        candidates = *preExpanded;
    } else {
        EntitySpec* spec = GetEntitySpecConstValue(ZA_RESOURCE_ENTITY_SPEC);
        if (spec == nullptr)
            NullEntitySpecInOperationResourceSpec(this);
        SetResourceReferenceClass(this, spec, NoInformationForOperationResourceClass);
        spec->ReferentEntity(op);
        spec->Expand();
        candidates = *spec->GetExpansion();
    }
    int c = candidates.size();

    // Screened from the last candidate to the first, so that the survivors
    // keep the candidates' order.
    Tableau<BasicEntity*> available;
    for (int i = c - 1; i >= 0; --i) {
        BasicEntity* r = candidates[i];
        if (IsAvailable(r))
            available.push_front(r);
        else if (static_cast<Entity*>(r)->GetIntValue(68) == 0)
            C_DeleteEntity(r);
    }

    int scale = proportional ? static_cast<int>(power) : 1;
    int n = GetIntConstValue(ZA_SELECTOR_FCT_ARG);
    switch (GetIntConstValue(ZA_SELECTOR_FCT_ID)) {
    case ANYONE: return MakeDisjunctionByANYONE(&available, n * scale);
    case MAX:
        if (proportional)
            BadProportionalityMode(op, PROPORTIONAL, "MAX");
        return MakeDisjunctionByMAX(&available);
    case ALL:
        if (proportional)
            BadProportionalityMode(op, PROPORTIONAL, "ALL");
        if (available.size() != c) {
            SetFailure(this);
            return new ZA_CandidateTables();
        }
        return MakeDisjunctionByALL(&available);
    case DISJ: return MakeDisjunctionByDISJ(&available, scale);
    case SETS: return MakeDisjunctionBySETS(&available, n * scale);
    default: UnhandledSelectionMode(this, GetIntConstValue(ZA_SELECTOR_FCT_ID));
    }
}

ZA_CandidateTables* OperationResourceSpecification::MakeDisjunctionByANYONE(Tableau<BasicEntity*>* resources, int n)
{
    return SelectSubsetsOrFail(this, resources, n);
}

ZA_CandidateTables* OperationResourceSpecification::MakeDisjunctionByMAX(Tableau<BasicEntity*>* resources)
{
    return SelectWhole(resources);
}

ZA_CandidateTables* OperationResourceSpecification::MakeDisjunctionByALL(Tableau<BasicEntity*>* resources)
{
    return SelectWhole(resources);
}

ZA_CandidateTables* OperationResourceSpecification::MakeDisjunctionByDISJ(Tableau<BasicEntity*>* resources, int k)
{
    return MakeDisjunctionByANYONE(resources, k);
}

ZA_CandidateTables* OperationResourceSpecification::MakeDisjunctionBySETS(Tableau<BasicEntity*>* resources, int n)
{
    return FailWhenNone(this, SelectSpread(resources, n));
}
