#include "activity/methods/PredefinedMethods.h"

#include <initializer_list>

#include "activity/registry/ConstructionTrace.h"
#include "kernel/engine/CoreArgument.h"
#include "kernel/engine/CoreMethod.h"

#define ZA_DEFINE_PREDEFINED_ARGUMENT(Id, Class, Text, Base, Tag, ...) \
    Class::Class() : Base(Id, Text)                                    \
    {                                                                  \
        C_TraceConstruction(this, #Class, Tag, false);                 \
        __VA_ARGS__;                                                   \
    }
ZA_PREDEFINED_ARGUMENTS(ZA_DEFINE_PREDEFINED_ARGUMENT)
#undef ZA_DEFINE_PREDEFINED_ARGUMENT

namespace {

// A new argument of the layer's class of that id, or of the kernel's
// predefined class for the kernel's ids.
Argument* NewMethodArgument(int id)
{
    switch (id) {
#define ZA_NEW_PREDEFINED_ARGUMENT(Id, Class, ...) \
    case Id:                                       \
        return new Class();
        ZA_PREDEFINED_ARGUMENTS(ZA_NEW_PREDEFINED_ARGUMENT)
#undef ZA_NEW_PREDEFINED_ARGUMENT
    default:
        return NewPredefinedArgument(id);
    }
}

// The rest of every method constructor: the trace, the default body (null
// leaves none), the arguments in order, the short comment.
template <class M>
void Build(M* m, const char* className, const char* tag, typename M::Body body, const char* comment,
           std::initializer_list<int> argumentIds)
{
    C_TraceConstruction(m, className, tag, false);
    if (body != nullptr)
        m->AssignBody(body);
    for (int id : argumentIds)
        m->AddArg(NewMethodArgument(id));
    m->ClassShortComment(comment);
}

} // namespace

#define ZA_DEFINE_PREDEFINED_METHOD(Id, Class, Text, Base, Tag, Body, Comment, ...) \
    Class::Class() : Base(Id, Text) { Build<Base>(this, #Class, Tag, Body, Comment, {__VA_ARGS__}); }
ZA_PREDEFINED_METHODS(ZA_DEFINE_PREDEFINED_METHOD)
#undef ZA_DEFINE_PREDEFINED_METHOD
