// The predefined attributes every descripted entity carries: the instant
// constant (id 2) and the current element index (id 12).

#include "kernel/attributes/PredefinedAttributes.h"

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The default of a predefined attribute as text: numbers as the value texts
// write them, texts themselves, "null" for no entity, "[n]" for a table of n
// elements.
std::string DefaultText(Descriptor* d)
{
    // The subclass and the value type together pick the class to cast to. A static_cast is not
    // checked at run time, so both must be right. Int and string attributes come as constants and
    // as variables here; the other types come in one form each, which is why their cases do not
    // look at this flag.
    bool constant = d->Subclass() == CONSTANT;
    switch (d->ClassType()) {
    case INT:
        return std::to_string(constant ? static_cast<IntConstantDescriptor*>(d)->GetDefaultValue()
                                       : static_cast<IntVariableDescriptor*>(d)->GetDefaultValue());
    case FLOAT:
        // std::to_string writes six decimals, so a default of 0 reads "0.000000", while the
        // attribute's own value text is "0". The table of cases lists the two apart.
        return std::to_string(static_cast<FloatVariableDescriptor*>(d)->GetDefaultValue());
    case DOUBLE:
        return std::to_string(static_cast<DoubleVariableDescriptor*>(d)->GetDefaultValue());
    case STRING:
        return constant ? static_cast<StringConstantDescriptor*>(d)->GetDefaultValue()
                        : static_cast<StringVariableDescriptor*>(d)->GetDefaultValue();
    case P_ENTITY:
        return static_cast<EntityVariableDescriptor*>(d)->GetDefaultValue() == nullptr ? "null" : "entity";
    case INTDOMAIN:
        // The size is read straight from the pointer, so the default table must exist. This holds
        // even for the table attributes whose value is null.
        return "[" + std::to_string(static_cast<IntDomainConstantDescriptor*>(d)->GetDefaultValue()->size()) + "]";
    case INT_TAB:
        return "[" + std::to_string(static_cast<IntTabConstantDescriptor*>(d)->GetDefaultValue()->size()) + "]";
    case FLOAT_TAB:
        return "[" + std::to_string(static_cast<FloatTabConstantDescriptor*>(d)->GetDefaultValue()->size()) + "]";
    default:
        // No case expects this text, so an attribute of a type not handled above fails its
        // comparison.
        return "?";
    }
}

struct PredefinedCase {
    // A function and not an object, so the attribute is built inside the loop, once its turn
    // comes, and can be handed to the entity at once.
    std::function<Descriptor*()> make;
    int id;
    const char* name;
    DescriptorSubclassId subclass;
    ValueTypeId type;
    std::string value;     // the value text
    std::string byDefault; // DefaultText
};

TEST(PredefinedAttributes, TheFifteenAttributes)
{
    // The world is opened before the entity is made, and closed after it is deleted.
    zk_test::OpenDescriptorWorld();
    // Constants have ids 1 to 9 and variables 12 to 17; 10 and 11 do not occur. The ids without a
    // meaning yet start at -9, not at 0. For the int and float tables the value text and the
    // default differ: there is no value, but there is an empty default table.
    const std::vector<PredefinedCase> cases = {
        {[] { return new TypeAttribute(); }, 1, "typeAttribute", CONSTANT, INT, "0", "0"},
        {[] { return new InstantAttribute(); }, 2, "instantAttribute", CONSTANT, INT, "0", "0"},
        {[] { return new DescriptorIdAttribute(); }, 3, "descriptorIdAttribute", CONSTANT, INT, "-9", "-9"},
        {[] { return new DescriptorNameAttribute(); }, 4, "descriptorNameAttribute", CONSTANT, STRING, "", ""},
        {[] { return new EntityIdAttribute(); }, 5, "entityIdAttribute", CONSTANT, INT, "-9", "-9"},
        {[] { return new EntityNameAttribute(); }, 6, "entityNameAttribute", CONSTANT, STRING, "", ""},
        {[] { return new TimeDomainAttribute(); }, 7, "timeDomainAttribute", CONSTANT, INTDOMAIN, "", "[0]"},
        {[] { return new AnonymousIntTabAttribute(); }, 8, "anonymousIntTabAttribute", CONSTANT, INT_TAB,
         "no_value", "[0]"},
        {[] { return new AnonymousFloatTabAttribute(); }, 9, "anonymousFloatTabAttribute", CONSTANT, FLOAT_TAB,
         "no_value", "[0]"},
        {[] { return new CurrentElementIndex(); }, 12, "currentElementIndex", VARIABLE, INT, "0", "0"},
        {[] { return new AnonymousIntAttribute(); }, 13, "anonymousIntAttribute", VARIABLE, INT, "0", "0"},
        {[] { return new AnonymousFloatAttribute(); }, 14, "anonymousFloatAttribute", VARIABLE, FLOAT, "0",
         "0.000000"},
        {[] { return new AnonymousDoubleAttribute(); }, 15, "anonymousDoubleAttribute", VARIABLE, DOUBLE, "0",
         "0.000000"},
        {[] { return new AnonymousStringAttribute(); }, 16, "anonymousStringAttribute", VARIABLE, STRING, "", ""},
        {[] { return new AnonymousEntityAttribute(); }, 17, "anonymousEntityAttribute", VARIABLE, P_ENTITY,
         "no_name", "null"},
    };
    // The entity owns and deletes them as their bases.
    auto* holder = new DescriptedEntity();
    for (const PredefinedCase& c : cases) {
        Descriptor* d = c.make();
        // Adds the attribute's name to the message of a failed check, since the cases share the
        // same lines.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d->ClassSymbol(), c.id);
        EXPECT_STREQ(d->ClassName(), c.name);
        EXPECT_EQ(d->Subclass(), c.subclass);
        EXPECT_EQ(d->ClassType(), c.type);
        // Constants and variables are added by different calls and read through different base
        // classes. HasMonitor is asked of variables alone.
        if (c.subclass == CONSTANT) {
            EXPECT_EQ(static_cast<ConstantDescriptor*>(d)->ValueToString(), c.value);
            holder->AddConstantDescriptor(d);
        } else {
            EXPECT_EQ(static_cast<VariableDescriptor*>(d)->ValueToString(), c.value);
            EXPECT_EQ(static_cast<VariableDescriptor*>(d)->HasMonitor(), 0);
            holder->AddVariableDescriptor(d);
        }
        // The pointer is still good after the entity has taken the attribute over, because the
        // entity keeps that very object.
        EXPECT_EQ(DefaultText(d), c.byDefault);
    }
    // The id constants resetting keeps -9.
    auto* ids = static_cast<IntConstantDescriptor*>(holder->GetConstantDescriptor(3));
    // Value and default are both -9, so a reset must not bring the id back to 0.
    ids->SetToDefaultValue();
    EXPECT_EQ(ids->GetIntValue(), -9);
    // The value is really null, while the default of the same attribute is a table of size 0. This
    // is the difference behind "no_value" and "[0]" in the cases.
    EXPECT_EQ(static_cast<IntTabConstantDescriptor*>(holder->GetConstantDescriptor(8))->GetIntTabValue(), nullptr);
    // Deletes the attributes added in the loop along with the entity.
    delete holder;
    zk_test::CloseDescriptorWorld();
}

// The "-M" lines: the base's, then the class's own with the same address.
TEST(PredefinedAttributes, TracesOfTheSubclassesFollowTheirBases)
{
    g_ZK_TraceNewDelMode = 1;
    DescriptorIdAttribute* ids = nullptr;
    AnonymousFloatAttribute* anonymous = nullptr;
    CurrentElementIndex* index = nullptr;
    std::string out = zk_test::CaptureStdout([&] {
        ids = new DescriptorIdAttribute();
        anonymous = new AnonymousFloatAttribute();
        index = new CurrentElementIndex();
    });
    std::string i = zk_test::Address(ids), a = zk_test::Address(anonymous), c = zk_test::Address(index);
    // The number of lines follows the classes that print one. The id constant and the float
    // variable give three: the numeric base, the class for the value type, then their own. The
    // element index gives two, with no line for the int variable class between them.
    EXPECT_EQ(out, "\n+Construction de -MonoDimNumCD- " + i + "\n+Construction du -ICD- descriptorIdAttribute\" " + i +
                       "\n+Construction de -DescriptorIdAttribute- (I-constant) " + i +
                       "\n+Construction de -MonoDimNumVD- " + a + "\n+Construction du -FVD- anonymousFloatAttribute : " +
                       a + "\n+Construction de -AnonymousFloatAttribute- (Float-variable) " + a +
                       "\n+Construction de -MonoDimNumVD- " + c +
                       "\n+Construction de -CurrentElementIndex- (Int-variable) " + c);
    // Tracing is still on, so the deletions print as well. Capturing them without looking at the
    // result keeps them out of the test's output.
    zk_test::CaptureStdout([&] {
        delete ids;
        delete anonymous;
        delete index;
    });
    g_ZK_TraceNewDelMode = 0;
}

TEST(PredefinedAttributes, IdsNamesAndValues)
{
    InstantAttribute instant;
    EXPECT_EQ(instant.ClassSymbol(), 2);
    EXPECT_STREQ(instant.ClassName(), "instantAttribute");
    EXPECT_EQ(instant.Subclass(), CONSTANT);
    EXPECT_EQ(instant.ClassType(), INT);
    EXPECT_EQ(instant.GetIntValue(), 0);
    EXPECT_EQ(instant.GetDefaultValue(), 0);
    // The instant starts without a domain, which reads as null and not as an empty table.
    EXPECT_EQ(instant.GetIntDomain(), nullptr);

    CurrentElementIndex index;
    EXPECT_EQ(index.ClassSymbol(), 12);
    EXPECT_STREQ(index.ClassName(), "currentElementIndex");
    EXPECT_EQ(index.Subclass(), VARIABLE);
    EXPECT_EQ(index.ClassType(), INT);
    EXPECT_EQ(index.GetIntValue(), 0);
    EXPECT_EQ(index.GetDefaultValue(), 0);
    EXPECT_EQ(index.HasMonitor(), 0);
}

TEST(PredefinedAttributes, TracesFollowTheirBasesLines)
{
    g_ZK_TraceNewDelMode = 1;
    CurrentElementIndex* index = nullptr;
    std::string out = zk_test::CaptureStdout([&] { index = new CurrentElementIndex(); });
    // The two fixed texts and two addresses take well under 200 characters. snprintf would cut a
    // longer text at the buffer's end, and the comparison would then fail.
    char expected[200];
    snprintf(expected, sizeof expected,
             "\n+Construction de -MonoDimNumVD- %p\n+Construction de -CurrentElementIndex- (Int-variable) %p",
             (void*)index, (void*)index);
    // Here the whole output is compared. For the instant below, the base line is searched for
    // anywhere and the attribute's own line must come last, so other lines may come before them.
    EXPECT_EQ(out, expected);

    InstantAttribute* instant = nullptr;
    out = zk_test::CaptureStdout([&] { instant = new InstantAttribute(); });
    snprintf(expected, sizeof expected, "\n+Construction du -ICD- instantAttribute\" %p", (void*)instant);
    EXPECT_NE(out.find(expected), std::string::npos);
    snprintf(expected, sizeof expected, "\n+Construction de -InstantAttribute- (I-constant) %p", (void*)instant);
    // Compares the tail of the output, as long as the expected line, to show that nothing is
    // printed after it.
    EXPECT_EQ(out.substr(out.size() - strlen(expected)), expected);
    zk_test::CaptureStdout([&] {
        delete index;
        delete instant;
    });
    g_ZK_TraceNewDelMode = 0;
}

TEST(PredefinedAttributesDeathTest, EveryDescriptedEntityCarriesBothAndCopiesThemAsTheirBases)
{
    // This test sets up what it needs by itself: the classes are installed first, then a
    // simulation is made current, and only then is an entity built.
    Z_InstallMetaClasses();
    pCurrentSim = new Simulation();
    DescriptedEntity e;
    EXPECT_EQ(e.GetIntValue(12), 0);
    // Moves the index from 0 to 1, so the copy can be told from a new entity, which would read 0.
    e.IncrValue(12);
    // The anonymous variables are not part of a new entity. Asking for one of them is a fatal
    // error until it has been added, as the first test does.
    for (int id = 13; id <= 17; ++id)
        ZK_EXPECT_FATAL(e.GetDescriptor(id), zk_test::Banner("InexistantDescriptor"));
    DescriptedEntity copy(e);
    // The value 1 came over, and the two checks below show that the copied attributes are still
    // found by their ids and keep their names.
    EXPECT_EQ(copy.GetIntValue(12), 1);
    EXPECT_STREQ(copy.GetDescriptor(12)->ClassName(), "currentElementIndex");
    EXPECT_STREQ(copy.GetDescriptor(2)->ClassName(), "instantAttribute");
}

} // namespace
