/*
 * Ties an output writer to the class and descriptors it writes, then turns the time series
 * recorded for instances into table rows. RegisterEntityOS comes first: it sets
 * mpEntityOutputSpec, which AddDescriptorOS and NoRecordedInstanceNotice dereference.
 * AddDescriptorOS fills mDescriptors, TableColumns resolves that list against one instance, and
 * ForEachRow uses the resulting columns to merge each instance's series by clock and pass the rows
 * to a callback.
 */
#include "kernel/io/MultipleDescriptorOS.h"

#include <cstdio>
#include <cstring>

#include "kernel/engine/Simulation.h"
#include "kernel/io/DatabaseMDescOS.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/OutputReporters.h"

MultipleDescriptorOS::MultipleDescriptorOS(TimeType timeType, int plotted, int recorded, int saved, int allOrEnd)
    : mTimeType(timeType), mAllOrEnd(allOrEnd), mIsPlotted(plotted), mIsRecorded(recorded), mIsSaved(saved)
{
}

MultipleDescriptorOS::MultipleDescriptorOS(int plotted, int recorded, int saved)
    : MultipleDescriptorOS(0, plotted, recorded, saved, ALL_VALUES)
{
}

MultipleDescriptorOS::~MultipleDescriptorOS() = default;

// An exact class name match reuses the existing specification, so several writers can share it;
// otherwise a new one is made.
void MultipleDescriptorOS::RegisterEntityOS(const char* className)
{
    int classId = GetClassSymbol(className);
    Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
        EntityOutputSpec* outputSpec = static_cast<EntityOutputSpec*>(c->GetItem());
        if (strcmp(outputSpec->TargetClassName(), className) == 0) {
            outputSpec->AddMultipleDescriptorOS(this);
            mpEntityOutputSpec = outputSpec;
            return;
        }
        int specId = outputSpec->TargetClassId();
        // Tested both ways, so a specification on an ancestor or on a descendant is reported. The
        // search then goes on, as an exact match may still follow.
        if (IsDescendantOf(classId, specId) || IsDescendantOf(specId, classId))
            OverSpecificationOnParentClass(className, outputSpec->TargetClassName());
    }
    EntityOutputSpec* outputSpec = new EntityOutputSpec(strdup(className), 0, 0, 0, 0, nullptr, nullptr, nullptr);
    outputSpec->AddMultipleDescriptorOS(this);
    mpEntityOutputSpec = outputSpec;
}

// The descriptor record is looked up before one is made, so writers of the same class share it.
// The decimals go into a participation because they may differ from one writer to another.
void MultipleDescriptorOS::AddDescriptorOS(const char* descriptorName, int decimals)
{
    MDescOSParticipation* participation = new MDescOSParticipation(this, decimals);
    DescriptorOS* d = mpEntityOutputSpec->FindDescriptorOS(descriptorName);
    if (d == nullptr) {
        d = new DescriptorOS(strdup(descriptorName));
        mpEntityOutputSpec->AddDescriptorOSIfNew(d);
    }
    d->AddMDescOSParticipation(participation);
    mDescriptors.push_back(d);
}

// Columns keep the order of mDescriptors. A descriptor with no series in the first instance gets
// no column, so there may be fewer columns than descriptors; first must not be null.
std::vector<TableColumn> MultipleDescriptorOS::TableColumns(const EntityInstanceOS* first) const
{
    std::vector<TableColumn> columns;
    const Tableau<DescTimeSeries*>& table = first->TimeSeries();
    for (Cell<DescriptorOS*>* c = mDescriptors.headCell(); c != nullptr; c = c->GetNextCell()) {
        DescriptorOS* d = c->GetItem();
        int position = -1;
        for (int i = 0; i < table.size() && position < 0; ++i) {
            if (table[i]->GetDescriptorOS() == d)
                position = i;
        }
        if (position < 0)
            continue;
        // Stays 0 when no participation names this writer.
        int decimals = 0;
        Liste<MDescOSParticipation*> participations = d->GetMDescOSParticipationList();
        for (Cell<MDescOSParticipation*>* p = participations.headCell(); p != nullptr; p = p->GetNextCell()) {
            if (p->GetItem()->GetMDescOS() == this) {
                decimals = p->GetItem()->GetPrecisionInMDescOS();
                break;
            }
        }
        columns.push_back(TableColumn{d, position, decimals});
    }
    return columns;
}

namespace {

// A column's state while one instance is walked.
struct ColumnCursor {
    const DescTimeSeries* series;  // the instance's series, or null
    size_t next;                   // index of the next item of the series
    const ClockValueItem* pending; // item waiting for its row, or null
};

// The series of a column in an instance's table: the one at the column's
// position when it records that descriptor, else the first that does.
const DescTimeSeries* SeriesOf(const EntityInstanceOS* record, const TableColumn& column)
{
    const Tableau<DescTimeSeries*>& table = record->TimeSeries();
    // The position comes from another instance's table, which may be longer or ordered
    // differently, hence the size test before the access.
    if (column.position < table.size() && table[column.position]->GetDescriptorOS() == column.descriptor)
        return table[column.position];
    for (int i = 0; i < table.size(); ++i) {
        if (table[i]->GetDescriptorOS() == column.descriptor)
            return table[i];
    }
    return nullptr;
}

} // namespace

// Merges the series of each instance by clock. With A at clocks 1 and 3 and B at 1 and 2, the rows
// are 1 (A1, B1), 2 (A1, B2) and 3 (A3, B2). Clocks rise from row to row only if they do so within
// each series.
void MultipleDescriptorOS::ForEachRow(const Liste<EntityInstanceOS*>& records,
                                      const std::vector<TableColumn>& columns,
                                      const std::function<void(const TableRow&)>& row,
                                      const std::function<void(const EntityInstanceOS*)>& instanceEnd) const
{
    std::vector<ColumnCursor> cursors(columns.size());
    // One row object serves the whole walk, so a callback must copy what it wants to keep.
    TableRow current;
    current.values.resize(columns.size());
    for (Cell<EntityInstanceOS*>* c = records.headCell(); c != nullptr; c = c->GetNextCell()) {
        const EntityInstanceOS* record = c->GetItem();
        current.record = record;
        for (size_t k = 0; k < columns.size(); ++k) {
            cursors[k] = ColumnCursor{SeriesOf(record, columns[k]), 0, nullptr};
            // Resets the column to "_", so that nothing carries over from the previous instance.
            current.values[k] = TableValue{"_", true, false};
        }
        bool gaveRow = false;
        for (;;) {
            bool any = false;
            int rowClock = 0;
            for (ColumnCursor& cursor : cursors) {
                // An item left pending by an earlier pass is kept; only an empty cursor loads its
                // series' next one.
                if (cursor.pending == nullptr && cursor.series != nullptr && cursor.next < cursor.series->Size())
                    cursor.pending = cursor.series->GetItem(cursor.next);
                if (cursor.pending != nullptr) {
                    // Finds the smallest pending clock; until any is true, rowClock holds no
                    // meaningful value.
                    if (!any || cursor.pending->GetClock() < rowClock)
                        rowClock = cursor.pending->GetClock();
                    any = true;
                }
            }
            if (!any)
                break;
            // A column whose pending item has the row clock takes its value;
            // every other column keeps the value it showed last.
            for (size_t k = 0; k < columns.size(); ++k) {
                ColumnCursor& cursor = cursors[k];
                if (cursor.pending == nullptr || cursor.pending->GetClock() != rowClock)
                    continue;
                TableValue& value = current.values[k];
                value.text = UnifiedValueToString(cursor.pending, columns[k].decimals);
                value.undefined = cursor.pending->GetValueType() == CLOCK_VALUE_NONE;
                value.isString = cursor.pending->GetValueType() == STRING || cursor.pending->GetValueType() == P_ENTITY;
                // Consumes the item. Each pass consumes at least the one that gave rowClock, so
                // the loop ends; two items of one series at the same clock give two rows.
                cursor.pending = nullptr;
                ++cursor.next;
            }
            current.clock = rowClock;
            row(current);
            gaveRow = true;
        }
        // An instance without items gets no end call. instanceEnd may be empty, whereas row must
        // be callable as soon as there is an item.
        if (gaveRow && instanceEnd)
            instanceEnd(record);
    }
}

void MultipleDescriptorOS::NoRecordedInstanceNotice() const
{
    const char* className = mpEntityOutputSpec->TargetClassName();
    printf("\n!!! Sauvegarde série temporelle : pas d'information pour la classe \"%s\".\n!!! Vérifier le nom "
           "de classe dans le fichier de spécification des sorties.\n!!! Vérifier que les spécifications de "
           "sortie ont été lues avant la création \n!!! des instances de \"%s\".\n",
           className, className);
}

int MultipleDescriptorOS::RunNumber()
{
    // -9 stands for the absence of a current simulation.
    return pCurrentSim != nullptr ? pCurrentSim->GetNumId() : -9;
}

// Deletes the writer as the concrete type its subclass code tells. The code must match the real
// object, since static_cast checks nothing; with any other code the writer is not deleted.
void DeleteMultipleDescriptorOS(MultipleDescriptorOS* writer)
{
    switch (writer->GetSubClass()) {
    case MDESC_OS_TEXT_FILE:
        delete static_cast<OutputFileMDescOS*>(writer);
        break;
    case MDESC_OS_DATABASE:
        // Both database kinds carry this code; their own kind field
        // names the destructor.
        DeleteDatabaseMDescOS(static_cast<DatabaseMDescOS*>(writer));
        break;
    default:
        // The abstract base is never instantiated.
        break;
    }
}
