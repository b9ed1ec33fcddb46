#ifndef ZK_BUILD_H
#define ZK_BUILD_H

// The kernel's sources are compiled once and linked into both shared
// libraries; the only thing that tells them apart at run time is this flag,
// defined by the small unit that each library adds:
//   libzk     kernel/build/SilentBuild.cpp         gZK_Interactive == 0
//   libzk_ui  kernel/frontend/InteractiveBuild.cpp gZK_Interactive == 1
// Code that writes for the front end, or that behaves differently without it,
// tests this flag and calls the front end through kernel/frontend's seam.
// Being a plain int read, the test costs nothing on the hot paths.
extern const int gZK_Interactive;

#endif
