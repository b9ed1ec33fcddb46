// A model program that defines InitParameterGlobalVariables: the kernel runs
// that function, not its own, once after each parameter file. This folder is
// an executable of its own so that the definition below replaces the
// kernel's for this program only.

#include <gtest/gtest.h>

#include <string>

#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "support/ScratchDir.h"

namespace parameter_hook_test {

int gCalls = 0;        // runs of the model's hook
int gCapacity = -1;    // the model's global, copied from the parameters
int gRegistered = -1;  // parameters registered when the hook ran

} // namespace parameter_hook_test

// The model's hook: copies a parameter into the model's global.
void InitParameterGlobalVariables()
{
    using namespace parameter_hook_test;
    ++gCalls;
    gRegistered = Parameter::mpInstanceTab.size();
    gCapacity = GetIntParameterValue("Machine", "capacity");
}

namespace parameter_hook_test {

TEST(ParameterHook, TheModelsFunctionRunsOncePerParameterFile)
{
    zk_test::ScratchDir dir;
    ParseParameterFile(dir.Write("a.param", "INT Machine capacity 4\nINT Machine spare 1\n").c_str());
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gCapacity, 4);
    EXPECT_EQ(gRegistered, 2); // after the file was read
    ParseParameterFile(dir.Write("b.param", "INT Machine capacity 6\n").c_str());
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(gCapacity, 6);
    EXPECT_EQ(gRegistered, 1);
    EXPECT_EQ(pInitParameterGlobalVariables, &InitParameterGlobalVariables);
    // Calling the hook directly runs the same function.
    pInitParameterGlobalVariables();
    EXPECT_EQ(gCalls, 3);
    DeleteParameters();
}

} // namespace parameter_hook_test
