// Events: their methods from birth, numbering, the order of pairs, copies,
// the occurrence setters and their reports.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "kernel/engine/RandomHelpers.h"
#include "support/Report.h"
#include "RunLoopFixture_test.h"

using namespace zk_engine_test;

namespace {

// Adds nothing to the common fixture but gives these tests a suite name of their own.
class EventTest : public EngineTest {};

TEST_F(EventTest, MethodsFromBirth)
{
    Event* e = new Event("e");
    // These four have a body at once; 11, 13 and 14 are in the table too, but without one until it
    // is assigned.
    for (int id : {12, 15, 16, 17})
        EXPECT_TRUE(e->GetMethod(id)->HasBodyAssigned()) << id;
    for (int id : {11, 13, 14})
        EXPECT_FALSE(e->GetMethod(id)->HasBodyAssigned()) << id;
    EXPECT_EQ(e->MethodTab().size(), 7);
    // The table follows the order of installation, not of ids: 12 comes first.
    EXPECT_EQ(e->MethodTab()[0]->ClassSymbol(), 12);
    // With both flags at 0 only 15, 16 and 17 are installed.
    Event* bare = new Event("bare", 0, 0);
    EXPECT_EQ(bare->MethodTab().size(), 3);
    EXPECT_EQ(bare->MethodTab()[0]->ClassSymbol(), 15);
    // Looking up by name and by id must lead to the same method object, and an unknown name gives
    // null.
    EXPECT_EQ(bare->GetMethod("isPoppingToSuspend"), bare->GetMethod(17));
    EXPECT_EQ(bare->GetMethod("none"), nullptr);
    e->DeleteInDepth();
    bare->DeleteInDepth();
}

// The method ids of an event's table, in table order.
class EventMethodOrder : public EngineTest {
protected:
    // ClassSymbol of a method is the id by which GetMethod finds it.
    static std::vector<int> Ids(Event* e)
    {
        std::vector<int> ids;
        Tableau<Method*> methods = e->MethodTab();
        for (int i = 0; i < methods.size(); ++i)
            ids.push_back(methods[i]->ClassSymbol());
        return ids;
    }
};

TEST_F(EventMethodOrder, EachConstructorInstallsItsMethodsInItsOrder)
{
    struct Case {
        const char* constructor;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own constructor call.
        Event* (*make)();
        std::vector<int> ids;
    };
    // The first flag adds 12, 13 and 14, the second adds 11, and 15 to 17 are there in each case.
    // With both flags 11 comes first, whereas the constructors without flags start with 12. The
    // cast to short chooses the priority degree overload; a plain 4 is taken as a symbol.
    const Case cases[] = {
        {"Event()", [] { return new Event(); }, {12, 11, 13, 14, 15, 16, 17}},
        {"Event(name)", [] { return new Event("e"); }, {12, 11, 13, 14, 15, 16, 17}},
        {"Event(symbol, name)", [] { return new Event(4, "e"); }, {12, 11, 13, 14, 15, 16, 17}},
        {"Event(degree, name)", [] { return new Event((short)40, "e"); }, {12, 11, 13, 14, 15, 16, 17}},
        {"Event(name, 1, 1)", [] { return new Event("e", 1, 1); }, {11, 12, 13, 14, 15, 16, 17}},
        {"Event(name, 1, 0)", [] { return new Event("e", 1, 0); }, {12, 13, 14, 15, 16, 17}},
        {"Event(name, 0, 1)", [] { return new Event("e", 0, 1); }, {11, 15, 16, 17}},
        {"Event(name, 0, 0)", [] { return new Event("e", 0, 0); }, {15, 16, 17}},
    };
    for (const Case& c : cases) {
        Event* e = c.make();
        EXPECT_EQ(Ids(e), c.ids) << c.constructor;
        // The copy must list its methods in the same order as the original, not in one of its own.
        Event* copy = new Event(*e);
        EXPECT_EQ(Ids(copy), c.ids) << "copy of " << c.constructor;
        copy->DeleteInDepth();
        e->DeleteInDepth();
    }
}

TEST_F(EventTest, InstanceNumbersNeverRepeat)
{
    Event* a = new Event("ev");
    a->DeleteInDepth();
    Event* b = new Event("ev");
    Event* c = new Event(4, "ev");
    // This is the third event made, so its number is 3 although the first has been deleted;
    // counting live events would give 2 and repeat a name.
    EXPECT_STREQ(c->InstanceName(), "ev_3");
    EXPECT_EQ(c->ClassSymbol(), 4);
    // The degree and the probability were not given, so these are the defaults.
    EXPECT_EQ(c->PriorityDegree(), 99);
    EXPECT_EQ(c->GetOccurrenceProbability(), 1.0f);
    b->DeleteInDepth();
    c->DeleteInDepth();
}

TEST_F(EventTest, PairsAreAcceptedAgainstTheLastPairOnly)
{
    ContinuousProcess* a = Continuous("A", 1);
    ContinuousProcess* b = Continuous("B", 1);
    Event* e = new Event("e");
    e->AddProcessAction(a, INIT);
    e->AddProcessAction(a, PROCEED);
    // INIT after PROCEED is accepted here because the process is another one. For the same
    // process, a repeated action or a step back is refused, as PairsOutOfOrderAreReported checks.
    e->AddProcessAction(b, INIT);
    EXPECT_EQ(e->LengthListProcessAction(), 3);
    e->DeleteInDepth();
}

// The death tests of EventTest, run apart without leak checking.
using EventDeathTest = EventTest;

TEST_F(EventDeathTest, PairsOutOfOrderAreReported)
{
    struct Case { ActionType first; ActionType second; };
    // The first case repeats an action, the second goes back to an earlier one.
    const Case cases[] = {{PROCEED, PROCEED}, {EXEC, INIT}};
    for (const Case& c : cases) {
        // A new process and event for each case, so that the last pair in the list is the one just
        // added.
        ContinuousProcess* a = Continuous("A", 1);
        Event* e = Keep(new Event("e"));
        e->AddProcessAction(a, c.first);
        ZK_EXPECT_FATAL_REPORT(e->AddProcessAction(a, c.second), "UnexpectedAddToListProcessAction",
            "\n!!! couple (processus action) incorrect !!!");
    }
}

// Pairs go by action, then by step among continuous processes; pairs with
// the same action and step, and discrete ones with the same action, keep the
// order in which they were inserted.
TEST_F(EventTest, InsertionPlacesPairsByActionThenStep)
{
    struct Insertion {
        const char* name;
        int step; // 0: a discrete process
        ActionType action;
    };
    struct Case {
        std::vector<Insertion> insertions;
        const char* order;
    };
    // In the first case INIT goes ahead of the STOP inserted before it, and Fast with step 1 goes
    // ahead of Slow with step 5 among the two STOP pairs. In the last case Z has a step but stands
    // among discrete processes, so no step is compared and the order of insertion remains.
    const Case cases[] = {
        {{{"Slow", 5, STOP}, {"Slow", 5, INIT}, {"Fast", 1, STOP}}, "Slow:INIT Fast:STOP Slow:STOP "},
        {{{"A", 2, STOP}, {"B", 2, STOP}, {"C", 2, STOP}}, "A:STOP B:STOP C:STOP "},
        {{{"A", 2, INIT}, {"B", 1, INIT}, {"C", 2, INIT}, {"D", 1, INIT}}, "B:INIT D:INIT A:INIT C:INIT "},
        {{{"X", 0, EXEC}, {"Y", 0, EXEC}, {"Z", 3, EXEC}, {"W", 0, EXEC}}, "X:EXEC Y:EXEC Z:EXEC W:EXEC "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        Event* e = new Event("e");
        for (const Insertion& i : c.insertions) {
            // The casts give both branches the common type that the conditional operator needs.
            Process* p = i.step == 0 ? static_cast<Process*>(Discrete(i.name))
                                     : static_cast<Process*>(Continuous(i.name, i.step));
            // InsertProcessAction finds the place of the pair itself, unlike AddProcessAction,
            // which refuses a pair out of order.
            e->InsertProcessAction(p, i.action);
        }
        std::string order;
        Tableau<StructProcessAction*> pairs = e->ListpProcessAction();
        for (int i = 0; i < pairs.size(); ++i)
            order += std::string(pairs[i]->process->ClassName()) + ":" + StringActionType(pairs[i]->action) + " ";
        EXPECT_EQ(order, c.order);
        e->DeleteInDepth();
    }
}

TEST_F(EventTest, TheDeepCopySharesAProcessOnlyWhereTheOriginalDid)
{
    ContinuousProcess* a = Continuous("A", 1);
    // This event has two pairs, both on the process a, which is the sharing that the copy has to
    // reproduce.
    Event* e = new SetInitialStateAndProceed(3, a);
    // Read after the event is made, so the difference counts only the processes that the copy
    // creates: one, not one for each pair.
    int before = Process::mInstanceNumber;
    Event* copy = new Event(*e);
    EXPECT_EQ(Process::mInstanceNumber, before + 1);
    Tableau<StructProcessAction*> pairs = copy->ListpProcessAction();
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0]->process, pairs[1]->process);
    EXPECT_NE(pairs[0]->process, a);
    // A deep copy has methods of its own, unlike RawCopy, so each event is deleted in depth by
    // itself.
    EXPECT_NE(copy->GetMethod(15), e->GetMethod(15));
    EXPECT_EQ(copy->ClassSymbol(), 2);
    copy->DeleteInDepth();
    e->DeleteInDepth();
}

TEST_F(EventTest, TheRawCopySharesTheMethodsWhichNameTheCopy)
{
    Event* e = Execution(Discrete("D"), 3);
    Event* copy = e->RawCopy();
    EXPECT_EQ(copy->GetMethod(15), e->GetMethod(15));
    // The method is reached through the original, yet it names the copy: the object is shared and
    // RawCopy has redirected it.
    EXPECT_EQ(static_cast<EventMethod*>(e->GetMethod(15))->DescribedEvent(), copy);
    // The process itself is duplicated, and only its methods are shared with the original's
    // process.
    EXPECT_NE(copy->FirstProcess(), e->FirstProcess());
    EXPECT_EQ(copy->FirstProcess()->GetMethod(3), e->FirstProcess()->GetMethod(3));
    // As the run loop does: the original and its process go without the
    // methods, which the copy and its process hold now.
    e->DeleteProcessesIfNeeded(false);
    delete e;
    // The copy passes true where the original passed false, since it is now the last holder of the
    // methods.
    copy->DeleteProcessesIfNeeded(true);
    copy->DeleteInDepth();
}

TEST_F(EventTest, EveryMadeMethodNamesTheRawCopyWhereverItLies)
{
    // Seven predefined methods, then 33 added (ids 20 to 52): positions 0
    // to 39, the table grown several times. Some predefined ones are made
    // before the copy (asked for by id), the others stay deferred.
    Event* e = new Event(5, "many");
    // Keeps the pointers so that the check after the copy reads the very objects that existed
    // before it.
    std::vector<Method*> made;
    for (int id = 20; id <= 52; ++id) {
        Method* m = new VoidEventMethod(id, "added");
        e->AddMethod(m);
        made.push_back(m);
    }
    for (int id : {12, 14, 17})
        made.push_back(e->GetMethod(id));
    // The copy has to redirect each method already made, at whatever position in the table it
    // lies.
    Event* copy = e->RawCopy();
    for (Method* m : made)
        EXPECT_EQ(static_cast<EventMethod*>(m)->DescribedEvent(), copy) << m->ClassSymbol();
    // Methods made after the copy name it too, and so does a method added
    // to the copy's own table.
    for (int id : {11, 13, 15, 16})
        EXPECT_EQ(static_cast<EventMethod*>(copy->GetMethod(id))->DescribedEvent(), copy) << id;
    Method* extra = new VoidEventMethod(60, "extra");
    copy->AddMethod(extra);
    // A copy of a copy must redirect the methods again, including 60, which the first event never
    // had.
    Event* second = copy->RawCopy();
    for (int id : {11, 12, 20, 51, 52, 60})
        EXPECT_EQ(static_cast<EventMethod*>(second->GetMethod(id))->DescribedEvent(), second) << id;
    // Plain delete leaves the shared methods alone; only the last holder deletes them in depth,
    // otherwise they would be freed more than once.
    delete e;
    delete copy;
    second->DeleteInDepth();
}

TEST_F(EventTest, TheRawCopySharesTheMethodTableUntilOneSideChangesIt)
{
    Event* e = new Event(5, "shared");
    Event* copy = e->RawCopy();
    EXPECT_TRUE(e->SharesMethodTable());
    EXPECT_TRUE(copy->SharesMethodTable());
    // A method added to the copy is the copy's only: the original keeps its
    // seven, in order, with the same index.
    Tableau<Method*> before = e->MethodTab();
    Tableau<int> index = e->DualMethodTab();
    Method* extra = new VoidEventMethod(40, "extra");
    // Adding a method separates the two tables, so both sides stop reporting a shared one.
    copy->AddMethod(extra);
    EXPECT_FALSE(e->SharesMethodTable());
    EXPECT_FALSE(copy->SharesMethodTable());
    ASSERT_EQ(copy->MethodTab().size(), 8);
    EXPECT_EQ(copy->GetMethod(40), extra);
    ASSERT_EQ(e->MethodTab().size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(e->MethodTab()[i], before[i]);
    EXPECT_EQ(e->DualMethodTab().size(), index.size());
    // Only the tables were separated: both still point to the same method object.
    EXPECT_EQ(e->GetMethod(15), copy->GetMethod(15));
    // The shared methods go once, with the copy; the extra one with it.
    delete e;
    copy->DeleteInDepth();
}

TEST_F(EventTest, MethodsAddedBelowAndAboveThePredefinedIdsAreFoundAndIndexedFromIdZero)
{
    // The index starts at the smallest id recorded: a method with a smaller
    // id than the predefined ones moves its start, one beyond them its end.
    Event* e = new Event(5, "ids");
    Method* low = new VoidEventMethod(3, "low");
    Method* high = new VoidEventMethod(40, "high");
    Method* zero = new VoidEventMethod(0, "zero");
    // The order 3, 40, 0 first moves the start of the index down, then its end up, then the start
    // again, after other entries have been placed.
    e->AddMethod(low);
    e->AddMethod(high);
    e->AddMethod(zero);
    EXPECT_EQ(e->GetMethod(3), low);
    EXPECT_EQ(e->GetMethod(40), high);
    EXPECT_EQ(e->GetMethod(0), zero);
    Tableau<int> index = e->DualMethodTab();
    // The index covers ids 0 to 40, one entry for each, whether or not a method has that id.
    ASSERT_EQ(index.size(), 41);
    // Seven predefined methods first (12, 11, 13, 14, 15, 16, 17), then the
    // three added; every other id has no method.
    const int positions[][2] = {{12, 0}, {11, 1}, {13, 2}, {14, 3}, {15, 4}, {16, 5}, {17, 6}, {3, 7}, {40, 8}, {0, 9}};
    // -9 marks an id without a method. Ten ids have a position, so 31 entries keep this value.
    std::vector<int> expected(41, -9);
    for (const auto& p : positions)
        expected[p[0]] = p[1];
    for (int id = 0; id < 41; ++id)
        EXPECT_EQ(index[id], expected[id]) << "id " << id;
    // Reads the positions the other way: the method at each position must carry the id whose index
    // entry points there.
    for (const auto& p : positions)
        EXPECT_EQ(e->MethodTab()[p[1]]->ClassSymbol(), p[0]);
    e->DeleteInDepth();
}

TEST_F(EventTest, AShallowDeletionLeavesTheCopyItsTable)
{
    Event* e = Execution(Discrete("D"), 3);
    Event* copy = e->RawCopy();
    // Taken from the copy, because the original's own process goes before the checks below.
    Process* p = copy->FirstProcess();
    EXPECT_TRUE(p->SharesMethodTable());
    e->DeleteProcessesIfNeeded(false);
    delete e;
    // With the original gone the copy is the only holder left, so neither its table nor its
    // process's counts as shared any more.
    EXPECT_FALSE(copy->SharesMethodTable());
    EXPECT_FALSE(p->SharesMethodTable());
    EXPECT_EQ(copy->MethodTab().size(), 3);  // a DiscreteExecution holds 15, 16, 17
    // The methods must survive the deletion and still name the copy and its process, not the
    // deleted objects.
    EXPECT_EQ(static_cast<EventMethod*>(copy->GetMethod(15))->DescribedEvent(), copy);
    EXPECT_EQ(static_cast<ProcessMethod*>(p->GetMethod(3))->DescribedProcess(), p);
    copy->DeleteProcessesIfNeeded(true);
    copy->DeleteInDepth();
}

// An instance name is the class name the event had when it was numbered,
// however late it is first read: a class name changed before (and its old
// text then written over) changes nothing, and neither do the copies'.
TEST_F(EventTest, TheInstanceNameIsTheClassNameAtNumbering)
{
    // A writable array, so that the text behind the class name can be changed after the event was
    // made.
    char className[16] = "first";
    Event* e = new Event(className);
    Event* raw = e->RawCopy();
    Event* copy = new Event(*e);
    // Only the number is read here: reading InstanceName now would build the text early and leave
    // the late case untested.
    int n = e->InstanceNumber();
    e->ClassName("second");
    raw->ClassName("second");
    Event* renamed = new Event("third");
    *renamed = *copy;
    // Seven letters and the terminator fit in the 16 bytes. A name built from the caller's pointer
    // at first reading would now start with X.
    std::strcpy(className, "XXXXXXX");
    EXPECT_EQ(std::string(e->InstanceName()), "first_" + std::to_string(n));
    // The raw copy combines the original's class name at numbering with a number of its own.
    EXPECT_EQ(std::string(raw->InstanceName()), "first_" + std::to_string(raw->InstanceNumber()));
    // Assignment from the copy leaves the target's own numbering name in place, so it is still
    // "third".
    EXPECT_EQ(std::string(renamed->InstanceName()), "third_" + std::to_string(renamed->InstanceNumber()));
    EXPECT_STREQ(e->ClassName(), "second");
    // The raw copy holds the methods now.
    delete e;
    raw->DeleteInDepth();
    copy->DeleteInDepth();
    renamed->DeleteInDepth();
}

TEST_F(EventTest, LongInstanceNamesAreKeptWhole)
{
    const char* name = "an event class whose name is longer than any inline room";
    Event* e = new Event(name);
    std::string expected = std::string(name) + "_" + std::to_string(e->InstanceNumber());
    EXPECT_EQ(std::string(e->InstanceName()), expected);
    e->SetInstanceName("short");
    EXPECT_STREQ(e->InstanceName(), "short");
    // Passes the event's own stored name as the source, so the setter must not destroy that text
    // before it has used it.
    e->SetInstanceName(e->InstanceName(), 4);
    EXPECT_STREQ(e->InstanceName(), "short_4");
    EXPECT_STREQ(e->NextEventClassName(), "");
    e->SetNextEventClassName("next");
    EXPECT_STREQ(e->NextEventClassName(), "next");
    // An empty text clears the name again and reads back as "", the same as before it was set.
    e->SetNextEventClassName("");
    EXPECT_STREQ(e->NextEventClassName(), "");
    e->DeleteInDepth();
}

TEST_F(EventTest, TheLatestClockDrawsTheOccurrenceClock)
{
    Event* e = new Event("e");
    // The earliest clock has to be set first; ALatestClockWithoutEarliestIsReported covers the
    // other order.
    e->SetMinOccurrenceClockTime(10);
    // Equal bounds leave one possible value, so the draw must give 10.
    e->SetMaxOccurrenceClockTime(10);
    EXPECT_EQ(e->OccurrenceClockTime(), 10);
    // A fixed seed makes a failure repeatable.
    srand(1);
    for (int i = 0; i < 500; ++i) {
        // Each call draws again, so the loop checks 500 draws against both inclusive bounds.
        e->SetMaxOccurrenceClockTime(20);
        ASSERT_GE(e->OccurrenceClockTime(), 10);
        ASSERT_LE(e->OccurrenceClockTime(), 20);
    }
    EXPECT_EQ(e->MaxOccurrenceClockTime(), 20);
    e->DeleteInDepth();
}

TEST_F(EventDeathTest, ALatestClockWithoutEarliestIsReported)
{
    Event* e = Keep(new Event("e"));
    ZK_EXPECT_FATAL(e->SetMaxOccurrenceClockTime(20), zk_test::Banner("UnauthorizedMaxOccurenceClockTime"));
}

TEST_F(EventDeathTest, OccurrenceSettersReportTheirBadValues)
{
    Event* e = Keep(new Event("e"));
    // 100 is just above 99, the default degree; the constructor call further down checks the
    // negative side.
    ZK_EXPECT_FATAL(e->SetPriorityDegree(100), zk_test::Banner("UnexpectedPriorityDegree"));
    ZK_EXPECT_FATAL(e->SetOccurrenceProbability(1.5f), zk_test::Banner("UnexpectedProbability"));
    // The int overload takes a percentage and the float one a fraction: 101 is too large here as
    // 1.5f was above, and 29 becomes 0.29f below.
    ZK_EXPECT_FATAL(e->SetOccurrenceProbability(101), zk_test::Banner("UnexpectedProbability"));
    ZK_EXPECT_FATAL(e->SetMinDelayNextEvent(3), zk_test::Banner("UnexpectedDelayNextEvent"));
    ZK_EXPECT_FATAL(Event(short(-1), "neg"), zk_test::Banner("UnexpectedPriorityDegree"));
    e->SetOccurrenceProbability(29);
    EXPECT_EQ(e->GetOccurrenceProbability(), 0.29f);
}

TEST_F(EventDeathTest, ProcessedEntityOfAnAbsentProcessClassIsReported)
{
    Event* e = Keep(Execution(Discrete("D"), 1));
    // Class 10 is found and answers null without a report; class 77 belongs to no process of the
    // event and is fatal.
    EXPECT_EQ(e->ProcessedBasicEntity(10), nullptr);
    ZK_EXPECT_FATAL(e->ProcessedBasicEntity(77), zk_test::Banner("UnfoundProcessInEvent"));
}

TEST_F(EventTest, AnEventWithoutPairsAnswersNoFirstProcess)
{
    Event* e = new Event("e");
    // Warnings are printed only with this switch on, and it is global, so it is turned off again
    // below.
    g_ZK_TraceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] {
        EXPECT_EQ(e->FirstProcess(), nullptr);
        EXPECT_EQ(e->FirstActionLabel(), UNSPECIFIED_ACTION);
    });
    // Checks only that a warning was printed, not its wording.
    EXPECT_NE(out, "");
    g_ZK_TraceWarnings = 0;
    e->DeleteInDepth();
}

TEST_F(EventTest, ListOfPairs)
{
    Event* e = Execution(Discrete("D"), 1);
    std::string out = zk_test::CaptureStdout([&] { e->DisplayListProcessAction(); });
    // The 74 bytes run from the newline to the end of "processus", with each accented letter
    // taking one byte.
    EXPECT_EQ(out.substr(0, 74), "\n ** couples (processus action) pour l'événement \"execution d'un processus");
    // The address after "ptr=" changes from run to run, so the text is checked in pieces on either
    // side of it.
    EXPECT_NE(out.find("\n    0 : D (ptr="), std::string::npos);
    // The last seven characters are the end of the pair, so no newline follows it.
    EXPECT_EQ(out.substr(out.size() - 7), "), EXEC");
    e->DeleteInDepth();
}

} // namespace
