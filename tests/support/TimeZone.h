#ifndef ZK_TEST_TIME_ZONE_H
#define ZK_TEST_TIME_ZONE_H

// Time zones written as POSIX rules, so that the tests need no time-zone
// database.

namespace zk_test {

// Central European time: UTC+1, summer time UTC+2 from the last Sunday of
// March at 02:00 to the last Sunday of October at 03:00. In 2003 the changes
// fall on 30 March and 26 October, in 2004 on 28 March and 31 October.
inline constexpr const char* kParis = "CET-1CEST,M3.5.0,M10.5.0/3";

} // namespace zk_test

#endif
