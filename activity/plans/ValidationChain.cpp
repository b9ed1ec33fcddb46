// Validation of a change of situation across the plan: before a node turns
// WAITING, OPEN or CLOSED, its general precondition, its sons (through its
// relation) and its mothers (each through its own relation) are asked.
//
// The three validations are one routine driven by a row of kValidations:
// what counts as already true, the request code of the loop guard, the
// general precondition, the hooks of sons and mothers, and the cached answer.
//
// A question travels up and down the tree, so two devices keep it finite
// within a pass: the chain (validationFrom, 230) lists the activities that
// the question came from, whose mothers are not asked back; a cached
// positive answer short-cuts a question asked again. The loop guard only
// warns: a refused validation asked again with the same origin and direction
// is reported (under "-ActWarn") and computed again.
//
// A chain holds each activity once (Activity.h): a node takes its asker's
// whole chain, so with repeats kept the chains of a nested plan doubled at
// every level. Long chains answer through their index.

#include <cstdio>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/registry/CoreTypes.h"

namespace {

constexpr int kUnset = -9;

struct ValidationRow {
    int code;                       // request code of the loop guard: the target situation
    const char* name;               // "ValidateWaiting" ...
    const char* alreadyLog;         // the log of the already-true case
    int cacheId;                    // 184, 183, 182
    bool (*alreadyTrue)(Activity*); // situation reached, or validated in this pass
    bool (*precondition)(Activity*, int, Activity*);
    bool (Activity::*sons)();
    bool (Activity::*sonsFrom)(Activity*);
    bool (Activity::*mother)(Activity*);
};

bool WaitingReached(Activity* a)
{
    return a->Situation() == WAITING || a->GetIntVarValue(ZA_IS_WAITING_VALID) == 1;
}
bool OpenReached(Activity* a)
{
    C_StateId s = a->Situation();
    return s == OPEN || s == IN_COURSE || a->GetIntVarValue(ZA_IS_OPEN_VALID) == 1;
}
bool ClosedReached(Activity* a)
{
    C_StateId s = a->Situation();
    return s == CLOSED || s == CANCELLED || a->GetIntVarValue(ZA_IS_CLOSED_VALID) == 1;
}
bool WaitingPrecondition(Activity* a, int, Activity*) { return a->CheckWaitingGeneralPrecondition(); }
bool OpenPrecondition(Activity* a, int dir, Activity* from) { return a->CheckOpenGeneralPrecondition(dir, from); }
bool ClosedPrecondition(Activity* a, int, Activity*) { return a->CheckClosedGeneralPrecondition(); }

const ValidationRow kWaiting = {WAITING,
                                "ValidateWaiting",
                                "\n\tValidateWaiting de %s -> true (already WAITING)",
                                ZA_IS_WAITING_VALID,
                                WaitingReached,
                                WaitingPrecondition,
                                &Activity::CheckSonsIfWaiting,
                                &Activity::CheckSonsIfWaiting,
                                &Activity::CheckIfSonWaiting};
const ValidationRow kOpen = {OPEN,
                             "ValidateOpen",
                             "\n\tValidateOpen de %s -> true (already OPEN or IN_COURSE)",
                             ZA_IS_OPEN_VALID,
                             OpenReached,
                             OpenPrecondition,
                             &Activity::CheckSonsIfOpen,
                             &Activity::CheckSonsIfOpen,
                             &Activity::CheckIfSonOpen};
const ValidationRow kClosed = {CLOSED,
                               "ValidateClosed",
                               "\n\tValidateClosed de %s -> true (already CLOSED or CANCELLED)",
                               ZA_IS_CLOSED_VALID,
                               ClosedReached,
                               ClosedPrecondition,
                               &Activity::CheckSonsIfClosed,
                               &Activity::CheckSonsIfClosed,
                               &Activity::CheckIfSonClosed};

// The validation chain of a node, read in place.
Tableau<BasicEntity*>* Chain(Activity* a) { return a->GetEntityTabVarValue(ZA_VALIDATION_FROM); }

bool Validate(Activity* a, const ValidationRow& row, int dir, Activity* from)
{
    // 1. Already true: nothing recorded, nothing chained.
    if (row.alreadyTrue(a)) {
        if (g_ZA_logUPS == 1)
            std::printf(row.alreadyLog, a->InstanceName());
        return true;
    }

    // 2. The loop guard warns and lets the question be computed again.
    if (a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST) == row.code &&
        a->GetIntVarValue(ZA_LAST_VALIDATION_DIRECTION) == dir &&
        a->GetEntityVarValue(ZA_LAST_VALIDATION_ORIGINE) == from) {
        UpdateStatusFailedInLoop(static_cast<C_StateId>(row.code), a, static_cast<C_UpDown>(dir), from);
    } else {
        a->SetIntVarValue(ZA_LAST_VALIDATION_REQUEST, row.code);
        a->SetIntVarValue(ZA_LAST_VALIDATION_DIRECTION, dir);
        a->SetEntityVarValue(ZA_LAST_VALIDATION_ORIGINE, from);
    }

    // 3. The chain takes the path of the question: the asker and what it was
    // asked from, each activity once.
    if (dir != FROM_THIS && from != nullptr && from != a) {
        a->AppendToValidationChain(from);
        from->EraseFromValidationChain(a);
        a->AppendValidationChainOf(from);
    }

    bool answer;
    if (row.code == CLOSED && a->GetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE) == 1) {
        // 4. An open relation that its model keeps going is not closed.
        answer = false;
    } else if (!row.precondition(a, dir, from)) {
        // 5. The general precondition.
        answer = false;
    } else if (!(dir == FROM_DOWN ? (a->*row.sonsFrom)(from) : (a->*row.sons)())) {
        // 6. The sons: all of them, or the others than the son that asks.
        answer = false;
    } else {
        // 7. The mothers; from up, those in the chain were asked already.
        Activity* refusing = a->FindMother([&](Activity* m) {
            if (dir == FROM_UP && a->ValidationChainHolds(m))
                return false;
            return !(m->*row.mother)(a);
        });
        answer = refusing == nullptr;
    }

    // 8. The cached answer.
    a->SetIntVarValue(row.cacheId, answer ? 1 : 0);
    if (g_ZA_logUPS == 1)
        std::printf("\n\t%s de %s -> %d", row.name, a->InstanceName(), answer ? 1 : 0);
    return answer;
}

} // namespace

bool Activity::ValidateWaiting(int dir, Activity* from) { return Validate(this, kWaiting, dir, from); }

bool Activity::ValidateOpen(int dir, Activity* from)
{
    if (g_ZA_logUPS == 1)
        std::printf("\n\tValidateOpen de %s (%x) from %s actFrom %s", InstanceName(), Low32(this), DirectionWord(dir),
                    NameOf(from));
    return Validate(this, kOpen, dir, from);
}

bool Activity::ValidateClosed(int dir, Activity* from) { return Validate(this, kClosed, dir, from); }

// --- general preconditions -------------------------------------------------------------------

bool Activity::CheckWaitingGeneralPrecondition()
{
    bool answer = Situation() == SLEEPING;
    if (g_ZA_logUPS == 1)
        std::printf("\n\t\tCheckWaiting GeneralPrecondition de %s -> %d", InstanceName(), answer ? 1 : 0);
    return answer;
}

bool Activity::CheckOpenGeneralPrecondition(int dir, Activity* from)
{
    bool open = IsOpenConditionSatisfied();
    bool waiting = Situation() == WAITING || ValidateWaiting(dir, from);
    bool answer = open && waiting;
    if (g_ZA_logUPS == 1)
        std::printf("\n\t\tCheckOpenGeneralPrecondition de %s from %s -> %d", InstanceName(), NameOf(from),
                    answer ? 1 : 0);
    return answer;
}

bool Activity::CheckClosedGeneralPrecondition()
{
    if (g_ZA_logUPS == 1)
        std::printf("\n(%s %x)::CheckClosedGeneralPrecondition", InstanceName(), Low32(this));
    C_StateId s = Situation();
    bool authorized = IsClosedAuthorizedByOperation();
    bool allSonsCancelled = s == WAITING && NumberOfSons() > 0;
    for (int i = 0; allSonsCancelled && i < NumberOfSons(); ++i)
        allSonsCancelled = Son(i)->Situation() == CANCELLED;
    bool anyOrderAsleep = s == SLEEPING && (Type() == ZA_ACTIVITY_BEFORE_ANY || Type() == ZA_ACTIVITY_MEETING_ANY);
    bool answer;
    if (GetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE) >= 1)
        answer = false;
    else if (allSonsCancelled || anyOrderAsleep)
        answer = true;
    else if ((s == OPEN || s == IN_COURSE) && authorized)
        answer = IsCloseConditionSatisfied() || IsCloseConditionNoLongerSatisfiable();
    else
        answer = false;
    if (g_ZA_logUPS == 1)
        std::printf(" -> %d", answer ? 1 : 0);
    return answer;
}

// --- the chain's entries -------------------------------------------------------------------------

void Activity::SyncValidationChainIndex(const Tableau<BasicEntity*>& chain)
{
    if (mChainIndex != nullptr && mChainIndex->Size() == static_cast<std::size_t>(chain.size()))
        return;
    if (mChainIndex == nullptr)
        mChainIndex.reset(new AddressIndex());
    mChainIndex->Clear(chain.size());
    for (int i = 0; i < chain.size(); ++i)
        mChainIndex->Set(chain[i], 0);
}

bool Activity::ValidationChainHolds(const BasicEntity* a)
{
    Tableau<BasicEntity*>* chain = Chain(this);
    if (chain->size() < kIndexedChain)
        return chain->position(const_cast<BasicEntity*>(a)) != -9;
    SyncValidationChainIndex(*chain);
    return mChainIndex->Find(a) != -1;
}

void Activity::AppendToValidationChain(BasicEntity* a)
{
    if (ValidationChainHolds(a))
        return;
    Tableau<BasicEntity*>* chain = Chain(this);
    // An index in step before the entry stays in step; one out of step (or
    // none) is rebuilt when the chain is next read long.
    bool inStep = mChainIndex != nullptr && mChainIndex->Size() == static_cast<std::size_t>(chain->size());
    chain->push_back(a);
    if (inStep)
        mChainIndex->Set(a, 0);
}

void Activity::AppendValidationChainOf(Activity* from)
{
    const Tableau<BasicEntity*>* fromChain = Chain(from);
    for (int i = 0; i < fromChain->size(); ++i)
        AppendToValidationChain((*fromChain)[i]);
}

bool Activity::EraseFromValidationChain(const BasicEntity* a)
{
    Tableau<BasicEntity*>* chain = Chain(this);
    bool inStep = mChainIndex != nullptr && mChainIndex->Size() == static_cast<std::size_t>(chain->size());
    if (!chain->remove_first(const_cast<BasicEntity*>(a)))
        return false;
    if (inStep)
        mChainIndex->Erase(a);
    return true;
}

void Activity::EmptyValidationChain()
{
    Chain(this)->erase(0);
    if (mChainIndex != nullptr)
        mChainIndex.reset();
}

void Activity::RemoveFromValidationFromChain(Activity* a)
{
    if (GetEntityTabVarValue(ZA_VALIDATION_FROM) != nullptr)
        EraseFromValidationChain(a);
    ForEachMother([&](Activity* m) { m->RemoveFromValidationFromChain(a); });
}

// --- clean-up ----------------------------------------------------------------------------------

void Activity::CleanLocalValidationAttributes()
{
    ClearValidationAnswers();
    SetIntVarValue(ZA_LAST_VALIDATION_REQUEST, kUnset);
    SetIntVarValue(ZA_LAST_VALIDATION_DIRECTION, kUnset);
    SetEntityVarValue(ZA_LAST_VALIDATION_ORIGINE, nullptr);
    EmptyValidationChain();
}

// A walk in depth over the chains, the listed activities in their order,
// each chain emptied when it is reached (so that an activity reached again
// is passed over); the loop guard of each emptied chain's owner reset. An
// explicit stack, shared by the calls (a call made during another pushes
// above the other's entries and stops at its own base), in place of the
// recursion: chains follow the plan's paths, which may be long.
void Activity::CleanValidationFromChain()
{
    if (Chain(this)->empty())
        return;
    static std::vector<Activity*> pending;
    const std::size_t base = pending.size();
    pending.push_back(this);
    while (pending.size() > base) {
        Activity* a = pending.back();
        pending.pop_back();
        Tableau<BasicEntity*>* chain = Chain(a);
        if (chain->empty())
            continue;
        for (int i = chain->size() - 1; i >= 0; --i)
            pending.push_back(static_cast<Activity*>((*chain)[i]));
        a->EmptyValidationChain();
        a->SetIntVarValue(ZA_LAST_VALIDATION_REQUEST, kUnset);
        a->SetIntVarValue(ZA_LAST_VALIDATION_DIRECTION, kUnset);
        a->SetEntityVarValue(ZA_LAST_VALIDATION_ORIGINE, nullptr);
    }
}
