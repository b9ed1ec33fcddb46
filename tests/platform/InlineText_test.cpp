// InlineText: short texts kept inside the holder, long ones on the heap,
// copies made even from the text held.

#include "platform/InlineText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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

// Numbers as "%d" writes them, at every change of length and both ends.
TEST(InlineText, DecimalTextWritesWhatPrintfWrites)
{
    const int numbers[] = {0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 99999, 100000, 3000123, 99999999,
                           100000000, 999999999, 1000000000, 2147483647, -1, -9, -10, -100, -99999,
                           -100000, -2147483647, -2147483647 - 1};
    for (int n : numbers) {
        char expected[16], written[16];
        std::snprintf(expected, sizeof expected, "%d", n);
        EXPECT_EQ(DecimalText(n, written), std::strlen(expected)) << n;
        EXPECT_STREQ(written, expected);
        EXPECT_EQ(DecimalLength(n), std::strlen(expected)) << n;
    }
}

// A name composed from pieces of its own text: the text at any place of the
// buffer or of the heap copy, the separator too.
TEST(InlineText, NameAndNumberFromItsOwnPieces)
{
    InlineText<16> t;
    t.Set("abcdef");
    t.Set(t.Get() + 2, "_", 5);
    EXPECT_STREQ(t.Get(), "cdef_5");
    t.Set("x", t.Get() + 4, 7); // the separator "_5"
    EXPECT_STREQ(t.Get(), "x_57");
    t.Set("a text on the heap");
    t.Set(t.Get() + 10, t.Get() + 6, 1); // "the heap", " on the heap"
    EXPECT_STREQ(t.Get(), "the heap on the heap1");
    t.Set("a text on the heap");
    t.Set(t.Get() + 15, "-", 42);
    EXPECT_STREQ(t.Get(), "eap-42");
    t.Set("q", t.Get(), -3);
    EXPECT_STREQ(t.Get(), "qeap-42-3");
}

// SetNumbered reads as Set(text, separator, n) would: from every earlier
// form, with a class part that leaves room for the number or not, a whole
// that fits or goes to the heap when the digits are written; the class text
// is copied at once (changed afterwards, the name stays). So does a name
// made numbered by its constructor.
TEST(InlineText, NumberedNamesReadAsComposedOnes)
{
    struct Case {
        const char* before; // the text held first (null: a pending one)
        const char* text;
        int n;
    } cases[] = {
        {"", "holdEvent", 3000123},
        {"a text longer than the room", "e", 7},
        {nullptr, "m", -2147483647 - 1},
        {"", "seventeen chars..", 5},          // the longest class part kept with its number pending
        {"", "eighteen chars....", 5},         // one more: composed at once
        {"", "seventeen chars..", 1234567},    // fits the room only on the heap
        {"", "initialisation d'un processus continu", 12},
        {nullptr, "", 0},
    };
    for (const Case& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        InlineText<24> expected, t;
        expected.Set(text, "_", c.n);
        if (c.before != nullptr)
            t.Set(c.before);
        else
            t.SetNumbered("first", "_", 1);
        t.SetNumbered(text, "_", c.n);
        InlineText<24> made(text, "_", c.n);
        text[0] = '#';
        EXPECT_STREQ(t.Get(), expected.Get()) << c.text;
        EXPECT_STREQ(t.Get(), expected.Get()) << "read again";
        EXPECT_STREQ(made.Get(), expected.Get()) << c.text;
    }
    // Every length of class part, so that each way of copying it is met.
    const char letters[] = "abcdefghijklmnopqrstu";
    for (std::size_t length = 0; length + 1 < sizeof letters; ++length) {
        std::string text(letters, length);
        InlineText<24> expected, numbered;
        expected.Set(text.c_str(), "_", 42);
        numbered.SetNumbered(text.c_str(), "_", 42);
        InlineText<24> made(text.c_str(), "_", 42);
        EXPECT_STREQ(numbered.Get(), expected.Get()) << length;
        EXPECT_STREQ(made.Get(), expected.Get()) << length;
    }
    InlineText<24> t;
    t.SetNumbered("never", "_", 1);
    t.Set("short");
    EXPECT_STREQ(t.Get(), "short");
    t.SetNumbered("abc", "_", 4);
    t.SetNumbered(t.Get() + 1, "-", 5);  // "bc_4": from the name itself
    EXPECT_STREQ(t.Get(), "bc_4-5");
    InlineText<24> unread; // destroyed before a read: nothing to free
    unread.SetNumbered("a class", "_", 9);
}

} // namespace
