#ifndef ZK_TEST_UNIFIED_VALUES_H
#define ZK_TEST_UNIFIED_VALUES_H

// Unified values made in one expression, for the tests that create
// parameters or build designs of experiments. A text value points to the
// caller's text: whoever stores it copies it (CreateParameter does).

#include "kernel/io/UnifiedValue.h"

namespace zk_test {

inline UnifiedValue IntValue(int v)
{
    UnifiedValue u;
    u.intValue = v;
    return u;
}

inline UnifiedValue RealValue(double v)
{
    UnifiedValue u;
    u.doubleValue = v;
    return u;
}

inline UnifiedValue TextValue(const char* v)
{
    UnifiedValue u;
    u.stringValue = const_cast<char*>(v);
    return u;
}

} // namespace zk_test

#endif
