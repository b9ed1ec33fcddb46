#ifndef ZK_FRONT_END_H
#define ZK_FRONT_END_H

// The seam between the kernel and the front-end protocol.
//
// The kernel's sources are the same in libzk and libzk_ui; the protocol
// (kernel/frontend/*.cpp) is linked into libzk_ui only. Kernel code that
// talks to the front end tests gZK_Interactive and calls through
// gZK_FrontEnd, a table that libzk_ui fills and libzk leaves null, so that
// libzk holds no symbol of the protocol.

class BasicEntity;
class Simulation;

struct FrontEndCalls {
    // Simulation::InteractWithUser: 1 run the step, 0 end the run, -1 end
    // the process.
    int (*interact)(Simulation& sim, int& iteration);
    // Simulation::SendDateToIHM.
    void (*sendDate)(Simulation& sim, int iteration);
    // Simulation::IsStructureUpdated.
    int (*isStructureUpdated)(Simulation& sim);
    // "ANSWER STRUCTURE " + the full-depth tree of entity's name + "\n".
    void (*sendAddedTree)(Simulation& sim, BasicEntity* entity);
    // Adds O_NONBLOCK to the status flags of standard input, keeping the
    // others, and unties it from standard output.
    void (*beginInput)();
    // Puts back the status flags that beginInput found (nothing when it did
    // not run); also called before the process ends.
    void (*restoreInput)();
};

// libzk_ui: the protocol's table; libzk: null.
extern const FrontEndCalls* const gZK_FrontEnd;

#endif
