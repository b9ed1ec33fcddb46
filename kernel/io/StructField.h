#ifndef ZK_STRUCT_FIELD_H
#define ZK_STRUCT_FIELD_H

// StructField: one typed field of a data file's current record (INT, FLOAT,
// DOUBLE or STRING). The kernel fixes the record's shape and keeps the values;
// the model's reading function fills them, so the value, the type and the
// size of a string field's buffer are open to it.
//
// A string field owns a buffer of gFieldMaxSize bytes, read when the field is
// declared: it holds at most gFieldMaxSize - 1 characters and its NUL. A
// field of another type holds no value. A field starts at 0, 0.0 or "".
//
// Copies between the tables of a factual file go field by field by the
// source's type, bounded by the destination's own buffer (CopyFrom).

#include "kernel/attributes/ValueTypeId.h"

// Bytes of every string field buffer declared from now on; 50 at load. A
// model that needs longer strings raises it before declaring its fields.
extern int gFieldMaxSize;

struct StructField {
    // A field of that type; a string field gets its buffer of gFieldMaxSize
    // bytes (at least one, for the NUL), holding "".
    explicit StructField(ValueTypeId fieldType);
    // Frees a string field's buffer.
    ~StructField();
    StructField(const StructField&) = delete;
    StructField& operator=(const StructField&) = delete;

    // Copies source's value by source's type: INT and FLOAT 4 bytes, DOUBLE 8
    // bytes, STRING its characters into this field's own buffer, cut to fit
    // it. A source of another type copies nothing.
    void CopyFrom(const StructField& source);

    union Value {
        int i;    // INT
        float f;  // FLOAT
        double d; // DOUBLE
        char* s;  // STRING: the owned buffer of size bytes
    } value;
    ValueTypeId type; // INT, FLOAT, DOUBLE, STRING, or another type without value
    int size;         // bytes of the string buffer, NUL included; 0 for other types
};

#endif
