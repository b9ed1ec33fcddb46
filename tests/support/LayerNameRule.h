#ifndef ZK_TEST_LAYER_NAME_RULE_H
#define ZK_TEST_LAYER_NAME_RULE_H

// The rule by which the activity layer's name tables name a predefined
// attribute, argument or method: its name in capitals with an underscore
// before each capital letter but a leading one ("allocationPriorityDegree"
// is "ALLOCATION_PRIORITY_DEGREE", "ClosedSonRank" is "CLOSED_SON_RANK").

#include <string>

namespace zk_test {

inline std::string NameTableEntryOf(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (i > 0 && c >= 'A' && c <= 'Z')
            out += '_';
        out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return out;
}

} // namespace zk_test

#endif
