#ifndef ZK_LEXICAL_INPUT_FILE_H
#define ZK_LEXICAL_INPUT_FILE_H

// The file object handed to an input-file parser: id 1, read access. The
// parser keeps in it the number of the line it reads and, for an included
// file, the file that includes it (borrowed).

#include "kernel/io/File.h"

class LexicalInputFile : public File {
public:
    LexicalInputFile();
    ~LexicalInputFile();

    int GetCurrentRecordIndex() const { return mCurrentRecordIndex; }
    void SetCurrentRecordIndex(int index) { mCurrentRecordIndex = index; }
    LexicalInputFile* GetFileFrom() const { return mpFileFrom; }
    void SetFileFrom(LexicalInputFile* from) { mpFileFrom = from; }

private:
    int mCurrentRecordIndex = 1;             // line being read, from 1
    LexicalInputFile* mpFileFrom = nullptr;  // including file; borrowed
};

#endif
