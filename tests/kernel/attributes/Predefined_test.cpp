// The predefined attributes every descripted entity carries: the instant
// constant (id 2) and the current element index (id 12).

#include "kernel/attributes/PredefinedAttributes.h"

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

#include <cstring>
#include <string>

namespace {

TEST(PredefinedAttributes, IdsNamesAndValues)
{
    InstantAttribute instant;
    EXPECT_EQ(instant.ClassSymbol(), 2);
    EXPECT_STREQ(instant.ClassName(), "instantAttribute");
    EXPECT_EQ(instant.Subclass(), CONSTANT);
    EXPECT_EQ(instant.ClassType(), INT);
    EXPECT_EQ(instant.GetIntValue(), 0);
    EXPECT_EQ(instant.GetDefaultValue(), 0);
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
    char expected[200];
    snprintf(expected, sizeof expected,
             "\n+Construction de -MonoDimNumVD- %p\n+Construction de -CurrentElementIndex- (Int-variable) %p",
             (void*)index, (void*)index);
    EXPECT_EQ(out, expected);

    InstantAttribute* instant = nullptr;
    out = zk_test::CaptureStdout([&] { instant = new InstantAttribute(); });
    snprintf(expected, sizeof expected, "\n+Construction du -ICD- instantAttribute\" %p", (void*)instant);
    EXPECT_NE(out.find(expected), std::string::npos);
    snprintf(expected, sizeof expected, "\n+Construction de -InstantAttribute- (I-constant) %p", (void*)instant);
    EXPECT_EQ(out.substr(out.size() - strlen(expected)), expected);
    zk_test::CaptureStdout([&] {
        delete index;
        delete instant;
    });
    g_ZK_TraceNewDelMode = 0;
}

TEST(PredefinedAttributesDeathTest, EveryDescriptedEntityCarriesBothAndCopiesThemAsTheirBases)
{
    Z_InstallMetaClasses();
    pCurrentSim = new Simulation();
    DescriptedEntity e;
    EXPECT_EQ(e.GetIntValue(12), 0);
    e.IncrValue(12);
    for (int id = 13; id <= 17; ++id)
        ZK_EXPECT_FATAL(e.GetDescriptor(id), zk_test::Banner("InexistantDescriptor"));
    DescriptedEntity copy(e);
    EXPECT_EQ(copy.GetIntValue(12), 1);
    EXPECT_STREQ(copy.GetDescriptor(12)->ClassName(), "currentElementIndex");
    EXPECT_STREQ(copy.GetDescriptor(2)->ClassName(), "instantAttribute");
}

} // namespace
