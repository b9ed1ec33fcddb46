/*
 * Checks the Tableau container by its visible results: copies, checked access, insertion, removal,
 * search, comparison, sorting and printing, then the free templates for tables of pointers and the
 * reporters that print an error. Many cases build a table with Ints, run an operation and compare
 * the whole content through Items, so that order and size are checked together. Errors travel as
 * thrown int codes: ThrownCode turns one into a value to compare, and the reporters take one as an
 * argument. Ownership is checked by counting destructions in a static counter, which a test resets
 * before it relies on it.
 */
#include "platform/Tableau.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/Report.h"
#include "support/Thrown.h"

namespace {

using zk_test::ThrownCode;

Tableau<int> Ints(std::initializer_list<int> items)
{
    Tableau<int> t;
    for (int x : items)
        t.push_back(x);
    return t;
}

// Reads the table through size() and operator[] into a vector, so one comparison covers length,
// order and values, and a failure prints both lists.
std::vector<int> Items(const Tableau<int>& t)
{
    std::vector<int> v;
    for (int i = 0; i < t.size(); ++i)
        v.push_back(t[i]);
    return v;
}

// An object that counts its destructions, to see what depth_delete frees.
struct Counted {
    // Shared by all instances and never reset by the type itself: a test sets it to 0 first, or it
    // would also count objects destroyed by earlier tests.
    static int destroyed;
    int value;
    explicit Counted(int v) : value(v) {}
    ~Counted() { ++destroyed; }
    // Gives quick_sort an order for tables of Counted*: the pointed values are compared, not the
    // addresses.
    bool operator<(const Counted& o) const { return value < o.value; }
};
int Counted::destroyed = 0;

} // namespace

TEST(Tableau, BuiltEmptyWithOrWithoutCapacityHint)
{
    Tableau<int> a;
    Tableau<int> b(50);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.size(), 0);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.size(), 0);
}

TEST(Tableau, CopiesItemsNeverWhatTheyPointTo)
{
    int x = 1, y = 2;
    Tableau<int*> t;
    t.push_back(&x);
    Tableau<int*> copy(t);
    copy.push_back(&y);
    // Overwrites the slot of the copy alone; t[0] must still be &x, which shows that the two
    // tables do not share their slots.
    copy[0] = &y;
    EXPECT_EQ(t.size(), 1);
    EXPECT_EQ(t[0], &x);
    Tableau<int*> assigned;
    assigned = t;
    EXPECT_EQ(assigned[0], &x);
    *assigned[0] = 5;
    EXPECT_EQ(x, 5); // the pointed object is shared, not copied
}

TEST(Tableau, IndexOutsideTheTableThrowsItsCode)
{
    Tableau<int> t = Ints({1, 2, 3});
    struct Case {
        const char* what;
        std::function<void()> f;
        int code;
    };
    // With three items, 3 is the first index refused by access and removal, while insert accepts 3
    // as the end and refuses 4. The upper bound of quick_sort is an index too, so 3 is refused
    // there. The lambdas hold t by reference, so the check after the loop sees whatever a refused
    // call did to it.
    const Case cases[] = {
        {"operator[] -1", [&] { (void)t[-1]; }, TAB_INDEX_OUT_OF_RANGE},
        {"operator[] size", [&] { (void)t[3]; }, TAB_INDEX_OUT_OF_RANGE},
        {"get_nth", [&] { (void)t.get_nth(7); }, TAB_INDEX_OUT_OF_RANGE},
        {"set_nth", [&] { t.set_nth(3, 0); }, TAB_INDEX_OUT_OF_RANGE},
        {"replace_by_item", [&] { t.replace_by_item(-2, 0); }, TAB_INDEX_OUT_OF_RANGE},
        {"remove", [&] { t.remove(3); }, TAB_INDEX_OUT_OF_RANGE},
        {"insert beyond the end", [&] { t.insert(4, 0); }, TAB_INDEX_OUT_OF_RANGE},
        {"quick_sort bound", [&] { t.quick_sort(0, 3); }, TAB_INDEX_OUT_OF_RANGE},
        {"front of empty", [] { Tableau<int> e; (void)e.front(); }, TAB_VOID},
        {"back of empty", [] { Tableau<int> e; (void)e.back(); }, TAB_VOID},
        {"pop_front of empty", [] { Tableau<int> e; e.pop_front(); }, TAB_VOID},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThrownCode(c.f), c.code) << c.what;
    EXPECT_EQ(Items(t), (std::vector<int>{1, 2, 3})) << "a refused access changes nothing";
}

TEST(Tableau, WritableItemsAndEnds)
{
    Tableau<int> t = Ints({1, 2, 3});
    t[0] = 10;
    t.get_nth(1) = 20;
    t.set_nth(2, 30);
    EXPECT_EQ(Items(t), (std::vector<int>{10, 20, 30}));
    t.replace_by_item(1, 21);
    EXPECT_EQ(t.front(), 10);
    EXPECT_EQ(t.back(), 30);
    EXPECT_EQ(t[1], 21);
}

TEST(Tableau, AddingItems)
{
    Tableau<int> t;
    t.push_back(2);
    t.push_front(1);
    t.push_back(Ints({3, 4}));
    t.insert(0, 0);
    t.insert(5, 5); // at the end
    t.insert(3, 9); // before item 3
    EXPECT_EQ(Items(t), (std::vector<int>{0, 1, 2, 9, 3, 4, 5}));
    t.push_back(t); // a table appended to itself doubles
    // Seven items become fourteen, and index 7 is the first of the appended half, a copy of item
    // 0.
    EXPECT_EQ(t.size(), 14);
    EXPECT_EQ(t[7], 0);
}

TEST(Tableau, PushBackIfNewAppendsOnlyWhatIsAbsent)
{
    Tableau<int> t = Ints({1, 2});
    EXPECT_FALSE(t.push_back_ifnew(2));
    EXPECT_TRUE(t.push_back_ifnew(3));
    // Of 3, 4, 4, 1, 5 just 4 and 5 are added: 3 and 1 are present already, and the second 4 meets
    // the one appended a moment before. The table form returns the number added, where the
    // single-item form returns whether it added.
    EXPECT_EQ(t.push_back_ifnew(Ints({3, 4, 4, 1, 5})), 2);
    EXPECT_EQ(Items(t), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Tableau, RemovingItemsNeverDeletesThem)
{
    Tableau<int> t = Ints({1, 2, 1, 3, 1});
    EXPECT_TRUE(t.remove_first(1));
    EXPECT_EQ(Items(t), (std::vector<int>{2, 1, 3, 1}));
    EXPECT_FALSE(t.remove_first(9));
    EXPECT_EQ(t.remove_all(1), 2);
    EXPECT_EQ(Items(t), (std::vector<int>{2, 3}));
    t.remove(0);
    EXPECT_EQ(Items(t), (std::vector<int>{3}));
    EXPECT_EQ(t.pop_front(), 3);
    EXPECT_TRUE(t.empty());

    Counted::destroyed = 0;
    // c lives on the stack, so a table must not delete it. The count is read before c goes out of
    // scope, hence 0 after both forms of erase.
    Counted c(1);
    Tableau<Counted*> p;
    p.push_back(&c);
    p.erase();
    p.push_back(&c);
    p.erase(10);
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(Counted::destroyed, 0);
}

TEST(Tableau, PositionGivesTheFirstEqualItemOrMinusNine)
{
    Tableau<int> t = Ints({4, 5, 4});
    EXPECT_EQ(t.position(4), 0);
    EXPECT_EQ(t.position(5), 1);
    // Absence is reported as -9, not -1 and not by a throw; a caller must test for it before using
    // the result as an index.
    EXPECT_EQ(t.position(6), -9);
    EXPECT_EQ(Tableau<int>().position(0), -9);
}

TEST(Tableau, TextsCompareByCharacters)
{
    char a[] = "machine";
    char b[] = "machine"; // same text, other address
    char c[] = "stock";
    Tableau<char*> t;
    t.push_back(a);
    t.push_back(nullptr);
    EXPECT_EQ(t.position(b), 0);
    // This search passes over the null item at index 1, so comparing a text with null must work
    // and give "different". The next line looks for null itself and finds that item.
    EXPECT_EQ(t.position(c), -9);
    EXPECT_EQ(t.position(nullptr), 1);
    EXPECT_FALSE(t.push_back_ifnew(b));
    EXPECT_TRUE(t.remove_first(b));
    EXPECT_EQ(t.size(), 1);

    Tableau<const char*> k;
    k.push_back("x");
    k.push_back(c);
    std::string same = "stock";
    EXPECT_EQ(k.position(same.c_str()), 1);
}

TEST(Tableau, CommonElementAndCommonTail)
{
    struct Case {
        std::vector<int> a, b, tail;
        bool common;
    };
    // The tail is matched from the end and stops at the first difference: {1, 2, 3} and {4, 3}
    // share 3, then 2 differs from 4. {3, 1} and {1, 3} have different last items, so their tail
    // is empty although they have elements in common.
    const Case cases[] = {
        {{11, 10, 12}, {13, 11, 10, 12}, {11, 10, 12}, true},
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {4, 3}, {3}, true},
        {{3, 1}, {1, 3}, {}, true},
        {{1, 2}, {3, 4}, {}, false},
        {{}, {1}, {}, false},
    };
    for (const Case& c : cases) {
        Tableau<int> a, b;
        for (int x : c.a) a.push_back(x);
        for (int x : c.b) b.push_back(x);
        // The result is a new table, empty when nothing matches, and the caller deletes it.
        Tableau<int>* tail = a.commonTail(b);
        EXPECT_EQ(Items(*tail), c.tail);
        delete tail;
        EXPECT_EQ(a.commonElement(b), c.common);
    }
}

TEST(Tableau, ComparisonsOfWholeTables)
{
    Tableau<int> a = Ints({1, 2, 3});
    EXPECT_TRUE(a.sameElements(Ints({1, 2, 3})));
    EXPECT_FALSE(a.sameElements(Ints({1, 3, 2})));
    EXPECT_TRUE(a.sameFirstElements(Ints({1, 2, 9}), 2));
    EXPECT_FALSE(a.sameFirstElements(Ints({1, 9}), 2));
    // An argument shorter than the count asked for gives false; it does not throw an index error.
    EXPECT_FALSE(a.sameFirstElements(Ints({1}), 2));
    // Neither order nor extra items matter here: 3 and 1 are both found in {1, 2, 3}.
    EXPECT_TRUE(a.containsAllElements(Ints({3, 1})));
    EXPECT_FALSE(a.containsAllElements(Ints({3, 4})));
}

TEST(Tableau, QuickSortOrdersTheRangeGiven)
{
    Tableau<int> t = Ints({5, 3, 9, 1, 7});
    // Both bounds are included: positions 1 to 3 hold 3, 9, 1 and become 1, 3, 9, while 5 and 7 at
    // the ends stay in place.
    t.quick_sort(1, 3);
    EXPECT_EQ(Items(t), (std::vector<int>{5, 1, 3, 9, 7}));
    t.quick_sort(0, t.size() - 1);
    EXPECT_EQ(Items(t), (std::vector<int>{1, 3, 5, 7, 9}));
    t.quick_sort_inverse(0, t.size() - 1);
    EXPECT_EQ(Items(t), (std::vector<int>{9, 7, 5, 3, 1}));
    Tableau<int> e;
    // The upper bound is -1 here. An empty range has to be accepted before the bounds are checked,
    // so that callers can pass size() - 1 without testing for an empty table.
    e.quick_sort(0, e.size() - 1); // an empty range does nothing
    EXPECT_TRUE(e.empty());
}

TEST(Tableau, QuickSortOfPointersOrdersThePointedObjects)
{
    Counted a(3), b(1), c(2);
    Tableau<Counted*> t;
    t.push_back(&a);
    t.push_back(&b);
    t.push_back(&c);
    t.quick_sort(0, 2);
    EXPECT_EQ(t[0], &b);
    EXPECT_EQ(t[1], &c);
    EXPECT_EQ(t[2], &a);
    t.quick_sort_inverse(0, 2);
    EXPECT_EQ(t[0], &a);
    EXPECT_EQ(t[2], &b);
}

TEST(Tableau, QuickSortWithAComparisonPutsNegativeFirst)
{
    Tableau<int> t = Ints({1, 4, 2, 3});
    // Even numbers before odd ones, then ascending.
    auto evenFirst = [](int x, int y) {
        // When the parities differ, the even number gets the negative result and goes first; equal
        // parities fall through to the ascending order.
        if (x % 2 != y % 2)
            return x % 2 == 0 ? -1 : 1;
        return x - y;
    };
    t.quick_sort(0, 3, evenFirst);
    EXPECT_EQ(Items(t), (std::vector<int>{2, 4, 1, 3}));
    // The inverse sort takes the same comparison and reverses its result, so the expected list is
    // the previous one read backwards.
    t.quick_sort_inverse(0, 3, evenFirst);
    EXPECT_EQ(Items(t), (std::vector<int>{3, 1, 4, 2}));

    Tableau<const char*> s;
    s.push_back("stock");
    s.push_back("machine");
    // Without a comparison, texts are ordered by their characters, so "machine" comes before
    // "stock" although it was added second.
    s.quick_sort(0, 1);
    EXPECT_STREQ(s[0], "machine");
}

TEST(Tableau, GrowthStepKeepsItems)
{
    // A capacity of 2 and a step of 3 are far below 100 items, so the table has to grow several
    // times on the way.
    Tableau<int> t(2);
    t.sizeIncrement(3);
    for (int i = 0; i < 100; ++i)
        t.push_back(i);
    EXPECT_EQ(t.size(), 100);
    EXPECT_EQ(t[99], 99);
}

TEST(Tableau, DisplayWritesEachItemFollowedByABlank)
{
    EXPECT_EQ(zk_test::CaptureStdout([] { Ints({1, -2}).display(); }), "1 -2 ");
    Tableau<const char*> s;
    s.push_back("a");
    s.push_back(nullptr);
    EXPECT_EQ(zk_test::CaptureStdout([&] { s.display(); }), "a NULL ");
    Tableau<double> d;
    d.push_back(0.5);
    EXPECT_EQ(zk_test::CaptureStdout([&] { d.display(); }), "0.5 ");
}

TEST(TableauFreeTemplates, SetNthNumExtendsWithMinusNine)
{
    Tableau<int> t;
    // Writing index 3 of an empty table first fills 0 to 2 with -9, the value position() returns
    // for an absent item.
    set_nth_num(t, 3, 7);
    EXPECT_EQ(Items(t), (std::vector<int>{-9, -9, -9, 7}));
    set_nth_num(t, 1, 5);
    EXPECT_EQ(Items(t), (std::vector<int>{-9, 5, -9, 7}));
    // Extension works upwards only: a negative index is still refused.
    EXPECT_EQ(ThrownCode([&] { set_nth_num(t, -1, 0); }), TAB_INDEX_OUT_OF_RANGE);
}

TEST(TableauFreeTemplates, SetNthObjExtendsWithNull)
{
    int x = 0;
    Tableau<int*> t;
    set_nth_obj(t, 2, &x);
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], nullptr);
    EXPECT_EQ(t[1], nullptr);
    EXPECT_EQ(t[2], &x);
}

TEST(TableauFreeTemplates, RowsOfATableOfTables)
{
    Tableau<Tableau<int>*> t;
    // Row 1 is filled before row 0 exists, so the outer table must extend itself to two rows; row
    // 0 receives its item last.
    push_back_in_row(t, 1, 10);
    push_back_in_row(t, 1, 11);
    push_back_in_row(t, 0, 5);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(get_nth_elem(t, 1, 1), 11);
    EXPECT_EQ(get_nth_elem(t, 0, 0), 5);
    // The outer index is wrong here and the inner one in the next check; both give the same code,
    // so a caller cannot tell which it was.
    EXPECT_EQ(ThrownCode([&] { get_nth_elem(t, 2, 0); }), TAB_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(ThrownCode([&] { get_nth_elem(t, 0, 1); }), TAB_INDEX_OUT_OF_RANGE);
    depth_delete(t);
    EXPECT_TRUE(t.empty());
}

TEST(TableauFreeTemplates, DepthDeleteFreesWhatItemsPointTo)
{
    Counted::destroyed = 0;
    Tableau<Counted*> t;
    // The items come from new because depth_delete deletes each of them; an object on the stack
    // would not do here.
    t.push_back(new Counted(1));
    t.push_back(new Counted(2));
    depth_delete(t);
    EXPECT_EQ(Counted::destroyed, 2);
    EXPECT_TRUE(t.empty());

    auto* owned = new Tableau<Counted*>();
    owned->push_back(new Counted(3));
    depth_delete(owned); // the table itself goes too
    EXPECT_EQ(Counted::destroyed, 3);
}

TEST(TableauFreeTemplates, CombineMakesEveryConcatenation)
{
    Tableau<Tableau<int>*> a, b, none;
    push_back_in_row(a, 0, 1);
    push_back_in_row(a, 1, 2);
    push_back_in_row(b, 0, 10);
    push_back_in_row(b, 1, 20);
    push_back_in_row(b, 1, 21);

    // The rows of a vary slowest: result 1 is row 0 of a followed by row 1 of b, {1} and {20, 21}
    // giving {1, 20, 21}.
    Tableau<Tableau<int>*>* p = combine_nn(a, b);
    ASSERT_EQ(p->size(), 4);
    EXPECT_EQ(Items(*(*p)[0]), (std::vector<int>{1, 10}));
    EXPECT_EQ(Items(*(*p)[1]), (std::vector<int>{1, 20, 21}));
    EXPECT_EQ(Items(*(*p)[2]), (std::vector<int>{2, 10}));
    EXPECT_EQ(Items(*(*p)[3]), (std::vector<int>{2, 20, 21}));
    depth_delete(p);

    // The two empty cases differ: an empty first table yields copies of the rows of b, while an
    // empty second table, tried below, yields no rows at all.
    Tableau<Tableau<int>*>* q = combine_nn(none, b);
    ASSERT_EQ(q->size(), 2);
    EXPECT_NE((*q)[0], b[0]) << "rows of b are copied, not shared";
    EXPECT_EQ(Items(*(*q)[1]), (std::vector<int>{20, 21}));
    depth_delete(q);

    Tableau<Tableau<int>*>* r = combine_nn(a, none);
    EXPECT_TRUE(r->empty());
    depth_delete(r);
    EXPECT_EQ(Items(*a[0]), (std::vector<int>{1}));
    // The combinations were freed with their own rows, so a and b still own theirs and are freed
    // separately.
    depth_delete(a);
    depth_delete(b);
}

TEST(TableauReportersDeathTest, IndexOutOfRangeReportsAndEndsTheRun)
{
    Tableau<int> t = Ints({1, 2});
    ZK_EXPECT_FATAL(
        {
            try {
                (void)t[5];
            } catch (int code) {
                // The reporter gets the caught code, the table, whose size it prints, and the
                // refused index; the last argument, true, makes it end the run.
                TabIndexOutOfRange(code, "MetaClass::GetInstance", t, 5, true);
            }
        },
        "\n!!!============== TabIndexOutOfRange ==============\n!!! Dans 'MetaClass::GetInstance', "
        "accès à l'indice 5 d'un tableau de 2 élément(s) (");
    ZK_EXPECT_FATAL_REPORT(TabIndexOutOfRange(1, "f", t, 5, true), "TabIndexOutOfRange",
                    ").\n!!! Code d'erreur du conteneur : 1\n!!!============================\n");
}

TEST(TableauReporters, AccentedBytesAreLatin1)
{
    std::string text = zk_test::CaptureStdout([] {
        Tableau<int> t;
        TabIndexOutOfRange(1, "f", t, 0, false);
    });
    // In Latin-1 these accented letters take one byte each, E8 and E0; the two-byte UTF-8 forms
    // would not match.
    EXPECT_NE(text.find("acc\xE8s \xE0 l'indice 0"), std::string::npos) << text;
}

TEST(TableauReporters, WithoutTheExitFlagTheReportReturns)
{
    Tableau<int> t;
    std::string text = zk_test::CaptureStdout([&] { VoidArray(TAB_VOID, "g", t, false); });
    // Searching backwards from position 0 can match at the very start alone, so this tests that
    // the report begins with the text; what follows the parenthesis is not compared.
    EXPECT_EQ(text.rfind("\n!!!============== VoidArray ==============\n!!! Dans 'g', lecture d'un \xE9l\xE9ment "
                         "d'un tableau vide (",
                         0),
              0u)
        << text;
}

TEST(TableauReportersDeathTest, VoidArrayReportsAndEndsTheRun)
{
    Tableau<int> t;
    ZK_EXPECT_FATAL(
        {
            try {
                // pop_front on the empty table throws the code that the handler passes on to the
                // reporter.
                t.pop_front();
            } catch (int code) {
                VoidArray(code, "Simulation::Run", t, true);
            }
        },
        "\n!!!============== VoidArray ==============\n!!! Dans 'Simulation::Run', lecture d'un élément d'un "
        "tableau vide (");
    ZK_EXPECT_FATAL_REPORT(VoidArray(2, "g",
        t, true), "VoidArray", "Code d'erreur du conteneur : 2\n!!!============================\n");
}
