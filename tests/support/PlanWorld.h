#ifndef ZK_TEST_PLAN_WORLD_H
#define ZK_TEST_PLAN_WORLD_H

// A model program's start-up for the tests of plans: the layer installed,
// a current simulation, the layer's monitors defined, and named nodes made
// by the layer's constructors. The teardown is ActivityWorld's.

#include "activity/monitors/LayerMonitors.h"
#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/plans/RelationActivities.h"
#include "activity/resources/ActivitySet.h"
#include "support/ActivityWorld.h"

namespace zk_test {

class PlanWorld : public ActivityWorld {
public:
    PlanWorld() : ActivityWorld(WITH_SIMULATION) { C_DefineMonitors(); }

    // A node of class T named name.
    template <class T>
    static T* New(const char* name)
    {
        T* a = new T();
        a->SetInstanceName(name);
        return a;
    }
    // A plain set of activities, as the model groups activities outside the
    // plan's relations.
    static ActivitySet* NewActivitySet(const char* name) { return New<ActivitySet>(name); }
    // A relation holding the sons in order.
    template <class T>
    static T* Holding(const char* name, std::initializer_list<Activity*> sons)
    {
        T* r = New<T>(name);
        for (Activity* s : sons)
            r->AddElement(s);
        return r;
    }
};

} // namespace zk_test

#endif
