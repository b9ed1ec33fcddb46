// The output-specification file: a file gives the output specifications,
// files, writers, columns, flags and parameter requests of the direct calls;
// bad lines end the run through BadSyntaxInOSFile; passwords stay unseen.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "kernel/io/AltPostgresqlMDescOS.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/File.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/MDescOSParticipation.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/io/PostgresqlMDescOS.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/registry/CoreException.h"
#include "parsers/Parsers.h"
#include "support/CellModel.h"
#include "support/Postgres.h"
#include "support/Report.h"
#include "support/ScratchDir.h"

namespace output_spec_parser_test {

// Gives "-" for a specification without a file, otherwise the name and the open mode, as in
// "machines.txt(1)" for a file opened with APPEND.
std::string FileText(OutputFile* f)
{
    return f == nullptr ? "-" : std::string(f->GetSimpleName()) + "(" + std::to_string(f->GetOutputMode()) + ")";
}

// Everything the output specifications hold after their configuration, one
// line per specification or writer, in registry order.
std::string DescribeOutputSpecs()
{
    std::string s;
    // Entities, events and processes have separate registries, walked one after the other. Within
    // each one the order of creation shows in the text, so two descriptions match only if their
    // specifications were made in the same order.
    Liste<OutputSpec*> entities = EntityOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = entities.headCell(); c != nullptr; c = c->GetNextCell()) {
        auto* e = static_cast<EntityOutputSpec*>(c->GetItem());
        // The three digits after "saved" stand for creations, components and elements, and the
        // three files follow in the same order: "101" goes with a first and a third file, and "-"
        // for the second.
        s += std::string("entity ") + e->TargetClassName() + " layout " + std::to_string(e->GetTimeType()) +
             " saved " + std::to_string(e->IsCreationSaved()) + std::to_string(e->IsChangeComponentSaved()) +
             std::to_string(e->IsChangeElementSaved()) + " files " + FileText(e->GetCreationOutputFile()) + " " +
             FileText(e->GetChangeComponentOutputFile()) + " " + FileText(e->GetChangeElementOutputFile()) + "\n";
        Liste<MultipleDescriptorOS*> writers = e->GetMultipleDescriptorsData();
        for (Cell<MultipleDescriptorOS*>* w = writers.headCell(); w != nullptr; w = w->GetNextCell()) {
            MultipleDescriptorOS* m = w->GetItem();
            // The digits after "flags" are plotted, recorded and saved: 111 for a writer with all
            // three, 011 for one that is not plotted.
            s += "  writer " + std::to_string(m->GetSubClass()) + " flags " + std::to_string(m->IsPlotted()) +
                 std::to_string(m->IsRecorded()) + std::to_string(m->IsSaved()) + " layout " +
                 std::to_string(m->GetTimeType()) + " final " + std::to_string(m->GetAllOrFinal()) + " numbered " +
                 std::to_string(m->GetIsNumIdentified()) + " columns";
            for (Cell<DescriptorOS*>* d = m->Descriptors().headCell(); d != nullptr; d = d->GetNextCell()) {
                // The number of decimals belongs to the link between a descriptor and a writer,
                // not to the descriptor. Links to other writers are passed over, so "parts" shows
                // 0 for the text writer and 2 for the copy writer.
                Liste<MDescOSParticipation*> parts = d->GetItem()->GetMDescOSParticipationList();
                for (Cell<MDescOSParticipation*>* p = parts.headCell(); p != nullptr; p = p->GetNextCell())
                    if (p->GetItem()->GetMDescOS() == m)
                        s += std::string(" ") + d->GetItem()->GetDescName() + "/" +
                             std::to_string(p->GetItem()->GetPrecisionInMDescOS());
            }
            // The subclass decides which cast is valid: a text file writer has a graph type, a
            // file and parameter requests, and the others are treated as database writers. A
            // further kind of writer that is neither would need a branch of its own here.
            if (m->GetSubClass() == MDESC_OS_TEXT_FILE) {
                auto* t = static_cast<OutputFileMDescOS*>(m);
                s += " graph " + std::to_string(t->GetGraphType()) + " file " + FileText(t->GetOutputFile()) + " params";
                // A request is a pair of names, and the second may be empty: ALL gives "ALL/",
                // GROUP rates gives "GROUP/rates".
                Liste<ParameterOS*> params = t->GetParametersData();
                for (Cell<ParameterOS*>* p = params.headCell(); p != nullptr; p = p->GetNextCell())
                    s += std::string(" ") + p->GetItem()->GetIdent1() + "/" + p->GetItem()->GetIdent2();
            } else {
                auto* d = static_cast<DatabaseMDescOS*>(m);
                // The connection string carries the password in its escaped form, so the
                // comparison also covers quoting. The square brackets make an empty string
                // visible.
                s += " kind " + std::to_string(d->GetDatabaseKind()) + " table " + d->GetTableName() + " [" +
                     d->ConnectionString() + "]";
            }
            s += "\n";
        }
    }
    Liste<OutputSpec*> events = EventOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = events.headCell(); c != nullptr; c = c->GetNextCell()) {
        auto* e = static_cast<EventOutputSpec*>(c->GetItem());
        s += std::string("events ") + e->TargetClassName() + " layout " + std::to_string(e->GetTimeType()) + " file " +
             FileText(e->GetOutputFile()) + "\n";
    }
    Liste<OutputSpec*> processes = ProcessOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = processes.headCell(); c != nullptr; c = c->GetNextCell()) {
        auto* p = static_cast<ProcessOutputSpec*>(c->GetItem());
        // The type tells continuous, discrete or all processes apart, which the class name alone
        // does not show.
        s += std::string("processes ") + p->TargetClassName() + " type " + std::to_string(p->GetOutputSpecType()) +
             " layout " + std::to_string(p->GetTimeType()) + " file " + FileText(p->GetOutputFile()) + "\n";
    }
    return s;
}

// Gives each test a model and a scratch directory that is also the output directory of the
// simulation, so relative file names land there. No test on this fixture makes entities: TearDown
// deletes the specifications while the model is still alive, and entities must go before the
// specifications that record them. Tests that make entities keep their model on the heap to
// control that order.
class OutputSpecParser : public ::testing::Test {
protected:
    void SetUp() override { pCurrentSim->SetOutDir(dir.Dir().c_str()); }
    void TearDown() override
    {
        // Reset here and not in the test that sets it, so that a test leaving early cannot leave
        // tracing on for the next one.
        g_ZK_TraceParsingO = 0;
        // The specifications go first because they hold pointers to the output files deleted next.
        // The other tests keep the same order.
        DeleteOutputSpecs();
        DeleteFileInstances();
    }
    zk_test::CellModel model;
    zk_test::ScratchDir dir;
};

// Makes a set of specifications by direct calls, describes them, deletes them, then reads a file
// meant to say the same and compares the two descriptions. The statements of the file must follow
// the order of the calls, since the description follows the registries. A new statement or option
// needs its direct call here and its line in the file.
TEST_F(OutputSpecParser, AFileGivesTheObjectsOfTheDirectCalls)
{
    // NEW here matches the absence of a MODE statement: the first two lines of the file come
    // before MODE APPEND, which then holds for the rest of it.
    SetEntityStructureOS("machine", 5, 1, 0, 1, "creations.txt", "", "elements.txt", NEW);
    SetEventOutputSpec("all_eventClasses", 0, "events.txt", NEW);
    SetEntityStructureOS("machine", 2, 0, 1, 0, "", "components.txt", "", APPEND);
    // Layout 6 is what the file writes as ISO_8601. The empty name stands for the missing FILE.
    SetProcessOutputSpec("feeding", 6, "", APPEND);
    // The leading 3 is the value that TYPE DISCRETE must give; the feeding line has no TYPE and
    // uses the shorter call.
    SetProcessOutputSpec(3, "all_processClasses", 1, "discrete.txt", APPEND);
    auto* text = new OutputFileMDescOS(0, 1, 1, 1, GRAPH_POINTS, ALL_VALUES);
    text->RegisterEntityOS("machine");
    text->SetTimeType(4);
    // Replaces the ALL_VALUES given to the constructor, as VALUES FINAL does in the block; the
    // description then shows "final 1".
    text->SetAllOrFinal(FINAL_VALUES);
    text->SetIsNumIdentified(1);
    text->AddDescriptorOS("parts", 0);
    text->AddDescriptorOS("load", 3);
    text->AddParameterOS("ALL", "");
    text->AddParameterOS("GROUP", "rates");
    text->AddParameterOS("Machine", "capacity");
    text->ConfigureOutputFile("machines.txt", APPEND);
    // The three arguments are plotted, recorded and saved. WRITER COPY without options must give
    // 0, 1, 1, so recording and saving are on unless UNRECORDED or UNSAVED turns them off, as in
    // the INSERT block.
    auto* copy = new PostgresqlMDescOS(0, 1, 1);
    copy->RegisterEntityOS("machine");
    copy->SetTimeType(6);
    copy->AddDescriptorOS("parts", 2);
    // The arguments are user, database, table and password. The block in the file gives just
    // DATABASE, so the empty user and password and the table name "default" are the values the
    // parser must supply.
    copy->ConfigureDatabase("", "plant", "default", "");
    auto* insert = new AltPostgresqlMDescOS(1, 0, 0);
    insert->RegisterEntityOS("cell");
    insert->SetIsNumIdentified(1);
    // The password holds an apostrophe and one backslash, the characters a connection string must
    // escape. In the file the backslash is doubled because it stands between quotes.
    insert->ConfigureDatabase("bob", "plant", "cells", "it's \\ secret");
    std::string direct = DescribeOutputSpecs();
    // The registries must be empty before the file is read; otherwise the second description would
    // list both sets and never equal the first.
    DeleteOutputSpecs();
    DeleteFileInstances();

    std::string path = dir.Write("plant.os", "STRUCTURE machine LAYOUT 5 CREATIONS creations.txt ELEMENTS elements.txt\n"
                                             "EVENTS all_eventClasses FILE events.txt\n"
                                             "MODE APPEND\n"
                                             "STRUCTURE machine COMPONENTS components.txt LAYOUT 2\n"
                                             "PROCESSES feeding LAYOUT ISO_8601\n"
                                             "PROCESSES all_processClasses TYPE DISCRETE LAYOUT 1 FILE discrete.txt\n"
                                             "WRITER TEXT machine PLOTTED POINTS\n"
                                             "  LAYOUT 4\n  VALUES FINAL\n  NUMBERED\n"
                                             "  COLUMN parts 0\n  COLUMN load 3\n"
                                             "  PARAMS ALL\n  PARAMS GROUP rates\n  PARAMS Machine capacity\n"
                                             "  FILE machines.txt\n"
                                             "END\n"
                                             "WRITER COPY machine\n  LAYOUT ISO_8601\n  COLUMN parts 2\n"
                                             "  DATABASE plant\nEND\n"
                                             "WRITER INSERT cell PLOTTED UNRECORDED UNSAVED\n  NUMBERED\n"
                                             "  USER bob\n  DATABASE plant\n  TABLE cells\n"
                                             "  PASSWORD \"it's \\\\ secret\"\nEND\n");
    ParseOutputSpecFile(path.c_str());
    EXPECT_EQ(DescribeOutputSpecs(), direct);
    // Equality alone would also hold if both ways lost the same setting, so one whole writer line
    // is checked against a fixed text as well.
    EXPECT_NE(direct.find("writer 1 flags 111 layout 4 final 1 numbered 1 columns parts/0 load/3 graph 0 file "
                          "machines.txt(1) params ALL/ GROUP/rates Machine/capacity\n"),
              std::string::npos)
        << direct;
    EXPECT_NE(direct.find("user='bob' password='it\\'s \\\\ secret'"), std::string::npos) << direct;
}

// A layout that a database writer cannot use is no syntax error: the run goes on with a warning,
// and the writer falls back to layout 0. The same number would be accepted for a text writer.
TEST_F(OutputSpecParser, ADatabaseLayoutOtherThanClockOrIso8601GivesTheWarningAndTheClock)
{
    // Warnings are switched on for the reading alone and put back by hand just after it, because
    // TearDown does not reset this flag.
    g_ZK_TraceWarnings = 1;
    std::string path = dir.Write("db.os", "WRITER COPY machine\n  LAYOUT 3\nEND\n");
    std::string out = zk_test::CaptureStdout([&] { ParseOutputSpecFile(path.c_str()); });
    g_ZK_TraceWarnings = 0;
    EXPECT_NE(out.find("seuls les formats CLOCK et ISO_8601 sont autorisés"), std::string::npos);
    EXPECT_NE(DescribeOutputSpecs().find("writer 2 flags 011 layout 0 "), std::string::npos);
}

// Two ways a password could leak are tried: the trace of a valid block, then the error message for
// a bad PASSWORD line. The second uses ReadOutputSpecFile, which returns its Diagnostic, since
// ParseOutputSpecFile would end the run.
TEST_F(OutputSpecParser, NoTraceNorMessageShowsAPassword)
{
    g_ZK_TraceParsingO = 1;
    std::string path = dir.Write("db.os", "WRITER INSERT machine\n  USER bob\n  PASSWORD s3cr3t\nEND\n");
    std::string out = zk_test::CaptureStdout([&] { ParseOutputSpecFile(path.c_str()); });
    // Proves that tracing is on and reaches the block. Without it, finding no password in an empty
    // output would prove nothing.
    EXPECT_NE(out.find("utilisateur \"bob\""), std::string::npos) << out;
    EXPECT_EQ(out.find("s3cr3t"), std::string::npos) << out;
    // Two words after PASSWORD make the line wrong. The message gives the rule and not the words
    // found, unlike many other errors, which quote the word they refuse.
    const char text[] = "WRITER COPY machine\n  PASSWORD s3cr3t again\n";
    FILE* in = fmemopen(const_cast<char*>(text), sizeof text - 1, "r");
    LexicalInputFile file;
    file.AssignFullName("memory.os");
    zk_parse::Diagnostic d;
    out = zk_test::CaptureStdout([&] { d = zk_parse::ReadOutputSpecFile(&file, in); });
    fclose(in);
    EXPECT_EQ(d.Text(), "memory.os:2: PASSWORD attend un seul mot, non vide");
    // Tracing is still on during this second reading, so the check covers the trace as well as the
    // message.
    EXPECT_EQ(out.find("s3cr3t"), std::string::npos) << out;
}

// Database writers of a parsed file, given neither database, user nor
// password, reach the test server through the client library's defaults
// (the PG* settings of scripts/with-postgres) and store the same rows.
TEST(OutputSpecParserDatabase, ParsedWritersUseTheLibraryDefaults)
{
    ZK_REQUIRE_POSTGRES();
    zk_test::PgSession session;
    std::string copyTable = zk_test::TestTableName("_copy");
    std::string insertTable = zk_test::TestTableName("_insert");
    for (const std::string& t : {copyTable, insertTable}) {
        // A run that stopped at a failed assertion leaves its tables behind, and CREATE TABLE
        // would then fail.
        session.Exec("DROP TABLE IF EXISTS " + t);
        // The serial id records the order of insertion, by which the queries below sort; without
        // it the database may return rows in any order.
        session.Exec("CREATE TABLE " + t + " (id serial, instanceName text, T int, parts int)");
    }
    zk_test::ScratchDir dir;
    auto* model = new zk_test::CellModel();
    // The two blocks differ just in COPY or INSERT and in the table, so any difference between the
    // stored rows comes from the way of writing.
    ParseOutputSpecFile(dir.Write("db.os", "WRITER COPY machine\n  COLUMN parts 0\n  TABLE " + copyTable +
                                               "\nEND\nWRITER INSERT machine\n  COLUMN parts 0\n  TABLE " +
                                               insertTable + "\nEND\n")
                            .c_str());
    Entity* m = model->Make("machine");
    m->SetInstanceName("m1");
    // The value is set to 4, then to 6 once the clock stands at 5, so the last row expected is m1,
    // 5, 6.
    m->SetIntValue(zk_test::CELL_PARTS, 4);
    pCurrentSim->Clock(5);
    m->SetIntValue(zk_test::CELL_PARTS, 6);
    zk_test::StreamsOutput out = zk_test::CaptureStdoutAndStderr([] { DisplayAllOutputSpecs(); });
    // The entities go before the output specifications that record them.
    delete model;
    DeleteOutputSpecs();
    DeleteFileInstances();
    // Text on the error stream would point to a trouble with the connection or a statement, so
    // none is accepted.
    EXPECT_EQ(out.err, "");
    const std::string read = "SELECT instanceName, T, parts FROM ";
    std::vector<zk_test::PgRow> rows = session.Query(read + copyTable + " ORDER BY id");
    // Needed before rows.back(), which is undefined on an empty vector.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), (zk_test::PgRow{"m1", "5", "6"}));
    // The copied rows serve as the reference for the inserted ones: number, order and values must
    // all agree.
    EXPECT_EQ(session.Query(read + insertTable + " ORDER BY id"), rows);
    for (const std::string& t : {copyTable, insertTable})
        session.Exec("DROP TABLE " + t);
}

using OutputSpecParserDeathTest = OutputSpecParser;

// Each case is a whole file with one mistake and the line where it must be reported. A repeated
// keyword is as wrong as a missing value, a WRITER left without END is reported at its opening
// line and not at the end of the file, and an unknown class or a missing directory is found while
// reading, before any output is written.
TEST_F(OutputSpecParserDeathTest, BadLinesEndTheRunThroughBadSyntaxInOSFile)
{
    struct Case {
        std::string text;
        std::string error; // after "path:"
    } cases[] = {
        {"RECORD machine\n", "1 : instruction inconnue \"RECORD\" (MODE, STRUCTURE, EVENTS, PROCESSES, WRITER, INCLUDE)"},
        {"MODE OLD\n", "1 : MODE attend NEW ou APPEND"},
        {"STRUCTURE\n", "1 : STRUCTURE attend une classe"},
        {"STRUCTURE machine LAYOUT 1\n", "1 : STRUCTURE sans CREATIONS, COMPONENTS ni ELEMENTS"},
        {"STRUCTURE machine CREATIONS\n",
         "1 : après STRUCTURE <classe>, chacun au plus une fois : LAYOUT, CREATIONS, COMPONENTS, ELEMENTS, suivi de "
         "sa valeur"},
        {"STRUCTURE machine CREATIONS a CREATIONS b\n",
         "1 : après STRUCTURE <classe>, chacun au plus une fois : LAYOUT, CREATIONS, COMPONENTS, ELEMENTS, suivi de "
         "sa valeur"},
        {"STRUCTURE machine CREATIONS \"\"\n", "1 : STRUCTURE : nom de fichier vide"},
        {"\nEVENTS all_eventClasses LAYOUT 7\n", "2 : format de date \"7\" : de 0 à 6, CLOCK ou ISO_8601"},
        {"STRUCTURE robot CREATIONS r.txt\n", "1 : classe d'entités inconnue \"robot\""},
        {"WRITER TEXT robot\n", "1 : classe d'entités inconnue \"robot\""},
        {"WRITER TEXT machine\nEND\nWRITER TEXT entity\n",
         "3 : WRITER : la classe \"entity\" est parente de \"machine\", qui a déjà une spécification de sorties"},
        {"PROCESSES p TYPE SOME\n", "1 : PROCESSES : TYPE ALL, CONTINUOUS ou DISCRETE attendu"},
        {"WRITER TEXT\n", "1 : WRITER attend TEXT, COPY ou INSERT et une classe"},
        {"WRITER CSV machine\n", "1 : WRITER attend TEXT, COPY ou INSERT au lieu de \"CSV\""},
        {"WRITER COPY machine POINTS\n", "1 : WRITER : POINTS ne vaut que pour TEXT"},
        {"WRITER TEXT machine LOUD\n", "1 : WRITER : \"LOUD\" au lieu de PLOTTED, POINTS, UNRECORDED ou UNSAVED"},
        {"WRITER TEXT machine\n COLUMN parts\n", "2 : COLUMN attend un descripteur et un nombre de décimales"},
        {"WRITER TEXT machine\n COLUMN parts -1\n",
         "2 : COLUMN : nombre de décimales de 0 à 30 attendu au lieu de \"-1\""},
        {"WRITER TEXT machine\n VALUES SOME\n", "2 : VALUES attend ALL ou FINAL"},
        {"WRITER TEXT machine\n PARAMS GROUP\n", "2 : PARAMS attend ALL, GROUP <groupe> ou <classe> <descripteur>"},
        {"WRITER TEXT machine\n FILE\n", "2 : FILE attend un nom de fichier"},
        {"WRITER TEXT machine\n DATABASE plant\n",
         "2 : instruction inconnue \"DATABASE\" dans un bloc WRITER TEXT (LAYOUT, VALUES, NUMBERED, COLUMN, PARAMS, "
         "FILE, END)"},
        {"WRITER COPY machine\n FILE f.txt\n",
         "2 : instruction inconnue \"FILE\" dans un bloc WRITER de base de données (LAYOUT, VALUES, NUMBERED, COLUMN, "
         "DATABASE, USER, PASSWORD, TABLE, END)"},
        {"WRITER COPY machine\n NUMBERED 1\n", "2 : mots en trop après NUMBERED"},
        {"WRITER COPY machine\nEND now\n", "2 : mots en trop après END"},
        {"WRITER COPY machine\n", "1 : WRITER sans END"},
        {"WRITER COPY machine\n TABLE\n", "2 : TABLE attend un seul mot, non vide"},
        {"EVENTS \"unclosed\n", "1 : guillemet fermant manquant"},
        // Every file's directory exists before the run, in either mode.
        {"EVENTS arrival FILE nodir/e.txt\n", "1 : FILE : répertoire inexistant \"" + dir.Dir() + "nodir/\""},
        {"MODE APPEND\nPROCESSES p FILE no/p.txt\n", "2 : FILE : répertoire inexistant \"" + dir.Dir() + "no/\""},
        {"MODE APPEND\nSTRUCTURE machine CREATIONS c.txt ELEMENTS x/e.txt\n",
         "2 : ELEMENTS : répertoire inexistant \"" + dir.Dir() + "x/\""},
        {"MODE APPEND\nWRITER TEXT machine\n FILE bad.os/m.txt\n",
         "3 : FILE : répertoire inexistant \"" + dir.Dir() + "bad.os/\""},
        {"EVENTS arrival FILE sub/\n", "1 : FILE : \"" + dir.Dir() + "sub/\" est un répertoire, non un fichier"},
        {"MODE APPEND\nEVENTS arrival FILE sub\n",
         "2 : FILE : \"" + dir.Dir() + "sub\" est un répertoire, non un fichier"},
    };
    // Makes sub an existing directory, so that "sub" and "sub/" are refused as directories while
    // "nodir/" is refused as missing.
    dir.Write("sub/kept.txt", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case rewrites bad.os in the output directory. The case with "bad.os/m.txt" relies
        // on this name: bad.os exists but is an ordinary file, so it cannot serve as a directory.
        std::string path = dir.Write("bad.os", c.text);
        // The fatal report puts a space before the colon that follows the line number and a full
        // stop at the end, unlike Diagnostic::Text; the expected errors are therefore written from
        // the line number on, in the report's form.
        ZK_EXPECT_FATAL_REPORT(ParseOutputSpecFile(path.c_str()), "BadSyntaxInOSFile",
                               "\n!!! Erreur lors de la lecture du fichier de spécification des sorties\n!!! " + path +
                                   ":" + c.error + ".");
    }
}

// COLUMN names a descriptor of the class's entities: checked once the
// structure file has made them, against the first recorded one.
TEST(OutputSpecParserColumns, ColumnsOfTheEntitiesMadePassOthersWait)
{
    zk_test::ScratchDir dir;
    // On the heap so that the model and its entities can be deleted before the specifications, at
    // the end of the test.
    auto* model = new zk_test::CellModel();
    pCurrentSim->SetOutDir(dir.Dir().c_str());
    // wear: no tool exists yet, so it is not checked.
    ParseOutputSpecFile(
        dir.Write("ok.os", "WRITER TEXT machine\n COLUMN parts 0\n COLUMN load 2\nEND\nWRITER TEXT tool\n COLUMN wear 0\nEND\n")
            .c_str());
    // Making machine m1 sets off the check of the columns parts and load. The structure has no
    // tool, so the column wear stays unchecked and the run goes on.
    ParseStructureFile(dir.Write("one.str", "NEW machine m1\n  SET parts INT 3\nEND\n").c_str());
    // Reaching this line with one entity shows that the check let the structure through.
    EXPECT_EQ(model->Entities().size(), 1u);
    delete model;
    DeleteOutputSpecs();
    DeleteFileInstances();
}

// Both files are well formed, and the mistake shows only once they are put together. The error
// still names the output file and the line of the COLUMN, so the position must be kept after that
// file has been read. In the second case the tool is made as a component inside a machine, which
// counts as much as an entity at the top level.
TEST(OutputSpecParserColumnsDeathTest, AColumnNoEntityCarriesIsAnErrorAtItsLine)
{
    struct ColumnCase {
        const char* outputs;
        const char* structure;
        const char* error; // after "path:"
    } cases[] = {
        {"WRITER TEXT machine\n COLUMN parts 0\n COLUMN blocke 0\nEND\n", "NEW machine m1\nEND\n",
         "3 : COLUMN : les entités de la classe \"machine\" n'ont pas de descripteur \"blocke\""},
        {"WRITER COPY tool\n COLUMN wear 0\nEND\n", "NEW machine m1\n  COMPONENT tool t1\n  END\nEND\n",
         "2 : COLUMN : les entités de la classe \"tool\" n'ont pas de descripteur \"wear\""},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.outputs);
        zk_test::ScratchDir dir;
        std::string outputs = dir.Write("cols.os", c.outputs);
        std::string structure = dir.Write("cols.str", c.structure);
        // The model is made inside the statement that ends the run, so nothing deletes it. It
        // comes first because the output directory and both readings that follow use the
        // simulation. The outputs are read before the structure, since the columns wait for the
        // entities.
        ZK_EXPECT_FATAL_REPORT(
            {
                new zk_test::CellModel();
                pCurrentSim->SetOutDir(dir.Dir().c_str());
                ParseOutputSpecFile(outputs.c_str());
                ParseStructureFile(structure.c_str());
            },
            "BadSyntaxInOSFile",
            "\n!!! Erreur lors de la lecture du fichier de spécification des sorties\n!!! " + outputs + ":" + c.error +
                ".");
    }
}

} // namespace output_spec_parser_test
