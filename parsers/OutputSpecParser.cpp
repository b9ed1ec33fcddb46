// The output-specification file: what a run records and where it is written.
//
//   MODE NEW|APPEND                       opening mode of the files named after it (NEW at first)
//   STRUCTURE <class> [LAYOUT <layout>] [CREATIONS <file>] [COMPONENTS <file>] [ELEMENTS <file>]
//   EVENTS <eventClass> [LAYOUT <layout>] [FILE <file>]
//   PROCESSES <processClass> [TYPE ALL|CONTINUOUS|DISCRETE] [LAYOUT <layout>] [FILE <file>]
//   WRITER TEXT|COPY|INSERT <class> [PLOTTED] [POINTS] [UNRECORDED] [UNSAVED]
//     LAYOUT <layout>
//     VALUES ALL|FINAL
//     NUMBERED
//     COLUMN <descriptor> <decimals>
//     PARAMS ALL | PARAMS GROUP <group> | PARAMS <class> <descriptor>   (TEXT)
//     FILE <file>                                                      (TEXT)
//     DATABASE <name> | USER <name> | PASSWORD <password> | TABLE <name>  (COPY, INSERT)
//   END
//
// Each statement makes its creation call at once: SetEntityStructureOS,
// SetEventOutputSpec, SetProcessOutputSpec, and for a writer its
// constructor and RegisterEntityOS on the header line (the entity output
// specification then owns the writer), the setters on the lines of its block,
// and for a database writer ConfigureDatabase at END. A layout is a number
// from 0 to 6, or CLOCK (0) or ISO_8601 (6); a database writer takes only
// those two, another gives the BadSyntaxInDBOSFile warning and layout 0.
// Database, user and password may be left out: the client library's
// defaults then serve. A password is never traced nor repeated in a message.
//
// A COLUMN names a descriptor that the class's entities carry; they do not
// exist yet when this file is read (the structure file makes them), so each
// COLUMN is kept with its line and checked once the structure file is read
// (CheckOutputColumns): a descriptor that the first recorded entity of the
// class lacks would give no column, and is an error at the COLUMN's line.
//
// Errors end the run through BadSyntaxInOSFile("path:line", message). Traces
// under g_ZK_TraceParsingO.

#include <string>
#include <vector>

#include "kernel/engine/Simulation.h"
#include "kernel/io/AltPostgresqlMDescOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/File.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/io/PostgresqlMDescOS.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/OutputReporters.h"
#include "parsers/Parsers.h"

namespace zk_parse {

namespace {

// A COLUMN read, waiting for the entities of its class.
struct PendingColumn {
    std::string className;  // the writer's class
    std::string descriptor; // the COLUMN's descriptor name
    Where where;            // the COLUMN's line
};
// The COLUMNs of the output-specification files read and not yet checked.
std::vector<PendingColumn> gPendingColumns;

// Database layouts: the clock and ISO 8601 dates.
const int LAYOUT_CLOCK = 0;
const int LAYOUT_ISO_8601 = 6;

class OutputSpecReader {
public:
    explicit OutputSpecReader(InputReader& reader) : mReader(reader) {}

    bool Statement(const std::vector<Word>& words);
    // At the end of the file: an open WRITER is an error at its line.
    bool Finish();

private:
    // The open WRITER block. The writer is the entity output specification's
    // from its header line on.
    struct Writer {
        MultipleDescriptorOS* writer = nullptr;
        OutputFileMDescOS* text = nullptr;     // the same writer when it is a text writer
        DatabaseMDescOS* database = nullptr;   // the same writer when it is a database writer
        std::string databaseName, userName, password, tableName = "default";
        Where where;
    };

    bool Keyword(const Word& w, const char* k) const { return !w.quoted && w.text == k; }
    bool Mode(const std::vector<Word>& words);
    bool Structure(const std::vector<Word>& words);
    bool Events(const std::vector<Word>& words);
    bool Processes(const std::vector<Word>& words);
    bool OpenWriter(const std::vector<Word>& words);
    bool WriterStatement(const std::vector<Word>& words);
    bool CloseWriter(const std::vector<Word>& words);

    // Reads "<keyword> <value>" pairs from words[at] on into the slots of
    // keywords (each once); false after an error.
    bool Options(const std::vector<Word>& words, size_t at, const std::vector<const char*>& keywords,
                 std::vector<const Word*>& values);
    // A layout word: 0..6, CLOCK or ISO_8601.
    bool Layout(const Word& w, int& layout);
    // The class of an entity output specification must be installed.
    bool KnownClass(const Word& w);
    // The directory of an output file (the simulation's output directory
    // joined to name, as the file will be opened) must exist, so that no
    // run starts whose results could not all be written.
    bool OutputDirectoryExists(const char* keyword, const std::string& name);
    // A writer on className joins the first entity output specification of
    // that name; one on a related class met before it is refused here, at
    // the line, rather than by the kernel's report.
    bool WriterClassFree(const Word& className);

    InputReader& mReader;
    int mMode = NEW;     // OutputMode of the files named from here on
    bool mOpen = false;  // a WRITER block is open
    Writer mWriter;
};

bool OutputSpecReader::Statement(const std::vector<Word>& words)
{
    const Word& k = words[0];
    if (mOpen)
        return WriterStatement(words);
    if (Keyword(k, "MODE"))
        return Mode(words);
    if (Keyword(k, "STRUCTURE"))
        return Structure(words);
    if (Keyword(k, "EVENTS"))
        return Events(words);
    if (Keyword(k, "PROCESSES"))
        return Processes(words);
    if (Keyword(k, "WRITER"))
        return OpenWriter(words);
    return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                        " (MODE, STRUCTURE, EVENTS, PROCESSES, WRITER, INCLUDE)");
}

bool OutputSpecReader::Finish()
{
    if (mOpen)
        return mReader.Fail(mWriter.where, "WRITER sans END");
    return true;
}

bool OutputSpecReader::Options(const std::vector<Word>& words, size_t at, const std::vector<const char*>& keywords,
                               std::vector<const Word*>& values)
{
    values.assign(keywords.size(), nullptr);
    while (at < words.size()) {
        size_t i = 0;
        while (i < keywords.size() && !Keyword(words[at], keywords[i]))
            ++i;
        if (i == keywords.size() || values[i] != nullptr || at + 1 >= words.size()) {
            std::string list;
            for (const char* k : keywords)
                list += std::string(list.empty() ? "" : ", ") + k;
            return mReader.Fail("après " + words[0].text + " <classe>, chacun au plus une fois : " + list +
                                ", suivi de sa valeur");
        }
        values[i] = &words[at + 1];
        at += 2;
    }
    return true;
}

bool OutputSpecReader::Layout(const Word& w, int& layout)
{
    if (Keyword(w, "CLOCK")) {
        layout = LAYOUT_CLOCK;
        return true;
    }
    if (Keyword(w, "ISO_8601")) {
        layout = LAYOUT_ISO_8601;
        return true;
    }
    std::string message;
    if (!ReadInt(w, layout, message) || layout < 0 || layout > 6)
        return mReader.Fail("format de date " + Quoted(w.text) + " : de 0 à 6, CLOCK ou ISO_8601");
    return true;
}

bool OutputSpecReader::KnownClass(const Word& w)
{
    if (GetMetaClass(GetClassSymbol(w.text.c_str())) == nullptr)
        return mReader.Fail("classe d'entités inconnue " + Quoted(w.text));
    return true;
}

bool OutputSpecReader::OutputDirectoryExists(const char* keyword, const std::string& name)
{
    const char* outDir = pCurrentSim != nullptr ? pCurrentSim->GetOutDir() : "";
    std::string full = std::string(outDir != nullptr ? outDir : "") + name;
    std::string dir = DirectoryPart(full);
    if (!IsDirectory(dir))
        return mReader.Fail(std::string(keyword) + " : répertoire inexistant " + Quoted(dir));
    if (dir == full || IsDirectory(full))
        return mReader.Fail(std::string(keyword) + " : " + Quoted(full) + " est un répertoire, non un fichier");
    return true;
}

bool OutputSpecReader::WriterClassFree(const Word& className)
{
    int classId = GetClassSymbol(className.text.c_str());
    Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
        auto* outputSpec = static_cast<EntityOutputSpec*>(c->GetItem());
        if (className.text == outputSpec->TargetClassName())
            return true;
        int specId = outputSpec->TargetClassId();
        if (GetMetaClass(specId) == nullptr)
            return mReader.Fail(std::string("WRITER : la spécification de sorties de la classe inconnue ") +
                                Quoted(outputSpec->TargetClassName()) + " précède");
        if (IsDescendantOf(classId, specId) || IsDescendantOf(specId, classId))
            return mReader.Fail("WRITER : la classe " + Quoted(className.text) + " est parente de " +
                                Quoted(outputSpec->TargetClassName()) + ", qui a déjà une spécification de sorties");
    }
    return true;
}

bool OutputSpecReader::Mode(const std::vector<Word>& words)
{
    if (words.size() != 2 || !(Keyword(words[1], "NEW") || Keyword(words[1], "APPEND")))
        return mReader.Fail("MODE attend NEW ou APPEND");
    mMode = Keyword(words[1], "NEW") ? NEW : APPEND;
    return true;
}

bool OutputSpecReader::Structure(const std::vector<Word>& words)
{
    if (words.size() < 2)
        return mReader.Fail("STRUCTURE attend une classe");
    if (!KnownClass(words[1]))
        return false;
    std::vector<const Word*> v;
    if (!Options(words, 2, {"LAYOUT", "CREATIONS", "COMPONENTS", "ELEMENTS"}, v))
        return false;
    int layout = 0;
    if (v[0] != nullptr && !Layout(*v[0], layout))
        return false;
    if (v[1] == nullptr && v[2] == nullptr && v[3] == nullptr)
        return mReader.Fail("STRUCTURE sans CREATIONS, COMPONENTS ni ELEMENTS");
    static const char* const kinds[] = {"", "CREATIONS", "COMPONENTS", "ELEMENTS"};
    for (int i = 1; i <= 3; ++i) {
        if (v[i] != nullptr && v[i]->text.empty())
            return mReader.Fail("STRUCTURE : nom de fichier vide");
        if (v[i] != nullptr && !OutputDirectoryExists(kinds[i], v[i]->text))
            return false;
    }
    auto file = [&](int i) { return v[i] != nullptr ? v[i]->text.c_str() : ""; };
    TLo(("\nSTRUCTURE " + Quoted(words[1].text)).c_str());
    SetEntityStructureOS(words[1].text.c_str(), layout, v[1] != nullptr, v[2] != nullptr, v[3] != nullptr, file(1),
                         file(2), file(3), static_cast<OutputMode>(mMode));
    return true;
}

bool OutputSpecReader::Events(const std::vector<Word>& words)
{
    if (words.size() < 2)
        return mReader.Fail("EVENTS attend une classe d'événements");
    std::vector<const Word*> v;
    if (!Options(words, 2, {"LAYOUT", "FILE"}, v))
        return false;
    int layout = 0;
    if (v[0] != nullptr && !Layout(*v[0], layout))
        return false;
    if (v[1] != nullptr && !OutputDirectoryExists("FILE", v[1]->text))
        return false;
    TLo(("\nEVENTS " + Quoted(words[1].text)).c_str());
    SetEventOutputSpec(words[1].text.c_str(), layout, v[1] != nullptr ? v[1]->text.c_str() : "", mMode);
    return true;
}

bool OutputSpecReader::Processes(const std::vector<Word>& words)
{
    if (words.size() < 2)
        return mReader.Fail("PROCESSES attend une classe de processus");
    std::vector<const Word*> v;
    if (!Options(words, 2, {"TYPE", "LAYOUT", "FILE"}, v))
        return false;
    int layout = 0;
    if (v[1] != nullptr && !Layout(*v[1], layout))
        return false;
    if (v[2] != nullptr && !OutputDirectoryExists("FILE", v[2]->text))
        return false;
    const char* file = v[2] != nullptr ? v[2]->text.c_str() : "";
    TLo(("\nPROCESSES " + Quoted(words[1].text)).c_str());
    if (v[0] == nullptr) {
        SetProcessOutputSpec(words[1].text.c_str(), layout, file, mMode);
        return true;
    }
    int type;
    if (Keyword(*v[0], "ALL"))
        type = 1;
    else if (Keyword(*v[0], "CONTINUOUS"))
        type = 2;
    else if (Keyword(*v[0], "DISCRETE"))
        type = 3;
    else
        return mReader.Fail("PROCESSES : TYPE ALL, CONTINUOUS ou DISCRETE attendu");
    SetProcessOutputSpec(type, words[1].text.c_str(), layout, file, mMode);
    return true;
}

bool OutputSpecReader::OpenWriter(const std::vector<Word>& words)
{
    if (words.size() < 3)
        return mReader.Fail("WRITER attend TEXT, COPY ou INSERT et une classe");
    int plotted = 0, recorded = 1, saved = 1, graph = GRAPH_LINES;
    for (size_t i = 3; i < words.size(); ++i) {
        if (Keyword(words[i], "PLOTTED"))
            plotted = 1;
        else if (Keyword(words[i], "POINTS"))
            graph = GRAPH_POINTS;
        else if (Keyword(words[i], "UNRECORDED"))
            recorded = 0;
        else if (Keyword(words[i], "UNSAVED"))
            saved = 0;
        else
            return mReader.Fail("WRITER : " + Quoted(words[i].text) + " au lieu de PLOTTED, POINTS, UNRECORDED ou UNSAVED");
    }
    if (!KnownClass(words[2]) || !WriterClassFree(words[2]))
        return false;
    mWriter = Writer();
    if (Keyword(words[1], "TEXT")) {
        mWriter.text = new OutputFileMDescOS(0, plotted, recorded, saved, graph, ALL_VALUES);
        mWriter.writer = mWriter.text;
    } else if ((Keyword(words[1], "COPY") || Keyword(words[1], "INSERT")) && graph == GRAPH_LINES) {
        if (Keyword(words[1], "COPY"))
            mWriter.database = new PostgresqlMDescOS(plotted, recorded, saved);
        else
            mWriter.database = new AltPostgresqlMDescOS(plotted, recorded, saved);
        mWriter.writer = mWriter.database;
    } else {
        return mReader.Fail(Keyword(words[1], "TEXT") || Keyword(words[1], "COPY") || Keyword(words[1], "INSERT")
                                ? "WRITER : POINTS ne vaut que pour TEXT"
                                : "WRITER attend TEXT, COPY ou INSERT au lieu de " + Quoted(words[1].text));
    }
    TLo(("\nWRITER " + words[1].text + " " + Quoted(words[2].text)).c_str());
    mWriter.writer->RegisterEntityOS(words[2].text.c_str());
    mWriter.where = mReader.Here();
    mOpen = true;
    return true;
}

bool OutputSpecReader::WriterStatement(const std::vector<Word>& words)
{
    const Word& k = words[0];
    MultipleDescriptorOS* w = mWriter.writer;
    if (Keyword(k, "END"))
        return CloseWriter(words);
    if (Keyword(k, "LAYOUT")) {
        int layout = 0;
        if (words.size() != 2)
            return mReader.Fail("LAYOUT attend un format de date");
        if (!Layout(words[1], layout))
            return false;
        if (mWriter.database != nullptr && layout != LAYOUT_CLOCK && layout != LAYOUT_ISO_8601) {
            BadSyntaxInDBOSFile();
            layout = LAYOUT_CLOCK;
        }
        w->SetTimeType(layout);
        return true;
    }
    if (Keyword(k, "VALUES")) {
        if (words.size() != 2 || !(Keyword(words[1], "ALL") || Keyword(words[1], "FINAL")))
            return mReader.Fail("VALUES attend ALL ou FINAL");
        w->SetAllOrFinal(Keyword(words[1], "ALL") ? ALL_VALUES : FINAL_VALUES);
        return true;
    }
    if (Keyword(k, "NUMBERED")) {
        if (words.size() != 1)
            return mReader.Fail("mots en trop après NUMBERED");
        w->SetIsNumIdentified(1);
        return true;
    }
    if (Keyword(k, "COLUMN")) {
        int decimals = 0;
        std::string message;
        if (words.size() != 3)
            return mReader.Fail("COLUMN attend un descripteur et un nombre de décimales");
        if (!ReadInt(words[2], decimals, message) || decimals < 0 || decimals > 30)
            return mReader.Fail("COLUMN : nombre de décimales de 0 à 30 attendu au lieu de " + Quoted(words[2].text));
        TLo(("\n  COLUMN " + Quoted(words[1].text)).c_str());
        w->AddDescriptorOS(words[1].text.c_str(), decimals);
        // A writer that neither records nor saves has no series to check.
        if (w->IsSaved() != 0 || w->IsRecorded() != 0)
            gPendingColumns.push_back({w->GetEntityOutputSpec()->TargetClassName(), words[1].text, mReader.Here()});
        return true;
    }
    if (mWriter.text != nullptr) {
        if (Keyword(k, "PARAMS")) {
            if (words.size() == 2 && Keyword(words[1], "ALL"))
                mWriter.text->AddParameterOS("ALL", "");
            else if (words.size() == 3 && Keyword(words[1], "GROUP"))
                mWriter.text->AddParameterOS("GROUP", words[2].text.c_str());
            else if (words.size() == 3 && !Keyword(words[1], "ALL") && !Keyword(words[1], "GROUP"))
                mWriter.text->AddParameterOS(words[1].text.c_str(), words[2].text.c_str());
            else
                return mReader.Fail("PARAMS attend ALL, GROUP <groupe> ou <classe> <descripteur>");
            return true;
        }
        if (Keyword(k, "FILE")) {
            if (words.size() != 2 || words[1].text.empty())
                return mReader.Fail("FILE attend un nom de fichier");
            if (!OutputDirectoryExists("FILE", words[1].text))
                return false;
            mWriter.text->ConfigureOutputFile(words[1].text.c_str(), mMode);
            return true;
        }
        return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                            " dans un bloc WRITER TEXT (LAYOUT, VALUES, NUMBERED, COLUMN, PARAMS, FILE, END)");
    }
    struct {
        const char* keyword;
        std::string* text;
    } texts[] = {{"DATABASE", &mWriter.databaseName},
                 {"USER", &mWriter.userName},
                 {"PASSWORD", &mWriter.password},
                 {"TABLE", &mWriter.tableName}};
    for (auto& t : texts) {
        if (Keyword(k, t.keyword)) {
            // The value is not repeated: it may be a password.
            if (words.size() != 2 || words[1].text.empty())
                return mReader.Fail(std::string(t.keyword) + " attend un seul mot, non vide");
            *t.text = words[1].text;
            return true;
        }
    }
    return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                        " dans un bloc WRITER de base de données (LAYOUT, VALUES, NUMBERED, COLUMN, DATABASE, USER, "
                        "PASSWORD, TABLE, END)");
}

bool OutputSpecReader::CloseWriter(const std::vector<Word>& words)
{
    if (words.size() != 1)
        return mReader.Fail("mots en trop après END");
    if (mWriter.database != nullptr) {
        mWriter.database->ConfigureDatabase(mWriter.userName.c_str(), mWriter.databaseName.c_str(),
                                            mWriter.tableName.c_str(), mWriter.password.c_str());
        TLo(("\n  base " + Quoted(mWriter.databaseName) + ", utilisateur " + Quoted(mWriter.userName) + ", table " +
             Quoted(mWriter.tableName))
                .c_str());
    }
    mOpen = false;
    return true;
}

[[noreturn]] void ReportSyntax(const Diagnostic& d)
{
    BadSyntaxInOSFile((d.path + ":" + std::to_string(d.line)).c_str(), d.message.c_str());
}

} // namespace

void CheckOutputColumns()
{
    std::vector<PendingColumn> waiting;
    for (const PendingColumn& c : gPendingColumns) {
        // The first entity output specification of the class holds the
        // writer's descriptors and the records of its entities.
        EntityOutputSpec* spec = nullptr;
        Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
        for (Cell<OutputSpec*>* cell = specs.headCell(); cell != nullptr && spec == nullptr; cell = cell->GetNextCell()) {
            if (c.className == cell->GetItem()->TargetClassName())
                spec = static_cast<EntityOutputSpec*>(cell->GetItem());
        }
        if (spec == nullptr)
            continue; // the specifications are gone: nothing left to check
        Liste<EntityInstanceOS*> records = spec->GetInstancesData();
        if (records.empty()) {
            waiting.push_back(c); // no entity of the class yet
            continue;
        }
        if (records.front()->ExistsDTS(c.descriptor.c_str()) == 0) {
            Diagnostic d{Diagnostic::SYNTAX, c.where.path, c.where.line,
                         "COLUMN : les entités de la classe " + Quoted(c.className) + " n'ont pas de descripteur " +
                             Quoted(c.descriptor),
                         ""};
            gPendingColumns.clear();
            ReportSyntax(d);
        }
    }
    gPendingColumns = waiting;
}

Diagnostic ReadOutputSpecFile(LexicalInputFile* file, FILE* in)
{
    // A new output-specification file: the COLUMNs of an earlier one belong
    // to specifications of an earlier run.
    gPendingColumns.clear();
    TraceHeading(NLo, TLo, "Fichier de spécification des sorties", file->GetFullName());
    InputReader reader(file, in);
    {
        OutputSpecReader outputs(reader);
        ReadStatements(reader, outputs);
    }
    NLo();
    return reader.GetDiagnostic();
}

} // namespace zk_parse

int OutputSpec_Parser(LexicalInputFile* file)
{
    return zk_parse::RunParser(file, zk_parse::ReadOutputSpecFile, zk_parse::ReportSyntax);
}
