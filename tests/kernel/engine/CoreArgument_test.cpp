/*
 * Checks the kernel's predefined arguments against one table of expected ids, names, types,
 * starting values and trace texts. Each row builds its own argument, and the tests compare with
 * the row that object, the one made from its id and its copy. Initial writes a starting value as
 * text whatever its type, so a single column can hold them all. A scan of ids then shows that the
 * table is complete, so a predefined argument added in that range needs a row here. The trace test
 * turns on a global switch and sets it back to 0 after its loop.
 */
#include "kernel/engine/CoreArgument.h"

#include <cstdio>
#include <memory>
#include <string>

#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace {

using zk_test::Address;

// The value an argument starts with, as text ("null" for a null pointer or
// no table).
std::string Initial(const Argument* a)
{
    // Wide enough for "%g", which writes at most six significant digits, a sign and an exponent.
    char b[32];
    // The type code alone chooses the cast, and static_cast checks nothing at run time: an
    // argument whose ClassType did not match its real class would be read through the wrong type.
    switch (a->ClassType()) {
    case INT: return std::to_string(static_cast<const IntArgument*>(a)->GetValue());
    // "%g" writes a zero as "0", the same text as an int zero, so the numeric rows share one
    // notation.
    case FLOAT: std::snprintf(b, sizeof b, "%g", static_cast<const FloatArgument*>(a)->GetValue()); return b;
    case DOUBLE: std::snprintf(b, sizeof b, "%g", static_cast<const DoubleArgument*>(a)->GetValue()); return b;
    // The quotes keep an empty text, written as two quotes, apart from a missing value. The
    // pointer must not be null, since a string is built from it.
    case STRING: return std::string("\"") + static_cast<const StringArgument*>(a)->GetValue() + "\"";
    // For pointers only presence is told: an address changes from run to run and could not stand
    // in the table.
    case P_ENTITY: return static_cast<const EntityArgument*>(a)->GetValue() ? "set" : "null";
    case ENTITY_TAB: return static_cast<const EntityTabArgument*>(a)->GetValue() ? "set" : "null";
    case P_DESCVALUESPEC: return static_cast<const DescValueSpecArgument*>(a)->GetValue() ? "set" : "null";
    case DESCVALUESPEC_TAB: return static_cast<const DescValueSpecTabArgument*>(a)->GetValue() ? "set" : "null";
    case P_EVENT: return static_cast<const EventArgument*>(a)->GetValue() ? "set" : "null";
    case P_DESCRIPTOR: return static_cast<const DescriptorArgument*>(a)->GetValue() ? "set" : "null";
    // No row expects "?", so a type without a case above fails the comparison instead of passing
    // unnoticed.
    default: return "?";
    }
}

// Lets a unique_ptr release arguments through DeleteArgument, also when an ASSERT leaves the test
// early. unique_ptr does not call its deleter on null, so an id that gives no argument needs no
// special care.
struct Deleter {
    void operator()(Argument* a) const { DeleteArgument(a); }
};
using Owned = std::unique_ptr<Argument, Deleter>;

// The kernel's predefined arguments: id, class, name, typed base (by its
// type code), the base named in the trace, initial value.
const struct Row {
    int id;
    // A lambda without captures converts to this plain pointer. The argument is built when a test
    // calls it, not when the table is, which lets the trace test capture the construction. The
    // caller owns the result.
    Argument* (*make)();
    // The C++ class name, as the trace writes it; ClassName() answers the next column, which
    // starts with a small letter.
    const char* className;
    const char* name;
    // Also decides which cast Initial makes, so it must agree with the class that make builds.
    ValueTypeId type;
    // Kept apart from the type because the two can differ: argument 37 has the type
    // P_DESCVALUESPEC, yet its trace line names EntityArgument.
    const char* traceBase;
    // Written in the notation of Initial: "0" for the numeric types, two quotes for an empty text,
    // "null" for pointers and tables.
    const char* initial;
} kRows[] = {
    {1, [] { return (Argument*)new DescriptorIdArgument(); }, "DescriptorIdArgument", "descriptorIdArgument", INT, "IntArgument", "0"},
    {2, [] { return (Argument*)new ClockValueArgument(); }, "ClockValueArgument", "clockValueArgument", INT, "IntArgument", "0"},
    {11, [] { return (Argument*)new IntLowBoundArgument(); }, "IntLowBoundArgument", "intLowBoundArgument", INT, "IntArgument", "0"},
    {12, [] { return (Argument*)new IntUpperBoundArgument(); }, "IntUpperBoundArgument", "intUpperBoundArgument", INT, "IntArgument", "0"},
    {13, [] { return (Argument*)new PreviousEventArgument(); }, "PreviousEventArgument", "previousEventArgument", P_EVENT, "EventArgument", "null"},
    {14, [] { return (Argument*)new MonitoredDescriptorArgument(); }, "MonitoredDescriptorArgument", "monitoredDescriptorArgument", P_DESCRIPTOR, "DescriptorArgument", "null"},
    {21, [] { return (Argument*)new CurrentIntValueArgument(); }, "CurrentIntValueArgument", "currentIntValueArgument", INT, "IntArgument", "0"},
    {22, [] { return (Argument*)new CurrentFloatValueArgument(); }, "CurrentFloatValueArgument", "currentFloatValueArgument", FLOAT, "FloatArgument", "0"},
    {23, [] { return (Argument*)new CurrentDoubleValueArgument(); }, "CurrentDoubleValueArgument", "currentDoubleValueArgument", DOUBLE, "DoubleArgument", "0"},
    {24, [] { return (Argument*)new CurrentStringValueArgument(); }, "CurrentStringValueArgument", "currentStringValueArgument", STRING, "StringArgument", "\"\""},
    {25, [] { return (Argument*)new CurrentEntityValueArgument(); }, "CurrentEntityValueArgument", "currentEntityValueArgument", P_ENTITY, "EntityArgument", "null"},
    {26, [] { return (Argument*)new CurrentEntityTabValueArgument(); }, "CurrentEntityTabValueArgument", "currentEntityTabValueArgument", ENTITY_TAB, "EntityTabArgument", "null"},
    {27, [] { return (Argument*)new CurrentDescValueSpecTabValueArgument(); }, "CurrentDescValueSpecTabValueArgument", "currentDescValueSpecTabValueArgument", DESCVALUESPEC_TAB, "DescValueSpecTabArgument", "null"},
    {31, [] { return (Argument*)new CandidateIntValueArgument(); }, "CandidateIntValueArgument", "candidateIntValueArgument", INT, "IntArgument", "0"},
    {32, [] { return (Argument*)new CandidateFloatValueArgument(); }, "CandidateFloatValueArgument", "candidateFloatValueArgument", FLOAT, "FloatArgument", "0"},
    {33, [] { return (Argument*)new CandidateDoubleValueArgument(); }, "CandidateDoubleValueArgument", "candidateDoubleValueArgument", DOUBLE, "DoubleArgument", "0"},
    {34, [] { return (Argument*)new CandidateStringValueArgument(); }, "CandidateStringValueArgument", "candidateStringValueArgument", STRING, "StringArgument", "\"\""},
    {35, [] { return (Argument*)new CandidateEntityValueArgument(); }, "CandidateEntityValueArgument", "candidateEntityValueArgument", P_ENTITY, "EntityArgument", "null"},
    {36, [] { return (Argument*)new CandidateEntityTabValueArgument(); }, "CandidateEntityTabValueArgument", "candidateEntityTabValueArgument", ENTITY_TAB, "EntityTabArgument", "null"},
    {37, [] { return (Argument*)new CandidateDescValueSpecValueArgument(); }, "CandidateDescValueSpecValueArgument", "candidateDescValueSpecValueArgument", P_DESCVALUESPEC, "EntityArgument", "null"},
    {38, [] { return (Argument*)new CandidateDescValueSpecTabValueArgument(); }, "CandidateDescValueSpecTabValueArgument", "candidateDescValueSpecTabValueArgument", DESCVALUESPEC_TAB, "DescValueSpecTabArgument", "null"},
    {39, [] { return (Argument*)new CurrentEntityContainerArgument(); }, "CurrentEntityContainerArgument", "currentEntityContainerArgument", P_ENTITY, "EntityArgument", "null"},
    {40, [] { return (Argument*)new CandidateEntityElementArgument(); }, "CandidateEntityElementArgument", "candidateEntityElementArgument", P_ENTITY, "EntityArgument", "null"},
    {41, [] { return (Argument*)new CandidateEntityArgument(); }, "CandidateEntityArgument", "candidateEntityArgument", P_ENTITY, "EntityArgument", "null"},
    {42, [] { return (Argument*)new ReferenceEntityArgument(); }, "ReferenceEntityArgument", "referenceEntityArgument", P_ENTITY, "EntityArgument", "null"},
    {43, [] { return (Argument*)new ClassIdArgument(); }, "ClassIdArgument", "classIdArgument", INT, "IntArgument", "0"},
    {44, [] { return (Argument*)new ListSizeArgument(); }, "ListSizeArgument", "listSizeArgument", INT, "IntArgument", "0"},
};

} // namespace

TEST(PredefinedArgument, EachHasItsIdNameTypeAndInitialValue)
{
    for (const Row& r : kRows) {
        Owned a(r.make());
        EXPECT_EQ(a->ClassSymbol(), r.id) << r.className;
        EXPECT_STREQ(a->ClassName(), r.name) << r.className;
        EXPECT_EQ(a->ClassType(), r.type) << r.className;
        EXPECT_EQ(Initial(a.get()), r.initial) << r.className;

        // The same argument by id, and its copy as the typed base.
        Owned byId(NewPredefinedArgument(r.id));
        // An ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(byId, nullptr) << r.id;
        EXPECT_STREQ(byId->ClassName(), r.name);
        Owned copy(CopyArgument(a.get()));
        EXPECT_EQ(copy->ClassSymbol(), r.id);
        // Compares addresses, not letters: the copy must share the name's text with its source
        // rather than hold a duplicate.
        EXPECT_EQ(copy->ClassName(), a->ClassName());
        EXPECT_EQ(Initial(copy.get()), r.initial);
    }
}

TEST(PredefinedArgument, NoOtherIdIsPredefined)
{
    int predefined = 0;
    // The range goes past both ends of the table, whose ids run from 1 to 44, and crosses its
    // gaps, such as 3 to 10 and 15 to 20.
    for (int id = -1; id <= 60; ++id) {
        Owned a(NewPredefinedArgument(id));
        if (a)
            ++predefined;
    }
    // The table has 27 rows with distinct ids, and the test above finds each of them by id. An
    // equal count therefore means that no other id from -1 to 60 gives an argument.
    EXPECT_EQ(predefined, static_cast<int>(sizeof kRows / sizeof kRows[0]));
}

TEST(PredefinedArgument, TheStringArgumentsEachOwnTheirEmptyText)
{
    CurrentStringValueArgument a;
    CandidateStringValueArgument b;
    EXPECT_STREQ(a.GetValue(), "");
    // Both texts are empty, so it is the addresses that are compared: with a shared buffer,
    // replacing or releasing one argument's text would touch the other's.
    EXPECT_NE(a.GetValue(), b.GetValue());
}

TEST(PredefinedArgument, TraceModeAddsTheClassLineAfterTheTypedLine)
{
    g_ZK_TraceNewDelMode = 1;
    for (const Row& r : kRows) {
        Argument* a = nullptr;
        // The pointer is assigned inside the capture and used after it, because the expected line
        // contains the object's address.
        std::string text = zk_test::CaptureStdout([&] { a = r.make(); });
        std::string classLine =
            std::string("\n+Construction de -") + r.className + "- (" + r.traceBase + ") " + Address(a);
        // Guards the subtraction below: the sizes are unsigned, so a shorter text would wrap round
        // to a huge position and substr would throw.
        ASSERT_GE(text.size(), classLine.size()) << r.className;
        // The class line must be the very end of the output, since the typed base is built, and
        // writes its line, before the derived class.
        EXPECT_EQ(text.substr(text.size() - classLine.size()), classLine) << r.className;
        // rfind from position 0 can only match at the start, so this asks whether the text begins
        // with the typed line.
        EXPECT_EQ(text.rfind("\n+Construction de l'argument ", 0), 0u) << r.className;
        // Deleted under capture because the switch is still on, which keeps any trace of the
        // deletion out of the test's own output.
        zk_test::CaptureStdout([&] { DeleteArgument(a); });
    }
    g_ZK_TraceNewDelMode = 0;
}
