/*
 * Pins down the text SpecialDisplay writes to standard output for a tree of sets. The tests build
 * a tree, capture the output and compare it with strings in which the addresses, different on each
 * run, are filled in by DumpHex. They cover a mixed tree, an empty set, the label of a changed
 * kind, and an indentation that grows with depth up to a limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/resources/InstructionSets.h"
#include "kernel/registry/CoreTypes.h"
#include "support/InstructionSetWorld.h"
#include "support/Report.h"

using zk_test::InstructionSetWorld;

namespace {

// An address as the dump writes it ("%x" of its low 32 bits).
std::string DumpHex(const void* p)
{
    // Thirty-two bits give at most eight hex digits, so 16 bytes leave room for the terminator.
    char text[16];
    snprintf(text, sizeof text, "%x", Low32(p));
    return text;
}

} // namespace

TEST(InstructionSetDisplay, DumpOfATreeWithItsSingles)
{
    InstructionSetWorld w;
    w.SetSituation('A', 3); // OPEN
    w.SetSituation('D', 4); // IN_COURSE
    w.SetSituation('E', 3);
    SingleInstructionSet* a = w.S('A');
    SingleInstructionSet* b = w.R('B');
    SingleInstructionSet* c = w.S('C');
    SingleInstructionSet* d = w.R('D');
    SingleInstructionSet* e = w.S('E');
    a->SetInstanceName("sA");
    d->SetInstanceName("sD");
    e->SetInstanceName("sE");
    // The two names in attribute 92 of e must come out as (exclus : X Y ) after its pV_alloc NULL;
    // a has none and gets no parenthesis.
    e->AddEntityValueElement(92, InstructionSetWorld::Make({81}, "X"));
    e->AddEntityValueElement(92, InstructionSetWorld::Make({81}, "Y"));
    auto* split = InstructionSetWorld::Split({a, b, e});
    split->SetInstanceName("split");
    auto* alt = InstructionSetWorld::Alt({split, c, d});
    alt->SetInstanceName("alt");
    Entity* A = w.Act('A');
    Entity* B = w.Act('B');
    Entity* C = w.Act('C');
    Entity* D = w.Act('D');
    Entity* E = w.Act('E');

    // B and C are given no situation, so their lines end in NOT OPEN and leave out the instance
    // name. The nested split is printed whole, between its own entry and exit lines, before c and
    // d follow at the outer level.
    std::string expected =
        "\nentree InstructionSet(alt)::SpecialDisplay(0)\n"
        "\n===================== "
        " elements : {" + DumpHex(split) + " " + DumpHex(c) + " " + DumpHex(d) + " }\t"
        "\nAlt : " + DumpHex(alt) + ", nom : alt"
        "\tsize = 3"
        "\nentree InstructionSet(split)::SpecialDisplay(1)\n"
        "\n    --------------------- "
        " elements : {" + DumpHex(a) + " " + DumpHex(b) + " " + DumpHex(e) + " }\t"
        "\n    Split : 0 (" + DumpHex(split) + "), nom : split"
        "\tsize = 3"
        "\n         prim : A (" + DumpHex(A) + ") in sA (" + DumpHex(a) + ")"
        "\n\t\tpV_alloc NULL"
        "\n2          req (" + DumpHex(b) + ") : B (" + DumpHex(B) + ") (REQ) NOT OPEN"
        "\n         prim : E (" + DumpHex(E) + ") in sE (" + DumpHex(e) + ")"
        "\n\t\tpV_alloc NULL (exclus : X Y )"
        "\n    --------------------- "
        "\nsortie InstructionSet::SpecialDisplay(1)\n"
        "\n    prim (" + DumpHex(c) + ") : C (" + DumpHex(C) + ") NOT OPEN"
        "\n     prim : D (" + DumpHex(D) + ") in sD (" + DumpHex(d) + ") (REQ)"
        "\n===================== "
        "\nsortie InstructionSet::SpecialDisplay(0)\n";
    EXPECT_EQ(zk_test::CaptureStdout([&] { alt->SpecialDisplay(); }), expected);
}

TEST(InstructionSetDisplay, EmptySetAndOtherKindLabels)
{
    InstructionSetWorld w;
    auto* u = InstructionSetWorld::Unsplit({});
    u->SetInstanceName("u");
    // An empty set prints its braces without a space and has no size field.
    EXPECT_EQ(zk_test::CaptureStdout([&] { u->SpecialDisplay(); }),
              "\nentree InstructionSet(u)::SpecialDisplay(0)\n"
              "\n===================== "
              " elements : {}\t"
              "\nUnsplit : " + DumpHex(u) + ", nom : u"
              "\n===================== "
              "\nsortie InstructionSet::SpecialDisplay(0)\n");
    // Only the kind changes and the object stays an unsplittable set, so the label is shown to
    // follow the kind, not the class.
    u->SetType(ZA_IS_CONJUNCTION);
    EXPECT_NE(zk_test::CaptureStdout([&] { u->SpecialDisplay(); }).find("\nSet : "), std::string::npos);
}

TEST(InstructionSetDisplay, IndentsFourSpacesALevelUpToSeventyNine)
{
    InstructionSetWorld w;
    // Thirty nested disjunctions, sets[k] dumped at level k.
    std::vector<InstructionSet*> sets(30);
    sets[29] = InstructionSetWorld::Alt({});
    // Filled from the innermost set outwards, since each Alt needs its element to exist already.
    for (int k = 28; k >= 0; --k)
        sets[k] = InstructionSetWorld::Alt({sets[k + 1]});
    std::string out = zk_test::CaptureStdout([&] { sets[0]->SpecialDisplay(); });
    const struct {
        int level;
        size_t spaces;
    } cases[] = {{1, 4}, {19, 76}, {20, 79}, {21, 79}, {29, 79}};
    // Four spaces a level give 19 * 4 = 76, but level 20 would need 80 and is held at 79, as are
    // 21 and 29.
    for (const auto& c : cases) {
        std::string indent(c.spaces, ' ');
        EXPECT_NE(out.find("\n" + indent + "--------------------- "), std::string::npos) << c.level;
        EXPECT_NE(out.find("\n" + indent + "Alt : 0 (" + DumpHex(sets[c.level]) + ")"), std::string::npos)
            << c.level;
    }
    EXPECT_EQ(out.find("\n" + std::string(80, ' ')), std::string::npos);
    EXPECT_NE(out.find("\nsortie InstructionSet::SpecialDisplay(29)\n"), std::string::npos);
}
