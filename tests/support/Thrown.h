#ifndef ZK_TEST_THROWN_H
#define ZK_TEST_THROWN_H

// The containers report a misuse by throwing an int code (TAB_VOID,
// TAB_INDEX_OUT_OF_RANGE, ...); tests compare that code.

namespace zk_test {

// Runs f and returns the int it threw; 0 when nothing was thrown.
template <class F>
int ThrownCode(F f)
{
    try {
        f();
    } catch (int code) {
        return code;
    }
    return 0;
}

} // namespace zk_test

#endif
