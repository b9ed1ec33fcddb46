// Build unit of libzk, the silent kernel: no front end.
#include "kernel/build/Build.h"
#include "kernel/frontend/FrontEnd.h"

extern const int gZK_Interactive = 0;
extern const FrontEndCalls* const gZK_FrontEnd = nullptr;
