// InlineText: short texts kept inside the holder, long ones on the heap,
// copies made even from the text held.

#include "platform/InlineText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InlineText, StartsEmpty)
{
    InlineText<9> t;
    EXPECT_STREQ(t.Get(), "");
}

TEST(InlineText, KeepsShortAndLongTexts)
{
    struct Case {
        const char* text;
    } cases[] = {{""}, {"a"}, {"12345678"}, {"123456789"}, {"a much longer text than nine"}, {"1234567"}};
    InlineText<9> t;
    for (const Case& c : cases) {
        t.Set(c.text);
        EXPECT_STREQ(t.Get(), c.text);
    }
    t.Set(nullptr);
    EXPECT_STREQ(t.Get(), "");
}

TEST(InlineText, ACopyIsTaken)
{
    char buffer[40] = "first";
    InlineText<9> t;
    t.Set(buffer);
    buffer[0] = 'X';
    EXPECT_STREQ(t.Get(), "first");
    std::string longer(30, 'y');
    t.Set(longer.c_str());
    longer[0] = 'Z';
    EXPECT_EQ(std::string(t.Get()), std::string(30, 'y'));
}

TEST(InlineText, SetFromItsOwnText)
{
    InlineText<9> t;
    t.Set("abc");
    t.Set(t.Get());
    EXPECT_STREQ(t.Get(), "abc");
    t.Set("a text that is long");
    t.Set(t.Get());
    EXPECT_STREQ(t.Get(), "a text that is long");
    t.Set(t.Get(), "_", 7);
    EXPECT_STREQ(t.Get(), "a text that is long_7");
    t.Set("ab");
    t.Set(t.Get(), "_", 12);
    EXPECT_STREQ(t.Get(), "ab_12");
}

TEST(InlineText, NameAndNumber)
{
    struct Case {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        {"e", 3, "e_3"},
        {"holdEvent", 1000000, "holdEvent_1000000"},
        {"", -9, "_-9"},
        {"z", 0, "z_0"},
        {"m", -2147483647 - 1, "m_-2147483648"},
        {"M", 2147483647, "M_2147483647"},
        {"t", 10, "t_10"},
        {"abcdefghijklm", 1, "abcdefghijklm_1"},   // 15 bytes and the end: the last that fits
        {"abcdefghijklmn", 1, "abcdefghijklmn_1"}, // one more: on the heap
        {"abcdefghijklmnop", 2, "abcdefghijklmnop_2"}, // longer than the room by itself
        {"initialisation d'un processus continu", 12, "initialisation d'un processus continu_12"},
    };
    InlineText<16> t;
    for (const Case& c : cases) {
        t.Set(c.text, "_", c.n);
        EXPECT_STREQ(t.Get(), c.expected);
    }
}

} // namespace
