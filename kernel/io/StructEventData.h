#ifndef ZK_STRUCT_EVENT_DATA_H
#define ZK_STRUCT_EVENT_DATA_H

// One recorded event occurrence: the event's class name (borrowed: event
// classes keep their names for the whole run) and the clock of its pop.

struct StructEventData {
    StructEventData(const char* className, int popClock) : mpClassName(className), mPopClock(popClock) {}

    const char* GetClassName() const { return mpClassName; }
    int GetPopClock() const { return mPopClock; }

    const char* mpClassName; // borrowed
    int mPopClock;           // clock at which the event was popped
};

#endif
