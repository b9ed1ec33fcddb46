#ifndef ZK_LAYER_CONDITION_STATEMENTS_H
#define ZK_LAYER_CONDITION_STATEMENTS_H

// The statements of the activity layer's directive file that declare
// inconsistency conditions and attach timetables:
//
//   CONDITION <name> SHARING <resourceClass>
//     COUNT <class> <op> <threshold>     (op: < <= == != >= >)
//     ...
//   END
//   CONDITION <name> ACTIVITY <primitiveActivityClass>
//     COUNT <class> <op> <threshold>
//     ...
//   END
//   CONDITION <name> COMMITMENT
//     PART <condition>
//     ...
//   END
//   TIMETABLE <timetable> <singleResource>
//
// A CONDITION makes, through the model's entity factory, a resource sharing
// violation condition (constrainedEntityClassId: the resource class), an
// activity inconsistency condition (the primitive-activity class) or an
// inconsistent commitment, named <name>; each COUNT adds an occurrence
// domain (class counted, operator, threshold) to the condition's cross
// domain, in order; each PART moves a condition declared before out of the
// operating system's resourceConstraintList into the commitment's elements
// (a condition already a part of another commitment joins this one too).
// At END the condition joins the list of the simulated production system's
// operating system, after those before it. TIMETABLE sets the single
// resource's availabilityTimetableAttribute to the timetable and the
// timetable's describedResource to the resource, as the timetable's
// AttachToResource does: the parsers do not link the layer, so they write
// the two attributes by id.
//
// Everything that the layer would refuse later with a fatal report (a class
// of the wrong family for its condition, an empty cross domain, a timetable
// without slots) or that would make a condition refuse every candidate (an
// activity condition or a commitment without lines) is refused here, at the
// statement's line. The reader never ends the run itself.
//
// A condition's name is the name of no other entity: a lookup by name alone
// (GetNamedEntity, which ELEMENTS and model programs use) finds the entity
// of the highest class, and a condition would hide a plan or a pool of that
// name. A timetable whose slots have fixed dates (no slot has a body that
// moves or decides them) is checked as the walk will read it: slots that
// begin at a clock and end later, one after the other in cycle order from
// the current slot (currentElementIndex), and a mode of 0 or 1; again when
// ELEMENTS adds slots to it once attached.
//
// Ownership: the entities made here are listed by their classes' instance
// tables, which delete them at teardown; a block left open by an error stays
// out of the list.

#include <string>
#include <vector>

#include "parsers/InputReader.h"

class BasicEntity;
class Entity;
class Simulation;

namespace zk_parse {

// The first instance named n in the instance tables of class k and its
// descendants, k first: two entities of different classes may share a name
// (an activity and its operation). Null when there is none. The layer's
// statements find every entity they name through it.
BasicEntity* NamedOfClass(int k, const std::string& n);

// The entity a statement names: the instance of that name in class k (and
// its descendants; NamedOfClass), or with k 0 any named entity. Null after
// an error recorded in reader at the statement's line: no entity of that
// name, or one of another class ("... n'est pas " what).
Entity* NamedEntity(InputReader& reader, const Word& name, int k, const char* what);

// Whether a statement may give name to the entity it makes: no entity bears
// it yet but own (an operation may bear its activity's name: the statements
// find an activity among the activities). False after an error recorded in
// reader, naming the class of the entity that has the name.
bool FreeName(InputReader& reader, const Word& name, const BasicEntity* own);

// Whether ELEMENTS may add to set, named name: not to a commitment, whose
// parts are the PART lines of its block (each taken out of the list of
// conditions, so that it is asked only as a part). False after an error
// recorded in reader.
bool TakesElements(InputReader& reader, Entity* set, const Word& name);

class LayerConditionStatements {
public:
    // A COUNT line of operations: the class counted (operation or a class
    // below it), and whether the line holds at a count of 0 and at 1.
    struct OperationCount {
        int counted;
        bool atZero;
        bool atOne;
    };

    // simulated: whether the file has named the simulated production system
    // (SIMULATED), read at each CONDITION; the simulation's simulated entity
    // is then that system.
    LayerConditionStatements(InputReader& reader, Simulation* sim, const bool& simulated)
        : mReader(reader), mSim(sim), mSimulated(simulated)
    {
    }

    // known := whether the statement is one of these (or a line of an open
    // CONDITION block, which takes every statement up to its END); false
    // after an error (recorded in the reader).
    bool Statement(const std::vector<Word>& words, bool& known);
    // At the end of the file: an open CONDITION is an error at its line, and
    // so is a SHARING condition, still in the list on its own, that refuses
    // every candidate engaging a resource of its class (below).
    bool Finish();

    // A timetable attached by TIMETABLE: its resource and its line.
    struct Attachment {
        Entity* timetable;
        Entity* resource;
        Where where;
    };
    // The timetables attached by the file, in its order.
    const std::vector<Attachment>& Attachments() const { return mAttachments; }
    // After ELEMENTS added to set, named name: a timetable already attached
    // has its slots checked again, as at its TIMETABLE line (the walk reads
    // the slots added); false after an error at the ELEMENTS line.
    bool ElementsAdded(Entity* set, const Word& name);

private:
    enum Kind { SHARING, ACTIVITY, COMMITMENT };

    bool OpenCondition(const std::vector<Word>& words);
    bool Count(const std::vector<Word>& words);
    bool Part(const std::vector<Word>& words);
    bool CloseCondition(const std::vector<Word>& words);
    bool Timetable(const std::vector<Word>& words);
    // The checks of a timetable's mode and fixed slot dates (above); false
    // after an error.
    bool SlotsWork(Entity* timetable, const Word& name);
    // The symbol of the registered class of that name; -1 after an error.
    int ClassNamed(const Word& name);
    // The operating system of the simulated production system; null after
    // an error.
    Entity* OperatingSystem();

    InputReader& mReader;
    Simulation* mSim;
    const bool& mSimulated;
    Entity* mCondition = nullptr; // the open CONDITION's entity; null outside a block
    Entity* mCross = nullptr;     // its cross domain (SHARING, ACTIVITY)
    Entity* mList = nullptr;      // the operating system holding resourceConstraintList
    Kind mKind = SHARING;         // the open block's kind
    int mLines = 0;               // COUNT or PART lines read in the open block
    Where mWhere;                 // the open CONDITION's line
    // Whether each COUNT line of the open block counts operations and holds
    // at a count of 0; whether each counts operations (then mCounts holds
    // them all); whether each, of any class, holds at every count.
    bool mHoldsIdle = true;
    bool mCountsOperations = true;
    bool mHoldsAlways = true;
    std::vector<OperationCount> mCounts;
    // A SHARING condition read, with its CONDITION line: whether its lines
    // all hold on an idle resource of its class, or always, and, when they
    // all count operations, the lines (whether they hold when the resource
    // serves its first operation depends on that operation's class, known
    // once the file is read).
    struct Sharing {
        Entity* condition;
        Where where;
        bool idle;
        bool always;
        bool countsOperations;
        std::vector<OperationCount> counts;
    };
    std::vector<Sharing> mSharing;
    // A SHARING condition that refuses every candidate engaging a resource
    // of its class: the condition, its CONDITION line, and when its lines
    // hold (for the message).
    struct RefusingAll {
        Entity* condition;
        Where where;
        std::string when;
    };
    // A COMMITMENT read, with its CONDITION line.
    struct Commitment {
        Entity* commitment;
        Where where;
    };
    std::vector<Commitment> mCommitments;
    std::vector<Attachment> mAttachments; // the TIMETABLE statements read
};

} // namespace zk_parse

#endif
