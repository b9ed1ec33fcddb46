#ifndef ZK_OUTPUT_FILE_H
#define ZK_OUTPUT_FILE_H

// A file written by the output specifications at the end of a run: id -2,
// write access, opened in the mode it was configured with. Registered in
// File::mpInstanceTab like every file and in OutputFile::mpInstanceTab,
// where output files are found by simple name. Construction does not open
// the file.

#include "kernel/io/File.h"

class OutputFile : public File {
public:
    // The full name is the current simulation's output directory followed by
    // name (no separator added), or name itself when there is no simulation
    // or its output directory is empty; the simple name is name.
    OutputFile(const char* name, OutputMode mode);
    ~OutputFile();

    // A copy of the output-file registry.
    static Tableau<File*> InstanceTab() { return mpInstanceTab; }

    static Tableau<File*> mpInstanceTab; // output files, in construction order
};

// The oldest output file whose simple name equals name (case-sensitive), or
// null.
File* GetOutputFile(const char* name);

// The output file of a specification or a writer: null for an empty (or
// null) name; otherwise a new output file on name, which in mode NEW is
// opened and closed at once, so that it exists, empty, from then on; in
// mode APPEND it is not made, but a file that could not be opened (no such
// directory, no right to write) ends the run now through BadFileName.
OutputFile* NewConfiguredOutputFile(const char* name, int mode);

#endif
