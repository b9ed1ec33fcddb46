/*
 * Turns the series recorded for one entity class into a tab-separated text table. A file and
 * parameter requests are set on the writer first, and DisplayTimeSeries uses both at the end. It
 * takes the records from the owning specification, writes the parameter lines and the column
 * header, then lets the base walk the rows and formats each one as it comes. The requests belong
 * to the writer, while the file is borrowed.
 */
#include "kernel/io/OutputFileMDescOS.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/Parameter.h"

OutputFileMDescOS::OutputFileMDescOS(TimeType timeType, int plotted, int recorded, int saved, int graphType,
                                     int allOrEnd)
    : MultipleDescriptorOS(timeType, plotted, recorded, saved, allOrEnd), mGraphType(graphType)
{
    // Set here because the base constructor leaves MDESC_OS_BASE, and without a virtual destructor
    // this code is what leads deletion to the destructor below, which frees the requests.
    mSubClass = MDESC_OS_TEXT_FILE;
}

OutputFileMDescOS::~OutputFileMDescOS()
{
    for (Cell<ParameterOS*>* c = mParameters.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
}

void OutputFileMDescOS::ConfigureOutputFile(const char* name, int mode)
{
    // An empty name gives null, which DisplayTimeSeries takes as nothing to write.
    mpOutputFile = NewConfiguredOutputFile(name, mode);
}

void OutputFileMDescOS::AddParameterOS(const char* ident1, const char* ident2)
{
    for (Cell<ParameterOS*>* c = mParameters.headCell(); c != nullptr; c = c->GetNextCell()) {
        // Both identifiers must match, case included. An "ALL" request and a request for one
        // parameter are therefore distinct, and that parameter's line is then written twice.
        if (strcmp(c->GetItem()->GetIdent1(), ident1) == 0 && strcmp(c->GetItem()->GetIdent2(), ident2) == 0)
            return;
    }
    mParameters.push_back(new ParameterOS(ident1, ident2));
}

namespace {

// Names of the date columns of a layout.
const char* DateColumns(TimeType layout)
{
    // Each text starts with its own tab because it directly follows the padded class name. The
    // names must stay in step with the fields PrintDateFromClock writes for the same layout; an
    // unlisted layout adds no column name.
    switch (layout) {
    case 0: return "\tclock";
    case 1: return "\tmin\thour\tjulian";
    case 2: return "\tjulian\thour\tmin";
    case 3: return "\tdayFrom1\thour\tmin";
    case 4: return "\thour\tday\tmonth";
    case 5: return "\tday\tmonth\tyear";
    case 6: return "\tdate";
    default: return "";
    }
}

// A text padded with blanks to width (never cut).
std::string Padded(const char* text, size_t width)
{
    std::string s(text);
    // The test also protects the subtraction, which is unsigned and would wrap for a longer text.
    // With width 8, "Plot" gets 4 blanks.
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

// One "#" line for a parameter: "\"class\" \"descriptor\" = value" with the
// value as %d, %f or '%s'; a date parameter writes no line. Built to its
// full length.
void WriteParameterLine(FILE* out, const Parameter* p)
{
    std::string value;
    // The value type decides which subclass the cast may assume, so a new type needs its own case
    // or it is silently left out. A real 0.5 is written as 0.500000.
    switch (p->ValueType()) {
    case INT: value = std::to_string(static_cast<const IntParameter*>(p)->GetIntValue()); break;
    case DOUBLE: value = std::to_string(static_cast<const RealParameter*>(p)->GetRealValue()); break;
    case STRING: value = std::string("'") + static_cast<const StringParameter*>(p)->GetStringValue() + "'"; break;
    default: return;
    }
    std::string line = std::string("#\"") + p->EntityClassName() + "\" \"" + p->DescriptorName() + "\" = " + value + "\n";
    fputs(line.c_str(), out);
}

// The lines of one request: "ALL" every parameter, "GROUP" those of the
// group named by the second identifier, both in registry order; otherwise the
// parameter of that key (an unknown key ends the run: InexistantParameter).
void WriteParameterLines(FILE* out, const ParameterOS* request)
{
    const char* first = request->GetIdent1();
    const char* second = request->GetIdent2();
    bool all = strcmp(first, "ALL") == 0;
    // These two words are tested before any key lookup, so they can't serve as class names in a
    // request. For "ALL" the second identifier is ignored.
    if (all || strcmp(first, "GROUP") == 0) {
        for (int i = 0; i < Parameter::mpInstanceTab.size(); ++i) {
            const Parameter* p = Parameter::mpInstanceTab[i];
            // A parameter without group has a null group, which must be ruled out before strcmp.
            if (all || (p->Group() != nullptr && strcmp(p->Group(), second) == 0))
                WriteParameterLine(out, p);
        }
        return;
    }
    WriteParameterLine(out, GetParameter(first, second));
}

} // namespace

// Needs RegisterEntityOS to have run, since the owning specification is used unchecked.
void OutputFileMDescOS::DisplayTimeSeries()
{
    const char* className = mpEntityOutputSpec->TargetClassName();
    Liste<EntityInstanceOS*> records = mpEntityOutputSpec->GetInstancesData();

    // The first column is as wide as the longest of the class name and the instance names: "Plot"
    // with instances "P1" and "Plot_12" gives 7.
    size_t width = strlen(className);
    for (Cell<EntityInstanceOS*>* c = records.headCell(); c != nullptr; c = c->GetNextCell())
        width = std::max(width, strlen(c->GetItem()->GetEntityInstanceName()));

    // Tested before the file is opened and before records.front(), which needs at least one
    // record. The notice appears even for a writer without file.
    if (records.empty()) {
        NoRecordedInstanceNotice();
        return;
    }
    if (mpOutputFile == nullptr)
        return;

    mpOutputFile->Open();
    FILE* out = mpOutputFile->GetPhysicalFile();

    // Parameter lines, request by request.
    for (Cell<ParameterOS*>* c = mParameters.headCell(); c != nullptr; c = c->GetNextCell())
        WriteParameterLines(out, c->GetItem());

    std::vector<TableColumn> columns = TableColumns(records.front());
    std::string header = "#";
    if (mIsNumIdentified)
        header += "sim_idn ";
    header += Padded(className, width);
    header += DateColumns(mTimeType);
    for (const TableColumn& column : columns) {
        header += '\t';
        // Column names are cut to 7 characters, so "temperature" shows as "tempera"; the values
        // below are not cut.
        header += std::string(column.descriptor->GetDescName()).substr(0, 7);
    }
    header += '\n';
    fputs(header.c_str(), out);

    std::string runLabel;
    if (mIsNumIdentified) {
        char number[16];
        // Seven digits and a blank match the 8 characters of "sim_idn ": run 12 gives five blanks,
        // "12" and a blank.
        snprintf(number, sizeof number, "%7d ", RunNumber());
        runLabel = number;
    }

    // The label of the instance being written, made at its first row.
    const EntityInstanceOS* labelled = nullptr;
    std::string label;
    std::string line;
    ForEachRow(
        records, columns,
        [&](const TableRow& row) {
            // The row object is reused between calls, so a change of instance is seen from the
            // record pointer. The padded label is then built once per instance, not once per row.
            if (row.record != labelled) {
                labelled = row.record;
                label = runLabel + Padded(row.record->GetEntityInstanceName(), width);
            }
            fputs(label.c_str(), out);
            // The date goes straight to the stream, so the label must already be written and the
            // values must follow in a separate string.
            PrintDateFromClock(out, row.clock, mTimeType);
            line.clear();
            for (const TableValue& value : row.values) {
                line += '\t';
                line += value.text;
            }
            line += '\n';
            fputs(line.c_str(), out);
        },
        [&](const EntityInstanceOS*) { fputs("\n", out); });
    mpOutputFile->Close();
}
