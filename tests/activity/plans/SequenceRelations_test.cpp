/*
 * Puts small sequences built as ActivityBefore or ActivityMeeting into a chosen state, makes one
 * son move, and checks what the move does to its neighbours and to the sequence. The fixture
 * writes situations, begin windows and operations straight into the activities, so a case can
 * start in mid-run; a TurnTo call then sets off the propagation under test. Begin windows are
 * computed from the clock, the closed son's last update and the delay tables, so these have to be
 * in place before the call. Later tests put the validation questions directly, and the last ones
 * provoke plan failures and reports of missing delay intervals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/decision/Operation.h"
#include "activity/plans/Activity.h"
#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/registry/CoreTypes.h"
#include "support/AgendaWalk.h"
#include "support/DecisionWorld.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace sequence_relations_test {

using zk_test::PlanWorld;

// Stands both for a begin window without a latest bound and for the largest clock, where sums of
// dates and delays are held.
const int MAX = Z_INTMAX;

// A sequence of primitives; the teardown frees what the openings made. The
// decision structure is there for the update-situation events that a
// meeting posts.
class Sequences : public ::testing::Test {
protected:
    zk_test::DecisionWorld world;
    std::vector<Activity*> roots;

    // The destructor body runs before the members are destroyed, so the disjunctions are freed
    // while world still exists.
    ~Sequences() override
    {
        for (Activity* r : roots)
            r->DeleteDisjunctionInDepth();
    }

    // Builds the sequence with its sons in list order, which is what makes a son the first, the
    // next or the last in these tests, and records it in roots. A sequence made by calling Holding
    // directly would be missed by the teardown.
    template <class T>
    T* Sequence(const char* name, std::initializer_list<Activity*> sons)
    {
        T* s = PlanWorld::Holding<T>(name, sons);
        roots.push_back(s);
        return s;
    }
    static PrimitiveActivity* Primitive(const char* name) { return PlanWorld::New<PrimitiveActivity>(name); }
    // Writes the situation variable instead of calling a TurnTo method, so a case can start in
    // mid-run without playing the transitions that lead there.
    static void Set(Activity* a, int situation) { a->SetIntVarValue(ZA_SITUATION, situation); }
    // Own begin window [earliest, latest].
    static void Window(Activity* a, int earliest, int latest)
    {
        a->SetIntVarValue(ZA_MIN_BEG_DATE, earliest);
        a->SetIntVarValue(ZA_MAX_BEG_DATE, latest);
    }
    static std::vector<int> BeginWindow(Activity* a)
    {
        return {a->GetIntVarValue(ZA_MIN_BEG_DATE), a->GetIntVarValue(ZA_MAX_BEG_DATE)};
    }
    // A time operation allocated to p, permanent (the least speed) or not, in
    // the given situation; the teardown deletes it.
    static void Run(PrimitiveActivity* p, bool permanent, int situation)
    {
        // The link is made in both directions: the operation names p as its container, and p names
        // the operation as allocated. Permanence is not a flag here; it follows from the speed,
        // Z_float_EPS against 0.5.
        auto* o = new TimeGranulatedOperation();
        o->SetFloatConstValue(ZA_TIME_SPEED, permanent ? Z_float_EPS : 0.5f);
        o->SetEntityVarValue(ZA_INSTRUCTION_CONTAINER, p);
        o->SetIntVarValue(ZA_OPERATION_SITUATION, situation);
        p->SetEntityVarValue(ZA_ALLOCATED_OPERATION, o);
    }
    // The end of a son's operation, last stepped at the clock: the son closes
    // when its closing validates.
    static void EndOperation(Activity* a)
    {
        // The date has to be written before the closing, because the next son's window is counted
        // from it. The validation attributes are then cleaned so that ValidateClosed does not
        // start from what an earlier ask left.
        a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, pCurrentSim->Clock());
        a->CleanLocalValidationAttributes();
        // If the validation refuses, TurnToClosed is not called and the son keeps its situation;
        // the caller sees this by reading the situation, as nothing is returned.
        zk_test::CaptureStdout([&] {
            if (a->ValidateClosed(FROM_THIS, a))
                a->TurnToClosed(FROM_DOWN, nullptr);
        });
    }
};

// Used as a predicate body to make a refusal certain whatever the dates and situations. It ignores
// its argument, so one test also installs it as an opening predicate.
bool RefuseClosing(EntityMethod*) { return false; }

// --- windows of the next son ---------------------------------------------------------------------

TEST_F(Sequences, AnOpeningFirstSonOpensTheNextSonsWindowByTheOpenToOpenDelays)
{
    struct Case {
        const char* name;
        bool table;      // openToOpenDelays [[2, 5]], else none
        bool fromAbove;  // the sequence opens and moves its first son, else the son opens by itself
        std::vector<int> next;
    };
    // With the clock at 10 and the table [2, 5], the window is [10 + 2, 10 + 5] = [12, 15] when
    // the sequence moves the son, and [12, 16] when the son opens by itself. Without a table the
    // earliest begin becomes the clock, 10, and the latest keeps its MAX.
    const Case cases[] = {
        {"from above", true, true, {12, 15}},
        {"by itself, one tick more", true, false, {12, 16}},
        {"from above, no table", false, true, {10, MAX}},
        {"by itself, no table", false, false, {10, MAX}},
    };
    pCurrentSim->Clock(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveActivity* a = Primitive("a");
        PrimitiveActivity* b = Primitive("b");
        ActivityBefore* seq = Sequence<ActivityBefore>("seq", {a, b});
        if (c.table)
            seq->AddIntDomainValueElement(ZA_OPEN_TO_OPEN_DELAYS, 2, 5);
        // The window starts as wide as possible, so the bounds read back at the end are those that
        // the opening narrowed.
        Window(b, 0, MAX);
        Set(seq, WAITING);
        Set(a, WAITING);
        // In the first branch the sequence goes down to its son, in the second the son goes up to
        // its sequence. Both must end with the two of them OPEN and b still SLEEPING, since this
        // opening changes b's window and not its situation.
        if (c.fromAbove)
            seq->TurnToOpen(FROM_THIS, nullptr);
        else
            a->TurnToOpen(FROM_UP, a);
        EXPECT_EQ(seq->Situation(), OPEN);
        EXPECT_EQ(a->Situation(), OPEN);
        EXPECT_EQ(b->Situation(), SLEEPING);
        EXPECT_EQ(BeginWindow(b), c.next);
    }
}

TEST_F(Sequences, AClosingSonOpensTheNextSonsWindowFromItsLastUpdate)
{
    struct Case {
        const char* name;
        // An empty vector means that no interval is added, which is not the same as [0, 0]: both
        // give 21 as the earliest begin, but only [0, 0] sets a latest one.
        std::vector<int> delays; // closeToOpenDelays [[lo, hi]], or none
        std::vector<int> next;
        int last = 20;  // the closed son's last update
        int clock = 24; // the clock of its closing
    };
    // The window runs from last + lo to last + hi + 1: with [3, 7] and a last update at 20 it is
    // [23, 28]. The clock of 24 takes no part, and it differs from 20 so that a window counted
    // from it would show. From MAX - 1 both sums would pass MAX, so both bounds are held there.
    const Case cases[] = {
        {"[0, 0] is raised to [1, 1]", {0, 0}, {21, 22}},
        {"[3, 7]", {3, 7}, {23, 28}},
        {"no table: one tick at least, no latest", {}, {21, MAX}},
        {"[3, 7] held at the largest clock", {3, 7}, {MAX, MAX}, MAX - 1, MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pCurrentSim->Clock(c.clock);
        PrimitiveActivity* a = Primitive("a");
        PrimitiveActivity* b = Primitive("b");
        ActivityBefore* seq = Sequence<ActivityBefore>("seq", {a, b});
        if (!c.delays.empty())
            seq->AddIntDomainValueElement(ZA_CLOSE_TO_OPEN_DELAYS, c.delays[0], c.delays[1]);
        Window(b, 0, MAX);
        Set(seq, OPEN);
        Set(a, IN_COURSE);
        a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, c.last);
        // b has been SLEEPING until now, so this closing must also bring it to WAITING. The
        // sequence stays OPEN because b is still to be done.
        zk_test::CaptureStdout([&] { a->TurnToClosed(FROM_DOWN, nullptr); });
        EXPECT_EQ(a->Situation(), CLOSED);
        EXPECT_EQ(b->Situation(), WAITING);
        EXPECT_EQ(BeginWindow(b), c.next);
        EXPECT_EQ(seq->Situation(), OPEN);
    }
}

TEST_F(Sequences, AMeetingSonWaitsForTheTickAfterItsPredecessorsLastUpdate)
{
    pCurrentSim->Clock(20);
    PrimitiveActivity* a = Primitive("a");
    PrimitiveActivity* b = Primitive("b");
    PrimitiveActivity* c = Primitive("c");
    ActivityMeeting* meet = Sequence<ActivityMeeting>("meet", {a, b, c});
    Window(b, 0, MAX);
    Set(meet, IN_COURSE);
    Set(a, IN_COURSE);
    a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, 20);
    zk_test::CaptureStdout([&] { a->TurnToClosed(FROM_DOWN, nullptr); });
    EXPECT_EQ(b->Situation(), WAITING);
    // No delay interval is given to the meeting: the earliest begin is the last update plus one,
    // 20 + 1 = 21, and the latest is one tick further.
    EXPECT_EQ(BeginWindow(b), (std::vector<int>{21, 22}));
    // Bounds both unset: only the earliest begin is narrowed; the latest
    // then follows the date monitors.
    Activity* d = Primitive("d");
    Activity* e = Primitive("e");
    ActivityMeeting* other = Sequence<ActivityMeeting>("other", {d, e});
    // d gets no step date, so the count starts from a last update of 0 and e's earliest begin is 0
    // + 1 = 1, although the clock stands at 20.
    Set(other, OPEN);
    Set(d, OPEN);
    zk_test::CaptureStdout([&] { d->TurnToClosed(FROM_DOWN, nullptr); });
    EXPECT_EQ(BeginWindow(e), (std::vector<int>{1, MAX})); // d never stepped: last update 0

    // A son that becomes WAITING or OPEN closes its predecessor.
    pCurrentSim->Clock(21);
    // The clock, 21, lies inside b's window [21, 22]. Here a is already CLOSED, so this opening
    // has no predecessor left to close; the effect shows in the next transition, where c becomes
    // WAITING while b is OPEN.
    zk_test::CaptureStdout([&] { b->TurnToOpen(FROM_UP, b); });
    EXPECT_EQ(b->Situation(), OPEN);
    zk_test::CaptureStdout([&] { c->TurnToWaiting(FROM_UP, c); });
    EXPECT_EQ(b->Situation(), CLOSED);
    EXPECT_EQ(c->Situation(), WAITING);
    // c is still to be done, so the closing of b does not close the sequence.
    EXPECT_EQ(meet->Situation(), IN_COURSE);
}

TEST_F(Sequences, AMeetingSonWithPermanentOperationsMeetsAtItsEnd)
{
    // a, last updated at 20, closes at 25: without permanent operations the
    // next son meets at the tick after the last update, with them at the end.
    // At the largest clock the meeting date and the window are held there.
    struct Case {
        const char* name;
        int operation; // none (-1), permanent (1) or not (0)
        std::vector<int> next;
        int last = 20;  // a's last update
        int clock = 25; // the clock of its closing
    };
    // The meeting date is 20 + 1 = 21 in the first two cases and the closing clock, 25, in the
    // permanent one; the window is that date and the tick after it. With the last update at MAX
    // neither sum can grow, which gives [MAX, MAX].
    const Case cases[] = {
        {"no operation", -1, {21, 22}},
        {"an operation that ends", 0, {21, 22}},
        {"a permanent operation: at its end date", 1, {25, 26}},
        {"at the largest clock", -1, {MAX, MAX}, MAX, MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pCurrentSim->Clock(c.clock);
        PrimitiveActivity* a = Primitive("a");
        PrimitiveActivity* b = Primitive("b");
        ActivityMeeting* meet = Sequence<ActivityMeeting>("meet", {a, b});
        Window(b, 0, MAX);
        Set(meet, IN_COURSE);
        Set(a, IN_COURSE);
        if (c.operation >= 0)
            Run(a, c.operation == 1, EXECUTING);
        a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, c.last);
        zk_test::CaptureStdout([&] { a->TurnToClosed(FROM_DOWN, nullptr); });
        EXPECT_EQ(a->Situation(), CLOSED);
        EXPECT_EQ(b->Situation(), WAITING);
        EXPECT_EQ(BeginWindow(b), c.next);
    }
}

TEST_F(Sequences, AnOpeningSonClosesAPredecessorRunningPermanentOperations)
{
    // before { a, b }: a IN_COURSE with an operation, b opens by itself.
    struct Case {
        const char* name;
        int operation; // none (-1), permanent (1) or not (0)
        // Not read when operation is -1, as no operation is made then.
        int situation; // the operation's
        C_StateId a;
    };
    // Two conditions must hold together for b's opening to close a: the operation is permanent and
    // it is EXECUTING. If one of them fails, or there is no operation, a stays IN_COURSE beside
    // the opened b.
    const Case cases[] = {
        {"permanent and executing: closed", 1, EXECUTING, CLOSED},
        {"an operation that ends: left to it", 0, EXECUTING, IN_COURSE},
        {"permanent, not executing: left running", 1, 1, IN_COURSE},
        {"no operation", -1, 0, IN_COURSE},
    };
    pCurrentSim->Clock(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveActivity* a = Primitive("a");
        PrimitiveActivity* b = Primitive("b");
        ActivityBefore* seq = Sequence<ActivityBefore>("seq", {a, b});
        Set(seq, IN_COURSE);
        Set(a, IN_COURSE);
        if (c.operation >= 0)
            Run(a, c.operation == 1, c.situation);
        Set(b, WAITING);
        zk_test::CaptureStdout([&] { b->TurnToOpen(FROM_UP, b); });
        EXPECT_EQ(b->Situation(), OPEN);
        EXPECT_EQ(a->Situation(), c.a);
        if (c.a == CLOSED) {
            // The end recorded for a is the clock at which b opened.
            EXPECT_EQ(a->GetIntVarValue(ZA_END_DATE), 30);
        }
        EXPECT_EQ(seq->Situation(), IN_COURSE);
    }
}

// The update-situation events on the agenda, as (date, degree).
std::vector<std::vector<int>> UpdateSituationEvents()
{
    std::vector<std::vector<int>> found;
    for (Event* e : zk_test::AgendaEvents())
        if (e->ClassSymbol() == 11)
            found.push_back({e->OccurrenceClockTime(), e->PriorityDegree(), e->IsAutoGenerate()});
    return found;
}

TEST_F(Sequences, AMeetingAsksOnceForAnUpdateAtItsMeetingDate)
{
    pCurrentSim->Clock(20);
    // a, last updated at 20, meets b at 21: one single update at 21.
    PrimitiveActivity* a = Primitive("a");
    PrimitiveActivity* b = Primitive("b");
    ActivityMeeting* meet = Sequence<ActivityMeeting>("meet", {a, b});
    Set(meet, IN_COURSE);
    Set(a, IN_COURSE);
    a->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, 20);
    zk_test::CaptureStdout([&] { a->TurnToClosed(FROM_DOWN, nullptr); });
    // Comparing the whole list checks the number of events as well as their content, so a second
    // update at 21 would fail here too.
    EXPECT_EQ(UpdateSituationEvents(), (std::vector<std::vector<int>>{{21, 40, 0}}));

    // Another meeting at 21 finds it there; one never stepped meets at 1,
    // before the clock: neither asks again.
    PrimitiveActivity* c = Primitive("c");
    ActivityMeeting* again = Sequence<ActivityMeeting>("again", {c, Primitive("d")});
    Set(again, IN_COURSE);
    Set(c, IN_COURSE);
    c->SetIntVarValue(ZA_LAST_PROCEED_OPERATION_DATE, 20);
    zk_test::CaptureStdout([&] { c->TurnToClosed(FROM_DOWN, nullptr); });
    PrimitiveActivity* e = Primitive("e");
    ActivityMeeting* past = Sequence<ActivityMeeting>("past", {e, Primitive("f")});
    Set(past, OPEN);
    Set(e, OPEN);
    zk_test::CaptureStdout([&] { e->TurnToClosed(FROM_DOWN, nullptr); });
    // There is still one row after three closings, so sequences that meet on the same date share
    // one event.
    EXPECT_EQ(UpdateSituationEvents(), (std::vector<std::vector<int>>{{21, 40, 0}}));
}

TEST_F(Sequences, ARefusedClosingOfTheLastSonLeavesTheSequenceOpen)
{
    for (int kind : {ZA_ACTIVITY_BEFORE, ZA_ACTIVITY_MEETING}) {
        SCOPED_TRACE(kind);
        PrimitiveActivity* a = Primitive("a");
        PrimitiveActivity* b = Primitive("b");
        Activity* seq = kind == ZA_ACTIVITY_BEFORE ? (Activity*)Sequence<ActivityBefore>("seq", {a, b})
                                                   : (Activity*)Sequence<ActivityMeeting>("seq", {a, b});
        // The predicate sits on the sequence and not on b, so the refusal concerns the parent
        // alone and b remains free to close.
        seq->AssignBody(ZA_CLOSING_PREDICATE, RefuseClosing);
        Set(seq, IN_COURSE);
        Set(a, CLOSED);
        Set(b, IN_COURSE);
        // Calls the transition directly, without asking ValidateClosed first as EndOperation does.
        // So b does close, and the sequence's refusal neither prevents that nor undoes it.
        zk_test::CaptureStdout([&] { b->TurnToClosed(FROM_DOWN, nullptr); });
        EXPECT_EQ(b->Situation(), CLOSED);
        EXPECT_EQ(seq->Situation(), IN_COURSE);
        // Accepted, the sequence closes with its last son.
        PrimitiveActivity* c = Primitive("c");
        Activity* open = kind == ZA_ACTIVITY_BEFORE ? (Activity*)Sequence<ActivityBefore>("open", {c})
                                                    : (Activity*)Sequence<ActivityMeeting>("open", {c});
        Set(open, IN_COURSE);
        Set(c, IN_COURSE);
        EndOperation(c);
        EXPECT_EQ(open->Situation(), CLOSED);
    }
}

TEST_F(Sequences, ABeforeSkipsCancelledFirstSons)
{
    PrimitiveActivity* a = Primitive("a");
    PrimitiveActivity* b = Primitive("b");
    ActivityBefore* seq = Sequence<ActivityBefore>("seq", {a, b});
    Set(a, CANCELLED);
    Set(seq, WAITING);
    // A cancelled first son must not hold the sequence back: it opens although a will not run, and
    // it neither revives a nor moves b out of SLEEPING.
    seq->TurnToOpen(FROM_THIS, nullptr);
    EXPECT_EQ(seq->Situation(), OPEN);
    EXPECT_EQ(a->Situation(), CANCELLED);
    EXPECT_EQ(b->Situation(), SLEEPING);

    // A later son opening while every son before it is cancelled opens the
    // sequence.
    PrimitiveActivity* c = Primitive("c");
    PrimitiveActivity* d = Primitive("d");
    ActivityBefore* late = Sequence<ActivityBefore>("late", {c, d});
    Set(c, CANCELLED);
    Set(late, WAITING);
    Set(d, WAITING);
    d->TurnToOpen(FROM_UP, d);
    EXPECT_EQ(late->Situation(), OPEN);
}

// --- validation through a sequence ---------------------------------------------------------------

TEST_F(Sequences, ASecondSonMayOpenOnlyOnceItsPredecessorMayClose)
{
    PrimitiveActivity* a = Primitive("a");
    PrimitiveActivity* b = Primitive("b");
    ActivityBefore* seq = Sequence<ActivityBefore>("seq", {a, b});
    Set(seq, OPEN);
    // A WAITING predecessor cannot close yet, and the question that b raises through seq ends on
    // that refusal.
    Set(a, WAITING);
    Set(b, WAITING);
    // Asked by itself, b asks its sequence, which asks a to close.
    EXPECT_FALSE(b->ValidateOpen(FROM_THIS, b));
    // Asked from the sequence, b does not ask it back.
    b->CleanLocalValidationAttributes();
    // The situations are the same as for the refusal above, so the different answer comes from the
    // direction and the asker alone. The cleaning before it clears what the first ask left in b.
    EXPECT_TRUE(b->ValidateOpen(FROM_UP, seq));
    // A closed predecessor lets it open.
    b->CleanLocalValidationAttributes();
    Set(a, CLOSED);
    EXPECT_TRUE(b->ValidateOpen(FROM_THIS, b));
}

TEST_F(Sequences, ChecksWriteTheirLinesUnderActLog)
{
    PrimitiveActivity* a = Primitive("a");
    PrimitiveActivity* b = Primitive("b");
    ActivityBefore* seq = Sequence<ActivityBefore>("seq", {a, b});
    ActivityMeeting* meet = Sequence<ActivityMeeting>("meet", {PlanWorld::New<PrimitiveActivity>("m")});
    Set(a, CLOSED);
    pCurrentSim->Clock(4);
    // This flag is global, so it goes back to 0 as soon as the output is captured; left on, it
    // could add lines to the output that later tests in the same process compare.
    gTraceActivityLogs = 1;
    // Through the dispatch, as the validation asks them.
    Activity* s = seq;
    Activity* m = meet;
    bool meetingOpens = false;
    std::string out = zk_test::CaptureStdout([&] {
        s->CheckIfSonOpen(b);
        s->CheckSonsIfClosed(b);
        s->CheckSonsIfOpen(nullptr);
        meetingOpens = m->CheckSonsIfOpen(); // the first son answers without a line
    });
    gTraceActivityLogs = 0;
    // The comparison is exact, so it also shows that the meeting wrote nothing. In the last line
    // the 0 in parentheses is the null son and the 0 after the arrow is the answer.
    EXPECT_EQ(out, "\n\t\tt = 4 'seq'::CheckIfSonOpen('b') -> 1"
                   "\n\t\tt = 4 'seq'::CheckSonsIfClosed('b') -> 1"
                   "\n\t\tt = 4 'seq'::CheckSonsIfOpen(0) -> 0");
    EXPECT_TRUE(meetingOpens);
}

TEST_F(Sequences, TheTwoSequencesCheckTheirNeighboursDifferently)
{
    // seq { a, b }, a CLOSED with a closing predicate that refuses, b
    // SLEEPING with an opening predicate that refuses, the sequence's own
    // closing predicate refusing.
    struct Case {
        const char* name;
        std::function<bool(Activity* seq, Activity* a, Activity* b)> check;
        bool before;
        bool meeting;
    };
    // The refusing predicates reveal who is asked: a check that answers true has not depended on a
    // refusing neighbour, one that answers false has met a refusal. The last case is false for
    // both kinds because b, the last son, is still SLEEPING.
    const Case cases[] = {
        {"b may wait: a closed is enough for a before, a meeting asks it again",
         [](Activity* s, Activity*, Activity* b) { return s->CheckIfSonWaiting(b); }, true, false},
        {"a may close: a before lets it, a meeting asks b to open",
         [](Activity* s, Activity* a, Activity*) { return s->CheckIfSonClosed(a); }, true, false},
        {"the sons, asked from b that is last: a before agrees, a meeting asks its own predicate",
         [](Activity* s, Activity*, Activity* b) {
             // Records b as the son the validation comes from, since the call that follows passes
             // no son.
             s->GetEntityTabVarValue(ZA_VALIDATION_FROM)->push_back(b);
             return s->CheckSonsIfClosed();
         },
         true, false},
        {"the sons, asked for a: b is the last son and must close",
         [](Activity* s, Activity* a, Activity*) { return s->CheckSonsIfClosed(a); }, false, false},
    };
    for (const Case& c : cases)
        for (int kind : {ZA_ACTIVITY_BEFORE, ZA_ACTIVITY_MEETING}) {
            SCOPED_TRACE(c.name);
            // Fresh activities are made for each kind, because a check can leave marks, such as
            // the entry pushed on ZA_VALIDATION_FROM, that could change the next answer.
            PrimitiveActivity* a = Primitive("a");
            PrimitiveActivity* b = Primitive("b");
            Activity* seq = kind == ZA_ACTIVITY_BEFORE ? (Activity*)Sequence<ActivityBefore>("seq", {a, b})
                                                       : (Activity*)Sequence<ActivityMeeting>("seq", {a, b});
            seq->AssignBody(ZA_CLOSING_PREDICATE, RefuseClosing);
            a->AssignBody(ZA_CLOSING_PREDICATE, RefuseClosing);
            b->AssignBody(ZA_OPENING_PREDICATE, RefuseClosing);
            Set(seq, OPEN);
            Set(a, CLOSED);
            EXPECT_EQ(c.check(seq, a, b), kind == ZA_ACTIVITY_BEFORE ? c.before : c.meeting) << kind;
        }
}

// --- failures ---------------------------------------------------------------------------------------------

using SequencesDeathTest = Sequences;

// googletest runs suites whose name ends in DeathTest before the others, hence the second name for
// the fixture. EXPECT_EXIT runs its block in a child process, so the activities are built inside
// it and the exit does not stop the test program.
TEST_F(SequencesDeathTest, ANonFirstSonThatCanNeverOpenFailsThePlan)
{
    const std::string cause =
        "cause : activit\xc3\xa9 plus jamais ouvrable (\xc3\xa9l\xc3\xa9ment non initial plus jamais ouvrable)";
    // The ActivityBefore names itself and the son, the ActivityMeeting the son.
    auto failure = [&](const char* failed, const std::string& tail) {
        // Literal marks the parts that must match as they stand, and the ".*" between them spans
        // text that the test leaves free.
        return zk_test::Literal(zk_test::Banner("PlanFailure")) + ".*" +
               zk_test::Literal(std::string("l'activit\xc3\xa9 ") + failed + " (") + ".*" + zk_test::Literal(tail);
    };
    // EXPECT_EXIT matches its pattern against stderr, so a report printed on stdout has to be
    // redirected before the plan fails.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            PrimitiveActivity* b = Primitive("b");
            Sequence<ActivityBefore>("seq", {Primitive("a"), b});
            Set(b, WAITING);
            b->TurnToNoLongerOpenable(FROM_THIS, b);
        },
        ::testing::ExitedWithCode(1), failure("seq", cause + " (b).\n"));
    // The steps are the same with the other kind of sequence. The tail goes straight from the
    // cause to the line end, because the failed activity named at the start is already b.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            PrimitiveActivity* b = Primitive("b");
            Sequence<ActivityMeeting>("meet", {Primitive("a"), b});
            Set(b, WAITING);
            b->TurnToNoLongerOpenable(FROM_THIS, b);
        },
        ::testing::ExitedWithCode(1), failure("b", cause + "\n"));
}

TEST_F(SequencesDeathTest, APermanentPredecessorThatMayNotCloseFailsThePlan)
{
    // Opening b requires closing a, whose operation is permanent and EXECUTING, but a's own
    // predicate refuses, so the plan fails and names a. The message literal is split after \xa9
    // because a hexadecimal escape takes in the hex digits that follow it, and the next letter, e,
    // is one.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            PrimitiveActivity* a = Primitive("a");
            PrimitiveActivity* b = Primitive("b");
            ActivityBefore* seq = Sequence<ActivityBefore>("seq", {a, b});
            a->AssignBody(ZA_CLOSING_PREDICATE, RefuseClosing);
            Set(seq, IN_COURSE);
            Set(a, IN_COURSE);
            Run(a, true, EXECUTING);
            Set(b, WAITING);
            b->TurnToOpen(FROM_UP, b);
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal(zk_test::Banner("PlanFailure")) + ".*" + zk_test::Literal("l'activit\xc3\xa9 a (") + ".*" +
            zk_test::Literal("cause : fermeture non autoris\xc3\xa9" "e (op\xc3\xa9ration permanente)\n"));
}

TEST_F(SequencesDeathTest, ADelayIntervalPastTheTableIsReportedWithTheHooksName)
{
    const char* where = "', acc\xe8s \xe0 l'indice 1 d'un tableau de 1";
    // Three sons leave two gaps, but the table holds one interval, at index 0 for a to b. Closing
    // b looks up the gap to c at index 1, and the report names the hook that did so.
    ZK_EXPECT_FATAL_REPORT(
        {
            PrimitiveActivity* b = Primitive("b");
            ActivityBefore* seq = Sequence<ActivityBefore>("seq", {Primitive("a"), b, Primitive("c")});
            seq->AddIntDomainValueElement(ZA_CLOSE_TO_OPEN_DELAYS, 0, 0);
            Set(seq, OPEN);
            Set(b, OPEN);
            b->TurnToClosed(FROM_DOWN, nullptr);
        },
        "TabIndexOutOfRange", std::string("Dans 'ActivityBefore::UpdateIfSonClosed") + where);
    // Here the missing interval is looked up when b opens, in the open-to-open table, so the
    // report names the opening hook instead. The values 2 and 5 play no part; the index alone is
    // out of range.
    ZK_EXPECT_FATAL_REPORT(
        {
            PrimitiveActivity* b = Primitive("b");
            ActivityBefore* seq = Sequence<ActivityBefore>("seq", {Primitive("a"), b, Primitive("c")});
            seq->AddIntDomainValueElement(ZA_OPEN_TO_OPEN_DELAYS, 2, 5);
            Set(seq, OPEN);
            Set(b, WAITING);
            b->TurnToOpen(FROM_UP, b);
        },
        "TabIndexOutOfRange", std::string("Dans 'ActivityBefore::UpdateIfSonOpen") + where);
}

} // namespace sequence_relations_test
