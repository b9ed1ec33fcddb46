#include "activity/monitors/SpecificationMonitorBodies.h"

#include "activity/plans/PlanTypes.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/MetaClass.h"

namespace {

// Argument ids of a when-set hook: the int, string and entity candidates.
enum : int { CANDIDATE_INT = 31, CANDIDATE_STRING = 34, CANDIDATE_ENTITY = 35 };

const int kAttachedEntity = 30;

// The entity whose attribute the hook watches.
Entity* Watched(MonitorMethod* m)
{
    return static_cast<Entity*>(m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG)->DescribedEntity());
}

BasicEntity* LinkSpecification(MonitorMethod* m)
{
    BasicEntity* candidate = m->GetBasicEntityArgValue(CANDIDATE_ENTITY);
    if (candidate == nullptr)
        return nullptr;
    Entity* activity = Watched(m);
    auto* spec = static_cast<Entity*>(candidate);
    Tableau<BasicEntity*>* holders = spec->GetEntityTabVarValue(ZA_ACTIVITY_CONTAINER_LIST);
    if (holders != nullptr && !holders->empty())
        SpecAttachedToSeveralInstructions(spec, activity, holders);
    spec->AddEntityValueElement(ZA_ACTIVITY_CONTAINER_LIST, activity);
    return candidate;
}

// The activity's operation specification replaced by a new one, on which
// set writes the class id or name without its monitor.
template <class Set>
void ReplaceOperationSpecification(Entity* activity, Set set)
{
    if (BasicEntity* old = activity->GetBasicEntityVarValue(ZA_OPERATION_SPEC)) {
        C_DeleteEntity(old);
        activity->SetEntityVarValue(ZA_OPERATION_SPEC, nullptr);
    }
    auto* spec = new OperationSpecification();
    set(spec);
    activity->SetEntityVarValue(ZA_OPERATION_SPEC, spec);
}

// A class id and class name pair of the watched entity kept in step: the
// candidate id written, the pair's name (nameAttribute) becomes that class's
// name; the candidate name written, the pair's id (idAttribute) becomes its
// symbol. Each write goes without its monitor, so the pair does not loop.
int NameInStepWithId(MonitorMethod* m, int nameAttribute)
{
    int id = m->GetIntArgValue(CANDIDATE_INT);
    Watched(m)->SetStringVarValue(nameAttribute, GetClassName(id), 0);
    return id;
}

char* IdInStepWithName(MonitorMethod* m, int idAttribute)
{
    char* name = m->GetStringArgValue(CANDIDATE_STRING);
    Watched(m)->SetIntVarValue(idAttribute, GetClassSymbol(name), 0);
    return name;
}

} // namespace

BasicEntity* primitiveActivitySpecification_whenSetEntity_Body(MonitorMethod* m) { return LinkSpecification(m); }

BasicEntity* primitiveActivityOperationSpecification_whenSetEntity_Body(MonitorMethod* m)
{
    return LinkSpecification(m);
}

int primitiveActivityOperationClassId_whenSetInt_Body(MonitorMethod* m)
{
    int id = m->GetIntArgValue(CANDIDATE_INT);
    ReplaceOperationSpecification(Watched(m), [&](Entity* spec) {
        spec->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, id, 0);
    });
    return id;
}

char* primitiveActivityOperationClassName_whenSetString_Body(MonitorMethod* m)
{
    char* name = m->GetStringArgValue(CANDIDATE_STRING);
    ReplaceOperationSpecification(Watched(m), [&](Entity* spec) {
        spec->SetStringVarValue(ZA_SPEC_OPERATION_CLASS_NAME, name, 0);
    });
    return name;
}

int specificationReferenceClassId_whenSetInt_Body(MonitorMethod* m)
{
    return NameInStepWithId(m, ZA_REFERENCE_CLASS_NAME);
}

char* specificationReferenceClassName_whenSetString_Body(MonitorMethod* m)
{
    return IdInStepWithName(m, ZA_REFERENCE_CLASS_ID);
}

BasicEntity* specificationReferentEntity_whenSetEntity_Body(MonitorMethod* m)
{
    BasicEntity* candidate = m->GetBasicEntityArgValue(CANDIDATE_ENTITY);
    Watched(m)->GetEntitySpecConstValue(ZA_OBJECT_ENTITY_SPEC)->ReferentEntity(candidate);
    return candidate;
}

int specificationOperationClassId_whenSetInt_Body(MonitorMethod* m)
{
    return NameInStepWithId(m, ZA_SPEC_OPERATION_CLASS_NAME);
}

char* specificationOperationClassName_whenSetString_Body(MonitorMethod* m)
{
    return IdInStepWithName(m, ZA_SPEC_OPERATION_CLASS_ID);
}

BasicEntity* transferActivityInformation_whenSetEntity_Body(MonitorMethod* m)
{
    BasicEntity* candidate = m->GetBasicEntityArgValue(CANDIDATE_ENTITY);
    // Detaching the information (null) leaves nothing to link.
    if (candidate != nullptr)
        static_cast<Entity*>(candidate)->SetEntityConstValue(kAttachedEntity, Watched(m));
    return candidate;
}
