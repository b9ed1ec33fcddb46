#ifndef ZK_CLOCK_VALUE_ITEM_H
#define ZK_CLOCK_VALUE_ITEM_H

// One recorded value of a descriptor: the clock at which it was recorded and
// the value with its type. A text value (STRING) is owned by the item: copied
// on entry, freed when replaced or destroyed. An entity value (P_ENTITY) is a
// borrowed pointer. CLOCK_VALUE_NONE marks an item without value, written "_".

#include <string>

#include "kernel/attributes/ValueTypeId.h"
#include "kernel/io/UnifiedValue.h"

// Type code of an item without value; no ValueTypeId takes it.
const int CLOCK_VALUE_NONE = 20;

class ClockValueItem {
public:
    // --- construction (the clock first) ---
    ClockValueItem(int clock, UnifiedValue value); // type CLOCK_VALUE_NONE
    ClockValueItem(int clock, int value, ValueTypeId type);
    ClockValueItem(int clock, float value, ValueTypeId type);
    ClockValueItem(int clock, double value, ValueTypeId type);
    ClockValueItem(int clock, const char* value, ValueTypeId type); // copies the text
    ~ClockValueItem();
    ClockValueItem(const ClockValueItem&) = delete;
    ClockValueItem& operator=(const ClockValueItem&) = delete;

    // --- queries ---
    int GetClock() const { return mClock; }
    int GetIntValue() const { return mValue.intValue; }
    float GetFloatValue() const { return mValue.floatValue; }
    double GetDoubleValue() const { return mValue.doubleValue; }
    char* GetStringValue() const { return mValue.stringValue; }
    BasicEntity* GetEntityValue() const { return mValue.entityValue; }
    char* GetValue() const { return mValue.stringValue; } // the value read as a text pointer
    int GetValueType() const { return mValueType; }

    // Equal clocks and equal values by type: numbers by value, texts by
    // content, entities by identity. Items of other types compare by clock
    // and type only.
    bool operator==(const ClockValueItem& other) const;
    bool operator!=(const ClockValueItem& other) const { return !(*this == other); }

    // --- replacement in place (a series keeps one item per clock) ---
    void ReplaceValue(int value);
    void ReplaceValue(float value);
    void ReplaceValue(double value);
    void ReplaceValue(const char* value); // frees the old copy, keeps a new one

    // Writes the clock, a blank and the value on standard output (types 2 to
    // 6, no newline); a debugging aid.
    void display() const;

private:
    int mClock;          // simulation clock of the recording
    UnifiedValue mValue; // the value; a STRING text is owned
    int mValueType;      // ValueTypeId 2 to 6, or CLOCK_VALUE_NONE
};

// Value text of an item for the output files: INT "%d"; FLOAT and DOUBLE with
// the given number of decimals ("%.<n>f"), a double written as a double;
// STRING the text itself; P_ENTITY the entity's instance name; no value "_".
// Any other type gives "".
std::string UnifiedValueToString(const ClockValueItem* item, int decimals);
// The same for the front end, numbers written with "%g".
std::string UnifiedValueToString(const ClockValueItem* item);

// The same texts copied into the caller's buffer, which must hold the whole
// text and its NUL; any other type leaves the buffer as it was.
void UnifiedValueToString(const ClockValueItem* item, int decimals, char* text);
void UnifiedValueToString(const ClockValueItem* item, char* text);

#endif
