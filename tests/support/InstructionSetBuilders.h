#ifndef ZK_TEST_INSTRUCTION_SET_BUILDERS_H
#define ZK_TEST_INSTRUCTION_SET_BUILDERS_H

// Builders that write trees of instruction sets the way the tests read them:
//   Alt({...}), Split({...}), Unsplit({...}), each a new multiple set of
//   that kind holding the elements given, in order (added without the
//   check for a duplicate, so that a test may build any tree).
// The worlds that make singles (CycleWorld, InstructionSetWorld) derive
// from it, so that a test names the builders without qualification.

#include <initializer_list>

#include "activity/resources/InstructionSets.h"

namespace zk_test {

struct InstructionSetBuilders {
    static InstructionSetDisjunction* Alt(std::initializer_list<InstructionSet*> elements)
    {
        return Fill(new InstructionSetDisjunction(), elements);
    }
    static SplittableInstructionSet* Split(std::initializer_list<InstructionSet*> elements)
    {
        return Fill(new SplittableInstructionSet(), elements);
    }
    static UnsplittableInstructionSet* Unsplit(std::initializer_list<InstructionSet*> elements)
    {
        return Fill(new UnsplittableInstructionSet(), elements);
    }
    template <class T>
    static T* Fill(T* set, std::initializer_list<InstructionSet*> elements)
    {
        for (InstructionSet* e : elements)
            set->AddElementNoCheckIfNew(e);
        return set;
    }
};

} // namespace zk_test

#endif
