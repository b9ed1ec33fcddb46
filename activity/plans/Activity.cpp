/*
 * Builds and copies activities and answers questions about their place in a plan. An activity can
 * have several mothers, so a plan is a graph, and roots, containers and situation changes are all
 * handled by climbing from mother to mother recursively. The roots found are recorded in each
 * activity on the way, which shortens later searches. Functions that return a table hand over a
 * new one for the caller to delete. Date bounds are narrowed by writes that run the monitors
 * attached in the constructor.
 */
#include "activity/plans/Activity.h"

#include <cstdio>
#include <cstdlib>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/monitors/LayerMonitors.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

// --- construction and copy ---------------------------------------------------------------

Activity::Activity() : Entity()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+construction de l'activité ", stdout);
        ReportAddress(this);
    }
    // The class is set first because AddInstanceToClass takes no argument and relies on it.
    SetMetaClass(ZA_ACTIVITY);
    AddInstanceToClass();
    AddSuperSetClassId(ZA_ACTIVITY_SET);

    AddConstantDescriptor(new TypeAttribute(), 1);
    AddConstantDescriptor(new InstructionSetDisjunctionAttribute(), 1);
    AddConstantDescriptor(new HasSituationChanged(), 1);
    AddConstantDescriptor(new MaxBegStateReached(), 1);
    AddVariableDescriptor(new BegDate());
    AddVariableDescriptor(new MinBegDate());
    AddVariableDescriptor(new MaxBegDate());
    AddVariableDescriptor(new EndDate());
    AddVariableDescriptor(new MinEndDate());
    AddVariableDescriptor(new MaxEndDate());
    // The leading :: is needed because inside the class the plain name finds the member function
    // Situation.
    AddVariableDescriptor(new ::Situation());
    AddVariableDescriptor(new ReadyToRun(), 1);
    AddVariableDescriptor(new ValidationFrom(), 1);
    AddVariableDescriptor(new LastValidationRequest(), 1);
    AddVariableDescriptor(new LastValidationDirection(), 1);
    AddVariableDescriptor(new LastValidationOrigine(), 1);
    AddVariableDescriptor(new IsWaitingValid(), 1);
    AddVariableDescriptor(new IsOpenValid(), 1);
    AddVariableDescriptor(new IsClosedValid(), 1);
    AddVariableDescriptor(new IsOpeningPredicateChecked(), 1);
    AddVariableDescriptor(new IsOpeningPredicateNotFalse(), 1);
    AddVariableDescriptor(new RootTab(), 1);
    AddVariableDescriptor(new DynamicActivityToContinue());

    // Monitors are attached by attribute id, so the descriptors above must already be in place,
    // and C_DefineMonitors must have filled the globals.
    ActivityReadyToRunMonitor->AttachToDescriptor(this, ZA_READY_TO_RUN);
    ActivityMinBegDateMonitor->AttachToDescriptor(this, ZA_MIN_BEG_DATE);
    ActivityMaxBegDateMonitor->AttachToDescriptor(this, ZA_MAX_BEG_DATE);
    ActivityMinEndDateMonitor->AttachToDescriptor(this, ZA_MIN_END_DATE);
    ActivityMaxEndDateMonitor->AttachToDescriptor(this, ZA_MAX_END_DATE);

    AddMethod(new OpeningPredicate());
    AddMethod(new ClosingPredicate());
    AddMethod(new MinBegStatePredicate());
    AddMethod(new MaxBegStatePredicate());
}

Activity::Activity(const Activity& source) : Entity(source)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n++copy construction de ", stdout);
        fputs(ClassName(), stdout);
        fputs(" ", stdout);
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
    // Each primitive of the copy gets a copy of its operation specification,
    // held by that primitive alone (the activity's monitor lists it again),
    // so that the two plans never share, nor delete twice, a specification.
    Tableau<BasicEntity*>* primitives = PrimitiveList();
    // At this point a primitive of the copy still refers to the source's specification; one
    // without a specification is left as it is.
    for (int i = 0; i < primitives->size(); ++i) {
        auto* p = static_cast<Entity*>((*primitives)[i]);
        auto* spec = static_cast<OperationSpecification*>(p->GetBasicEntityVarValue(ZA_OPERATION_SPEC));
        if (spec == nullptr)
            continue;
        auto* copy = new OperationSpecification(*spec);
        // The copied list may name the source's holders. It is emptied before the specification is
        // set, so that the monitor finds no earlier holder to warn of and its new entry is not
        // wiped out.
        copy->ClearEntityTabValues(ZA_ACTIVITY_CONTAINER_LIST);
        p->SetEntityVarValue(ZA_OPERATION_SPEC, copy);
    }
    delete primitives;
}

// --- plain attributes ---------------------------------------------------------------------------

bool Activity::IsOpen()
{
    // An activity in course still counts as open; IsJustOpen leaves that state out.
    C_StateId s = Situation();
    return s == OPEN || s == IN_COURSE;
}

bool Activity::IsJustOpen() { return Situation() == OPEN; }

Entity* Activity::Disjunction() const
{
    return static_cast<Entity*>(GetBasicEntityConstValue(ZA_DISJUNCTION));
}

const char* Activity::NameOf(BasicEntity* e) { return e != nullptr ? e->InstanceName() : "(null)"; }

// Any direction other than the two named gives "this".
const char* Activity::DirectionWord(int dir)
{
    return dir == FROM_DOWN ? "down" : dir == FROM_UP ? "up" : "this";
}

// Does not return to its caller.
void Activity::EndRun()
{
    fflush(stdout);
    exit(Z_EXIT_FAILURE);
}

// Needs a current simulation, as the pointer is used without a test.
int Activity::Clock() { return pCurrentSim->Clock(); }

// --- roots ---------------------------------------------------------------------------------------

Tableau<BasicEntity*>* Activity::SearchRoots()
{
    // Gathers the roots of all mothers without duplicates: if both mothers lie under the same root
    // R, the result holds R once. The caller owns the table, not the activities in it.
    Tableau<BasicEntity*>* roots = new Tableau<BasicEntity*>();
    Tableau<BasicEntity*>* own = GetEntityTabVarValue(ZA_ROOT_TAB);
    // An activity without mothers is its own root and records itself on the first search.
    if (mNumberOfSuperSets == 0) {
        if (own == nullptr || own->empty()) {
            roots->push_back(this);
            AddEntityValueElement(ZA_ROOT_TAB, this);
        } else {
            // The entries are copied into the new table, so the caller can delete it without
            // touching the recorded one.
            roots->push_back(*own);
        }
        return roots;
    }
    ForEachMother([&](Activity* m) {
        Tableau<BasicEntity*>* theirs = m->GetEntityTabVarValue(ZA_ROOT_TAB);
        // A mother's recorded roots are taken as they stand; a mother without them is searched,
        // which also records hers for the next child that asks.
        if (theirs != nullptr && !theirs->empty()) {
            roots->push_back_ifnew(*theirs);
        } else {
            Tableau<BasicEntity*>* found = m->SearchRoots();
            roots->push_back_ifnew(*found);
            delete found;
        }
    });
    // Each root is recorded once, however often the roots are searched.
    for (int i = 0; i < roots->size(); ++i) {
        // The recorded table is fetched again on each pass because it may be null until the first
        // root is added.
        Tableau<BasicEntity*>* mine = GetEntityTabVarValue(ZA_ROOT_TAB);
        if (mine == nullptr || mine->position((*roots)[i]) == -9)
            AddEntityValueElement(ZA_ROOT_TAB, (*roots)[i]);
    }
    return roots;
}

// Meant for an activity whose plan has a single root; several roots are reported.
Activity* Activity::RootActivity()
{
    Tableau<BasicEntity*>* roots = SearchRoots();
    Activity* root = nullptr;
    if (roots->size() > 1)
        NotInUniqueRootPlan(this, roots);
    try {
        root = static_cast<Activity*>(roots->get_nth(0));
    } catch (int code) {
        TabIndexOutOfRange(code, "", *roots, 0, false);
    }
    // Frees the table only; the root stays valid.
    delete roots;
    return root;
}

// --- containment ----------------------------------------------------------------------------------

bool Activity::IsOptional() const
{
    // The predicate accepts any mother, so this is the first one. The climb follows the first
    // mother at each level and does not ask the others.
    Activity* first = FindMother([](Activity*) { return true; });
    if (first == nullptr)
        return false;
    return first->Type() == ZA_ACTIVITY_OPTIONAL || first->IsOptional();
}

bool Activity::IsImmediateOptional() const
{
    // Looks one level up only, but at all mothers, unlike IsOptional.
    return FindMother([](Activity* m) { return m->Type() == ZA_ACTIVITY_OPTIONAL; }) != nullptr;
}

void Activity::CollectContainers(int type, Tableau<BasicEntity*>* into) const
{
    // Each path stops at its nearest container of the type, so one lying above another is not
    // collected. A container reached along two paths is listed twice.
    ForEachMother([&](Activity* m) {
        if (m->Type() == type)
            into->push_back(m);
        else
            m->CollectContainers(type, into);
    });
}

Tableau<BasicEntity*>* Activity::GetOptionalContainers() const
{
    Tableau<BasicEntity*>* t = new Tableau<BasicEntity*>();
    CollectContainers(ZA_ACTIVITY_OPTIONAL, t);
    return t;
}

Tableau<BasicEntity*>* Activity::GetIterationContainers() const
{
    Tableau<BasicEntity*>* t = new Tableau<BasicEntity*>();
    CollectContainers(ZA_ACTIVITY_ITERATION, t);
    // An iteration nested in another does not raise the count, since the climb stops at the nearer
    // one; two entries come from separate paths.
    if (t->size() >= 2)
        BadIterationSpecification(const_cast<Activity*>(this));
    return t;
}

// The mothers in order: one of the sought kinds is remembered and the walk
// goes on; the first of another kind answers for the rest.
Activity* Activity::ContainerOfTypes(int a, int b) const
{
    // If every mother is of a sought kind, the last one is remembered and returned; without
    // mothers the answer is null.
    Activity* remembered = nullptr;
    Activity* other = FindMother([&](Activity* m) {
        int k = m->Type();
        if (k == a || k == b) {
            remembered = m;
            return false;
        }
        return true;
    });
    // For the mothers iteration then optional, the iteration is remembered, but the optional stops
    // the walk and the search goes on above it; its answer stands, even when null.
    return other != nullptr ? other->ContainerOfTypes(a, b) : remembered;
}

Activity* Activity::IsInBeforeOrMeetingAny() const
{
    return ContainerOfTypes(ZA_ACTIVITY_BEFORE_ANY, ZA_ACTIVITY_MEETING_ANY);
}

// Passing the same type twice turns the search for two kinds into a search for one.
Activity* Activity::IsIterated() const { return ContainerOfTypes(ZA_ACTIVITY_ITERATION, ZA_ACTIVITY_ITERATION); }

Activity* Activity::IsImmediateIterated() const
{
    // Considers direct mothers only and returns the first iteration among them, or null.
    return FindMother([](Activity* m) { return m->Type() == ZA_ACTIVITY_ITERATION; });
}

// --- situation changes ------------------------------------------------------------------------

void Activity::PropagateSituationChangeToMothers()
{
    // Marks every ancestor but not the activity itself. An ancestor reached along two paths is
    // marked twice, with the same result.
    ForEachMother([](Activity* m) {
        m->SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 1);
        m->PropagateSituationChangeToMothers();
    });
}

// --- date bounds ----------------------------------------------------------------------------------------

int Activity::NarrowDateBound(int id, int candidate)
{
    // Bounds only ever tighten: an earliest date moves later and a latest date earlier. With an
    // earliest date of 10, a candidate of 12 is stored and 8 is refused; with a latest date of 20,
    // 15 is stored and 25 refused.
    int stored = GetIntVarValue(id);
    // Any id other than these two is treated as a latest date, so only the four date bounds should
    // be passed.
    bool earliest = id == ZA_MIN_BEG_DATE || id == ZA_MIN_END_DATE;
    // An equal candidate is no change and gives 0, so a result of 1 means that a write was made
    // and the bound's monitor has run.
    if (earliest ? candidate > stored : candidate < stored) {
        SetIntVarValue(id, candidate);
        return 1;
    }
    return 0;
}
