#ifndef ZK_STRUCT_PROCESS_ACTION_H
#define ZK_STRUCT_PROCESS_ACTION_H

// One (process, action) pair of an event: what the event does to which
// process when it is applied. The pair does not own its process.

#include <cstdio>

#include "platform/Pool.h"

class Process;

// What an event does to a process.
enum ActionType : int {
    INIT = 0,              // initialise a continuous process
    EXEC = 1,              // execute a discrete process
    STOP = 2,              // stop a continuous process
    PROCEED = 3,           // advance a continuous process
    UNSPECIFIED_ACTION = 4
};

// "INIT", "EXEC", "STOP", "PROCEED", "UNSPECIFIED ACTION"; a code outside
// 0..4 gives "UNSPECIFIED ACTION" as well.
inline const char* StringActionType(ActionType a)
{
    switch (a) {
    case INIT: return "INIT";
    case EXEC: return "EXEC";
    case STOP: return "STOP";
    case PROCEED: return "PROCEED";
    default: return "UNSPECIFIED ACTION";
    }
}

struct StructProcessAction {
    // One record per pair, made and dropped with every event: pooled.
    ZK_POOLED_CLASS

    Process* process;  // not owned
    ActionType action;

    StructProcessAction(Process* p, ActionType a) : process(p), action(a) {}
    bool operator==(const StructProcessAction& o) const { return process == o.process && action == o.action; }
    bool operator!=(const StructProcessAction& o) const { return !(*this == o); }
    // Writes "{<process address>, <action code>}".
    void display() const { printf("{%x, %d}", (unsigned)(unsigned long)process, (int)action); }
};

#endif
