#include "kernel/attributes/Descriptor.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>

#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/build/Build.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

int Descriptor::_nbConst = 0;
int Descriptor::_nbDest = 0;
int Descriptor::_nbConstC = 0;
int Descriptor::_nbDestC = 0;
int Descriptor::_nbConstV = 0;
int Descriptor::_nbDestV = 0;

namespace {
// The name of a descriptor whose name was not set yet; never written.
char gNoDescriptorName[] = "";
// The table's first storage, holding pair 0 alone: constant-initialised, so
// that a descriptor made before main (by a static object) reads it.
DescriptorTextPair gFirstPairs[1] = {{gNoDescriptorName, nullptr}};

// The pairs' storage and, beside it, an open-addressing index over them:
// slots hold a pair's index + 1, 0 for an empty slot; the slot count is a
// power of two at least twice the pairs. Pair 0 is answered before the
// index is asked.
std::uint32_t gPairCount = 1;
std::uint32_t gPairCapacity = 1;
std::uint32_t* gSlots = nullptr;
std::uint32_t gSlotMask = 0;

std::uint32_t SlotOf(char const* name, char const* comment)
{
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(name) * 0x9E3779B97F4A7C15ull ^
                      reinterpret_cast<std::uintptr_t>(comment) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::uint32_t>(h >> 32) & gSlotMask;
}

void Index(std::uint32_t pair)
{
    DescriptorTextPair const& p = zk_descriptor_texts::gPairs[pair];
    std::uint32_t s = SlotOf(p.name, p.comment);
    while (gSlots[s] != 0)
        s = (s + 1) & gSlotMask;
    gSlots[s] = pair + 1;
}
} // namespace

DescriptorTextPair* zk_descriptor_texts::gPairs = gFirstPairs;

namespace {
// The pairs found last, by a few bits of the name's address: every new
// descriptor names itself, and a model makes its entities' descriptors from
// a handful of names. Pairs are never taken out, so a pair found stays
// right.
struct RecentPair {
    char const* name = nullptr;
    char const* comment = nullptr;
    std::uint32_t pair = 0;
};
constexpr std::uintptr_t kRecentPairs = 64;
RecentPair gRecentPairs[kRecentPairs];

RecentPair& RecentOf(char const* name)
{
    return gRecentPairs[(reinterpret_cast<std::uintptr_t>(name) >> 3) & (kRecentPairs - 1)];
}

// The pair of (name, comment) looked up in the index, or made: what Intern
// does beyond the pairs found last. Out of line, so that a pair found last
// costs no frame.
[[gnu::noinline]] std::uint32_t InternInIndex(char* name, char* comment, RecentPair& recent);
} // namespace

std::uint32_t zk_descriptor_texts::Intern(char* name, char* comment)
{
    if (name == gNoDescriptorName && comment == nullptr)
        return 0;
    RecentPair& recent = RecentOf(name);
    if (recent.pair != 0 && recent.name == name && recent.comment == comment)
        return recent.pair;
    return InternInIndex(name, comment, recent);
}

namespace {
std::uint32_t InternInIndex(char* name, char* comment, RecentPair& recent)
{
    using zk_descriptor_texts::gPairs;
    if (gSlots != nullptr) {
        for (std::uint32_t s = SlotOf(name, comment); gSlots[s] != 0; s = (s + 1) & gSlotMask) {
            DescriptorTextPair const& p = gPairs[gSlots[s] - 1];
            if (p.name == name && p.comment == comment) {
                recent = RecentPair{name, comment, gSlots[s] - 1};
                return gSlots[s] - 1;
            }
        }
    }
    if (gPairCount == gPairCapacity)
        gPairs = GrowInternTable(gPairs, gPairCount, gPairCapacity, 32, gPairs != gFirstPairs);
    std::uint32_t pair = gPairCount++;
    gPairs[pair] = {name, comment};
    if (2 * gPairCount > gSlotMask + 1) {
        // Twice as many slots (at least 64), every pair indexed again.
        std::uint32_t slots = gSlots == nullptr ? 64 : 2 * (gSlotMask + 1);
        delete[] gSlots;
        gSlots = new std::uint32_t[slots]();
        gSlotMask = slots - 1;
        for (std::uint32_t i = 1; i < gPairCount; ++i)
            Index(i);
    } else {
        Index(pair);
    }
    recent = RecentPair{name, comment, pair};
    return pair;
}
} // namespace

namespace {
// The first storage of the tables of borrowed objects: index 0, null.
void* gFirstSeries[1] = {nullptr};
void* gFirstMonitors[1] = {nullptr};
} // namespace

IndexedPointers zk_descriptor_refs::gSeries(gFirstSeries);
IndexedPointers zk_descriptor_refs::gMonitors(gFirstMonitors);

namespace {
// The converse table's first storage, constant-initialised (index 0, no
// function, readable before main); grown by doubling into the heap.
zk_descriptor_converses::Converse gFirstConverses[8] = {nullptr};
std::uint32_t gConverseCount = 1;
std::uint32_t gConverseCapacity = 8;
} // namespace

zk_descriptor_converses::Converse* zk_descriptor_converses::gFunctions = gFirstConverses;

std::uint16_t zk_descriptor_converses::Intern(Converse f)
{
    if (f == nullptr)
        return 0;
    for (std::uint32_t i = 1; i < gConverseCount; ++i)
        if (gFunctions[i] == f)
            return static_cast<std::uint16_t>(i);
    if (gConverseCount > UINT16_MAX)
        throw std::bad_alloc();
    if (gConverseCount == gConverseCapacity)
        gFunctions = GrowInternTable(gFunctions, gConverseCount, gConverseCapacity, 8, gFunctions != gFirstConverses);
    gFunctions[gConverseCount] = f;
    return static_cast<std::uint16_t>(gConverseCount++);
}

namespace {
// Made at the first unit and never destroyed, so that a descriptor deleted
// during the process's exit still finds it.
std::unordered_map<const Descriptor*, char*>& Units()
{
    static auto* units = new std::unordered_map<const Descriptor*, char*>();
    return *units;
}
} // namespace

void zk_descriptor_units::Assign(const Descriptor* d, std::int8_t& held, char const* unit)
{
    char* copy = CopyOwnedText(unit);
    if (*copy != '\0') {
        char*& kept = Units()[d];
        if (kept != nullptr)
            FreeOwnedText(kept);
        kept = copy;
        held = 1;
    } else if (held != 0) {
        Drop(d);
        held = 0;
    }
}

char* zk_descriptor_units::Read(const Descriptor* d, std::int8_t held)
{
    return held != 0 ? Units().at(d) : CopyOwnedText("");
}

void zk_descriptor_units::Drop(const Descriptor* d)
{
    auto at = Units().find(d);
    FreeOwnedText(at->second);
    Units().erase(at);
}

Descriptor::Descriptor()
    : mClassSymbol(Z_INT_UNSIGNIFICANT), mSubclass(CONSTANT), mValueType(VOID), mIsPrivate(0), mIsRecorded(0),
      mpOwner(nullptr), mSeries(0), mTexts(0)
{
    ++_nbConst;
}

Descriptor::Descriptor(Descriptor const& source)
    : mClassSymbol(source.mClassSymbol), mSubclass(source.mSubclass), mValueType(source.mValueType),
      mIsPrivate(0), mIsRecorded(0), mpOwner(nullptr), mSeries(0),
      mTexts(source.ClassComment() == nullptr ? source.mTexts
                                               : zk_descriptor_texts::Intern(source.ClassName(), nullptr))
{
    ++_nbConst;
}

void Descriptor::ClassName(char* name) { mTexts = zk_descriptor_texts::Intern(name, ClassComment()); }

void Descriptor::ClassComment(char* comment) { mTexts = zk_descriptor_texts::Intern(ClassName(), comment); }

Descriptor::~Descriptor()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-Destruction du descripteur ", stdout);
        ReportAddress(this);
        char const* name = ClassName();
        printf(" (%s)", name != nullptr ? name : "");
    }
    ++_nbDest;
}

Descriptor& Descriptor::operator=(Descriptor const& source)
{
    UnAuthorizedAssignment(this, &source);
}

std::string Descriptor::ValueToString()
{
    switch (mSubclass) {
    case CONSTANT:
        return static_cast<ConstantDescriptor*>(this)->ValueToString();
    case VARIABLE:
        return static_cast<VariableDescriptor*>(this)->ValueToString();
    default:
        return "";
    }
}

void Descriptor::ValueToString(char* buffer)
{
    switch (mSubclass) {
    case CONSTANT:
        static_cast<ConstantDescriptor*>(this)->ValueToString(buffer);
        break;
    case VARIABLE:
        static_cast<VariableDescriptor*>(this)->ValueToString(buffer);
        break;
    default:
        break;
    }
}

void Descriptor::CopyValueText(char* buffer, std::string const& text)
{
    size_t n = text.size() < size_t(kValueTextBufferSize) ? text.size() : size_t(kValueTextBufferSize - 1);
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void Descriptor::PlotValue()
{
    // Written by both kernels (only the interactive one calls it, from the
    // setters of plotted descriptors); the line needs the owner's name and
    // the current clock.
    if (mpOwner == nullptr || pCurrentSim == nullptr)
        return;
    BasicEntity const* owner = mpOwner;
    fputs("\nUPDATE GRAPH ", stdout);
    printf("%s %s %d ", owner->InstanceName(), ClassName(), pCurrentSim->Clock());
    fputs(ValueToString().c_str(), stdout);
    fputs("\n", stdout);
    fflush(stdout);
}
