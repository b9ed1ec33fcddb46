#ifndef ZK_VALUE_TYPE_ID_H
#define ZK_VALUE_TYPE_ID_H

// The value-type codes shared by descriptors, value specifications,
// arguments, methods, monitors and file fields. The codes are stored as plain
// ints in those objects and written in class-description files, so they never
// change. ValueTypeToChar names them; any other code is named
// "UNSPECIFIED_VALUETYPE".
//
// The underlying type is fixed to int so that any int read back from a file
// or a field may be converted to a ValueTypeId, including codes outside the
// list (which the reporters then name as unspecified).
enum ValueTypeId : int {
    VOID = 0,               // no value
    BOOLEAN = 1,            // truth value
    INT = 2,                // 32-bit signed int
    FLOAT = 3,              // single-precision float
    DOUBLE = 4,             // double-precision float
    STRING = 5,             // text
    P_ENTITY = 6,           // pointer to an entity
    ENTITY_TAB = 7,         // table of entity pointers
    P_ENTITYSPEC = 8,       // pointer to an entity specification
    INTDOMAIN = 9,          // table of int intervals
    FLOATDOMAIN = 10,       // table of float intervals
    DOUBLEDOMAIN = 11,      // table of double intervals
    P_DESCVALUESPEC = 12,   // pointer to a value specification
    DESCVALUESPEC_TAB = 13, // table of value-specification pointers
    STRING_TAB = 14,        // table of texts
    INT_TAB = 15,           // table of ints
    FLOAT_TAB = 16,         // table of floats
    DOUBLE_TAB = 17,        // table of doubles
    P_EVENT = 18,           // pointer to an event
    P_DESCRIPTOR = 19       // pointer to a descriptor
};

#endif
