/*
 * Builds the relation activities from one table: a class id picks the row that holds the trace
 * text, attributes and methods of that class. The constructors, generated at the end from the
 * header's class list, run the base constructor and then hand the new object and its id to a
 * shared builder. The same table answers, without an instance, whether a class adds a given
 * method. Rows must therefore stay in id order without gaps, from 15 to 28.
 */
#include "activity/plans/RelationActivities.h"

#include <cstdio>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/monitors/LayerMonitors.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// What one relation class adds to the base: its "-M" text, its attributes
// and its methods by id, in order (0 ends a list).
struct RelationRow {
    int id;
    const char* trace;
    // Entries a row leaves out are zero-filled. The longest row, 26, fills six of these seven.
    int attributes[7];
    int methods[5];
};

// clang-format off
const RelationRow kRelationRows[] = {
    {15, "\n+construction de l'activité before ", {207, 159}, {109, 111, 107}},
    {16, "\n+construction de l'activité Meeting ", {}, {107}},
    {17, "\n+construction de l'activité before ", {}, {107}},
    {18, "\n+construction de l'activité MeetingAny ", {}, {107}},
    {19, "\n+construction de l'activité Overlapping ", {207, 206, 158}, {109, 108, 111, 107}},
    {20, "\n+construction de l'activité Inclusion ", {207, 158}, {109, 110, 107}},
    {21, "\n+construction de l'activité Equality ", {}, {107}},
    {22, "\n+construction de l'activité Costarting ", {}, {107}},
    {23, "\n+construction de l'activité coending ", {}, {107}},
    {24, "\n+construction de l'activité Disjunction ", {}, {107}},
    {25, "\n+construction de l'activité Conjunction ", {}, {107}},
    {26, "\n+construction de l'itération ", {207, 159, 199, 195, 221, 160}, {106}},
    {27, "\n+construction de l'optionnalité ", {70}, {}},
    {28, "\n+construction de l'activité required ", {}, {}},
};
// clang-format on

// Adds the relation attribute of that id (70 is a constant, the others
// variables).
void AddRelationAttribute(Activity* a, int id)
{
    switch (id) {
    case 70: a->AddConstantDescriptor(new IsOneShot()); return;
    case 158: a->AddVariableDescriptor(new CloseToCloseDelays()); return;
    case 159: a->AddVariableDescriptor(new CloseToOpenDelays()); return;
    case 160: a->AddVariableDescriptor(new ClosedYetValidated(), 1); return; // private
    case 195: a->AddVariableDescriptor(new MaxNumberOfReplications()); return;
    case 199: a->AddVariableDescriptor(new MinNumberOfReplications()); return;
    case 206: a->AddVariableDescriptor(new OpenToCloseDelays()); return;
    case 207: a->AddVariableDescriptor(new OpenToOpenDelays()); return;
    case 221: a->AddVariableDescriptor(new ReplicationCounter()); return;
    }
}

void AddRelationMethod(Activity* a, int id)
{
    // An id without a case adds nothing and gives no error, so a new method id in a row also needs
    // its case here.
    switch (id) {
    case 106: a->AddMethod(new UpdateReactivatedSon()); return;
    case 107: a->AddMethod(new ModifyInOpenSituation()); return;
    case 108: a->AddMethod(new UpdatePrevWhenSonOpen()); return;
    case 109: a->AddMethod(new UpdateNextWhenSonOpen()); return;
    case 110: a->AddMethod(new UpdatePrevWhenSonClosed()); return;
    case 111: a->AddMethod(new UpdateNextWhenSonClosed()); return;
    }
}

// The part of every relation constructor after the base's.
void BuildRelation(Activity* a, int id)
{
    // Direct indexing without a range check: id 19 reads row 19 - 15 = 4, the overlapping one.
    const RelationRow& row = kRelationRows[id - ZA_ACTIVITY_BEFORE];
    if (g_ZK_TraceNewDelMode) {
        fputs(row.trace, stdout);
        ReportAddress(a);
    }
    // The class is set before the instance is registered, so that it enters the relation's own
    // table.
    a->SetMetaClass(id);
    a->AddInstanceToClass();
    a->SetIntConstValue(ZA_TYPE_ATTRIBUTE, id);
    for (int attribute : row.attributes)
        if (attribute != 0)
            AddRelationAttribute(a, attribute);
    for (int method : row.methods)
        if (method != 0)
            AddRelationMethod(a, method);
    // Must follow the attribute loop: row 26 adds the two replication bounds that these monitors
    // attach to.
    if (id == ZA_ACTIVITY_ITERATION) {
        ActivityIterationMinNumberOfReplicationsMonitor->AttachToDescriptor(a, ZA_MIN_NUMBER_OF_REPLICATIONS);
        ActivityIterationMaxNumberOfReplicationsMonitor->AttachToDescriptor(a, ZA_MAX_NUMBER_OF_REPLICATIONS);
    }
    // Creating the disjunction runs this builder again with id 24, which adds no element, so the
    // nesting stops there.
    if (id == ZA_ACTIVITY_BEFORE_ANY || id == ZA_ACTIVITY_MEETING_ANY)
        a->AddElement(new ActivityDisjunction());
}

} // namespace

bool ZA_RelationClassAddsMethod(int type, int id)
{
    // Ids such as 14 or 29 would index outside the table.
    if (type < ZA_ACTIVITY_BEFORE || type > ZA_ACTIVITY_REQUIRED)
        return false;
    // For example, type 20 with method 110 gives true, type 16 with 110 false.
    for (int method : kRelationRows[type - ZA_ACTIVITY_BEFORE].methods)
        if (method == id)
            return true;
    return false;
}

// Hooks is unused here; it matters only to the class declarations. The defaulted copy constructors
// do not pass through BuildRelation.
#define ZA_DEFINE_RELATION(Id, Class, Hooks) \
    Class::Class() : NonPrimitiveActivity() { BuildRelation(this, Id); }
ZA_RELATION_ACTIVITIES(ZA_DEFINE_RELATION)
#undef ZA_DEFINE_RELATION
