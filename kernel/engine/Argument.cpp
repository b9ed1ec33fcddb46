/*
 * Keeps the life cycle common to all arguments, with running counts and an optional trace, and
 * maps a run-time type code back to its concrete class. Copying, assigning and deleting all go
 * through VisitArgumentClass, which passes a typed null pointer to a generic lambda that then
 * casts the real argument to that class. A new argument class therefore needs its case in that
 * switch before these functions can handle it.
 */
#include "kernel/engine/Argument.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

// Both totals only grow here; after 5 constructions, copies included, and 2 destructions, they
// differ by 3 live arguments.
int Argument::_nbConst = 0;
int Argument::_nbDest = 0;

Argument::Argument() : mType(VOID), mId(0), mName(nullptr)
{
    ++_nbConst;
}

// Copies the name pointer, not its text, so both arguments refer to the same characters.
Argument::Argument(const Argument& source)
    : mType(source.mType), mId(source.mId), mName(source.mName)
{
    ++_nbConst;
}

Argument::~Argument()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-Destruction de l'argument ", stdout);
        ReportAddress(this);
    }
    ++_nbDest;
}

namespace {

// The word that names a typed argument class in its construction trace.
const char* TraceWord(ValueTypeId code)
{
    // STRING has no case because TraceConstruction prints it and returns first.
    switch (code) {
    case INT: return "INT";
    case FLOAT: return "FLOAT";
    case DOUBLE: return "DOUBLE";
    case P_ENTITY: return "P_ENTITY";
    case ENTITY_TAB: return "ENTITY_TAB";
    case INTDOMAIN: return "INTDOMAIN";
    case P_DESCVALUESPEC: return "DESCVALUESPEC";
    case DESCVALUESPEC_TAB: return "DESCVALUESPEC_TAB";
    case INT_TAB: return "INT_TAB";
    case FLOAT_TAB: return "FLOAT_TAB";
    case DOUBLE_TAB: return "DOUBLE_TAB";
    case P_EVENT: return "EVENT";
    case P_DESCRIPTOR: return "P_DESCRIPTOR";
    default: return "";
    }
}

} // namespace

// Reads mType, which the default constructor leaves at VOID, so the type must be set before this
// call for the trace to name it.
void Argument::TraceConstruction() const
{
    if (!g_ZK_TraceNewDelMode)
        return;
    if (mType == STRING) {
        // The string argument writes the low 32 bits of its address.
        printf("\n+Construction de l'argument STRING '%s' %x", mName,
               Low32(this));
        return;
    }
    printf("\n+Construction de l'argument %s %s\" ", TraceWord(mType), mName);
    ReportAddress(this);
}

namespace {

// Calls f with a null pointer of the typed argument class of the code, or
// returns false when no class has that code.
template <class F>
bool VisitArgumentClass(int code, F f)
{
    // The pointers carry only a type; f must not dereference them.
    switch (code) {
    case INT: f(static_cast<IntArgument*>(nullptr)); return true;
    case FLOAT: f(static_cast<FloatArgument*>(nullptr)); return true;
    case DOUBLE: f(static_cast<DoubleArgument*>(nullptr)); return true;
    case STRING: f(static_cast<StringArgument*>(nullptr)); return true;
    case P_ENTITY: f(static_cast<EntityArgument*>(nullptr)); return true;
    case ENTITY_TAB: f(static_cast<EntityTabArgument*>(nullptr)); return true;
    case INTDOMAIN: f(static_cast<IntDomainArgument*>(nullptr)); return true;
    case P_DESCVALUESPEC: f(static_cast<DescValueSpecArgument*>(nullptr)); return true;
    case DESCVALUESPEC_TAB: f(static_cast<DescValueSpecTabArgument*>(nullptr)); return true;
    case INT_TAB: f(static_cast<IntTabArgument*>(nullptr)); return true;
    case FLOAT_TAB: f(static_cast<FloatTabArgument*>(nullptr)); return true;
    case DOUBLE_TAB: f(static_cast<DoubleTabArgument*>(nullptr)); return true;
    case P_EVENT: f(static_cast<EventArgument*>(nullptr)); return true;
    case P_DESCRIPTOR: f(static_cast<DescriptorArgument*>(nullptr)); return true;
    default: return false;
    }
}

} // namespace

// The empty lambda does nothing, so the answer is just whether the switch knows the code.
bool IsArgumentType(int code)
{
    return VisitArgumentClass(code, [](auto*) {});
}

Argument* CopyArgument(const Argument* a)
{
    // Stays null when the code has no class; otherwise the caller owns the new object.
    Argument* copy = nullptr;
    VisitArgumentClass(a->ClassType(), [&](auto* tag) {
        using A = std::remove_pointer_t<decltype(tag)>;
        copy = new A(*static_cast<const A*>(a));
    });
    return copy;
}

// The class comes from s alone and the cast of t is unchecked, so t must already be of that class.
void AssignArgument(Argument* t, const Argument* s)
{
    VisitArgumentClass(s->ClassType(), [&](auto* tag) {
        using A = std::remove_pointer_t<decltype(tag)>;
        *static_cast<A*>(t) = *static_cast<const A*>(s);
    });
}

void DeleteArgument(Argument* a)
{
    if (a == nullptr)
        return;
    VisitArgumentClass(a->ClassType(), [&](auto* tag) {
        using A = std::remove_pointer_t<decltype(tag)>;
        // Deleting through the concrete type runs that class's own destructor.
        delete static_cast<A*>(a);
    });
}
