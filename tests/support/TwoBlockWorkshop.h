#ifndef ZK_TEST_TWO_BLOCK_WORKSHOP_H
#define ZK_TEST_TWO_BLOCK_WORKSHOP_H

// The workshop read from its files (examples/workshop_files/model) in two
// blocks: job2 leaves the plan jobs of block for the plan jobs2 of a second
// block, block2, made ready too. block's pool keeps M1 and W1, block2's pool
// pool2 holds M2 and W2; with shared workers both pools hold W1 and W2.
//
// The edits are plain text, so that any test may apply them its own way:
// each replaces the first `from` of its file by `to`, or appends `to` when
// `from` is empty.

#include <string>
#include <vector>

namespace zk_test {

struct FileEdit {
    std::string file, from, to;
};

inline std::vector<FileEdit> TwoBlockWorkshopEdits(bool sharedWorkers)
{
    const std::string job2 = "    ELEMENT activityBefore job2\n"
                             "      ELEMENT primitiveActivity cut2\n"
                             "      END\n"
                             "      ELEMENT primitiveActivity weld2\n"
                             "      END\n"
                             "    END\n";
    const std::string workers1 = sharedWorkers ? "W1 W2" : "W1";
    const std::string workers2 = sharedWorkers ? "W1 W2" : "W2";
    return {
        {"workshop.str", job2, ""},
        {"workshop.str", "",
         "\n# The second block: job2 alone, and its pool.\n"
         "NEW activitiesResourcesBlock block2\n"
         "  COMPONENT activityConjunction jobs2\n" +
             job2 +
             "  END\n"
             "  COMPONENT simpleResourcePool pool2\n"
             "  END\n"
             "END\n"},
        {"workshop.layer", "ELEMENTS pool M1 M2 W1 W2\n",
         "ELEMENTS pool M1 " + workers1 +
             "\n"
             "ELEMENTS blocks block2\n"
             "ELEMENTS pools pool2\n"
             "ELEMENTS pool2 M2 " +
             workers2 + "\n"},
        {"workshop.layer", "READY jobs\n", "READY jobs\nREADY jobs2\n"},
    };
}

} // namespace zk_test

#endif
