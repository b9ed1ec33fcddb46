#ifndef ZK_TEST_SERIES_TEXT_H
#define ZK_TEST_SERIES_TEXT_H

// The items of a recorded series of texts as "clock:text" separated by
// blanks ("3:\"m1 m2\" 5:\"\""), for the tests of text, entity and
// entity-table attributes.

#include <string>

#include "kernel/io/ClockValueItem.h"
#include "kernel/io/DescTimeSeries.h"

namespace zk_test {

inline std::string TextItems(const DescTimeSeries* series)
{
    std::string s;
    for (std::size_t i = 0; series != nullptr && i < series->Size(); ++i) {
        const ClockValueItem* item = series->GetItem(i);
        if (!s.empty())
            s += " ";
        s += std::to_string(item->GetClock()) + ":";
        s += item->GetValueType() == STRING && item->GetStringValue() != nullptr ? item->GetStringValue() : "?";
    }
    return s;
}

} // namespace zk_test

#endif
