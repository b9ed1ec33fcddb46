/*
 * Drives plan activities through their situations, from sleeping to closed, cancelled or no longer
 * openable, and checks the effects on the node, its mothers and its sons. A source situation is
 * usually written straight into attribute 227, which skips the transition rules, before a TurnTo
 * method is called and Situation() is read back. Refused transitions end the process and are
 * therefore run as death tests. Warnings and the update-pass log are captured from stdout and
 * compared as text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/plans/Activity.h"
#include "activity/registry/LayerOptions.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

class PlanStates : public ::testing::Test {
protected:
    PlanWorld world;

    // "%x" of an address, as the logs write it.
    static std::string Hex(const void* p)
    {
        char text[16];
        snprintf(text, sizeof text, "%x", Low32(p));
        return text;
    }
    // What f writes while the update-pass log is on.
    static std::string Logged(const std::function<void()>& f)
    {
        // The switch is global, so it is raised only around f and lowered before returning, which
        // keeps later captures free of log lines.
        g_ZA_logUPS = 1;
        std::string out = zk_test::CaptureStdout(f);
        g_ZA_logUPS = 0;
        return out;
    }
};

// --- transitions of a primitive, by source situation ---------------------------------------------

// A transition asked of a primitive that has no mother.
struct TransitionCase {
    const char* transition;
    std::function<void(Activity*)> turn;
};

// The order is shared by position with the rows of kOutcome and with the targets of the refusal
// test: entry 1 is TurnToOpen in all three. A new transition needs its place in each, and a higher
// loop bound.
const TransitionCase kTransitions[] = {
    {"TurnToWaiting", [](Activity* a) { a->TurnToWaiting(FROM_THIS, nullptr); }},
    {"TurnToOpen", [](Activity* a) { a->TurnToOpen(FROM_THIS, nullptr); }},
    {"TurnToInCourse", [](Activity* a) { a->TurnToInCourse(); }},
    {"TurnToClosed", [](Activity* a) { a->TurnToClosed(FROM_THIS, nullptr); }},
};

// The outcome of each transition from each source: the situation after it,
// or 0 when the source is refused (PreconditionOnState ends the run).
// Sources: SLEEPING, WAITING, OPEN, IN_COURSE, CLOSED, CANCELLED,
// NO_LONGER_OPENABLE.
const int kOutcome[4][7] = {
    /* TurnToWaiting  */ {WAITING, WAITING, 0, 0, 0, 0, 0},
    /* TurnToOpen     */ {0, OPEN, OPEN, IN_COURSE, 0, 0, 0},
    /* TurnToInCourse */ {0, 0, IN_COURSE, IN_COURSE, 0, CANCELLED, IN_COURSE},
    /* TurnToClosed   */ {0, 0, CLOSED, CLOSED, CLOSED, 0, 0},
};

TEST_F(PlanStates, AcceptedSourcesAndSilentNoOpsOfAPrimitive)
{
    for (int t = 0; t < 4; ++t)
        for (int source = SLEEPING; source <= NO_LONGER_OPENABLE; ++source) {
            // The index source - 1 puts SLEEPING in column 0, so the situations have to be
            // numbered from 1 without gaps. TurnToOpen from IN_COURSE is kOutcome[1][3], which is
            // IN_COURSE: the call is accepted and changes nothing.
            int expected = kOutcome[t][source - 1];
            if (expected == 0)
                continue;
            SCOPED_TRACE(std::string(kTransitions[t].transition) + " from " + C_StateIdToChar((C_StateId)source));
            PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
            p->SetIntVarValue(227, source);
            std::string out = zk_test::CaptureStdout([&] { kTransitions[t].turn(p); });
            EXPECT_EQ(p->Situation(), expected);
            p->DeleteDisjunctionInDepth();
        }
}

// The suffix DeathTest makes GoogleTest run this suite ahead of the ordinary ones; the fixture
// itself adds nothing.
class PlanStatesDeathTest : public PlanStates {};

// Covers the cells the previous test skips: 16 of the 28 pairs hold 0, and each must end the run
// with a report giving both the wanted and the former situation.
TEST_F(PlanStatesDeathTest, RefusedSourcesOfAPrimitiveArePreconditionFailures)
{
    const char* targets[] = {"WAITING", "OPEN", "IN_COURSE", "CLOSED"};
    for (int t = 0; t < 4; ++t)
        for (int source = SLEEPING; source <= NO_LONGER_OPENABLE; ++source) {
            if (kOutcome[t][source - 1] != 0)
                continue;
            SCOPED_TRACE(std::string(kTransitions[t].transition) + " from " + C_StateIdToChar((C_StateId)source));
            // The literal is cut after \xa9 because a hex escape takes in every hex digit that
            // follows, and the d and e that come next are hex digits.
            std::string text = std::string(" : la nouvelle valeur ") + targets[t] +
                               " ne peut pas succ\xc3\xa9" "der \xc3\xa0 l'ancienne " + C_StateIdToChar((C_StateId)source);
            ZK_EXPECT_FATAL_REPORT(
                {
                    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
                    p->SetIntVarValue(227, source);
                    kTransitions[t].turn(p);
                },
                "PreconditionOnState", text);
        }
}

// --- opening and closing a primitive ----------------------------------------------------------------------

TEST_F(PlanStates, OpeningGivesAPrimitiveItsFirstAlternativeAndClosingDeletesIt)
{
    // Two different clock values, 7 here and 12 before the closing, let the test tell the opening
    // date in 157 from the closing date in 166.
    pCurrentSim->Clock(7);
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    p->SetIntVarValue(227, WAITING);
    // Raised by hand so that the 0 found after the opening is known to be written by TurnToOpen.
    p->SetIntVarValue(183, 1);
    // The counters run for the whole class, so only differences count. Opening builds three
    // instruction sets, the disjunction, the conjunction in it and the single one, and closing
    // must destroy the same number.
    int made = InstructionSet::getNbConst();
    int gone = InstructionSet::getNbDest();
    p->TurnToOpen(FROM_THIS, nullptr);

    // disjunction { splittable { single(p) } }
    Entity* d = p->Disjunction();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ClassId(), 36);
    ASSERT_EQ(d->GetNumberOfElements(), 1);
    BasicEntity* conjunction = d->GetElement(0);
    EXPECT_EQ(conjunction->ClassId(), 38);
    ASSERT_EQ(conjunction->GetNumberOfElements(), 1);
    SingleInstructionSet* single = static_cast<SingleInstructionSet*>(conjunction->GetElement(0));
    EXPECT_EQ(single->ClassId(), 33);
    EXPECT_EQ(single->ActEntity(), p);
    EXPECT_EQ(InstructionSet::getNbConst() - made, 3);
    EXPECT_EQ(p->GetIntConstValue(54), 1);
    EXPECT_EQ(p->GetIntVarValue(157), 7);
    EXPECT_EQ(p->GetIntVarValue(183), 0);

    pCurrentSim->Clock(12);
    // Closing straight from OPEN means that no operation was started, hence the warning, which
    // appears here without the test raising any trace flag.
    std::string out = zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_THIS, nullptr); });
    EXPECT_EQ(out, "\n!!! Activite primitive 'p' fermee sans que l'operation ait demarre.\n");
    EXPECT_EQ(p->Situation(), CLOSED);
    EXPECT_EQ(p->GetIntVarValue(166), 12);
    EXPECT_EQ(p->Disjunction(), nullptr);
    EXPECT_EQ(InstructionSet::getNbDest() - gone, 3);
    EXPECT_EQ(p->GetAllocatedOperation(), nullptr);
}

TEST_F(PlanStatesDeathTest, OpeningARelationReachesItsPropagationHook)
{
    // WAITING is an accepted source, so the call gets past the state check and fails only when it
    // reaches the sons. Type 14 in the message is the kind of a bare NonPrimitiveActivity.
    NonPrimitiveActivity* base = PlanWorld::New<NonPrimitiveActivity>("base");
    base->SetIntVarValue(227, WAITING);
    // The relation base is no node: its kind has no hooks.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            base->TurnToOpen(FROM_THIS, nullptr);
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal("\n!!! Dans'base'::PropagateOpenToSons('(null)'), cas inattendu : type = 14\n"));
}

TEST_F(PlanStates, ASituationChangeIsMarkedOnEveryAncestorButTheSets)
{
    // p has two direct mothers, c and other, and top is found only through c, so the walk has to
    // follow both branches and climb more than one level. p itself keeps 0: the call marks the
    // nodes above, not its caller.
    ActivitySet* set = PlanWorld::NewActivitySet("set");
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    ActivityConjunction* c = PlanWorld::Holding<ActivityConjunction>("c", {p});
    ActivityBefore* top = PlanWorld::Holding<ActivityBefore>("top", {c});
    ActivityOptional* other = PlanWorld::Holding<ActivityOptional>("other", {p});
    set->AddElement(p);
    set->AddElement(c);
    p->PropagateSituationChangeToMothers();
    for (Activity* a : {(Activity*)c, (Activity*)top, (Activity*)other})
        EXPECT_EQ(a->GetIntConstValue(54), 1) << a->InstanceName();
    EXPECT_EQ(p->GetIntConstValue(54), 0);
}

TEST_F(PlanStates, APrimitiveOnlyInASetOpensAndClosesAlone)
{
    // A set holds the activity but is no mother, so opening and closing go through as they do for
    // a primitive held by nothing.
    ActivitySet* set = PlanWorld::NewActivitySet("set");
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    set->AddElement(p);
    p->SetIntVarValue(227, WAITING);
    p->TurnToOpen(FROM_THIS, nullptr);
    EXPECT_EQ(p->Situation(), OPEN);
    zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_THIS, nullptr); });
    EXPECT_EQ(p->Situation(), CLOSED);
}

TEST_F(PlanStates, AnOpenedPrimitiveWithoutOperationSpecificationWarns)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    PrimitiveActivity* q = PlanWorld::New<PrimitiveActivity>("q");
    // Attribute 72 at 1 silences the warning for q, so the loop sees one primitive that warns and
    // one that does not under the same flag.
    q->SetIntConstValue(72, 1);
    gTraceActivityWarnings = 1;
    for (PrimitiveActivity* a : {p, q}) {
        a->SetIntVarValue(227, WAITING);
        std::string out = zk_test::CaptureStdout([&] { a->TurnToOpen(FROM_THIS, nullptr); });
        bool warned = out.find("ne comporte pas de sp\xc3\xa9" "cification d'op\xc3\xa9ration") != std::string::npos;
        EXPECT_EQ(warned, a == p) << a->InstanceName();
        a->DeleteDisjunctionInDepth();
    }
    gTraceActivityWarnings = 0;
}

// --- in course ----------------------------------------------------------------------------------------------

TEST_F(PlanStates, InCourseUnderADisjunctionCancelsTheOtherSons)
{
    ActivitySet* set = PlanWorld::NewActivitySet("set");
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    PrimitiveActivity* q = PlanWorld::New<PrimitiveActivity>("q");
    PrimitiveActivity* r = PlanWorld::New<PrimitiveActivity>("r");
    // p stands between q and r, so the test sees the sons on both sides of it cancelled.
    ActivityDisjunction* choice = PlanWorld::Holding<ActivityDisjunction>("choice", {q, p, r});
    set->AddElement(p);
    for (Activity* a : {(Activity*)p, (Activity*)q, (Activity*)r, (Activity*)choice})
        a->SetIntVarValue(227, OPEN);
    q->SetIntConstValue(63, 4);
    p->TurnToInCourse();
    EXPECT_EQ(p->Situation(), IN_COURSE);
    EXPECT_EQ(q->Situation(), CANCELLED);
    EXPECT_EQ(r->Situation(), CANCELLED);
    EXPECT_EQ(q->GetIntConstValue(63), 0); // its specifications were cleared
    EXPECT_EQ(choice->Situation(), IN_COURSE);
}

TEST_F(PlanStates, InCourseInASequencePutsTheLaterSonsToSleep)
{
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    PrimitiveActivity* c = PlanWorld::New<PrimitiveActivity>("c");
    // Each son starts in a different situation: the closed one before b is left alone, the waiting
    // one after it goes back to SLEEPING. seq is moved from OPEN to IN_COURSE by its son, and top
    // is already there.
    ActivityBefore* seq = PlanWorld::Holding<ActivityBefore>("seq", {a, b, c});
    ActivityConjunction* top = PlanWorld::Holding<ActivityConjunction>("top", {seq});
    a->SetIntVarValue(227, CLOSED);
    b->SetIntVarValue(227, OPEN);
    c->SetIntVarValue(227, WAITING);
    seq->SetIntVarValue(227, OPEN);
    top->SetIntVarValue(227, IN_COURSE);
    b->TurnToInCourse();
    EXPECT_EQ(a->Situation(), CLOSED);
    EXPECT_EQ(b->Situation(), IN_COURSE);
    EXPECT_EQ(c->Situation(), SLEEPING);
    EXPECT_EQ(seq->Situation(), IN_COURSE);
    EXPECT_EQ(top->Situation(), IN_COURSE);
}

// --- no longer openable -------------------------------------------------------------------------------------

TEST_F(PlanStatesDeathTest, ARootThatCanNoLongerOpenFailsThePlan)
{
    struct Case {
        const char* name;
        int source;
        int dir;
        const char* cause;
    };
    // Two choices make the cause. The source picks the word, ouvrable from WAITING and opérable
    // from OPEN or IN_COURSE; the direction FROM_DOWN adds the parenthesis about the element. With
    // OPEN and FROM_DOWN both apply.
    const Case cases[] = {
        {"waiting, from the update pass", WAITING, FROM_THIS, "cause : activit\xc3\xa9 plus jamais ouvrable\n"},
        {"open, from the update pass", OPEN, FROM_THIS, "cause : activit\xc3\xa9 plus jamais op\xc3\xa9rable\n"},
        {"in course, from the update pass", IN_COURSE, FROM_THIS, "cause : activit\xc3\xa9 plus jamais op\xc3\xa9rable\n"},
        {"waiting, from a son", WAITING, FROM_DOWN,
         "cause : activit\xc3\xa9 plus jamais ouvrable (parce que \xc3\xa9l\xc3\xa9ment plus jamais ouvrable)\n"},
        {"open, from a son", OPEN, FROM_DOWN,
         "cause : activit\xc3\xa9 plus jamais op\xc3\xa9rable (parce que \xc3\xa9l\xc3\xa9ment plus jamais op\xc3\xa9rable)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZK_EXPECT_FATAL_REPORT(
            {
                PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
                p->SetIntVarValue(227, c.source);
                p->TurnToNoLongerOpenable(c.dir, nullptr);
            },
            "PlanFailure", c.cause);
    }
}

// The root asked from above: its own message, then status 1.
TEST_F(PlanStatesDeathTest, ARootAskedFromAboveIsAnUnexpectedCase)
{
    // EXPECT_EXIT matches what the child process writes to stderr, so stdout is redirected there
    // before the call. The mother m passed in does not hold p, which is what makes the case
    // unexpected.
    EXPECT_EXIT(
        {
            zk_test::StdoutToStderr();
            PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
            p->SetIntVarValue(227, WAITING);
            p->TurnToNoLongerOpenable(FROM_UP, PlanWorld::New<ActivityBefore>("m"));
        },
        ::testing::ExitedWithCode(1),
        zk_test::Literal("\ncas inattendu : (p)->TurnToNoLongerOpenable(FROM_UP, m) alors qu'il n'y a pas de "
                         "sur-ensembles\n"));
}

TEST_F(PlanStatesDeathTest, OnlyWaitingOpenAndInCourseCanBecomeNoLongerOpenable)
{
    for (int source : {SLEEPING, CLOSED, CANCELLED, NO_LONGER_OPENABLE}) {
        SCOPED_TRACE(source);
        ZK_EXPECT_FATAL_REPORT(
            {
                PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
                p->SetIntVarValue(227, source);
                p->TurnToNoLongerOpenable(FROM_THIS, nullptr);
            },
            "PreconditionOnState", "NO_LONGER_OPENABLE");
    }
}

TEST_F(PlanStates, AnOptionalRootIsCancelled)
{
    // An optional activity without a mother may be given up, so the run goes on with CANCELLED
    // where a primitive root ends with PlanFailure.
    ActivityOptional* opt = PlanWorld::New<ActivityOptional>("opt");
    opt->SetIntVarValue(227, WAITING);
    opt->TurnToNoLongerOpenable(FROM_THIS, nullptr);
    EXPECT_EQ(opt->Situation(), CANCELLED);
}

// --- sleeping, readiness --------------------------------------------------------------------------------------

TEST_F(PlanStates, SleepingSpreadsDownTheTree)
{
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    ActivityBefore* seq = PlanWorld::Holding<ActivityBefore>("seq", {a, b});
    for (Activity* x : {(Activity*)a, (Activity*)b, (Activity*)seq})
        x->SetIntVarValue(227, CLOSED);
    std::string out = Logged([&] { seq->TurnToSleeping(); });
    for (Activity* x : {(Activity*)a, (Activity*)b, (Activity*)seq})
        EXPECT_EQ(x->Situation(), SLEEPING);
    // The calls nest: seq writes its first line, each son writes a full pair in element order, and
    // the FIN line of seq comes last.
    EXPECT_EQ(out, "\n\t\tTurnToSleeping de seq (" + Hex(seq) + ")\n\t\tTurnToSleeping de a (" + Hex(a) +
                       ")\n\t\tFIN TurnToSleeping de a\n\t\tTurnToSleeping de b (" + Hex(b) +
                       ")\n\t\tFIN TurnToSleeping de b\n\t\tFIN TurnToSleeping de seq");
    // The situations are changed again so that SetInDepthSituationsToSleeping has work to do;
    // without this it would find all three nodes asleep already.
    for (Activity* x : {(Activity*)a, (Activity*)b, (Activity*)seq})
        x->SetIntVarValue(227, OPEN);
    seq->SetInDepthSituationsToSleeping();
    for (Activity* x : {(Activity*)a, (Activity*)b, (Activity*)seq})
        EXPECT_EQ(x->Situation(), SLEEPING);
}

TEST_F(PlanStates, MakeReadyToRunSetsTheFlagOfASleepingNode)
{
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    p->MakeReadyToRun();
    EXPECT_EQ(p->GetIntVarValue(220), 1);
}

TEST_F(PlanStatesDeathTest, MakeReadyToRunRefusesANodeThatIsNotAsleep)
{
    // The report speaks of WAITING, not of a flag: OPEN is refused here just as it is by
    // TurnToWaiting.
    ZK_EXPECT_FATAL_REPORT(
        {
            PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
            p->SetIntVarValue(227, OPEN);
            p->MakeReadyToRun();
        },
        "PreconditionOnState", "WAITING");
}

// --- the update-pass log ----------------------------------------------------------------------------------------

TEST_F(PlanStates, TransitionsLogUnderLogUPS)
{
    pCurrentSim->Clock(3);
    // One primitive goes through the whole sequence, so each expected text depends on the calls
    // before it. The second TurnToInCourse finds the node already in course and returns after its
    // first line, with no FIN line.
    PrimitiveActivity* p = PlanWorld::New<PrimitiveActivity>("p");
    std::string h = Hex(p);
    EXPECT_EQ(Logged([&] { p->TurnToWaiting(FROM_UP, nullptr); }),
              "\n\t\tTurnToWaiting de p (" + h + ") from up\n\t\tFIN TurnToWaiting de p");
    EXPECT_EQ(Logged([&] { p->TurnToOpen(FROM_DOWN, nullptr); }),
              "\n\t\tTurnToOpen de p (" + h + ") from down\n\n\t\tFIN TurnToOpen de p");
    EXPECT_EQ(Logged([&] { p->TurnToInCourse(); }),
              "\n\t\tTurnToInCourse de p (" + h + ")\n\t\tFIN TurnToInCourse de p");
    EXPECT_EQ(Logged([&] { p->TurnToInCourse(); }), "\n\t\tTurnToInCourse de p (" + h + ")");
    EXPECT_EQ(Logged([&] { p->TurnToClosed(FROM_THIS, nullptr); }),
              "\n\t\tTurnToClosed de p (" + h + ") IN_COURSE from this" +
                  "\n!!! Activite primitive 'p' fermee sans que l'operation ait demarre.\n" +
                  "\n\t\tFIN TurnToClosed de p\n");
    // The direction 7 is logged as from this. The node is already closed, so the warning about the
    // operation does not appear a second time.
    EXPECT_EQ(Logged([&] { p->TurnToClosed(7, nullptr); }),
              "\n\t\tTurnToClosed de p (" + h + ") CLOSED from this\n\t\tFIN TurnToClosed de p\n");
    EXPECT_EQ(zk_test::CaptureStdout([&] { p->TurnToClosed(FROM_THIS, nullptr); }), "");
}

TEST_F(PlanStates, TheOptionalsLogNamesTheWordOfItsSource)
{
    ActivityOptional* opt = PlanWorld::New<ActivityOptional>("opt");
    // OPEN as the source gives the word Operable in both log lines, although the method is named
    // for Openable.
    opt->SetIntVarValue(227, OPEN);
    EXPECT_EQ(Logged([&] { opt->TurnToNoLongerOpenable(FROM_THIS, nullptr); }),
              "\n\t\tTurnToNoLongerOperable de opt (" + Hex(opt) + ") from this\n\t\tFIN TurnToNoLongerOperable de opt");
}

} // namespace
