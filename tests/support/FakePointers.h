#ifndef ZK_TEST_FAKE_POINTERS_H
#define ZK_TEST_FAKE_POINTERS_H

// Distinct pointer values for code that stores and compares pointers without
// following them (arguments, methods): each is the address of a slot of one
// array, so it is a valid address that no real object has.

namespace zk_test {

// The slots; only their addresses are used.
inline char gFakeSlots[8];

// The address of slot i (0 to 7) as a P.
template <class P>
P Fake(int i)
{
    return reinterpret_cast<P>(&gFakeSlots[i]);
}

} // namespace zk_test

#endif
