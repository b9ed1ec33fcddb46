// The table "Where each rule is shown" of docs/layer-guide.md names, for
// each rule, test files and the tests in them that show it: every file it
// names exists and holds every test named after it.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/Report.h"

namespace layer_guide_test {

// The text of a file of the tree, or "" when there is none.
std::string SourceFile(const std::string& path) { return zk_test::ReadFile(std::string(ZK_SOURCE_DIR) + "/" + path); }

TEST(LayerGuide, EveryTestTheRuleTableNamesIsInTheFileItNames)
{
    std::string guide = SourceFile("docs/layer-guide.md");
    size_t table = guide.find("\n## Where each rule is shown\n");
    ASSERT_NE(table, std::string::npos);
    table = guide.find("\n|", table);
    ASSERT_NE(table, std::string::npos);
    size_t end = guide.find("\n\n", table);
    std::string rows = guide.substr(table, end == std::string::npos ? std::string::npos : end - table);

    // A file, then the tests named in the parentheses after it.
    const std::regex named(R"(`(tests/[^`]+\.cpp)` \(([^)]*)\))");
    const std::regex test(R"(`(\w+)`)");
    std::vector<std::string> missing;
    int found = 0;
    for (std::sregex_iterator file(rows.begin(), rows.end(), named), none; file != none; ++file) {
        std::string path = (*file)[1];
        std::string text = SourceFile(path);
        if (text.empty()) {
            missing.push_back(path);
            continue;
        }
        std::string names = (*file)[2];
        for (std::sregex_iterator name(names.begin(), names.end(), test); name != none; ++name) {
            ++found;
            if (!std::regex_search(text, std::regex(R"(TEST(_F|_P)?\(\s*\w+,\s*)" + (*name)[1].str() + R"(\))")))
                missing.push_back(path + ": " + (*name)[1].str());
        }
    }
    EXPECT_GT(found, 40);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

} // namespace layer_guide_test
