// The whole-entity operations of DescriptedEntity over its attributes: the
// debugging listing of every value and the copy of values between entities.
//
// Both walk the descriptor tables and switch on the value type; the
// constant and the variable classes of each type are named once, in a row
// of classes per subclass, so that each value type is listed and copied by
// one piece of code for both subclasses.

#include <cstdio>
#include <type_traits>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The typed classes of one subclass.
struct ConstantClasses {
    using Int = IntConstantDescriptor;
    using Float = FloatConstantDescriptor;
    using Double = DoubleConstantDescriptor;
    using String = StringConstantDescriptor;
    using Entity = EntityConstantDescriptor;
    using Spec = EntitySpecConstantDescriptor;
    using EntityTab = EntityTabConstantDescriptor;
    using StringTab = StringTabConstantDescriptor;
    using SpecTab = DescValueSpecTabConstantDescriptor;
    // A constant entity reference is listed with the descriptor's address.
    static constexpr bool kEntityWithAddress = true;
    // Number tables are constants only.
    static constexpr bool kNumberTables = true;
};
struct VariableClasses {
    using Int = IntVariableDescriptor;
    using Float = FloatVariableDescriptor;
    using Double = DoubleVariableDescriptor;
    using String = StringVariableDescriptor;
    using Entity = EntityVariableDescriptor;
    using Spec = EntitySpecVariableDescriptor;
    using EntityTab = EntityTabVariableDescriptor;
    using StringTab = StringTabVariableDescriptor;
    using SpecTab = DescValueSpecTabVariableDescriptor;
    static constexpr bool kEntityWithAddress = false;
    static constexpr bool kNumberTables = false;
};

// --- listing ---------------------------------------------------------------------

// The two indentations of the listing: the outer one is empty, the inner
// one four blanks.
const char* const kOuter = "";
const char* const kInner = "    ";
const char* const kRule = "---------------------";

// The read of a typed descriptor's value (the variables' ordinary read,
// which runs the when-get method of their monitor).
template <class D>
auto ValueOf(Descriptor* d)
{
    return static_cast<D*>(d)->GetValue();
}

// A table of pointers (entities, value specifications) as addresses, or
// of texts: "name =(" then each item and ", ", then ")"; an absent table
// shows nothing between the parentheses.
template <class T>
void ShowTable(const char* name, const Tableau<T>* t)
{
    std::printf("\n%s%s%s =(", kOuter, kInner, name);
    for (int i = 0; t != nullptr && i < t->size(); ++i) {
        if constexpr (std::is_same_v<T, char*>)
            std::printf("%s, ", (*t)[i]);
        else
            std::printf("%x, ", Low32((*t)[i]));
    }
    std::fputs(")", stdout);
}

// A number table: "name = (" then each number and ", ", then ")"; without a
// table "name = ()".
template <class N>
void ShowNumbers(const char* name, const Tableau<N>* t, const char* format)
{
    std::printf("\n%s%s%s = (", kOuter, kInner, name);
    for (int i = 0; t != nullptr && i < t->size(); ++i) {
        std::printf(format, (*t)[i]);
        std::fputs(", ", stdout);
    }
    std::fputs(")", stdout);
}

// The line of one attribute; the domain types print nothing.
template <class C>
void ShowAttribute(Descriptor* d)
{
    const char* name = d->ClassName();
    switch (d->ClassType()) {
    case INT:
        std::printf("\n%s%s%s = %d", kOuter, kInner, name, ValueOf<typename C::Int>(d));
        return;
    case FLOAT:
        std::printf("\n%s%s%s = %10.5f", kOuter, kInner, name, static_cast<double>(ValueOf<typename C::Float>(d)));
        return;
    case DOUBLE:
        std::printf("\n%s%s%s = %10.5f", kOuter, kInner, name, ValueOf<typename C::Double>(d));
        return;
    case STRING: {
        // An absent text shows as empty.
        const char* text = ValueOf<typename C::String>(d);
        std::printf("\n%s%s%s = %s", kOuter, kInner, name, text != nullptr ? text : "");
        return;
    }
    case P_ENTITY: {
        BasicEntity* e = ValueOf<typename C::Entity>(d);
        const char* shown = e != nullptr ? e->InstanceName() : "inconnu";
        if (C::kEntityWithAddress)
            std::printf("\n%s%s%s %x = %s", kOuter, kInner, name, Low32(d), shown);
        else
            std::printf("\n%s%s%s = %s", kOuter, kInner, name, shown);
        return;
    }
    case P_ENTITYSPEC: {
        EntitySpec* s = ValueOf<typename C::Spec>(d);
        std::printf("\n%s%s%s = %s", kOuter, kInner, name, s != nullptr ? s->ClassName() : "inconnu");
        return;
    }
    case ENTITY_TAB:
        ShowTable(name, ValueOf<typename C::EntityTab>(d));
        return;
    case DESCVALUESPEC_TAB:
        ShowTable(name, ValueOf<typename C::SpecTab>(d));
        return;
    case STRING_TAB:
        ShowTable(name, ValueOf<typename C::StringTab>(d));
        return;
    default:
        break;
    }
    if constexpr (C::kNumberTables) {
        switch (d->ClassType()) {
        case INT_TAB:
            ShowNumbers(name, ValueOf<IntTabConstantDescriptor>(d), "%d");
            return;
        case FLOAT_TAB:
            ShowNumbers(name, ValueOf<FloatTabConstantDescriptor>(d), "%f");
            return;
        case DOUBLE_TAB:
            ShowNumbers(name, ValueOf<DoubleTabConstantDescriptor>(d), "%f");
            return;
        default:
            return;
        }
    }
}

// New tables for the copy, or null for no table: the same items (numbers,
// entities); copies of the texts (a text table owns its texts); copies of
// the intervals (an interval table owns its intervals).
template <class T>
Tableau<T>* CopyOfTable(const Tableau<T>* t)
{
    return t != nullptr ? new Tableau<T>(*t) : nullptr;
}
Tableau<char*>* CopyOfTexts(const Tableau<char*>* t)
{
    if (t == nullptr)
        return nullptr;
    Tableau<char*>* copy = new Tableau<char*>();
    for (int i = 0; i < t->size(); ++i)
        copy->push_back(CopyText((*t)[i]));
    return copy;
}
template <class I>
Tableau<I*>* CopyOfIntervals(const Tableau<I*>* t)
{
    if (t == nullptr)
        return nullptr;
    Tableau<I*>* copy = new Tableau<I*>();
    for (int i = 0; i < t->size(); ++i)
        copy->push_back(new I(*(*t)[i]));
    return copy;
}

} // namespace

// --- listing -------------------------------------------------------------------------

void DescriptedEntity::DisplayAttributes() const
{
    DisplayIdentityAndStructure(false);
    for (int i = 0; i < mConstantDescriptorTab.size(); ++i)
        ShowAttribute<ConstantClasses>(mConstantDescriptorTab[i]);
    for (int i = 0; i < mVariableDescriptorTab.size(); ++i)
        ShowAttribute<VariableClasses>(mVariableDescriptorTab[i]);
    std::printf("\n%s%s", kOuter, kRule);
}

// --- copy --------------------------------------------------------------------------------

// One subclass's part of the copy: table and positions are the source's
// descriptors and this entity's position table of that subclass, both taken
// before the copy starts.
template <class D>
void DescriptedEntity::CopyValuesOfSubclass(DescriptedEntity* source, Tableau<D*> const& table,
                                            DescriptorLayout const* layout)
{
    for (int i = 0; i < table.size(); ++i) {
        D* d = table[i];
        int id = d->ClassSymbol();
        bool constant = d->Subclass() == CONSTANT;
        if ((constant ? layout->ConstantSlot(id) : layout->VariableSlot(id)) < 0)
            continue;
        switch (d->ClassType()) {
        case INT:
            if (constant)
                SetIntConstValue(id, source->GetIntConstValue(id));
            else
                SetIntVarValue(id, source->GetIntVarValue(id));
            break;
        case FLOAT:
            if (constant)
                SetFloatConstValue(id, source->GetFloatConstValue(id));
            else
                SetFloatVarValue(id, source->GetFloatVarValue(id));
            break;
        case DOUBLE:
            if (constant)
                SetDoubleConstValue(id, source->GetDoubleConstValue(id));
            else
                SetDoubleVarValue(id, source->GetDoubleVarValue(id));
            break;
        case STRING:
            if (constant)
                SetStringConstValue(id, source->GetStringConstValue(id));
            else
                SetStringVarValue(id, source->GetStringVarValue(id));
            break;
        case P_ENTITY:
            if (constant)
                SetEntityConstValue(id, source->GetBasicEntityConstValue(id));
            else
                SetEntityVarValue(id, source->GetBasicEntityVarValue(id));
            break;
        case ENTITY_TAB:
            if (constant)
                SetEntityTabConstValue(id, CopyOfTable(source->GetEntityTabConstValue(id)));
            else
                SetEntityTabVarValue(id, CopyOfTable(source->GetEntityTabVarValue(id)));
            break;
        case STRING_TAB:
            if (constant)
                SetStringTabConstValue(id, CopyOfTexts(source->GetStringTabConstValue(id)));
            else
                SetStringTabVarValue(id, CopyOfTexts(source->GetStringTabVarValue(id)));
            break;
        case INTDOMAIN:
            if (constant)
                SetIntDomainConstValue(id, CopyOfIntervals(source->GetIntDomainConstValue(id)));
            else
                SetIntDomainVarValue(id, CopyOfIntervals(source->GetIntDomainVarValue(id)));
            break;
        case FLOATDOMAIN:
            if (constant)
                SetFloatDomainConstValue(id, CopyOfIntervals(source->GetFloatDomainConstValue(id)));
            else
                SetFloatDomainVarValue(id, CopyOfIntervals(source->GetFloatDomainVarValue(id)));
            break;
        case DOUBLEDOMAIN:
            if (constant)
                SetDoubleDomainConstValue(id, CopyOfIntervals(source->GetDoubleDomainConstValue(id)));
            else
                SetDoubleDomainVarValue(id, CopyOfIntervals(source->GetDoubleDomainVarValue(id)));
            break;
        // Number tables are constants only.
        case INT_TAB:
            SetIntTabConstValue(id, CopyOfTable(source->GetIntTabConstValue(id)));
            break;
        case FLOAT_TAB:
            SetFloatTabConstValue(id, CopyOfTable(source->GetFloatTabConstValue(id)));
            break;
        case DOUBLE_TAB:
            SetDoubleTabConstValue(id, CopyOfTable(source->GetDoubleTabConstValue(id)));
            break;
        default:
            break;
        }
    }
}

void DescriptedEntity::CopyDescriptorValuesFrom(DescriptedEntity* source)
{
    if (g_ZK_TraceNewDelMode)
        std::printf("\n'%s'::CopyDescriptorValuesFrom('%s')", InstanceName(), source->InstanceName());
    // Copies of the tables, and this entity's layout held as it is now: the
    // source may be this entity.
    DescriptorLayout* layout = Layout();
    layout->Hold();
    Tableau<ConstantDescriptor*> constants = source->mConstantDescriptorTab.ToTableau();
    CopyValuesOfSubclass(source, constants, layout);
    Tableau<VariableDescriptor*> variables = source->mVariableDescriptorTab.ToTableau();
    CopyValuesOfSubclass(source, variables, layout);
    layout->Release();
}
