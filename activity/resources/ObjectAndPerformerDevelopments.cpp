// Developments of the operated-object specification (61) and of the
// performer specification (63): the alternative sets of operated objects
// and of performers of one primitive activity.

#include <cstdio>
#include <cstdlib>

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/Operation.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/CandidateSets.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/Resource.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/SelectionModes.h"
#include "activity/resources/Specifications.h"
#include "activity/resources/TransferInformation.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/EngineReporters.h"
#include "kernel/registry/MetaClass.h"

namespace {

// These ids are used in three ways. kLocation, kPopulation, kResourceClass, kSingleCapacitated and
// kAggregatedCapacitated are looked up among the ancestors of a reference class; kTransferActivity
// is compared with an activity's Type(); the others name attributes and go to the getters and
// setters.
const int kResourceEntity = 89;
const int kTransferActivity = 13;
const int kTransferInformation = 229;
const int kDestinationSpec = 162;
const int kSingleCapacitated = 98;
const int kAggregatedCapacitated = 86;
const int kExclusionList = 92;
const int kIsPermanent = 68;
const int kLocation = 151;
const int kPopulation = 143;
const int kResourceClass = 81;

void SetFailure(Entity* spec) { spec->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 1); }

[[noreturn]] void EndProcess()
{
    fflush(stdout);
    exit(Z_EXIT_FAILURE);
}

// The sets of a table made by a screening that a development does not keep.
void DeleteScreenedSets(Tableau<BasicEntity*>& sets)
{
    // The sets go first and the table is emptied after, so the caller's table keeps no pointer to
    // a deleted set.
    for (int i = 0; i < sets.size(); ++i)
        C_DeleteEntity(sets[i]);
    sets.erase();
}

// Passed over: an anonymous int attribute below -98.
bool PassedOver(BasicEntity* c)
{
    auto* e = static_cast<Entity*>(c);
    // The attribute may be carried as a variable or as a constant, and its value is read only when
    // one of the two lookups finds it. An entity without it is kept; with it, -98 is kept and -99
    // is passed over.
    bool carried = e->GetVariableDescriptorPosition(Z_ANONYMOUS_INT_ATTRIBUTE) >= 0 ||
                   e->GetConstantDescriptorPosition(Z_ANONYMOUS_INT_ATTRIBUTE) >= 0;
    return carried && e->GetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE) < -98;
}

// The first element, over the sets in order, that stands for c; null when
// none does.
BasicEntity* PreviousWrapperOf(Tableau<BasicEntity*>& previous, BasicEntity* c)
{
    // Identity is by pointer: an element stands for c when its kResourceEntity attribute is c
    // itself. Only the sets given are searched, so a wrapper made during the current development
    // is not found here.
    for (int i = 0; i < previous.size(); ++i) {
        for (int j = 0; j < previous[i]->GetNumberOfElements(); ++j) {
            auto* e = static_cast<Entity*>(previous[i]->GetElement(j));
            if (e->GetBasicEntityConstValue(kResourceEntity) == c)
                return e;
        }
    }
    return nullptr;
}

// A wrapper is deleted once no set, record nor list to operate holds it.
void DeleteIfHeldByNothing(BasicEntity* w, Tableau<BasicEntity*>* listToOperate)
{
    // Call this only after the old developed sets are deleted, since a set that still holds w
    // keeps it alive. A null listToOperate means there is no such list, and the first test alone
    // decides.
    if (ZA_IsEngaged(w))
        return;
    if (listToOperate != nullptr && listToOperate->position(w) != -9)
        return;
    C_DeleteEntity(w);
}

} // namespace

// --- OperatedObjectSpecification -------------------------------------------------------------

void OperatedObjectSpecification::Develop(PrimitiveActivity* activity, BasicEntity* sourceSet)
{
    // Develops in four steps: gather candidates, turn the usable ones into operated objects,
    // combine these into alternative sets according to the selection mode, then replace the old
    // developed sets. With SAME_PREVIOUS_ENTITIES and at least one earlier set, only those sets
    // are screened again and no candidate is gathered.
    int mode = GetIntConstValue(ZA_SELECTOR_FCT_ID);
    // A copy of the table, not of the sets: it stays readable while the attribute changes, but its
    // pointers are no longer usable once DeleteDevelopedSets has run.
    Tableau<BasicEntity*> previous;
    if (Tableau<BasicEntity*>* d = GetEntityTabVarValue(ZA_DEVELOPPED_LIST))
        previous = *d;
    int continuation = GetIntConstValue(ZA_CONTINUATION_MODE);

    if (continuation == SAME_PREVIOUS_ENTITIES && previous.size() >= 1) {
        Tableau<BasicEntity*> out;
        // Screening reads the previous sets, so it has to come before their deletion. The old sets
        // go whether it succeeds or not; on failure the specification is left with the failure
        // flag and none of the screened sets.
        int failed = ScreenForAvailableOperatedObjects(this, &previous, &out, mode);
        DeleteDevelopedSets(this);
        if (failed == 0) {
            for (int i = 0; i < out.size(); ++i)
                AddEntityValueElement(ZA_DEVELOPPED_LIST, out[i]);
        } else {
            SetFailure(this);
            DeleteScreenedSets(out);
        }
        return;
    }

    int destination = GetIntConstValue(ZA_IS_DESTINATION);
    Tableau<BasicEntity*> candidates;
    int referenceClass = -9;
    Tableau<BasicEntity*>* preExpanded = GetEntityTabVarValue(ZA_SPEC_PRE_EXPANDED_LIST);
    // A non-empty pre-expanded list replaces the entity specification altogether: nothing is
    // expanded, and the reference class is derived from the candidates themselves.
    if (preExpanded != nullptr && !preExpanded->empty()) {
        candidates = *preExpanded;
        referenceClass = FirstCommonAncestorId(candidates);
    } else {
        EntitySpec* spec = GetEntitySpecConstValue(ZA_OBJECT_ENTITY_SPEC);
        int id = GetIntVarValue(ZA_REFERENCE_CLASS_ID);
        // An id or a name held by this specification overrides the one in spec. An id of -9 or
        // less is not copied. One from -8 to -1 is copied but still counts as missing in the test
        // below, so a name is then needed.
        if (id >= -8)
            spec->ReferenceClassId(id);
        const char* name = GetStringVarValue(ZA_REFERENCE_CLASS_NAME);
        if (name != nullptr && name[0] != '\0')
            spec->ReferenceClassName(name);
        const char* specName = spec->ReferenceClassName();
        if (spec->ReferenceClassId() < 0 && (specName == nullptr || specName[0] == '\0'))
            NoInformationForReferenceClass(spec, activity);
        spec->Expand();
        candidates = *spec->GetExpansion();
        referenceClass = spec->GetReferenceClassId();
    }
    int c = candidates.size();

    Tableau<int> ancestors;
    // The ancestors of the reference class decide for all candidates at once: whether the case is
    // handled at all, whether they are treated as resources, and whether a transfer regards them
    // as capacitated.
    AncestorIdTab(referenceClass, ancestors);
    if (ancestors.position(kLocation) != -9) {
        fputs("\n !!! OperatedObjectSpecification::Develop :\n!!! cas non encore programmé : EntitySpec sur LOCATION\n",
              stdout);
        EndProcess();
    }
    if (ancestors.position(kPopulation) != -9) {
        fputs("\n !!! OperatedObjectSpecification::Develop :\n!!! cas non encore programmé : EntitySpec sur POPULATION\n",
              stdout);
        EndProcess();
    }

    // S: the operated objects selected, in candidate order; wrappers: those
    // of them that stand for a candidate (made or re-used here); copied: the
    // previous resource wrappers a new one was copied from.
    Tableau<BasicEntity*> selected;
    // Every object made or re-used below for a candidate is noted here, so that the clean-up at
    // the end can find those that no set took.
    Tableau<BasicEntity*> wrappers;
    Tableau<BasicEntity*> copied;
    bool resources = ancestors.position(kResourceClass) != -9;
    // A resource must be available now and is used directly if it already is an operated object;
    // otherwise it gets a new OperatedResource, copied from its previous wrapper when there is
    // one. Other candidates have no availability test and re-use the previous wrapper itself.
    for (int i = 0; i < c; ++i) {
        BasicEntity* candidate = candidates[i];
        if (PassedOver(candidate))
            continue;
        Entity* object = nullptr;
        if (resources) {
            if (static_cast<Resource*>(candidate)->IsTimeAndStateAvailable() == 0) {
                // In mode ALL one unavailable resource settles the outcome, so the rest need no
                // look. With 3 candidates and the second unavailable, s ends at 1 while c is 3,
                // and the mode fails below.
                if (mode == ALL)
                    break;
                continue;
            }
            if (C_IsKind(candidate, C_KIND_OPERATED_OBJECT)) {
                object = static_cast<Entity*>(candidate);
            } else {
                BasicEntity* old = PreviousWrapperOf(previous, candidate);
                if (old != nullptr) {
                    object = new OperatedResource(*static_cast<OperatedResource*>(old));
                    // The old wrapper cannot be deleted yet, as the previous sets still hold it.
                    // It is noted once even if its candidate is listed twice, so the clean-up does
                    // not delete it twice.
                    copied.push_back_ifnew(old);
                } else {
                    object = new OperatedResource();
                    object->SetEntityConstValue(kResourceEntity, candidate);
                }
                wrappers.push_back(object);
            }
        } else {
            object = static_cast<Entity*>(PreviousWrapperOf(previous, candidate));
            if (object == nullptr) {
                object = new NonSpecialOperatedObject();
                object->SetEntityConstValue(kResourceEntity, candidate);
            }
            // A candidate listed twice finds the same previous wrapper both times. Noting it once
            // keeps the clean-up from handling an object it has already deleted.
            wrappers.push_back_ifnew(object);
        }
        object->SetIntConstValue(ZA_IS_DESTINATION, destination);
        selected.push_back(object);
    }

    TransferInformation* ti = nullptr;
    // Only a transfer activity fills ti. With a null activity or another type it stays null,
    // source and dest are both false, and the plain selection methods are used.
    if (activity != nullptr && activity->Type() == kTransferActivity) {
        ti = static_cast<TransferInformation*>(activity->GetBasicEntityVarValue(kTransferInformation));
        if (ti == nullptr) {
            printf("\n!!! Activité de transfert '%s'\nsans valeur pour l'attribut TRANSFER_INFORMATION_ATTRIBUTE.\n",
                   activity->InstanceName());
            EndProcess();
        }
        // A source without a destination specification has nowhere to
        // move its quantity: the plan is incomplete.
        if (destination == 0 && activity->GetBasicEntityVarValue(kDestinationSpec) == nullptr) {
            printf("\n!!! Activité de transfert '%s'\nsans valeur pour l'attribut DESTINATION_SPEC_ATTRIBUTE.\n",
                   activity->InstanceName());
            EndProcess();
        }
    }
    // A transfer keeps the sets that can give, or receive, its quantity.
    bool capacitated = ancestors.position(kSingleCapacitated) != -9 || ancestors.position(kAggregatedCapacitated) != -9;
    // At most one of the two is true: the specification's destination flag tells which side of the
    // transfer it describes.
    bool source = ti != nullptr && destination == 0;
    bool dest = ti != nullptr && destination != 0;

    int s = selected.size();
    int n = GetIntConstValue(ZA_SELECTOR_FCT_ARG);
    Tableau<BasicEntity*>* result = nullptr;
    // Each mode has its own minimum before anything is combined: n objects for ANYONE and SETS,
    // one for MAX and DISJ, every candidate for ALL. With n = 3 and s = 2, ANYONE gives null and
    // so a failure, while MAX goes on with the 2 objects.
    switch (mode) {
    case ANYONE:
        result = s < n    ? nullptr
                 : dest   ? MakeDestDisjunctionByANYONE(activity, &selected, n, capacitated, ti, sourceSet)
                 : source ? MakeSourceDisjunctionByANYONE(&selected, n, capacitated, ti)
                          : MakeDisjunctionByANYONE(&selected, n);
        break;
    case MAX:
        result = s < 1    ? nullptr
                 : dest   ? MakeDestDisjunctionByMAX(activity, &selected, capacitated, ti, sourceSet)
                 : source ? MakeSourceDisjunctionByMAX(&selected, capacitated, ti)
                          : MakeDisjunctionByMAX(&selected);
        break;
    case ALL:
        // c was counted before the loop, so any candidate skipped there, passed over or
        // unavailable, leaves s short of c.
        result = !(s > 0 && s == c) ? nullptr
                 : dest             ? MakeDestDisjunctionByALL(activity, &selected, capacitated, ti, sourceSet)
                 : source           ? MakeSourceDisjunctionByALL(&selected, capacitated, ti)
                                    : MakeDisjunctionByALL(&selected);
        break;
    case DISJ:
        result = s < 1    ? nullptr
                 : dest   ? MakeDestDisjunctionByDISJ(activity, &selected, capacitated, ti, sourceSet)
                 : source ? MakeSourceDisjunctionByDISJ(&selected, capacitated, ti)
                          : MakeDisjunctionByDISJ(&selected);
        break;
    case SETS:
        result = s < n    ? nullptr
                 : dest   ? MakeDestDisjunctionBySETS(activity, &selected, n, capacitated, ti, sourceSet)
                 : source ? MakeSourceDisjunctionBySETS(&selected, n, capacitated, ti)
                          : MakeDisjunctionBySETS(&selected, n);
        break;
    default: UnhandledSelectionMode(this, mode);
    }
    // A null result means the mode's minimum was not met or a transfer method returned null. The
    // empty table lets the code below treat both outcomes alike.
    if (result == nullptr) {
        SetFailure(this);
        result = new Tableau<BasicEntity*>();
    }

    // Done only now because the loop above looks for wrappers inside the previous sets. From here
    // on the pointers in previous must not be followed.
    DeleteDevelopedSets(this);
    // The flag is tested rather than the result, because some selection helpers receive this
    // specification as well. Develop itself only ever writes 1 to it, so it has to be 0 on entry
    // for the new sets to be kept.
    if (GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 0)
        AppendDevelopedSets(this, result);
    else
        delete result;

    // Deletion of what nothing holds any more: the wrappers of this
    // development left out of every set, and the previous resource wrappers
    // replaced by their copies (the sets that held them are gone).
    Tableau<BasicEntity*>* operated = GetEntityTabVarValue(ZA_LIST_TO_OPERATE);
    // Runs after the new sets are attached, so that wrappers they use count as held. Example: in
    // mode ALL with two wrappers made and a third resource unavailable, no set is built, and both
    // wrappers are deleted here unless something else holds them.
    for (int i = 0; i < wrappers.size(); ++i)
        DeleteIfHeldByNothing(wrappers[i], operated);
    for (int i = 0; i < copied.size(); ++i)
        DeleteIfHeldByNothing(copied[i], operated);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDisjunctionByANYONE(Tableau<BasicEntity*>* candidates, int n)
{
    return WrapInSets(SelectSubsetsOrFail(this, candidates, n), 53);
}

// MAX and ALL build their result identically; the difference lies in Develop, which calls this one
// from one object up and the other only when no candidate was lost.
Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDisjunctionByMAX(Tableau<BasicEntity*>* candidates)
{
    return WrapInSets(SelectWhole(candidates), 53);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDisjunctionByALL(Tableau<BasicEntity*>* candidates)
{
    return WrapInSets(SelectWhole(candidates), 53);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDisjunctionByDISJ(Tableau<BasicEntity*>* candidates)
{
    return WrapInSets(FailWhenNone(this, SelectEach(candidates)), 53);
}

Tableau<BasicEntity*>* OperatedObjectSpecification::MakeDisjunctionBySETS(Tableau<BasicEntity*>* candidates, int n)
{
    return WrapInSets(FailWhenNone(this, SelectSpread(candidates, n)), 53);
}

BasicEntity* OperatedObjectSpecification::CurrentOperatedObject(Operation* op)
{
    // Asks the objects of the list to operate, not those of the developed alternatives, and stops
    // at the first that answers. A missing list gives null, as does a list where none answers. The
    // cast is unchecked, so the list must hold operated objects only.
    Tableau<BasicEntity*>* list = GetEntityTabVarValue(ZA_LIST_TO_OPERATE);
    for (int i = 0; list != nullptr && i < list->size(); ++i) {
        if (Entity* e = static_cast<OperatedObject*>((*list)[i])->CurrentOperatedObject(op))
            return e;
    }
    return nullptr;
}

BasicEntity* OperatedObjectSpecification::CurrentTransferDestination(int capacityId)
{
    // Same search as CurrentOperatedObject, with the capacity id passed on to each object.
    Tableau<BasicEntity*>* list = GetEntityTabVarValue(ZA_LIST_TO_OPERATE);
    for (int i = 0; list != nullptr && i < list->size(); ++i) {
        if (Entity* e = static_cast<OperatedObject*>((*list)[i])->CurrentTransferDestination(capacityId))
            return e;
    }
    return nullptr;
}

Tableau<BasicEntity*>* OperatedObjectSpecification::GetOperatedObjectList()
{
    // Gives the attribute's table as it is, which may be null, so callers must test it as the two
    // searches above do.
    return GetEntityTabVarValue(ZA_LIST_TO_OPERATE);
}

// --- PerformerSpecification ------------------------------------------------------------------

void PerformerSpecification::Develop(SingleInstructionSet* single)
{
    // Works like the operated-object development but without wrappers: the performers themselves
    // go into the sets. Exclusions come from the instruction set, and unavailable performers may
    // cause a new decision at the next clock.
    int mode = GetIntConstValue(ZA_SELECTOR_FCT_ID);
    Tableau<BasicEntity*> excluded;
    if (Tableau<BasicEntity*>* x = single->GetEntityTabConstValue(kExclusionList))
        excluded = *x;
    int continuation = GetIntConstValue(ZA_CONTINUATION_MODE);

    if (continuation == SAME_FIRST_ENTITIES) {
        printf("\n!!! Dans (PerfSpec %x ('%s'))::DEVELOP, usage du cas SAME_FIRST_ENTITIES, non codé.\n", Low32(this),
               InstanceName());
        EndProcess();
    }

    Tableau<BasicEntity*> previous;
    if (Tableau<BasicEntity*>* d = GetEntityTabVarValue(ZA_DEVELOPPED_LIST))
        previous = *d;
    // Without earlier sets, both continuation modes fall through to a full development below.
    if ((continuation == SAME_PREVIOUS_ENTITIES || continuation == EXACTLY_SAME) && !previous.empty()) {
        if (!excluded.empty()) {
            for (int i = 0; i < previous.size(); ++i) {
                // Goes backwards so that a removal does not shift the elements still to be
                // visited. The sets changed are the developed ones themselves, since previous
                // holds pointers to them, so an exclusion stays in effect even if the screening
                // then fails.
                for (int j = previous[i]->GetNumberOfElements() - 1; j >= 0; --j) {
                    BasicEntity* p = previous[i]->GetElement(j);
                    if (excluded.position(p) != -9)
                        previous[i]->RemoveElement(j);
                }
            }
        }
        Tableau<BasicEntity*> out;
        // Three outcomes. A failed screening sets the flag and leaves the previous sets in place.
        // SAME_PREVIOUS_ENTITIES replaces them by the screened ones. EXACTLY_SAME uses the
        // screening only as a test: the previous sets stay and the screened ones are thrown away.
        if (ScreenForAvailable(this, &previous, &out, mode) != 0) {
            SetFailure(this);
            DeleteScreenedSets(out);
        } else if (continuation == SAME_PREVIOUS_ENTITIES) {
            DeleteDevelopedSets(this);
            for (int i = 0; i < out.size(); ++i)
                AddEntityValueElement(ZA_DEVELOPPED_LIST, out[i]);
        } else {
            DeleteScreenedSets(out);
        }
        return;
    }

    Tableau<BasicEntity*> candidates;
    Tableau<BasicEntity*>* preExpanded = GetEntityTabVarValue(ZA_SPEC_PRE_EXPANDED_LIST);
    if (preExpanded != nullptr && !preExpanded->empty()) {
        candidates = *preExpanded;
    } else {
        EntitySpec* spec = GetEntitySpecConstValue(ZA_PERFORMER_ENTITY_SPEC);
        SetResourceReferenceClass(this, spec, NoInformationForPerformerClass);
        spec->Expand();
        candidates = *spec->GetExpansion();
    }

    // Exclusion comes before l is counted, so an excluded performer does not make mode ALL fail:
    // with 5 candidates and 1 excluded, l is 4 and 4 available performers are enough.
    Tableau<BasicEntity*> listed;
    for (int i = 0; i < candidates.size(); ++i) {
        if (excluded.position(candidates[i]) == -9)
            listed.push_back(candidates[i]);
    }
    int l = listed.size();

    // From the last to the first, so that the available ones keep their
    // order. A performer held back by its state alone (its time window
    // holds) makes its block decide again at the next clock, when its state
    // may have changed: one make-instruction-list event of the second kind
    // per block at t + 1, whatever the number of such performers. The
    // largest clock has no next one: nothing is posted there.
    int next = ClockAfter(pCurrentSim->Clock(), 1);
    bool hasNext = next > pCurrentSim->Clock();
    Tableau<BasicEntity*> available;
    for (int i = l - 1; i >= 0; --i) {
        auto* p = static_cast<Resource*>(listed[i]);
        // The tests are chained: a zero status skips the time check, and a failed time check skips
        // the state check. Past the next block, inTime is therefore true only for a performer
        // whose state constraints alone failed.
        bool status = p->GetIntValue(156) != 0;
        bool inTime = status && p->CheckTimeAvailabilityConstraint() == 1;
        if (inTime && p->CheckStateAvailabilityConstraints() == 1) {
            available.push_front(p);
            continue;
        }
        if (inTime) {
            // The block is reached through the performer's pool; without a pool, or a pool without
            // a super entity, no event is posted. Looking for an event already at that date is
            // what keeps it to one per block.
            Entity* pool = p->GetARBResourcePool();
            auto* block = pool == nullptr ? nullptr : static_cast<Entity*>(pool->GetSuperEntity());
            if (hasNext && block != nullptr && C_ExistMakeInstructionListEventAtDate(next, block) == 0)
                PostMakeInstructionListEvent2(next, block, 0);
        }
        // Deletion follows the posting because that still reads p. The entry in listed is not read
        // again afterwards.
        if (p->GetIntValue(kIsPermanent) == 0)
            C_DeleteEntity(p);
        // Performers before this one are neither tested, deleted nor given an event. With l = 4
        // and index 2 unavailable, a is 1, which differs from l, so the mode fails.
        if (mode == ALL)
            break;
    }

    int a = available.size();
    int n = GetIntConstValue(ZA_SELECTOR_FCT_ARG);
    Tableau<BasicEntity*>* result = nullptr;
    // The minimums are those of the operated objects, except that ALL compares with l, the count
    // left after exclusion, and not with the number of candidates.
    switch (mode) {
    case ANYONE: result = a < n ? nullptr : MakeDisjunctionByANYONE(&available, n); break;
    case MAX: result = a < 1 ? nullptr : MakeDisjunctionByMAX(&available); break;
    case ALL: result = a > 0 && a == l ? MakeDisjunctionByALL(&available) : nullptr; break;
    case DISJ: result = a < 1 ? nullptr : MakeDisjunctionByDISJ(&available); break;
    case SETS: result = a < n ? nullptr : MakeDisjunctionBySETS(&available, n); break;
    default: UnhandledSelectionMode(this, mode);
    }
    if (result == nullptr) {
        SetFailure(this);
        result = new Tableau<BasicEntity*>();
    }
    // Here the old sets go even on failure, unlike in the continuation branch above, so a failed
    // full development leaves the specification without sets.
    DeleteDevelopedSets(this);
    if (GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 0)
        AppendDevelopedSets(this, result);
    else
        delete result;
}

Tableau<BasicEntity*>* PerformerSpecification::MakeDisjunctionByANYONE(Tableau<BasicEntity*>* performers, int n)
{
    // The five methods of this class pass 56 to WrapInSets where those of the operated objects
    // pass 53; a new selection method has to pass the number of its own class.
    return WrapInSets(SelectSubsetsOrFail(this, performers, n), 56);
}

Tableau<BasicEntity*>* PerformerSpecification::MakeDisjunctionByMAX(Tableau<BasicEntity*>* performers)
{
    return WrapInSets(SelectWhole(performers), 56);
}

Tableau<BasicEntity*>* PerformerSpecification::MakeDisjunctionByALL(Tableau<BasicEntity*>* performers)
{
    return WrapInSets(SelectWhole(performers), 56);
}

Tableau<BasicEntity*>* PerformerSpecification::MakeDisjunctionByDISJ(Tableau<BasicEntity*>* performers)
{
    // Develop calls this with at least one performer, so SelectEach does not get an empty table
    // from there.
    return WrapInSets(SelectEach(performers), 56);
}

Tableau<BasicEntity*>* PerformerSpecification::MakeDisjunctionBySETS(Tableau<BasicEntity*>* performers, int n)
{
    // The specification goes to FailWhenNone along with the selection, which is why Develop reads
    // the failure flag after this call and does not rely on a null result alone.
    return WrapInSets(FailWhenNone(this, SelectSpread(performers, n)), 56);
}
