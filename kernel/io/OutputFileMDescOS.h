#ifndef ZK_OUTPUT_FILE_MDESC_OS_H
#define ZK_OUTPUT_FILE_MDESC_OS_H

// The text writer: one tab-separated table of time series per writer, with
// "#" header lines, written at the end of the run. Rows merge the series of
// each recorded instance by clock: each row holds every column, a column
// that did not change at the row's clock repeats its last value, and a
// column without value yet shows "_".

#include "Liste.h"
#include "kernel/io/MultipleDescriptorOS.h"
#include "kernel/io/ParameterOS.h"

class OutputFile;

// Graph type announced to the front end for plotted writers.
enum GraphType : int { GRAPH_POINTS = 0, GRAPH_LINES = 1 };

class OutputFileMDescOS final : public MultipleDescriptorOS {
public:
    // No file and no parameter request yet.
    OutputFileMDescOS(TimeType timeType, int plotted, int recorded, int saved, int graphType, int allOrEnd);
    // Deletes the parameter requests; the file stays with the file registry.
    ~OutputFileMDescOS();

    // An empty name leaves the writer without file; otherwise an output file
    // on name with that mode (created or emptied at once in mode NEW).
    void ConfigureOutputFile(const char* name, int mode);
    // Adds the request unless an equal pair is there.
    void AddParameterOS(const char* ident1, const char* ident2);

    OutputFile* GetOutputFile() const { return mpOutputFile; }
    int GetGraphType() const { return mGraphType; }
    Liste<ParameterOS*> GetParametersData() const { return mParameters; }

    void DisplayTimeSeries() override;

private:
    OutputFile* mpOutputFile = nullptr; // borrowed (file registry)
    int mGraphType;                     // GraphType
    Liste<ParameterOS*> mParameters;    // owned, in order of first request
};

#endif
