/*
 * Builds, copies and destroys methods, gives checked access to their arguments, and turns the two
 * codes held in a method back into its concrete class. Typed accessors all go through TypedArg,
 * which finds the argument by id with GetArg and compares its type code before casting. Assignment
 * instead pairs arguments by position. Since nothing is virtual, CopyMethod, AssignMethod and
 * DeleteMethod all go through VisitMethodClass, whose switch on owner kind and return type names
 * the class to cast to. The object's codes must therefore match its real class for as long as it
 * lives.
 */
#include "kernel/engine/Method.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Process.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EngineReporters.h"

// Constructors add to the first and the destructor to the second, so _nbConst - _nbDest is the
// number of methods alive.
int Method::_nbConst = 0;
int Method::_nbDest = 0;

// --- construction, copy, destruction ---

Method::Method(ObjectClassId kind)
    : mObjectClass((unsigned char)kind), mType((unsigned char)VOID), mHasBody(false), mId(-9), mName(nullptr),
      mShortComment(CopyOwnedText(""))
{
    // The type, id and name are still placeholders here: the TypedMethod constructor overwrites
    // VOID, -9 and the null name once this body has returned.
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de la méthode ", stdout);
        ReportAddress(this);
    }
    ++_nbConst;
}

Method::Method(const Method& s)
    : mObjectClass(s.mObjectClass), mType(s.mType), mHasBody(s.mHasBody), mId(s.mId), mName(s.mName),
      mShortComment(CopyOwnedText(s.mShortComment))
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Copie construction de la méthode ", stdout);
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&s);
    }
    ++_nbConst;
    // Adding the copies in table order rebuilds the index by id with the same shadowing. If the
    // source holds ids 3, 5, 3, the last copy again takes id 3, at position 2.
    for (int i = 0; i < s.mArgs.Size(); ++i)
        AddArg(CopyArgument(s.mArgs[i]));
}

Method::~Method()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-Destruction de la méthode ", stdout);
        ReportAddress(this);
    }
    ++_nbDest;
    // The walk goes by position and not by id, so an argument shadowed by a later one with the
    // same id is destroyed too.
    for (int i = 0; i < mArgs.Size(); ++i)
        DeleteArgument(mArgs[i]);
    FreeOwnedText(mShortComment);
}

void Method::ClassShortComment(const char* text)
{
    // The copy is made before the old comment is freed, so text may point into the method's
    // current comment.
    char* copy = CopyOwnedText(text);
    FreeOwnedText(mShortComment);
    mShortComment = copy;
}

// --- arguments ---

void Method::AddArg(Argument* a)
{
    // A null argument is ignored, so the positions of later arguments do not count it.
    if (a == nullptr)
        return;
    int id = a->ClassSymbol();
    // The id serves as an index into the position table, so a negative one is reported before Add
    // can use it.
    if (id < 0)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "Method::AddArg", mArgs.IndexCopy(), id, true);
    mArgs.Add(a, id);
}

// Slow path of the inline GetArg. It repeats the two tests to tell the failures apart: with an
// index of size 4, id 7 is an index error, while id 2 with position -9 is a missing argument.
Argument* Method::GetArgOrReport(int id) const
{
    if (id < 0 || id >= mArgs.IndexSize())
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "Method::GetArg", mArgs.IndexCopy(), id, true);
    int position = mArgs.Position(id);
    if (position < 0)
        InexistantArgument(this, id);
    return mArgs[position];
}

// The type code is what makes the static_cast valid. The match is exact and nothing is converted:
// asking for a double from an INT argument is reported. The label only tells the report which
// accessor was called.
template <class A>
A* Method::TypedArg(int id, const char* label) const
{
    Argument* a = GetArg(id);
    if (a->ClassType() != A::kType)
        BadArgumentType(id, mId, label);
    return static_cast<A*>(a);
}

// Arguments are paired by position, so ids play no part in the match. When the target has more
// arguments than s, the extra ones keep their values.
void Method::AssignArguments(const Method& s, const char* className, unsigned accepted)
{
    for (int i = 0; i < s.mArgs.Size(); ++i) {
        const Argument* a = s.mArgs[i];
        ValueTypeId code = a->ClassType();
        // The range test must come before ArgBit, because shifting by a negative count or by the
        // width of unsigned is undefined. With a mask of ArgBit(INT) | ArgBit(P_ENTITY), a STRING
        // argument passes the range test, finds its bit clear and is reported.
        if (code < 0 || code > P_DESCRIPTOR || !(accepted & ArgBit(code)))
            UnsupportedArgumentType(className, a);
        // The owners assign methods built alike; a target without an argument
        // of the same type at this position is reported rather than written
        // through a pointer of the wrong class.
        if (i >= mArgs.Size())
            TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "Method::operator=", mArgs.ArgsCopy(), i, true);
        Argument* t = mArgs[i];
        if (t->ClassType() != code)
            BadArgumentType(t->ClassSymbol(), mId, "assign arg value");
        AssignArgument(t, a);
    }
}

// --- typed argument access ---

void Method::SetArgValue(int id, int v) { TypedArg<IntArgument>(id, "set arg value int")->SetValue(v); }
void Method::SetArgValue(int id, float v)
{
    TypedArg<FloatArgument>(id, "set arg value float")->SetValue(v);
}
void Method::SetArgValue(int id, double v)
{
    TypedArg<DoubleArgument>(id, "set arg value double")->SetValue(v);
}
void Method::SetArgValue(int id, const char* v)
{
    TypedArg<StringArgument>(id, "set arg value string")->SetValue(v);
}
void Method::SetArgValue(int id, BasicEntity* v)
{
    TypedArg<EntityArgument>(id, "set arg value entity")->SetValue(v);
}
void Method::SetArgValue(int id, Tableau<BasicEntity*>* v)
{
    TypedArg<EntityTabArgument>(id, "set arg value entitytab")->SetValue(v);
}
void Method::SetArgValue(int id, Tableau<IntInterval*>* v)
{
    TypedArg<IntDomainArgument>(id, "set arg value int domain")->SetValue(v);
}
void Method::SetArgValue(int id, DescValueSpec* v)
{
    TypedArg<DescValueSpecArgument>(id, "set arg value DescValueSpec")->SetValue(v);
}
void Method::SetArgValue(int id, Tableau<DescValueSpec*>* v)
{
    TypedArg<DescValueSpecTabArgument>(id, "set arg value DescValueSpectab")->SetValue(v);
}
void Method::SetArgValue(int id, Tableau<int>* v)
{
    TypedArg<IntTabArgument>(id, "set arg value intTab")->SetValue(v);
}
void Method::SetArgValue(int id, Tableau<float>* v)
{
    TypedArg<FloatTabArgument>(id, "set arg value floatTab")->SetValue(v);
}
void Method::SetArgValue(int id, Tableau<double>* v)
{
    TypedArg<DoubleTabArgument>(id, "set arg value doubleTab")->SetValue(v);
}
void Method::SetArgValue(int id, Event* v)
{
    TypedArg<EventArgument>(id, "set arg value event")->SetValue(v);
}
void Method::SetArgValue(int id, Descriptor* v)
{
    TypedArg<DescriptorArgument>(id, "set arg value descriptor")->SetValue(v);
}

// Getters carry the type in their names because C++ cannot overload on the return type alone.
int Method::GetIntArgValue(int id) const
{
    return TypedArg<IntArgument>(id, "get arg value int")->GetValue();
}
float Method::GetFloatArgValue(int id) const
{
    return TypedArg<FloatArgument>(id, "get arg value float")->GetValue();
}
double Method::GetDoubleArgValue(int id) const
{
    return TypedArg<DoubleArgument>(id, "get arg value double")->GetValue();
}
char* Method::GetStringArgValue(int id) const
{
    return TypedArg<StringArgument>(id, "get arg value string")->GetValue();
}
BasicEntity* Method::GetBasicEntityArgValue(int id) const
{
    return TypedArg<EntityArgument>(id, "get arg value entity")->GetValue();
}
Entity* Method::GetEntityArgValue(int id) const
{
    // An entity with methods starts with its BasicEntity part, so the
    // pointer is the same; the caller passes entities of that kind here.
    return reinterpret_cast<Entity*>(GetBasicEntityArgValue(id));
}
Tableau<BasicEntity*>* Method::GetEntityTabArgValue(int id) const
{
    return TypedArg<EntityTabArgument>(id, "get arg value entitytab")->GetValue();
}
Tableau<IntInterval*>* Method::GetIntDomainArgValue(int id) const
{
    return TypedArg<IntDomainArgument>(id, "get arg value int domain")->GetValue();
}
DescValueSpec* Method::GetDescValueSpecArgValue(int id) const
{
    return TypedArg<DescValueSpecArgument>(id, "get arg value DVS")->GetValue();
}
Tableau<DescValueSpec*>* Method::GetDescValueSpecTabArgValue(int id) const
{
    return TypedArg<DescValueSpecTabArgument>(id, "get arg value DVSTab")->GetValue();
}
Tableau<int>* Method::GetIntTabArgValue(int id) const
{
    return TypedArg<IntTabArgument>(id, "get arg value IntTab")->GetValue();
}
Tableau<float>* Method::GetFloatTabArgValue(int id) const
{
    return TypedArg<FloatTabArgument>(id, "get arg value FloatTab")->GetValue();
}
Tableau<double>* Method::GetDoubleTabArgValue(int id) const
{
    return TypedArg<DoubleTabArgument>(id, "get arg value DoubleTab")->GetValue();
}
Event* Method::GetEventArgValue(int id) const
{
    return TypedArg<EventArgument>(id, "get arg value event")->GetValue();
}
Descriptor* Method::GetDescriptorArgValue(int id) const
{
    return TypedArg<DescriptorArgument>(id, "get arg value descriptor")->GetValue();
}

// --- owner of a process method ---

Process* ProcessMethod::DescribedProcess() const
{
    if (mpProcess == nullptr)
        return nullptr;
    ProcessSubclassId k = mpProcess->Subclass();
    // An owner of another subclass also gives null, so a null answer does not prove that the
    // method has no owner.
    return k == DISCRETE_PROCESS || k == CONTINUOUS_PROCESS ? mpProcess : nullptr;
}

ContinuousProcess* ProcessMethod::DescribedContinuousProcess() const
{
    if (mpProcess == nullptr || mpProcess->Subclass() != CONTINUOUS_PROCESS)
        return nullptr;
    // The subclass code stands in for a runtime type check. The cast needs the full definition of
    // ContinuousProcess, hence its include above.
    return static_cast<ContinuousProcess*>(mpProcess);
}

DiscreteProcess* ProcessMethod::DescribedDiscreteProcess() const
{
    if (mpProcess == nullptr || mpProcess->Subclass() != DISCRETE_PROCESS)
        return nullptr;
    return static_cast<DiscreteProcess*>(mpProcess);
}

// --- dispatch by owner kind and return type ---

namespace {

// An empty object that carries a class as its type, so that a generic lambda can be told which
// class to use without an instance of it being built.
template <class M>
struct Tag {
    using type = M;
};

// Calls f with a Tag of the typed class of that owner kind and return type,
// or returns false when no class has them.
template <class F>
bool VisitMethodClass(int kind, int returnType, F f)
{
    // ZK_EVENT with INT calls f with IntEventMethod; ZK_EVENT with DOUBLE returns false and f is
    // not called. The body of f is compiled for every class listed, so it must be valid for each.
    // A new typed class needs its case here, or it cannot be copied, assigned or deleted through
    // the functions below.
    switch (kind) {
    case ZK_ENTITY:
        switch (returnType) {
        case VOID: f(Tag<VoidEntityMethod>()); return true;
        case BOOLEAN: f(Tag<EntityPredicate>()); return true;
        case INT: f(Tag<IntEntityMethod>()); return true;
        case FLOAT: f(Tag<FloatEntityMethod>()); return true;
        case DOUBLE: f(Tag<DoubleEntityMethod>()); return true;
        case STRING: f(Tag<StringEntityMethod>()); return true;
        case P_ENTITY: f(Tag<EntityEntityMethod>()); return true;
        case ENTITY_TAB: f(Tag<EntityTabEntityMethod>()); return true;
        case INT_TAB: f(Tag<IntTabEntityMethod>()); return true;
        case FLOAT_TAB: f(Tag<FloatTabEntityMethod>()); return true;
        case DOUBLE_TAB: f(Tag<DoubleTabEntityMethod>()); return true;
        default: return false;
        }
    case ZK_PROCESS:
        switch (returnType) {
        case VOID: f(Tag<VoidProcessMethod>()); return true;
        case INT: f(Tag<IntProcessMethod>()); return true;
        case FLOAT: f(Tag<FloatProcessMethod>()); return true;
        case DOUBLE: f(Tag<DoubleProcessMethod>()); return true;
        default: return false;
        }
    case ZK_EVENT:
        switch (returnType) {
        case VOID: f(Tag<VoidEventMethod>()); return true;
        case BOOLEAN: f(Tag<EventPredicate>()); return true;
        case INT: f(Tag<IntEventMethod>()); return true;
        default: return false;
        }
    case ZK_MONITOR:
        switch (returnType) {
        case VOID: f(Tag<VoidMonitorMethod>()); return true;
        case INT: f(Tag<IntMonitorMethod>()); return true;
        case FLOAT: f(Tag<FloatMonitorMethod>()); return true;
        case DOUBLE: f(Tag<DoubleMonitorMethod>()); return true;
        case STRING: f(Tag<StringMonitorMethod>()); return true;
        case P_ENTITY: f(Tag<EntityMonitorMethod>()); return true;
        case ENTITY_TAB: f(Tag<EntityTabMonitorMethod>()); return true;
        case P_DESCVALUESPEC: f(Tag<DescValueSpecMonitorMethod>()); return true;
        case DESCVALUESPEC_TAB: f(Tag<DescValueSpecTabMonitorMethod>()); return true;
        default: return false;
        }
    case ZK_ENTITYSPEC:
        switch (returnType) {
        case BOOLEAN: f(Tag<EntitySpecPredicate>()); return true;
        case INT: f(Tag<IntEntitySpecMethod>()); return true;
        case P_ENTITY: f(Tag<EntityEntitySpecMethod>()); return true;
        case ENTITY_TAB: f(Tag<EntityTabEntitySpecMethod>()); return true;
        default: return false;
        }
    default:
        return false;
    }
}

} // namespace

bool IsMethodClass(int kind, int returnType)
{
    // The visitor does nothing, as only the answer of the switch matters. Plain int codes let a
    // caller ask about a pair before any method exists.
    return VisitMethodClass(kind, returnType, [](auto) {});
}

// m must not be null, unlike in DeleteMethod. The caller owns the result, which still points to
// the same owner object as m until it is re-pointed.
Method* CopyMethod(const Method* m)
{
    Method* copy = nullptr;
    VisitMethodClass(m->ObjectClass(), m->ClassType(), [&](auto tag) {
        using M = typename decltype(tag)::type;
        // M is the real class of m or its typed base, so M's copy constructor copies the body and
        // owner pointer along with the Method part.
        copy = new M(*static_cast<const M*>(m));
    });
    return copy;
}

void AssignMethod(Method* t, const Method* s)
{
    // Only the codes of s are read, and t is cast on the strength of them. A pair that names no
    // class leaves t unchanged. Whether the body is taken over is settled by kTakesBody in the
    // operator of M.
    VisitMethodClass(s->ObjectClass(), s->ClassType(), [&](auto tag) {
        using M = typename decltype(tag)::type;
        *static_cast<M*>(t) = *static_cast<const M*>(s);
    });
}

void DeleteMethod(Method* m)
{
    if (m == nullptr)
        return;
    // Method's destructor is protected and not virtual, so the delete has to name the typed class.
    // The codes are the sole record of that class: changing the type with ClassType(t) on a live
    // method would select another class here.
    VisitMethodClass(m->ObjectClass(), m->ClassType(), [&](auto tag) {
        using M = typename decltype(tag)::type;
        delete static_cast<M*>(m);
    });
}
