/*
 * Implements the base of the variable descriptors: monitor access, plotting settings, value text,
 * and deletion and copying by value type. With no virtual functions to rely on, ValueText and the
 * two free functions switch on ClassType() and cast to the typed class, so the stored value type
 * must match the object's real class. Plotting settings live in a map keyed by the descriptor's
 * address and units are held outside the object too, each behind a one-byte flag. Setters raise
 * the plotting flag, getters test it before any lookup, and destructors use the flags to release
 * what is held.
 */
#include "kernel/attributes/VariableDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

// --- VariableDescriptor ---------------------------------------------------------

VariableDescriptor::VariableDescriptor()
    : mChangeCount(0), mMonitor(0), mHasMonitor(0), mIsPlotted(0), mHasPlotSettings(0)
{
    // ValueText tells variables from constants by this code.
    Subclass(VARIABLE);
    IsRecorded(0);
    SetDescTimeSeries(nullptr);
}

// The plotting flag starts at 0 even when the source has settings: the map has no entry for the
// new address, so a copied flag would make at() throw in the getters.
VariableDescriptor::VariableDescriptor(VariableDescriptor const& source)
    : Descriptor(source), mChangeCount(0), mMonitor(0), mHasMonitor(source.mHasMonitor), mIsPlotted(0),
      mHasPlotSettings(0)
{
    // A detached source may still hold an old index, which is not carried over; the copy then
    // keeps index 0. When attached, both descriptors share the one borrowed monitor.
    if (mHasMonitor == 1)
        mMonitor = source.mMonitor;
}

namespace {
// The plotting settings of the variables the front end set them for, by
// address. Made at the first and never destroyed, so that a descriptor
// deleted during the process's exit still finds it.
struct PlotSettings {
    int precision = 0;
    int step = 1;
};
std::unordered_map<const VariableDescriptor*, PlotSettings>& AllPlotSettings()
{
    static auto* settings = new std::unordered_map<const VariableDescriptor*, PlotSettings>();
    return *settings;
}
} // namespace

VariableDescriptor::~VariableDescriptor()
{
    // A later descriptor may be built at the same address. If an entry with step 5 stayed behind,
    // setting only the precision there would revive that step instead of the default 1.
    if (mHasPlotSettings != 0)
        AllPlotSettings().erase(this);
}

int VariableDescriptor::GetSamplingStep() const
{
    // The flag is raised only after an entry exists, so at() finds one here.
    return mHasPlotSettings != 0 ? AllPlotSettings().at(this).step : 1;
}

void VariableDescriptor::SetSamplingStep(int step)
{
    // operator[] creates a missing entry with its defaults, so the precision stays 0 if only the
    // step is set. Steps 0 and -3 are stored as 1; with step 3, the changes counted 0, 3 and 6 are
    // plotted.
    AllPlotSettings()[this].step = step < 1 ? 1 : step;
    mHasPlotSettings = 1;
}

int VariableDescriptor::GetPrecisionForPlotting() const
{
    return mHasPlotSettings != 0 ? AllPlotSettings().at(this).precision : 0;
}

void VariableDescriptor::SetPrecisionForPlotting(int precision)
{
    AllPlotSettings()[this].precision = precision;
    mHasPlotSettings = 1;
}

DescValueMonitor* VariableDescriptor::GetMonitor() const
{
    // Only the value 1 counts as attached; the stored index may be out of date otherwise.
    if (mHasMonitor != 1)
        DoNotHaveMonitorAttached(this);
    return MonitorPointer();
}

namespace {
// "%g" keeps six significant digits, so 1234567 gives "1.23457e+06"; the text is for display and
// may not read back as the same value. The longest results are far shorter than the buffer.
std::string FormattedVariable(double v)
{
    char text[64];
    snprintf(text, sizeof text, "%g", v);
    return text;
}
} // namespace

bool VariableDescriptor::ValueText(std::string* text)
{
    // Returns before the casts below, which are for variable classes, and leaves the caller's text
    // untouched.
    if (Subclass() == CONSTANT) {
        fputs("\nsituation inattendue : appel VariableDescriptor::ValueToString sur descripteur "
              "constant\n",
              stdout);
        return false;
    }
    switch (ClassType()) {
    case INT:
        *text = std::to_string(static_cast<IntVariableDescriptor*>(this)->GetIntValue());
        break;
    case FLOAT:
        *text = FormattedVariable(static_cast<FloatVariableDescriptor*>(this)->GetFloatValue());
        break;
    case DOUBLE:
        *text = FormattedVariable(static_cast<DoubleVariableDescriptor*>(this)->GetDoubleValue());
        break;
    case STRING:
        *text = static_cast<StringVariableDescriptor*>(this)->GetStringValue();
        break;
    case P_ENTITY: {
        BasicEntity* e = static_cast<EntityVariableDescriptor*>(this)->GetEntityValue();
        *text = e != nullptr ? EntityNameOrEmpty(e) : "no_name";
        break;
    }
    case ENTITY_TAB:
        *text = EntityTabValueText(static_cast<EntityTabVariableDescriptor*>(this)->GetEntityTabValue());
        break;
    // Unlike a constant, a type without a text form, such as INTDOMAIN, counts as success, so the
    // buffer form hands on an empty text.
    default:
        text->clear();
        break;
    }
    return true;
}

std::string VariableDescriptor::ValueToString()
{
    // Starts empty, which is what a constant returns.
    std::string text;
    ValueText(&text);
    return text;
}

void VariableDescriptor::ValueToString(char* text)
{
    std::string value;
    if (ValueText(&value))
        CopyValueText(text, value);
}

// --- MonoDimensionalNumericalVariableDescriptor -------------------------------------

MonoDimensionalNumericalVariableDescriptor::MonoDimensionalNumericalVariableDescriptor()
    : mHasUnit(0)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -MonoDimNumVD- ", stdout);
        ReportAddress(this);
    }
}

// The unit flag is not copied: no unit has been assigned for this object, and the flag would claim
// one.
MonoDimensionalNumericalVariableDescriptor::MonoDimensionalNumericalVariableDescriptor(
    MonoDimensionalNumericalVariableDescriptor const& source)
    : VariableDescriptor(source), mHasUnit(0)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -MonoDimNumVD- ", stdout);
        ReportAddress(this);
    }
}

MonoDimensionalNumericalVariableDescriptor::~MonoDimensionalNumericalVariableDescriptor()
{
    // Runs before the base destructor, which then removes the plotting settings.
    if (mHasUnit != 0)
        zk_descriptor_units::Drop(this);
}

void MonoDimensionalNumericalVariableDescriptor::ClassUnity(const char* unit) { zk_descriptor_units::Assign(this, mHasUnit, unit); }

char* MonoDimensionalNumericalVariableDescriptor::ClassUnity() const { return zk_descriptor_units::Read(this, mHasUnit); }

// There is no return statement because the call ends the run.
MonoDimensionalNumericalVariableDescriptor& MonoDimensionalNumericalVariableDescriptor::operator=(
    MonoDimensionalNumericalVariableDescriptor const& source)
{
    UnAuthorizedAssignment(this, &source);
}

// --- deletion and copy by value type ---------------------------------------------------

void DeleteVariableDescriptor(VariableDescriptor* d)
{
    if (d == nullptr)
        return;
    // The base destructor is protected and not virtual, so delete must be given the exact typed
    // class for its own members to be destroyed. A new variable class needs a case here and, if it
    // can be copied, in CopyVariableDescriptor.
    switch (d->ClassType()) {
    case INT:
        delete static_cast<IntVariableDescriptor*>(d);
        break;
    case FLOAT:
        delete static_cast<FloatVariableDescriptor*>(d);
        break;
    case DOUBLE:
        delete static_cast<DoubleVariableDescriptor*>(d);
        break;
    case STRING:
        delete static_cast<StringVariableDescriptor*>(d);
        break;
    case P_ENTITY:
        delete static_cast<EntityVariableDescriptor*>(d);
        break;
    case ENTITY_TAB:
        delete static_cast<EntityTabVariableDescriptor*>(d);
        break;
    case P_ENTITYSPEC:
        delete static_cast<EntitySpecVariableDescriptor*>(d);
        break;
    case INTDOMAIN:
        delete static_cast<IntDomainVariableDescriptor*>(d);
        break;
    case FLOATDOMAIN:
        delete static_cast<FloatDomainVariableDescriptor*>(d);
        break;
    case DOUBLEDOMAIN:
        delete static_cast<DoubleDomainVariableDescriptor*>(d);
        break;
    case STRING_TAB:
        delete static_cast<StringTabVariableDescriptor*>(d);
        break;
    case DESCVALUESPEC_TAB:
        delete static_cast<DescValueSpecTabVariableDescriptor*>(d);
        break;
    default:
        break;
    }
}

VariableDescriptor* CopyVariableDescriptor(VariableDescriptor const* d)
{
    // Unlike the deletion above, d must not be null. The caller owns the result and can release it
    // through DeleteVariableDescriptor, which handles every type copied here.
    switch (d->ClassType()) {
    case INT:
        return new IntVariableDescriptor(*static_cast<IntVariableDescriptor const*>(d));
    case FLOAT:
        return new FloatVariableDescriptor(*static_cast<FloatVariableDescriptor const*>(d));
    case DOUBLE:
        return new DoubleVariableDescriptor(*static_cast<DoubleVariableDescriptor const*>(d));
    case STRING:
        return new StringVariableDescriptor(*static_cast<StringVariableDescriptor const*>(d));
    case P_ENTITY:
        return new EntityVariableDescriptor(*static_cast<EntityVariableDescriptor const*>(d));
    case ENTITY_TAB:
        return new EntityTabVariableDescriptor(*static_cast<EntityTabVariableDescriptor const*>(d));
    case INTDOMAIN:
        return new IntDomainVariableDescriptor(*static_cast<IntDomainVariableDescriptor const*>(d));
    case FLOATDOMAIN:
        return new FloatDomainVariableDescriptor(*static_cast<FloatDomainVariableDescriptor const*>(d));
    case DOUBLEDOMAIN:
        return new DoubleDomainVariableDescriptor(*static_cast<DoubleDomainVariableDescriptor const*>(d));
    case STRING_TAB:
        return new StringTabVariableDescriptor(*static_cast<StringTabVariableDescriptor const*>(d));
    // Callers must test for null, since P_ENTITYSPEC and DESCVALUESPEC_TAB descriptors can be
    // deleted but not copied.
    default:
        return nullptr;
    }
}
