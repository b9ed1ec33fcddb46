#ifndef ZA_RESOURCE_KINDS_H
#define ZA_RESOURCE_KINDS_H

// The kinds of the resource model: which of the classes that the availability
// rules, the checks' dispatch and the capacity operations test an entity's
// class is, or descends from.
//
// Those tests run for every candidate resource at every decision (the status
// monitor's read, the checks' dispatch), so an entity's kinds are one word of
// bits, one bit per kind class, looked up by class symbol: the word of a
// class is computed once from its ancestors, the first time a class is asked
// after its hierarchy is set, and kept in a table indexed by symbol. A lookup
// is two indexed reads and a comparison, with no ancestor table copied.
//
// The table remembers, with each word, the metaclass it was computed from; a
// class whose metaclass has changed (a new installation after a teardown) or
// whose hierarchy is not yet computed is worked out again, and the word of a
// class without a computed hierarchy is not kept. Model classes above the
// layer's get their words the same way.

#include <cstdint>

class BasicEntity;

// One bit per kind class, named after the class.
enum C_ResourceKind : std::uint32_t {
    C_KIND_RESOURCE = 1u << 0,                     // 81
    C_KIND_HOMOGENEOUS_AGGREGATE = 1u << 1,        // 82
    C_KIND_HOMOGENEOUS_DISCRETE_STATE = 1u << 2,   // 83
    C_KIND_HOMOGENEOUS_CAPACITATED = 1u << 3,      // 86
    C_KIND_HOMOGENEOUS_PERFORMER = 1u << 4,        // 89
    C_KIND_HETEROGENEOUS_AGGREGATE = 1u << 5,      // 91
    C_KIND_HETEROGENEOUS_PERFORMER = 1u << 6,      // 92
    C_KIND_SINGLE = 1u << 7,                       // 94
    C_KIND_SINGLE_DISCRETE_STATE = 1u << 8,        // 95
    C_KIND_SINGLE_CAPACITATED = 1u << 9,           // 98
    C_KIND_SINGLE_PERFORMER = 1u << 10,            // 101
    C_KIND_SINGLE_STOCK = 1u << 11,                // 104
    C_KIND_OPERATED_OBJECT = 1u << 12,             // 105
    C_KIND_INTEGER_RESOURCE_CAPACITY = 1u << 13,   // 114
    C_KIND_FLOAT_RESOURCE_CAPACITY = 1u << 14,     // 115
    C_KIND_INTEGER_STOCK_CAPACITY = 1u << 15,      // 117
    C_KIND_FLOAT_STOCK_CAPACITY = 1u << 16,        // 118
    C_KIND_TIME_CONSTRAINT = 1u << 17,             // 126
    C_KIND_STATE_CONSTRAINT = 1u << 18,            // 127
    C_KIND_CAPACITY_CONSTRAINT = 1u << 19,         // 128
};

// The kinds of the class of symbol c (0 for a symbol without a class).
std::uint32_t C_KindsOfClass(int c);
// The kinds of e's class.
std::uint32_t C_KindsOf(const BasicEntity* e);
// Whether e's class is every kind of the mask (usually one).
inline bool C_IsKind(const BasicEntity* e, std::uint32_t kinds)
{
    return (C_KindsOf(e) & kinds) == kinds;
}

#endif
