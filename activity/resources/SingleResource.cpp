/*
 * Builds the atomic resources (classes 94 to 104), answers whether one is available, and changes
 * the capacities it supplies. Constructors run from the base down, so a derived class can
 * overwrite constants its base has set. Capacities live in the supply entity held in attribute 87:
 * the Install members add them there under an id, and use, refill and consume find them again by
 * that id through ChangeCapacity. The three availability checks are independent of one another,
 * and each answers 1 when the resource carries no constraint of its kind.
 */
#include "activity/resources/SingleResource.h"

#include <cstdio>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

// --- 94 -------------------------------------------------------------------------------

SingleResource::SingleResource()
{
    C_EnterClass(this, 94, "\n+Construction de la ressource atomique ");
    // These two constants are given 1 for every atomic resource; derived constructors write 0
    // where it does not hold, in 67 for class 98 and in 69 for classes 97 and 100.
    C_AddConstant(this, new IsDiscreteState(), 1);
    C_AddConstant(this, new IsReusable(), 1);
    C_AddConstant(this, new TimeAvailabilityAttribute());
    C_AddConstant(this, new StateAvailabilityAttribute());
    C_AddConstant(this, new AvailabilityTimetableAttribute());
    C_AddConstant(this, new PrimitiveActivityAttribute());
    AddSuperSetClassId(82);
}

SingleResource::SingleResource(SingleResource const& source) : Resource(source) {}

int SingleResource::CheckTimeAvailabilityConstraint()
{
    // Without a constraint in 105 the resource is available at all times.
    auto* constraint = static_cast<TimeAvailabilityConstraint*>(GetEntityConstValue(105));
    if (constraint == nullptr)
        return 1;
    int answer = constraint->Check();
    // The trace appears only for an answer of exactly 0, but the constraint's answer is returned
    // unchanged whatever it is.
    if (answer == 0 && gTraceResourceWarnings == 1)
        std::printf("\nt = %d '%s'::CheckTimeAvailabilityConstraint() renvoie %d (pCrt : %s)", pCurrentSim->Clock(),
                    InstanceName(), answer, constraint->InstanceName());
    return answer;
}

int SingleResource::CheckStateAvailabilityConstraints()
{
    // A null or empty list leaves the loop unentered and gives 1. The constraints are joined by
    // "and", so the first one that fails decides.
    Tableau<BasicEntity*>* constraints = GetEntityTabConstValue(100);
    for (int i = 0; constraints != nullptr && i < constraints->size(); ++i) {
        auto* constraint = static_cast<StateAvailabilityConstraint*>((*constraints)[i]);
        // One constraint may serve several resources: it is told which one
        // it is asked about.
        constraint->SetEntityConstValue(41, this);
        // Any answer but 1 counts as a refusal, and the constraints after it are neither told of
        // this resource nor asked. Attribute 41 is not reset here, so a constraint goes on naming
        // the last resource that asked it.
        if (constraint->Check() != 1) {
            if (gTraceResourceWarnings == 1)
                std::printf("\n'%s'::CheckStateAvailabilityConstraint() renvoie %d (pCrt : %s)", InstanceName(), 0,
                            constraint->InstanceName());
            return 0;
        }
    }
    return 1;
}

int SingleResource::CheckCapacityAvailabilityConstraints()
{
    // The kinds are bits of one mask, tested in order: the discrete-state branch answers 1 once
    // its call returns, without reading the constraints in 34, and a resource with neither bit
    // also answers 1.
    std::uint32_t kinds = C_KindsOf(this);
    if (kinds & C_KIND_SINGLE_DISCRETE_STATE) {
        CapacityCheckingOnDiscreteStateResource(this);
        return 1;
    }
    if (!(kinds & C_KIND_SINGLE_CAPACITATED))
        return 1;
    // Three constraints answering 1, 0, 1 give 0 at the second, and the third is not asked.
    Tableau<BasicEntity*>* constraints = GetEntityTabConstValue(34);
    for (int i = 0; constraints != nullptr && i < constraints->size(); ++i)
        if (static_cast<CapacityAvailabilityConstraint*>((*constraints)[i])->Check() != 1)
            return 0;
    return 1;
}

// --- 95 to 97 ------------------------------------------------------------------------

SingleDiscreteStateResource::SingleDiscreteStateResource()
{
    C_EnterClass(this, 95, "\n+Construction de la ressource atomique à état discret ");
}

SingleDiscreteStateResource::SingleDiscreteStateResource(SingleDiscreteStateResource const& source)
    : SingleResource(source)
{
}

SingleDiscreteStateReusableResource::SingleDiscreteStateReusableResource()
{
    // Writes no constant: the values given by SingleResource stand, unlike in class 97.
    C_EnterClass(this, 96, "\n+Construction de la ressource atomique à état discret et réutilisable ");
}

SingleDiscreteStateReusableResource::SingleDiscreteStateReusableResource(
    SingleDiscreteStateReusableResource const& source)
    : SingleDiscreteStateResource(source)
{
}

SingleDiscreteStateConsumableResource::SingleDiscreteStateConsumableResource()
{
    C_EnterClass(this, 97, "\n+Construction de la ressource atomique à état discret et consommable ");
    // The base constructors have already run, so this 0 replaces the value they left.
    SetIntConstValue(69, 0);
}

SingleDiscreteStateConsumableResource::SingleDiscreteStateConsumableResource(
    SingleDiscreteStateConsumableResource const& source)
    : SingleDiscreteStateResource(source)
{
}

// --- 98 -------------------------------------------------------------------------------

SingleCapacitatedResource::SingleCapacitatedResource()
{
    C_EnterClass(this, 98, "\n+Construction de la ressource atomique à capacité ");
    // Holds for the classes derived from this one too (99, 100 and 104), which do not write 67
    // again.
    SetIntConstValue(67, 0);
    C_AddCapacityParts(this, false);
}

SingleCapacitatedResource::SingleCapacitatedResource(SingleCapacitatedResource const& source)
    : SingleResource(source)
{
    // The destructor deletes the capacity parts of each resource, so a copy needs its own: parts
    // shared with the source would be deleted twice.
    C_OwnCapacityParts(this);
}

SingleCapacitatedResource::~SingleCapacitatedResource()
{
    // Also serves 99, 100 and 104, whose destruction ends here.
    C_DeleteCapacityParts(this);
}

namespace {

// Adds to r's supply a new capacity of class C, with capacity id id and
// name name; the amount, or the levels, are the caller's to set.
template <class C>
C* AddSupplied(Entity* r, int id, const char* name)
{
    // Attribute 87 must already hold the supply. No search is made for a capacity with the same
    // id, so each call creates a new one.
    auto* c = new C();
    static_cast<Entity*>(r->GetEntityConstValue(87))->AddElement(c);
    // This is the id that the use, refill and consume members must be given to reach the capacity.
    c->SetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE, id);
    c->SetStringConstValue(Z_DESCRIPTOR_NAME_ATTRIBUTE, name);
    return c;
}

} // namespace

void SingleCapacitatedResource::InstallIntegerCapacity(Descriptor* d, int amount)
{
    // Creates a plain amount, without bounds of its own: ChangeCapacity keeps it from going below
    // 0 but sets no upper limit.
    AddSupplied<IntegerResourceCapacity>(this, d->ClassSymbol(), d->ClassName())
        ->SetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE, amount);
}

void SingleCapacitatedResource::InstallFloatCapacity(Descriptor* d, float amount)
{
    AddSupplied<FloatResourceCapacity>(this, d->ClassSymbol(), d->ClassName())
        ->SetFloatValue(Z_ANONYMOUS_FLOAT_ATTRIBUTE, amount);
}

void SingleCapacitatedResource::InstallElementCapacity(int amount)
{
    // There is no descriptor for a count of elements, so id 0 is used: UseCapacity(0, 2) on a
    // reusable resource takes two elements.
    AddSupplied<IntegerResourceCapacity>(this, 0, "elements")->SetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE, amount);
}

// --- use, refill, consume -----------------------------------------------------------

namespace {

// The texts of one capacity operation, for its integer and its float member:
// the procedure named by InexistantResourceCapacity, the operation named by
// BadCapacityId.
struct CapacityOperation {
    // Both arrays are indexed by CapacityValue's kColumn, 0 for int and 1 for float, so the order
    // of the texts must follow it.
    const char* procedure[2];
    const char* operation[2];
    int sign; // -1 takes, +1 gives back
};
const CapacityOperation kUse = {{"Use int Capacity", "Use float Capacity"},
                                {"use int capacity", "use float capacity"}, -1};
const CapacityOperation kRefill = {{"Refill int Capacity", "Refill float Capacity"},
                                   {"refill int capacity", "refill float capacity"}, +1};
// Same sign as kUse, hence the same arithmetic; only the texts of the error reports differ.
const CapacityOperation kConsume = {{"Consume int Capacity", "Consume float Capacity"},
                                    {"consume int capacity", "consume float capacity"}, -1};

// What the integer and the float members differ in: the text column, the
// kinds of capacity they move, the level and amount attributes, and the
// floor of an amount.
template <class T>
struct CapacityValue;
// The general template has no body, so ChangeCapacity compiles for int and float only.
template <>
struct CapacityValue<int> {
    static constexpr int kColumn = 0;
    static constexpr std::uint32_t kStock = C_KIND_INTEGER_STOCK_CAPACITY;
    static constexpr std::uint32_t kAmount = C_KIND_INTEGER_RESOURCE_CAPACITY;
    // The level attribute that SingleStock's integer installers fill with the current value; the
    // two must stay the same id.
    static constexpr int kLevel = 178;
    static constexpr int kAmountId = Z_ANONYMOUS_INT_ATTRIBUTE;
    static int Get(Entity* c, int id) { return c->GetIntValue(id); }
    static void Set(Entity* c, int id, int v) { c->SetIntValue(id, v); }
    // Taking 5 from an amount of 3 gives -2, which is stored as 0.
    static int Floor(int v) { return v < 0 ? 0 : v; }
};
template <>
struct CapacityValue<float> {
    static constexpr int kColumn = 1;
    static constexpr std::uint32_t kStock = C_KIND_FLOAT_STOCK_CAPACITY;
    static constexpr std::uint32_t kAmount = C_KIND_FLOAT_RESOURCE_CAPACITY;
    static constexpr int kLevel = 170;
    static constexpr int kAmountId = Z_ANONYMOUS_FLOAT_ATTRIBUTE;
    static float Get(Entity* c, int id) { return c->GetFloatValue(id); }
    static void Set(Entity* c, int id, float v) { c->SetFloatValue(id, v); }
    // The limit is Z_float_EPS rather than 0, so a tiny remainder left by rounding is stored as
    // exactly 0, as a negative result is.
    static float Floor(float v) { return v < Z_float_EPS ? 0.0f : v; }
};

// The one algorithm of the six members: find the supplied capacity of id id,
// then move a stock's level (its monitor checks the bounds) or a plain
// amount (floored) by sign times amount.
template <class T>
void ChangeCapacity(Entity* r, int id, T amount, const CapacityOperation& op)
{
    using V = CapacityValue<T>;
    // The code below uses supply and then c without testing them again, so it relies on
    // InexistantResourceCapacity not returning.
    auto* supply = static_cast<MultipleResourceCapacity*>(r->GetEntityConstValue(87));
    if (supply == nullptr)
        InexistantResourceCapacity(nullptr, r, id, op.procedure[V::kColumn]);
    Entity* c = supply->GetSingleResourceCapacity(id);
    if (c == nullptr)
        InexistantResourceCapacity(supply, r, id, op.procedure[V::kColumn]);
    // The capacity must match the type of the amount: an int amount on a float capacity has
    // neither bit and ends in BadCapacityId. The stock test comes first and applies no floor:
    // using 4 from a level of 10 writes 10 + (-1) * 4 = 6, while using 12 passes -2 on to the
    // setter. A negative amount reverses the move, so using -2 from 5 gives 7.
    std::uint32_t kinds = C_KindsOf(c);
    if (kinds & V::kStock)
        V::Set(c, V::kLevel, V::Get(c, V::kLevel) + op.sign * amount);
    else if (kinds & V::kAmount)
        V::Set(c, V::kAmountId, V::Floor(V::Get(c, V::kAmountId) + op.sign * amount));
    else
        BadCapacityId(r, id, op.operation[V::kColumn]);
}

} // namespace

// --- 99, 100 --------------------------------------------------------------------------

SingleCapacitatedReusableResource::SingleCapacitatedReusableResource()
{
    C_EnterClass(this, 99, "\n+Construction de la ressource atomique à capacité réutilisable ");
}

SingleCapacitatedReusableResource::SingleCapacitatedReusableResource(
    SingleCapacitatedReusableResource const& source)
    : SingleCapacitatedResource(source)
{
}

void SingleCapacitatedReusableResource::UseCapacity(int id, int n)
{
    // The type of the amount selects the CapacityValue, so the literal 2 reaches integer
    // capacities and 2.0f float ones.
    ChangeCapacity(this, id, n, kUse);
}

void SingleCapacitatedReusableResource::UseCapacity(int id, float x)
{
    ChangeCapacity(this, id, x, kUse);
}

void SingleCapacitatedReusableResource::RefillCapacity(int id, int n)
{
    // Nothing recalls how much was taken: a refill adds n even if less was used before.
    ChangeCapacity(this, id, n, kRefill);
}

void SingleCapacitatedReusableResource::RefillCapacity(int id, float x)
{
    ChangeCapacity(this, id, x, kRefill);
}

SingleCapacitatedConsumableResource::SingleCapacitatedConsumableResource()
{
    C_EnterClass(this, 100, "\n+Construction de la ressource atomique à capacité consommable ");
    // Overwrites the inherited value, as class 97 does on the discrete-state side.
    SetIntConstValue(69, 0);
}

SingleCapacitatedConsumableResource::SingleCapacitatedConsumableResource(
    SingleCapacitatedConsumableResource const& source)
    : SingleCapacitatedResource(source)
{
}

void SingleCapacitatedConsumableResource::ConsumeCapacity(int id, int n)
{
    ChangeCapacity(this, id, n, kConsume);
}

void SingleCapacitatedConsumableResource::ConsumeCapacity(int id, float x)
{
    ChangeCapacity(this, id, x, kConsume);
}

// --- 101 to 104 ------------------------------------------------------------------------

SinglePerformer::SinglePerformer()
{
    C_EnterClass(this, 101, "\n+Construction du SinglePerformer ");
    // Added as a variable, unlike the constants of SingleResource. Workers inherit it, while tools
    // derive from class 96 directly and do not get it from here.
    C_AddVariable(this, new Power());
    // 56 is the allocated performer set; this comes on top of 82, which SingleResource has already
    // allowed.
    AddSuperSetClassId(56);
}

SinglePerformer::SinglePerformer(SinglePerformer const& source) : SingleDiscreteStateReusableResource(source) {}

float SinglePerformer::GetPower()
{
    return GetFloatValue(217);
}

SingleWorker::SingleWorker()
{
    C_EnterClass(this, 102, "\n+Construction du SingleWorker ");
}

SingleWorker::SingleWorker(SingleWorker const& source) : SinglePerformer(source) {}

SingleTool::SingleTool()
{
    C_EnterClass(this, 103, "\n+Construction du SingleTool ");
}

SingleTool::SingleTool(SingleTool const& source) : SingleDiscreteStateReusableResource(source) {}

SingleStock::SingleStock()
{
    C_EnterClass(this, 104, "\n+Construction du stock atomique ");
    // The constructor traces twice, on entering the class and here at its end, so traces from in
    // between can be told apart.
    if (g_ZK_TraceNewDelMode) {
        std::fputs("\n+FIN Construction du stock atomique ", stdout);
        ReportAddress(this);
    }
}

SingleStock::SingleStock(SingleStock const& source) : SingleCapacitatedReusableResource(source) {}

void SingleStock::InstallIntegerCapacity(Descriptor* d, int upper, int lower, int current)
{
    auto* c = AddSupplied<IntegerStockCapacity>(this, d->ClassSymbol(), d->ClassName());
    // Both bounds are written before the level, because a monitor checks the level against them.
    // For upper 10, lower 0 and current 4, the 4 is set when 0 and 10 are already in place.
    c->SetIntConstValue(62, upper);
    c->SetIntConstValue(58, lower);
    c->SetIntValue(178, current);
}

void SingleStock::InstallFloatCapacity(Descriptor* d, float upper, float lower, float current)
{
    auto* c = AddSupplied<FloatStockCapacity>(this, d->ClassSymbol(), d->ClassName());
    // Same order as for integers, with the float ids: 50 upper, 46 lower, 170 level.
    c->SetFloatConstValue(50, upper);
    c->SetFloatConstValue(46, lower);
    c->SetFloatValue(170, current);
}

void SingleStock::InstallElementCapacity(int upper, int lower, int current)
{
    // Same id 0 and name as the element capacity of class 98, but a stock, so ChangeCapacity moves
    // its level in 178 instead of a floored amount.
    auto* c = AddSupplied<IntegerStockCapacity>(this, 0, "elements");
    c->SetIntConstValue(62, upper);
    c->SetIntConstValue(58, lower);
    c->SetIntValue(178, current);
    // Attached last, when the bounds and the starting level are set, and by this installer only:
    // the two that take a descriptor do not attach it.
    SingleStockElementTabMonitor->AttachToEntity(this);
}
