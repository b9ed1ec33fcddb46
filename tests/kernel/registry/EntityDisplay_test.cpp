// Printed views of the plant as golden texts (ISO-8859-1 bytes). Addresses
// vary from run to run: {name} in an expected text stands for the %x form of
// the entity's address, {&name} for its stream form.

#include "kernel/registry/StructureQueryFixture_test.h"

using namespace zk_test;

namespace {

// Gives the indentation for the trees below, where one level is four blanks. The count must not be
// negative, since it is converted to an unsigned size; callers pass 4 * level with levels from 0
// up. The parentheses matter, as braces would select the constructor that takes a list of
// characters.
std::string Spaces(int n)
{
    return std::string(n, ' ');
}

} // namespace

// --- flat view ----------------------------------------------------------------------------------

TEST_F(Plant, FlatViews)
{
    // solo is created by the test itself, so it has to be handed to Addresses for {&solo} to be
    // resolved.
    BasicEntity* solo = Named(LONER, "solo");
    // The text still holds placeholders; they are replaced in the loop, when the addresses are
    // known.
    struct Golden {
        BasicEntity* entity;
        std::string text;
    };
    // Each row shows a different set of relations, and a relation the entity lacks gets no line at
    // all: solo has only the header. W has three component slots with the last one empty, which
    // leaves the class name blank after "motor, " and prints 0 for the pointer. L shows a
    // super-entity and its elements, and c1 shows a component and the two sets that contain it.
    std::vector<Golden> cases = {
        {solo, "\n---------------------"
               "\nEntité : {&solo}, classe : loner"
               "\n---------------------\n"},
        {W, "\n---------------------"
            "\nEntité : {&W}, classe : workshop"
            "\n   classes des composants : (line, motor, )"
            "\n   composants : ({&L}, {&P}, 0)"
            "\n---------------------\n"},
        {L, "\n---------------------"
            "\nEntité : {&L}, classe : line"
            "\n   classe de la super-entité : workshop"
            "\n   super-entité : {&W}"
            "\n   classe des éléments : lathe"
            "\n   éléments : ({&A}, {&B}, {&M})"
            "\n---------------------\n"},
        {c1, "\n---------------------"
             "\nEntité : {&c1}, classe : cutter"
             "\n   classes des composants : (spindle)"
             "\n   composants : ({&S3})"
             "\n   classe des ensembles : lathe"
             "\n   ensembles : ({&A}, {&B})"
             "\n---------------------\n"},
    };
    // The instance name is added to the failure message because all rows share this one
    // expectation.
    for (const Golden& g : cases)
        EXPECT_EQ(CaptureStdout([&] { g.entity->Display(); }), Addresses(g.text, {solo}))
            << g.entity->InstanceName();
}

// The warning goes to standard output at the moment the empty slot is reached, so it lands inside
// the class list, between "motor, " and the closing parenthesis. It gives the entity in the %x
// form {W}, although the view around it uses the stream form {&W}.
TEST_F(Plant, FlatViewWarnsOfAnEmptySlotUnderWarn)
{
    g_ZK_TraceWarnings = 1;
    EXPECT_EQ(CaptureStdout([&] { W->Display(); }),
              Addresses("\n---------------------"
                        "\nEntité : {&W}, classe : workshop"
                        "\n   classes des composants : (line, motor, "
                        "\n!!! L'entité {W} (workshop) n'est pas munie de son composant de symbole de classe 30. !!!\n"
                        ")"
                        "\n   composants : ({&L}, {&P}, 0)"
                        "\n---------------------\n"));
    // FlatViews expects the same view of W without the warning, so the switch must not stay at 1.
    g_ZK_TraceWarnings = 0;
}

// --- indented trees -------------------------------------------------------------------------------

TEST_F(Plant, IndentedTreeOfAMachine)
{
    // An entity at level n has its frame at 4 * n blanks and its relation lines four further in;
    // its children are at level n + 1. Here A is at 0, c1 at 4 and S3 at 8, with the lines of S3
    // at 12. Component class names stand on lines of their own at 4 * n + 6 blanks, so "spindle"
    // under c1 has 10. Only components and elements are descended into: containing sets and
    // super-entities are written as addresses, which is why B is named under c1 but not opened.
    EXPECT_EQ(CaptureStdout([&] { A->DisplayInDepth(); }),
              Addresses("\n---------------------"
                        "\nEntité : {A}, nom : A"
                        "\n    classe des sur-ensembles : line"
                        "\n    sur-ensembles : ({L})"
                        "\n    classe des éléments : cutter"
                        "\n    éléments : (.."
                        "\n    ---------------------"
                        "\n    Entité : {c1}, nom : c1"
                        "\n        classes des composants : (\n"
                        "          spindle\n"
                        "        )"
                        "\n        composants : (.."
                        "\n        ---------------------"
                        "\n        Entité : {S3}, nom : S3"
                        "\n            classe de la super-entité : cutter"
                        "\n            super-entité : {c1}"
                        "\n        ---------------------"
                        "\n        ..)"
                        "\n        classe des sur-ensembles : lathe"
                        "\n        sur-ensembles : ({A}, {B})"
                        "\n    ---------------------"
                        "\n    ---------------------"
                        "\n    Entité : {t1}, nom : t1"
                        "\n        classe des sur-ensembles : lathe"
                        "\n        sur-ensembles : ({A})"
                        "\n    ---------------------"
                        "\n    ..)"
                        "\n---------------------"));
}

// The starting level moves the whole tree to the right and changes nothing else: P at level 1 is
// framed at 4 blanks, and its components S and L2 at 8. The super-entity W is still written
// although the walk began below it. A comma follows each component class but the last.
TEST_F(Plant, IndentedTreeOfTheMotorFromLevelOne)
{
    EXPECT_EQ(CaptureStdout([&] { P->DisplayInDepth(1); }),
              Addresses("\n    ---------------------"
                        "\n    Entité : {P}, nom : P"
                        "\n        classe de la super-entité : workshop"
                        "\n        super-entité : {W}"
                        "\n        classes des composants : (\n"
                        "          spindle, \n"
                        "          line\n"
                        "        )"
                        "\n        composants : (.."
                        "\n        ---------------------"
                        "\n        Entité : {S}, nom : S"
                        "\n            classe de la super-entité : motor"
                        "\n            super-entité : {P}"
                        "\n        ---------------------"
                        "\n        ---------------------"
                        "\n        Entité : {L2}, nom : L2"
                        "\n            classe de la super-entité : motor"
                        "\n            super-entité : {P}"
                        "\n        ---------------------"
                        "\n        ..)"
                        "\n    ---------------------"));
}

// A class declared without a component has its name replaced by a notice, at the same 4 * 0 + 6 =
// 6 blanks a name would have. The component list is still opened and closed, with nothing between.
TEST_F(Plant, IndentedTreeNamesAMissingComponent)
{
    BasicEntity* box = Named(STRANGER, "box");
    // The notices follow the order of declaration. MOTOR comes out as the number 43, whereas class
    // 1 is given by its kernel name, ZK_DESCRIPTED_ENTITY.
    box->AddComponentClassId(MOTOR);
    box->AddComponentClassId(1);
    EXPECT_EQ(CaptureStdout([&] { box->DisplayInDepth(); }),
              Addresses("\n---------------------"
                        "\nEntité : {box}, nom : box"
                        "\n    classes des composants : (\n"
                        "      !!! composant de symbole de classe 43 non présent. !!!\n"
                        "      !!! composant de symbole de classe ZK_DESCRIPTED_ENTITY non présent. !!!\n"
                        "    )"
                        "\n    composants : (.."
                        "\n    ..)"
                        "\n---------------------",
                        {box}));
}

// The short view keeps only name, address and the downward relations. c1 is an element of both A
// and B, and is written in full under each, with its component S3, so sharing alone does not cut a
// branch short. Entities with nothing below them, such as M, get no list line. The empty third
// slot of W is reported by its class number 30, after the last component present.
TEST_F(Plant, ShortTreeOfTheWorkshop)
{
    EXPECT_EQ(CaptureStdout([&] { W->DisplayShortInDepth(); }),
              Addresses("\n---------------------"
                        "\nEntité : W ({W})"
                        "\n    composants : (.."
                        "\n    ---------------------"
                        "\n    Entité : L ({L})"
                        "\n        éléments : (.."
                        "\n        ---------------------"
                        "\n        Entité : A ({A})"
                        "\n            éléments : (.."
                        "\n            ---------------------"
                        "\n            Entité : c1 ({c1})"
                        "\n                composants : (.."
                        "\n                ---------------------"
                        "\n                Entité : S3 ({S3})"
                        "\n                ---------------------"
                        "\n                ..)"
                        "\n            ---------------------"
                        "\n            ---------------------"
                        "\n            Entité : t1 ({t1})"
                        "\n            ---------------------"
                        "\n            ..)"
                        "\n        ---------------------"
                        "\n        ---------------------"
                        "\n        Entité : B ({B})"
                        "\n            éléments : (.."
                        "\n            ---------------------"
                        "\n            Entité : b1 ({b1})"
                        "\n            ---------------------"
                        "\n            ---------------------"
                        "\n            Entité : c1 ({c1})"
                        "\n                composants : (.."
                        "\n                ---------------------"
                        "\n                Entité : S3 ({S3})"
                        "\n                ---------------------"
                        "\n                ..)"
                        "\n            ---------------------"
                        "\n            ..)"
                        "\n        ---------------------"
                        "\n        ---------------------"
                        "\n        Entité : M ({M})"
                        "\n        ---------------------"
                        "\n        ..)"
                        "\n    ---------------------"
                        "\n    ---------------------"
                        "\n    Entité : P ({P})"
                        "\n        composants : (.."
                        "\n        ---------------------"
                        "\n        Entité : S ({S})"
                        "\n        ---------------------"
                        "\n        ---------------------"
                        "\n        Entité : L2 ({L2})"
                        "\n        ---------------------"
                        "\n        ..)"
                        "\n    ---------------------"
                        "      !!! composant de symbole de classe 30 non présent. !!!\n"
                        "\n    ..)"
                        "\n---------------------"));
}

TEST_F(Plant, PlainEntityTrees)
{
    BasicEntity* solo = Named(LONER, "solo");
    // Unlike the flat view, the tree views end at the closing rule without a line break.
    EXPECT_EQ(CaptureStdout([&] { solo->DisplayInDepth(); }),
              Addresses("\n---------------------\nEntité : {solo}, nom : solo\n---------------------", {solo}));
    // Level 2 gives 4 * 2 = 8 blanks, on the rules as well as on the entity line.
    EXPECT_EQ(CaptureStdout([&] { solo->DisplayShortInDepth(2); }),
              Addresses("\n        ---------------------\n        Entité : solo ({solo})"
                        "\n        ---------------------",
                        {solo}));
}

// The indentation is not bound to the 20 levels of a fixed buffer.
TEST_F(Plant, TreesDeeperThanTwentyLevelsAreWrittenWhole)
{
    BasicEntity* solo = Named(LONER, "solo");
    // 30 levels make 120 blanks, well past the 80 that 20 levels would take.
    std::string p = Spaces(4 * 30);
    EXPECT_EQ(CaptureStdout([&] { solo->DisplayInDepth(30); }),
              Addresses("\n" + p + "---------------------\n" + p + "Entité : {solo}, nom : solo\n" + p +
                            "---------------------",
                        {solo}));

    // A chain of 25 nested sets: each set's elements line at its level, the
    // innermost entity at level 24.
    std::vector<BasicEntity*> chain;
    // Each new set becomes the single element of the one before, so n0 is the outermost and n24
    // the innermost. Each set is given its element class on its own turn, before the next turn
    // adds an element to it.
    for (int i = 0; i < 25; ++i) {
        chain.push_back(Named(LINE, ("n" + std::to_string(i)).c_str()));
        chain.back()->ElementClassId(LINE);
        if (i > 0)
            chain[i - 1]->AddElement(chain[i]);
    }
    std::string expected;
    // The opening half of the text runs from the outside in. Level 3, for example, puts its rule
    // and the line for n3 at 12 blanks and its list opening at 16. The set n24 has no element, so
    // it opens no list.
    for (int i = 0; i < 25; ++i) {
        std::string at = Spaces(4 * i);
        expected += "\n" + at + "---------------------\n" + at + "Entité : n" + std::to_string(i) + " ({n" +
                    std::to_string(i) + "})";
        if (i < 24)
            expected += "\n" + at + "    éléments : (..";
    }
    // The closing half runs back from the inside out, as nested frames close in reverse order. n24
    // closes with just its rule at 96 blanks; n23 then ends its list at 92 + 4 = 96 and writes its
    // rule at 92.
    for (int i = 24; i >= 0; --i) {
        std::string at = Spaces(4 * i);
        if (i < 24)
            expected += "\n" + at + "    ..)";
        expected += "\n" + at + "---------------------";
    }
    // The whole chain is passed so that {n0} to {n24} can be resolved. The closing brace is part
    // of each placeholder, which keeps {n1} distinct from the start of {n10}.
    EXPECT_EQ(CaptureStdout([&] { chain[0]->DisplayShortInDepth(); }), Addresses(expected, chain));
}

// X contains Y and Y contains X, so a walk without a stop would never return. What ends it is
// meeting an entity that is still open higher up on the same path, not one that was merely printed
// before: in the short tree of the workshop, c1 appears twice with its full structure.
TEST_F(Plant, TreesOfAStructureHoldingACycleEnd)
{
    BasicEntity* X = Named(LINE, "X");
    BasicEntity* Y = Named(SUB_LINE, "Y");
    // With element class 0 the views show the class of the entity added: the long form below names
    // subLine under X and line under Y.
    X->ElementClassId(0);
    Y->ElementClassId(0);
    X->AddElement(Y);
    Y->AddElement(X);
    // X met again inside itself is written without its structure.
    EXPECT_EQ(CaptureStdout([&] { X->DisplayShortInDepth(); }),
              Addresses("\n---------------------"
                        "\nEntité : X ({X})"
                        "\n    éléments : (.."
                        "\n    ---------------------"
                        "\n    Entité : Y ({Y})"
                        "\n        éléments : (.."
                        "\n        ---------------------"
                        "\n        Entité : X ({X})"
                        "\n        ---------------------"
                        "\n        ..)"
                        "\n    ---------------------"
                        "\n    ..)"
                        "\n---------------------",
                        {X, Y}));
    // In the long form the repeated X also loses the lines about its containing sets, leaving only
    // its frame, address and name.
    EXPECT_EQ(CaptureStdout([&] { X->DisplayInDepth(); }),
              Addresses("\n---------------------"
                        "\nEntité : {X}, nom : X"
                        "\n    classe des sur-ensembles : subLine"
                        "\n    sur-ensembles : ({Y})"
                        "\n    classe des éléments : subLine"
                        "\n    éléments : (.."
                        "\n    ---------------------"
                        "\n    Entité : {Y}, nom : Y"
                        "\n        classe des sur-ensembles : line"
                        "\n        sur-ensembles : ({X})"
                        "\n        classe des éléments : line"
                        "\n        éléments : (.."
                        "\n        ---------------------"
                        "\n        Entité : {X}, nom : X"
                        "\n        ---------------------"
                        "\n        ..)"
                        "\n    ---------------------"
                        "\n    ..)"
                        "\n---------------------",
                        {X, Y}));
}

// --- class and structure view, element lists ---------------------------------------------------------

TEST_F(Plant, AttributeViews)
{
    BasicEntity* solo = Named(LONER, "solo");
    // HYBRID gives a class with two parents, next to LONER, which has none.
    BasicEntity* mixed = Named(HYBRID, "mixed");
    struct Golden {
        BasicEntity* entity;
        std::string text;
    };
    // The line "DE avant HasElements ?" belongs to the output of each row, whether or not the
    // entity has elements, and it precedes the element list, as L shows. W reports its empty slot
    // in the class list although this test does not raise g_ZK_TraceWarnings, and the slot leaves
    // a blank after the last comma where the flat view prints 0. Only the entity itself is
    // described: components and elements are given by name and address and are not opened.
    std::vector<Golden> cases = {
        // A class without parent: the closing parenthesis follows the
        // opening one.
        {solo, "\n---------------------"
               "\nEntité : {solo}, nom : solo"
               "\n    \tclasse : loner"
               "\n    \tclasses parentes : ()"
               "\nDE avant HasElements ?\n"
               "\n---------------------"},
        {mixed, "\n---------------------"
                "\nEntité : {mixed}, nom : mixed"
                "\n    \tclasse : hybrid"
                "\n    \tclasses parentes : (tool, motor)"
                "\nDE avant HasElements ?\n"
                "\n---------------------"},
        {L, "\n---------------------"
            "\nEntité : {L}, nom : L"
            "\n    \tclasse : line"
            "\n    \tclasses parentes : (basicEntity)"
            "\n    classe de la super-entité : workshop"
            "\n    super-entité : {W}"
            "\nDE avant HasElements ?\n"
            "\n    classe des éléments : lathe"
            "\n    éléments : (..    A ({A}))    B ({B}))    M ({M}))"
            "\n    ..)"
            "\n---------------------"},
        {W, "\n---------------------"
            "\nEntité : {W}, nom : W"
            "\n    \tclasse : workshop"
            "\n    \tclasses parentes : (basicEntity)"
            "\n    classes des composants : (line, motor, "
            "\n      !!! composant de symbole de classe 30 non présent. !!!\n"
            ")"
            "\n    composants : (L({L}), P({P}), )"
            "\nDE avant HasElements ?\n"
            "\n---------------------"},
        {c1, "\n---------------------"
             "\nEntité : {c1}, nom : c1"
             "\n    \tclasse : cutter"
             "\n    \tclasses parentes : (tool)"
             "\n    classes des composants : (spindle)"
             "\n    composants : (S3({S3}))"
             "\n    classe des sur-ensembles : lathe"
             "\n    sur-ensembles : ({A}, {B})"
             "\nDE avant HasElements ?\n"
             "\n---------------------"},
    };
    // Both entities made by the test are passed for each row, including rows whose text names
    // neither of them.
    for (const Golden& g : cases)
        EXPECT_EQ(CaptureStdout([&] { g.entity->DisplayAttributes(); }), Addresses(g.text, {solo, mixed}))
            << g.entity->InstanceName();
}

TEST_F(Plant, ElementLists)
{
    // The address expected here is that of the container inside A, not of its first element.
    // Peek::Elements must therefore return a reference to that container, as the address of a copy
    // would not match. A tab follows each entry, the last one included.
    EXPECT_EQ(CaptureStdout([&] { A->DisplayElementTab(); }),
              Addresses("\ntableau des éléments de {A} à l'adresse " + HexAddress(&Peek::Elements(A)) +
                        "  : ({c1}\t{t1}\t)\n"));
    // The container of M has an address to print even though it is empty, and no tab appears
    // between the parentheses.
    EXPECT_EQ(CaptureStdout([&] { M->DisplayElementTab(); }),
              Addresses("\ntableau des éléments de {M} à l'adresse " + HexAddress(&Peek::Elements(M)) + "  : ()\n"));
    // Names are each followed by a blank, which leaves one before the closing parenthesis; an
    // empty set, as for M below, gives "()" without it.
    EXPECT_EQ(CaptureStdout([&] { L->DisplayElementNames(); }), "\n(A B M )\n");
    EXPECT_EQ(CaptureStdout([&] { M->DisplayElementNames(); }), "\n()\n");
}
