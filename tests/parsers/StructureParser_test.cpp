// The structure file: nested loops build the expected tree, plain statements
// run at once, and each malformed statement or refused action ends the run
// at its line.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/Interval.h"
#include "kernel/io/IteratedActions.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreException.h"
#include "parsers/Parsers.h"
#include "support/CellModel.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace structure_parser_test {

// The entities in creation order, one line each: name, class, where it is
// plugged ("in" its set, "on" the entity whose component it is), then the
// values that differ from a new machine's (an entity value by its position).
// The kernel names an unnamed entity after its class and a process-wide
// count, shown as "<class>_N".
std::string DescribeEntities(const zk_test::CellModel& model)
{
    std::string s;
    for (Entity* e : model.Entities()) {
        std::string name = e->InstanceName();
        // Only a name made of the class, an underscore and digits alone is replaced: "tool_12"
        // becomes "tool_N", while "tool_a" stays. Without this the expected text would depend on
        // how many entities earlier tests had created.
        std::string prefix = std::string(e->ClassName()) + "_";
        if (name.compare(0, prefix.size(), prefix) == 0 && name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            name = prefix + "N";
        s += name + " " + e->ClassName();
        if (e->GetSuperEntity() != nullptr)
            s += std::string(" on ") + e->GetSuperEntity()->InstanceName();
        // The set an entity belongs to is found by searching the elements of every cell; position
        // answers a negative number when the entity is not there. Entities of other classes are
        // not searched as sets.
        for (Entity* set : model.Entities()) {
            if (set->ClassSymbol() == zk_test::CELL && set->GetElementTab().position(e) >= 0)
                s += std::string(" in ") + set->InstanceName();
        }
        // The attributes below are read of machines alone, and a value equal to a new machine's is
        // left out, so a bare machine gives just its name and class.
        if (e->ClassSymbol() == zk_test::CELL_MACHINE) {
            if (e->GetIntValue(zk_test::CELL_PARTS) != 0)
                s += " parts=" + std::to_string(e->GetIntValue(zk_test::CELL_PARTS));
            if (e->GetDoubleValue(zk_test::CELL_LOAD) != 0)
                s += " load=" + std::to_string(e->GetDoubleValue(zk_test::CELL_LOAD));
            // The first character is read directly, so an unset label has to be an empty string
            // and not null.
            if (e->GetStringValue(zk_test::CELL_LABEL)[0] != '\0')
                s += std::string(" label=") + e->GetStringValue(zk_test::CELL_LABEL);
            // The tool is shown by its index from 0 in creation order, because its name may be a
            // generated one that the text hides, or one shared with other tools.
            if (BasicEntity* tool = e->GetEntityValue(zk_test::CELL_TOOL_VALUE)) {
                for (size_t i = 0; i < model.Entities().size(); ++i)
                    if (model.Entities()[i] == tool)
                        s += " tool=#" + std::to_string(i);
            }
            // Only the presence of a plan is shown, not which specification it is.
            if (e->GetEntitySpecValue(zk_test::CELL_PLAN) != nullptr)
                s += " plan";
            // The body is looked for before the predicate is run, so a machine without one prints
            // nothing instead of a false answer.
            if (e->HasBody(zk_test::CELL_IS_READY))
                s += std::string(" isReady=") + (e->ExecPredicate(zk_test::CELL_IS_READY) ? "true" : "false");
        }
        s += "\n";
    }
    return s;
}

// The model gathers the entities the parser creates, and both members are new for each test, so
// indexes and counts start from zero.
class StructureParser : public ::testing::Test {
protected:
    zk_test::CellModel model;
    zk_test::ScratchDir dir;
};

TEST_F(StructureParser, NestedLoopsBuildTheExpectedTree)
{
    // The counters of built and destroyed records are static and run on through the whole process,
    // so their starting values are kept and only the differences are compared.
    int built = ExternEntityIteratedActionSpec::_nbConst, gone = ExternEntityIteratedActionSpec::_nbDest;
    // This file is written before the main one is parsed because the INCLUDE opens it during that
    // parse.
    dir.Write("tools.str", "NEW tool t0\nEND\n");
    // "$" takes the value of the innermost loop around the statement: "cell$" follows the outer
    // loop, while "m$", "slot$" and "t$" follow the inner one and start again at 1 in the second
    // cell. In the quoted "a $ sign", outside any loop, the character stays as it is.
    ParseStructureFile(dir.Write("cells.str", "# two cells of two machines, each with its tool\n"
                                              "FOR 1 2\n"
                                              "  NEW cell cell$\n"
                                              "    FOR 1 2\n"
                                              "      ELEMENT machine m$\n"
                                              "        SET parts INT $\n"
                                              "        SET label STRING slot$\n"
                                              "        COMPONENT tool t$\n"
                                              "        END\n"
                                              "      END\n"
                                              "    ENDFOR\n"
                                              "  END\n"
                                              "ENDFOR\n"
                                              "INCLUDE tools.str\n"
                                              "NEW machine spare\n"
                                              "  SET load DOUBLE 2.5\n"
                                              "  SET tool ENTITY tool\n"
                                              "  SET plan ENTITYSPEC toolSpec\n"
                                              "  BODY isReady TRUE\n"
                                              "  SET label STRING \"a $ sign\"\n"
                                              "  SET windows INTDOMAIN 8 17\n"
                                              "  SET times INT_TAB 3\n"
                                              "  SET rates FLOAT_TAB 0.25\n"
                                              "  SET weights FLOAT_TAB 4\n"
                                              "  SET tools ENTITY_TAB tool\n"
                                              "END\n")
                           .c_str());
    // The lines follow creation: a machine comes before its component, and "spare" at index 11
    // before the two unnamed tools that its SET statements create. The first of these is index 12,
    // hence "tool=#12". Intervals and tables are not part of this text and are checked one by one
    // below.
    EXPECT_EQ(DescribeEntities(model), "cell1 cell\n"
                                       "m1 machine in cell1 parts=1 label=slot1\n"
                                       "t1 tool on m1\n"
                                       "m2 machine in cell1 parts=2 label=slot2\n"
                                       "t2 tool on m2\n"
                                       "cell2 cell\n"
                                       "m1 machine in cell2 parts=1 label=slot1\n"
                                       "t1 tool on m1\n"
                                       "m2 machine in cell2 parts=2 label=slot2\n"
                                       "t2 tool on m2\n"
                                       "t0 tool\n"
                                       "spare machine load=2.500000 label=a $ sign tool=#12 plan isReady=true\n"
                                       "tool_N tool\n"
                                       "tool_N tool\n");
    Entity* spare = model.Named("spare");
    Tableau<IntInterval*>* windows = spare->GetIntDomainValue(zk_test::CELL_WINDOWS);
    // An ASSERT, because the next lines read element 0, which must exist.
    ASSERT_EQ(windows->size(), 1);
    EXPECT_EQ((*windows)[0]->low, 8);
    EXPECT_EQ((*windows)[0]->high, 17);
    EXPECT_EQ((*spare->GetIntTabValue(zk_test::CELL_TIMES))[0], 3);
    // FLOAT_TAB serves two kinds of attribute: "rates" is read back as a table of floats and
    // "weights" as a table of doubles. 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ((*spare->GetFloatTabValue(zk_test::CELL_RATES))[0], 0.25f);
    EXPECT_EQ((*spare->GetDoubleTabValue(zk_test::CELL_WEIGHTS))[0], 4.0);
    // The table is reached through its descriptor, and the cast relies on CELL_TOOLS being
    // declared as an entity table in the model.
    auto* tools = static_cast<EntityTabVariableDescriptor*>(spare->GetDescriptor(zk_test::CELL_TOOLS));
    ASSERT_EQ(tools->GetEntityTabValue()->size(), 1);
    // The tool made for the table is the last entity created, distinct from the one at index 12
    // held by the "tool" attribute.
    EXPECT_EQ((*tools->GetEntityTabValue())[0], model.Entities().back());
    // As many records must have been destroyed as were built during the parse, so the loops leave
    // none behind.
    EXPECT_EQ(ExternEntityIteratedActionSpec::_nbConst - built, ExternEntityIteratedActionSpec::_nbDest - gone);
    // This keeps the check above from passing emptily: if the loops built no record, both
    // differences would be 0 and still equal.
    EXPECT_GT(ExternEntityIteratedActionSpec::_nbConst - built, 0);
}

// BODY installs the always-true or the always-false body; a machine without
// BODY keeps its predicate without a body.
TEST_F(StructureParser, BodyInstallsTheTrueOrTheFalseBody)
{
    // The third machine matters as much as the others: FALSE has to install a body that answers
    // false, which is not the same as having no body at all.
    ParseStructureFile(dir.Write("bodies.str", "NEW machine yes\n  BODY isReady TRUE\nEND\n"
                                               "NEW machine no\n  BODY isReady FALSE\nEND\n"
                                               "NEW machine none\nEND\n")
                           .c_str());
    EXPECT_EQ(DescribeEntities(model), "yes machine isReady=true\n"
                                       "no machine isReady=false\n"
                                       "none machine\n");
}

TEST_F(StructureParser, APlainStatementRunsAtOnceWithTheActionTraces)
{
    // The flag is global and is lowered right after the parse, before the checks, so other tests
    // stay silent.
    g_ZK_TraceParsingS = 1;
    std::string path = dir.Write("one.str", "NEW machine m\nEND\n");
    std::string out = zk_test::CaptureStdout([&] { ParseStructureFile(path.c_str()); });
    g_ZK_TraceParsingS = 0;
    // Outside a loop the action is traced at level 0, with the class and the name separated by a
    // tab.
    EXPECT_NE(out.find("\taction : CREATE INSTANCE DANS FOR niveau 0 machine\tm\n"), std::string::npos);
    // END closes the block at once, and the list of actions is empty both before and after it.
    EXPECT_NE(out.find("\taction : FIN_AJOUT_ENTITY DANS FOR niveau 0\n\tLa liste est vide\n\tLa liste devient vide\n"),
              std::string::npos);
    // The file has no FOR, so no loop may be traced.
    EXPECT_EQ(out.find("BOUCLE FOR"), std::string::npos);
}

TEST_F(StructureParser, TheCoreAnswersItsDiagnosticAndLeavesNoRecord)
{
    int built = ExternEntityIteratedActionSpec::_nbConst, gone = ExternEntityIteratedActionSpec::_nbDest;
    const char text[] = "FOR 1 3\n NEW machine m$\n  FOR 1 1\n   SET tool ENTITY $\n  ENDFOR\n END\nENDFOR\n";
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile file;
    file.AssignFullName("memory.str");
    zk_parse::Diagnostic d = zk_parse::ReadStructureFile(&file, in);
    fclose(in);
    // The message is the kernel's own, with its leading and trailing line breaks, put after the
    // name and line of the statement and not those of an ENDFOR.
    EXPECT_EQ(d.Text(), "memory.str:4: \n!!! Affectation dynamique d'une valeur 'entité' : doit être statique !!!\n");
    // The outer loop stops in its first pass: "m1" was created before the refusal and stays, while
    // "m2" and "m3" are never made.
    EXPECT_EQ(DescribeEntities(model), "m1 machine\n");
    // The records must be freed on the error path as well, although the loops did not finish.
    EXPECT_EQ(ExternEntityIteratedActionSpec::_nbConst - built, ExternEntityIteratedActionSpec::_nbDest - gone);
}

TEST_F(StructureParser, ANameGivenTwiceInAClassIsWarnedOfUnderWarn)
{
    // Machines named within their cell share names across cells: allowed,
    // but a lookup by class and name finds the first; said under "-Warn",
    // at the line that named the second.
    const std::string text = "NEW machine m1\nEND\nNEW tool m1\nEND\nFOR 1 2\nNEW cell c\n"
                             "FOR 1 2\nELEMENT machine m$\nEND\nENDFOR\nEND\nENDFOR\n";
    std::string path = dir.Write("twice.str", text);
    // Without the flag the repeated names are accepted in silence.
    EXPECT_EQ(zk_test::CaptureStdout([&] { ParseStructureFile(path.c_str()); }), "");
    g_ZK_TraceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { ParseStructureFile(path.c_str()); });
    g_ZK_TraceWarnings = 0;
    // Builds one expected warning from its line, name and class, so that the check below shows
    // only what varies.
    auto line = [&](int n, const char* name, const char* className) {
        return "\n" + path + ":" + std::to_string(n) + ": avertissement : nom " + name +
               " déjà donné à une entité de la classe " + className +
               " : une recherche par classe et nom trouve la première\n";
    };
    EXPECT_EQ(out, line(8, "m1", "machine") + line(6, "c", "cell") + line(8, "m1", "machine") +
                       line(8, "m2", "machine"));
}

// n entity blocks, each inside the one before, closed at the end.
std::string NestedBlocks(int n)
{
    // For n = 2 this gives "NEW machine m1", "NEW machine m2", "END", "END". Block k opens on line
    // k, which is how the cases below know the line of the block that is one too many.
    std::string text;
    for (int k = 1; k <= n; ++k)
        text += "NEW machine m" + std::to_string(k) + "\n";
    for (int k = 1; k <= n; ++k)
        text += "END\n";
    return text;
}

// Blocks nest 1000 deep at most (the bound the plans' recursive walks are
// kept within): 1000 are read, each creating its machine.
TEST_F(StructureParser, AThousandNestedBlocksAreRead)
{
    // The depth comes from the parser's constant, while the count below is a plain 1000, so
    // changing the bound makes this test fail and the two must be changed together.
    std::string path = dir.Write("deep.str", NestedBlocks(zk_parse::kMaxNesting));
    ParseStructureFile(path.c_str());
    ASSERT_EQ(model.Entities().size(), 1000u);
    // The innermost block is created last, so its name shows that creation went down to the full
    // depth.
    EXPECT_STREQ(model.Entities().back()->InstanceName(), "m1000");
}

using StructureParserDeathTest = StructureParser;

TEST_F(StructureParserDeathTest, MalformedStatementsAndRefusedActionsNameTheirLine)
{
    // Many texts are left without their END on purpose: the faulty statement is reported before
    // the end of the file is reached. A block or loop that is merely left open is reported at the
    // line that opened it. Blocks and loops must close in the reverse order of opening, so END
    // inside an open FOR is an error, as is ENDFOR inside an open block. Where the kernel refuses
    // an action, its message starts with a line break after the line number.
    struct Case {
        std::string text;
        std::string error; // after "path:"
    } cases[] = {
        {"MAKE x\n", "1: instruction inconnue \"MAKE\" (NEW, COMPONENT, ELEMENT, SET, BODY, END, FOR, ENDFOR, INCLUDE)"},
        {"NEW\n", "1: NEW attend une classe et, au choix, un nom"},
        {"NEW machine a b\n", "1: NEW attend une classe et, au choix, un nom"},
        {"COMPONENT tool t\n", "1: COMPONENT hors d'un bloc d'entité (NEW ... END)"},
        {"ELEMENT machine m\n", "1: ELEMENT hors d'un bloc d'entité (NEW ... END)"},
        {"FOR 1 2\nSET parts INT 1\nENDFOR\n", "2: SET hors d'un bloc d'entité (NEW ... END)"},
        {"BODY isReady TRUE\n", "1: BODY hors d'un bloc d'entité (NEW ... END)"},
        {"NEW machine m$\n", "1: nom \"m$\" : l'itérateur ($) n'existe que dans une boucle FOR"},
        {"NEW machine m\nSET parts INT $\n", "2: valeur \"$\" : l'itérateur ($) n'existe que dans une boucle FOR"},
        {"NEW machine m\nSET label STRING x$\n", "2: valeur \"x$\" : l'itérateur ($) n'existe que dans une boucle FOR"},
        {"NEW machine m\nSET parts LONG 1\n",
         "2: genre de valeur inconnu \"LONG\" (INT, DOUBLE, STRING, INTDOMAIN, ENTITY, ENTITY_TAB, ENTITYSPEC, INT_TAB, "
         "FLOAT_TAB)"},
        {"NEW machine m\nSET parts INT\n", "2: SET attend un descripteur, un genre de valeur et la valeur"},
        {"NEW machine m\nSET parts INT x\n", "2: SET : entier attendu au lieu de \"x\""},
        {"NEW machine m\nSET parts INT 1 2\n", "2: SET INT attend une valeur"},
        {"NEW machine m\nSET parts INTDOMAIN 1\n", "2: SET INTDOMAIN attend deux valeurs"},
        {"NEW machine m\nSET parts INTDOMAIN 3 1\n", "2: SET : intervalle de bornes inversées"},
        {"NEW machine m\nSET plan ENTITYSPEC nope\n",
         "2: classe de spécification d'entités inconnue de la fabrique : \"nope\""},
        {"NEW machine m\nBODY isReady MAYBE\n", "2: BODY : TRUE ou FALSE attendu au lieu de \"MAYBE\""},
        {"END\n", "1: END sans bloc d'entité ouvert"},
        {"NEW machine m\nEND now\n", "2: mots en trop après END"},
        {"NEW machine m\nFOR 1 2\nEND\n", "3: END dans une boucle FOR ouverte : ENDFOR attendu"},
        {"NEW cell c\nFOR 1 2\nELEMENT machine m\nENDFOR\n", "4: ENDFOR dans un bloc d'entité ouvert : END attendu"},
        {"ENDFOR\n", "1: ENDFOR sans boucle FOR ouverte"},
        {"FOR 1\n", "1: FOR attend une première et une dernière valeur"},
        {"FOR a 2\n", "1: FOR : entier attendu au lieu de \"a\""},
        {"\nNEW machine m\n", "2: bloc d'entité sans END"},
        {"FOR 1 2\nNEW machine m\nEND\n", "1: FOR sans ENDFOR"},
        // Refused actions: at the line of the statement, or of the action in its loop.
        {"NEW robot r\n", "1: \n!!! La fabrique ne crée aucune entité de la classe robot !!!\n"},
        {"NEW machine m\nSET label INT 4\nEND\n",
         "2: \n!!! Affectation d'une valeur entière à un descripteur non numérique\n    ou qui n'existe pas !!!\n"},
        // A name the class has no attribute of, outside a loop and inside one.
        {"NEW machine m\nSET speedy INT 4\nEND\n", "2: SET : la classe \"machine\" n'a pas d'attribut \"speedy\""},
        {"FOR 1 2\nNEW cell c$\nFOR 1 2\nELEMENT machine m$\nSET colour STRING red\nEND\nENDFOR\nEND\nENDFOR\n",
         "5: SET : la classe \"machine\" n'a pas d'attribut \"colour\""},
        {"FOR 1 3\nNEW machine m$\nEND\nFOR 1 2\nNEW machine n$\nSET speed STRING fast\nEND\nENDFOR\nENDFOR\n",
         "6: \n!!! Affectation d'une chaîne à un descripteur non String !!!\n"},
        // What the kernel's structure and method operations would end the
        // run on, refused at the statement's line.
        {"NEW machine m\nCOMPONENT cell c\n", "2: \n!!! Aucun emplacement de composant pour cell dans machine !!!\n"},
        {"NEW machine m\nCOMPONENT tool a\nEND\nCOMPONENT tool b\n",
         "4: \n!!! Emplacement de composant déjà occupé pour tool dans machine !!!\n"},
        {"NEW cell c\nFOR 1 2\nELEMENT tool t$\nEND\nENDFOR\n", "3: \n!!! Elément refusé : tool dans cell !!!\n"},
        {"NEW machine m\nELEMENT tool t\n", "2: \n!!! Elément refusé : tool dans machine !!!\n"},
        {"NEW machine m\nBODY isBusy TRUE\n", "2: \n!!! Pas de prédicat isBusy pour l'entité m !!!\n"},
        {"NEW cell c\nBODY isReady TRUE\n", "2: \n!!! Pas de prédicat isReady pour l'entité c !!!\n"},
        // One block deeper than the bound, at its line.
        {NestedBlocks(1001), "1001: NEW : plus de 1000 blocs d'entité imbriqués"},
        {"FOR 1 2\n" + NestedBlocks(1001) + "ENDFOR\n", "1002: NEW : plus de 1000 blocs d'entité imbriqués"},
    };
    // The models and the scratch file are shared by all the cases, the file being rewritten for
    // each one; the trace prints the text of the case that fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = dir.Write("bad.str", c.text);
        ZK_EXPECT_FATAL(ParseStructureFile(path.c_str()), path + ":" + c.error + "\n");
    }
}

} // namespace structure_parser_test
