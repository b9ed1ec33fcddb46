#ifndef ZK_ENTITY_INSTANCE_OS_H
#define ZK_ENTITY_INSTANCE_OS_H

// The output record of one entity instance: its name, creation and deletion
// clocks, its structure changes and one time series per recorded
// descriptor. The record outlives its entity (the entity's destructor only
// stamps the deletion clock) and belongs to its entity output
// specification, which deletes it at the end of the run.
//
// Ownership: the name and the time series are owned and freed by the
// destructor; the change items are owned too but deleted by the output
// specification before the record (they are written from the record).

#include "Liste.h"
#include "Tableau.h"

class ChangeStructureItem;
class DescTimeSeries;
class EntityOutputSpec;

class EntityInstanceOS {
public:
    // Empty name, deletion clock -9, no change, no series.
    EntityInstanceOS(int creationClock, EntityOutputSpec* owner);
    ~EntityInstanceOS();
    EntityInstanceOS(const EntityInstanceOS&) = delete;
    EntityInstanceOS& operator=(const EntityInstanceOS&) = delete;

    // --- identity and lifetime ---
    char* GetEntityInstanceName() const { return mpInstanceName; }
    void SetEntityInstanceName(const char* name); // keeps a copy
    int GetCreationClock() const { return mCreationClock; }
    int GetDeletionClock() const { return mDeletionClock; }
    void SetDeletionClock(int clock) { mDeletionClock = clock; }
    EntityOutputSpec* GetEntityOutputSpec() const { return mpOwner; }

    // --- recording (each takes the item over) ---
    void AddChangeComponentData(ChangeStructureItem* item) { mComponentChanges.push_back(item); }
    void AddChangeElementData(ChangeStructureItem* item) { mElementChanges.push_back(item); }
    void AddDescTimeSeries(DescTimeSeries* series) { mTimeSeries.push_back(series); }

    // --- queries (copies of the containers; the items are shared) ---
    Liste<ChangeStructureItem*> GetChangeComponentList() const { return mComponentChanges; }
    Liste<ChangeStructureItem*> GetChangeElementList() const { return mElementChanges; }
    Tableau<DescTimeSeries*> GetDescTimeSeriesTab() const { return mTimeSeries; }
    // Read-only views, for the writers.
    const Liste<ChangeStructureItem*>& ComponentChanges() const { return mComponentChanges; }
    const Liste<ChangeStructureItem*>& ElementChanges() const { return mElementChanges; }
    const Tableau<DescTimeSeries*>& TimeSeries() const { return mTimeSeries; }
    // 1 when one of the series records the descriptor of that name.
    int ExistsDTS(const char* descriptorName) const;

    // Deletes the change items (the output specification calls it before deleting
    // the record).
    void DeleteChangeItems();
    // Moves the time series and the change items of other into this record
    // (appended after its own); other keeps none. Used when an entity's
    // record is replaced by a fresh one, so that the descriptors that
    // already record into its series keep valid series.
    void TakeOverRecordsOf(EntityInstanceOS* other);

private:
    char* mpInstanceName;                          // owned; "" until the entity is named
    int mCreationClock;                            // clock of the (last) equipment
    int mDeletionClock = -9;                       // -9 while the entity exists
    Liste<ChangeStructureItem*> mComponentChanges; // in recording order
    Liste<ChangeStructureItem*> mElementChanges;   // in recording order
    Tableau<DescTimeSeries*> mTimeSeries;          // owned, in creation order
    EntityOutputSpec* mpOwner;                     // the output specification that owns the record
};

#endif
