#ifndef ZK_DESCRIPTOR_H
#define ZK_DESCRIPTOR_H

// Descriptor: one typed attribute (a constant or a variable) of one
// descripted entity, known by its descriptor id and its name.
//
// No descriptor class has virtual operations, and no destructor is virtual:
// code that must act on a descriptor whose class it does not know reads its
// subclass (CONSTANT or VARIABLE) and its value type and converts the pointer
// to the typed class (the attribute store adds, copies, records and deletes
// descriptors that way).
//
// Ownership:
//   - the name and the comment are the caller's texts, never copied nor
//     freed. A descriptor keeps them as one 4-byte index into a process-wide
//     table of (name, comment) pairs (zk_descriptor_texts below), since the
//     same pair is held by every descriptor of an attribute class and by
//     every copy of it: reading the name is one indexed read of a small,
//     hot table, and a copy copies the index;
//   - the owner is borrowed: the entity owns the descriptor, not the reverse;
//   - the time series is borrowed: the output specification owns it. It is
//     null while nothing records this attribute, so a setter that records
//     tests one flag and touches nothing else. The descriptor keeps it as a
//     4-byte index into zk_descriptor_refs::gSeries (IndexedPointers.h):
//     nearly every descriptor has none.
//
// Storage: descriptors live in the kernel's pool (platform/Pool.h), every
// typed class through this base's operator new and delete. An entity makes
// and drops a dozen of them at a time, each a block of its own; a copied
// entity takes blocks its class's entities gave back, without a trip through
// the C heap. The sanitized build gives each its own heap block instead, so
// that a descriptor never deleted is reported as a leak.
//
// Layout: the subclass, the value type and the private and recorded flags
// are kept in one byte each (the codes fit: 1 and 2, 0 to 19; the flags are
// 0 or 1, and any value from -128 to 127 is kept as given), and the time
// series, the name and the comment are 4-byte indexes, so that the base is
// 24 bytes. An entity carries ten or more descriptors, and the activity layer copies
// entities by the thousand: each byte here is paid once per descriptor.
//
// Counters: every descriptor construction (copies included) adds 1 to
// _nbConst and every destruction 1 to _nbDest; the typed constant classes
// count themselves again in _nbConstC / _nbDestC and the typed variable
// classes in _nbConstV / _nbDestV. The memory report reads them.

#include <cstdint>
#include <string>

#include "kernel/attributes/IndexedPointers.h"
#include "kernel/attributes/ValueTypeId.h"
#include "platform/Pool.h"

class DescriptedEntity;
class DescTimeSeries;
class Descriptor;

// The (name, comment) pairs that descriptors hold by index. Index 0 is the
// pair of a descriptor whose name was not set yet ("" and no comment). A
// pair, once made, stays for the whole process (the texts are the callers',
// never freed here; a program has as many pairs as attribute classes, plus
// one per commented attribute class).
struct DescriptorTextPair {
    char* name;
    char* comment;
};

namespace zk_descriptor_texts {
extern DescriptorTextPair* gPairs;
// The index of (name, comment), added to the table when new.
std::uint32_t Intern(char* name, char* comment);
} // namespace zk_descriptor_texts

// The borrowed objects that descriptors name by index: the time series of
// the recorded descriptors and the value monitors of the monitored
// variables (VariableDescriptor).
namespace zk_descriptor_refs {
extern IndexedPointers gSeries;
extern IndexedPointers gMonitors;
} // namespace zk_descriptor_refs

// The converse functions of the int descriptors (IntConstantDescriptor,
// IntVariableDescriptor), which turn a value into a text. A program has a
// handful of them, each shared by every descriptor of an attribute class and
// every copy of it, so a descriptor keeps a 2-byte index into this table in
// bytes that would otherwise pad before its value, instead of an 8-byte
// pointer. Index 0 is no function; a function, once entered, stays for the
// whole process.
namespace zk_descriptor_converses {
using Converse = char* (*)(int);
extern Converse* gFunctions;
// The index of f (0 for null), entered when new. A table already holding
// 65 535 functions throws std::bad_alloc, as a full heap would.
std::uint16_t Intern(Converse f);
} // namespace zk_descriptor_converses

// The units of the numeric descriptors (their unit texts, owned), kept
// beside them by address: nearly every numeric attribute has none (the
// shared empty text), so a unit costs its descriptor one flag byte instead
// of a pointer. Only the mono-dimensional classes use it, through their
// ClassUnity operations; the texts are made by CopyOwnedText.
namespace zk_descriptor_units {
// d's unit becomes a copy of unit; held is d's flag, 1 while a unit is kept
// here. The empty unit is the shared empty text and is not kept; the unit d
// held before, if any, is freed after the copy (unit may be that text).
void Assign(const Descriptor* d, std::int8_t& held, char const* unit);
// d's unit: the text kept for it while held, else the shared empty text.
char* Read(const Descriptor* d, std::int8_t held);
// Frees d's unit and forgets it (d holds one).
void Drop(const Descriptor* d);
} // namespace zk_descriptor_units

// Held in every descriptor: constants and variables share the base.
enum DescriptorSubclassId : int {
    CONSTANT = 1,
    VARIABLE = 2
};

class Descriptor {
public:
    ZK_POOLED_CLASS

    // --- construction and destruction ---
    // Owner null, not private, not recorded, no time series, no comment; the
    // typed constructors set subclass, value type, id and name. The name is
    // "" and the id -9 until set.
    Descriptor();
    // Under "-M" writes "\n-Destruction du descripteur <address> (<name>)".
    ~Descriptor();
    // Descriptors are never assigned through the base: reports
    // UnAuthorizedAssignment and ends the run.
    Descriptor& operator=(Descriptor const& source);

    // --- identity and kind ---
    DescriptorSubclassId Subclass() const { return static_cast<DescriptorSubclassId>(mSubclass); }
    void Subclass(DescriptorSubclassId s) { mSubclass = static_cast<std::int8_t>(s); }
    ValueTypeId ClassType() const { return static_cast<ValueTypeId>(mValueType); }
    void ClassType(ValueTypeId t) { mValueType = static_cast<std::int8_t>(t); }
    int ClassSymbol() const { return mClassSymbol; }
    void ClassSymbol(int id) { mClassSymbol = id; }
    char* ClassName() const { return zk_descriptor_texts::gPairs[mTexts].name; }
    void ClassName(char* name);
    char* ClassComment() const { return zk_descriptor_texts::gPairs[mTexts].comment; }
    void ClassComment(char* comment);

    int IsConstant() const { return mSubclass == CONSTANT ? 1 : 0; }
    int IsVariable() const { return mSubclass == CONSTANT ? 0 : 1; }
    int IsInteger() const { return mValueType == INT ? 1 : 0; }
    int IsFloat() const { return mValueType == FLOAT ? 1 : 0; }
    int IsDouble() const { return mValueType == DOUBLE ? 1 : 0; }

    // --- owner and visibility ---
    DescriptedEntity* DescribedEntity() const { return mpOwner; }
    DescriptedEntity* DescribedDescriptedEntity() const { return mpOwner; }
    void DescribedEntity(DescriptedEntity* owner) { mpOwner = owner; }
    int IsPrivate() const { return mIsPrivate; }
    void SetIsPrivate(int flag) { mIsPrivate = static_cast<std::int8_t>(flag); }

    // --- recording ---
    int IsRecorded() const { return mIsRecorded; }
    void IsRecorded(int flag) { mIsRecorded = static_cast<std::int8_t>(flag); }
    void EnableRecording()
    {
        if (mIsRecorded == 0)
            mIsRecorded = 1;
    }
    void DisableRecording()
    {
        if (mIsRecorded == 1)
            mIsRecorded = 0;
    }
    DescTimeSeries* GetDescTimeSeries() const
    {
        return static_cast<DescTimeSeries*>(zk_descriptor_refs::gSeries.At(mSeries));
    }
    void SetDescTimeSeries(DescTimeSeries* series) { mSeries = zk_descriptor_refs::gSeries.Intern(series); }

    // --- value as text and plotting ---
    // The current value as text, through the constant's or the variable's
    // own conversion; a descriptor of any other subclass gives "".
    std::string ValueToString();
    // The same text written into the caller's buffer, at most
    // kValueTextBufferSize bytes with the closing NUL (a longer text is cut);
    // a descriptor of any other subclass leaves the buffer untouched.
    void ValueToString(char* buffer);
    // The size of the buffers the callers of ValueToString(char*) give.
    static constexpr int kValueTextBufferSize = 500;
    // Copies text into buffer, cut to kValueTextBufferSize bytes.
    static void CopyValueText(char* buffer, std::string const& text);
    // In libzk_ui writes the front end's plot line
    // "\nUPDATE GRAPH <instance> <name> <clock> <value>\n" and flushes; the
    // silent kernel writes nothing. Needs an owner and a current simulation.
    void PlotValue();

    // --- counters read by the memory report ---
    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int getNbConstC() { return _nbConstC; }
    static int getNbDestC() { return _nbDestC; }
    static int getNbConstV() { return _nbConstV; }
    static int getNbDestV() { return _nbDestV; }

    static int _nbConst;  // every descriptor construction, copies included
    static int _nbDest;   // every descriptor destruction
    static int _nbConstC; // constructions of typed constant classes
    static int _nbDestC;  // destructions of typed constant classes
    static int _nbConstV; // constructions of typed variable classes
    static int _nbDestV;  // destructions of typed variable classes

protected:
    // For the typed copy constructors: takes the source's subclass, value
    // type, name pointer and id; the copy starts unowned, public, unrecorded,
    // without time series or comment. Counts one construction.
    Descriptor(Descriptor const& source);

private:
    int mClassSymbol;                 // descriptor id, index in DescIdToCharTab
    std::int8_t mSubclass;            // CONSTANT or VARIABLE
    std::int8_t mValueType;           // type of the value (a ValueTypeId)
    std::int8_t mIsPrivate;           // 1 hides it from the front end and class files
    std::int8_t mIsRecorded;          // 1 while an output records it
    DescriptedEntity* mpOwner;        // borrowed; null until added to an entity
    std::uint32_t mSeries;            // time series (borrowed): index in zk_descriptor_refs::gSeries; 0 while not recorded
    std::uint32_t mTexts;             // name and comment: index in zk_descriptor_texts::gPairs
};

#endif
