#include "kernel/io/ClockValueItem.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kernel/io/OutputFixture_test.h"
#include "kernel/registry/BasicEntity.h"

namespace {

struct TextCase {
    const char* what;
    ClockValueItem* item;
    int decimals;
    const char* fileText;
    const char* frontEndText;
};

TEST(ClockValueItem, ValueTextsByType)
{
    UnifiedValue none{};
    TextCase cases[] = {
        {"int", new ClockValueItem(0, 42, INT), 3, "42", "42"},
        {"negative int", new ClockValueItem(0, -7, INT), 0, "-7", "-7"},
        {"float", new ClockValueItem(0, 1.5f, FLOAT), 2, "1.50", "1.5"},
        {"double 0.1, 3 decimals", new ClockValueItem(0, 0.1, DOUBLE), 3, "0.100", "0.1"},
        // A double is written as a double, not narrowed to a float first.
        {"double beyond float precision", new ClockValueItem(0, 123456789.123456, DOUBLE), 6,
         "123456789.123456", "1.23457e+08"},
        {"double with 12 decimals", new ClockValueItem(0, 1.0 / 3.0, DOUBLE), 12, "0.333333333333",
         "0.333333"},
        {"double, no decimals", new ClockValueItem(0, 2.5, DOUBLE), 0, "2", "2.5"},
        {"string", new ClockValueItem(0, "idle machine", STRING), 2, "idle machine", "idle machine"},
        {"no value", new ClockValueItem(0, none), 2, "_", "_"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnifiedValueToString(c.item, c.decimals), c.fileText);
        EXPECT_EQ(UnifiedValueToString(c.item), c.frontEndText);
        delete c.item;
    }
}

// A recorded double keeps its precision in both texts: it is written as the
// double it is, never narrowed to a float first. Beside each row, what the
// narrowing would write instead (file text / front-end text): the rows are
// chosen where the two differ.
struct DoubleCase {
    double value;
    int decimals;
    const char* fileText;
    const char* frontEndText;
};

const DoubleCase kDoubleCases[] = {
    {0.1, 9, "0.100000000", "0.1"},                           // 0.100000001 / 0.1
    {1234567.891, 5, "1234567.89100", "1.23457e+06"},         // 1234567.87500 / 1.23457e+06
    {16777217.0, 0, "16777217", "1.67772e+07"},               // 16777216 / 1.67772e+07
    {1e39, 0, "999999999999999939709166371603178586112", "1e+39"},    // inf / inf
    {-1e39, 0, "-999999999999999939709166371603178586112", "-1e+39"}, // -inf / -inf
    {1e-50, 9, "0.000000000", "1e-50"},                       // 0.000000000 / 0
};

TEST(ClockValueItem, ADoubleIsWrittenAtItsFullPrecision)
{
    for (const DoubleCase& c : kDoubleCases) {
        SCOPED_TRACE(c.fileText);
        ClockValueItem item(4, c.value, DOUBLE);
        EXPECT_EQ(UnifiedValueToString(&item, c.decimals), c.fileText);
        EXPECT_EQ(UnifiedValueToString(&item), c.frontEndText);
        // The writers' and the front end's buffer forms give the same texts.
        char text[64] = "";
        UnifiedValueToString(&item, c.decimals, text);
        EXPECT_STREQ(text, c.fileText);
        UnifiedValueToString(&item, text);
        EXPECT_STREQ(text, c.frontEndText);
    }
}

class ClockValueItemEntity : public zk_test::OutputFixture {};

// An entity value is written as the entity's instance name, in both forms.
TEST_F(ClockValueItemEntity, AnEntityValueIsWrittenAsItsInstanceName)
{
    BasicEntity* m = new BasicEntity();
    m->SetInstanceName("m1");
    // The item constructors take numbers and texts: the entity pointer is
    // laid into the value's 8 bytes through the double form.
    double bits;
    static_assert(sizeof bits == sizeof m, "a pointer fills the value");
    std::memcpy(&bits, &m, sizeof bits);
    ClockValueItem item(3, bits, P_ENTITY);
    ASSERT_EQ(item.GetEntityValue(), m);
    EXPECT_EQ(UnifiedValueToString(&item, 2), "m1");
    EXPECT_EQ(UnifiedValueToString(&item), "m1");
    char text[16] = "unchanged";
    UnifiedValueToString(&item, 2, text);
    EXPECT_STREQ(text, "m1");
    delete m;
}

TEST(ClockValueItem, LongTextsHaveNoBound)
{
    std::string longText(500, 'x');
    ClockValueItem item(3, longText.c_str(), STRING);
    EXPECT_EQ(UnifiedValueToString(&item, 2), longText);
    std::string buffer(600, '\0');
    UnifiedValueToString(&item, 2, &buffer[0]);
    EXPECT_STREQ(buffer.c_str(), longText.c_str());
}

TEST(ClockValueItem, UnknownTypeLeavesTheCallersText)
{
    ClockValueItem item(0, 5, ENTITY_TAB);
    char text[16] = "unchanged";
    UnifiedValueToString(&item, 2, text);
    EXPECT_STREQ(text, "unchanged");
    UnifiedValueToString(&item, text);
    EXPECT_STREQ(text, "unchanged");
}

TEST(ClockValueItem, KeepsItsOwnCopyOfAText)
{
    char buffer[] = "first";
    ClockValueItem item(1, buffer, STRING);
    strcpy(buffer, "other");
    EXPECT_STREQ(item.GetStringValue(), "first");
    item.ReplaceValue(buffer);
    EXPECT_STREQ(item.GetStringValue(), "other");
    EXPECT_NE(item.GetStringValue(), buffer);
}

TEST(ClockValueItem, EqualityByClockAndValue)
{
    ClockValueItem a(5, "abc", STRING), b(5, "abc", STRING), c(6, "abc", STRING), d(5, "abd", STRING);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a != d);
    ClockValueItem i(5, 3, INT), j(5, 3, INT), k(5, 3.0, DOUBLE);
    EXPECT_TRUE(i == j);
    EXPECT_TRUE(i != k);
}

} // namespace
