// Candidate development of a single: every way of giving the single's
// primitive activity the performers, operation resources, operation and
// operated objects its specifications ask for, each extension admitted only
// when the conditions of the operating system accept it together with what
// the conjunction already holds.
//
// Four stages, each calling the one before it (performers, operation
// resources, the operation, operated objects). A stage develops one
// specification into candidate sets, orders them, and extends each partial
// allocation of the stage before with candidate sets; the admission test of
// a try builds two records (the extension, and the conjunction's record
// merged with it) and asks the conditions, whose commitment list is read
// once per stage call. The number of tries is partials times sets; under
// ANYONE a stage stops at the first admitted set and the sets after it are
// dropped.
//
// What a dropped candidate leaves behind (the non-permanent resources of a
// rejected extension, the non-permanent members and the wrappers of a
// dropped set) is noted as the stage goes and deleted only at points where
// every record, set and partial that may still engage it is settled, and
// then only when nothing holds it any more (ZA_IsEngaged): a resource that a
// rejected extension shares with an admitted one, a remaining candidate set
// or a partial allocation stays.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "activity/decision/DecisionStructure.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/Resource.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/StructureRecord.h"
#include "kernel/registry/Teardown.h"

namespace {

const int kPerformerSpec = 216;
const int kOperationSpec = 215;
const int kOperatedObjectSpec = 209;
const int kDestinationSpec = 162;
const int kIsPermanent = 68;
const int kResourceEntity = 89;
const int kNonSpecialOperatedObject = 109;
const int kOperatedResource = 108;
const int kResourceClass = 81;
const int kOperationClass = 71;
const int kResourceUsageItem = 45;

using Records = Tableau<BasicEntity*>;

// The kind of candidates a stage orders, for the element checks and the
// entities an element involves.
enum class Candidates { Performers, OperationResources, OperatedObjects };

[[noreturn]] void EndProcess()
{
    std::fflush(stdout);
    std::exit(Z_EXIT_FAILURE);
}

bool IsPermanent(BasicEntity* r) { return static_cast<Entity*>(r)->GetIntValue(kIsPermanent) != 0; }

bool IsNonPermanentResource(BasicEntity* e) { return e->IsInstanceOf(kResourceClass) && !IsPermanent(e); }

bool IsPerformer(BasicEntity* e)
{
    return (C_KindsOf(e) & (C_KIND_SINGLE_PERFORMER | C_KIND_HOMOGENEOUS_PERFORMER | C_KIND_HETEROGENEOUS_PERFORMER)) !=
           0;
}

void DeleteRecords(Records* records)
{
    for (int i = 0; i < records->size(); ++i)
        static_cast<InstructionSetAllocation*>((*records)[i])->DeleteInDepth();
    records->erase();
}

// "\n!!! t:[%d %d[ L'activite ..." under "-RscWarn".
void Warn(const char* format, PrimitiveActivity* activity)
{
    if (gTraceResourceWarnings != 1)
        return;
    int t = pCurrentSim != nullptr ? pCurrentSim->Clock() : 0;
    std::printf(format, t, ClockAfter(t, 1), activity->InstanceName());
}

// The conjunction's record by key, shared by the stages of one development:
// the stages run one after the other (each calls the one before it first)
// and none changes the record, so the index taken by the first stage that
// reads it serves the others. A KeysReading lives through each public stage
// call; the index goes when the outermost one ends, and is taken again for
// another record.
// The activity's operating system is likewise found once a development:
// the plans do not move while one runs.
struct SharedKeys {
    int depth = 0;                                // KeysReading objects alive
    const InstructionSetAllocation* record = nullptr; // the record indexed
    std::unique_ptr<UsageItemKeys> keys;          // its index, or null
    const PrimitiveActivity* activity = nullptr;  // the activity whose system was found
    OperatingSystem* system = nullptr;            // its operating system
};
SharedKeys& Shared()
{
    static SharedKeys shared;
    return shared;
}
OperatingSystem* SystemOf(PrimitiveActivity* activity)
{
    SharedKeys& shared = Shared();
    if (shared.depth == 0)
        return ZA_OperatingSystemOf(activity);
    if (shared.activity != activity) {
        shared.system = ZA_OperatingSystemOf(activity);
        shared.activity = activity;
    }
    return shared.system;
}
class KeysReading {
public:
    KeysReading()
    {
        if (Shared().depth++ == 0)
            Forget();
    }
    ~KeysReading()
    {
        if (--Shared().depth == 0)
            Forget();
    }
    KeysReading(const KeysReading&) = delete;
    KeysReading& operator=(const KeysReading&) = delete;

private:
    static void Forget()
    {
        Shared().record = nullptr;
        Shared().keys.reset();
        Shared().activity = nullptr;
        Shared().system = nullptr;
    }
};

// The description of the extension under admission, kept from one stage
// call to the next with its storage: the stages of a development run one
// after the other, and a search admits tens of thousands of candidates. A
// stage that finds it held (a development run from within another) takes
// a view of its own.
class ViewInUse {
public:
    ViewInUse() : mView(Kept().inUse ? mOwn : Kept().view)
    {
        if (Held())
            Kept().inUse = true;
    }
    ~ViewInUse()
    {
        if (Held())
            Kept().inUse = false;
    }
    ViewInUse(const ViewInUse&) = delete;
    ViewInUse& operator=(const ViewInUse&) = delete;
    ExtensionView& Get() { return mView; }

private:
    struct KeptView {
        ExtensionView view;
        bool inUse = false;
    };
    static KeptView& Kept()
    {
        static KeptView kept;
        return kept;
    }
    bool Held() const { return &mView == &Kept().view; }

    ExtensionView mOwn;
    ExtensionView& mView;
};

// One stage call: the single, its conjunction (named in fatal messages),
// the conjunction's record, the activity, the commitments of its operating
// system (read once) and what the stage's drops leave to delete.
class Stage {
public:
    Stage(SingleInstructionSet* single, InstructionSetConjunction* conjunction, InstructionSetAllocation* all)
        : mSingle(single), mConjunction(conjunction), mAll(all), mActivity(single->GetAct()),
          mSystem(SystemOf(mActivity))
    {
        OperatingSystem* os = mSystem;
        // The commitments' table is taken only when there are some, for
        // the checks to run over them as they are now.
        mCommitments = os != nullptr && os->HoldsConditionOfClass(135) ? os->GetARICList() : nullptr;
        mSharingConditions = os != nullptr && os->HoldsConditionOfClass(133);
    }
    ~Stage()
    {
        Release();
        delete mCommitments;
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The admission test of partial p extended with candidate set x: the
    // extension when admitted (the caller's), null when rejected (its
    // non-permanent resources are noted for deletion). Where p is extended
    // for the last time (lastUse: the caller deletes it next, reading
    // nothing of it), an extension built after its admission takes p's
    // usage items.
    InstructionSetAllocation* Admit(InstructionSetAllocation* p, BasicEntity* x, bool lastUse = false)
    {
        if (ExtensionReadInPlace(p) && mView.Describe(p, x))
            return AdmitDescribed(p, x, lastUse);
        InstructionSetAllocation* e = p->ReturnExtensionWithComb(x);
        bool rejected = e->CheckActivityInconsistencyConditions(mActivity) != 0;
        if (!rejected && !MergedRecordRead()) {
            // F, the conjunction's record merged with e, is read by nothing:
            // it is left unbuilt, its entities taking their instance numbers.
            BasicEntity::SkipInstanceNumbers(ZA_EntitiesOfExtensionWithAlloc(Keys(), e));
        } else if (!rejected && SharingOnlyReadsMerged()) {
            // F is read by the sharing conditions alone, which count around
            // each of its usage items: they read mAll's in place, with e's
            // merged into them, and F is left unbuilt, its entities taking
            // their instance numbers.
            mView.Read(e);
            BasicEntity::SkipInstanceNumbers(ZA_EntitiesOfExtensionWithAlloc(Keys(), mView));
            rejected = !AdmittedInPlace();
        } else if (!rejected) {
            InstructionSetAllocation* f = mAll->ReturnExtensionWithAlloc(e);
            rejected = f->CheckResourceSharingViolationConditions(mActivity) != 0;
            for (int i = 0; i < Commitments() && !rejected; ++i) {
                auto* c = static_cast<ActivitiesResourcesInconsistentCommitment*>((*mCommitments)[i]);
                rejected = c->Check(mActivity, e, f) != 0;
            }
            f->DeleteInDepth();
        }
        if (!rejected)
            return e;
        for (int i = 0; i < e->GetNumberOfElements(); ++i) {
            UsageItem* u = e->Item(i);
            if (!u->IsInstanceOf(kResourceUsageItem))
                continue;
            NoteLeft(u->GetBasicEntityConstValue(ZA_RESOURCE_USED));
        }
        e->DeleteInDepth();
        return nullptr;
    }

    // The candidate sets in the order they are offered: the empty ones left
    // out; under ANYONE the sets that use nothing of the conjunction's
    // record first, in the reverse of their order, then the others in
    // theirs.
    Tableau<BasicEntity*> Order(Tableau<BasicEntity*>* sets, int mode, Candidates kind) const
    {
        Tableau<BasicEntity*> offered;
        for (int i = 0; sets != nullptr && i < sets->size(); ++i) {
            BasicEntity* x = (*sets)[i];
            if (x->GetNumberOfElements() == 0)
                continue;
            if (mode != ANYONE) {
                offered.push_back(x);
                continue;
            }
            bool used = false;
            for (int j = 0; j < x->GetNumberOfElements() && !used; ++j)
                used = Uses(x->GetElement(j), kind);
            if (used)
                offered.push_back(x);
            else
                offered.push_front(x);
        }
        return offered;
    }

    // A dropped set's members: its non-permanent resources and, among
    // operated objects, the wrappers a development made (not the operated
    // objects that are candidates in their own right), last first.
    void NoteDropped(BasicEntity* x, Entity* objectSpec)
    {
        for (int j = x->GetNumberOfElements() - 1; j >= 0; --j) {
            BasicEntity* e = x->GetElement(j);
            if (IsNonPermanentResource(e) || (objectSpec != nullptr && IsWrapper(objectSpec, e)))
                mLeft.push_back_ifnew(e);
        }
    }

    // The members of a combined set that the development of spec made.
    void NoteWrappers(BasicEntity* x, Entity* spec)
    {
        for (int j = x->GetNumberOfElements() - 1; j >= 0; --j)
            if (IsWrapper(spec, x->GetElement(j)))
                mLeft.push_back_ifnew(x->GetElement(j));
    }

    // Deletes what the stage left behind and nothing holds any more (a
    // record, a set, the list to operate of objectSpec).
    void Release(Entity* objectSpec = nullptr)
    {
        Tableau<BasicEntity*>* operated =
            objectSpec != nullptr ? objectSpec->GetEntityTabVarValue(ZA_LIST_TO_OPERATE) : nullptr;
        for (int i = 0; i < mLeft.size(); ++i) {
            BasicEntity* r = mLeft[i];
            if (ZA_IsEngaged(r) || (operated != nullptr && operated->position(r) != -9))
                continue;
            C_DeleteEntity(r);
        }
        mLeft.erase();
    }

private:
    // The admission test with the extension e described, not built (mView
    // describes it): the activity conditions, when one applies, read e
    // built; otherwise e is read by the sharing conditions alone, in place
    // with F, and is built only when they admit it. A rejected e takes its
    // instance numbers, and those of what its check would have built.
    InstructionSetAllocation* AdmitDescribed(InstructionSetAllocation* p, BasicEntity* x, bool lastUse)
    {
        ZA_ActivityConditionCheck activityCheck(mActivity, mSystem);
        InstructionSetAllocation* e = nullptr;
        bool rejected = false;
        if (!activityCheck.Unread()) {
            e = p->ReturnExtensionWithComb(x);
            rejected = activityCheck.Check(e) != 0;
        }
        int merged = 0; // the entities of F, unbuilt
        if (!rejected) {
            merged = ZA_EntitiesOfExtensionWithAlloc(Keys(), mView);
            rejected = !AdmittedInPlace();
        }
        if (!rejected) {
            if (e == nullptr) {
                e = lastUse ? p->TakeExtensionWithComb(x) : p->ReturnExtensionWithComb(x);
                activityCheck.Check(nullptr);
            }
            BasicEntity::SkipInstanceNumbers(merged);
            return e;
        }
        if (e == nullptr) {
            BasicEntity::SkipInstanceNumbers(mView.Entities());
            activityCheck.Check(nullptr);
        }
        BasicEntity::SkipInstanceNumbers(merged); // none when an activity condition rejected e
        for (int i = 0; i < mView.Items(); ++i)
            if (mView.ItemAt(i).kind == kResourceUsageItem)
                NoteLeft(mView.ItemAt(i).used);
        if (e != nullptr)
            e->DeleteInDepth();
        return nullptr;
    }

    // Whether the sharing conditions admit F, mAll merged with the
    // extension mView reads, read in place.
    bool AdmittedInPlace()
    {
        return mAll->CheckResourceSharingViolationConditionsOfExtension(mActivity, mSystem, Keys(), mView) == 0;
    }

    // Notes r, used by a rejected extension, for deletion when it is a
    // non-permanent resource.
    void NoteLeft(BasicEntity* r)
    {
        if (r != nullptr && IsNonPermanentResource(r))
            mLeft.push_back_ifnew(r);
    }

    // Whether the admission test may read p's extension unbuilt: F is read
    // by the sharing conditions alone (SharingOnlyReadsMerged, which also
    // says that no trace sees e's classes built), and neither p nor its
    // usage items run a monitor on the additions that their copies would
    // run.
    bool ExtensionReadInPlace(InstructionSetAllocation* p) const
    {
        if (!SharingOnlyReadsMerged() || p->MonitorsAdditions())
            return false;
        for (int i = 0; i < p->GetNumberOfElements(); ++i)
            if (p->Item(i)->MonitorsAdditions())
                return false;
        return true;
    }

    // Whether candidate element e involves an entity that the conjunction's
    // record already uses; e is checked for the stage's kind first.
    bool Uses(BasicEntity* e, Candidates kind) const
    {
        switch (kind) {
        case Candidates::Performers:
            if (!IsPerformer(e)) {
                std::printf("\n!!! (%x)::GetPerfSpecimens(%x)\n!!! cas inattendu : un objet en position de performer"
                            "n'est pas un performer (simple ou agrege) : '%s'.\n",
                            Low32(mSingle), Low32(mConjunction), e->InstanceName());
                EndProcess();
            }
            return UsesInvolved(e);
        case Candidates::OperationResources:
            if (!e->IsInstanceOf(kResourceClass)) {
                std::printf("\n!!! (%x)::GetRscPerfSpecimens(%x)\n!!! cas inattendu :\n!!! un objet en position de "
                            "ressource d'opération n'est pas une ressource : '%s'.\n",
                            Low32(mSingle), Low32(mConjunction), e->InstanceName());
                EndProcess();
            }
            return UsesInvolved(e);
        case Candidates::OperatedObjects:
            if (e->IsInstanceOf(kOperationClass) || IsPerformer(e)) {
                std::printf("\n!!! (%x)::GetSpecimens(%x)\n!!! cas inattendu :\n!!! une opération ou un performer est "
                            "en position d'objet opéré : '%s'.\n",
                            Low32(mSingle), Low32(mConjunction), e->InstanceName());
                EndProcess();
            }
            if (e->IsInstanceOf(kNonSpecialOperatedObject))
                return Keys().Find(e) != nullptr;
            if (e->IsInstanceOf(kOperatedResource))
                return UsesInvolved(static_cast<Entity*>(e)->GetBasicEntityConstValue(kResourceEntity));
            if (e->IsInstanceOf(kResourceClass))
                return UsesInvolved(e);
            return false;
        }
        return false;
    }

    // Whether the admission test reads F, the conjunction's record merged
    // with a candidate: a sharing condition or a commitment reads it; the
    // "-M" trace, an output specification or the front end would see it
    // built; the record's monitor would be run by its copy.
    bool MergedRecordRead() const
    {
        return mSharingConditions || Commitments() > 0 || MergedRecordObserved() || mAll->MonitorsAdditions();
    }

    // Whether building F would leave a trace: the "-M" trace, the front end,
    // or an output specification of a class of F's entities (asked once per
    // stage call).
    bool MergedRecordObserved() const
    {
        if (mMergedObserved < 0)
            mMergedObserved = EntityConstructionObservedOf({ZA_INSTRUCTION_SET_ALLOCATION, ZA_COENGAGEMENT_ITEM,
                                                            ZA_USAGE_ITEM, ZA_RESOURCE_USAGE_ITEM,
                                                            ZA_OPERATION_USAGE_ITEM})
                                  ? 1
                                  : 0;
        return mMergedObserved == 1;
    }

    // Whether F is read only by sharing conditions that can read it unbuilt
    // (asked once per stage call).
    bool SharingOnlyReadsMerged() const
    {
        if (mSharingInPlace < 0)
            mSharingInPlace = Commitments() == 0 && !MergedRecordObserved() &&
                                      !mAll->MonitorsAdditions() && ZA_SharingConditionsReadInPlace(mSystem)
                                  ? 1
                                  : 0;
        return mSharingInPlace == 1;
    }

    int Commitments() const { return mCommitments != nullptr ? mCommitments->size() : 0; }

    // The conjunction's record by key, taken at the first reading: the
    // record does not change while a stage runs.
    const UsageItemKeys& Keys() const
    {
        SharedKeys& shared = Shared();
        if (shared.depth > 0) {
            if (shared.record != mAll || !shared.keys) {
                shared.keys = std::make_unique<UsageItemKeys>(mAll);
                shared.record = mAll;
            }
            return *shared.keys;
        }
        if (!mKeys)
            mKeys = std::make_unique<UsageItemKeys>(mAll);
        return *mKeys;
    }

    // Whether the record uses r or one of its member resources.
    bool UsesInvolved(BasicEntity* r) const
    {
        if (r == nullptr)
            return false;
        // A single resource involves itself alone.
        if ((C_KindsOf(r) & C_KIND_SINGLE) != 0)
            return Keys().Find(r) != nullptr;
        Tableau<BasicEntity*>* involved = static_cast<Resource*>(r)->GetInvolvedResourceTab();
        bool used = false;
        for (int i = 0; i < involved->size() && !used; ++i)
            used = Keys().Find((*involved)[i]) != nullptr;
        delete involved;
        return used;
    }

    // An operated object that the development of spec made for a candidate
    // (rather than a candidate that is an operated object itself).
    static bool IsWrapper(Entity* spec, BasicEntity* e)
    {
        if (!C_IsKind(e, C_KIND_OPERATED_OBJECT))
            return false;
        Tableau<BasicEntity*>* candidates = spec->GetEntityTabVarValue(ZA_SPEC_PRE_EXPANDED_LIST);
        if (candidates == nullptr || candidates->empty()) {
            EntitySpec* entitySpec = spec->GetEntitySpecConstValue(ZA_OBJECT_ENTITY_SPEC);
            candidates = entitySpec != nullptr ? entitySpec->GetExpansion() : nullptr;
        }
        return candidates == nullptr || candidates->position(e) == -9;
    }

    SingleInstructionSet* mSingle;
    InstructionSetConjunction* mConjunction;
    InstructionSetAllocation* mAll;       // the conjunction's record, read only
    PrimitiveActivity* mActivity;
    OperatingSystem* mSystem;             // the activity's operating system (the plans do not move during a stage)
    Tableau<BasicEntity*>* mCommitments;  // owned table of the operating system's commitments; null when none
    bool mSharingConditions;              // the operating system holds a resource-sharing condition
    mutable std::unique_ptr<UsageItemKeys> mKeys; // mAll by key, from the first reading on
    mutable int mSharingInPlace = -1;      // SharingOnlyReadsMerged, once known
    mutable int mMergedObserved = -1;      // MergedRecordObserved, once known
    Tableau<BasicEntity*> mLeft;          // left behind by drops, to delete once nothing holds them
    ViewInUse mViewHeld;                  // the kept view, or the stage's own
    ExtensionView& mView = mViewHeld.Get(); // the extension of the admission test under way
};

// Takes set x out of the developed list of spec (a specification entity)
// and deletes it (its members stay).
void DropDevelopedSet(Entity* spec, BasicEntity* x)
{
    spec->RemoveEntityValueElement(ZA_DEVELOPPED_LIST, x);
    C_DeleteEntity(x);
}

// The resource specification held in attribute id of the single's activity,
// which a stage develops to extend input, the partials of the stage before; null when
// there are none or when the activity has no such specification, and the
// stage then hands input on as it is.
template <class Specification>
Specification* SpecificationToDevelop(SingleInstructionSet* single, Records* input, int id)
{
    if (input->empty())
        return nullptr;
    return static_cast<Specification*>(single->GetAct()->GetBasicEntityVarValue(id));
}

// The opening of the two operated-object stages: input is the operation
// stage's partials (taken over). With no partial or no operated-object
// specification they are the result as they are; otherwise, within one
// stage call, that object specification is developed as a source, and a failed
// development gives an empty result and the warning failureWarning. What
// remains is the stage's own: rest(stage, activity, s, input, result), which
// settles input and returns result.
template <class Rest>
Records* DevelopOperatedObjects(SingleInstructionSet* single, InstructionSetConjunction* conjunction,
                                InstructionSetAllocation* all, Records* input, const char* failureWarning, Rest rest)
{
    auto* s = SpecificationToDevelop<OperatedObjectSpecification>(single, input, kOperatedObjectSpec);
    if (s == nullptr)
        return input;
    PrimitiveActivity* activity = single->GetAct();
    Stage stage(single, conjunction, all);
    s->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
    s->SetIntConstValue(ZA_IS_DESTINATION, 0);
    s->Develop(activity, nullptr);
    auto* result = new Records();
    if (s->GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 1) {
        DeleteRecords(input);
        delete input;
        Warn(failureWarning, activity);
        return result;
    }
    return rest(stage, activity, s, input, result);
}

} // namespace

Tableau<BasicEntity*>* SingleInstructionSet::GetPerfSpecimens(InstructionSetConjunction* conjunction,
                                                             InstructionSetAllocation* all)
{
    KeysReading reading;
    auto* result = new Records();
    PrimitiveActivity* activity = GetAct();
    auto* p = static_cast<PerformerSpecification*>(activity->GetBasicEntityVarValue(kPerformerSpec));
    if (p == nullptr) {
        result->push_back(new InstructionSetAllocation());
        return result;
    }
    Stage stage(this, conjunction, all);
    p->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
    p->Develop(this);
    if (p->GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 1) {
        Warn("\n!!! t:[%d %d[ L'activite '%s' demande des performers non disponibles.", activity);
        return result;
    }
    int mode = SelectionModeOf(p);
    Tableau<BasicEntity*> offered =
        stage.Order(p->GetEntityTabVarValue(ZA_DEVELOPPED_LIST), mode, Candidates::Performers);
    if (offered.empty()) {
        result->push_back(new InstructionSetAllocation());
        return result;
    }
    for (int i = 0; i < offered.size(); ++i) {
        auto* empty = new InstructionSetAllocation();
        InstructionSetAllocation* e = stage.Admit(empty, offered[i]);
        empty->DeleteInDepth();
        if (e == nullptr)
            continue;
        result->push_back(e);
        if (mode != ANYONE)
            continue;
        for (int j = offered.size() - 1; j > i; --j) {
            stage.NoteDropped(offered[j], nullptr);
            DropDevelopedSet(p, offered[j]);
        }
        break;
    }
    if (result->empty())
        Warn("\n!!! t:[%d %d[ L'activite '%s' demande des performers non disponibles.", activity);
    return result;
}

Tableau<BasicEntity*>* SingleInstructionSet::GetRscPerfSpecimens(InstructionSetConjunction* conjunction,
                                                                InstructionSetAllocation* all)
{
    KeysReading reading;
    Records* input = GetPerfSpecimens(conjunction, all);
    auto* o = SpecificationToDevelop<OperationSpecification>(this, input, kOperationSpec);
    if (o == nullptr)
        return input;
    PrimitiveActivity* activity = GetAct();
    if (o->ExistsOperationResourceRequisition() == 0) {
        if (gTraceResourceWarnings != 0)
            std::fputs("\n\t\tdans GetRscPerfSpecimens() il n'y a pas de requisition de ressource propre", stdout);
        return input;
    }
    auto* operation = static_cast<Entity*>(o->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
    Tableau<BasicEntity*> required = *operation->GetEntityTabVarValue(ZA_REQUIRED_RESOURCES);

    Stage stage(this, conjunction, all);
    auto* result = new Records();
    bool admittedAny = false;
    for (int qi = 0; qi < input->size(); ++qi) {
        Records partials;
        partials.push_back((*input)[qi]);
        Tableau<BasicEntity*>* resources = static_cast<InstructionSetAllocation*>((*input)[qi])->ExtractRscSet();
        bool failed = false;
        for (int ri = 0; ri < required.size() && !failed; ++ri) {
            auto* r = static_cast<OperationResourceSpecification*>(required[ri]);
            o->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
            Tableau<BasicEntity*>* developed = o->DevelopResourceSpec(r, resources);
            if (o->GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 1) {
                DeleteRecords(&partials);
                failed = true;
            }
            int mode = SelectionModeOf(r);
            Tableau<BasicEntity*> offered = stage.Order(developed, mode, Candidates::OperationResources);
            // The sets left out for being empty are freed at once; every
            // other set is destroyed once tried, or dropped.
            for (int k = 0; k < developed->size(); ++k)
                if ((*developed)[k]->GetNumberOfElements() == 0)
                    C_DeleteEntity((*developed)[k]);
            delete developed;
            if (failed || offered.empty())
                continue;
            Records admitted;
            for (int i = 0; i < offered.size(); ++i) {
                bool any = false;
                for (int a = 0; a < partials.size(); ++a) {
                    // Under ANYONE a partial admitted with a set is offered no other.
                    bool lastUse = mode == ANYONE || i == offered.size() - 1;
                    InstructionSetAllocation* e =
                        stage.Admit(static_cast<InstructionSetAllocation*>(partials[a]), offered[i], lastUse);
                    if (e != nullptr) {
                        admitted.push_back(e);
                        any = true;
                        admittedAny = true;
                    }
                }
                C_DeleteEntity(offered[i]);
                if (mode == ANYONE && any) {
                    for (int j = offered.size() - 1; j > i; --j) {
                        stage.NoteDropped(offered[j], nullptr);
                        C_DeleteEntity(offered[j]);
                    }
                    break;
                }
            }
            DeleteRecords(&partials);
            partials = admitted;
            // Settled before the next requirement is developed.
            stage.Release();
        }
        if (!failed)
            result->push_back(partials);
        delete resources;
    }
    delete input;
    if (!admittedAny && result->empty())
        Warn("\n!!! t:[%d %d[ L'activite '%s' demande des ressources d'operation non disponibles.", activity);
    return result;
}

Tableau<BasicEntity*>* SingleInstructionSet::GetOtRscPerfSpecimens(InstructionSetConjunction* conjunction,
                                                                  InstructionSetAllocation* all)
{
    KeysReading reading;
    Records* input = GetRscPerfSpecimens(conjunction, all);
    auto* o = SpecificationToDevelop<OperationSpecification>(this, input, kOperationSpec);
    if (o == nullptr)
        return input;
    PrimitiveActivity* activity = GetAct();
    Stage stage(this, conjunction, all);
    AllocatedOperationSet* x = ALQ_CreateAllocatedOperationSet();
    if (BasicEntity* operation = o->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION))
        x->AddElement(operation);
    auto* result = new Records();
    for (int i = 0; i < input->size() && x->GetNumberOfElements() > 0; ++i)
        if (InstructionSetAllocation* e = stage.Admit(static_cast<InstructionSetAllocation*>((*input)[i]), x, true))
            result->push_back(e);
    DeleteRecords(input);
    delete input;
    C_DeleteEntity(x);
    if (result->empty())
        Warn("\n!!! t:[%d %d[ L'activite '%s' demande des ressources non compatibles avec une opération.", activity);
    return result;
}

Tableau<BasicEntity*>* SingleInstructionSet::GetSpecimens(InstructionSetConjunction* conjunction,
                                                         InstructionSetAllocation* all)
{
    KeysReading reading;
    const char* unavailable = "\n!!! t:[%d %d[ L'activite '%s' demande des objets operes non disponibles.";
    return DevelopOperatedObjects(this, conjunction, all, GetOtRscPerfSpecimens(conjunction, all), unavailable,
                                  [&](Stage& stage, PrimitiveActivity* activity, OperatedObjectSpecification* s,
                                      Records* input, Records* result) {
        int mode = SelectionModeOf(s);
        Tableau<BasicEntity*> offered =
            stage.Order(s->GetEntityTabVarValue(ZA_DEVELOPPED_LIST), mode, Candidates::OperatedObjects);
        if (offered.empty()) {
            delete result;
            return input;
        }
        for (int qi = 0; qi < input->size(); ++qi) {
            auto* q = static_cast<InstructionSetAllocation*>((*input)[qi]);
            for (int i = 0; i < offered.size(); ++i) {
                // Under ANYONE the partial admitted with a set is offered no other.
                InstructionSetAllocation* e = stage.Admit(q, offered[i], mode == ANYONE || i == offered.size() - 1);
                if (e == nullptr)
                    continue;
                result->push_back(e);
                if (mode != ANYONE)
                    continue;
                // The later partials are offered only the sets up to this one.
                for (int j = offered.size() - 1; j > i; --j) {
                    stage.NoteDropped(offered[j], s);
                    DropDevelopedSet(s, offered[j]);
                    offered.remove(j);
                }
                break;
            }
        }
        DeleteRecords(input);
        delete input;
        stage.Release(s);
        if (result->empty())
            Warn(unavailable, activity);
        return result;
    });
}

Tableau<BasicEntity*>* SingleInstructionSet::GetSpecimensForTransfer(InstructionSetConjunction* conjunction,
                                                                    InstructionSetAllocation* all)
{
    KeysReading reading;
    const char* unavailable =
        "\n!!! t:[%d %d[ L'activite de transfert '%s' demande des objets operes non disponibles.";
    return DevelopOperatedObjects(this, conjunction, all, GetOtRscPerfSpecimens(conjunction, all), unavailable,
                                  [&](Stage& stage, PrimitiveActivity* activity, OperatedObjectSpecification* s,
                                      Records* input, Records* result) {
        auto* d = static_cast<OperatedObjectSpecification*>(activity->GetBasicEntityVarValue(kDestinationSpec));
        if (d == nullptr) {
            // A source with nowhere to move its quantity: the plan is incomplete.
            std::printf("\n!!! Activité de transfert '%s'\nsans valeur pour l'attribut DESTINATION_SPEC_ATTRIBUTE.\n",
                        activity->InstanceName());
            EndProcess();
        }
        d->SetIntConstValue(ZA_IS_DESTINATION, 1);
        // Each source set followed by each destination set developed for it.
        Tableau<BasicEntity*> combined;
        Tableau<BasicEntity*> sources;
        if (Tableau<BasicEntity*>* developed = s->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))
            sources = *developed;
        for (int i = 0; i < sources.size(); ++i) {
            BasicEntity* x = sources[i];
            d->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
            d->Develop(activity, x);
            if (d->GetIntConstValue(ZA_DEVELOPMENT_FAILURE) == 1)
                continue;
            Tableau<BasicEntity*>* destinations = d->GetEntityTabVarValue(ZA_DEVELOPPED_LIST);
            for (int k = 0; destinations != nullptr && k < destinations->size(); ++k) {
                BasicEntity* y = (*destinations)[k];
                if (y->GetNumberOfElements() == 0)
                    continue;
                auto* both = new AllocatedOperatedObjectSet();
                for (int e = 0; e < x->GetNumberOfElements(); ++e)
                    both->AddElement(x->GetElement(e));
                for (int e = 0; e < y->GetNumberOfElements(); ++e)
                    both->AddElement(y->GetElement(e));
                combined.push_back(both);
            }
        }
        if (combined.empty()) {
            delete result;
            return input;
        }
        for (int qi = 0; qi < input->size(); ++qi)
            for (int k = 0; k < combined.size(); ++k)
                if (InstructionSetAllocation* e = stage.Admit(static_cast<InstructionSetAllocation*>((*input)[qi]),
                                                              combined[k], k == combined.size() - 1))
                    result->push_back(e);
        DeleteRecords(input);
        delete input;
        // The destination wrappers of earlier source sets are held by the
        // combined sets alone.
        for (int k = 0; k < combined.size(); ++k) {
            stage.NoteWrappers(combined[k], d);
            C_DeleteEntity(combined[k]);
        }
        stage.Release(d);
        if (result->empty())
            Warn(unavailable, activity);
        return result;
    });
}
