#ifndef ZK_ENTITY_OUTPUT_SPEC_H
#define ZK_ENTITY_OUTPUT_SPEC_H

// What a run records about the entities of one class and its descendants:
// their creations, component and element changes (each kind saved or not,
// with its own file) and, through its writers, the time series of some of
// their descriptors.
//
// Ownership: the output specification owns its instance records (with their change
// items and series), its output descriptors (with their participations) and
// its writers, and deletes them all with itself. The files belong to the
// file registry.

#include "Liste.h"
#include "kernel/io/OutputSpec.h"

class DescriptorOS;
class EntityInstanceOS;
class MultipleDescriptorOS;
class OutputFile;

class EntityOutputSpec : public OutputSpec {
public:
    // --- construction: takes className as its own; registers itself. The
    // target class id is the class symbol of the name (-9 when none). ---
    EntityOutputSpec(char* className, TimeType timeType, int creationSaved, int componentSaved, int elementSaved,
                     OutputFile* creationFile, OutputFile* componentFile, OutputFile* elementFile);
    // Deletes everything the output specification owns and deregisters it.
    ~EntityOutputSpec();

    // --- accessors ---
    int TargetClassId() const { return mTargetClassId; }
    int IsCreationSaved() const { return mIsCreationSaved; }
    void IsCreationSaved(int flag) { mIsCreationSaved = flag; }
    int IsChangeComponentSaved() const { return mIsChangeComponentSaved; }
    void IsChangeComponentSaved(int flag) { mIsChangeComponentSaved = flag; }
    int IsChangeElementSaved() const { return mIsChangeElementSaved; }
    void IsChangeElementSaved(int flag) { mIsChangeElementSaved = flag; }
    OutputFile* GetCreationOutputFile() const { return mpCreationFile; }
    OutputFile* GetChangeComponentOutputFile() const { return mpComponentFile; }
    OutputFile* GetChangeElementOutputFile() const { return mpElementFile; }
    void SetCreationOutputFile(OutputFile* f) { mpCreationFile = f; }
    void SetChangeComponentOutputFile(OutputFile* f) { mpComponentFile = f; }
    void SetChangeElementOutputFile(OutputFile* f) { mpElementFile = f; }

    // --- contents (copies of the lists; the items are shared) ---
    Liste<EntityInstanceOS*> GetInstancesData() const { return mInstances; }
    Liste<DescriptorOS*> GetDescriptorsData() const { return mDescriptors; }
    Liste<MultipleDescriptorOS*> GetMultipleDescriptorsData() const { return mWriters; }
    const Liste<EntityInstanceOS*>& Instances() const { return mInstances; }
    const Liste<DescriptorOS*>& Descriptors() const { return mDescriptors; }
    const Liste<MultipleDescriptorOS*>& Writers() const { return mWriters; }
    void AddInstanceData(EntityInstanceOS* record) { mInstances.push_back(record); }
    // Removes the record from the list (a record appears at most once); true
    // when it was there. The record is not deleted.
    bool RemoveInstanceData(EntityInstanceOS* record);
    // Appends d unless an output descriptor of the same name is there.
    void AddDescriptorOSIfNew(DescriptorOS* d);
    void AddMultipleDescriptorOS(MultipleDescriptorOS* w) { mWriters.push_back(w); }
    // The output descriptor of that name, or null.
    DescriptorOS* FindDescriptorOS(const char* name) const;

    // The first specification of that class name whose creations are saved,
    // or null.
    static EntityOutputSpec* GetCreationDateOS(const char* className);

    // --- writing ---
    // Writes every specification when classSymbol is below 3, otherwise
    // those whose target class descends from classSymbol.
    static void DisplayAllOS(int classSymbol);
    void DisplayChangesOneOS();
    // The creation, component-change and element-change files.
    void DisplayStructureChangesOneOS();
    // Final values of the living instances, then every saved writer's table.
    void DisplayDescValueChangesOneOS();

    // --- registry ---
    static Liste<OutputSpec*> InstanceList() { return mpInstanceList; }
    static int AreOutputSpec() { return mpInstanceList.empty() ? 0 : 1; }
    static void PushBackInstanceList(OutputSpec* outputSpec) { mpInstanceList.push_back(outputSpec); }
    static void EraseInstanceList() { mpInstanceList.erase(); }
    static void DisplayInstanceList();
    static void DisplayInstanceListAddress();

private:
    int mTargetClassId;                    // class symbol of the target name; -9 when none
    int mIsCreationSaved;                  // creations are written
    int mIsChangeComponentSaved;           // component changes are recorded and written
    int mIsChangeElementSaved;             // element changes are recorded and written
    OutputFile* mpCreationFile;            // borrowed; null: none
    OutputFile* mpComponentFile;           // borrowed; null: none
    OutputFile* mpElementFile;             // borrowed; null: none
    Liste<EntityInstanceOS*> mInstances;   // owned, in order of equipment
    Liste<DescriptorOS*> mDescriptors;     // owned, in order of first use
    Liste<MultipleDescriptorOS*> mWriters; // owned, in order of registration

    static Liste<OutputSpec*> mpInstanceList; // entity specifications, in construction order
};

// The entity specification of className, made or completed: each kind whose
// flag is set is switched on with an output file on its file name (created
// or emptied at once in mode NEW), and the date layout is set; kinds whose
// flag is 0 stay as they were. A new specification gets a file for each
// non-empty name.
OutputSpec* SetEntityStructureOS(const char* className, TimeType timeType, int creationSaved, int componentSaved,
                                 int elementSaved, const char* creationFileName, const char* componentFileName,
                                 const char* elementFileName, int mode);

#endif
