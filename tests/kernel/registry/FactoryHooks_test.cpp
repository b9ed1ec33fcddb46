// Factory and enumeration hooks: the setters, the kernel's defaults, the
// enumeration words, and the kernel's calls through unset and set hooks.

#include "kernel/registry/FactoryHooks.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/attributes/Entity.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/Teardown.h"
#include "support/Report.h"

namespace factory_hooks_test {

// Factories of a model program: they know one name each and count calls.
int gCalls = 0;
// The count rises before the name is compared, so a refused name counts as a call too. "pressing"
// gets a new DiscreteProcess, and "drilling", used further down, gets null.
Process* MakePressing(char* name)
{
    ++gCalls;
    return std::strcmp(name, "pressing") == 0 ? new DiscreteProcess(7, "pressing") : nullptr;
}
// Refuses every name. An unset hook answers null as well, so only gCalls can show that this
// function ran.
Entity* NoEntityByName(char*)
{
    ++gCalls;
    return nullptr;
}
Entity* NoEntityById(int)
{
    ++gCalls;
    return nullptr;
}
// 7 differs from the -9 that an unset hook answers, so the result alone shows which function was
// called and no count is needed.
int FileSeven(char*) { return 7; }
int EnumAlwaysFive(char*) { return 5; }

// Every hook unset and no call counted, whatever an earlier test of the same
// process set.
void ResetHooks()
{
    Assign_App_NewEntityFromStringFunction(nullptr);
    Assign_App_NewEntityFromIdFunction(nullptr);
    Assign_App_NewProcessFromStringFunction(nullptr);
    Assign_App_NewEventFromStringFunction(nullptr);
    Assign_App_NewEntitySpecFromStringFunction(nullptr);
    Assign_App_NewDescValueSpecFromStringFunction(nullptr);
    Assign_App_NewSerialDataFileFromStringFunction(nullptr);
    Assign_App_NewSerialDataFileFromIdFunction(nullptr);
    Assign_App_SerialDataFileIdFromStringFunction(nullptr);
    AssignEnumToInt(nullptr);
    // The counting factories share this counter, and the exact counts expected below hold only if
    // it starts at 0.
    gCalls = 0;
}

// There is no TearDown: hooks set by one test stay set until the next ResetHooks, so a test that
// needs null hooks has to go through this fixture or reset them itself.
class FactoryHookCalls : public ::testing::Test {
protected:
    void SetUp() override { ResetHooks(); }
};

// A plain TEST, without ResetHooks: the reset would write the nulls itself and the test would no
// longer show the values at load. It therefore needs a process in which nothing has set a hook
// yet.
TEST(FactoryHooks, EveryHookIsNullAtLoad)
{
    EXPECT_EQ(pApp_NewEntityFromString, nullptr);
    EXPECT_EQ(pApp_NewEntityFromId, nullptr);
    EXPECT_EQ(pApp_NewProcessFromString, nullptr);
    EXPECT_EQ(pApp_NewEventFromString, nullptr);
    EXPECT_EQ(pApp_NewEntitySpecFromString, nullptr);
    EXPECT_EQ(pApp_NewDescValueSpecFromString, nullptr);
    EXPECT_EQ(pApp_NewSerialDataFileFromString, nullptr);
    EXPECT_EQ(pApp_NewSerialDataFileFromId, nullptr);
    EXPECT_EQ(pApp_SerialDataFileIdFromString, nullptr);
    EXPECT_EQ(EnumToInt, nullptr);
}

TEST_F(FactoryHookCalls, SettersStoreTheFunctionAndReplaceIt)
{
    Assign_App_NewEntityFromStringFunction(NoEntityByName);
    EXPECT_EQ(pApp_NewEntityFromString, &NoEntityByName);
    Assign_App_NewEntityFromStringFunction(Z_NewEntityFromString);
    // The cast names the char* signature that the hook stores. EXPECT_EQ deduces the types of its
    // arguments, so a function name with several overloads could not be passed bare.
    EXPECT_EQ(pApp_NewEntityFromString, static_cast<Entity* (*)(char*)>(Z_NewEntityFromString));
    Assign_App_NewEntityFromIdFunction(NoEntityById);
    EXPECT_EQ(pApp_NewEntityFromId, &NoEntityById);
    Assign_App_NewProcessFromStringFunction(MakePressing);
    EXPECT_EQ(pApp_NewProcessFromString, &MakePressing);
    Assign_App_NewEventFromStringFunction(Z_NewEventFromString);
    EXPECT_EQ(pApp_NewEventFromString, static_cast<Event* (*)(char*)>(Z_NewEventFromString));
    Assign_App_NewEntitySpecFromStringFunction(Z_NewEntitySpecFromString);
    // SetUp left this hook null, so a non-null value can only come from the setter just called.
    EXPECT_NE(pApp_NewEntitySpecFromString, nullptr);
    Assign_App_NewDescValueSpecFromStringFunction(Z_NewDescValueSpecFromString);
    EXPECT_NE(pApp_NewDescValueSpecFromString, nullptr);
    Assign_App_NewSerialDataFileFromStringFunction(Z_NewSerialDataFileFromString);
    EXPECT_NE(pApp_NewSerialDataFileFromString, nullptr);
    Assign_App_NewSerialDataFileFromIdFunction(Z_NewSerialDataFileFromId);
    EXPECT_EQ(pApp_NewSerialDataFileFromId, &Z_NewSerialDataFileFromId);
    Assign_App_SerialDataFileIdFromStringFunction(FileSeven);
    EXPECT_EQ(pApp_SerialDataFileIdFromString, &FileSeven);
    AssignEnumToInt(Z_EnumToInt);
    EXPECT_EQ(EnumToInt, static_cast<int (*)(char*)>(Z_EnumToInt));
    AssignEnumToInt(EnumAlwaysFive);
    EXPECT_EQ(EnumToInt, &EnumAlwaysFive);
    // Setting a hook calls nothing.
    EXPECT_EQ(gCalls, 0);
}

TEST_F(FactoryHookCalls, EnumerationWords)
{
    Z_InstallMetaClasses();
    struct Case {
        const char* word;
        int value;
    };
    // The first match wins and -9 stands for an unknown word. 0 is a real value, returned for "@"
    // and "NOT_IN", so callers must test for -9 and not for zero.
    const std::vector<Case> cases = {
        {"entity", -9},            // class names are not class symbol names
        {"ZK_ENTITY", 2},          // class table
        {"TYPE_ATTRIBUTE", 1},     // descriptor table
        {"STOP_PROCESS", 6},       // method table
        {"IN", 1},                 // relational operator
        {"in", -9},                // words compare exactly
        {"LISTSIZE_ARGUMENT", 2},  // first position in the argument table, not 46
        {"@", 0},                  // first "@" met: the descriptor table's
        {"NFIRST", 1},
        {"ALLENT", 2},
        {"RETURN_INSTANCES", 1},
        {"INSTANTIATE", 2},
        {"NOT_IN", 0},
        {"", -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Z_EnumToInt(c.word), c.value) << c.word;
    // Without the name tables only the entity-specification words (ALLENT...) are known.
    ClassIdToCharTab.erase();
    // The same word gave 2 in the cases above, so the -9 comes from the erased table.
    EXPECT_EQ(Z_EnumToInt("ZK_ENTITY"), -9);
    EXPECT_EQ(Z_EnumToInt("ALLENT"), 2);
    // The fixture removes no classes, so the test deletes those it installed at its start.
    DeleteEntityClasses();
}

TEST_F(FactoryHookCalls, KernelDefaultsKnowOnlyTheEvent)
{
    Event* e = Z_NewEventFromString("event");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->ClassName(), "event");
    EXPECT_EQ(e->PriorityDegree(), 99);
    // The caller owns the event it is given and releases it with DeleteInDepth. The ASSERT above
    // stops the test before a null event could be used.
    e->DeleteInDepth();
    EXPECT_EQ(Z_NewEventFromString("Event"), nullptr);
    EXPECT_EQ(Z_NewEventFromString("event "), nullptr);
    EXPECT_EQ(Z_NewEntityFromString("entity"), nullptr);
    EXPECT_EQ(Z_NewProcessFromString("process"), nullptr);
    EXPECT_EQ(Z_NewEntitySpecFromString("entitySpec"), nullptr);
    EXPECT_EQ(Z_NewDescValueSpecFromString("descValueSpec"), nullptr);
    EXPECT_EQ(Z_NewSerialDataFileFromString("file"), nullptr);
    EXPECT_EQ(Z_NewSerialDataFileFromId(3), nullptr);
    // An id has no null to answer with, so an unknown file gives -9, the same mark as an unknown
    // enumeration word.
    EXPECT_EQ(Z_SerialDataFileIdFromString("file"), -9);
}

// With every pointer null, the zk_hooks functions must not call through them. They answer what the
// Z_ defaults answer: null for the entity, process, specification and file factories, -9 for the
// file id, and a real event for "event".
TEST_F(FactoryHookCalls, UnsetHooksAnswerAsTheDefaults)
{
    EXPECT_EQ(zk_hooks::NewEntity("press"), nullptr);
    EXPECT_EQ(zk_hooks::NewEntity(10), nullptr);
    EXPECT_EQ(zk_hooks::NewProcess("pressing"), nullptr);
    EXPECT_EQ(zk_hooks::NewEntitySpec("spec"), nullptr);
    EXPECT_EQ(zk_hooks::NewDescValueSpec("spec"), nullptr);
    EXPECT_EQ(zk_hooks::NewSerialDataFile("file"), nullptr);
    EXPECT_EQ(zk_hooks::NewSerialDataFile(3), nullptr);
    EXPECT_EQ(zk_hooks::SerialDataFileId("file"), -9);
    // This test installs no metaclasses, and the word still has its value 0 rather than -9.
    EXPECT_EQ(zk_hooks::EnumValue("NOT_IN"), 0);
    Event* e = zk_hooks::NewEvent("event");
    ASSERT_NE(e, nullptr);
    e->DeleteInDepth();
}

TEST_F(FactoryHookCalls, SetHooksAreCalled)
{
    Assign_App_NewEntityFromStringFunction(NoEntityByName);
    Assign_App_NewEntityFromIdFunction(NoEntityById);
    Assign_App_SerialDataFileIdFromStringFunction(FileSeven);
    AssignEnumToInt(EnumAlwaysFive);
    EXPECT_EQ(zk_hooks::NewEntity("press"), nullptr);
    EXPECT_EQ(zk_hooks::NewEntity(10), nullptr);
    // Null is also the answer of unset hooks, so the count of 2, one for each call, is what proves
    // that both factories were reached.
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(zk_hooks::SerialDataFileId("file"), 7);
    // The default would give 0 for this word. A set hook takes the place of the default even for
    // words the default knows.
    EXPECT_EQ(zk_hooks::EnumValue("NOT_IN"), 5);
}

// An event given the class name of a process that no registered process
// bears has it made by the application's process factory.
class EventProcessFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHooks();
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
        // The event is built last and released first, so pCurrentSim and the metaclasses exist
        // during its whole life.
        event = new Event("press event");
    }
    void TearDown() override
    {
        // The processes are reached through the event, so they are deleted while it still exists.
        event->DeleteProcesses();
        event->DeleteInDepth();
        delete pCurrentSim;
        // pCurrentSim is a global: left as it was, it would point to a deleted simulation.
        pCurrentSim = nullptr;
        DeleteEntityClasses();
    }
    Event* event = nullptr;
};

TEST_F(EventProcessFactory, TheFactoryMakesTheMissingProcess)
{
    Assign_App_NewProcessFromStringFunction(MakePressing);
    // No process bears this class name yet, so the search fails and the factory is asked, which
    // brings gCalls to 1.
    event->AddProcessAction("pressing", EXEC);
    // FirstProcess is used just below, so the test stops here if no pair was added.
    ASSERT_EQ(event->LengthListProcessAction(), 1);
    EXPECT_STREQ(event->FirstProcess()->ClassName(), "pressing");
    // Once registered, the process is found by its class name.
    event->AddProcessAction("pressing", EXEC);
    // Still 1 after two additions: the second found the registered process. The list now holds two
    // pairs that share one process.
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(event->ListpProcessAction()[1]->process, event->FirstProcess());
}

TEST_F(EventProcessFactory, ANullAnswerAddsNoPair)
{
    Assign_App_NewProcessFromStringFunction(MakePressing);
    event->AddProcessAction("drilling", EXEC);
    // The factory was asked and answered null. The pair is then dropped whole, not added with a
    // null process.
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(event->LengthListProcessAction(), 0);
}

TEST_F(EventProcessFactory, AnUnsetFactoryAddsNoPairAndWarns)
{
    g_ZK_TraceWarnings = 1;
    // Only what is written inside the lambda is captured, so the text compared comes from
    // AddProcessAction alone.
    std::string out = zk_test::CaptureStdout([&] { event->AddProcessAction("drilling", EXEC); });
    EXPECT_EQ(out, "\n!!! Tentative d'ajout d'un couple 'processus/action'\n"
                   "    à partir du nom de classe (drilling/1).\n"
                   "    Aucun processus n'est encore créé pour cette classe.\n");
    EXPECT_EQ(event->LengthListProcessAction(), 0);
}

} // namespace factory_hooks_test
