/*
 * Checks how operated-object and performer specifications turn candidate lists into developed
 * sets. A test builds a specification from a selector mode, a count and its candidates, runs the
 * development with the failure flag cleared first, then reads back the sets, the flag, the class
 * instance counts or the trace. Operated resources come back inside wrapper entities, while
 * performers stand in the sets themselves. A table-driven suite sets up blocks and a clock to see
 * which refused performers post an event on the agenda. The last test covers the settings that end
 * the process with a message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "activity/decision/DecisionPosting.h"
#include "activity/decision/Operation.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/LayerTeardown.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/InstructionSets.h"
#include "activity/resources/OperatedObject.h"
#include "activity/resources/ResourceKinds.h"
#include "activity/resources/ResourceSet.h"
#include "activity/resources/SingleResource.h"
#include "activity/resources/Specifications.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/MetaClass.h"
#include "support/AgendaWalk.h"
#include "support/DecisionWorld.h"
#include "support/PlanWorld.h"
#include "support/Report.h"
#include "support/Traced.h"

namespace {

using zk_test::PlanWorld;
using Names = std::vector<std::vector<std::string>>;

// The names of what the elements of each developed set stand for (their
// resource entity, else themselves).
Names Developed(Entity* spec)
{
    // A null list and an empty one both give an empty result, so comparing with Names{} does not
    // tell them apart.
    Names names;
    Tableau<BasicEntity*>* sets = spec->GetEntityTabVarValue(ZA_DEVELOPPED_LIST);
    for (int i = 0; sets != nullptr && i < sets->size(); ++i) {
        names.emplace_back();
        for (int j = 0; j < (*sets)[i]->GetNumberOfElements(); ++j) {
            auto* e = static_cast<Entity*>((*sets)[i]->GetElement(j));
            // Attribute 89 of an operated object holds the resource it stands for. When it is
            // null, or when the element is not an operated object, as with performers, the
            // element's own name is taken.
            BasicEntity* r = C_IsKind(e, C_KIND_OPERATED_OBJECT) ? e->GetBasicEntityConstValue(89) : nullptr;
            names.back().push_back((r != nullptr ? r : e)->InstanceName());
        }
    }
    return names;
}

// Reads how many instances the class counts now. Tests take it before and after a development to
// see whether entities were made or deleted.
int Instances(int classId) { return GetMetaClass(classId)->InstanceNumber(); }

class SpecificationDevelopments : public ::testing::Test {
protected:
    PlanWorld world;
    // Operated-object developments run on behalf of this activity; performer developments take an
    // instruction set instead.
    PrimitiveActivity* activity = PlanWorld::New<PrimitiveActivity>("a");

    template <class R>
    static R* Named(const char* name)
    {
        auto* r = new R();
        r->SetInstanceName(name);
        return r;
    }
    // Attribute 156 is the stored availability status: 0 takes the resource out of the screening,
    // and setting it back to 1 makes it eligible again.
    static void Unavailable(BasicEntity* r) { static_cast<Entity*>(r)->SetIntValue(156, 0); }
    // With attribute 68 at 0, a performer development that examines the resource and finds it
    // unavailable deletes it, so the pointer must not be used after that.
    static void NotPermanent(BasicEntity* r) { static_cast<Entity*>(r)->SetIntConstValue(68, 0); }

    // Candidates are added in the order given. That order matters, because it shows in the
    // developed sets and decides which performers a scan reaches before it stops.
    template <class S>
    static S* Spec(int mode, int n, std::initializer_list<BasicEntity*> candidates, int continuation = NEW_ENTITIES)
    {
        auto* s = new S();
        s->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
        s->SetIntConstValue(ZA_SELECTOR_FCT_ARG, n);
        s->SetIntConstValue(ZA_CONTINUATION_MODE, continuation);
        for (BasicEntity* c : candidates)
            s->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, c);
        return s;
    }
    void Develop(OperatedObjectSpecification* s)
    {
        // The same specification is often developed twice in a test. Clearing the flag first makes
        // Failed report on the latest run and not on an earlier one.
        s->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
        s->Develop(activity, nullptr);
    }
    static void Develop(PerformerSpecification* s, SingleInstructionSet* single)
    {
        s->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
        s->Develop(single);
    }
    static int Failed(Entity* s) { return s->GetIntConstValue(ZA_DEVELOPMENT_FAILURE); }
};

// --- operated objects ------------------------------------------------------------------------

TEST_F(SpecificationDevelopments, OperatedResourcesAreScreenedAndWrappedByMode)
{
    BasicEntity* a = Named<SingleTool>("a");
    BasicEntity* b = Named<SingleTool>("b");
    BasicEntity* c = Named<SingleTool>("c");
    struct Case {
        const char* name;
        int mode;
        int n;
        Names sets;
    };
    // The unavailable tool stands between two available ones, so ALL has already met a when it
    // fails, and the other modes must step over b to reach c.
    Unavailable(b);
    // With b out, a and c remain. ANYONE with 2 has one possible pair, ANYONE with 3 cannot be
    // met, MAX takes both whatever its count of 1, and DISJ gives one set per remaining tool.
    const Case cases[] = {
        {"ANYONE over the available", ANYONE, 2, {{"a", "c"}}},
        {"ANYONE above the available", ANYONE, 3, {}},
        {"MAX", MAX, 1, {{"a", "c"}}},
        {"ALL stops at b", ALL, 1, {}},
        {"DISJ", DISJ, 1, {{"a"}, {"c"}}},
        {"SETS", SETS, 2, {{"a", "c"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* s = Spec<OperatedObjectSpecification>(k.mode, k.n, {a, b, c});
        Develop(s);
        EXPECT_EQ(Developed(s), k.sets);
        // No expected set means an expected failure, so the table needs no separate column for the
        // flag.
        EXPECT_EQ(Failed(s), k.sets.empty() ? 1 : 0);
    }
    // ALL with every candidate available.
    static_cast<Entity*>(b)->SetIntValue(156, 1);
    auto* all = Spec<OperatedObjectSpecification>(ALL, 1, {a, b, c});
    Develop(all);
    EXPECT_EQ(Developed(all), (Names{{"a", "b", "c"}}));
    // A candidate passed over for its anonymous attribute fails ALL.
    auto* marked = static_cast<Entity*>(c);
    // The tool is given the descriptor first, so that there is an attribute for the value -99 to
    // be stored in.
    marked->AddVariableDescriptor(new AnonymousIntAttribute());
    marked->SetIntValue(Z_ANONYMOUS_INT_ATTRIBUTE, -99);
    // The specification that has just succeeded is developed again, so the empty list below also
    // shows that the set of the earlier success is gone.
    Develop(all);
    EXPECT_EQ(Developed(all), Names{});
    EXPECT_EQ(Failed(all), 1);
}

TEST_F(SpecificationDevelopments, OtherEntitiesAreNeverScreenedAndKeepTheirWrappers)
{
    Entity* x = PlanWorld::Make({2}, "x");
    Entity* y = PlanWorld::Make({2}, "y");
    auto* s = Spec<OperatedObjectSpecification>(ANYONE, 1, {x, y});
    Develop(s);
    EXPECT_EQ(Developed(s), (Names{{"x"}, {"y"}}));
    // The first wrapper is remembered so that the second development can be checked for reuse.
    // Plain entities keep their wrapper, whereas wrappers of resources are made anew at each
    // development.
    BasicEntity* wrapperOfX = (*s->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))[0]->GetElement(0);
    EXPECT_EQ(wrapperOfX->ClassId(), 109);
    // An unchanged count after the second run means that no extra wrapper was made for x or y.
    int wrappers = Instances(109);
    Develop(s);
    EXPECT_EQ(Developed(s), (Names{{"x"}, {"y"}}));
    EXPECT_EQ((*s->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))[0]->GetElement(0), wrapperOfX);
    EXPECT_EQ(Instances(109), wrappers);
    // x and y are the test's: plain entities have no instance table.
    delete x;
    delete y;
}

// Operated resources copied and destroyed while f runs, from the "-M"
// trace.
std::pair<int, int> MadeAndDestroyed(const std::function<void()>& f)
{
    // The counts come from the captured trace text. The newline that opens both patterns ties a
    // match to the start of a line, and \xE9 is the Latin-1 byte of the accented letter, so the
    // trace must match byte for byte.
    std::string out = zk_test::CaptureTraced(f);
    return {zk_test::Occurrences(out, "\n++copy construction de operatedResource "),
            zk_test::Occurrences(out, "\n-Destruction de l'entit\xE9 basique operatedResource_")};
}

TEST_F(SpecificationDevelopments, RepeatedDevelopmentsOfResourcesLeaveNoWrapperBehind)
{
    BasicEntity* a = Named<SingleTool>("a");
    BasicEntity* b = Named<SingleTool>("b");
    auto* s = Spec<OperatedObjectSpecification>(DISJ, 1, {a, b});
    // This run stays outside the count. Its two wrappers are the first ones that the counted runs
    // destroy, which is why made and destroyed come out equal.
    Develop(s);
    auto counts = MadeAndDestroyed([&] {
        for (int i = 0; i < 3; ++i)
            Develop(s);
    });
    // Three runs with two wrappers each make 6, and each run destroys the two of the run before
    // it, which makes 6 as well.
    EXPECT_EQ(counts.first, 6);
    EXPECT_EQ(counts.second, 6);
    BasicEntity* now = (*s->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))[0]->GetElement(0);
    EXPECT_EQ(now->ClassId(), 108);
    EXPECT_EQ(static_cast<Entity*>(now)->GetBasicEntityConstValue(89), a);
    // A wrapper still held elsewhere (an installed alternative) stays.
    auto* installed = new AllocatedOperatedObjectSet();
    // Membership in a second set is what keeps the wrapper alive when the developed list lets go
    // of it.
    installed->AddElement(now);
    counts = MadeAndDestroyed([&] { Develop(s); });
    // Two new wrappers are made for a and b, but of the two old ones just the wrapper of b is
    // destroyed, since the one of a is still held.
    EXPECT_EQ(counts.first, 2);
    EXPECT_EQ(counts.second, 1);
    EXPECT_EQ(installed->GetElement(0), now);
}

TEST_F(SpecificationDevelopments, AFailedContinuationLeavesNoSet)
{
    BasicEntity* a = Named<SingleTool>("a");
    BasicEntity* b = Named<SingleTool>("b");
    auto* s = Spec<OperatedObjectSpecification>(ANYONE, 2, {a, b}, SAME_PREVIOUS_ENTITIES);
    Develop(s);
    EXPECT_EQ(Developed(s), (Names{{"a", "b"}}));
    Develop(s); // screened again
    EXPECT_EQ(Developed(s), (Names{{"a", "b"}}));
    // One tool is left where the count asks for 2, so the screening fails. The set of the previous
    // run is dropped with it, unlike with performers, whose previous sets stay.
    Unavailable(a);
    Develop(s);
    EXPECT_EQ(Failed(s), 1);
    EXPECT_EQ(Developed(s), Names{});
}

TEST_F(SpecificationDevelopments, TheListToOperateAnswersTheCurrentObject)
{
    auto* s = new OperatedObjectSpecification();
    // An empty list to operate has no current object, and a null operation is accepted here.
    EXPECT_EQ(s->CurrentOperatedObject(nullptr), nullptr);
    EXPECT_EQ(s->GetOperatedObjectList(), s->GetEntityTabVarValue(ZA_LIST_TO_OPERATE));
    auto* done = Named<OperatedResource>("done");
    auto* next = Named<OperatedResource>("next");
    auto* op = new Operation();
    // Marking done as fully operated by op makes the search pass over it, so the next object in
    // the list is the answer.
    done->AddFullyOperatedBy(op);
    s->AddEntityValueElement(ZA_LIST_TO_OPERATE, done);
    s->AddEntityValueElement(ZA_LIST_TO_OPERATE, next);
    EXPECT_EQ(s->CurrentOperatedObject(op), next);
    // Looking for the current object removes nothing: the object already operated stays in the
    // list.
    EXPECT_EQ(s->GetOperatedObjectList()->size(), 2);
}

// --- performers --------------------------------------------------------------------------------

TEST_F(SpecificationDevelopments, PerformersAreScannedFromTheLastAndAllStopsAtTheFirstUnavailable)
{
    auto* single = new SinglePrimitiveInstructionSet();
    BasicEntity* p1 = Named<SingleWorker>("p1");
    BasicEntity* p2 = Named<SingleWorker>("p2");
    BasicEntity* p3 = Named<SingleWorker>("p3");
    // p1 and p2 are both unavailable and non-permanent, so whichever is examined gets deleted. The
    // count afterwards tells how far the scan went: p3 passes, p2 stops it, p1 is not reached.
    Unavailable(p1);
    NotPermanent(p1);
    Unavailable(p2);
    NotPermanent(p2);
    int workers = Instances(p1->ClassId());
    auto* all = Spec<PerformerSpecification>(ALL, 1, {p1, p2, p3});
    Develop(all, single);
    EXPECT_EQ(Failed(all), 1);
    EXPECT_EQ(Developed(all), Names{});
    // p2 was met and deleted; p1, before it, was never examined.
    EXPECT_EQ(Instances(p1->ClassId()), workers - 1);
    EXPECT_EQ(p1->InstanceName(), std::string("p1"));

    // Not ALL: the unavailable non-permanent one is deleted, the
    // development succeeds.
    BasicEntity* p4 = Named<SingleWorker>("p4");
    // ALL failed on an unavailable performer, but DISJ leaves it out and goes on with p3 and p4.
    // From here on p1 is deleted and must not be used.
    auto* disj = Spec<PerformerSpecification>(DISJ, 1, {p1, p3, p4});
    Develop(disj, single);
    EXPECT_EQ(Developed(disj), (Names{{"p3"}, {"p4"}}));
    // Making p4 brought the count back to workers, and the deletion of p1 lowers it by one again.
    EXPECT_EQ(Instances(p3->ClassId()), workers - 1);

    // The single's exclusions are never candidates; SETS and ANYONE.
    single->AddEntityValueElement(92, p4);
    // With p4 excluded, p3 alone is left for a count of 2, so the development fails.
    auto* anyone = Spec<PerformerSpecification>(ANYONE, 2, {p3, p4});
    Develop(anyone, single);
    EXPECT_EQ(Failed(anyone), 1);
    BasicEntity* p5 = Named<SingleWorker>("p5");
    // p3 and p5 remain and are of the same class. SETS gives one set per way to split the count
    // among classes, not one per candidate, so the first worker stands for both.
    auto* sets = Spec<PerformerSpecification>(SETS, 1, {p3, p4, p5});
    Develop(sets, single);
    EXPECT_EQ(Developed(sets), (Names{{"p3"}}));
}

TEST_F(SpecificationDevelopments, PerformerContinuationsScreenThePreviousSets)
{
    auto* single = new SinglePrimitiveInstructionSet();
    BasicEntity* p1 = Named<SingleWorker>("p1");
    BasicEntity* p2 = Named<SingleWorker>("p2");
    auto* exact = Spec<PerformerSpecification>(DISJ, 1, {p1, p2}, EXACTLY_SAME);
    Develop(exact, single);
    // The list is copied by value, because the next development works on the same list and a
    // pointer to it would compare it with itself.
    Tableau<BasicEntity*> before = *exact->GetEntityTabVarValue(ZA_DEVELOPPED_LIST);
    int sets = Instances(56);
    // EXACTLY_SAME must leave the very same set objects in place, so both the pointers and the
    // instance count have to be unchanged.
    Develop(exact, single);
    EXPECT_TRUE(exact->GetEntityTabVarValue(ZA_DEVELOPPED_LIST)->sameElements(before));
    EXPECT_EQ(Instances(56), sets);

    // An excluded performer leaves the previous sets even when the
    // screening then fails; the sets stay.
    auto* previous = Spec<PerformerSpecification>(ANYONE, 2, {p1, p2}, SAME_PREVIOUS_ENTITIES);
    Develop(previous, single);
    EXPECT_EQ(Developed(previous), (Names{{"p1", "p2"}}));
    // p1 is taken out as excluded and p2 then fails the screening as unavailable. The previous set
    // {p1, p2} is therefore left as {p2}, with the failure flag at 1.
    single->AddEntityValueElement(92, p1);
    Unavailable(p2);
    Develop(previous, single);
    EXPECT_EQ(Failed(previous), 1);
    EXPECT_EQ(Developed(previous), (Names{{"p2"}}));
    // Available again: the screened sets take the place of the previous.
    static_cast<Entity*>(p2)->SetIntValue(156, 1);
    // Kept for its address alone: the next development replaces this set, so it must not be read
    // through this pointer afterwards.
    BasicEntity* old = (*previous->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))[0];
    Develop(previous, single);
    // The count of 2 is not applied again in a continuation: p2 alone is enough for success.
    EXPECT_EQ(Failed(previous), 0);
    EXPECT_EQ(Developed(previous), (Names{{"p2"}}));
    EXPECT_NE((*previous->GetEntityTabVarValue(ZA_DEVELOPPED_LIST))[0], old);
}

// --- performers held back by their state ----------------------------------------------------

// How a candidate performer stands at the clock (3 unless a case says
// otherwise): available, refused by a state constraint alone, refused by its
// time window (8 to 17) and by its state, or marked unavailable (and refused
// by its state).
enum PerformerStanding { AVAILABLE, STATE_REFUSED, TIME_REFUSED, STATUS_ZERO };

// Answering false refuses the performer. The argument is ignored, so the refusal does not depend
// on the clock or on the performer.
bool StateRefuses(EntityMethod*) { return false; }

// Where the performer stands: in the first block's pool, the second's, or
// in none.
enum PerformerPlace { FIRST_BLOCK, SECOND_BLOCK, NO_BLOCK };

struct PerformerCandidate {
    PerformerStanding standing;
    PerformerPlace place;
};

struct StateRefusalCase {
    // Also used as the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    int mode;
    std::vector<PerformerCandidate> candidates;
    bool pendingForFirstBlock; // a make-instruction-list event of the block is on the agenda at 4
    // The make-instruction-list events at 4 afterwards, in agenda order: the
    // block served and the process class (3 ordinary, 4 second kind). The
    // scan runs from the last candidate, and a tied event goes after the
    // one already there.
    std::vector<std::pair<std::string, int>> events;
    // Empty also means that the development is expected to fail.
    Names developed;
    int clock = 3; // the clock of the development; the events are at the next one
};

// In the case with two blocks, p1 of the second block is scanned first, so "second" comes before
// "block". In the case with an event already there, the process class stays 3, which shows that
// the earlier event was kept and not replaced by one of class 4.
const StateRefusalCase kStateRefusalCases[] = {
    {"AStateRefusalMakesTheBlockDecideAgainAtTheNextClock", DISJ,
     {{STATE_REFUSED, FIRST_BLOCK}, {AVAILABLE, FIRST_BLOCK}}, false, {{"block", 4}}, {{"p1"}}},
    {"ATimeRefusalPostsNothing", DISJ, {{TIME_REFUSED, FIRST_BLOCK}, {AVAILABLE, FIRST_BLOCK}}, false, {}, {{"p1"}}},
    {"AnUnavailableStatusPostsNothing", DISJ, {{STATUS_ZERO, FIRST_BLOCK}}, false, {}, {}},
    {"TwoStateRefusalsOfOneBlockPostOneEvent", MAX, {{STATE_REFUSED, FIRST_BLOCK}, {STATE_REFUSED, FIRST_BLOCK}},
     false, {{"block", 4}}, {}},
    {"StateRefusalsOfTwoBlocksPostOneEventEach", DISJ,
     {{STATE_REFUSED, FIRST_BLOCK}, {STATE_REFUSED, SECOND_BLOCK}}, false, {{"second", 4}, {"block", 4}}, {}},
    {"APerformerOfNoBlockPostsNothing", DISJ, {{STATE_REFUSED, NO_BLOCK}}, false, {}, {}},
    {"AnEventAlreadyThereIsNotDoubled", DISJ, {{STATE_REFUSED, FIRST_BLOCK}}, true, {{"block", 3}}, {}},
    // The largest clock has no next clock.
    {"AtTheLargestClockNothingIsPosted", DISJ, {{STATE_REFUSED, FIRST_BLOCK}}, false, {}, {}, Z_INTMAX},
};

class PerformerStateRefusals : public ::testing::TestWithParam<StateRefusalCase> {};

TEST_P(PerformerStateRefusals, PostAtTheNextClockOncePerBlock)
{
    const StateRefusalCase& c = GetParam();
    zk_test::DecisionWorld world;
    ActivitiesResourcesBlock* second = world.AddBlock(PlanWorld::New<PrimitiveActivity>("plan2"), "second");
    // Set before the development, because the time window is judged at this clock and events are
    // posted at the next one.
    pCurrentSim->Clock(c.clock);
    auto* hours = new TimeAvailabilityConstraint();
    // The window runs from 8 to 17, so a clock of 3 falls outside it.
    hours->AddIntDomainValueElement(Z_TIME_DOMAIN_ATTRIBUTE, 8, 17);
    auto* refusal = new StateAvailabilityConstraint();
    refusal->AssignBody(130, StateRefuses);

    auto* spec = new PerformerSpecification();
    spec->SetIntConstValue(ZA_SELECTOR_FCT_ID, c.mode);
    spec->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
    for (int i = 0; i < static_cast<int>(c.candidates.size()); ++i) {
        auto* p = new SingleWorker();
        p->SetInstanceName(i == 0 ? "p0" : "p1");
        PerformerCandidate candidate = c.candidates[i];
        // The state constraint goes on each candidate that is not available, including those
        // refused by time or status. Those cases thus show that a state refusal posts an event
        // just when nothing else holds the performer back.
        if (candidate.standing != AVAILABLE)
            p->AddEntityValueElement(100, refusal);
        if (candidate.standing == TIME_REFUSED)
            p->SetEntityConstValue(105, hours);
        if (candidate.standing == STATUS_ZERO)
            p->SetIntValue(156, 0);
        if (candidate.place == FIRST_BLOCK)
            world.pool->AddElement(p);
        else if (candidate.place == SECOND_BLOCK)
            static_cast<Entity*>(second->Pool())->AddElement(p);
        spec->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, p);
    }
    // Clock 4 is the one after the default 3, so this event lies exactly where the development
    // would post its own.
    if (c.pendingForFirstBlock)
        PostMakeInstructionListEvent(4, world.block, 0);

    auto* single = new SinglePrimitiveInstructionSet();
    spec->SetIntConstValue(ZA_DEVELOPMENT_FAILURE, 0);
    spec->Develop(single);

    std::vector<std::pair<std::string, int>> events;
    for (Event* e : zk_test::AgendaEvents()) {
        EXPECT_EQ(e->ClassSymbol(), 12);
        // The clock is widened before 1 is added, since at Z_INTMAX the sum would overflow an int.
        EXPECT_EQ(e->OccurrenceClockTime(), static_cast<long long>(c.clock) + 1);
        events.emplace_back(e->FirstProcess()->ProcessedBasicEntity()->InstanceName(), e->FirstProcess()->ClassSymbol());
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(Developed(spec), c.developed);
    EXPECT_EQ(spec->GetIntConstValue(ZA_DEVELOPMENT_FAILURE), c.developed.empty() ? 1 : 0);
    // The agenda outlives the local world, so its events are removed before the blocks they name
    // go away and before the next case reads it.
    zk_test::ClearAgenda();
}

INSTANTIATE_TEST_SUITE_P(SpecificationDevelopments, PerformerStateRefusals, ::testing::ValuesIn(kStateRefusalCases),
                         [](const ::testing::TestParamInfo<StateRefusalCase>& info) { return info.param.name; });

using SpecificationDevelopmentsDeathTest = SpecificationDevelopments;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is what the alias
// of the fixture is for.
TEST_F(SpecificationDevelopmentsDeathTest, UnsupportedCasesEndTheProcess)
{
    auto* single = new SinglePrimitiveInstructionSet();
    auto* first = Spec<PerformerSpecification>(ANYONE, 1, {}, SAME_FIRST_ENTITIES);
    first->SetInstanceName("first");
    char line[160];
    // The message prints the low 32 bits of the specification's address, so the expected text can
    // be built only at run time.
    snprintf(line, sizeof line,
             "\n!!! Dans (PerfSpec %x ('first'))::DEVELOP, usage du cas SAME_FIRST_ENTITIES, non cod\xE9.\n",
             Low32(first));
    ZK_EXPECT_FATAL(Develop(first, single), line);

    BasicEntity* a = Named<SingleTool>("a");
    auto* zero = Spec<OperatedObjectSpecification>(0, 1, {a});
    zero->SetInstanceName("zero");
    // The literal is cut after \xE9 because a hex escape takes in all the hex digits that follow,
    // and the next letter, e, is one.
    ZK_EXPECT_FATAL(Develop(zero),
                    "\n!! Valeur '0' non g\xE9r\xE9" "e, pour le descripteur SELECTOR_FCT_ID de 'zero' !!!\n");

    // The specification and its tool are valid here. What ends the process is the transfer
    // activity, which has no transfer information.
    auto* transfer = PlanWorld::New<TransferActivity>("t");
    auto* objects = Spec<OperatedObjectSpecification>(ANYONE, 1, {a});
    ZK_EXPECT_FATAL(objects->Develop(transfer, nullptr),
                    "\n!!! Activit\xE9 de transfert 't'\nsans valeur pour l'attribut TRANSFER_INFORMATION_ATTRIBUTE.\n");
}

} // namespace
