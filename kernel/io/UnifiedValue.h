#ifndef ZK_UNIFIED_VALUE_H
#define ZK_UNIFIED_VALUE_H

// One value of any of the types that recorded series, parameters and designs
// of experiments hold, in 8 bytes. The union carries no type of its own: the
// type travels beside it as a ValueTypeId, and whoever stores a text or a
// date says who owns it.

class BasicEntity;
struct Date;

union UnifiedValue {
    int intValue;             // INT
    float floatValue;         // FLOAT
    double doubleValue;       // DOUBLE
    char* stringValue;        // STRING
    BasicEntity* entityValue; // P_ENTITY, by pointer
    Date* dateValue;          // dates of parameters
};

static_assert(sizeof(UnifiedValue) == 8, "a unified value holds 8 bytes");

#endif
