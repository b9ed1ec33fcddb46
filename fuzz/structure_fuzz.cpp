// Fuzz target of the structure file's parser (seeds: the docs' "structure"
// examples), on the cell model of tests/support/CellModel.h, made afresh for
// each input and deleted after it with every entity the input made.
//
// The model's cells take machines as elements, its machines a tool as
// component and the predicate isReady: COMPONENT, ELEMENT and BODY have what
// they need, and what does not fit them is refused at its line.
//
// Loops whose nested iteration counts multiply beyond 4096 are skipped: the
// work grows with the counts, not with the input.

#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "support/CellModel.h"

namespace {

// A loop bound as the parser may read it (an int), for the count only.
long long Bound(const std::string& word)
{
    long long v = strtoll(word.c_str(), nullptr, 10);
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v);
}

bool Runnable(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::string line;
    std::vector<long long> counts; // iteration counts of the open loops
    long long product = 1;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "FOR") {
            std::string a, b;
            words >> a >> b;
            long long count = Bound(b) - Bound(a) + 1;
            count = count < 1 ? 1 : count;
            if (count > 4096 || product * count > 4096)
                return false;
            product *= count;
            counts.push_back(count);
        } else if (first == "ENDFOR" && !counts.empty()) {
            product /= counts.back();
            counts.pop_back();
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Runnable(data, size))
        return 0;
    zk_test::CellModel model;
    zk_fuzz::ReadBytes(data, size, "fuzz.str", zk_parse::ReadStructureFile);
    return 0;
}
