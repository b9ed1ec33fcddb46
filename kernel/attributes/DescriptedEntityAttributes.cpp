// The whole-entity operations of DescriptedEntity over its attributes: the
// debugging listing of every value and the copy of values between entities.
//
// Both walk the descriptor tables and switch on the value type; the
// constant and the variable classes of each type are named once, in a row
// of classes per subclass, so that each value type is listed and copied by
// one piece of code for both subclasses.

#include <cstdio>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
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
    // A constant entity reference is listed with the descriptor's address.
    static constexpr bool kEntityWithAddress = true;
};
struct VariableClasses {
    using Int = IntVariableDescriptor;
    using Float = FloatVariableDescriptor;
    using Double = DoubleVariableDescriptor;
    using String = StringVariableDescriptor;
    using Entity = EntityVariableDescriptor;
    using Spec = EntitySpecVariableDescriptor;
    using EntityTab = EntityTabVariableDescriptor;
    static constexpr bool kEntityWithAddress = false;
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

void ShowEntityTab(const char* name, const Tableau<BasicEntity*>* t)
{
    std::printf("\n%s%s%s =(", kOuter, kInner, name);
    for (int i = 0; t != nullptr && i < t->size(); ++i)
        std::printf("%x, ", Low32((*t)[i]));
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
        ShowEntityTab(name, ValueOf<typename C::EntityTab>(d));
        return;
    default:
        return;
    }
}

// A new table holding the entities of t, or null for no table.
Tableau<BasicEntity*>* CopyOfTable(const Tableau<BasicEntity*>* t)
{
    return t != nullptr ? new Tableau<BasicEntity*>(*t) : nullptr;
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

Tableau<BasicEntity*>* DescriptedEntity::EntityTabOf(int id, DescriptorSubclassId subclass)
{
    const char* op = "get entitytab value";
    if (subclass == CONSTANT)
        return static_cast<EntityTabConstantDescriptor*>(Checked(FindConstant(id), ENTITY_TAB, op))->GetValue();
    return static_cast<EntityTabVariableDescriptor*>(Checked(FindVariable(id), ENTITY_TAB, op))->GetValue();
}

void DescriptedEntity::SetEntityTabOf(int id, DescriptorSubclassId subclass, Tableau<BasicEntity*>* t)
{
    const char* op = "set entitytab value";
    if (subclass == CONSTANT)
        static_cast<EntityTabConstantDescriptor*>(Checked(FindConstant(id), ENTITY_TAB, op))->SetValue(t);
    else
        static_cast<EntityTabVariableDescriptor*>(Checked(FindVariable(id), ENTITY_TAB, op))->SetValue(t);
}

// One subclass's part of the copy: table and positions are the source's
// descriptors and this entity's position table of that subclass, both taken
// before the copy starts.
template <class D>
void DescriptedEntity::CopyValuesOfSubclass(DescriptedEntity* source, Tableau<D*> const& table,
                                            Tableau<int> const& positions)
{
    for (int i = 0; i < table.size(); ++i) {
        D* d = table[i];
        int id = d->ClassSymbol();
        if (Slot(positions, id) < 0)
            continue;
        bool constant = d->Subclass() == CONSTANT;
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
            SetEntityTabOf(id, d->Subclass(), CopyOfTable(source->EntityTabOf(id, d->Subclass())));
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
    // Copies of the tables: the source may be this entity.
    Tableau<ConstantDescriptor*> constants = source->mConstantDescriptorTab;
    Tableau<int> constantPositions = mConstantPositionTab;
    CopyValuesOfSubclass(source, constants, constantPositions);
    Tableau<VariableDescriptor*> variables = source->mVariableDescriptorTab;
    Tableau<int> variablePositions = mVariablePositionTab;
    CopyValuesOfSubclass(source, variables, variablePositions);
}
