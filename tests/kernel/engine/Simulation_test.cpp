// The agenda seen through the simulation: order, refusals, probability
// draws, duplicates, delays, removals, the listing and the copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <vector>

#include "kernel/engine/RandomHelpers.h"
#include "kernel/registry/BasicEntity.h"
#include "support/Report.h"
#include "RunLoopFixture_test.h"

using namespace zk_engine_test;

namespace {

// Adds nothing to EngineTest but a name for the suite, which the death tests at the end alias. In
// the texts expected from AgendaText, an entry reads name, number in order of making, then clock:
// "C_3@5" is the third one made, at clock 5. InsertInAgendaEvents answers 1 for an accepted event
// and 0 for a refused one, and a refused event stays with the caller, who has to delete it.
class SimulationAgenda : public EngineTest {};

// The first of several tied events keeps its place and a newcomer goes directly behind it, not
// behind the whole group. The list grows as A, then A B, then A C B, so two events alone would not
// show the rule.
TEST_F(SimulationAgenda, TiedEventsComeOutAThenCThenB)
{
    DiscreteProcess* a = Discrete("A");
    DiscreteProcess* b = Discrete("B");
    DiscreteProcess* c = Discrete("C");
    for (DiscreteProcess* p : {a, b, c})
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(p, 5)), 1);
    EXPECT_EQ(AgendaText(), "A_1@5 C_3@5 B_2@5 ");
}

// The events are offered in the reverse of the expected order, so each one has to go in front of
// all those already listed. Clock decides first, 5 before 7; among the three at clock 5 the degree
// decides, 0 before 40 before 45, although "late" has degree 0 as well.
TEST_F(SimulationAgenda, EarlierClockThenSmallerDegreeFirst)
{
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("late"), 7, 0));
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("d45"), 5, 45));
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("d40"), 5, 40));
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("d0"), 5, 0));
    EXPECT_EQ(AgendaText(), "d0_4@5 d40_3@5 d45_2@5 late_1@7 ");
}

TEST_F(SimulationAgenda, EventsPastTheEndClockAreRefusedAndTheEndClockItselfAccepted)
{
    // The end clock is an inclusive limit: with 100 set, an event at 100 still gets in and one at
    // 101 does not.
    pCurrentSim->SetEndClock(100);
    Event* at100 = Execution(Discrete("A"), 100);
    Event* at101 = Execution(Discrete("B"), 101);
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(at100), 1);
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(at101), 0);
    at101->DeleteInDepth();
    // An empty agenda takes an event even without pairs.
    pCurrentSim->RemoveFromAgendaEvents(at100, 1);
    // Removing at100 has just emptied the agenda, and that is what lets this event in. With
    // another event listed, the same offer ends in the fatal report checked by the death test
    // below.
    Event* bare = new Event("bare");
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(bare), 1);
}

TEST_F(SimulationAgenda, ProbabilityDrawsAgainstTheTruncatedPercentage)
{
    struct Case { float p; int threshold; };
    const Case cases[] = {{0.0f, 0}, {0.29f, 28}, {0.3f, 30}, {0.25f, 25}};
    int base = 0;
    for (const Case& c : cases) {
        // Every case gets its own range of clocks, 1000 to 1299 for the first and 2000 to 2299 for
        // the next. No two events tie, so a refusal can come only from the draw and not from the
        // duplicate test.
        base += 1000;
        // The draws the agenda will make, replayed from the same seed.
        srand(2024);
        std::vector<int> draws;
        for (int i = 0; i < 300; ++i)
            draws.push_back(RandomInteger(100));
        // Reseeding makes the agenda go through the same sequence as the replay. This holds only
        // while each insertion takes exactly one draw and nothing else in the loop calls rand; one
        // extra draw would shift all later comparisons.
        srand(2024);
        DiscreteProcess* p = Discrete("P");
        for (int i = 0; i < 300; ++i) {
            Event* e = Execution(p, base + i);
            e->SetOccurrenceProbability(c.p);
            int accepted = pCurrentSim->InsertInAgendaEvents(e);
            ASSERT_EQ(accepted, draws[i] < c.threshold ? 1 : 0) << c.p << " draw " << i;
            if (!accepted)
                e->DeleteInDepth();
        }
    }
}

// The first value after the seed is noted, then the seed is set again. If either insertion had
// drawn, the sequence would have moved on and the last rand() would no longer give that value. The
// second event ties with the first, so the tie must not draw either.
TEST_F(SimulationAgenda, ProbabilityOneDrawsNothing)
{
    srand(5);
    int expected = rand();
    srand(5);
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(Discrete("A"), 3)), 1);
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(Discrete("B"), 3)), 1);
    EXPECT_EQ(rand(), expected);
}

// Two events are duplicates here when they tie and their first processes have the same class name
// and the same processed entity. Having no entity on both sides counts as the same, which the
// "Idle" pair checks.
TEST_F(SimulationAgenda, DuplicateOfTheFirstTiedEventIsRefusedWithoutWarning)
{
    // Warnings are switched on so that the search for "Attention" means something: an ordinary tie
    // would print it, a refused duplicate must not.
    g_ZK_TraceWarnings = 1;
    BasicEntity machine;
    DiscreteProcess* onMachine = Discrete("Work");
    onMachine->ProcessedEntity(&machine);
    DiscreteProcess* sameOnMachine = Discrete("Work");
    sameOnMachine->ProcessedEntity(&machine);
    DiscreteProcess* noEntity = Discrete("Idle");
    DiscreteProcess* sameNoEntity = Discrete("Idle");
    std::string out = zk_test::CaptureStdout([&] {
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(onMachine, 5)), 1);
        Event* twin = Execution(sameOnMachine, 5);
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(twin), 0);
        twin->DeleteInDepth();
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(noEntity, 8)), 1);
        Event* nullTwin = Execution(sameNoEntity, 8);
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(nullTwin), 0);
        nullTwin->DeleteInDepth();
    });
    // One "Work" at 5 and one "Idle" at 8 remain. The different clocks keep the two pairs from
    // tying with each other.
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 2);
    EXPECT_EQ(out.find("Attention"), std::string::npos);
    g_ZK_TraceWarnings = 0;
}

// The duplicate test reads what the first tied event's first process answers
// at the insertion, not what it answered when that event was listed: after
// its process is given another entity, or the event another first pair, or
// a process listed without entity its first one, an event that matches the
// change is refused.
TEST_F(SimulationAgenda, TheDuplicateTestSeesChangesMadeAfterTheTiedEventWasListed)
{
    BasicEntity before, after;
    // Change 0 gives the listed process another entity, 1 replaces the event's first pair, and 2
    // gives an entity to a process listed without one. Events stay listed from round to round, so
    // the clocks shift: the tied event is at 5, 6 and 7, "Other" at 1, 2 and 3.
    for (int change : {0, 1, 2}) {
        // Made before the tied event is listed, so that nothing after its
        // listing but the change itself touches a process.
        DiscreteProcess* twinProcess = Discrete("Work");
        twinProcess->ProcessedEntity(&after);
        Event* twin = Execution(twinProcess, 5 + change);
        DiscreteProcess* replacement = Discrete("Work");
        replacement->ProcessedEntity(&after);
        DiscreteProcess* listed = Discrete("Work");
        if (change != 2)
            listed->ProcessedEntity(&before);
        Event* tied = Execution(listed, 5 + change);
        // Not into an empty agenda: the insertion's own tie test lists it.
        ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(Discrete("Other"), 1 + change)), 1);
        ASSERT_EQ(pCurrentSim->InsertInAgendaEvents(tied), 1);
        if (change != 1) {
            listed->ProcessedEntity(&after);
        } else {
            // The old pair has to go first, so that the replacement becomes the first pair, the
            // one the duplicate test reads.
            tied->ClearListProcessAction();
            tied->AddProcessAction(replacement, EXEC);
        }
        // The twin is a "Work" on the entity "after", which the tied event matches only since the
        // change. A test using the answers from the time of listing would see "before", or no
        // entity, and let the twin in.
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(twin), 0) << "change " << change;
        twin->DeleteInDepth();
    }
}

// The classes differ, so these are plain ties and not duplicates, which would be refused without a
// warning. The same kind of tie is captured once before the flag is raised and once after.
TEST_F(SimulationAgenda, TheSilentKernelWarnsAboutATieUnderWarn)
{
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("A"), 5));
    std::string quiet = zk_test::CaptureStdout([] { pCurrentSim->InsertInAgendaEvents(Execution(Discrete("B"), 5)); });
    EXPECT_EQ(quiet, "");
    g_ZK_TraceWarnings = 1;
    std::string warned = zk_test::CaptureStdout([] { pCurrentSim->InsertInAgendaEvents(Execution(Discrete("C"), 5)); });
    EXPECT_NE(warned.find("\n!!!! Attention : les deux événements suivants :"), std::string::npos);
    g_ZK_TraceWarnings = 0;
}

TEST_F(SimulationAgenda, AnEventAlreadyOnTheAgendaIsRefused)
{
    Event* e = Execution(Discrete("A"), 5);
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(e), 1);
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(e), 0);
    // The other way onto the agenda must not list an event twice either. The size checks this, as
    // the call's own answer is not looked at.
    pCurrentSim->PushBackToAgendaEvents(e);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 1);
}

// The agenda by first-process class name: "<class>@<clock> ...".
class SimulationAgendaInPlace : public EngineTest {
protected:
    // Reads the clock from each event as it is now, so a change made in place shows up at once.
    // Every listed event must have a first process, because it is used without a check.
    static std::string ClassesAndClocks()
    {
        std::string s;
        Liste<Event*> l = pCurrentSim->AgendaEvents();
        for (l.go_head(); l.is_current_in(); l.go_next())
            s += std::string(l.current()->FirstProcess()->ClassName()) + "@" +
                 std::to_string(l.current()->OccurrenceClockTime()) + " ";
        return s;
    }
};

TEST_F(SimulationAgendaInPlace, ReofferingAListedEventWithNewFieldsChangesNothing)
{
    Event* a = Execution(Discrete("a"), 5, 40);
    Event* b = Execution(Discrete("b"), 10);
    pCurrentSim->InsertInAgendaEvents(a);
    pCurrentSim->InsertInAgendaEvents(b);
    // The new clock and degree must not be written before the refusal. Otherwise a would claim
    // clock 99 while still standing at the head, and the insertion of c at 15 would go wrong.
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(a, 99, 20), 0);
    EXPECT_EQ(a->OccurrenceClockTime(), 5);
    EXPECT_EQ(a->PriorityDegree(), 40);
    // Refused before the degree is looked at, too.
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(b, 120, 1), 0);
    EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(Discrete("c"), 15)), 1);
    EXPECT_EQ(ClassesAndClocks(), "a@5 b@10 c@15 ");
}

// a(5, 40) and b(10, 40) are listed; one of them is changed in place through
// a setter; it stays where it stands and c, offered next, is placed by the
// walk over the list as it now is.
TEST_F(SimulationAgendaInPlace, SettersOfAListedEventAreSeenByTheNextInsertion)
{
    // In the first case a, still at the head, now has clock 20, so c at 15 goes in front of it and
    // the walk never gets to b at 10. In the degree case b drops from 40 to 10, so c with 20 goes
    // behind it; against the old 40 it would have gone in front.
    struct Case {
        const char* setter;
        void (*change)(Event* a, Event* b);
        int cClock;
        short cDegree;
        const char* expected;
    };
    const Case cases[] = {
        {"SetOccurrenceClockTime, out of order", [](Event* a, Event*) { a->SetOccurrenceClockTime(20); }, 15, 99,
         "c@15 a@20 b@10 "},
        {"SetOccurrenceClockTime, in order", [](Event*, Event* b) { b->SetOccurrenceClockTime(12); }, 11, 99,
         "a@5 c@11 b@12 "},
        {"SetPriorityDegree", [](Event*, Event* b) { b->SetPriorityDegree(10); }, 10, 20, "a@5 b@10 c@10 "},
        {"SetMaxOccurrenceClockTime",
         [](Event* a, Event*) {
             a->SetMinOccurrenceClockTime(20);
             a->SetMaxOccurrenceClockTime(20);
         },
         15, 99, "c@15 a@20 b@10 "},
        {"SetOccurrenceDate", [](Event*, Event* b) { b->SetOccurrenceDate(13, 1, 2004); }, 11, 99, "a@5 c@11 b@12 "},
        {"operator=",
         [](Event* a, Event*) {
             // The assignment brings over the process as well as the clock, so the expected text
             // shows x@20 where a stood. The listed object is still a; x itself never enters the
             // agenda.
             Event* x = Keep(Execution(Discrete("x"), 20));
             *a = *x;
         },
         15, 99, "c@15 x@20 b@10 "},
    };
    for (const Case& c : cases) {
        // The date case needs a calendar. Counted from 1 January 2004 with this unit and a
        // quantity of 1, 13 January becomes clock 12, so c at 11 goes in front of b.
        pCurrentSim->ClockTimeUnit(0);
        pCurrentSim->ClockTimeUnitQuantity(1);
        pCurrentSim->SetBeginningDate(1, 1, 2004);
        Event* a = Execution(Discrete("a"), 5, 40);
        Event* b = Execution(Discrete("b"), 10, 40);
        pCurrentSim->InsertInAgendaEvents(a);
        pCurrentSim->InsertInAgendaEvents(b);
        c.change(a, b);
        EXPECT_EQ(pCurrentSim->InsertInAgendaEvents(Execution(Discrete("c"), c.cClock, c.cDegree)), 1);
        EXPECT_EQ(ClassesAndClocks(), c.expected) << c.setter;
        // Events left over from one case would change the order expected in the next, so the
        // agenda is emptied. A popped event is off the list and has to be deleted here.
        while (!pCurrentSim->IsEmptyAgendaEvents())
            pCurrentSim->DepileAgendaEvents()->DeleteInDepth();
    }
}

// Callers delete a refused event in depth. An event refused for being listed
// already leaves the agenda when it is deleted, so that the run goes on with
// the other events and never meets the freed one.
TEST_F(SimulationAgendaInPlace, DeletingAnEventRefusedForBeingListedTakesItOffTheAgenda)
{
    struct Case {
        const char* offer;
        int (*insert)(Event* e);
    };
    const Case cases[] = {
        {"InsertInAgendaEvents(e)", [](Event* e) { return pCurrentSim->InsertInAgendaEvents(e); }},
        {"InsertInAgendaEvents(e, 0, 1)", [](Event* e) { return pCurrentSim->InsertInAgendaEvents(e, 0, 1); }},
    };
    for (const Case& c : cases) {
        // The journal keeps growing across runs, and the checks below expect exactly one entry,
        // starting with "xb_".
        Journal().clear();
        Event* a = Execution(Discrete("a"), 5);
        Event* b = Execution(Discrete("b"), 10);
        pCurrentSim->InsertInAgendaEvents(a);
        pCurrentSim->InsertInAgendaEvents(b);
        if (c.insert(a) == 0)
            a->DeleteInDepth();
        else
            ADD_FAILURE() << c.offer << " accepted a listed event";
        EXPECT_EQ(ClassesAndClocks(), "b@10 ") << c.offer;
        pCurrentSim->Run();
        // Only b was applied.
        EXPECT_EQ(Journal().rfind("xb_", 0), 0u) << c.offer << ": " << Journal();
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), ';'), 1) << c.offer << ": " << Journal();
    }
}

TEST_F(SimulationAgenda, DelayPassesTiesAndKeepsTheLastLast)
{
    Event* a = Execution(Discrete("A"), 5);
    Event* b = Execution(Discrete("B"), 5);
    Event* c = Execution(Discrete("C"), 9);
    for (Event* e : {a, b, c})
        pCurrentSim->InsertInAgendaEvents(e);
    EXPECT_EQ(AgendaText(), "A_1@5 B_2@5 C_3@9 ");
    // A delay of 0 still places the event anew: a keeps clock 5 but passes b, which is tied with
    // it. Next, c goes from 9 to 59 and stays last, and a delay of -3 takes b from 5 back to 2.
    EXPECT_EQ(pCurrentSim->DelayInAgendaEvents(a, 0), 1);
    EXPECT_EQ(AgendaText(), "B_2@5 A_1@5 C_3@9 ");
    EXPECT_EQ(pCurrentSim->DelayInAgendaEvents(c, 50), 1);
    EXPECT_EQ(AgendaText(), "B_2@5 A_1@5 C_3@59 ");
    EXPECT_EQ(pCurrentSim->DelayInAgendaEvents(b, -3), 1);
    EXPECT_EQ(AgendaText(), "B_2@2 A_1@5 C_3@59 ");
    Event* off = Execution(Discrete("D"), 1);
    // Delaying an event that is not listed answers 0 and does not list it, so the caller still has
    // to delete it.
    EXPECT_EQ(pCurrentSim->DelayInAgendaEvents(off, 1), 0);
    off->DeleteInDepth();
}

TEST_F(SimulationAgenda, RemovalWithDeletionTakesTheProcessesToo)
{
    DiscreteProcess* shared = Discrete("Shared");
    Event* first = Execution(shared, 5);
    Event* second = Execution(shared, 6);
    pCurrentSim->InsertInAgendaEvents(first);
    pCurrentSim->InsertInAgendaEvents(second);
    int processes = Process::mInstanceNumber;
    // The second argument asks for deletion along with the removal. The instance count must drop
    // by exactly one, for the process of the first event.
    pCurrentSim->RemoveFromAgendaEvents(first, 1);
    EXPECT_EQ(Process::mInstanceNumber, processes - 1);
    EXPECT_EQ(pCurrentSim->AgendaEventSize(), 1);
    // The second event still names the deleted process: take it off without
    // deleting anything else.
    pCurrentSim->RemoveFromAgendaEvents(second);
    second->DeleteInDepth();
}

TEST_F(SimulationAgenda, TheCursorWalksAndRemovesTheCurrentEvent)
{
    for (const char* n : {"A", "B", "C"})
        pCurrentSim->InsertInAgendaEvents(Execution(Discrete(n), 3 + (n[0] - 'A')));
    std::string seen;
    Event* found = nullptr;
    for (pCurrentSim->GoHeadInAgenda(); pCurrentSim->IsCurrentInAgenda(); pCurrentSim->GoNextInAgenda()) {
        Event* e = pCurrentSim->GetCurrentInAgenda();
        seen += e->FirstProcess()->ClassName();
        // The clocks are 3, 4 and 5 for A, B and C, so this picks B. It is only remembered here
        // and removed after the walk, so the list does not change under the cursor.
        if (e->OccurrenceClockTime() == 4)
            found = e;
    }
    EXPECT_EQ(seen, "ABC");
    pCurrentSim->RemoveFromAgendaEvents(found, 1);
    EXPECT_EQ(AgendaText(), "A_1@3 C_3@5 ");
}

// Addresses are identities for the reader only: each distinct one becomes
// @1, @2 ... in order of appearance.
std::string MaskAddresses(const std::string& s)
{
    // Matches lower-case hex digits without a 0x prefix, after "(" or "processus " and before ")"
    // or a space. The "(avec" of the listing's heading is left alone: "a" is a hex digit, but the
    // "v" after it is not an accepted end.
    std::regex hex("(\\(|processus )([0-9a-f]+)(?=[) ])");
    std::vector<std::string> seen;
    std::string out;
    auto begin = std::sregex_iterator(s.begin(), s.end(), hex);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        std::string a = (*it)[2];
        size_t k = 0;
        while (k < seen.size() && seen[k] != a)
            ++k;
        if (k == seen.size())
            seen.push_back(a);
        // Copies the text since the last match and puts the number in place of the address.
        // "(7f10) (7f20) (7f10)" becomes "(@1) (@2) (@1)", so a repeated address can still be
        // recognised.
        out += s.substr(last, it->position(2) - last) + "@" + std::to_string(k + 1);
        last = it->position(2) + a.size();
    }
    return out + s.substr(last);
}

TEST_F(SimulationAgenda, ListingOfTheAgenda)
{
    BasicEntity machine;
    machine.SetInstanceName("machine");
    DiscreteProcess* on = Discrete("Work");
    on->ProcessedEntity(&machine);
    pCurrentSim->InsertInAgendaEvents(Execution(on, 7, 40));
    ContinuousProcess* oven = Continuous("Oven", 1);
    // This flag is what puts 'tbs' at the end of the second line of the listing.
    oven->ToBeStopped(1);
    pCurrentSim->InsertInAgendaEvents(new ProceedFromCurrentState(1234567, oven));
    std::string out = zk_test::CaptureStdout([] { pCurrentSim->DisplayAgendaEvents(); });
    EXPECT_EQ(MaskAddresses(out),
              "\n état de l'agenda d'événements (avec le 1er processus seulement):"
              "\nev 1(@1) t = 7 p = 40      Work (@2),...  EXEC,... sur 'machine'    "
              "\nev 2(@3) t = 1234567 p = 99 Oven (@4),...  PROCEED,... 'tbs'"
              "\n");
}

TEST_F(SimulationAgenda, ACopiedSimulationHoldsCopiesOfTheEventsInOrder)
{
    for (const char* n : {"A", "B", "C"})
        pCurrentSim->InsertInAgendaEvents(Execution(Discrete(n), 3 + (n[0] - 'A')));
    pCurrentSim->SetOutDir("/out");
    Simulation* copy = new Simulation(*pCurrentSim);
    EXPECT_EQ(copy->AgendaEventSize(), 3);
    EXPECT_STREQ(copy->GetOutDir(), "");
    EXPECT_EQ(copy->CurrentlyPoppedEvent(), pCurrentSim->CurrentlyPoppedEvent());
    std::string names;
    Liste<Event*> l = copy->AgendaEvents();
    Liste<Event*> o = pCurrentSim->AgendaEvents();
    o.go_head();
    // Both lists are walked in step but only l ends the loop, so they must be equally long; the
    // size check above covers that. Differing pointers for events and first processes show that
    // the copy goes down to the processes.
    for (l.go_head(); l.is_current_in(); l.go_next(), o.go_next()) {
        EXPECT_NE(l.current(), o.current());
        names += l.current()->FirstProcess()->ClassName();
        EXPECT_NE(l.current()->FirstProcess(), o.current()->FirstProcess());
    }
    EXPECT_EQ(names, "ABC");
    delete copy;
}

// The death tests of SimulationAgenda, run apart without leak checking.
using SimulationAgendaDeathTest = SimulationAgenda;

TEST_F(SimulationAgendaDeathTest, AnEventWithoutPairsIntoAFilledAgendaIsReported)
{
    // The agenda must hold something first, since an empty one accepts an event without pairs and
    // nothing would be reported.
    pCurrentSim->InsertInAgendaEvents(Execution(Discrete("A"), 3));
    // The one fatal report without a banner: its whole text is checked.
    ZK_EXPECT_FATAL(pCurrentSim->InsertInAgendaEvents(Keep(new Event("nu"))),
                    "\n!!! On n'a pas specifié le ou les processus géré(s). !!!\n    événement : nu\n!!!=====");
}

TEST_F(SimulationAgendaDeathTest, NoSimulatedEntityIsReported)
{
    // Nothing has been run, so there is no simulated entity to answer with, and the call ends in a
    // fatal report instead of returning.
    ZK_EXPECT_FATAL(pCurrentSim->SimulatedBasicEntity(), zk_test::Banner("NoSimulatedEntity"));
}

} // namespace
