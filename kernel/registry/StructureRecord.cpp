/*
 * Turns structural changes of an entity into two kinds of trace: items appended to its output
 * record, and text lines on standard output for the front end. EquipEntityForOutput matches the
 * entity against the output specifications and creates the record that RecordComponentChange and
 * RecordElementAddition later append to, so it has to come first. Both stamp their items with
 * StructureRecordClock. The notices and the two construction queries share one condition: an
 * interactive build, a current simulation and a front end that wants structure updates.
 */
#include "kernel/registry/StructureRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/build/Build.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/frontend/FrontEnd.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/MultipleDescriptorOS.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

// A null instance name is stored as an empty string, because strdup needs a valid string to copy.
ChangeStructureItem::ChangeStructureItem(const char* className, const char* instanceName, int clock,
                                         int resultingNumber)
    : mpClassName(className), mpInstanceName(strdup(instanceName != nullptr ? instanceName : "")), mClock(clock),
      mResultingNumber(resultingNumber)
{
}

ChangeStructureItem::~ChangeStructureItem()
{
    // The name came from strdup, so it is released with free, not delete.
    free(mpInstanceName);
}

namespace {

// libzk_ui: one "DRAW GRAPH" line per output descriptor of each plotted
// writer of outputSpec, with the entity's name at this moment.
void DeclarePlottedDescriptors(BasicEntity* entity, EntityOutputSpec* outputSpec)
{
    const Liste<MultipleDescriptorOS*>& writers = outputSpec->Writers();
    for (Cell<MultipleDescriptorOS*>* w = writers.headCell(); w != nullptr; w = w->GetNextCell()) {
        MultipleDescriptorOS* writer = w->GetItem();
        if (!writer->IsPlotted())
            continue;
        const Liste<DescriptorOS*>& descriptors = writer->Descriptors();
        for (Cell<DescriptorOS*>* d = descriptors.headCell(); d != nullptr; d = d->GetNextCell()) {
            // The precision belongs to the pairing of descriptor and writer, so the participation
            // that names this writer decides it; 5 stays when none does.
            int precision = 5;
            Liste<MDescOSParticipation*> participations = d->GetItem()->GetMDescOSParticipationList();
            for (Cell<MDescOSParticipation*>* p = participations.headCell(); p != nullptr; p = p->GetNextCell()) {
                if (p->GetItem()->GetMDescOS() == writer) {
                    precision = p->GetItem()->GetPrecisionInMDescOS();
                    break;
                }
            }
            printf("DRAW GRAPH %s %s %d ", entity->InstanceName(), d->GetItem()->GetDescName(), precision);
            // The subclass test guards the cast below. A text file writer with line graphs gives,
            // for entity "pump", descriptor "level" and precision 3, "DRAW GRAPH pump level 3
            // LINE"; any other writer's line stops after the precision and a space.
            if (writer->GetSubClass() == MDESC_OS_TEXT_FILE) {
                int graphType = static_cast<OutputFileMDescOS*>(writer)->GetGraphType();
                fputs(graphType == GRAPH_POINTS ? "POINT" : graphType == GRAPH_LINES ? "LINE" : "", stdout);
            }
            fputs("\n", stdout);
            fflush(stdout);
        }
    }
}

} // namespace

void EquipEntityForOutput(BasicEntity* entity, EntityOutputEquipment equipment)
{
    if (!EntityOutputSpec::AreOutputSpec())
        return;
    Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
    int classId = entity->ClassSymbol();
    Tableau<int> ancestors = entity->AncestorIds();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
        EntityOutputSpec* outputSpec = static_cast<EntityOutputSpec*>(c->GetItem());
        int target = outputSpec->GetOutputSpecType() == ENTITY_OUTPUT_SPEC ? outputSpec->TargetClassId() : -9;
        if (GetMetaClass(target) == nullptr)
            continue;
        // position answers -9 for a value that is not in the table. With class 12, ancestors 3 and
        // 7 and target 7, the specification matches through the ancestor. Each match overwrites
        // the three flags, so the last one in the list decides them, even when the record belongs
        // to an earlier one.
        if (target != classId && ancestors.position(target) == -9)
            continue;
        *equipment.creationSaved = outputSpec->IsCreationSaved();
        *equipment.changeComponentSaved = outputSpec->IsChangeComponentSaved();
        *equipment.changeElementSaved = outputSpec->IsChangeElementSaved();
        // RemoveInstanceData tells whether this specification held the record. If it did, the
        // pointer is cleared so that the next test builds a replacement; if not, the record stays
        // and nothing is created.
        EntityInstanceOS* old = nullptr;
        if (*equipment.record != nullptr && outputSpec->RemoveInstanceData(*equipment.record)) {
            old = *equipment.record;
            *equipment.record = nullptr;
        }
        if (*equipment.record == nullptr) {
            EntityInstanceOS* fresh = new EntityInstanceOS(StructureRecordClock(), outputSpec);
            if (old != nullptr) {
                // The entity's descriptors may already record into the old
                // record's series: they move to the fresh record.
                fresh->TakeOverRecordsOf(old);
                // The old record can go only now: its specification has let go of it and its
                // series have moved.
                delete old;
            }
            outputSpec->AddInstanceData(fresh);
            *equipment.record = fresh;
        }
        // Done for each match at every call, even when the record was kept.
        if (gZK_Interactive)
            DeclarePlottedDescriptors(entity, outputSpec);
    }
}

int StructureRecordClock()
{
    return pCurrentSim != nullptr ? pCurrentSim->Clock() : gFinalClock;
}

void RecordComponentChange(EntityInstanceOS* record, BasicEntity* component, int plugged)
{
    // The record must not be null. The item copies the instance name now, so a later renaming does
    // not alter what was recorded.
    record->AddChangeComponentData(new ChangeStructureItem(component->ClassName(), component->InstanceName(),
                                                           StructureRecordClock(), plugged));
}

void RecordElementAddition(EntityInstanceOS* record, BasicEntity* element, int numberOfElements)
{
    record->AddChangeElementData(new ChangeStructureItem(element->ClassName(), element->InstanceName(),
                                                         StructureRecordClock(), numberOfElements));
}

void WriteStructureNotice(StructureNoticeKind kind, BasicEntity* owner, BasicEntity* item)
{
    // Indexed by kind, so the order must follow StructureNoticeKind: ELEMADD is 2 and picks the
    // third opening.
    static const char* const openings[] = {"ANSWER PERMSTRUCTURE COMPADD {", "ANSWER PERMSTRUCTURE COMPREM {",
                                           "ANSWER PERMSTRUCTURE ELEMADD {", "ANSWER PERMSTRUCTURE ELEMREM {"};
    fputs("\n", stdout);
    fflush(stdout);
    printf("%s%s%s%s%s}\n", openings[kind], owner->InstanceName(), minSep, item->InstanceName(), majSep);
    fflush(stdout);
}

bool EntityConstructionObserved()
{
    // pCurrentSim is tested before it is dereferenced, and the front end is consulted only in the
    // interactive build.
    return g_ZK_TraceNewDelMode != 0 || EntityOutputSpec::AreOutputSpec() != 0 ||
           (gZK_Interactive && pCurrentSim != nullptr && gZK_FrontEnd->isStructureUpdated(*pCurrentSim));
}

bool EntityConstructionObservedOf(std::initializer_list<int> classes)
{
    // These two conditions do not depend on the class, so they settle the answer before any target
    // is examined.
    if (g_ZK_TraceNewDelMode != 0 ||
        (gZK_Interactive && pCurrentSim != nullptr && gZK_FrontEnd->isStructureUpdated(*pCurrentSim)))
        return true;
    if (!EntityOutputSpec::AreOutputSpec())
        return false;
    // The targets EquipEntityForOutput would match.
    Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
        auto* outputSpec = static_cast<EntityOutputSpec*>(c->GetItem());
        int target = outputSpec->GetOutputSpecType() == ENTITY_OUTPUT_SPEC ? outputSpec->TargetClassId() : -9;
        if (GetMetaClass(target) == nullptr)
            continue;
        for (int k : classes) {
            MetaClass* m = GetMetaClass(k);
            // A class without metaclass counts as observed, since its descent cannot be checked;
            // the null test also protects the call after it. With target 7 and classes 4 and 9,
            // where only 9 descends from 7, the answer is true.
            if (k == target || m == nullptr || m->IsDescendantOf(target))
                return true;
        }
    }
    return false;
}

void StructureNotice(StructureNoticeKind kind, BasicEntity* owner, BasicEntity* item)
{
    // Only libzk_ui writes notices, and only while the front end asks for
    // the permanent structure.
    if (!gZK_Interactive || pCurrentSim == nullptr || !gZK_FrontEnd->isStructureUpdated(*pCurrentSim))
        return;
    // WriteStructureNotice tests nothing itself, so the conditions above are what keep libzk
    // silent.
    WriteStructureNotice(kind, owner, item);
    // An addition is followed by the added entity's full tree.
    if (kind == COMPADD || kind == ELEMADD)
        gZK_FrontEnd->sendAddedTree(*pCurrentSim, item);
}
