/*
 * Exercises the operations on trees of instruction sets: sums and products of disjunctions,
 * equality, reduced copies, the sorting out of repetitions, and splits. A tree is rendered as text
 * with its kinds and elements in order, so one string describes a whole expected result. Comparing
 * element pointers tells sharing from copying, and counting the live sets before and after shows
 * whether an operation left anything behind. The indexed search for repetitions is also compared
 * with a literal one on random trees.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "activity/resources/InstructionSets.h"
#include "kernel/registry/CoreTypes.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::InstructionSetWorld;

// The trees of the algebra's tests, built in a world with activities A to F.
class InstructionSetAlgebra : public ::testing::Test {
protected:
    InstructionSetWorld w;
    // S makes a single of kind 4 and R one of kind 5, the required kind, which appears as R(A) in
    // the shapes.
    SingleInstructionSet* S(char c) { return w.S(c); }
    SingleInstructionSet* R(char c) { return w.R(c); }
    static InstructionSetDisjunction* Alt(std::initializer_list<InstructionSet*> e) { return InstructionSetWorld::Alt(e); }
    static SplittableInstructionSet* Split(std::initializer_list<InstructionSet*> e)
    {
        return InstructionSetWorld::Split(e);
    }
    static UnsplittableInstructionSet* Unsplit(std::initializer_list<InstructionSet*> e)
    {
        return InstructionSetWorld::Unsplit(e);
    }
    static std::string Shape(const InstructionSet* x) { return InstructionSetWorld::Shape(x); }
};

// --- sums and products -----------------------------------------------------------------------------

TEST_F(InstructionSetAlgebra, SumEqualSharesAndSumCopyEqualCopies)
{
    SingleInstructionSet* a = S('A');
    auto* x = Alt({a, Split({S('B'), S('C')})});
    auto* shared = Alt({S('D')});
    // The elements of x themselves are appended, so a now belongs to both disjunctions.
    shared->SumEqual(x);
    EXPECT_EQ(Shape(shared), "Alt{D, A, Split{B, C}}");
    EXPECT_EQ(shared->Element(1), a);
    auto* copied = Alt({});
    // The same sum with copies: the shape is equal, but the first element is no longer a.
    copied->SumCopyEqual(x);
    EXPECT_EQ(Shape(copied), "Alt{A, Split{B, C}}");
    EXPECT_NE(copied->Element(0), a);
    // An empty x adds nothing.
    copied->SumEqual(Alt({}));
    copied->SumCopyEqual(Alt({}));
    EXPECT_EQ(copied->NumberOfElements(), 2);
}

TEST_F(InstructionSetAlgebra, ProductOfTwoByThreeIsAMajor)
{
    for (bool withCopies : {false, true}) {
        SCOPED_TRACE(withCopies);
        InstructionSet* a[2] = {S('A'), Split({S('B'), S('C')})};
        InstructionSet* b[3] = {S('D'), S('E'), R('F')};
        auto* d = Alt({a[0], a[1]});
        auto* x = Alt({b[0], b[1], b[2]});
        if (withCopies)
            d->ProdCopyEqual(x);
        else
            d->ProdEqual(x);
        EXPECT_EQ(Shape(d), "Alt{Split{A, D}, Split{A, E}, Split{A, R(F)}, Split{Split{B, C}, D}, "
                            "Split{Split{B, C}, E}, Split{Split{B, C}, R(F)}}");
        // The elements of d vary slowest: pair i joins a[i / 3] and b[i % 3]. Pair 4 is therefore
        // a[1] with b[1], that is Split{Split{B, C}, E}.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(d->Element(i)->ClassSymbol(), 38);
            // Shared: the elements themselves; copied: new ones.
            EXPECT_EQ(d->Element(i)->Element(0) == a[i / 3], !withCopies);
            EXPECT_EQ(d->Element(i)->Element(1) == b[i % 3], !withCopies);
        }
        // x is left as it was.
        EXPECT_EQ(Shape(x), "Alt{D, E, R(F)}");
    }
}

TEST_F(InstructionSetAlgebra, ProductFormerAlternativesStayWhenSharedAndGoWhenCopied)
{
    int alive = InstructionSetWorld::Alive();
    SingleInstructionSet* a = S('A');
    auto* d = Alt({a});
    d->ProdEqual(Alt({S('B')}));
    EXPECT_EQ(a->GetNumberOfSuperSets(), 1); // now in the pair only
    // The five are a, d, the single B, its disjunction and the pair; sharing creates nothing else
    // and deletes nothing.
    EXPECT_EQ(InstructionSetWorld::Alive(), alive + 5);

    auto* e = Alt({S('C')});
    // Counted once C and its disjunction exist, so that the difference covers only the right side
    // and the product.
    int before = InstructionSetWorld::Alive();
    e->ProdCopyEqual(Alt({S('D')}));
    // x (2), the pair and its two copies in, the former alternative out.
    EXPECT_EQ(InstructionSetWorld::Alive(), before + 2 + 3 - 1);
}

TEST_F(InstructionSetAlgebra, ProductWithAnEmptySide)
{
    SingleInstructionSet* a = S('A');
    SingleInstructionSet* b = S('B');
    auto* emptyShared = Alt({});
    // An empty side acts as a neutral element: the product is the other side, not an empty
    // disjunction.
    emptyShared->ProdEqual(Alt({a, b}));
    EXPECT_EQ(Shape(emptyShared), "Alt{A, B}");
    EXPECT_EQ(emptyShared->Element(0), a);

    auto* emptyCopied = Alt({});
    emptyCopied->ProdCopyEqual(Alt({a, b}));
    EXPECT_EQ(Shape(emptyCopied), "Alt{A, B}");
    EXPECT_NE(emptyCopied->Element(0), a);

    auto* d = Alt({S('C'), S('D')});
    // An empty right side likewise leaves d unchanged, shared or copied.
    d->ProdEqual(Alt({}));
    d->ProdCopyEqual(Alt({}));
    EXPECT_EQ(Shape(d), "Alt{C, D}");
}

TEST_F(InstructionSetAlgebra, CopiesOfElementsOfAnotherKindAreReported)
{
    auto* odd = Split({S('B')});
    // Only the type changes; the object is still a splittable set. The copying sum and product go
    // by the type and report this one.
    odd->SetType(ZA_IS_CONJUNCTION);
    auto* x = Alt({S('A'), odd});
    auto* sum = Alt({});
    std::string out = zk_test::CaptureStdout([&] { sum->SumCopyEqual(x); });
    char expected[128];
    // The addresses are known only at run time, and the number at the end is the type of the
    // refused element.
    snprintf(expected, sizeof expected, "\n!!! dans %x->SumCopyEqual(%x), type d'\xE9l\xE9ment non g\xE9r\xE9 : 1",
             Low32(sum), Low32(x));
    EXPECT_EQ(out, expected);
    // The refused element is left out, and the others are still copied.
    EXPECT_EQ(Shape(sum), "Alt{A}");

    // One alternative times two elements makes two pairs, but a single message, as the odd element
    // is met once.
    auto* prod = Alt({S('C')});
    out = zk_test::CaptureStdout([&] { prod->ProdCopyEqual(x); });
    snprintf(expected, sizeof expected, "\n!!! dans %x->ProdCopyEqual(%x), type d'\xE9l\xE9ment non g\xE9r\xE9 : 1",
             Low32(prod), Low32(x));
    EXPECT_EQ(out, expected);
    // The pair with the odd element lacks that side.
    EXPECT_EQ(Shape(prod), "Alt{Split{C, A}, Split{C}}");
}

// --- equality ----------------------------------------------------------------------------------------

TEST_F(InstructionSetAlgebra, EqualityOfMultipleSets)
{
    struct Case {
        const char* what;
        // Functions instead of finished trees, so that each tree is built only when its case runs.
        std::function<InstructionSet*()> left;
        std::function<InstructionSet*()> right;
        bool equal;
    };
    // Elements are compared pairwise in order. Their number, single against set, and the kind and
    // activity of a single all count; whether a set is splittable, unsplittable or a disjunction
    // does not.
    const Case cases[] = {
        {"same singles", [&] { return Split({S('A'), S('B')}); }, [&] { return Split({S('A'), S('B')}); }, true},
        {"kinds of sets are not compared", [&] { return Split({S('A'), S('B')}); },
         [&] { return Unsplit({S('A'), S('B')}); }, true},
        {"nested", [&] { return Alt({Split({S('A'), Unsplit({S('B')})})}); },
         [&] { return Alt({Split({S('A'), Unsplit({S('B')})})}); }, true},
        {"other order", [&] { return Split({S('A'), S('B')}); }, [&] { return Split({S('B'), S('A')}); }, false},
        {"other count", [&] { return Split({S('A'), S('B')}); }, [&] { return Split({S('A')}); }, false},
        {"single against set", [&] { return Split({S('A'), S('B')}); },
         [&] { return Split({S('A'), Split({S('B')})}); }, false},
        {"set against single", [&] { return Split({S('A'), Split({S('B')})}); },
         [&] { return Split({S('A'), S('B')}); }, false},
        {"kind 4 against 5", [&] { return Split({S('A')}); }, [&] { return Split({R('A')}); }, false},
        {"other activity", [&] { return Split({S('A')}); }, [&] { return Split({S('B')}); }, false},
        {"empty sets", [&] { return Alt({}); }, [&] { return Split({}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The casts hold because each case builds a set, never a bare single, at the top.
        auto* left = static_cast<MultipleInstructionSet*>(c.left());
        auto* right = static_cast<MultipleInstructionSet*>(c.right());
        EXPECT_EQ(*left == *right, c.equal);
    }
}

TEST_F(InstructionSetAlgebra, EqualityOfSinglesIsTheirActivity)
{
    EXPECT_TRUE(*S('A') == *S('A'));
    // Compared directly, singles of different kinds are equal, although inside sets the kind 4
    // against 5 case above is not.
    EXPECT_TRUE(*S('A') == *R('A'));
    EXPECT_FALSE(*S('A') == *S('B'));
    // As repetitions, kinds count too.
    EXPECT_TRUE(ZA_Repeats(S('A'), S('A')));
    // A repetition is dropped, so the test is stricter here: losing R(A) because of a plain A
    // would lose the requirement.
    EXPECT_FALSE(ZA_Repeats(S('A'), R('A')));
    EXPECT_FALSE(ZA_Repeats(S('A'), Split({S('A')})));
}

// --- reduced copies ----------------------------------------------------------------------------------

TEST_F(InstructionSetAlgebra, ReducedCopies)
{
    struct Case {
        const char* what;
        std::function<InstructionSet*()> source;
        const char* expected;
    };
    // A splittable set dissolves into a splittable or unsplittable parent. An unsplittable one
    // dissolves only into an unsplittable parent, or replaces a splittable parent that holds
    // nothing else. Of two singles with the same activity the required one survives at its own
    // place: Split{A, B, R(A)} gives Split{B, R(A)}, while Split{R(A), B, A} gives Split{R(A), B}.
    // A conjunction left with one single or one disjunction comes out splittable.
    const Case cases[] = {
        {"single", [&] { return S('A'); }, "A"},
        {"empty disjunction", [&] { return Alt({}); }, "Alt{}"},
        {"nested single disjunction flattens", [&] { return Alt({Alt({S('A'), Split({S('B'), S('C')})})}); },
         "Alt{A, Split{B, C}}"},
        {"one conjunction", [&] { return Alt({Unsplit({S('A'), S('B')})}); }, "Alt{Unsplit{A, B}}"},
        {"one single alternative", [&] { return Alt({S('A')}); }, "Alt{A}"},
        {"repeated alternatives drop, first kept", [&] { return Alt({S('A'), Split({S('B')}), S('A'), Unsplit({S('B')})}); },
         "Alt{A, Split{B}}"},
        {"several: nested disjunction kept", [&] { return Alt({S('A'), Alt({S('B'), S('C')})}); },
         "Alt{A, Alt{B, C}}"},
        {"splittable flattens splittable", [&] { return Split({S('A'), Split({S('B'), S('C')})}); },
         "Split{A, B, C}"},
        {"unsplittable flattens splittable", [&] { return Unsplit({S('A'), Split({S('B'), S('C')})}); },
         "Unsplit{A, B, C}"},
        {"unsplittable flattens unsplittable", [&] { return Unsplit({S('A'), Unsplit({S('B'), S('C')})}); },
         "Unsplit{A, B, C}"},
        {"splittable keeps unsplittable", [&] { return Split({S('A'), Unsplit({S('B'), S('C')})}); },
         "Split{A, Unsplit{B, C}}"},
        {"kinds 4 then 5 keep 5", [&] { return Split({S('A'), S('B'), R('A')}); }, "Split{B, R(A)}"},
        {"kinds 5 then 4 keep 5", [&] { return Split({R('A'), S('B'), S('A')}); }, "Split{R(A), B}"},
        {"unsplittable: required wins", [&] { return Unsplit({S('A'), Split({R('A'), S('C')})}); },
         "Unsplit{R(A), C}"},
        {"repetitions drop", [&] { return Split({S('A'), S('B'), Split({S('A'), S('C')})}); }, "Split{A, B, C}"},
        {"repeated nested sets drop", [&] { return Unsplit({Alt({S('A'), S('B')}), S('C'), Alt({S('A'), S('B')})}); },
         "Unsplit{Alt{A, B}, C}"},
        {"splittable of one disjunction", [&] { return Split({Alt({S('A'), S('A')})}); }, "Split{Alt{A}}"},
        {"splittable of one splittable", [&] { return Split({Split({S('A'), S('B')})}); }, "Split{A, B}"},
        {"splittable of one unsplittable", [&] { return Split({Unsplit({S('A'), S('B')})}); }, "Unsplit{A, B}"},
        {"splittable of one single", [&] { return Split({R('A')}); }, "Split{R(A)}"},
        {"unsplittable of one single", [&] { return Unsplit({S('A')}); }, "Split{A}"},
        {"unsplittable of one unsplittable", [&] { return Unsplit({Unsplit({S('A'), S('B')})}); }, "Unsplit{A, B}"},
        {"unsplittable of one disjunction", [&] { return Unsplit({Alt({S('A'), S('B')})}); }, "Split{Alt{A, B}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstructionSet* source = c.source();
        // The shape is recorded as text beforehand, so a change made to the source during the
        // reduction would show.
        std::string before = Shape(source);
        // Counted with the source already built: after the result is freed, a higher count means
        // that an intermediate set was left behind.
        int alive = InstructionSetWorld::Alive();
        InstructionSet* result = source->ReducedCopy();
        EXPECT_EQ(Shape(result), c.expected);
        // The source is left alone and shares nothing with the result.
        EXPECT_EQ(Shape(source), before);
        // The result is a root with no set above it, and the caller has to free it.
        EXPECT_EQ(result->GetNumberOfSuperSets(), 0);
        // Only the result is new: nothing else was left behind.
        InstructionSetWorld::Free(result);
        EXPECT_EQ(InstructionSetWorld::Alive(), alive);
        InstructionSetWorld::Free(source);
    }
}

TEST_F(InstructionSetAlgebra, ReducedCopyOfNestedTreesBalancesTheCounters)
{
    int alive = InstructionSetWorld::Alive();
    // In the first alternative Split{C, R(D)} dissolves into the unsplittable set and the second A
    // drops, which gives Split{A, Unsplit{B, C, R(D)}}. The third alternative reduces to the same
    // and is dropped. Unsplit{Unsplit{E}} ends as Split{E}, and Alt{F} stays nested because there
    // are several alternatives.
    InstructionSet* source = Alt({Split({S('A'), Unsplit({S('B'), Split({S('C'), R('D')})}), S('A')}),
                                  Unsplit({Unsplit({S('E')})}), Split({S('A'), Unsplit({S('B'), S('C'), R('D')})}),
                                  Alt({S('F')})});
    InstructionSet* result = source->ReducedCopy();
    EXPECT_EQ(Shape(result), "Alt{Split{A, Unsplit{B, C, R(D)}}, Split{E}, Alt{F}}");
    InstructionSetWorld::Free(result);
    InstructionSetWorld::Free(source);
    EXPECT_EQ(InstructionSetWorld::Alive(), alive);
}

TEST(InstructionSetAlgebraDeathTest, EmptyConjunctionsAndThePlainConjunctionEndTheRun)
{
    InstructionSetWorld w;
    auto* split = new SplittableInstructionSet();
    char text[96];
    // The message starts with the address of the set, so the expected text is made for each
    // object.
    snprintf(text, sizeof text, "\n\n%x(SplittableInstructionSet)->ReducedCopy : pas d'elements\n", Low32(split));
    ZK_EXPECT_FATAL(split->ReducedCopy(), text);
    auto* unsplit = new UnsplittableInstructionSet();
    snprintf(text, sizeof text, "\n\n%x(UnsplittableInstructionSet)->ReducedCopy : pas d'elements\n", Low32(unsplit));
    ZK_EXPECT_FATAL(unsplit->ReducedCopy(), text);
    // The plain conjunction is refused even though it has an element; only its two derived kinds
    // can be reduced.
    auto* conjunction = InstructionSetWorld::Fill(new InstructionSetConjunction(), {w.S('A')});
    ZK_EXPECT_FATAL(conjunction->ReducedCopy(),
                    "\n!!! Appel imprevu et non gere de InstructionSetConjunction::ReducedCopy()\n");
    // Reached through a tree as well.
    auto* holder = InstructionSetWorld::Alt({w.S('B'), InstructionSetWorld::Split({})});
    ZK_EXPECT_FATAL(holder->ReducedCopy(), "(SplittableInstructionSet)->ReducedCopy : pas d'elements\n");
}

// --- repetitions: the indexed walk against the literal one ------------------------------------------

TEST_F(InstructionSetAlgebra, IndexedRepetitionsMatchTheLiteralWalk)
{
    // A fixed seed gives the same trees on each run, so a failing round can be repeated.
    std::mt19937 rng(20261215);
    // A random tree of depth at most depth over the activities A to C, with
    // empty sets now and then (the comparisons that are not structural).
    std::function<InstructionSet*(int)> random = [&](int depth) -> InstructionSet* {
        // Of ten values, 0 to 4 make a single, 5 and 6 a splittable set, and 7 to 9 a disjunction.
        // At depth 0 a single is forced, which ends the recursion.
        int pick = static_cast<int>(rng() % 10);
        if (depth == 0 || pick < 5) {
            char act = static_cast<char>('A' + rng() % 3);
            // About one single in four is of the required kind, so pairs that differ only by kind
            // turn up as well.
            return rng() % 4 == 0 ? R(act) : S(act);
        }
        // From 0 to 2 elements; 0 produces the empty sets.
        int n = static_cast<int>(rng() % 3);
        InstructionSet* set = pick < 7 ? static_cast<InstructionSet*>(new SplittableInstructionSet())
                                       : static_cast<InstructionSet*>(new InstructionSetDisjunction());
        for (int i = 0; i < n; ++i)
            set->AddElementNoCheckIfNew(random(depth - 1));
        return set;
    };
    for (int round = 0; round < 200; ++round) {
        Tableau<InstructionSet*> items;
        // Up to twelve items over only three activities make repetitions likely.
        int n = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i)
            items.push_back(random(3));
        Tableau<InstructionSet*> kept, dropped, keptLiteral, droppedLiteral;
        // Both versions get the same items and must sort the same pointers into kept and dropped.
        ZA_SortOutRepetitions(items, kept, dropped);
        ZA_SortOutRepetitionsLiteral(items, keptLiteral, droppedLiteral);
        ASSERT_TRUE(kept.sameElements(keptLiteral)) << "round " << round;
        ASSERT_TRUE(dropped.sameElements(droppedLiteral)) << "round " << round;
        // Freeing goes through items alone, since the other tables hold the same pointers again.
        for (int i = 0; i < items.size(); ++i)
            InstructionSetWorld::Free(items[i]);
    }
}

TEST_F(InstructionSetAlgebra, SingleEqualsAnEmptySetBelowTheTopOnlyFromTheItemsSide)
{
    // The kept item is asked: where the later item has a single, the kept
    // one needs a single; where the later item has an empty set, any
    // element without elements matches it.
    InstructionSet* withEmpty = Split({S('A'), Alt({})});
    InstructionSet* withSingle = Split({S('A'), S('B')});
    InstructionSet* withEmptyAgain = Split({S('A'), Alt({})});
    Tableau<InstructionSet*> items;
    items.push_back(withEmpty);
    items.push_back(withSingle);
    items.push_back(withEmptyAgain);
    Tableau<InstructionSet*> kept, dropped;
    // Against the second item, the kept Alt{} faces the single B and does not match, so the second
    // is kept. Against the third it faces another empty set and matches, so the third is dropped.
    ZA_SortOutRepetitions(items, kept, dropped);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[1], withSingle);
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0], withEmptyAgain);

    Tableau<InstructionSet*> reversed;
    reversed.push_back(withSingle);
    reversed.push_back(withEmpty);
    Tableau<InstructionSet*> kept2, dropped2;
    // Now the kept item has the single B where the later one has an empty set. B has no elements,
    // so it matches and the later item is dropped. The relation is not symmetric, and the order of
    // the items decides the result.
    ZA_SortOutRepetitions(reversed, kept2, dropped2);
    ASSERT_EQ(kept2.size(), 1);
    EXPECT_EQ(dropped2[0], withEmpty);
}

// --- splits ----------------------------------------------------------------------------------------------

std::string ShapesOfSplitResult(Tableau<SplittableInstructionSet*>* t)
{
    // The subsets are joined by one space in table order, so a single string checks both their
    // content and their order.
    std::string out;
    for (int i = 0; i < t->size(); ++i)
        out += (i > 0 ? " " : "") + InstructionSetWorld::Shape((*t)[i]);
    return out;
}

TEST_F(InstructionSetAlgebra, SplitsWithoutARequiredSingleShareTheElements)
{
    SingleInstructionSet* s[3] = {S('A'), S('B'), S('C')};
    auto* three = Split({s[0], s[1], s[2]});
    // Without a required single, the subsets have one element fewer than the set: three elements
    // give the three pairs, in rising order of position.
    Tableau<SplittableInstructionSet*>* t = three->Split();
    EXPECT_EQ(ShapesOfSplitResult(t), "Split{A, B} Split{A, C} Split{B, C}");
    // The same pointers as in the source: these subsets share its elements, so deleting them in
    // depth would reach into the source.
    EXPECT_EQ((*t)[0]->Element(0), s[0]);
    EXPECT_EQ((*t)[2]->Element(1), s[2]);
    delete t;

    // A set of one element yields itself as the only subset, not the empty set that one element
    // fewer would give.
    t = Split({s[1]})->Split();
    EXPECT_EQ(ShapesOfSplitResult(t), "Split{B}");
    EXPECT_EQ((*t)[0]->Element(0), s[1]);
    delete t;

    t = Split({})->Split();
    EXPECT_EQ(t->size(), 0);
    delete t;

    // An unsplittable set answers with an empty table, not a null pointer, so the caller still has
    // a table to delete.
    t = Unsplit({S('D'), S('E')})->Split();
    EXPECT_EQ(t->size(), 0);
    delete t;
}

TEST_F(InstructionSetAlgebra, SplitsWithARequiredSingleAndAnUnsplittableElementShare)
{
    SingleInstructionSet* a = S('A');
    auto* u = Unsplit({S('B'), S('C')});
    SingleInstructionSet* r = R('D');
    SingleInstructionSet* e = S('E');
    // Kept in every subset: R(D) and the unsplittable set; candidates: A, E.
    auto* set = Split({a, u, r, e});
    Tableau<SplittableInstructionSet*>* t = set->Split();
    // Each subset leaves out one candidate, A first and then E. The remaining candidates come
    // first, then the required single, then the unsplittable set, whatever their order in the
    // source.
    EXPECT_EQ(ShapesOfSplitResult(t), "Split{E, R(D), Unsplit{B, C}} Split{A, R(D), Unsplit{B, C}}");
    EXPECT_EQ((*t)[0]->Element(0), e);
    // The unsplittable set is shared as well, so both subsets hold the same object u.
    EXPECT_EQ((*t)[1]->Element(2), u);
    delete t;
    // Fewer than two elements: none.
    t = Split({R('F')})->Split();
    EXPECT_EQ(t->size(), 0);
    delete t;
}

TEST_F(InstructionSetAlgebra, SplitsWithARequiredSingleAndNoUnsplittableElementCopy)
{
    SingleInstructionSet* a = S('A');
    SingleInstructionSet* r = R('B');
    auto* nested = Alt({S('C'), S('D')});
    auto* set = Split({a, r, nested});
    // Counted before the split, so that the copies made by it can be checked to be all gone at the
    // end.
    int alive = InstructionSetWorld::Alive();
    Tableau<SplittableInstructionSet*>* t = set->Split();
    EXPECT_EQ(ShapesOfSplitResult(t), "Split{Alt{C, D}, R(B)} Split{A, R(B)}");
    // Without an unsplittable element the subsets hold copies, both of the candidates and of the
    // required single R(B).
    EXPECT_NE((*t)[1]->Element(0), a);
    EXPECT_NE((*t)[1]->Element(1), r);
    EXPECT_NE((*t)[0]->Element(0), nested);
    // Each subset owns its copies here, so it is deleted in depth; deleting the table afterwards
    // releases only the table.
    for (int i = 0; i < t->size(); ++i)
        (*t)[i]->DeleteInDepth();
    delete t;
    EXPECT_EQ(InstructionSetWorld::Alive(), alive);
    // The source keeps its three elements, as nothing of it was shared with the deleted subsets.
    EXPECT_EQ(Shape(set), "Split{A, R(B), Alt{C, D}}");
}
