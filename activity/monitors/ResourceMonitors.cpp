/*
 * Carries changes of a resource's availability up to the aggregates holding it, works out
 * availability when it is read, and keeps stock levels and their free rooms consistent. The work
 * spreads by recursion through the attributes: a status written or read on another resource runs
 * the same hooks there, so nested aggregates need no loop of their own. Likewise the element hooks
 * only move a level, and the level's own hook then updates the rooms. Each body returns the value
 * to be stored or answered.
 */
#include "activity/monitors/ResourceMonitors.h"

#include <cstdio>
#include <cstdlib>

#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/LayerReporters.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/Timetables.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Method.h"

namespace {

constexpr int kStatus = 156;
constexpr int kTimetable = 32;

// The entity whose monitored attribute the hook m runs for.
Entity* Watched(MonitorMethod* m)
{
    return static_cast<Entity*>(m->GetDescriptorArgValue(Z_MONITORED_DESCRIPTOR_ARG)->DescribedEntity());
}

// The kinds form a bit mask, so an entity can be a resource and carry narrower kinds at the same
// time.
bool IsResource(const BasicEntity* e)
{
    return (C_KindsOf(e) & C_KIND_RESOURCE) != 0;
}

// The status of part, a resource, read through its monitor.
int StatusOf(BasicEntity* part)
{
    // Reading through the monitor makes an aggregate inside another aggregate work out its own
    // status from its parts.
    return static_cast<DescriptedEntity*>(part)->GetIntValue(kStatus);
}

// The resource described by the set holding capacity c (null when no set
// holds it).
Entity* HoldingResource(Entity* c)
{
    // Used to name the resource in the out-of-bounds reports, where it may be null.
    BasicEntity* set = c->GetSuperSet();
    return set == nullptr ? nullptr : static_cast<Entity*>(static_cast<Entity*>(set)->GetEntityConstValue(41));
}

} // namespace

// Each call climbs one level: the write on a holder runs this hook there, which climbs further.
// For a part in an aggregate that is itself in an aggregate, writing 0 to the part runs three
// hooks and leaves 0 in all three.
int resourceAvailabilityStatus_whenSetInt_Body(MonitorMethod* m)
{
    int v = m->GetIntArgValue(31);
    // Returning here keeps the climb from making a holder available while another of its parts may
    // still be unavailable.
    if (v == 1)
        return v;
    Entity* r = Watched(m);
    if (r->GetNumberOfSuperSets() == 0) {
        BasicEntity* owner = r->GetSuperEntity();
        if (owner != nullptr && IsResource(owner))
            static_cast<DescriptedEntity*>(owner)->SetIntValue(kStatus, v);
    } else {
        Tableau<BasicEntity*> sets = r->GetSuperSetTab();
        for (int i = 0; i < sets.size(); ++i)
            if (IsResource(sets[i]))
                static_cast<DescriptedEntity*>(sets[i])->SetIntValue(kStatus, v);
    }
    return v;
}

// The kinds are tested from single to aggregate and the first match decides. The computed status
// is answered from here, and this body writes nothing back.
int resourceAvailabilityStatus_whenGetInt_Body(MonitorMethod* m)
{
    int stored = m->GetIntArgValue(21);
    Entity* r = Watched(m);
    std::uint32_t kinds = C_KindsOf(r);
    if (kinds & C_KIND_SINGLE) {
        if (kinds & C_KIND_OPERATED_OBJECT) {
            auto* standsFor = static_cast<DescriptedEntity*>(r->GetEntityConstValue(89));
            // The second argument 0 reads the stored value without this hook, so the timetable of
            // the resource stood for is not consulted. A null reference answers 1.
            return standsFor != nullptr && IsResource(standsFor) ? standsFor->GetIntValue(kStatus, 0) : 1;
        }
        // A stored value other than 1 wins over the timetable: a resource stored as 0 reads 0 even
        // while its timetable would give 1.
        if (stored != 1)
            return stored;
        auto* timetable = static_cast<RecurrentAvailabilityTimetable*>(r->GetEntityConstValue(kTimetable));
        return timetable == nullptr ? stored : timetable->GetCurrentAvailability();
    }
    if (kinds & C_KIND_HOMOGENEOUS_AGGREGATE) {
        // The elements are cast without a kind test, so this kind of aggregate must hold resources
        // only. An empty one reads 1, and only an element reading exactly 0 makes it unavailable.
        Tableau<BasicEntity*> elements = r->GetElementTab();
        for (int i = 0; i < elements.size(); ++i)
            if (StatusOf(elements[i]) == 0)
                return 0;
        return 1;
    }
    if (kinds & C_KIND_HETEROGENEOUS_AGGREGATE) {
        if (!r->HasComponents())
            return 1;
        Tableau<BasicEntity*> components = r->GetComponentTab();
        for (int i = 0; i < components.size(); ++i) {
            BasicEntity* c = components[i];
            // An empty component place has no bearing on availability.
            if (c == nullptr)
                continue;
            if (!IsResource(c)) {
                std::printf("\n!!! resourceAvailabilityStatus_whenGetInt_Body cas inattendu : \n!!! un composant de %s "
                            "n'est pas une ressource : '%s'\n\n",
                            r->InstanceName(), c->InstanceName());
                std::fflush(stdout);
                std::exit(1);
            }
            if (StatusOf(c) == 0)
                return 0;
        }
        return 1;
    }
    return 1;
}

int integerStockCapacityIntCurrentLevel_whenSetInt_Body(MonitorMethod* m)
{
    int v = m->GetIntArgValue(31);
    Entity* c = Watched(m);
    int lower = c->GetIntConstValue(58);
    int upper = c->GetIntConstValue(62);
    // The report ends the run, so the rooms below are computed only for a level within its bounds,
    // both bounds included.
    if (v < lower || v > upper)
        IntegerStockLevelOutOfBounds(HoldingResource(c), c->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE), lower, upper,
                                     v);
    // With bounds 2 and 10 and a level of 7, the room in becomes 3 and the room out 5; together
    // they always make upper - lower.
    c->SetIntValue(179, upper - v);
    c->SetIntValue(180, v - lower);
    return v;
}

float floatStockCapacityFloatCurrentLevel_whenSetFloat_Body(MonitorMethod* m)
{
    float v = m->GetFloatArgValue(32);
    Entity* c = Watched(m);
    float lower = c->GetFloatConstValue(46);
    float upper = c->GetFloatConstValue(50);
    // Same rule as for the integer level: a level equal to either bound is accepted, and the rooms
    // follow from it.
    if (lower > v || v > upper)
        FloatStockLevelOutOfBounds(HoldingResource(c), c->GetIntConstValue(Z_DESCRIPTOR_ID_ATTRIBUTE), lower, upper,
                                   v);
    c->SetFloatValue(171, upper - v);
    c->SetFloatValue(172, v - lower);
    return v;
}

namespace {

// The element hooks' common part: move the level of the stock's capacity of
// id 0 by step, within its bounds, and accept the element.
BasicEntity* MoveElementsLevel(MonitorMethod* m, int step, const char* procedure)
{
    auto* stock = static_cast<Entity*>(m->GetBasicEntityArgValue(39));
    BasicEntity* element = m->GetBasicEntityArgValue(40);
    auto* supply = static_cast<MultipleResourceCapacity*>(stock->GetEntityConstValue(87));
    Entity* c = supply == nullptr ? nullptr : supply->GetSingleResourceCapacity(0);
    // A stock without a supply and a supply without a capacity of id 0 both end here, so the
    // supply passed on may be null.
    if (c == nullptr)
        InexistantResourceCapacity(supply, stock, 0, procedure);
    // The new level is checked before anything is written. With bounds 0 and 5 and a level of 5,
    // adding an element gives 6 and ends the run before the element is accepted.
    int level = c->GetIntValue(178) + step;
    int lower = c->GetIntConstValue(58);
    int upper = c->GetIntConstValue(62);
    if (level < lower || level > upper)
        IntegerStockLevelOutOfBounds(stock, 0, lower, upper, level);
    // Written with its monitor, so that the level's hook recomputes both rooms; a write without it
    // would leave them at the old level.
    c->SetIntValue(178, level);
    return element;
}

} // namespace

BasicEntity* singleStockElementTab_whenAddElement_Body(MonitorMethod* m)
{
    return MoveElementsLevel(m, +1, "singleStockElementTab_whenAddElement");
}

BasicEntity* singleStockElementTab_whenRemoveElement_Body(MonitorMethod* m)
{
    return MoveElementsLevel(m, -1, "singleStockElementTab_whenRemoveElement");
}

// The element hooks depend on the integer level's hook being assigned too, since it is the one
// that updates the rooms.
void C_AssignResourceMonitorBodies()
{
    ResourceAvailabilityStatusMonitor->AssignWhenSetIntMethod(resourceAvailabilityStatus_whenSetInt_Body);
    ResourceAvailabilityStatusMonitor->AssignWhenGetIntMethod(resourceAvailabilityStatus_whenGetInt_Body);
    IntegerStockCapacityIntCurrentLevelMonitor->AssignWhenSetIntMethod(
        integerStockCapacityIntCurrentLevel_whenSetInt_Body);
    FloatStockCapacityFloatCurrentLevelMonitor->AssignWhenSetFloatMethod(
        floatStockCapacityFloatCurrentLevel_whenSetFloat_Body);
    SingleStockElementTabMonitor->AssignWhenAddElementMethod(singleStockElementTab_whenAddElement_Body);
    SingleStockElementTabMonitor->AssignWhenRemoveElementMethod(singleStockElementTab_whenRemoveElement_Body);
}
