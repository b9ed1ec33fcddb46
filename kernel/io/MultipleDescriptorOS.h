#ifndef ZK_MULTIPLE_DESCRIPTOR_OS_H
#define ZK_MULTIPLE_DESCRIPTOR_OS_H

// MultipleDescriptorOS: the common base of the writers, each of which writes
// several descriptors of one class into one table at the end of the run.
//
// The writers are the only polymorphic objects of the output side: the
// table is written through the virtual DisplayTimeSeries. The destructor is
// not virtual: a writer is deleted as the kind its subclass code names
// (DeleteMultipleDescriptorOS).
//
// Every writer shows the same table: the columns are fixed by the first
// recorded instance, and each instance gives one row per distinct clock of
// its recorded values, a column that did not change at that clock repeating
// its last value. The base walks that table once for all kinds
// (ForEachRow); a writer only encodes the rows it is handed, so a text file
// and a database table of one writer configuration hold the same rows.

#include <functional>
#include <string>
#include <vector>

#include "Liste.h"
#include "kernel/engine/CoreSimTime.h"

class DescriptorOS;
class EntityInstanceOS;
class EntityOutputSpec;

// Subclass codes of the writers.
const int MDESC_OS_BASE = 0;
const int MDESC_OS_TEXT_FILE = 1; // OutputFileMDescOS
const int MDESC_OS_DATABASE = 2;  // the database writers

// Which values a writer keeps.
enum AllOrEnd : int { ALL_VALUES = 0, FINAL_VALUES = 1 };

// One column of a writer's table.
struct TableColumn {
    DescriptorOS* descriptor; // the column's output descriptor
    int position;             // position of its series in the first recorded instance's table
    int decimals;             // decimals of its values in this writer
};

// One value of a row, as every writer receives it. The text of a column
// without value yet is "_" (what the text table shows); the flag says so,
// so that no value text, not even "_" or "''", is ever taken for it.
struct TableValue {
    std::string text;       // UnifiedValueToString with the column's decimals; "_" when undefined
    bool undefined = true;  // the column has had no value yet
    bool isString = false;  // a text value (a STRING, or an entity's instance name), which the writers may quote
};

// One row: the instance, the row clock, one value per column.
struct TableRow {
    const EntityInstanceOS* record = nullptr; // the instance's record
    int clock = 0;                            // the smallest clock among the pending items
    std::vector<TableValue> values;           // in column order
};

class MultipleDescriptorOS {
public:
    // --- construction: plotted, recorded and saved flags ---
    MultipleDescriptorOS(TimeType timeType, int plotted, int recorded, int saved, int allOrEnd);
    // Date layout and AllOrEnd left at 0.
    MultipleDescriptorOS(int plotted, int recorded, int saved);
    ~MultipleDescriptorOS();
    MultipleDescriptorOS(const MultipleDescriptorOS&) = delete;
    MultipleDescriptorOS& operator=(const MultipleDescriptorOS&) = delete;

    // Writes the writer's table.
    virtual void DisplayTimeSeries() = 0;

    // --- configuration ---
    // Attaches the writer to the entity specification of className: the
    // first specification of that very name; a specification on a related
    // class (ancestor or descendant) met before it ends the run with
    // OverSpecificationOnParentClass; none creates a specification that
    // saves no structure (layout 0, no files).
    void RegisterEntityOS(const char* className);
    // Adds a column: the output specification's output descriptor of that name (made
    // and added to the output specification when new), with the given decimals in
    // this writer. Call RegisterEntityOS first.
    void AddDescriptorOS(const char* descriptorName, int decimals);

    // --- accessors ---
    int GetSubClass() const { return mSubClass; }
    int IsPlotted() const { return mIsPlotted; }
    int IsRecorded() const { return mIsRecorded; }
    int IsSaved() const { return mIsSaved; }
    TimeType GetTimeType() const { return mTimeType; }
    void SetTimeType(TimeType timeType) { mTimeType = timeType; }
    int GetAllOrFinal() const { return mAllOrEnd; }
    void SetAllOrFinal(int allOrEnd) { mAllOrEnd = allOrEnd; }
    int GetIsNumIdentified() const { return mIsNumIdentified; }
    void SetIsNumIdentified(int flag) { mIsNumIdentified = flag; }
    EntityOutputSpec* GetEntityOutputSpec() const { return mpEntityOutputSpec; }
    void SetEntityOutputSpec(EntityOutputSpec* outputSpec) { mpEntityOutputSpec = outputSpec; }
    Liste<DescriptorOS*> GetDescriptorsData() const { return mDescriptors; }
    const Liste<DescriptorOS*>& Descriptors() const { return mDescriptors; }

protected:
    // --- the table, shared by every kind ---
    // The columns, fixed by the first recorded instance: each output
    // descriptor of the writer, in column order, whose series stands in
    // that instance's table; the others get no column.
    std::vector<TableColumn> TableColumns(const EntityInstanceOS* first) const;
    // Walks the instances in order and hands each row to row (the row
    // object is reused from one call to the next); after an instance that
    // gave at least one row, instanceEnd (when set) is told of it.
    void ForEachRow(const Liste<EntityInstanceOS*>& records, const std::vector<TableColumn>& columns,
                    const std::function<void(const TableRow&)>& row,
                    const std::function<void(const EntityInstanceOS*)>& instanceEnd) const;
    // The notice written on standard output, in place of any table, when
    // the owning output specification has no recorded instance.
    void NoRecordedInstanceNotice() const;
    // The current simulation's run number (-9 without a simulation).
    static int RunNumber();

    int mSubClass = MDESC_OS_BASE;               // deletion goes by this code
    int mIsNumIdentified = 0;                    // 1: the run number heads every row
    TimeType mTimeType;                               // date layout of the rows
    int mAllOrEnd;                               // FINAL_VALUES keeps only the final value
    int mIsPlotted;                              // values sent to the front end
    int mIsRecorded;                             // every value recorded during the run
    int mIsSaved;                                // the table is written at the end
    Liste<DescriptorOS*> mDescriptors;           // the columns; borrowed from the output specification
    EntityOutputSpec* mpEntityOutputSpec = nullptr; // the owner, once registered
};

// Deletes a writer as the kind its subclass code names.
void DeleteMultipleDescriptorOS(MultipleDescriptorOS* writer);

#endif
