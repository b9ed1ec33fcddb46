#include "activity/resources/Timetables.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/decision/DecisionPosting.h"
#include "activity/methods/PredefinedMethods.h"
#include "activity/resources/LayerClass.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/SingleResource.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/Teardown.h"

namespace {

constexpr int kBegDate = 157;
constexpr int kEndDate = 166;
constexpr int kAvailabilityMode = 31;
constexpr int kDescribedResource = 41;
constexpr int kTimetableOfResource = 32;
constexpr int kOpening = 101;
constexpr int kClosing = 102;
constexpr int kThisBeg = 133;
constexpr int kThisEnd = 134;
constexpr int kNextBeg = 135;

} // namespace

// --- 130 ----------------------------------------------------------------------------

AvailabilityTimeSlot::AvailabilityTimeSlot()
{
    C_EnterClass(this, 130, nullptr);
    C_AddVariable(this, new BegDate());
    C_AddVariable(this, new EndDate());
    AddMethod(new OpeningPredicate());
    AddMethod(new ClosingPredicate());
    AddMethod(new SetThisTimeSlotBegValue());
    AddMethod(new SetThisTimeSlotEndValue());
    AddMethod(new SetNextTimeSlotBegValue());
}

AvailabilityTimeSlot::AvailabilityTimeSlot(AvailabilityTimeSlot const& source) : Entity(source) {}

// --- 131 ----------------------------------------------------------------------------

RecurrentAvailabilityTimetable::RecurrentAvailabilityTimetable()
{
    C_EnterClass(this, 131, nullptr);
    ElementClassId(130);
    C_AddConstant(this, new DescribedResource());
    C_AddConstant(this, new AvailabilityMode());
}

RecurrentAvailabilityTimetable::RecurrentAvailabilityTimetable(RecurrentAvailabilityTimetable const& source)
    : Entity(source)
{
}

namespace {

// The walk of a timetable at one date. It reads and rewrites the
// timetable's index and its slots' dates exactly as a read at that date
// does; when it may post, each edge it stops at gets the block's
// make-instruction-list event of the second kind.
class TimetableWalk {
public:
    TimetableWalk(Entity* timetable, int date, bool mayPost)
        : mTimetable(timetable), mDate(date), mMayPost(mayPost),
          mMode(timetable->GetIntConstValue(kAvailabilityMode))
    {
    }

    int Run()
    {
        int n = mTimetable->GetNumberOfElements();
        int i = mTimetable->GetIntValue(Z_CURRENT_ELEMENT_INDEX);
        auto* s = Slot(i);
        // The slot dates when the walk last began a round of the cycle: a
        // round that leaves them all as they were would repeat for ever.
        // Taken only once the walk goes on past a slot, so that the common
        // read, which stops at the first or second slot, allocates nothing.
        std::vector<std::pair<int, int>> roundStart;
        int stepsInRound = 0;
        if (NotYetBegun(s)) {
            Answer(0);
            Post(s->GetIntValue(kBegDate));
            return mAnswer;
        }
        for (;;) {
            if (!IsPassed(s)) { // steps 1 to 3
                Answer(1);
                Post(s->GetIntValue(kEndDate));
                return mAnswer;
            }
            int next = i + 1 < n ? i + 1 : 0; // step 4
            auto* nextSlot = Slot(next);
            if (!IsEntered(s, nextSlot)) { // steps 5 to 7
                Answer(0);
                Post(nextSlot->GetIntValue(kBegDate));
                return mAnswer;
            }
            bool inside = !IsPassed(nextSlot); // step 8
            if (inside) { // step 9
                Answer(1);
                Post(nextSlot->GetIntValue(kEndDate));
            }
            mTimetable->SetIntValue(Z_CURRENT_ELEMENT_INDEX, next); // step 10
            s = nextSlot;
            i = next;
            if (inside)
                return mAnswer;
            if (roundStart.empty()) {
                roundStart = Dates();
            } else if (++stepsInRound == n) {
                std::vector<std::pair<int, int>> now = Dates();
                if (now == roundStart) {
                    // Every slot passed and none moved: as between slots,
                    // with no edge ahead to post.
                    Answer(0);
                    return mAnswer;
                }
                roundStart = std::move(now);
                stepsInRound = 0;
            }
        }
    }

private:
    Entity* Slot(int i) { return static_cast<Entity*>(mTimetable->GetElement(i)); }

    std::vector<std::pair<int, int>> Dates()
    {
        std::vector<std::pair<int, int>> dates;
        int n = mTimetable->GetNumberOfElements();
        dates.reserve(n);
        for (int i = 0; i < n; ++i)
            dates.emplace_back(Slot(i)->GetIntValue(kBegDate), Slot(i)->GetIntValue(kEndDate));
        return dates;
    }

    // Whether the date lies before the set beginning of slot s, which the
    // walk stands on: before the first slot of a cycle, or between two
    // recurrences of a one-slot cycle, whose look-ahead has already moved
    // the slot to its next beginning. A slot entered by its predicate is
    // not asked again.
    bool NotYetBegun(Entity* s)
    {
        if (s->HasBody(kOpening))
            return false;
        int b = s->GetIntValue(kBegDate);
        return b >= 0 && mDate < b;
    }

    // Steps 1 and 2 for slot s: its end, computed and stored when it has a
    // body for it; passed by its closing predicate, which fixes an unset end
    // at the date, or by the date reaching the end.
    bool IsPassed(Entity* s)
    {
        int e = s->GetIntValue(kEndDate);
        if (s->HasBody(kThisEnd)) {
            e = s->ExecIntMethod(kThisEnd);
            s->SetIntValue(kEndDate, e);
        }
        if (!s->HasBody(kClosing))
            return mDate >= e;
        bool passed = s->ExecPredicate(kClosing);
        if (passed && e < 0)
            s->SetIntValue(kEndDate, mDate);
        return passed;
    }

    // Steps 5 and 6 for slot n following s: its beginning, computed by s
    // for its successor or else by n itself, and stored; entered by n's
    // opening predicate, which fixes an unset beginning at the date, or by
    // the date reaching the beginning.
    bool IsEntered(Entity* s, Entity* n)
    {
        int b = n->GetIntValue(kBegDate);
        if (s->HasBody(kNextBeg)) {
            b = s->ExecIntMethod(kNextBeg);
            n->SetIntValue(kBegDate, b);
        } else if (n->HasBody(kThisBeg)) {
            b = n->ExecIntMethod(kThisBeg);
            n->SetIntValue(kBegDate, b);
        }
        if (!n->HasBody(kOpening))
            return mDate >= b;
        bool entered = n->ExecPredicate(kOpening);
        if (entered && b < 0)
            n->SetIntValue(kBegDate, mDate);
        return entered;
    }

    // The answer where the walk stops: inside a slot (1) or between slots
    // (0); available when that is the timetable's mode.
    void Answer(int inside) { mAnswer = mMode == inside ? 1 : 0; }

    // The block's make-instruction-list event at the edge, unless one is
    // there. An unset edge or one before the clock gets none.
    void Post(int edge)
    {
        if (!mMayPost || edge < 0 || edge < pCurrentSim->Clock())
            return;
        Entity* block = Block();
        if (block != nullptr && C_ExistMakeInstructionListEventAtDate(edge, block) == 0)
            PostMakeInstructionListEvent2(edge, block, 0);
    }

    // The activities-resources block that the timetable's resource serves,
    // or null.
    Entity* Block()
    {
        auto* r = static_cast<BasicEntity*>(mTimetable->GetEntityConstValue(kDescribedResource));
        if (r == nullptr || !(C_KindsOf(r) & C_KIND_RESOURCE))
            return nullptr;
        Entity* pool = static_cast<Resource*>(r)->GetARBResourcePool();
        return pool == nullptr ? nullptr : static_cast<Entity*>(pool->GetSuperEntity());
    }

    Entity* mTimetable;
    int mDate;
    bool mMayPost;
    int mMode;
    int mAnswer = 0;
};

// A timetable without slots, or whose index lies outside them, has no
// current slot: the process ends, naming it.
void CheckCurrentSlot(Entity* timetable)
{
    int n = timetable->GetNumberOfElements();
    int i = timetable->GetIntValue(Z_CURRENT_ELEMENT_INDEX);
    if (n > 0 && i >= 0 && i < n)
        return;
    if (n == 0)
        std::printf("\n!!! Le programme de disponibilité '%s' n'a aucun créneau\n", timetable->InstanceName());
    else
        std::printf("\n!!! Le programme de disponibilité '%s' : l'indice du créneau courant (%d) est hors de ses %d "
                    "créneaux\n",
                    timetable->InstanceName(), i, n);
    std::fflush(stdout);
    std::exit(1);
}

} // namespace

int RecurrentAvailabilityTimetable::GetCurrentAvailability()
{
    CheckCurrentSlot(this);
    return TimetableWalk(this, pCurrentSim->Clock(), true).Run();
}

int RecurrentAvailabilityTimetable::GetFutureAvailability(int t)
{
    CheckCurrentSlot(this);
    // The kernel's copy copies the slots in depth, with their methods and
    // the bodies the model gave them; the copies' bodies reach the copied
    // slots.
    auto* copy = static_cast<Entity*>(CopyEntity(this));
    int answer = TimetableWalk(copy, t, false).Run();
    copy->DeleteInDepth();
    return answer;
}

void RecurrentAvailabilityTimetable::AttachToResource(SingleResource* r)
{
    r->SetEntityConstValue(kTimetableOfResource, this);
    SetEntityConstValue(kDescribedResource, r);
}
