#ifndef ZK_TEST_LOG_GOLDEN_H
#define ZK_TEST_LOG_GOLDEN_H

// Logs compared with golden files, for the tests that guard the decision
// cycle's output while its insides change: every log and trace line must stay
// as it is, names and instance numbers included, and only the addresses may
// differ from one run to the next (heap layout, address randomisation).
//
// MaskedAddresses replaces every address by "@": a "0x..." word (the "%p"
// form) and every whole word of 5 to 16 lower-case hex digits (the "%x" form
// of an address's low 32 bits, and the containers' element lists). Decimal
// numbers of five digits or more are masked with them; instance numbers stay,
// since they follow an underscore inside a name.
//
// ExpectGolden compares text with the golden file path (under tests/); see
// kShortAddresses for the sanitized builds. With
// ZK_WRITE_GOLDEN=1 in the environment it writes the file instead, and the
// test fails so that a rewritten golden never passes unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "support/Report.h"

namespace zk_test {

inline std::string MaskedAddresses(const std::string& text)
{
    static const std::regex pointer("0x[0-9a-f]+");
    static const std::regex low32("\\b[0-9a-f]{5,16}\\b");
    return std::regex_replace(std::regex_replace(text, pointer, "@"), low32, "@");
}

// The first line where a and b differ, with its number, for a readable
// failure on files of thousands of lines.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t line = 1, start = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            break;
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    auto lineAt = [start](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
    return "line " + std::to_string(line) + ":\n  golden: " + lineAt(b) + "\n  now:    " + lineAt(a);
}

// The sanitizers' allocator puts blocks where an address's low 32 bits may
// have fewer than five digits: a sanitized build compares the golden and the
// text with every hex or decimal word masked on both sides (the names,
// their instance numbers and the texts still compared).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShortAddresses = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kShortAddresses = true;
#else
constexpr bool kShortAddresses = false;
#endif
#else
constexpr bool kShortAddresses = false;
#endif

inline std::string MaskedWords(const std::string& text)
{
    static const std::regex word("\\b[0-9a-f]+\\b");
    return std::regex_replace(text, word, "@");
}

inline void ExpectGolden(const std::string& text, const std::string& path)
{
    std::string full = TestPath(path);
    const char* write = std::getenv("ZK_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
        ADD_FAILURE() << "golden written: " << full;
        return;
    }
    std::string golden = ReadFile(full);
    ASSERT_FALSE(golden.empty()) << "no golden " << full;
    if (kShortAddresses) {
        std::string a = MaskedWords(text), b = MaskedWords(golden);
        EXPECT_TRUE(a == b) << path << " differs at " << FirstDifference(a, b);
        return;
    }
    EXPECT_TRUE(text == golden) << path << " differs at " << FirstDifference(text, golden);
}

} // namespace zk_test

#endif
