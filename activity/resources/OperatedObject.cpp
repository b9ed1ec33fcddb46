/*
 * Keeps the state of one object under operation as attribute values held by the entity base,
 * reached by number, so the accessors here are thin reads and writes with no fields behind them.
 * The constructor installs the attributes and the two subclasses then supply the body of a method
 * the base only declares. Two queries answer with the object itself or null: whether a given
 * operation still has work on it, and whether it can still receive a given capacity. The second
 * goes from the resource entity to its supply and then to one capacity. Calls that cannot be
 * answered print a line and end the process.
 */
#include "activity/resources/OperatedObject.h"

#include <cstdio>
#include <cstdlib>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"
#include "kernel/attributes/PredefinedAttributes.h"

OperatedObject::OperatedObject()
{
    C_EnterClass(this, 105, "\n+Construction de l'OperatedObject ");
    C_AddConstant(this, new IsDestination());
    C_AddConstant(this, new ResourceEntity());
    C_AddConstant(this, new ResourceEntityMemory());
    C_AddVariable(this, new NonOperatedEntityList());
    C_AddVariable(this, new OperatedEntityList());
    C_AddVariable(this, new NonOperatedIntQuantity());
    C_AddVariable(this, new OperatedIntQuantity());
    C_AddVariable(this, new NonOperatedFloatQuantity());
    C_AddVariable(this, new OperatedFloatQuantity());
    C_AddVariable(this, new NonOperatedProportion());
    C_AddVariable(this, new OperatedProportion());
    C_AddVariable(this, new FullyOperatedBy());
    // Added here without a body; the constructors of 108 and 109 assign one under number 128,
    // which works because this base constructor has already run by then.
    AddMethod(new InvolvedEntities());
    AddSuperSetClassId(53);
    AddSuperSetClassId(54);
}

// Installs nothing itself: attributes, method and superset ids are left to the base copy
// constructor.
OperatedObject::OperatedObject(OperatedObject const& source) : SingleDiscreteStateReusableResource(source) {}

Entity* OperatedObject::CurrentOperatedObject(Entity* op)
{
    return IsFullyOperatedBy(op) ? nullptr : this;
}

Entity* OperatedObject::CurrentTransferDestination(int id)
{
    auto* r = static_cast<Entity*>(GetEntityConstValue(89));
    // The null test must come first, since the kinds are read from r. With no resource entity, or
    // one that is not a single capacitated resource, there is no capacity to check and the object
    // accepts the transfer.
    if (r == nullptr || !(C_KindsOf(r) & C_KIND_SINGLE_CAPACITATED))
        return this;
    auto* supply = static_cast<MultipleResourceCapacity*>(r->GetEntityConstValue(87));
    if (supply == nullptr)
        InexistantResourceCapacity(nullptr, this, id, "CurrentTransferDestination");
    Entity* c = supply->GetSingleResourceCapacity(id);
    if (c == nullptr)
        InexistantResourceCapacity(supply, this, id, "CurrentTransferDestination");
    std::uint32_t kinds = C_KindsOf(c);
    bool receives = false;
    // The first matching kind decides, and a capacity of none of the four kinds leaves receives
    // false, giving null. The bounds differ: a float stock with 0.0 of room is refused, while a
    // resource capacity whose amount is 0 is accepted and only a negative one is refused.
    if (kinds & C_KIND_INTEGER_STOCK_CAPACITY)
        receives = static_cast<IntegerStockCapacity*>(c)->IsInCapacityPositive() == 1;
    else if (kinds & C_KIND_FLOAT_STOCK_CAPACITY)
        receives = c->GetFloatValue(171) > 0.0f;
    else if (kinds & C_KIND_INTEGER_RESOURCE_CAPACITY)
        receives = c->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE) >= 0;
    else if (kinds & C_KIND_FLOAT_RESOURCE_CAPACITY)
        receives = !(c->GetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE) < 0.0f);
    return receives ? this : nullptr;
}

BasicEntity* OperatedObject::GetInitialStateResourceEntity()
{
    return GetEntityConstValue(90);
}

void OperatedObject::SetInitialStateResourceEntity(BasicEntity* e)
{
    SetEntityConstValue(90, e);
}

void OperatedObject::AddFullyOperatedBy(Entity* op)
{
    AddEntityValueElement(173, op);
}

void OperatedObject::RemoveFullyOperatedBy(Entity* op)
{
    RemoveEntityValueElement(173, op);
}

int OperatedObject::IsFullyOperatedBy(Entity* op)
{
    Tableau<BasicEntity*>* t = GetEntityTabValue(173);
    // position gives -9 for an entity that is not in the table; a missing table counts as operated
    // by none.
    return t != nullptr && t->position(op) != -9 ? 1 : 0;
}

void OperatedObject::SetNonOperatedEntities(Tableau<BasicEntity*>* t)
{
    // Reads the size from t, so t must not be null here.
    SetNonOperatedEntities(t, t->size());
}

void OperatedObject::SetNonOperatedEntities(Tableau<BasicEntity*>* t, int n)
{
    // The clearing comes before the copy, so t must not be the table returned by
    // GetNonOperatedEntities. An n of 0 just empties the list.
    ClearEntityTabValues(202);
    AddNonOperatedEntities(t, n);
}

void OperatedObject::AddNonOperatedEntities(Tableau<BasicEntity*>* t, int n)
{
    // Appends in table order. n must not exceed the table's size, as it is not checked against it;
    // 0 or less adds nothing.
    for (int i = 0; i < n; ++i)
        AddEntityValueElement(202, (*t)[i]);
}

Tableau<BasicEntity*>* OperatedObject::GetNonOperatedEntities()
{
    return GetEntityTabValue(202);
}

int OperatedObject::GetNonOperatedEntitiesNumber()
{
    Tableau<BasicEntity*>* t = GetEntityTabValue(202);
    // A missing table counts as 0 entities, so callers need no null test of their own.
    return t == nullptr ? 0 : t->size();
}

void OperatedObject::SetNonOperatedIntQuantity(int v) { SetIntValue(204, v); }
int OperatedObject::GetNonOperatedIntQuantity() { return GetIntValue(204); }
void OperatedObject::SetOperatedIntQuantity(int v) { SetIntValue(211, v); }
int OperatedObject::GetOperatedIntQuantity() { return GetIntValue(211); }
void OperatedObject::SetNonOperatedFloatQuantity(float v) { SetFloatValue(205, v); }
float OperatedObject::GetNonOperatedFloatQuantity() { return GetFloatValue(205); }
void OperatedObject::SetOperatedFloatQuantity(float v) { SetFloatValue(212, v); }
float OperatedObject::GetOperatedFloatQuantity() { return GetFloatValue(212); }
void OperatedObject::SetNonOperatedProportion(float v) { SetFloatValue(203, v); }
float OperatedObject::GetNonOperatedProportion() { return GetFloatValue(203); }
void OperatedObject::SetOperatedProportion(float v) { SetFloatValue(210, v); }
float OperatedObject::GetOperatedProportion() { return GetFloatValue(210); }

void OperatedObject::SetSubOperatedObjects(Tableau<BasicEntity*>*) {}

Tableau<BasicEntity*>* OperatedObject::GetSubOperatedObjects()
{
    return nullptr;
}

namespace {

// The noreturn mark is what lets the int getters below end without a return statement. The process
// exits with status 1.
[[noreturn]] void NotAvailable(const char* line)
{
    std::fputs(line, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    std::exit(1);
}

} // namespace

void OperatedObject::SetNonOperatedModelElemNumber(int)
{
    NotAvailable("\n!!! OperatedObject::SetNonOperatedModelElemNumber(int) à coder.");
}

int OperatedObject::GetNonOperatedModelElemNumber()
{
    NotAvailable("\n!!! OperatedObject::GetNonOperatedModelElemNumber() à coder.");
}

void OperatedObject::SetOperatedModelElemNumber(int)
{
    NotAvailable("\n!!! OperatedObject::SetOperatedModelElemNumber(int) à coder.");
}

int OperatedObject::GetOperatedModelElemNumber()
{
    NotAvailable("\n!!! OperatedObject::GetOperatedModelElemNumber() à coder.");
}

// --- 108, 109 -------------------------------------------------------------------------

Tableau<BasicEntity*>* involvedEntities_Body(EntityMethod* m)
{
    int c = m->GetIntArgValue(43);
    // The resource entity must be set before this method is called, because r is used without a
    // null test.
    BasicEntity* r = m->DescribedEntity()->GetEntityConstValue(89);
    auto* t = new Tableau<BasicEntity*>();
    if (r->IsInstanceOf(c))
        t->push_back(r);
    else
        *t = r->GetDepthElementTab(c);
    return t;
}

OperatedResource::OperatedResource()
{
    // The base constructor has already entered 105, so a new object passes through 105 and then
    // 108.
    C_EnterClass(this, 108, "\n+Construction de la ressource en position d'objet opéré ");
    AssignBody(128, involvedEntities_Body);
}

OperatedResource::OperatedResource(OperatedResource const& source) : OperatedObject(source) {}

NonSpecialOperatedObject::NonSpecialOperatedObject()
{
    C_EnterClass(this, 109, "\n+Construction de la ressource opérée non spéciale ");
    AssignBody(128, involvedEntities_Body);
}

NonSpecialOperatedObject::NonSpecialOperatedObject(NonSpecialOperatedObject const& source) : OperatedObject(source) {}
