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
// - Only the agenda writes a node, except the tie fields, which the tie test
//   of the insertion that lists the event writes (Agenda.h). `owner` is null
//   while the event is on no agenda; the other fields mean nothing then.
// - E's constructors (copies included) start with a node that has no owner;
//   an assignment of E leaves the node alone.

#include <cstdint>

template <class E>
class Agenda;

template <class E>
struct AgendaNode {
    E* event = nullptr;          // the event that holds this node
    AgendaNode* prev = nullptr;  // the event before, null for the head
    AgendaNode* next = nullptr;  // the event after, null for the tail
    int64_t key = 0;             // (clock, degree) as last filed (placed, delayed or re-keyed)
    Agenda<E>* owner = nullptr;  // the agenda that lists the event; null off every agenda
    // What the tie test of a later insertion needs of this event, kept here
    // so that it need not read the event's cold records: a tag of the
    // insertion's tie test and the stamp it was valid at (0: no tag; the
    // tie test compares the stamp with its own).
    const void* tieTag = nullptr;
    std::uint64_t tieStamp = 0;
};

#endif
