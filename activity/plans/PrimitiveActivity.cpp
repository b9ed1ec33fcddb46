/*
 * Builds, empties and frees the leaf activities of a plan with what they own: allocation,
 * specifications and disjunction. The constructors register the instance, then add its attributes,
 * then attach the monitors that watch them. ReleaseAllocation has to run before
 * ClearSpecifications, because clearing drops the allocation pointer from which the release
 * starts. DeleteInDepth chains the release, the deletion of the specifications and the destructor,
 * which itself releases an activity still open at the end of the run. Several activities may share
 * a resource, so freeing one depends on the allocations of the others.
 */
#include "activity/plans/PrimitiveActivity.h"

#include <cstdio>
#include <unordered_set>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/Operation.h"
#include "activity/decision/OperationProgression.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/Specifications.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

namespace {

// "-M" lines: text then the address.
void TraceWithAddress(const char* text, const void* p)
{
    if (g_ZK_TraceNewDelMode) {
        fputs(text, stdout);
        ReportAddress(p);
    }
}

void TraceCopy(const char* text, const BasicEntity* copy, const BasicEntity* source)
{
    if (g_ZK_TraceNewDelMode) {
        fputs(text, stdout);
        fputs(copy->ClassName(), stdout);
        fputs(" ", stdout);
        ReportAddress(copy);
        fputs(" <- ", stdout);
        ReportAddress(source);
    }
}

// The entries of the entity table id of spec, taken out of it (the table
// is emptied) in order.
Tableau<BasicEntity*> TakeEntries(Entity* spec, int id)
{
    // The table belongs to spec, so its entries are copied before the clear. Callers can then
    // delete them without walking a table that still belongs to spec. A null table gives an empty
    // result.
    Tableau<BasicEntity*> entries;
    if (Tableau<BasicEntity*>* t = spec->GetEntityTabVarValue(id))
        entries = *t;
    spec->ClearEntityTabValues(id);
    return entries;
}

// Deletes each allocated set of spec's developed list, in order, with the
// entities it holds (the last first) when withElements; empties the list.
void DeleteDevelopedSets(Entity* spec, bool withElements)
{
    // The list is emptied before the first deletion, so spec no longer names a set that is being
    // deleted.
    Tableau<BasicEntity*> sets = TakeEntries(spec, ZA_DEVELOPPED_LIST);
    for (int i = 0; i < sets.size(); ++i) {
        if (withElements) {
            // A copy of the set's elements, so that the backward walk keeps its indexes whatever a
            // deletion does to the set's own table.
            Tableau<BasicEntity*> held = sets[i]->GetElementTab();
            for (int k = held.size() - 1; k >= 0; --k)
                C_DeleteEntity(held[k]);
        }
        C_DeleteEntity(sets[i]);
    }
}

// What an operated-object specification holds for the running activity:
// its developed sets (with the objects in them when its list to operate is
// empty), then the objects of its list to operate with their
// resourceEntityMemory.
void ClearOperatedObjects(Entity* spec)
{
    // This must be read before TakeEntries empties the list below. With two objects in the list to
    // operate, the developed sets are deleted without their contents and the loop deletes those
    // two objects. With an empty or null list, the loop has nothing to do and the objects go with
    // their sets. Objects are thus deleted by one of the two ways, not by both.
    Tableau<BasicEntity*>* toOperate = spec->GetEntityTabVarValue(ZA_LIST_TO_OPERATE);
    DeleteDevelopedSets(spec, toOperate == nullptr || toOperate->empty());
    Tableau<BasicEntity*> objects = TakeEntries(spec, ZA_LIST_TO_OPERATE);
    for (int i = 0; i < objects.size(); ++i) {
        // The memory is reached through the object, so it is fetched and deleted while the object
        // still exists. The engagement is given back before the deletion for the same reason.
        BasicEntity* memory = static_cast<Entity*>(objects[i])->GetBasicEntityConstValue(ZA_RESOURCE_ENTITY_MEMORY);
        ZA_DeleteInitialStateResource(memory);
        ZA_CountEngagement(objects[i], -1); // the list's engagement
        C_DeleteEntity(objects[i]);
    }
}

// The resources (but operations) named by the allocations installed on the
// primitive activities other than self.
std::unordered_set<BasicEntity*> ResourcesOfOtherAllocations(PrimitiveActivity* self)
{
    std::unordered_set<BasicEntity*> named;
    const Tableau<BasicEntity*>& activities = GetMetaClass(ZA_PRIMITIVE_ACTIVITY)->Instances();
    for (int i = 0; i < activities.size(); ++i) {
        auto* other = static_cast<Entity*>(activities[i]);
        // self is treated as if it had no allocation: otherwise its own resources would count as
        // named elsewhere and ReleaseAllocation would free none of them.
        auto* allocation = other == self ? nullptr
                                         : static_cast<InstructionAllocation*>(other->GetBasicEntityConstValue(ZA_ALLOCATION));
        if (allocation == nullptr)
            continue;
        // The extracted table is a new one owned by the caller; deleting it leaves the resources
        // themselves alone.
        Tableau<BasicEntity*>* resources = allocation->ExtractRscSetButOperation();
        for (int k = 0; k < resources->size(); ++k)
            named.insert((*resources)[k]);
        delete resources;
    }
    return named;
}

bool IsInMAXMode(BasicEntity* spec) { return spec != nullptr && SelectionModeOf(spec) == MAX; }

// The primitives at or below node, each once, in plan order.
void CollectPrimitives(Activity* node, Tableau<BasicEntity*>& into, std::unordered_set<Activity*>& met)
{
    // An activity may be reached through several mothers. The met set keeps the first visit, so a
    // primitive under two relations is listed once, at the place where the depth-first walk in son
    // order first finds it.
    if (node->IsPrimitive()) {
        if (met.insert(node).second)
            into.push_back(node);
        return;
    }
    for (int i = 0; i < node->NumberOfSons(); ++i)
        CollectPrimitives(node->Son(i), into, met);
}

} // namespace

// --- PrimitiveActivity ----------------------------------------------------------------------

PrimitiveActivity::PrimitiveActivity() : Activity()
{
    TraceWithAddress("\n+construction de l'instruction ", this);
    SetMetaClass(ZA_PRIMITIVE_ACTIVITY);
    AddInstanceToClass();
    AddSuperSetClassId(ZA_NON_PRIMITIVE_ACTIVITY);
    SetIntConstValue(ZA_TYPE_ATTRIBUTE, ZA_PRIMITIVE_ACTIVITY);

    AddConstantDescriptor(new NoOperationSpec(), 1);
    AddConstantDescriptor(new InvolvedIntQuantity(), 1);
    AddConstantDescriptor(new InvolvedFloatQuantity(), 1);
    AddConstantDescriptor(new AllocationAttribute(), 1);
    AddConstantDescriptor(new AllocationPriorityDegree());
    AddConstantDescriptor(new ViolatedConstraintTabAttribute(), 1);
    AddVariableDescriptor(new OperatedObjectSpecAttribute());
    AddVariableDescriptor(new OperationSpecAttribute());
    AddVariableDescriptor(new OperationClassId());
    AddVariableDescriptor(new OperationClassName());
    AddVariableDescriptor(new PerformerSpecAttribute());
    AddVariableDescriptor(new NbInvolvedEntities(), 1);
    AddVariableDescriptor(new AllocatedOperation(), 1);
    AddVariableDescriptor(new LastProceedOperationDate(), 1);
    AddVariableDescriptor(new GoalList());

    AddMethod(new SetUserOperationName());
    // Monitors are attached by attribute id, so these lines stay after the descriptors are added.
    // The operated-object and performer specifications share one monitor; the operation
    // specification has its own.
    PrimitiveActivitySpecificationMonitor->AttachToDescriptor(this, ZA_OPERATED_OBJECT_SPEC);
    PrimitiveActivityOperationSpecificationMonitor->AttachToDescriptor(this, ZA_OPERATION_SPEC);
    PrimitiveActivityOperationClassIdMonitor->AttachToDescriptor(this, ZA_SPEC_OPERATION_CLASS_ID);
    PrimitiveActivityOperationClassNameMonitor->AttachToDescriptor(this, ZA_SPEC_OPERATION_CLASS_NAME);
    PrimitiveActivitySpecificationMonitor->AttachToDescriptor(this, ZA_PERFORMER_SPEC);
    PrimitiveActivityGoalListMonitor->AttachToDescriptor(this, 174);
}

PrimitiveActivity::PrimitiveActivity(const PrimitiveActivity& source) : Activity(source)
{
    TraceCopy("\n++copy construction de ", this, &source);
}

PrimitiveActivity::~PrimitiveActivity()
{
    TraceWithAddress("\n-destruction de l'instruction ", this);
    DeleteOwnDisjunction(false);
    Simulation* sim = pCurrentSim;
    // With an end clock of 100, an open activity destroyed at 40 while events are pending is
    // neither reported nor released here; at 100, or once the agenda is empty, it is both. Without
    // a simulation the step is skipped. After DeleteInDepth the allocation is already null, so the
    // second release does nothing.
    if (sim != nullptr && (sim->Clock() >= sim->EndClock() || sim->IsEmptyAgendaEvents()) && IsOpen()) {
        ActivityStillOpenAtSimulationEnd(this);
        ReleaseAllocation();
    }
    RemoveFromValidationFromChain(this);
    // ResetDisjunctionInDepth passes over relations whose flag is not 1. The change has to reach
    // the mothers, or their disjunctions would keep alternatives derived from this activity.
    SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 1);
    PropagateSituationChangeToMothers();
}

void PrimitiveActivity::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-destruction profonde de l'instruction %x %s ", Low32(this), InstanceName());
    DeleteDisjunctionInDepth();
    // The release finds the allocation through the activity's attributes, so it comes before the
    // specifications and the activity itself are deleted.
    ReleaseAllocation();
    ForEachMother([&](Activity* m) { m->RemoveFromValidationFromChain(this); });
    DeleteSpecifications();
    // The activity must have been created with new, and nothing of it may be used after this line.
    delete this;
}

void PrimitiveActivity::ReleaseAllocation()
{
    auto* allocation = static_cast<InstructionAllocation*>(GetBasicEntityConstValue(ZA_ALLOCATION));
    if (allocation == nullptr)
        return;
    Tableau<BasicEntity*>* resources = allocation->ExtractRscSetButOperation();
    // Each resource once: an operated object may wrap a resource listed
    // beside it.
    Tableau<BasicEntity*> made;
    for (int i = 0; i < resources->size(); ++i) {
        BasicEntity* r = (*resources)[i];
        // Keeps non-null resources whose isPermanent is 0. For the extracted list A, B, A with B
        // permanent, made holds A alone, so A cannot be deleted twice.
        if (r != nullptr && r->IsInstanceOf(81) && static_cast<Entity*>(r)->GetIntConstValue(68) == 0)
            made.push_back_ifnew(r);
    }
    delete resources;
    // A resource made for a chosen alternative may be named by the
    // allocations of several of its activities: it is freed by the last of
    // them to let it go.
    if (!made.empty()) {
        // This scan visits the primitive activities of the whole model, so it is made only when
        // there is something to free. If another activity's allocation also names A, A survives
        // here and is freed when that activity releases its own allocation.
        std::unordered_set<BasicEntity*> namedElsewhere = ResourcesOfOtherAllocations(this);
        for (int i = 0; i < made.size(); ++i)
            if (namedElsewhere.count(made[i]) == 0)
                C_DeleteEntity(made[i]);
    }
    // The attribute is set to null before the allocation is deleted, so it is never left pointing
    // at a deleted object, and a second call returns at the null test above.
    SetEntityConstValue(ZA_ALLOCATION, nullptr);
    allocation->DeleteInDepth();
}

void PrimitiveActivity::ClearSpecifications()
{
    SetIntConstValue(ZA_INVOLVED_INT_QUANTITY, 0);
    SetFloatConstValue(ZA_INVOLVED_FLOAT_QUANTITY, 0.0f);
    // This drops the pointer without deleting the allocation. An allocation still installed at
    // this point could no longer be found by ReleaseAllocation.
    SetEntityConstValue(ZA_ALLOCATION, nullptr);
    SetIntVarValue(ZA_NB_INVOLVED_ENTITIES, 0);
    if (auto* objects = static_cast<Entity*>(GetBasicEntityVarValue(ZA_OPERATED_OBJECT_SPEC)))
        ClearOperatedObjects(objects);
    if (auto* operation = static_cast<Entity*>(GetBasicEntityVarValue(ZA_OPERATION_SPEC))) {
        // Outside an iteration the specification keeps its operation. Inside one, the reference is
        // dropped but the operation is not deleted here.
        if (IsIterated() != nullptr)
            operation->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, nullptr);
        DeleteDevelopedSets(operation, false);
    } else if (GetIntConstValue(ZA_NO_OPERATION_SPEC) != 1) {
        ActivityWithoutOperationSpec(this);
    }
    if (auto* performers = static_cast<Entity*>(GetBasicEntityVarValue(ZA_PERFORMER_SPEC)))
        DeleteDevelopedSets(performers, false);
}

void PrimitiveActivity::DeleteSpecifications()
{
    if (auto* objects = static_cast<Entity*>(GetBasicEntityVarValue(ZA_OPERATED_OBJECT_SPEC))) {
        ClearOperatedObjects(objects);
        C_DeleteEntity(objects);
        SetEntityVarValue(ZA_OPERATED_OBJECT_SPEC, nullptr);
    }
    if (auto* operation = static_cast<Entity*>(GetBasicEntityVarValue(ZA_OPERATION_SPEC))) {
        // The requirements are read from the operation specification, so they are taken out and
        // deleted before it.
        Tableau<BasicEntity*> required = TakeEntries(operation, ZA_REQUIRED_RESOURCES);
        for (int i = 0; i < required.size(); ++i)
            C_DeleteEntity(required[i]);
        C_DeleteEntity(operation);
        SetEntityVarValue(ZA_OPERATION_SPEC, nullptr);
    }
    if (auto* performers = static_cast<Entity*>(GetBasicEntityVarValue(ZA_PERFORMER_SPEC))) {
        DeleteDevelopedSets(performers, false);
        C_DeleteEntity(performers);
        SetEntityVarValue(ZA_PERFORMER_SPEC, nullptr);
    }
}

Tableau<BasicEntity*>* PrimitiveActivity::GetMAXSpecTab()
{
    auto* specs = new Tableau<BasicEntity*>();
    for (int id : {ZA_PERFORMER_SPEC, ZA_OPERATED_OBJECT_SPEC}) {
        BasicEntity* spec = GetBasicEntityVarValue(id);
        if (IsInMAXMode(spec))
            specs->push_back(spec);
    }
    return specs;
}

BasicEntity* PrimitiveActivity::GetFirstMAXSpec()
{
    // Same order as GetMAXSpecTab: when that table is not empty, its first entry is what this
    // returns. The operation's requirements are looked at only when neither of these two
    // specifications is in MAX mode.
    for (int id : {ZA_PERFORMER_SPEC, ZA_OPERATED_OBJECT_SPEC}) {
        BasicEntity* spec = GetBasicEntityVarValue(id);
        if (IsInMAXMode(spec))
            return spec;
    }
    auto* operation = static_cast<Entity*>(GetBasicEntityVarValue(ZA_OPERATION_SPEC));
    if (operation == nullptr)
        return nullptr;
    Tableau<BasicEntity*>* required = operation->GetEntityTabVarValue(ZA_REQUIRED_RESOURCES);
    for (int i = 0; required != nullptr && i < required->size(); ++i)
        if (IsInMAXMode((*required)[i]))
            return (*required)[i];
    return nullptr;
}

Entity* PrimitiveActivity::GetAllocatedOperation()
{
    return static_cast<Entity*>(GetBasicEntityVarValue(ZA_ALLOCATED_OPERATION));
}

bool PrimitiveActivity::IsAllocatedOperationPermanent()
{
    Operation* operation = ZA_OperationOf(this);
    return operation != nullptr && operation->IsPermanent() == 1;
}

// --- the model's set-up ----------------------------------------------------------------------

void Activity::AssignOperatedObjectToEachPrimitive(BasicEntity* object)
{
    // Called on a primitive, this collects just that primitive; called on a relation, it collects
    // the primitives at any depth below it.
    Tableau<BasicEntity*> primitives;
    std::unordered_set<Activity*> met;
    CollectPrimitives(this, primitives, met);
    for (int i = 0; i < primitives.size(); ++i) {
        auto* p = static_cast<PrimitiveActivity*>(primitives[i]);
        auto* spec = static_cast<Entity*>(p->GetBasicEntityVarValue(ZA_OPERATED_OBJECT_SPEC));
        if (spec == nullptr) {
            spec = new OperatedObjectSpecification();
            // Setting the attribute hands the new specification to the activity, which later
            // deletes it in DeleteSpecifications.
            p->SetEntityVarValue(ZA_OPERATED_OBJECT_SPEC, spec);
        }
        Tableau<BasicEntity*>* listed = spec->GetEntityTabVarValue(ZA_SPEC_PRE_EXPANDED_LIST);
        // A null list counts as empty. The first call leaves one object in the list of each
        // primitive, so a second call on the same node reaches EndRun at the first primitive.
        if (listed != nullptr && !listed->empty()) {
            printf("\n!!! situation inattendue : la liste des objets opérés de '%s'\n!!! n'est pas vide.\n",
                   p->InstanceName());
            EndRun();
        }
        // The same object is put in all the lists; no copy is made for each primitive.
        spec->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, object);
    }
}

// --- TransferActivity ---------------------------------------------------------------------------

TransferActivity::TransferActivity() : PrimitiveActivity()
{
    TraceWithAddress("\n+construction de l'instruction de transfert ", this);
    // The base constructor has already registered the instance as a primitive and set
    // typeAttribute to 12. These lines add it to the transfer class and replace the type by 13, so
    // a test of typeAttribute against 12 alone does not match a transfer.
    SetMetaClass(ZA_TRANSFER_ACTIVITY);
    AddInstanceToClass();
    SetIntConstValue(ZA_TYPE_ATTRIBUTE, ZA_TRANSFER_ACTIVITY);
    AddVariableDescriptor(new DestinationSpecAttribute());
    AddVariableDescriptor(new TransferInformationAttribute());
    TransferActivityInformationMonitor->AttachToDescriptor(this, 229);
}

TransferActivity::TransferActivity(const TransferActivity& source) : PrimitiveActivity(source)
{
    // In trace mode, copying a transfer writes two entries: the primitive's copy constructor
    // writes its own first, then this one follows.
    TraceCopy("\n++copy construction de l'instruction de transfert ", this, &source);
}

// Adds just the trace: the primitive's destructor runs next and does the clean-up.
TransferActivity::~TransferActivity() { TraceWithAddress("\n-destruction de l'instruction de transfert ", this); }
