/*
 * Turns the value of a constant descriptor into text and manages the unit of the one-dimensional
 * numeric ones. Both ValueToString forms go through ValueText, which uses the subclass and the
 * value type to pick the typed class to cast to and the format to apply. The unit text lives in
 * zk_descriptor_units while the object holds just the flag mHasUnit, so construction, copy and
 * destruction have to keep the two in step.
 */
#include "kernel/attributes/ConstantDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"

ConstantDescriptor::ConstantDescriptor()
{
    // ValueText tests this mark before it casts to a typed class.
    Subclass(CONSTANT);
    IsRecorded(0);
    SetDescTimeSeries(nullptr);
}

ConstantDescriptor::ConstantDescriptor(ConstantDescriptor const& source) : Descriptor(source) {}

ConstantDescriptor::~ConstantDescriptor() {}

namespace {
// v goes through the variable arguments as the format expects: an int as
// an int, a float widened to double.
template <class V>
std::string Formatted(const char* format, V v)
{
    // At most 63 characters are kept: snprintf cuts the rest and still ends the string.
    char text[64];
    snprintf(text, sizeof text, format, v);
    return text;
}

// The text of a number table: each element in format followed by one blank,
// "no_value" for no table or an empty one.
template <class E>
std::string NumberTabText(const Tableau<E>* t, const char* format)
{
    if (t == nullptr || t->empty())
        return "no_value";
    std::string text;
    for (int i = 0; i < t->size(); ++i) {
        // The blank follows the last element too: with "%10d", 3 and 12 give two fields of ten and
        // two blanks, 22 characters.
        text += Formatted(format, (*t)[i]);
        text += ' ';
    }
    return text;
}
} // namespace

bool ConstantDescriptor::ValueText(std::string* text)
{
    if (Subclass() != CONSTANT) {
        fputs("\nsituation inattendue : appel ConstantDescriptor::ValueToString sur descripteur "
              "variable\n",
              stdout);
        return false;
    }
    // The casts below are unchecked, so ClassType must agree with the object's real class.
    switch (ClassType()) {
    case INT:
        *text = std::to_string(static_cast<IntConstantDescriptor*>(this)->GetIntValue());
        break;
    // "%g" keeps six significant digits: 1234567 comes out as 1.23457e+06.
    case FLOAT:
        *text = Formatted("%g", double(static_cast<FloatConstantDescriptor*>(this)->GetFloatValue()));
        break;
    case DOUBLE:
        *text = Formatted("%g", static_cast<DoubleConstantDescriptor*>(this)->GetDoubleValue());
        break;
    case STRING:
        *text = static_cast<StringConstantDescriptor*>(this)->GetStringValue();
        break;
    case P_ENTITY: {
        BasicEntity* e = static_cast<EntityConstantDescriptor*>(this)->GetEntityValue();
        *text = e != nullptr ? EntityNameOrEmpty(e) : "no_name";
        break;
    }
    case ENTITY_TAB:
        *text = EntityTabValueText(static_cast<EntityTabConstantDescriptor*>(this)->GetEntityTabValue());
        break;
    case INT_TAB:
        *text = NumberTabText(static_cast<IntTabConstantDescriptor*>(this)->GetIntTabValue(), "%10d");
        break;
    case FLOAT_TAB:
        *text = NumberTabText(static_cast<FloatTabConstantDescriptor*>(this)->GetFloatTabValue(), "%10.5f");
        break;
    case DOUBLE_TAB:
        *text = NumberTabText(static_cast<DoubleTabConstantDescriptor*>(this)->GetDoubleTabValue(), "%10.5f");
        break;
    default:
        // An unlisted type still returns true, so the caller's string is emptied rather than left
        // with its old content.
        text->clear();
        break;
    }
    return true;
}

std::string ConstantDescriptor::ValueToString()
{
    std::string text;
    // The result can be ignored: on a variable descriptor text is still empty.
    ValueText(&text);
    return text;
}

void ConstantDescriptor::ValueToString(char* buffer)
{
    std::string text;
    if (ValueText(&text))
        CopyValueText(buffer, text);
}

// ---------------------------------------------------------------------------

namespace {
void TraceMonoDimensional(void const* address)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de -MonoDimNumCD- ", stdout);
        ReportAddress(address);
    }
}
} // namespace

MonoDimensionalNumericalConstantDescriptor::MonoDimensionalNumericalConstantDescriptor()
    : mHasUnit(0)
{
    TraceMonoDimensional(this);
}

// The flag starts at 0 instead of being copied: a 1 would claim a unit that was never assigned to
// this object, and the destructor would then ask to drop it.
MonoDimensionalNumericalConstantDescriptor::MonoDimensionalNumericalConstantDescriptor(
    MonoDimensionalNumericalConstantDescriptor const& source)
    : ConstantDescriptor(source), mHasUnit(0)
{
    TraceMonoDimensional(this);
}

MonoDimensionalNumericalConstantDescriptor::~MonoDimensionalNumericalConstantDescriptor()
{
    if (mHasUnit != 0)
        zk_descriptor_units::Drop(this);
}

MonoDimensionalNumericalConstantDescriptor& MonoDimensionalNumericalConstantDescriptor::operator=(
    MonoDimensionalNumericalConstantDescriptor const& source)
{
    // No return follows: the function relies on this call not coming back.
    UnAuthorizedAssignment(this, &source);
}

void MonoDimensionalNumericalConstantDescriptor::ClassUnity(char const* unit) { zk_descriptor_units::Assign(this, mHasUnit, unit); }

char* MonoDimensionalNumericalConstantDescriptor::ClassUnity() const { return zk_descriptor_units::Read(this, mHasUnit); }
