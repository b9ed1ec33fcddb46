// Validation of a change of situation: the already-true answers, the loop
// guard, the chain of askers, the close refusal of a relation kept going,
// and the clean-ups between passes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "activity/plans/PlanDynamics.h"
#include "activity/registry/LayerOptions.h"
#include "kernel/engine/Simulation.h"
#include "support/LayerReporterCases.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

namespace validation_chain_test {

using zk_test::PlanWorld;

// Gives the activity's own table, not a copy: the tests push askers straight into it and read back
// what a validation or a clean-up left there.
Tableau<BasicEntity*>* ChainOf(Activity* a) { return a->GetEntityTabVarValue(ZA_VALIDATION_FROM); }

// The asker differs from the activity and comes from above, so a computed validation would have
// recorded it. The unset request and direction (-9), the null origin and the empty chain show that
// the early answer returns before anything is recorded. The cached answer stays 0 as well: the yes
// comes from the situation itself.
TEST(ValidationChain, AnActivityInCourseIsValidatedOpenAtOnce)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* from = PlanWorld::New<PrimitiveActivity>("from");
    a->SetIntVarValue(ZA_SITUATION, IN_COURSE);
    EXPECT_TRUE(a->ValidateOpen(FROM_UP, from));
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), -9);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_DIRECTION), -9);
    EXPECT_EQ(a->GetEntityVarValue(ZA_LAST_VALIDATION_ORIGINE), nullptr);
    EXPECT_TRUE(ChainOf(a)->empty());
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 0);
}

TEST(ValidationChain, AlreadyTrueAnswersByTheirSituations)
{
    PlanWorld w;
    // The three flags tell which question is answered at once from the situation, not which
    // answers are true: an OPEN activity can also be validated closed, but only by computing it.
    struct Case {
        C_StateId situation;
        bool waiting, open, closed;
    };
    const Case cases[] = {
        {WAITING, true, false, false}, {OPEN, false, true, false},   {IN_COURSE, false, true, false},
        {CLOSED, false, false, true},  {CANCELLED, false, false, true},
    };
    for (const Case& c : cases) {
        // A fresh activity for each case, asked each question once. A closing validated earlier is
        // answered from the cache with the same "already" text, so asking an OPEN activity twice
        // would blur the two.
        PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
        a->SetIntVarValue(ZA_SITUATION, c.situation);
        std::string out = zk_test::CaptureStdout([&] {
            // Raised by hand, since no UpdateStatus runs here to set it from the log window, and
            // lowered again inside the capture so that later validations stay silent.
            g_ZA_logUPS = 1;
            a->ValidateWaiting(FROM_THIS, a);
            a->ValidateOpen(FROM_THIS, a);
            a->ValidateClosed(FROM_THIS, a);
            g_ZA_logUPS = 0;
        });
        EXPECT_EQ(out.find("ValidateWaiting de a -> true (already WAITING)") != std::string::npos, c.waiting)
            << c.situation;
        EXPECT_EQ(out.find("ValidateOpen de a -> true (already OPEN or IN_COURSE)") != std::string::npos, c.open)
            << c.situation;
        EXPECT_EQ(out.find("ValidateClosed de a -> true (already CLOSED or CANCELLED)") != std::string::npos,
                  c.closed)
            << c.situation;
    }
}

// No clean-up runs between the two calls, and that makes the second one a repeat: the request,
// direction and origin recorded by the first are still there and match. The repeat only adds a
// warning; the answer is still worked out afresh and is again no.
TEST(ValidationChain, ARefusedClosingAskedTwiceWarnsAndIsComputedAgain)
{
    PlanWorld w;
    PrimitiveActivity* n = PlanWorld::New<PrimitiveActivity>("n");
    // A primitive that is only WAITING has not opened, so its closing is refused.
    n->SetIntVarValue(ZA_SITUATION, WAITING);
    gTraceActivityWarnings = 1;
    g_ZA_logUPS = 1;
    std::string first = zk_test::CaptureStdout([&] { EXPECT_FALSE(n->ValidateClosed(FROM_THIS, n)); });
    std::string second = zk_test::CaptureStdout([&] { EXPECT_FALSE(n->ValidateClosed(FROM_THIS, n)); });
    g_ZA_logUPS = 0;
    gTraceActivityWarnings = 0;
    const std::string warning = "revient sur la m\xc3\xaame question, au niveau de l'activit\xc3\xa9 'n'.";
    EXPECT_EQ(first.find(warning), std::string::npos);
    EXPECT_NE(second.find(warning), std::string::npos);
    EXPECT_NE(second.find("Test : CLOSED    Direction : this    Origine : n"), std::string::npos);
    // Computed again: the general precondition is asked a second time.
    EXPECT_NE(first.find("(n " + zk_test::Hex32(n) + ")::CheckClosedGeneralPrecondition"), std::string::npos);
    EXPECT_NE(second.find("(n " + zk_test::Hex32(n) + ")::CheckClosedGeneralPrecondition"), std::string::npos);
    EXPECT_NE(second.find("\n\tValidateClosed de n -> 0"), std::string::npos);
    // A refusal leaves the cache at 0, the same value as "never asked". Only a yes is kept, which
    // is why the second call had to compute again.
    EXPECT_EQ(n->GetIntVarValue(ZA_IS_CLOSED_VALID), 0);
}

// The situation is still OPEN at the second call, so the quick answer can only come from the
// cached 1. Comparing the whole output shows that no precondition was evaluated on the way.
TEST(ValidationChain, AValidatedClosingIsCachedAndNotComputedAgain)
{
    PlanWorld w;
    PrimitiveActivity* n = PlanWorld::New<PrimitiveActivity>("n");
    n->SetIntVarValue(ZA_SITUATION, OPEN);
    EXPECT_TRUE(n->ValidateClosed(FROM_THIS, n));
    EXPECT_EQ(n->GetIntVarValue(ZA_IS_CLOSED_VALID), 1);
    g_ZA_logUPS = 1;
    std::string again = zk_test::CaptureStdout([&] { EXPECT_TRUE(n->ValidateClosed(FROM_THIS, n)); });
    g_ZA_logUPS = 0;
    EXPECT_EQ(again, "\n\tValidateClosed de n -> true (already CLOSED or CANCELLED)");
}

TEST(ValidationChain, AnActivityTheModelKeepsGoingIsNeverValidatedClosed)
{
    PlanWorld w;
    struct Case {
        int toContinue;
        bool expected;
    };
    // Unset (-9) and 0 both leave the closing free; the refusal starts at 1.
    for (Case c : {Case{-9, true}, Case{0, true}, Case{1, false}}) {
        PrimitiveActivity* n = PlanWorld::New<PrimitiveActivity>("n");
        n->SetIntVarValue(ZA_SITUATION, OPEN);
        n->SetIntVarValue(ZA_DYNAMIC_ACTIVITY_TO_CONTINUE, c.toContinue);
        EXPECT_EQ(n->ValidateClosed(FROM_THIS, n), c.expected) << c.toContinue;
        // Asked directly, the general precondition gives the same answer, so the refusal already
        // arises there, before any question to sons or mothers matters.
        EXPECT_EQ(n->CheckClosedGeneralPrecondition(), c.toContinue < 1) << c.toContinue;
    }
}

TEST(ValidationChain, TheChainTakesTheAskerAndItsOwnChain)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    PrimitiveActivity* c = PlanWorld::New<PrimitiveActivity>("c");
    // b's chain is c, a before b asks a. a then takes b first and c after it, and leaves itself
    // out; it is also taken out of b's chain, which shrinks to c. Without that, a and b would each
    // stand in the other's chain. Asking a question therefore also changes the asker's chain.
    ChainOf(b)->push_back(c);
    ChainOf(b)->push_back(a);
    EXPECT_TRUE(a->ValidateWaiting(FROM_UP, b));
    // Asserted rather than expected, because the entries are indexed just below.
    ASSERT_EQ(ChainOf(a)->size(), 2);
    EXPECT_EQ((*ChainOf(a))[0], b);
    EXPECT_EQ((*ChainOf(a))[1], c);
    ASSERT_EQ(ChainOf(b)->size(), 1);
    EXPECT_EQ((*ChainOf(b))[0], c);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), WAITING);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_DIRECTION), FROM_UP);
    EXPECT_EQ(a->GetEntityVarValue(ZA_LAST_VALIDATION_ORIGINE), b);
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_WAITING_VALID), 1);
    // Asked by itself, nothing is chained.
    PrimitiveActivity* d = PlanWorld::New<PrimitiveActivity>("d");
    EXPECT_TRUE(d->ValidateWaiting(FROM_THIS, d));
    EXPECT_TRUE(ChainOf(d)->empty());
}

// Each activity once, in the order it first came: a chain taken again, or
// one sharing entries with this one, adds only what is new. Long chains
// (from 16 entries) answer through their index, which follows the entries
// taken out and the chain emptied, and a chain written in place.
TEST(ValidationChain, TheChainHoldsEachAskerOnce)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    PrimitiveActivity* c = PlanWorld::New<PrimitiveActivity>("c");
    PrimitiveActivity* d = PlanWorld::New<PrimitiveActivity>("d");
    // c is already in a's chain when b asks. b is appended, c keeps its first place and d follows,
    // giving c, b, d; the second asking finds all three present and adds nothing.
    ChainOf(a)->push_back(c);
    ChainOf(b)->push_back(c);
    ChainOf(b)->push_back(d);
    // A primitive that is not open refuses its closing, which is computed
    // again each time it is asked.
    EXPECT_FALSE(a->ValidateClosed(FROM_UP, b));
    EXPECT_FALSE(a->ValidateClosed(FROM_UP, b));
    ASSERT_EQ(ChainOf(a)->size(), 3);
    EXPECT_EQ((*ChainOf(a))[0], c);
    EXPECT_EQ((*ChainOf(a))[1], b);
    EXPECT_EQ((*ChainOf(a))[2], d);

    // A long chain.
    std::vector<PrimitiveActivity*> askers;
    // Forty more entries take the chain well past the 16 from which the index answers. b's chain
    // then holds c, d and the forty, so a ends with b and those 42, which makes 43.
    for (int i = 0; i < 40; ++i) {
        askers.push_back(PlanWorld::New<PrimitiveActivity>(("s" + std::to_string(i)).c_str()));
        ChainOf(b)->push_back(askers.back());
    }
    EXPECT_FALSE(a->ValidateClosed(FROM_UP, b));
    EXPECT_FALSE(a->ValidateClosed(FROM_UP, b));
    ASSERT_EQ(ChainOf(a)->size(), 43);
    for (PrimitiveActivity* s : askers)
        EXPECT_TRUE(a->ValidationChainHolds(s));
    PrimitiveActivity* stranger = PlanWorld::New<PrimitiveActivity>("stranger");
    EXPECT_FALSE(a->ValidationChainHolds(stranger));
    // The index has to forget the entry together with the table: 43 becomes 42, and the lookup
    // must answer no at once.
    a->RemoveFromValidationFromChain(askers[7]);
    EXPECT_FALSE(a->ValidationChainHolds(askers[7]));
    EXPECT_EQ(ChainOf(a)->size(), 42);
    // Written past the chain's own methods, and it brings the size back to 43, the size before the
    // removal. The lookup must still find the newcomer.
    ChainOf(a)->push_back(stranger);
    EXPECT_TRUE(a->ValidationChainHolds(stranger));
    a->CleanLocalValidationAttributes();
    EXPECT_TRUE(ChainOf(a)->empty());
    EXPECT_FALSE(a->ValidationChainHolds(b));
}

// The earliest begin is inclusive: with 5, the clock 4 refuses and 5 accepts. No clean-up is
// needed between the two calls, because the refusal was not cached and the second call looks at
// the clock again.
TEST(ValidationChain, OpenNeedsTheOpenConditionAndWaiting)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    a->SetIntVarValue(ZA_MIN_BEG_DATE, 5);
    a->SetIntVarValue(ZA_SITUATION, WAITING);
    pCurrentSim->Clock(4);
    EXPECT_FALSE(a->ValidateOpen(FROM_THIS, a));
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 0);
    pCurrentSim->Clock(5);
    EXPECT_TRUE(a->ValidateOpen(FROM_THIS, a));
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 1);
    // A sleeping activity is validated open through its validation as
    // waiting.
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    EXPECT_TRUE(b->CheckOpenGeneralPrecondition(FROM_THIS, b));
    // The precondition asked for the waiting validation itself, and its yes stays cached on the
    // activity.
    EXPECT_EQ(b->GetIntVarValue(ZA_IS_WAITING_VALID), 1);
}

TEST(ValidationChain, AWaitingRelationWhoseSonsAreAllCancelledMayClose)
{
    PlanWorld w;
    PrimitiveActivity* s0 = PlanWorld::New<PrimitiveActivity>("s0");
    PrimitiveActivity* s1 = PlanWorld::New<PrimitiveActivity>("s1");
    ActivityConjunction* r = PlanWorld::Holding<ActivityConjunction>("r", {s0, s1});
    r->SetIntVarValue(ZA_SITUATION, WAITING);
    s0->SetIntVarValue(ZA_SITUATION, CANCELLED);
    // One cancelled son is not enough: s1 is still asleep, so the relation may yet have something
    // to run.
    EXPECT_FALSE(r->CheckClosedGeneralPrecondition());
    s1->SetIntVarValue(ZA_SITUATION, CANCELLED);
    EXPECT_TRUE(r->CheckClosedGeneralPrecondition());
    // An any-order sequence asleep may close; another relation asleep not.
    EXPECT_TRUE(PlanWorld::New<ActivityBeforeAny>("any")->CheckClosedGeneralPrecondition());
    // Both relations are asleep and have no sons, so the class alone makes the difference.
    EXPECT_FALSE(PlanWorld::New<ActivityBefore>("before")->CheckClosedGeneralPrecondition());
}

// Two clean-ups with different reach. The chain's clean-up drops who asked, on the activity and on
// those in its chain, but keeps the answers found; the local one also resets the cached answers,
// so the next question is computed anew.
TEST(ValidationChain, CleaningTheChainKeepsTheCachedAnswers)
{
    PlanWorld w;
    PrimitiveActivity* a = PlanWorld::New<PrimitiveActivity>("a");
    PrimitiveActivity* b = PlanWorld::New<PrimitiveActivity>("b");
    PrimitiveActivity* c = PlanWorld::New<PrimitiveActivity>("c");
    ChainOf(b)->push_back(c);
    EXPECT_TRUE(a->ValidateWaiting(FROM_UP, b));
    // Set by hand, so that two cached answers, open and waiting, must outlive the chain's
    // clean-up.
    a->SetIntVarValue(ZA_IS_OPEN_VALID, 1);
    c->SetIntVarValue(ZA_LAST_VALIDATION_REQUEST, OPEN);
    // b's chain holds c and now c's holds b: the clean-up has to end in spite of this loop. The
    // request set on c shows that its record is cleared too, not just its table.
    ChainOf(c)->push_back(b);
    a->CleanValidationFromChain();
    EXPECT_TRUE(ChainOf(a)->empty());
    EXPECT_TRUE(ChainOf(c)->empty()); // cleaned through a's chain
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 1);
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_WAITING_VALID), 1);
    EXPECT_EQ(a->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), -9);
    EXPECT_EQ(a->GetEntityVarValue(ZA_LAST_VALIDATION_ORIGINE), nullptr);
    EXPECT_EQ(c->GetIntVarValue(ZA_LAST_VALIDATION_REQUEST), -9);

    a->CleanLocalValidationAttributes();
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_OPEN_VALID), 0);
    EXPECT_EQ(a->GetIntVarValue(ZA_IS_WAITING_VALID), 0);
}

} // namespace validation_chain_test
