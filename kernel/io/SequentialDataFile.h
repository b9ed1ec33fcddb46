#ifndef ZK_SEQUENTIAL_DATA_FILE_H
#define ZK_SEQUENTIAL_DATA_FILE_H

// SequentialDataFile: a data file read one record after another (class type
// 3), by the kernel's continuous reading process or by model code. The
// model's reading function reads the next record from the stream into the
// data field table and answers -1 at the end of the file, otherwise the
// number of fields it read; ReadNextEnrgt checks that count against the
// fields declared. The activity layer's buffered data file derives from it.

#include "kernel/io/SerialDataFile.h"

class SequentialDataFile;

// A model's reading function for a sequential file.
using SequentialReadFunction = int (*)(SequentialDataFile*);

class SequentialDataFile : public SerialDataFile {
public:
    // Read access, id -9 until ClassSymbol(int).
    SequentialDataFile();
    SequentialDataFile(int id, AccesTypeId access);
    ~SequentialDataFile();

    void AssignReadNextEnrgtMethod(SequentialReadFunction f) { mpReadNextEnrgt = f; }

    // Reads the next record through the reading function: -1 (end of file)
    // and any count of at least the declared fields are answered as is; a
    // smaller count, or a reading function never assigned, is reported by
    // BadFileRead.
    int ReadNextEnrgt();

private:
    void Init();

    SequentialReadFunction mpReadNextEnrgt = nullptr; // the model's; null until assigned
};

#endif
