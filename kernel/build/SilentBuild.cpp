// Build unit of libzk, the silent kernel: no front end.
#include "kernel/build/Build.h"

extern const int gZK_Interactive = 0;
