// The any-order sequences: ActivityBeforeAny (each operand once, one after
// another, chained as an ActivityBefore without delays) and
// ActivityMeetingAny (chained as an ActivityMeeting). Whichever operand
// starts first comes first.
//
// Levels. A sequence S has at most two sons: element 0, the candidate set C
// (an ActivityDisjunction made by S's constructor), holding the operands
// that may come next at this level in ascending order of earliest begin;
// element 1, the rest N, a sequence of S's class made at the first operand,
// holding the operands that come after, in levels of its own. Operand ranks
// run across the levels: C's sons, then N's operands.
//
// When an operand of C starts, the state machine moves the other candidates
// to N, asleep (TurnToInCourse, through ZA_PutOtherCandidatesAside), in the
// order they were given, so that N keeps that order among those of one
// earliest begin. When C closes, S passes to the next level:
// N's candidate set and rest become S's sons. The passed C and N are
// detached from the plan; S owns them from then on and deletes them with
// itself (kPassedLevels below), as it does with a rest it drops when its
// last operand is removed.
//
// Most hooks are the sequences' own members called with S: C is the first
// son, N the son after it.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "activity/plans/RelationActivities.h"
#include "activity/plans/RelationHooks.h"
#include "activity/registry/LayerReporters.h"
#include "activity/registry/LayerTeardown.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

using namespace relation_hooks;

// --- owned levels ----------------------------------------------------------------------------------
// By sequence, the levels it passed or dropped, in that order; by level, its
// owner. Both are empty in a plan without any-order sequences, so that the
// destructors of the other relations pay one emptiness test. Entries carry
// the entities' instance numbers (unique in the process): an entry left by
// an entity deleted without its layer destructor (the kernel's teardown) is
// recognised when another entity comes at its address, and dropped.

struct OwnedLevel {
    NonPrimitiveActivity* level; // null once deleted by someone else
    int number;                  // its instance number
};
struct OwnedLevels {
    int ownerNumber;
    std::vector<OwnedLevel> levels;
};
struct LevelOwner {
    NonPrimitiveActivity* owner;
    int levelNumber;
};

std::unordered_map<NonPrimitiveActivity*, OwnedLevels>& PassedLevels()
{
    static std::unordered_map<NonPrimitiveActivity*, OwnedLevels> levels;
    return levels;
}
std::unordered_map<NonPrimitiveActivity*, LevelOwner>& LevelOwners()
{
    static std::unordered_map<NonPrimitiveActivity*, LevelOwner> owners;
    return owners;
}

void Own(NonPrimitiveActivity* s, Activity* level)
{
    auto* l = static_cast<NonPrimitiveActivity*>(level);
    OwnedLevels& owned = PassedLevels()[s];
    if (owned.levels.empty() || owned.ownerNumber != s->InstanceNumber()) {
        owned.ownerNumber = s->InstanceNumber();
        owned.levels.clear();
    }
    owned.levels.push_back({l, l->InstanceNumber()});
    LevelOwners()[l] = {s, l->InstanceNumber()};
}

// --- the order operands were given -----------------------------------------------------------------
// By sequence, each operand's rank in the order it was first given (the
// structure file's order, then the model's AddOperand calls): a later round
// of an iteration gets its operands back in that order, so that it orders
// them as the first round did, and not as the round before ran them. Empty
// in a plan without any-order sequences. Entries carry instance numbers, as
// the owned levels' do.

struct GivenRank {
    int rank;
    int number; // the operand's instance number
};
struct GivenOrder {
    int ownerNumber;
    std::unordered_map<Activity*, GivenRank> ranks;
};

std::unordered_map<NonPrimitiveActivity*, GivenOrder>& GivenOrders()
{
    static std::unordered_map<NonPrimitiveActivity*, GivenOrder> orders;
    return orders;
}

// op given to s: ranked after every operand given before, unless s had it
// already (an operand given back keeps its first rank).
void RankGiven(NonPrimitiveActivity* s, Activity* op)
{
    GivenOrder& order = GivenOrders()[s];
    if (order.ranks.empty() || order.ownerNumber != s->InstanceNumber()) {
        order.ownerNumber = s->InstanceNumber();
        order.ranks.clear();
    }
    auto [at, added] = order.ranks.try_emplace(op, GivenRank{static_cast<int>(order.ranks.size()), op->InstanceNumber()});
    if (!added && at->second.number != op->InstanceNumber())
        at->second = {static_cast<int>(order.ranks.size()), op->InstanceNumber()};
}

// --- levels --------------------------------------------------------------------------------------

NonPrimitiveActivity* Candidates(NonPrimitiveActivity* s) { return static_cast<NonPrimitiveActivity*>(FirstSon(s)); }
NonPrimitiveActivity* Rest(NonPrimitiveActivity* s)
{
    return s->NumberOfSons() > 1 ? static_cast<NonPrimitiveActivity*>(s->Son(1)) : nullptr;
}
int NumberOfCandidates(NonPrimitiveActivity* s)
{
    Activity* c = Candidates(s);
    return c == nullptr ? 0 : c->NumberOfSons();
}

bool IsMeeting(NonPrimitiveActivity* s) { return s->Type() == ZA_ACTIVITY_MEETING_ANY; }
const char* ClassWord(NonPrimitiveActivity* s) { return IsMeeting(s) ? "MeetingAny" : "BeforeAny"; }

NonPrimitiveActivity* NewLevel(NonPrimitiveActivity* s)
{
    if (IsMeeting(s))
        return new ActivityMeetingAny();
    return new ActivityBeforeAny();
}

// --- operands --------------------------------------------------------------------------------------

void AddOperandTo(NonPrimitiveActivity* s, Activity* op)
{
    if (g_ZK_TraceNewDelMode) {
        printf("\n+ajout special d'element (%s) a l'activite %s ", Activity::NameOf(op), ClassWord(s));
        ReportAddress(s);
    }
    RankGiven(s, op);
    NonPrimitiveActivity* c = Candidates(s);
    C_StateId st = c->Situation();
    NonPrimitiveActivity* n = Rest(s);
    if (n == nullptr) {
        n = NewLevel(s);
        s->AddElement(n);
        if (st == CLOSED)
            n->TurnToWaiting(FROM_UP, s);
    }
    // Once a candidate runs, newcomers come after it.
    if (st != SLEEPING && st != WAITING && st != OPEN) {
        n->AddOperand(op);
        return;
    }
    // The candidates, the newcomer among them, by earliest begin. The sort
    // is stable: candidates of one earliest begin keep the order they were
    // given in (the newcomer after them), however many they are. The key is
    // the one the kernel's SortUp reads (each entity's operator< on the
    // attribute set for sorting), but SortUp's sort keeps ties in order only
    // for a few items.
    std::vector<DescriptedEntity*> sorted;
    sorted.reserve(c->NumberOfSons() + 1);
    for (int i = 0; i < c->NumberOfSons(); ++i)
        sorted.push_back(c->Son(i));
    sorted.push_back(op);
    for (DescriptedEntity* e : sorted)
        e->SetDescIdForSorting(ZA_MIN_BEG_DATE);
    std::stable_sort(sorted.begin(), sorted.end(), [](DescriptedEntity* x, DescriptedEntity* y) { return *x < *y; });
    c->RemoveElements();
    for (DescriptedEntity* e : sorted)
        c->AddElement(e);
    // The newcomer and the candidate set are brought to the same step.
    C_StateId os = op->Situation();
    if (os == WAITING && st == SLEEPING) {
        c->TurnToWaiting(FROM_DOWN, op);
    } else if (os == WAITING && st == OPEN) {
        op->TurnToOpen(FROM_UP, c);
    } else if (os == OPEN && st == SLEEPING) {
        c->TurnToWaiting(FROM_DOWN, op);
        c->TurnToOpen(FROM_DOWN, op);
    } else if (os == OPEN && st == WAITING) {
        c->TurnToOpen(FROM_DOWN, op);
    } else if (os == SLEEPING && st == WAITING) {
        op->TurnToWaiting(FROM_UP, c);
    } else if (os == SLEEPING && st == OPEN) {
        op->TurnToWaiting(FROM_UP, c);
        op->TurnToOpen(FROM_UP, c);
    }
}

void RemoveOperandFrom(NonPrimitiveActivity* s, Activity* op)
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+retrait special d'element (", stdout);
        ReportAddress(op);
        printf(") de l'activite %s ", ClassWord(s));
        ReportAddress(s);
    }
    NonPrimitiveActivity* c = Candidates(s);
    NonPrimitiveActivity* n = Rest(s);
    if (c->GetElementPosition(op) >= 0)
        c->RemoveElement(op);
    else if (n != nullptr)
        n->RemoveOperand(op);
    // Without operands, the sequence is back to its first shape.
    if (c->NumberOfSons() == 0 && (n == nullptr || n->GetNumberOfOperands() == 0)) {
        if (n != nullptr) {
            s->RemoveElement(n);
            Own(s, n);
        }
        c->SetIntVarValue(ZA_SITUATION, SLEEPING);
    }
}

int NumberOfOperands(NonPrimitiveActivity* s)
{
    NonPrimitiveActivity* n = Rest(s);
    return NumberOfCandidates(s) + (n == nullptr ? 0 : n->GetNumberOfOperands());
}

Activity* Operand(NonPrimitiveActivity* s, int i)
{
    int nc = NumberOfCandidates(s);
    if (i < nc)
        return static_cast<Activity*>(Candidates(s)->GetElement(i));
    NonPrimitiveActivity* n = Rest(s);
    return n == nullptr ? nullptr : n->GetOperand(i - nc);
}

Activity* LastOperand(NonPrimitiveActivity* s)
{
    NonPrimitiveActivity* n = Rest(s);
    if (n != nullptr && NumberOfCandidates(n) > 0)
        return n->GetLastOperand();
    return LastSon(Candidates(s));
}

int OperandPosition(NonPrimitiveActivity* s, Activity* op)
{
    int p = Candidates(s)->GetElementPosition(op);
    if (p >= 0)
        return p;
    NonPrimitiveActivity* n = Rest(s);
    if (n != nullptr && NumberOfCandidates(n) > 0) {
        int q = n->GetOperandPosition(op);
        return q < 0 ? -9 : NumberOfCandidates(s) + q;
    }
    return -9;
}

// --- state hooks shared by both classes -----------------------------------------------------------

// C closed: S passes to the next level, whose candidate set opens at once and
// may begin from the next tick. The rest is detached from its candidate set
// before that set moves, so that the dead level is not moved with it.
void PassLevel(NonPrimitiveActivity* s, Activity* c, NonPrimitiveActivity* n)
{
    s->RemoveElements();
    Activity* next = n->Son(0);
    Activity* rest = n->NumberOfSons() == 2 ? n->Son(1) : nullptr;
    n->RemoveElements();
    next->TurnToWaiting(FROM_UP, s);
    next->TurnToOpen(FROM_UP, s);
    next->SetIntVarValue(ZA_MIN_BEG_DATE, ClockAfter(pCurrentSim->Clock(), 1));
    next->SetIntVarValue(ZA_MAX_BEG_DATE, Z_INTMAX);
    s->AddElement(next);
    if (rest != nullptr)
        s->AddElement(rest);
    s->SetIntVarValue(ZA_MAX_BEG_DATE, Z_INTMAX);
    Own(s, c);
    Own(s, n);
}

void CandidatesOrRestClosed(NonPrimitiveActivity* s, Activity* son)
{
    Activity* c = Candidates(s);
    NonPrimitiveActivity* n = Rest(s);
    if (n != nullptr && son == n) {
        if (s->ValidateClosed(FROM_DOWN, son))
            s->TurnToClosed(FROM_DOWN, son);
    } else if (son == c) {
        if (n == nullptr)
            s->TurnToClosed(FROM_DOWN, son);
        else
            PassLevel(s, c, n);
    }
}

// The rest closes with S (unless it asked, for a meeting); then the
// candidate set, whose closing S answers as when it closes by itself.
template <void (*UpdateIfCandidatesClosed)(NonPrimitiveActivity*, Activity*)>
void CloseLevel(NonPrimitiveActivity* s, Activity* from)
{
    NonPrimitiveActivity* n = Rest(s);
    if (n != nullptr && !(IsMeeting(s) && n == from))
        n->TurnToClosed(FROM_UP, s);
    Activity* c = Candidates(s);
    if (c == nullptr || c == from || c->Situation() == CLOSED)
        return;
    c->TurnToClosed(FROM_UP, s);
    UpdateIfCandidatesClosed(s, c);
}

// --- checks shared by both classes ---------------------------------------------------------------------
// A sequence with a rest may close only at its last level: once its rest
// holds no operand and its candidates are over or agree to close. Asking the
// rest alone would let it close at any time, since a sleeping rest always
// agrees: before its operands ran, or while the last one runs.

// The candidates are over, or the son that asks, or (fromChain) the
// question came from them, or they agree to close.
bool CandidatesDone(NonPrimitiveActivity* s, Activity* son, bool fromChain)
{
    Activity* c = Candidates(s);
    return c == nullptr || c == son || IsOver(c) || (fromChain && s->InValidationChain(c)) || SonCloses(s, c);
}

// The last level: no operand left in the rest, the candidates done, and the
// rest's closing, asked from above.
bool LastLevelCloses(NonPrimitiveActivity* s, NonPrimitiveActivity* n, Activity* son, bool fromChain)
{
    return n->GetNumberOfOperands() == 0 && CandidatesDone(s, son, fromChain) && SonCloses(s, n);
}

// Asked for son: without a rest, S's own predicate; the rest agrees when it
// asks; else the last level closes.
bool RestCloses(NonPrimitiveActivity* s, Activity* son)
{
    NonPrimitiveActivity* n = Rest(s);
    if (n == nullptr)
        return s->NotFalseClosingPredicate();
    return n == son || LastLevelCloses(s, n, son, false);
}

// The elements of s that are neither its candidate set nor its rest: sons
// given as plain elements. The rest is element 1 when s has candidates, or
// when element 1 is a level of s's class holding operands (its candidates
// removed by the model); a sequence without operands has no rest, so every
// element after its candidate set is a plain son.
std::vector<Activity*> PlainSons(NonPrimitiveActivity* s)
{
    int first = 1;
    if (s->NumberOfSons() > 1) {
        Activity* second = s->Son(1);
        if (NumberOfCandidates(s) > 0 || (second->Type() == s->Type() && second->GetNumberOfOperands() > 0))
            first = 2;
    }
    std::vector<Activity*> plain;
    for (int i = first; i < s->NumberOfSons(); ++i)
        plain.push_back(s->Son(i));
    return plain;
}

} // namespace

void ZA_ReleaseAnyOrderLevels(NonPrimitiveActivity* r)
{
    auto& levels = PassedLevels();
    auto& owners = LevelOwners();
    auto& orders = GivenOrders();
    if (levels.empty() && owners.empty() && orders.empty())
        return;
    int number = r->InstanceNumber();
    auto order = orders.find(r);
    if (order != orders.end() && order->second.ownerNumber == number)
        orders.erase(order);
    // A level deleted before its owner leaves the owner's list.
    auto owner = owners.find(r);
    if (owner != owners.end()) {
        auto owned = levels.find(owner->second.owner);
        if (owner->second.levelNumber == number && owned != levels.end())
            for (OwnedLevel& l : owned->second.levels)
                if (l.level == r && l.number == number)
                    l.level = nullptr;
        owners.erase(owner);
    }
    auto own = levels.find(r);
    if (own == levels.end())
        return;
    OwnedLevels owned = own->second;
    levels.erase(own);
    if (owned.ownerNumber != number)
        return;
    for (const OwnedLevel& l : owned.levels)
        if (l.level != nullptr) {
            owners.erase(l.level);
            C_DeleteEntity(l.level);
        }
}

namespace {

// Calls f on every any-order sequence of the tree below top, top included,
// each once; the sons are walked after f, so that the operands f gives a
// sequence are walked too.
template <class F>
void ForEachAnyOrderSequence(Activity* top, F f)
{
    std::vector<Activity*> ahead{top};
    std::unordered_set<Activity*> seen;
    while (!ahead.empty()) {
        Activity* a = ahead.back();
        ahead.pop_back();
        if (!seen.insert(a).second)
            continue;
        int type = a->Type();
        if (type == ZA_ACTIVITY_BEFORE_ANY || type == ZA_ACTIVITY_MEETING_ANY)
            f(static_cast<NonPrimitiveActivity*>(a));
        for (int i = 0; i < a->NumberOfSons(); ++i)
            if (a->Son(i)->IsInstanceOf(ZA_ACTIVITY))
                ahead.push_back(a->Son(i));
    }
}

} // namespace

void ZA_TakePlainSonsAsOperands(Activity* root)
{
    ForEachAnyOrderSequence(root, [](NonPrimitiveActivity* s) {
        for (Activity* op : PlainSons(s)) {
            s->RemoveElement(op);
            s->AddOperand(op);
        }
    });
}

namespace {

// The operands of the round of s that ended, in the order they came: those
// of the passed candidate sets (each holds the one that ran at its level),
// taken out of them, then those s still holds, taken out of its levels. s is
// left in its first shape: an empty SLEEPING candidate set and no rest.
std::vector<Activity*> TakeBackOperands(NonPrimitiveActivity* s)
{
    std::vector<Activity*> operands;
    auto owned = PassedLevels().find(s);
    if (owned != PassedLevels().end() && owned->second.ownerNumber == s->InstanceNumber())
        for (const OwnedLevel& l : owned->second.levels)
            if (l.level != nullptr && l.level->Type() == ZA_ACTIVITY_DISJUNCTION) {
                for (int i = 0; i < l.level->NumberOfSons(); ++i)
                    operands.push_back(l.level->Son(i));
                l.level->RemoveElements();
            }
    std::vector<Activity*> held;
    for (int i = 0; i < s->GetNumberOfOperands(); ++i)
        held.push_back(s->GetOperand(i));
    for (Activity* op : held)
        s->RemoveOperand(op);
    operands.insert(operands.end(), held.begin(), held.end());
    // A rest left without operands (its candidates ran out) goes with the
    // passed levels.
    NonPrimitiveActivity* n = Rest(s);
    if (n != nullptr && n->Type() == s->Type() && n->GetNumberOfOperands() == 0) {
        s->RemoveElement(n);
        Own(s, n);
    }
    Candidates(s)->SetIntVarValue(ZA_SITUATION, SLEEPING);
    return operands;
}

// The operands of s in the order they were first given to it; one it has no
// rank for (given to a level of it only) comes after, as it came.
std::vector<Activity*> InGivenOrder(NonPrimitiveActivity* s, std::vector<Activity*> operands)
{
    auto order = GivenOrders().find(s);
    if (order == GivenOrders().end() || order->second.ownerNumber != s->InstanceNumber())
        return operands;
    const auto& ranks = order->second.ranks;
    auto rankOf = [&ranks](Activity* op) {
        auto at = ranks.find(op);
        return at != ranks.end() && at->second.number == op->InstanceNumber() ? at->second.rank : INT_MAX;
    };
    std::stable_sort(operands.begin(), operands.end(),
                     [&rankOf](Activity* a, Activity* b) { return rankOf(a) < rankOf(b); });
    return operands;
}

} // namespace

void ZA_PutOtherCandidatesAside(NonPrimitiveActivity* s, Activity* candidates, Activity* started)
{
    std::vector<Activity*> others;
    others.reserve(candidates->NumberOfSons());
    for (int i = 0; i < candidates->NumberOfSons(); ++i)
        if (candidates->Son(i) != started)
            others.push_back(candidates->Son(i));
    for (Activity* other : InGivenOrder(s, std::move(others))) {
        other->PutCandidateToSleep();
        s->RemoveOperand(other);
        s->Son(1)->AddOperand(other);
    }
}

void ZA_GiveBackAnyOrderOperands(Activity* top)
{
    ForEachAnyOrderSequence(top, [](NonPrimitiveActivity* s) {
        for (Activity* op : InGivenOrder(s, TakeBackOperands(s))) {
            op->TurnToSleeping();
            s->AddOperand(op);
        }
    });
}

// --- ActivityBeforeAny ----------------------------------------------------------------------------------

void ActivityBeforeAny::AddOperand(Activity* op) { AddOperandTo(this, op); }
void ActivityBeforeAny::RemoveOperand(Activity* op) { RemoveOperandFrom(this, op); }
int ActivityBeforeAny::GetNumberOfOperands() { return NumberOfOperands(this); }
Activity* ActivityBeforeAny::GetOperand(int i) { return Operand(this, i); }
Activity* ActivityBeforeAny::GetLastOperand() { return LastOperand(this); }
int ActivityBeforeAny::GetOperandPosition(Activity* op) { return OperandPosition(this, op); }

void ActivityBeforeAny::PropagateWaitingToSons(NonPrimitiveActivity* s, Activity* from)
{
    ActivityBefore::PropagateWaitingToSons(s, from);
}

// No delays: the candidates open as they are, unless cancelled.
void ActivityBeforeAny::PropagateOpenToSons(NonPrimitiveActivity* s, Activity* from)
{
    Activity* c = Candidates(s);
    if (c != nullptr && c != from && c->Situation() != CANCELLED)
        c->TurnToOpen(FROM_UP, s);
}

void ActivityBeforeAny::PropagateClosedToSons(NonPrimitiveActivity* s, Activity* from)
{
    CloseLevel<&ActivityBeforeAny::UpdateIfSonClosed>(s, from);
}

// The rest waits and opens by itself.
void ActivityBeforeAny::UpdateIfSonWaiting(NonPrimitiveActivity* s, Activity* son)
{
    if (son == Candidates(s))
        s->TurnToWaiting(FROM_DOWN, son);
}

void ActivityBeforeAny::UpdateIfSonOpen(NonPrimitiveActivity* s, Activity* son)
{
    if (son == Candidates(s))
        s->TurnToOpen(FROM_DOWN, son);
}

void ActivityBeforeAny::UpdateIfSonClosed(NonPrimitiveActivity* s, Activity* son) { CandidatesOrRestClosed(s, son); }

void ActivityBeforeAny::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* s, Activity* son)
{
    ActivityBefore::UpdateIfSonNoLongerOpenable(s, son);
}

bool ActivityBeforeAny::CheckSonsIfWaiting(NonPrimitiveActivity* s) { return ActivityBefore::CheckSonsIfWaiting(s); }
bool ActivityBeforeAny::CheckSonsIfOpen(NonPrimitiveActivity* s) { return ActivityBefore::CheckSonsIfOpen(s); }

bool ActivityBeforeAny::CheckSonsIfWaiting(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityBefore::CheckSonsIfWaiting(s, son);
}

bool ActivityBeforeAny::CheckSonsIfOpen(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityBefore::CheckSonsIfOpen(s, son);
}

bool ActivityBeforeAny::CheckSonsIfClosed(NonPrimitiveActivity* s)
{
    NonPrimitiveActivity* n = Rest(s);
    bool answer;
    if (n == nullptr)
        answer = s->NotFalseClosingPredicate();
    else
        answer = s->InValidationChain(n) || LastLevelCloses(s, n, nullptr, true);
    return Logged(s, "CheckSonsIfClosed", answer);
}

bool ActivityBeforeAny::CheckSonsIfClosed(NonPrimitiveActivity* s, Activity* son)
{
    return LoggedSon(s, "CheckSonsIfClosed", son, RestCloses(s, son));
}

bool ActivityBeforeAny::CheckIfSonWaiting(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityBefore::CheckIfSonWaiting(s, son);
}

bool ActivityBeforeAny::CheckIfSonOpen(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityBefore::CheckIfSonOpen(s, son);
}

// The candidates may always close; the rest when the sequence may.
bool ActivityBeforeAny::CheckIfSonClosed(NonPrimitiveActivity* s, Activity* son)
{
    NonPrimitiveActivity* n = Rest(s);
    bool answer = n == nullptr || son != n || s->ValidateClosed(FROM_DOWN, son);
    return LoggedSon(s, "CheckIfSonClosed", son, answer);
}

// --- ActivityMeetingAny -----------------------------------------------------------------------------------

void ActivityMeetingAny::AddOperand(Activity* op) { AddOperandTo(this, op); }
void ActivityMeetingAny::RemoveOperand(Activity* op) { RemoveOperandFrom(this, op); }
int ActivityMeetingAny::GetNumberOfOperands() { return NumberOfOperands(this); }
Activity* ActivityMeetingAny::GetOperand(int i) { return Operand(this, i); }
Activity* ActivityMeetingAny::GetLastOperand() { return LastOperand(this); }
int ActivityMeetingAny::GetOperandPosition(Activity* op) { return OperandPosition(this, op); }

void ActivityMeetingAny::PropagateWaitingToSons(NonPrimitiveActivity* s, Activity* from)
{
    ActivityMeeting::PropagateWaitingToSons(s, from);
}

void ActivityMeetingAny::PropagateOpenToSons(NonPrimitiveActivity* s, Activity* from)
{
    ActivityMeeting::PropagateOpenToSons(s, from);
}

void ActivityMeetingAny::PropagateClosedToSons(NonPrimitiveActivity* s, Activity* from)
{
    CloseLevel<&ActivityMeetingAny::UpdateIfSonClosed>(s, from);
}

// The rest waiting or opening closes the candidate set, as a meeting closes
// the predecessor of a son that comes.
void ActivityMeetingAny::UpdateIfSonWaiting(NonPrimitiveActivity* s, Activity* son)
{
    if (son == Candidates(s))
        s->TurnToWaiting(FROM_DOWN, son);
    else if (son == Rest(s))
        Candidates(s)->TurnToClosed(FROM_UP, s);
}

void ActivityMeetingAny::UpdateIfSonOpen(NonPrimitiveActivity* s, Activity* son)
{
    if (son == Candidates(s))
        s->TurnToOpen(FROM_DOWN, son);
    else if (son == Rest(s))
        Candidates(s)->TurnToClosed(FROM_UP, s);
}

void ActivityMeetingAny::UpdateIfSonClosed(NonPrimitiveActivity* s, Activity* son) { CandidatesOrRestClosed(s, son); }

void ActivityMeetingAny::UpdateIfSonNoLongerOpenable(NonPrimitiveActivity* s, Activity* son)
{
    ActivityMeeting::UpdateIfSonNoLongerOpenable(s, son);
}

bool ActivityMeetingAny::CheckSonsIfWaiting(NonPrimitiveActivity* s)
{
    return ActivityMeeting::CheckSonsIfWaiting(s);
}

bool ActivityMeetingAny::CheckSonsIfOpen(NonPrimitiveActivity* s) { return ActivityMeeting::CheckSonsIfOpen(s); }

bool ActivityMeetingAny::CheckSonsIfWaiting(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityMeeting::CheckSonsIfWaiting(s, son);
}

bool ActivityMeetingAny::CheckSonsIfOpen(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityMeeting::CheckSonsIfOpen(s, son);
}

// A rest that the question came from leaves the sequence's own predicate.
bool ActivityMeetingAny::CheckSonsIfClosed(NonPrimitiveActivity* s)
{
    NonPrimitiveActivity* n = Rest(s);
    bool answer;
    if (n == nullptr || s->InValidationChain(n))
        answer = s->NotFalseClosingPredicate();
    else
        answer = LastLevelCloses(s, n, nullptr, true);
    return Logged(s, "CheckSonsIfClosed", answer);
}

bool ActivityMeetingAny::CheckSonsIfClosed(NonPrimitiveActivity* s, Activity* son)
{
    return LoggedSon(s, "CheckSonsIfClosed", son, RestCloses(s, son));
}

bool ActivityMeetingAny::CheckIfSonWaiting(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityMeeting::CheckIfSonWaiting(s, son);
}

bool ActivityMeetingAny::CheckIfSonOpen(NonPrimitiveActivity* s, Activity* son)
{
    return ActivityMeeting::CheckIfSonOpen(s, son);
}

// The candidates close only when the rest may open.
bool ActivityMeetingAny::CheckIfSonClosed(NonPrimitiveActivity* s, Activity* son)
{
    NonPrimitiveActivity* n = Rest(s);
    bool answer;
    if (n != nullptr && son == n)
        answer = s->ValidateClosed(FROM_DOWN, son);
    else
        answer = n == nullptr || SonOpens(s, n);
    return LoggedSon(s, "CheckIfSonClosed", son, answer);
}
