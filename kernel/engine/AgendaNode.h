#ifndef ZK_AGENDA_NODE_H
#define ZK_AGENDA_NODE_H

// AgendaNode<E>: the place of one event in an agenda's list, kept inside the
// event itself (its locator, see Agenda.h).
//
// Why it is built this way
// The agenda is a doubly linked list. With its nodes kept apart from the
// events, an insertion reads the new event, its node, and the node of the
// neighbour it goes next to, and every event costs a node on a free list
// besides. Inside the event, the new event's node is already in the cache
// with the event, and one object less is kept per pending event.
//
// Contract
// - Only the agenda writes a node. `owner` is null while the event is on no
//   agenda; the other fields mean nothing then. (What the insertion's tie
//   test keeps of a listed event lives in its group of the index, Agenda.h,
//   not here: one record per group, not one per event.)
// - E's constructors (copies included) start with a node that has no owner;
//   an assignment of E leaves the node alone.

#include <cstdint>

template <class E>
class Agenda;

template <class E>
struct AgendaNode {
    E* event = nullptr;          // the event that holds this node
    // The event before and after; while the agenda's index holds, only
    // within the event's group, null at the group's ends (the index stands
    // for the links between groups: Agenda::Prev and Agenda::Next).
    AgendaNode* prev = nullptr;
    AgendaNode* next = nullptr;
    int64_t key = 0;             // (clock, degree) as last filed (placed, delayed or re-keyed)
    Agenda<E>* owner = nullptr;  // the agenda that lists the event; null off every agenda
};

#endif
