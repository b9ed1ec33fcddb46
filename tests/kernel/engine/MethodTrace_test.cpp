// The "-M" construction and destruction traces of a whole run, and the
// method and argument counters, compared with the traces the same run wrote
// when every predefined method was an object from its owner's birth (the
// golden files beside this one were written by that kernel). Events and
// processes now make a predefined method only when it is first needed; the
// traces must not show it.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "kernel/engine/Argument.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/registry/BasicEntity.h"
#include "platform/Pool.h"
#include "support/Report.h"
#include "RunLoopFixture_test.h"

namespace {

using zk_engine_test::EngineTest;

int gTracedRunCalls = 0;

// Answers 0 (postpone) at every third call, 1 otherwise.
int TracedRunPrecondition(ProcessMethod*) { return gTracedRunCalls++ % 3 == 1 ? 0 : 1; }
void TracedRunPostConsequence(EventMethod*) {}
int TracedRunNextClock(EventMethod*) { return pCurrentSim->Clock() + 3; }

// The trace with its addresses (the allocator's, which the kernel may place
// otherwise from one version to the next) written "@": the lines and their
// order are what is compared.
std::string MaskTraceAddresses(const std::string& s)
{
    std::string out = std::regex_replace(s, std::regex("0x[0-9a-f]+"), "@");
    return std::regex_replace(out, std::regex("(de l'event |de base )[0-9a-f]+"), "$1@");
}

std::string Counters(int methods, int arguments)
{
    return "\nmethods " + std::to_string(Method::_nbConst - methods) + " made, " +
           std::to_string(Method::_nbDest) + " destroyed; arguments " +
           std::to_string(Argument::_nbConst - arguments) + " made, " + std::to_string(Argument::_nbDest) +
           " destroyed\n";
}

class MethodTrace : public EngineTest {
protected:
    // The model: three entities, each with a discrete process and an event that
    // regenerates itself; the second process has a precondition that postpones,
    // the third event a post-consequence. A deep copy of the first event (its
    // process copied with it) and a continuous process join the agenda; method
    // 11 of one event is read by address. switchOn is called once the model is
    // built, before the run and the teardown.
    template <class F>
    static void TracedRun(F switchOn)
    {
        gTracedRunCalls = 0;
        pCurrentSim->SetEndClock(25);
        BasicEntity* entities[3];
        Event* first = nullptr;
        for (int i = 0; i < 3; ++i) {
            entities[i] = new BasicEntity();
            DiscreteProcess* p = Discrete("tracedProcess");
            p->ProcessedEntity(entities[i]);
            if (i == 1)
                p->SetPrecondition(TracedRunPrecondition);
            Event* e = new Event(20, "tracedEvent");
            e->AddProcessAction(p, EXEC);
            e->SetDefineNextEventClockTime(TracedRunNextClock);
            if (i == 2) {
                e->HasPostConsequence(1);
                e->SetPostConsequence(TracedRunPostConsequence);
            }
            e->SetOccurrenceClockTime(i + 1);
            pCurrentSim->InsertInAgendaEvents(e);
            if (i == 0)
                first = e;
        }
        Event* copy = new Event(*first);
        copy->SetOccurrenceClockTime(7);
        pCurrentSim->InsertInAgendaEvents(copy);
        Method* post = copy->GetMethod(11);
        EXPECT_EQ(static_cast<EventMethod*>(post)->DescribedEvent(), copy);
        Continuous("tracedOven", 2)->PostInitAndProceedEvent(4);
        switchOn();
        pCurrentSim->Run(40);
        delete pCurrentSim;
        pCurrentSim = nullptr;
        for (BasicEntity* e : entities)
            delete e;
    }
    void TearDown() override
    {
        g_ZK_TraceNewDelMode = 0;
        pCurrentSim = new Simulation(); // EngineTest's teardown deletes one
        EngineTest::TearDown();
    }
};

TEST_F(MethodTrace, TracedFromTheStartTheRunWritesTheLinesItAlwaysWrote)
{
    Method::_nbDest = 0;
    Argument::_nbDest = 0;
    int methods = Method::_nbConst;
    int arguments = Argument::_nbConst;
    std::string out = zk_test::CaptureStdout([] {
        g_ZK_TraceNewDelMode = 1;
        TracedRun([] {});
        g_ZK_TraceNewDelMode = 0;
    });
    out = MaskTraceAddresses(out) + Counters(methods, arguments);
    EXPECT_EQ(out, zk_test::ReadFile(zk_test::TestPath("kernel/engine/MethodTrace_from_start.txt")));
}

TEST_F(MethodTrace, TracedFromMidRunTheRunWritesTheLinesItAlwaysWrote)
{
    Method::_nbDest = 0;
    Argument::_nbDest = 0;
    int methods = Method::_nbConst;
    int arguments = Argument::_nbConst;
    std::string out = zk_test::CaptureStdout([] { TracedRun([] { g_ZK_TraceNewDelMode = 1; }); });
    g_ZK_TraceNewDelMode = 0;
    out = MaskTraceAddresses(out) + Counters(methods, arguments);
    EXPECT_EQ(out, zk_test::ReadFile(zk_test::TestPath("kernel/engine/MethodTrace_mid_run.txt")));
}

} // namespace

namespace {

void DeferralTestBody(EventMethod*) {}

using MethodDeferral = zk_engine_test::EngineTest;

// A process's methods 1 and 2, and an event's method 11, are born without
// argument or body: nothing is allocated for them until one is asked for,
// and the one made then is the one every later request names.
TEST_F(MethodDeferral, AMethodWithoutBodyIsMadeWhenFirstAskedForAndCountedOnce)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build does not pool";
    int made = Method::_nbConst;
    std::size_t before = zk_pool::BytesInUse();
    DiscreteProcess* p = new DiscreteProcess(10, "deferred");
    std::size_t built = zk_pool::BytesInUse();
    EXPECT_EQ(Method::_nbConst - made, 3); // methods 1, 2, 3 are counted at birth
    Method* precondition = p->GetMethod(1);
    EXPECT_EQ(zk_pool::BytesInUse() - built, sizeof(ProcessPrecondition));
    EXPECT_EQ(Method::_nbConst - made, 3);
    EXPECT_EQ(p->GetMethod(1), precondition);
    EXPECT_EQ(p->GetMethod("processPrecondition"), precondition);
    EXPECT_EQ(p->MethodTab()[0], precondition);
    EXPECT_EQ(static_cast<ProcessMethod*>(precondition)->DescribedProcess(), p);
    EXPECT_FALSE(precondition->HasBodyAssigned());
    int destroyed = Method::_nbDest;
    DeleteProcessInDepth(p);
    EXPECT_EQ(Method::_nbDest - destroyed, 3);
    EXPECT_EQ(zk_pool::BytesInUse(), before);
}

// Methods shared by raw copies: a deferred one made through the source names
// the copy (which took the methods over), and stays shared after either
// side gets a table of its own.
TEST_F(MethodDeferral, RawCopiesShareTheDeferredMethodsAsTheyShareTheOthers)
{
    Event* e = Keep(new Event(20, "deferredEvent"));
    Event* copy = e->RawCopy();
    Method* post = e->GetMethod(11);
    EXPECT_EQ(static_cast<EventMethod*>(post)->DescribedEvent(), copy);
    EXPECT_EQ(copy->GetMethod(11), post);

    Event* other = Keep(new Event(20, "deferredEvent"));
    Event* otherCopy = other->RawCopy();
    otherCopy->AddMethod(new VoidEventMethod(90, "own")); // the copy leaves the shared table
    EXPECT_FALSE(otherCopy->SharesMethodTable());
    other->SetPostConsequence(DeferralTestBody);
    EXPECT_EQ(otherCopy->GetMethod(11), other->GetMethod(11));
    EXPECT_TRUE(otherCopy->GetMethod(11)->HasBodyAssigned());
    EXPECT_EQ(static_cast<EventMethod*>(other->GetMethod(11))->DescribedEvent(), otherCopy);
    // The copies go shallowly: the kept events delete the methods.
    delete copy;
    DeleteMethod(otherCopy->GetMethod(90));
    delete otherCopy;
}

int DeferralNextClock(EventMethod*) { return 9; }

// An event's methods 12 to 17 are born as their classes make them (methods
// 13 to 16 with their predefined arguments, 12, 15, 16 and 17 with their
// default bodies): nothing is allocated for them, yet they and their
// arguments are counted, once, from the event's birth to its deletion. A
// method asked for is made as its class makes it; giving method 14 a body
// makes method 14 alone, and the generation reads neither 13 nor 15 to 17;
// it runs method 12's default body without making the method, which is made
// as its class makes it when asked for later.
TEST_F(MethodDeferral, AnEventsMethodsWithArgumentsAreMadeWhenFirstAskedForAndCountedOnce)
{
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build does not pool";
    std::size_t start = zk_pool::BytesInUse();
    DefineNextEventClockTime* alone = new DefineNextEventClockTime();
    std::size_t defineBytes = zk_pool::BytesInUse() - start;
    DeleteMethod(alone);

    int methods = Method::_nbConst;
    int arguments = Argument::_nbConst;
    int methodsGone = Method::_nbDest;
    int argumentsGone = Argument::_nbDest;
    std::size_t before = zk_pool::BytesInUse();
    Event* e = new Event(20, "deferredEvent");
    std::size_t built = zk_pool::BytesInUse();
    EXPECT_EQ(Method::_nbConst - methods, 7);
    EXPECT_EQ(Argument::_nbConst - arguments, 6); // 13: 13; 14: 13; 15 and 16: 11, 12
    e->SetDefineNextEventClockTime(DeferralNextClock);
    EXPECT_EQ(zk_pool::BytesInUse() - built, defineBytes);

    Method* randomize = e->GetMethod(15);
    EXPECT_TRUE(randomize->HasBodyAssigned());
    EXPECT_EQ(randomize->GetIntArgValue(11), 0);
    EXPECT_EQ(static_cast<EventMethod*>(randomize)->DescribedEvent(), e);
    EXPECT_FALSE(e->GetMethod(13)->HasBodyAssigned());
    EXPECT_FALSE(static_cast<EventPredicate*>(e->GetMethod(17))->Exec());
    EXPECT_EQ(Method::_nbConst - methods, 7);
    EXPECT_EQ(Argument::_nbConst - arguments, 6);

    Event* other = new Event(20, "deferredEvent");
    other->SetDefineNextEventClockTime(DeferralNextClock);
    std::size_t generating = zk_pool::BytesInUse();
    int methodsBeforeGeneration = Method::_nbConst;
    EXPECT_EQ(other->GenerateNextEventCore(), 1); // method 12 runs, not made
    Event* next = other->NextEvent();
    EXPECT_EQ(next->OccurrenceClockTime(), 9);
    EXPECT_EQ(next->ClassSymbol(), other->ClassSymbol());
    EXPECT_TRUE(next->SharesMethodTable());
    delete next; // the raw copy shares the methods: they stay with other
    EXPECT_EQ(zk_pool::BytesInUse(), generating);
    EXPECT_EQ(Method::_nbConst, methodsBeforeGeneration);
    // Asked for later, through a raw copy that takes the methods, it is made
    // as its class makes it, named for that copy, and not counted again.
    Event* copy = other->RawCopy();
    std::size_t copied = zk_pool::BytesInUse();
    Method* generate = copy->GetMethod(12);
    EXPECT_EQ(zk_pool::BytesInUse() - copied, sizeof(GenerateNextEvent));
    EXPECT_TRUE(generate->HasBodyAssigned());
    EXPECT_EQ(static_cast<EventMethod*>(generate)->DescribedEvent(), copy);
    EXPECT_EQ(Method::_nbConst, methodsBeforeGeneration);
    delete copy;
    other->DeleteInDepth();
    EXPECT_EQ(Method::_nbConst - methods, 14);
    EXPECT_EQ(Argument::_nbConst - arguments, 12);
    e->DeleteInDepth();
    EXPECT_EQ(Method::_nbDest - methodsGone, 7 + 7);
    EXPECT_EQ(Argument::_nbDest - argumentsGone, 6 + 6);
    EXPECT_EQ(zk_pool::BytesInUse(), before);
}

// Assigning an event gives its methods' unset argument values to the
// assigned one's, as it did when the source's methods were objects.
TEST_F(MethodDeferral, AnAssignmentFromDeferredMethodsGivesTheirUnsetArguments)
{
    Event* source = Keep(new Event(20, "deferredEvent"));
    Event* target = Keep(new Event(20, "deferredEvent"));
    target->GetMethod(15)->SetArgValue(11, 5);
    *target = *source;
    EXPECT_EQ(target->GetMethod(15)->GetIntArgValue(11), 0);
}

// A deep copy copies a deferred method as a deferred one, counted as a copy;
// the copy's method, once made, is its own.
TEST_F(MethodDeferral, ADeepCopyCountsItsDeferredMethodsAndOwnsThem)
{
    Event* e = Keep(new Event(20, "deferredEvent"));
    int made = Method::_nbConst;
    Event* copy = Keep(new Event(*e));
    EXPECT_EQ(Method::_nbConst - made, 7);
    EXPECT_NE(copy->GetMethod(11), e->GetMethod(11));
    EXPECT_EQ(static_cast<EventMethod*>(copy->GetMethod(11))->DescribedEvent(), copy);
    EXPECT_EQ(Method::_nbConst - made, 7);
}

} // namespace
