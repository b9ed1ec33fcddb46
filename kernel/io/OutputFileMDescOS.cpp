#include "kernel/io/OutputFileMDescOS.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/engine/Simulation.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/Parameter.h"

OutputFileMDescOS::OutputFileMDescOS(TimeType timeType, int plotted, int recorded, int saved, int graphType,
                                     int allOrEnd)
    : MultipleDescriptorOS(timeType, plotted, recorded, saved, allOrEnd), mGraphType(graphType)
{
    mSubClass = MDESC_OS_TEXT_FILE;
}

OutputFileMDescOS::~OutputFileMDescOS()
{
    for (Cell<ParameterOS*>* c = mParameters.headCell(); c != nullptr; c = c->GetNextCell())
        delete c->GetItem();
}

void OutputFileMDescOS::ConfigureOutputFile(const char* name, int mode)
{
    mpOutputFile = NewConfiguredOutputFile(name, mode);
}

void OutputFileMDescOS::AddParameterOS(const char* ident1, const char* ident2)
{
    for (Cell<ParameterOS*>* c = mParameters.headCell(); c != nullptr; c = c->GetNextCell()) {
        if (strcmp(c->GetItem()->GetIdent1(), ident1) == 0 && strcmp(c->GetItem()->GetIdent2(), ident2) == 0)
            return;
    }
    mParameters.push_back(new ParameterOS(ident1, ident2));
}

namespace {

// Names of the date columns of a layout.
const char* DateColumns(TimeType layout)
{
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
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

// One column of the table while an instance is written.
struct Column {
    DescriptorOS* descriptor;           // the column's output descriptor
    int position;                       // position of its series in the first instance's table
    int decimals;                       // decimals of its values in this writer
    const DescTimeSeries* series;       // the instance's series, or null
    size_t cursor;                      // next item of the series
    const ClockValueItem* pending;      // item waiting for its row, or null
    const ClockValueItem* last;         // value written last, null: "_"
};

// The series of descriptor in an instance's table: the one at the column's
// position when it records that descriptor, else the first that does.
const DescTimeSeries* SeriesOf(const EntityInstanceOS* record, const Column& column)
{
    const Tableau<DescTimeSeries*>& table = record->TimeSeries();
    if (column.position < table.size() && table[column.position]->GetDescriptorOS() == column.descriptor)
        return table[column.position];
    for (int i = 0; i < table.size(); ++i) {
        if (table[i]->GetDescriptorOS() == column.descriptor)
            return table[i];
    }
    return nullptr;
}

// One "#" line for a parameter: "\"class\" \"descriptor\" = value" with the
// value as %d, %f or '%s'; a date parameter writes no line. Built to its
// full length.
void WriteParameterLine(FILE* out, const Parameter* p)
{
    std::string value;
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
    if (all || strcmp(first, "GROUP") == 0) {
        for (int i = 0; i < Parameter::mpInstanceTab.size(); ++i) {
            const Parameter* p = Parameter::mpInstanceTab[i];
            if (all || (p->Group() != nullptr && strcmp(p->Group(), second) == 0))
                WriteParameterLine(out, p);
        }
        return;
    }
    WriteParameterLine(out, GetParameter(first, second));
}

// The current simulation's run number.
int RunNumber()
{
    return pCurrentSim != nullptr ? pCurrentSim->GetNumId() : -9;
}

} // namespace

void OutputFileMDescOS::DisplayTimeSeries()
{
    EntityOutputSpec* outputSpec = mpEntityOutputSpec;
    const char* className = outputSpec->TargetClassName();
    Liste<EntityInstanceOS*> records = outputSpec->GetInstancesData();

    size_t width = strlen(className);
    for (Cell<EntityInstanceOS*>* c = records.headCell(); c != nullptr; c = c->GetNextCell())
        width = std::max(width, strlen(c->GetItem()->GetEntityInstanceName()));

    if (records.empty()) {
        printf("\n!!! Sauvegarde série temporelle : pas d'information pour la classe \"%s\".\n!!! Vérifier le nom "
               "de classe dans le fichier de spécification des sorties.\n!!! Vérifier que les spécifications de "
               "sortie ont été lues avant la création \n!!! des instances de \"%s\".\n",
               className, className);
        return;
    }
    if (mpOutputFile == nullptr)
        return;

    mpOutputFile->Open();
    FILE* out = mpOutputFile->GetPhysicalFile();

    // Parameter lines, request by request.
    for (Cell<ParameterOS*>* c = mParameters.headCell(); c != nullptr; c = c->GetNextCell())
        WriteParameterLines(out, c->GetItem());

    // Columns, fixed by the first recorded instance.
    std::vector<Column> columns;
    const EntityInstanceOS* first = records.front();
    std::string header = "#";
    if (mIsNumIdentified)
        header += "sim_idn ";
    header += Padded(className, width);
    header += DateColumns(mTimeType);
    for (Cell<DescriptorOS*>* c = mDescriptors.headCell(); c != nullptr; c = c->GetNextCell()) {
        DescriptorOS* d = c->GetItem();
        const Tableau<DescTimeSeries*>& table = first->TimeSeries();
        int position = -1;
        for (int i = 0; i < table.size() && position < 0; ++i) {
            if (table[i]->GetDescriptorOS() == d)
                position = i;
        }
        if (position < 0)
            continue;
        int decimals = 0;
        Liste<MDescOSParticipation*> participations = d->GetMDescOSParticipationList();
        for (Cell<MDescOSParticipation*>* p = participations.headCell(); p != nullptr; p = p->GetNextCell()) {
            if (p->GetItem()->GetMDescOS() == this) {
                decimals = p->GetItem()->GetPrecisionInMDescOS();
                break;
            }
        }
        columns.push_back(Column{d, position, decimals, nullptr, 0, nullptr, nullptr});
        header += '\t';
        header += std::string(d->GetDescName()).substr(0, 7);
    }
    header += '\n';
    fputs(header.c_str(), out);

    std::string runLabel;
    if (mIsNumIdentified) {
        char number[16];
        snprintf(number, sizeof number, "%7d ", RunNumber());
        runLabel = number;
    }

    for (Cell<EntityInstanceOS*>* c = records.headCell(); c != nullptr; c = c->GetNextCell()) {
        const EntityInstanceOS* record = c->GetItem();
        for (Column& column : columns) {
            column.series = SeriesOf(record, column);
            column.cursor = 0;
            column.pending = nullptr;
            column.last = nullptr;
        }
        std::string label = runLabel + Padded(record->GetEntityInstanceName(), width);
        bool wroteRow = false;
        for (;;) {
            bool any = false;
            int rowClock = 0;
            for (Column& column : columns) {
                if (column.pending == nullptr && column.series != nullptr && column.cursor < column.series->Size())
                    column.pending = column.series->GetItem(column.cursor);
                if (column.pending != nullptr) {
                    if (!any || column.pending->GetClock() < rowClock)
                        rowClock = column.pending->GetClock();
                    any = true;
                }
            }
            if (!any)
                break;
            fputs(label.c_str(), out);
            PrintDateFromClock(out, rowClock, mTimeType);
            std::string row;
            for (Column& column : columns) {
                if (column.pending != nullptr && column.pending->GetClock() == rowClock) {
                    column.last = column.pending;
                    column.pending = nullptr;
                    ++column.cursor;
                }
                row += '\t';
                row += column.last != nullptr ? UnifiedValueToString(column.last, column.decimals) : "_";
            }
            row += '\n';
            fputs(row.c_str(), out);
            wroteRow = true;
        }
        if (wroteRow)
            fputs("\n", out);
    }
    mpOutputFile->Close();
}
