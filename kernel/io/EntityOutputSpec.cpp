/*
 * Gathers the output records of one class's instances and writes them out: structure changes as
 * lines of text, descriptor values through the writers. For each specification it selects,
 * DisplayAllOS writes the structure changes, then has the final values recorded again if a saved
 * writer keeps only those, then runs the saved writers. The specifications share one static list,
 * which the constructor joins and the destructor leaves; lookups by class name walk that list.
 * SetEntityStructureOS either creates the specification of a class or extends the one already
 * listed.
 */
#include "kernel/io/EntityOutputSpec.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/MultipleDescriptorOS.h"
#include "kernel/io/OutputFile.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/StructureRecord.h"

Liste<OutputSpec*> EntityOutputSpec::mpInstanceList;

// The class symbol is looked up from mpTargetClassName rather than from the parameter; this works
// because the base is initialised before the members.
EntityOutputSpec::EntityOutputSpec(char* className, TimeType timeType, int creationSaved, int componentSaved,
                                   int elementSaved, OutputFile* creationFile, OutputFile* componentFile,
                                   OutputFile* elementFile)
    : OutputSpec(className, timeType, ENTITY_OUTPUT_SPEC), mTargetClassId(GetClassSymbol(mpTargetClassName)),
      mIsCreationSaved(creationSaved), mIsChangeComponentSaved(componentSaved), mIsChangeElementSaved(elementSaved),
      mpCreationFile(creationFile), mpComponentFile(componentFile), mpElementFile(elementFile)
{
    mpInstanceList.push_back(this);
}

// The change items are deleted before their record, because the record's destructor leaves them
// alone and they can only be reached through it. Writers go through DeleteMultipleDescriptorOS
// instead of a plain delete, since the database kinds, for instance, have no virtual destructor
// and must be deleted as their own kind.
EntityOutputSpec::~EntityOutputSpec()
{
    for (Cell<EntityInstanceOS*>* c = mInstances.headCell(); c != nullptr; c = c->GetNextCell()) {
        c->GetItem()->DeleteChangeItems();
        delete c->GetItem();
    }
    for (Cell<DescriptorOS*>* c = mDescriptors.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
    for (Cell<MultipleDescriptorOS*>* c = mWriters.headCell(); c != nullptr; c = c->GetNextCell())
        DeleteMultipleDescriptorOS(c->GetItem());
    mpInstanceList.remove_first(this);
}

// Takes the record out of the list without deleting it, so the caller still has to dispose of it;
// answers false when the record is not listed.
bool EntityOutputSpec::RemoveInstanceData(EntityInstanceOS* record)
{
    // Entities are re-equipped at each level of their constructor chain,
    // right after their record was appended: searching from the end finds
    // it at once. A record appears at most once, so the last occurrence is
    // the first.
    for (Cell<EntityInstanceOS*>* c = mInstances.lastCell(); c != nullptr; c = c->GetPreviousCell()) {
        if (c->GetItem() == record) {
            // remove_current acts on the list's own cursor, so the cursor is saved, aimed at the
            // cell to remove, then put back. If it already stood on that cell it is set to null,
            // as restoring it would leave it on a removed cell.
            Cell<EntityInstanceOS*>* cursor = mInstances.get_currentCell();
            if (cursor == c)
                cursor = nullptr;
            mInstances.set_currentCell(c);
            mInstances.remove_current();
            mInstances.set_currentCell(cursor);
            return true;
        }
    }
    return false;
}

DescriptorOS* EntityOutputSpec::FindDescriptorOS(const char* name) const
{
    for (Cell<DescriptorOS*>* c = mDescriptors.headCell(); c != nullptr; c = c->GetNextCell()) {
        if (strcmp(c->GetItem()->GetDescName(), name) == 0)
            return c->GetItem();
    }
    return nullptr;
}

// When the name is already listed, d is neither stored nor deleted: it stays with the caller.
// Names therefore stay unique among the descriptors added here, and FindDescriptorOS has one
// possible answer for them.
void EntityOutputSpec::AddDescriptorOSIfNew(DescriptorOS* d)
{
    if (FindDescriptorOS(d->GetDescName()) == nullptr)
        mDescriptors.push_back(d);
}

// Both conditions must hold on the same specification: one that targets the class but does not
// save creations is passed over, and null is returned if no other fits.
EntityOutputSpec* EntityOutputSpec::GetCreationDateOS(const char* className)
{
    for (Cell<OutputSpec*>* c = mpInstanceList.headCell(); c != nullptr; c = c->GetNextCell()) {
        EntityOutputSpec* outputSpec = static_cast<EntityOutputSpec*>(c->GetItem());
        if (strcmp(outputSpec->TargetClassName(), className) == 0 && outputSpec->IsCreationSaved())
            return outputSpec;
    }
    return nullptr;
}

void EntityOutputSpec::DisplayAllOS(int classSymbol)
{
    Liste<OutputSpec*> specs = InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
        EntityOutputSpec* outputSpec = static_cast<EntityOutputSpec*>(c->GetItem());
        // A symbol below 3 selects every specification: 2 writes them all, while 3 writes only
        // those whose target class passes IsAncestorOf. The metaclass is checked first, so that
        // IsAncestorOf is not asked about a target class that has none.
        if (classSymbol < 3 ||
            (GetMetaClass(outputSpec->TargetClassId()) != nullptr && IsAncestorOf(classSymbol, outputSpec->TargetClassId())))
            outputSpec->DisplayChangesOneOS();
    }
}

void EntityOutputSpec::DisplayChangesOneOS()
{
    DisplayStructureChangesOneOS();
    DisplayDescValueChangesOneOS();
}

namespace {

// An output file of a saved kind, opened; null when the kind is not saved or
// has no file.
FILE* OpenIfSaved(int saved, OutputFile* file)
{
    // The returned stream doubles as the switch for its kind: when it is null, the writing loop
    // skips that kind and CloseIfOpen does nothing.
    if (!saved || file == nullptr)
        return nullptr;
    file->Open();
    return file->GetPhysicalFile();
}

// Tests the stream and not the file, so a kind that was not saved, or whose file is null, is never
// closed.
void CloseIfOpen(FILE* stream, OutputFile* file)
{
    if (stream != nullptr)
        file->Close();
}

} // namespace

namespace {

// Sets the descriptor's recording switch and sets its current value again
// through the entity's ordinary setter: a variable records its final value
// at the current clock (and runs its set-value monitor); a constant records
// nothing now.
void RefreshValue(DescriptedEntity* e, Descriptor* d)
{
    int id = d->ClassSymbol();
    bool variable = d->Subclass() == VARIABLE;
    // Recording is switched on before any setter runs, because the setter does the recording.
    // Descriptors of other types return here with their switch unchanged.
    switch (d->ClassType()) {
    case INT:
    case FLOAT:
    case DOUBLE:
    case STRING:
        d->IsRecorded(1);
        break;
    default:
        return;
    }
    // The value handed to the setter is the one just read; the call is made for its recording
    // effect, not to change the value.
    switch (d->ClassType()) {
    case INT:
        if (variable)
            e->SetIntVarValue(id, e->GetIntVarValue(id, 0));
        else
            e->SetIntConstValue(id, e->GetIntConstValue(id));
        break;
    case FLOAT:
        if (variable)
            e->SetFloatVarValue(id, e->GetFloatVarValue(id, 0));
        else
            e->SetFloatConstValue(id, e->GetFloatConstValue(id));
        break;
    case DOUBLE:
        if (variable)
            e->SetDoubleVarValue(id, e->GetDoubleVarValue(id, 0));
        else
            e->SetDoubleConstValue(id, e->GetDoubleConstValue(id));
        break;
    case STRING:
        // The text setters copy before they free, so the stored text may be
        // handed back to them.
        if (variable)
            e->SetStringVarValue(id, e->GetStringVarValue(id, 0));
        else
            e->SetStringConstValue(id, e->GetStringConstValue(id));
        break;
    default:
        break;
    }
}

// Final values of the instances still alive, for the saved writers that
// keep only those: every output descriptor of the output specification is
// refreshed on each living instance. The living entities are found by
// instance name among the target class's instances (the entity is
// registered in every class of its chain).
void RefreshFinalValues(EntityOutputSpec* outputSpec)
{
    // Only zero or non-zero matters. With no saved FINAL_VALUES writer the function returns before
    // touching an entity, so no setter or monitor runs for nothing.
    int finalWriters = 0;
    for (Cell<MultipleDescriptorOS*>* w = outputSpec->Writers().headCell(); w != nullptr; w = w->GetNextCell()) {
        if (w->GetItem()->IsSaved() && w->GetItem()->GetAllOrFinal() == FINAL_VALUES)
            ++finalWriters;
    }
    MetaClass* target = GetMetaClass(outputSpec->TargetClassId());
    if (finalWriters == 0 || target == nullptr)
        return;
    // One pass over the class's instances, then one lookup per record.
    std::unordered_map<std::string, BasicEntity*> living;
    const Tableau<BasicEntity*>& instances = target->Instances();
    // emplace keeps the first entity met under a name. If two living instances share one, the
    // later is left out and the records of both names lead to the first.
    for (int i = 0; i < instances.size(); ++i)
        living.emplace(instances[i]->InstanceName(), instances[i]);
    Liste<EntityInstanceOS*> records = outputSpec->GetInstancesData();
    for (Cell<EntityInstanceOS*>* r = records.headCell(); r != nullptr; r = r->GetNextCell()) {
        // The name is the only link from a record to its entity. A record whose entity is gone
        // normally finds nothing and keeps the values it has, but it would match a living instance
        // that bears the same name.
        auto found = living.find(r->GetItem()->GetEntityInstanceName());
        // The type test has to come before the cast below: an entity whose EntityType() is under 1
        // is not treated as a DescriptedEntity.
        if (found == living.end() || found->second->EntityType() < 1)
            continue;
        DescriptedEntity* e = static_cast<DescriptedEntity*>(found->second);
        // Once is enough: a second refresh at the same clock would replace
        // the same items with the same values.
        for (Cell<DescriptorOS*>* d = outputSpec->Descriptors().headCell(); d != nullptr; d = d->GetNextCell()) {
            Descriptor* descriptor = e->GetDescriptor(d->GetItem()->GetDescName());
            // An entity may lack a descriptor of that name; it is passed over and the others are
            // still refreshed.
            if (descriptor != nullptr)
                RefreshValue(e, descriptor);
        }
    }
}

} // namespace

// One pass over the records feeds up to three files, so each file is grouped by instance, in list
// order, and is not sorted by clock across instances.
void EntityOutputSpec::DisplayStructureChangesOneOS()
{
    FILE* creations = OpenIfSaved(mIsCreationSaved, mpCreationFile);
    FILE* components = OpenIfSaved(mIsChangeComponentSaved, mpComponentFile);
    FILE* elements = OpenIfSaved(mIsChangeElementSaved, mpElementFile);
    for (Cell<EntityInstanceOS*>* c = mInstances.headCell(); c != nullptr; c = c->GetNextCell()) {
        const EntityInstanceOS* record = c->GetItem();
        const char* name = record->GetEntityInstanceName();
        if (creations != nullptr) {
            fprintf(creations, "%s création à la date ", name);
            PrintDateFromClock(creations, record->GetCreationClock(), mTimeType);
            fputs("\n", creations);
        }
        if (components != nullptr) {
            const Liste<ChangeStructureItem*>& items = record->ComponentChanges();
            for (Cell<ChangeStructureItem*>* i = items.headCell(); i != nullptr; i = i->GetNextCell()) {
                const ChangeStructureItem* item = i->GetItem();
                // The resulting number picks the wording: 1 writes "ajout", 0 writes "retrait".
                // Both formats take the same three strings in the same order, which lets them
                // share one argument list; a change to one must be made to the other.
                fprintf(components,
                        item->GetResultingNumber() != 0 ? "%s ajout   composant %s (classe %s) date : "
                                                        : "%s retrait composant %s (classe %s) date : ",
                        name, item->GetInstanceName(), item->GetClassName());
                PrintDateFromClock(components, item->GetClock(), mTimeType);
                fputs("\n", components);
            }
        }
        if (elements != nullptr) {
            const Liste<ChangeStructureItem*>& items = record->ElementChanges();
            for (Cell<ChangeStructureItem*>* i = items.headCell(); i != nullptr; i = i->GetNextCell()) {
                const ChangeStructureItem* item = i->GetItem();
                // Unlike components, elements get one wording for both directions; the number
                // closing the line tells the outcome, as in " (-> 3)".
                fprintf(elements, "%s ajout/retrait élément %s (classe %s) date : ", name, item->GetInstanceName(),
                        item->GetClassName());
                PrintDateFromClock(elements, item->GetClock(), mTimeType);
                fprintf(elements, " (-> %d)\n", item->GetResultingNumber());
            }
        }
    }
    CloseIfOpen(creations, mpCreationFile);
    CloseIfOpen(components, mpComponentFile);
    CloseIfOpen(elements, mpElementFile);
}

void EntityOutputSpec::DisplayDescValueChangesOneOS()
{
    // Has to precede the loop: the writers show what the series hold, and this call adds the final
    // values to them.
    RefreshFinalValues(this);
    for (Cell<MultipleDescriptorOS*>* c = mWriters.headCell(); c != nullptr; c = c->GetNextCell()) {
        if (c->GetItem()->IsSaved())
            c->GetItem()->DisplayTimeSeries();
    }
}

void EntityOutputSpec::DisplayInstanceList()
{
    printf("\n");
    // Prints addresses only, to tell specifications apart while debugging; %p requires a void
    // pointer, hence the cast.
    for (Cell<OutputSpec*>* c = mpInstanceList.headCell(); c != nullptr; c = c->GetNextCell())
        printf("%p ", static_cast<void*>(c->GetItem()));
}

void EntityOutputSpec::DisplayInstanceListAddress()
{
    printf("%p", static_cast<void*>(&mpInstanceList));
}

// Keeps one specification per class name among those set up here. On an existing one, a zero flag
// leaves its kind as it was and its file name is ignored: flags 1, 0, 0 followed by 0, 1, 0 end
// with creations and components both saved, creations still in the first call's file.
OutputSpec* SetEntityStructureOS(const char* className, TimeType timeType, int creationSaved, int componentSaved,
                                 int elementSaved, const char* creationFileName, const char* componentFileName,
                                 const char* elementFileName, int mode)
{
    EntityOutputSpec* found = nullptr;
    Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr && found == nullptr; c = c->GetNextCell()) {
        if (strcmp(c->GetItem()->TargetClassName(), className) == 0)
            found = static_cast<EntityOutputSpec*>(c->GetItem());
    }
    if (found == nullptr) {
        // All three output files are requested whatever the flags, which are consulted only when
        // the changes are written. The class name is duplicated, so the specification does not
        // depend on the caller's text.
        return new EntityOutputSpec(strdup(className), timeType, creationSaved, componentSaved, elementSaved,
                                    NewConfiguredOutputFile(creationFileName, mode),
                                    NewConfiguredOutputFile(componentFileName, mode),
                                    NewConfiguredOutputFile(elementFileName, mode));
    }
    if (creationSaved) {
        found->IsCreationSaved(1);
        found->SetCreationOutputFile(NewConfiguredOutputFile(creationFileName, mode));
    }
    if (componentSaved) {
        found->IsChangeComponentSaved(1);
        found->SetChangeComponentOutputFile(NewConfiguredOutputFile(componentFileName, mode));
    }
    if (elementSaved) {
        found->IsChangeElementSaved(1);
        found->SetChangeElementOutputFile(NewConfiguredOutputFile(elementFileName, mode));
    }
    // There is one time type for all three kinds, so the latest call also decides how the dates of
    // kinds set up earlier are written, even when its flags are all zero.
    found->SetTimeType(timeType);
    return found;
}
