/*
 * These tests drive the descriptor base class through int, float and double constants, often by
 * way of a base reference so that the base's own view of the object is checked. All but the last
 * work on bare descriptors, with no entity and no simulation. The last one needs an instance name
 * and a clock, so it opens the descriptor world, attaches its constant to an entity and closes the
 * world again. The trace mode and the current simulation are globals shared by the tests, so each
 * test that changes one puts it back before it ends.
 */
#include "kernel/attributes/Descriptor.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "support/Report.h"

namespace {
// Writable arrays at file scope, because the checks on names and comments mostly use EXPECT_EQ on
// char pointers. That compares addresses, not characters, so the arrays must outlive each use.
char gLength[] = "length";
char gComment[] = "in metres";
} // namespace

TEST(Descriptor, KindTests)
{
    IntConstantDescriptor d(5, gLength);
    Descriptor& b = d;
    EXPECT_EQ(b.IsConstant(), 1);
    EXPECT_EQ(b.IsVariable(), 0);
    EXPECT_EQ(b.IsInteger(), 1);
    EXPECT_EQ(b.IsFloat(), 0);
    // An id of 0 counts as a variable: IsVariable answers 1 both here and for VARIABLE below.
    b.Subclass(DescriptorSubclassId(0));
    EXPECT_EQ(b.IsConstant(), 0);
    EXPECT_EQ(b.IsVariable(), 1);
    b.Subclass(VARIABLE);
    EXPECT_EQ(b.IsVariable(), 1);
    // Back to the subclass it was built with before d is destroyed.
    b.Subclass(CONSTANT);
    FloatConstantDescriptor f;
    DoubleConstantDescriptor g;
    EXPECT_EQ(f.IsFloat(), 1);
    EXPECT_EQ(g.IsDouble(), 1);
    EXPECT_EQ(g.IsInteger(), 0);
}

// EnableRecording only takes the flag from 0 to 1 and DisableRecording only from 1 to 0. Any other
// state, such as the 2 tried here, must survive both calls.
TEST(Descriptor, RecordingSwitchesOnlyFromZeroAndOne)
{
    IntConstantDescriptor d;
    EXPECT_EQ(d.IsRecorded(), 0);
    EXPECT_EQ(d.GetDescTimeSeries(), nullptr);
    d.EnableRecording();
    EXPECT_EQ(d.IsRecorded(), 1);
    d.DisableRecording();
    EXPECT_EQ(d.IsRecorded(), 0);
    // With an argument IsRecorded stores the flag, without one it reads it. This is how a state
    // other than 0 and 1 gets in.
    d.IsRecorded(2);
    d.DisableRecording();
    EXPECT_EQ(d.IsRecorded(), 2);
    d.EnableRecording();
    EXPECT_EQ(d.IsRecorded(), 2);
}

TEST(Descriptor, AccessorsStoreWhatTheyAreGiven)
{
    DoubleConstantDescriptor d;
    d.ClassSymbol(40);
    d.ClassName(gLength);
    d.ClassComment(gComment);
    d.SetIsPrivate(1);
    // The test only compares this pointer with what the two getters return, so it need not point
    // to a real entity.
    DescriptedEntity* owner = reinterpret_cast<DescriptedEntity*>(&d); // any address will do
    d.DescribedEntity(owner);
    EXPECT_EQ(d.ClassSymbol(), 40);
    EXPECT_EQ(d.ClassName(), gLength);
    EXPECT_EQ(d.ClassComment(), gComment);
    EXPECT_EQ(d.IsPrivate(), 1);
    EXPECT_EQ(d.DescribedEntity(), owner);
    EXPECT_EQ(d.DescribedDescriptedEntity(), owner);
}

TEST(Descriptor, CopyIsUnownedPublicAndNotRecorded)
{
    // Comment, privacy, recording and owner are all set on the source first, so that the empty
    // values read from the copy prove a reset and not just an untouched default.
    IntConstantDescriptor d(5, gLength);
    d.ClassComment(gComment);
    d.SetIsPrivate(1);
    d.IsRecorded(1);
    d.DescribedEntity(reinterpret_cast<DescriptedEntity*>(&d));
    IntConstantDescriptor c(d);
    EXPECT_EQ(c.Subclass(), CONSTANT);
    EXPECT_EQ(c.ClassType(), INT);
    EXPECT_EQ(c.ClassSymbol(), 5);
    EXPECT_EQ(c.ClassName(), gLength);
    EXPECT_EQ(c.IsPrivate(), 0);
    EXPECT_EQ(c.IsRecorded(), 0);
    EXPECT_EQ(c.DescribedEntity(), nullptr);
    EXPECT_EQ(c.GetDescTimeSeries(), nullptr);
    EXPECT_EQ(c.ClassComment(), nullptr);
}

// Descriptors keep their name and comment as an index into a table of
// pairs shared by the process: each descriptor must still read back its own.
TEST(Descriptor, NamesAndCommentsStayEachDescriptorsOwn)
{
    IntConstantDescriptor a(5, gLength);
    IntConstantDescriptor b(5, gLength);
    // Both descriptors start from the same name without a comment. Giving a its comment must move
    // only a to another pair, since changing the shared pair in place would show up in b.
    a.ClassComment(gComment);
    EXPECT_EQ(a.ClassName(), gLength);
    EXPECT_EQ(a.ClassComment(), gComment);
    EXPECT_EQ(b.ClassComment(), nullptr); // same name, no comment
    static char other[] = "width";
    a.ClassName(other); // renaming keeps the comment
    EXPECT_EQ(a.ClassName(), other);
    EXPECT_EQ(a.ClassComment(), gComment);
    EXPECT_EQ(b.ClassName(), gLength);
    a.ClassComment(nullptr);
    EXPECT_EQ(a.ClassComment(), nullptr);
    EXPECT_EQ(a.ClassName(), other);
    IntConstantDescriptor unnamed;
    // Without a name the getter still returns a readable string, while a missing comment reads as
    // a null pointer.
    EXPECT_STREQ(unnamed.ClassName(), "");
    EXPECT_EQ(unnamed.ClassComment(), nullptr);
    // Many distinct pairs (the table and its index grow), then each read back.
    static char names[300][8];
    std::vector<IntConstantDescriptor> many(300);
    // Every third descriptor gets a comment, the name buffer of its neighbour: number 3 is named
    // names[3] and commented names[4]. That buffer is filled only one turn later, which does not
    // matter because the read-back compares addresses.
    for (int i = 0; i < 300; ++i) {
        snprintf(names[i], sizeof names[i], "n%d", i);
        many[i].ClassName(names[i]);
        if (i % 3 == 0)
            many[i].ClassComment(names[(i + 1) % 300]);
    }
    // A separate pass, so that the pairs stored first are read after all the later ones have been
    // added.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(many[i].ClassName(), names[i]);
        EXPECT_EQ(many[i].ClassComment(), i % 3 == 0 ? names[(i + 1) % 300] : nullptr);
    }
    // The pair of a dates from before the growth and must still be found.
    EXPECT_EQ(a.ClassName(), other);
    EXPECT_EQ(a.ClassComment(), nullptr);
}

TEST(Descriptor, ValueTextGoesThroughTheConstant)
{
    IntConstantDescriptor d(5, gLength);
    d.SetValue(31);
    char buffer[500] = "";
    // The cast makes the call start at the base, which has to reach the int constant's text by
    // itself.
    static_cast<Descriptor&>(d).ValueToString(buffer);
    EXPECT_STREQ(buffer, "31");
}

TEST(Descriptor, ValueTextOfAnUnknownSubclassLeavesTheBuffer)
{
    IntConstantDescriptor d(5, gLength);
    d.Subclass(DescriptorSubclassId(0));
    char buffer[500] = "untouched";
    // Output is captured to show that the unknown subclass is passed over silently, with neither
    // text in the buffer nor a message.
    std::string out = zk_test::CaptureStdout([&] { static_cast<Descriptor&>(d).ValueToString(buffer); });
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(out, "");
    d.Subclass(CONSTANT);
}

TEST(Descriptor, DestructionTraceNamesTheDescriptor)
{
    g_ZK_TraceNewDelMode = 1;
    IntConstantDescriptor* d = nullptr;
    // Creation runs with the trace on as well; its output is captured and dropped so that only the
    // destruction line is compared.
    zk_test::CaptureStdout([&] { d = new IntConstantDescriptor(5, gLength); });
    char address[32];
    // The address is formatted before the delete, as the pointer's value may not be used
    // afterwards.
    snprintf(address, sizeof address, "%p", static_cast<void*>(d));
    std::string out = zk_test::CaptureStdout([&] { delete d; });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_EQ(out, std::string("\n-Destruction du descripteur ") + address + " (length)");
}

TEST(DescriptorDeathTest, AssignmentThroughTheBaseEndsTheRun)
{
    IntConstantDescriptor a(5, gLength);
    IntConstantDescriptor b(6, gLength);
    Descriptor& ra = a;
    Descriptor& rb = b;
    // References to the base select the base's assignment operator, which reports and stops
    // instead of copying.
    ZK_EXPECT_FATAL(ra = rb, "\n!!!============== UnAuthorizedAssignment ==============\n!!! Opération "
                             "interdite d'assignation directe entre descripteurs.\n--> Utiliser les "
                             "fonctions de type SetValue(value) et Get..Value().\n!!!=====");
}

// The silent kernel has the plotting line too (nothing of its own calls it).
TEST(Descriptor, SilentKernelWritesThePlotLineWhenAsked)
{
    zk_test::OpenDescriptorWorld();
    pCurrentSim->Clock(40);
    DescriptedEntity* machine = new DescriptedEntity();
    machine->SetInstanceName("m1");
    IntConstantDescriptor* length = new IntConstantDescriptor(30, gLength);
    machine->AddConstantDescriptor(length);
    length->SetValue(12);
    EXPECT_EQ(zk_test::CaptureStdout([&] { length->PlotValue(); }), "\nUPDATE GRAPH m1 length 40 12\n");
    // The entity takes its constant with it, so length is not deleted here. It goes before the
    // world closes because destroying an entity can still need the current clock for its records.
    delete machine;
    zk_test::CloseDescriptorWorld();
}
