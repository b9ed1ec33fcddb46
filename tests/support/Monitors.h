#ifndef ZK_TEST_MONITORS_H
#define ZK_TEST_MONITORS_H

// Clean-up of the value monitors a test created: they live in the class's
// process-wide instance table until deleted.

#include "kernel/attributes/DescValueMonitor.h"

namespace zk_test {

// Deletes every value monitor still in the instance table.
inline void DeleteValueMonitors()
{
    while (DescValueMonitor::mpInstanceTab.size() > 0)
        DeleteDescValueMonitor(DescValueMonitor::mpInstanceTab[0]);
}

} // namespace zk_test

#endif
