/*
 * Keeps a clock and one value whose type code tells which member of mValue is in use, and turns
 * that value into text. The comparison and the destructor go by the code, while the numeric and
 * text constructors and the ReplaceValue overloads take it on trust. The two forms returning a
 * string differ only in how they write FLOAT and DOUBLE and share CommonText for the rest; the
 * buffer forms copy their result.
 */
#include "kernel/io/ClockValueItem.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf into a string of the exact length, whatever that length.
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    // Only measures: "%.*f" with 2 decimals and 3.14159 gives n = 4, for "3.14".
    int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? n : 0, '\0');
    // The size counts the NUL, which falls on the string's own terminator; with n alone the last
    // character would be cut.
    if (n > 0)
        vsnprintf(&text[0], n + 1, format, again);
    va_end(again);
    return text;
}

// Instance name of an entity value ("" for none).
std::string EntityValueText(BasicEntity* entity)
{
    if (entity == nullptr || entity->InstanceName() == nullptr)
        return std::string();
    return entity->InstanceName();
}

// Text of the types that both value-text forms write alike; *known is false
// for a type without text.
std::string CommonText(const ClockValueItem* item, bool* known)
{
    *known = true;
    switch (item->GetValueType()) {
    case INT:
        return Format("%d", item->GetIntValue());
    case STRING:
        return item->GetStringValue();
    case P_ENTITY:
        return EntityValueText(item->GetEntityValue());
    case CLOCK_VALUE_NONE:
        return "_";
    default:
        *known = false;
        return std::string();
    }
}

} // namespace

// The value is kept but plays no part: with this type the item compares by clock, is written "_"
// and frees nothing.
ClockValueItem::ClockValueItem(int clock, UnifiedValue value)
    : mClock(clock), mValue(value), mValueType(CLOCK_VALUE_NONE)
{
}

ClockValueItem::ClockValueItem(int clock, int value, ValueTypeId type) : mClock(clock), mValueType(type)
{
    mValue.intValue = value;
}

ClockValueItem::ClockValueItem(int clock, float value, ValueTypeId type) : mClock(clock), mValueType(type)
{
    mValue.floatValue = value;
}

ClockValueItem::ClockValueItem(int clock, double value, ValueTypeId type) : mClock(clock), mValueType(type)
{
    mValue.doubleValue = value;
}

// The type must be STRING, or the destructor would not free the copy.
ClockValueItem::ClockValueItem(int clock, const char* value, ValueTypeId type) : mClock(clock), mValueType(type)
{
    mValue.stringValue = CopyText(value);
}

ClockValueItem::~ClockValueItem()
{
    if (mValueType == STRING)
        free(mValue.stringValue);
}

bool ClockValueItem::operator==(const ClockValueItem& other) const
{
    // Past this test both types are equal, so one switch serves both items.
    if (mClock != other.mClock || mValueType != other.mValueType)
        return false;
    switch (mValueType) {
    case INT:
        return mValue.intValue == other.mValue.intValue;
    case FLOAT:
        // Exact comparison without tolerance; a NaN differs even from itself.
        return mValue.floatValue == other.mValue.floatValue;
    case DOUBLE:
        return mValue.doubleValue == other.mValue.doubleValue;
    case STRING:
        return strcmp(mValue.stringValue, other.mValue.stringValue) == 0;
    case P_ENTITY:
        return mValue.entityValue == other.mValue.entityValue;
    default:
        return true;
    }
}

void ClockValueItem::ReplaceValue(int value)
{
    mValue.intValue = value;
}

void ClockValueItem::ReplaceValue(float value)
{
    mValue.floatValue = value;
}

void ClockValueItem::ReplaceValue(double value)
{
    mValue.doubleValue = value;
}

// Only for an item that is already STRING: the old value is freed as a text, and mValueType stays
// as it was.
void ClockValueItem::ReplaceValue(const char* value)
{
    // Copy before freeing: the new text may be the old one.
    char* copy = CopyText(value);
    free(mValue.stringValue);
    mValue.stringValue = copy;
}

void ClockValueItem::display() const
{
    // An item without value prints nothing here, not even its clock, although its text would be
    // "_".
    if (mValueType < INT || mValueType > P_ENTITY)
        return;
    printf("%d %s", mClock, UnifiedValueToString(this).c_str());
}

std::string UnifiedValueToString(const ClockValueItem* item, int decimals)
{
    switch (item->GetValueType()) {
    case FLOAT:
        return Format("%.*f", decimals, static_cast<double>(item->GetFloatValue()));
    case DOUBLE:
        return Format("%.*f", decimals, item->GetDoubleValue());
    default: {
        bool known;
        return CommonText(item, &known);
    }
    }
}

std::string UnifiedValueToString(const ClockValueItem* item)
{
    switch (item->GetValueType()) {
    case FLOAT:
        // "%g" keeps six significant digits: 1234567 becomes "1.23457e+06".
        return Format("%g", static_cast<double>(item->GetFloatValue()));
    case DOUBLE:
        return Format("%g", item->GetDoubleValue());
    default: {
        bool known;
        return CommonText(item, &known);
    }
    }
}

namespace {

bool HasText(const ClockValueItem* item)
{
    // Tells a type without text from a value whose text is empty. Both give "" as a string, but
    // only the second may overwrite the caller's buffer.
    int type = item->GetValueType();
    return (type >= INT && type <= P_ENTITY) || type == CLOCK_VALUE_NONE;
}

} // namespace

void UnifiedValueToString(const ClockValueItem* item, int decimals, char* text)
{
    if (HasText(item))
        strcpy(text, UnifiedValueToString(item, decimals).c_str());
}

void UnifiedValueToString(const ClockValueItem* item, char* text)
{
    if (HasText(item))
        strcpy(text, UnifiedValueToString(item).c_str());
}
