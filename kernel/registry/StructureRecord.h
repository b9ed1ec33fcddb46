#ifndef ZK_STRUCTURE_RECORD_H
#define ZK_STRUCTURE_RECORD_H

#include <initializer_list>

// Traces that changes of an entity's structure leave:
// - ChangeStructureItem: one component or element change, appended to the
//   entity's output record when an entity output specification asks for
//   those changes; the output specifications own the items and write them
//   at the end of the run.
// - The output equipment of an entity (its record and its three saved
//   flags), revised each time the entity is registered in a class.
// - The structure notices and graph declarations for the front end, written
//   only by libzk_ui (gZK_Interactive); libzk records the same changes and
//   writes no notice.
//
// BasicEntity calls the functions below from its registration and
// structure operations, handing them its own fields.

class BasicEntity;
class EntityInstanceOS;

class ChangeStructureItem {
public:
    // Keeps className by pointer (the metaclass's name) and a copy of
    // instanceName.
    ChangeStructureItem(const char* className, const char* instanceName, int clock, int resultingNumber);
    ~ChangeStructureItem();
    ChangeStructureItem(const ChangeStructureItem&) = delete;
    ChangeStructureItem& operator=(const ChangeStructureItem&) = delete;

    const char* GetClassName() const { return mpClassName; }
    const char* GetInstanceName() const { return mpInstanceName; }
    int GetClock() const { return mClock; }
    int GetResultingNumber() const { return mResultingNumber; }

private:
    const char* mpClassName; // borrowed: the class name of the component or element
    char* mpInstanceName;    // owned: its instance name at the time of the change
    int mClock;              // clock of the change
    int mResultingNumber;    // 1 plugged, 0 unplugged, or the number of elements after an addition
};

// The output equipment of one entity: the fields BasicEntity keeps for it.
struct EntityOutputEquipment {
    EntityInstanceOS** record; // the entity's output record (null: none)
    int* creationSaved;
    int* changeComponentSaved;
    int* changeElementSaved;
};

// Equips entity for the entity output specifications: for each
// specification in list order whose target class is installed and is the
// entity's class or one of its ancestors, the flags take the output
// specification's; a record that this specification holds is deleted and
// replaced by a fresh one (creation clock: the current clock); a record held
// by an earlier match stays. In libzk_ui, declares the plotted descriptors
// of each matching specification ("DRAW GRAPH" lines). Nothing when no
// entity output specification exists.
void EquipEntityForOutput(BasicEntity* entity, EntityOutputEquipment equipment);

// The clock that structure records are stamped with: the current
// simulation's, or, once the last simulation is deleted (an entity torn down
// after it), the clock that simulation ended on.
int StructureRecordClock();

// Appends to record a component change: component's class and name, the
// current clock, 1 plugged or 0 unplugged.
void RecordComponentChange(EntityInstanceOS* record, BasicEntity* component, int plugged);
// Appends to record an element addition: element's class and name, the
// current clock, the number of elements after the addition.
void RecordElementAddition(EntityInstanceOS* record, BasicEntity* element, int numberOfElements);

// The four structure notices.
enum StructureNoticeKind : int { COMPADD, COMPREM, ELEMADD, ELEMREM };

// libzk_ui, while the current simulation asks for the permanent structure:
// "\n", then "ANSWER PERMSTRUCTURE <KIND> {" owner " ; " item " | }\n", and
// for the additions "ANSWER STRUCTURE " and the item's structure word;
// flushed after each line. libzk writes nothing.
void StructureNotice(StructureNoticeKind kind, BasicEntity* owner, BasicEntity* item);
// Whether the construction of an entity leaves a trace now: the "-M" trace is
// on, an entity output specification may record it, or the front end is
// told of structure changes. A caller that builds entities only to read them
// and delete them may leave them unbuilt when this answers false, taking
// their instance numbers all the same (BasicEntity::SkipInstanceNumbers).
bool EntityConstructionObserved();
// The same for the construction of entities of the given classes only: an
// entity output specification records an entity of its target class or of
// a class below it, so one of another target leaves them untraced.
bool EntityConstructionObservedOf(std::initializer_list<int> classes);
// The notice lines themselves, whatever the build and the front end's
// request: a blank line, then the notice line, each flushed.
void WriteStructureNotice(StructureNoticeKind kind, BasicEntity* owner, BasicEntity* item);

#endif
