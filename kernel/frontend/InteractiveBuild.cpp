// Build unit of libzk_ui, the interactive kernel: speaks the front-end protocol.
#include "kernel/build/Build.h"

extern const int gZK_Interactive = 1;
