// Element changes as the interactive kernel announces them to a front end
// that asked for the permanent structure.

#include <unistd.h>

#include <string>

#include "kernel/registry/BasicEntityFixture_test.h"

using namespace zk_test;

namespace {

// The front end's commands, read by the simulation from a pipe made its
// standard input: it asks for the permanent structure and lets one step run.
void FrontEndAsksForTheStructure()
{
    int p[2];
    if (pipe(p) != 0)
        return;
    dup2(p[0], 0);
    close(p[0]);
    const std::string commands = "QUERY PERMANENTSTRUCTURE\nEXEC EVENTSTEP\n";
    if (write(p[1], commands.data(), commands.size()) != static_cast<ssize_t>(commands.size()))
        return;
    close(p[1]);
    int iteration = 0;
    pCurrentSim->InteractWithUser(iteration);
}

class ElementNoticesDeathTest : public EntityWorld {
protected:
    void SetUp() override
    {
        EntityWorld::SetUp();
        line = new Thing(LINE);
        line->SetInstanceName("line1");
        line->ElementClassId(MACHINE);
        a = new Thing(LATHE);
        a->SetInstanceName("lathe1");
        line->AddElement(a);
    }
    BasicEntity* line;
    BasicEntity* a;
};

// The replaced element leaves the set, and the front end hears of it, before
// the new entities are checked: a new entity of the wrong class ends the run
// after the removal notice.
TEST_F(ElementNoticesDeathTest, ReplacementAnnouncesTheRemovalBeforeCheckingTheNewEntities)
{
    Tableau<BasicEntity*> t;
    t.push_back(new Thing(STRANGER));
    EXPECT_EXIT(
        {
            StdoutToStderr();
            FrontEndAsksForTheStructure();
            line->ReplaceElement(a, t);
        },
        ::testing::ExitedWithCode(1),
        Literal("\nANSWER PERMSTRUCTURE ELEMREM {line1 ; lathe1 | }\n") + ".*" +
            Literal(Banner("BadSubEntityClass")));
}

} // namespace
