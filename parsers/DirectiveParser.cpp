// The directive file: the first events of a run, posted on the agenda of the
// current simulation.
//
//   PROCESS <name> <processClass> [ON <entity>] [FILE <fileClass> <dataFile>]
//
//   EVENT <eventClass>
//     AT <date>            | CLOCK <clock>
//     PRIORITY <0..99>
//     PROBABILITY <0..1>
//     RECORDED <0|1>
//     ACTION <INIT|EXEC|STOP|PROCEED> <process> [ON <entity>] [FILE <fileClass> <dataFile>]
//   END
//
// Events and processes are made by the model's factories (through the
// kernel's hook calls). An ACTION names a process declared earlier by
// PROCESS, which several actions share (INIT, PROCEED and STOP of one
// continuous process), or else a process class, of which it makes a process
// of its own: looking the process up by class name would hand over the
// class's first process, already working for another entity. ON gives the
// process its entity, found by instance name; FILE gives a data-file process
// its file class symbol and file name, a simple name being taken from the
// simulation's input directory. At END the event goes on the agenda; an
// event that the agenda refuses is deleted in depth (traced under
// g_ZK_TraceParsingD).
//
// Everything the kernel would refuse with a fatal report is checked first,
// so that the error names its line: an unknown class (null from a factory),
// an unknown entity or one outside the process's class, a date before the
// beginning or without a clock unit, a priority or probability out of range,
// actions out of order in the event, STOP or PROCEED on a discrete process,
// recording without an output specification.

#include <map>
#include <memory>

#include "activity/registry/LayerParserFunction.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/CoreContinuousProcess.h"
#include "kernel/engine/CoreDiscreteProcess.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/LexicalInputFile.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "parsers/Parsers.h"

namespace zk_parse {

namespace {

class DirectiveReader {
public:
    DirectiveReader(InputReader& reader, Simulation* sim) : mReader(reader), mSim(sim) {}
    // Deletes an event left open by an error.
    ~DirectiveReader()
    {
        if (mEvent != nullptr)
            mEvent->DeleteInDepth();
    }

    bool Statement(const std::vector<Word>& words);
    // At the end of the file: an open EVENT is an error at its line.
    bool Finish();

private:
    bool Keyword(const Word& w, const char* k) const { return !w.quoted && w.text == k; }
    bool Process(const std::vector<Word>& words);
    bool OpenEvent(const std::vector<Word>& words);
    bool At(const std::vector<Word>& words);
    bool Clock(const std::vector<Word>& words);
    bool Priority(const std::vector<Word>& words);
    bool Probability(const std::vector<Word>& words);
    bool Recorded(const std::vector<Word>& words);
    bool Action(const std::vector<Word>& words);
    bool CloseEvent(const std::vector<Word>& words);

    // A process of that class from the model's factory, given the entity of
    // "ON <entity>" and the file of "FILE <class> <file>" found in words from
    // position at on; null after an error.
    ::Process* MakeProcess(const Word& className, const std::vector<Word>& words, size_t at);
    bool SetEntity(::Process* p, const Word& name);
    bool SetDataFile(::Process* p, const Word& fileClass, const Word& name);

    InputReader& mReader;
    Simulation* mSim;
    std::map<std::string, ::Process*> mDeclared; // processes declared by PROCESS, by name; not owned
    Event* mEvent = nullptr;                     // the event of the open EVENT block; owned until posted
    Where mEventWhere;                           // its EVENT line
};

bool DirectiveReader::Statement(const std::vector<Word>& words)
{
    const Word& k = words[0];
    if (mEvent == nullptr) {
        if (Keyword(k, "PROCESS"))
            return Process(words);
        if (Keyword(k, "EVENT"))
            return OpenEvent(words);
        return mReader.Fail("instruction inconnue " + Quoted(k.text) + " hors d'un bloc EVENT (PROCESS, EVENT, INCLUDE)");
    }
    if (Keyword(k, "AT"))
        return At(words);
    if (Keyword(k, "CLOCK"))
        return Clock(words);
    if (Keyword(k, "PRIORITY"))
        return Priority(words);
    if (Keyword(k, "PROBABILITY"))
        return Probability(words);
    if (Keyword(k, "RECORDED"))
        return Recorded(words);
    if (Keyword(k, "ACTION"))
        return Action(words);
    if (Keyword(k, "END"))
        return CloseEvent(words);
    return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                        " dans un bloc EVENT (AT, CLOCK, PRIORITY, PROBABILITY, RECORDED, ACTION, END)");
}

bool DirectiveReader::Finish()
{
    if (mEvent != nullptr)
        return mReader.Fail(mEventWhere, "EVENT sans END");
    return true;
}

bool DirectiveReader::Process(const std::vector<Word>& words)
{
    if (words.size() < 3)
        return mReader.Fail("PROCESS attend un nom et une classe de processus");
    const std::string& name = words[1].text;
    if (mDeclared.count(name))
        return mReader.Fail("processus " + Quoted(name) + " déjà déclaré");
    ::Process* p = MakeProcess(words[2], words, 3);
    if (p == nullptr)
        return false;
    mDeclared[name] = p;
    TLd(("\nprocessus " + Quoted(name) + " de classe " + Quoted(words[2].text)).c_str());
    return true;
}

::Process* DirectiveReader::MakeProcess(const Word& className, const std::vector<Word>& words, size_t at)
{
    const Word* entity = nullptr;
    const Word* fileClass = nullptr;
    const Word* fileName = nullptr;
    while (at < words.size()) {
        if (Keyword(words[at], "ON") && entity == nullptr && at + 1 < words.size()) {
            entity = &words[at + 1];
            at += 2;
        } else if (Keyword(words[at], "FILE") && fileClass == nullptr && at + 2 < words.size()) {
            fileClass = &words[at + 1];
            fileName = &words[at + 2];
            at += 3;
        } else {
            mReader.Fail("après la classe du processus, seuls ON <entité> et FILE <classe> <fichier> sont permis");
            return nullptr;
        }
    }
    ::Process* p = zk_hooks::NewProcess(className.text.c_str());
    if (p == nullptr) {
        mReader.Fail("classe de processus inconnue de la fabrique : " + Quoted(className.text));
        return nullptr;
    }
    if (entity != nullptr && !SetEntity(p, *entity))
        return nullptr;
    if (fileClass != nullptr && !SetDataFile(p, *fileClass, *fileName))
        return nullptr;
    return p;
}

bool DirectiveReader::SetEntity(::Process* p, const Word& name)
{
    BasicEntity* e = GetNamedEntity(name.text.c_str());
    if (e == nullptr)
        return mReader.Fail("entité inconnue " + Quoted(name.text));
    int k = p->ProcessedEntityClassId();
    if (GetMetaClass(k) == nullptr || !e->IsInstanceOf(k))
        return mReader.Fail("l'entité " + Quoted(name.text) + " n'est pas de la classe traitée par le processus " +
                            Quoted(p->ClassName()));
    p->ProcessedEntity(e);
    return true;
}

// The three data-file processes, by their kind flags.
template <class Visit>
bool WithDataFileProcess(::Process* p, Visit visit)
{
    if (p->Subclass() == CONTINUOUS_PROCESS) {
        ContinuousProcess* c = static_cast<ContinuousProcess*>(p);
        if (c->IsReadSDF()) {
            visit(static_cast<ReadSequentialDataFileProcess*>(c));
            return true;
        }
        return false;
    }
    DiscreteProcess* d = static_cast<DiscreteProcess*>(p);
    if (d->IsInitSDRec()) {
        visit(static_cast<InitFactualDataFileReadingProcess*>(d));
        return true;
    }
    if (d->IsReadSDRec()) {
        visit(static_cast<ReadFactualDataRecordProcess*>(d));
        return true;
    }
    return false;
}

bool DirectiveReader::SetDataFile(::Process* p, const Word& fileClass, const Word& name)
{
    std::string message;
    int id = 0;
    if (!ReadInt(fileClass, id, message))
        return mReader.Fail("FILE : classe de fichier : " + message);
    if (name.text.empty())
        return mReader.Fail("FILE : nom de fichier vide");
    bool simple = name.text.find('/') == std::string::npos;
    if (simple && mSim->GetInDir()[0] == '\0')
        return mReader.Fail(Diagnostic::UNSPECIFIED_IN_DIR,
                            "FILE : nom simple " + Quoted(name.text) + " sans répertoire d'entrée (IN_DIR)", name.text);
    bool dataFileProcess = WithDataFileProcess(p, [&](auto* reader) {
        reader->FileClassId(id);
        if (simple) {
            reader->SetFilePath(mSim->GetInDir());
            reader->SetFileSimpleName(name.text.c_str());
        } else {
            reader->SetFileFullName(name.text.c_str());
        }
    });
    if (!dataFileProcess)
        return mReader.Fail("FILE : le processus " + Quoted(p->ClassName()) + " ne lit pas de fichier de données");
    return true;
}

bool DirectiveReader::OpenEvent(const std::vector<Word>& words)
{
    if (words.size() != 2)
        return mReader.Fail("EVENT attend une classe d'événement");
    mEvent = zk_hooks::NewEvent(words[1].text.c_str());
    if (mEvent == nullptr)
        return mReader.Fail("classe d'événement inconnue de la fabrique : " + Quoted(words[1].text));
    mEventWhere = mReader.Here();
    NLd();
    TLd(("événement " + Quoted(words[1].text)).c_str());
    return true;
}

bool DirectiveReader::At(const std::vector<Word>& words)
{
    DateFields d{};
    size_t used = 0;
    std::string message;
    if (!ReadDate(words, 1, d, used, message))
        return mReader.Fail(message);
    if (1 + used != words.size())
        return mReader.Fail("mots en trop après la date");
    int unit = mSim->ClockTimeUnit();
    if (unit < DAY || unit > SECOND || mSim->ClockTimeUnitQuantity() < 1)
        return mReader.Fail("AT sans unité d'horloge : la donner dans le fichier de la simulation");
    time_t t = DateToAbsoluteTime(d.day, d.month, d.year, d.hour, d.minute, d.second);
    if (t < static_cast<time_t>(mSim->AbsoluteBeginningTime()))
        return mReader.Fail("date antérieure au début de la simulation");
    mEvent->SetOccurrenceDate(d.day, d.month, d.year, d.hour, d.minute, d.second);
    TLd(("\n  horloge " + std::to_string(mEvent->OccurrenceClockTime())).c_str());
    return true;
}

bool DirectiveReader::Clock(const std::vector<Word>& words)
{
    int clock = 0;
    std::string message;
    if (words.size() != 2)
        return mReader.Fail("CLOCK attend une horloge");
    if (!ReadInt(words[1], clock, message))
        return mReader.Fail(message);
    if (clock < 0)
        return mReader.Fail("l'horloge doit être positive ou nulle");
    mEvent->SetOccurrenceClockTime(clock);
    TLd(("\n  horloge " + std::to_string(clock)).c_str());
    return true;
}

bool DirectiveReader::Priority(const std::vector<Word>& words)
{
    int degree = 0;
    std::string message;
    if (words.size() != 2)
        return mReader.Fail("PRIORITY attend un degré");
    if (!ReadInt(words[1], degree, message))
        return mReader.Fail(message);
    if (degree < 0 || degree > 99)
        return mReader.Fail("degré de priorité hors de 0..99");
    mEvent->SetPriorityDegree(static_cast<short>(degree));
    return true;
}

bool DirectiveReader::Probability(const std::vector<Word>& words)
{
    double p = 0;
    std::string message;
    if (words.size() != 2)
        return mReader.Fail("PROBABILITY attend une probabilité");
    if (!ReadReal(words[1], p, message))
        return mReader.Fail(message);
    if (p < 0.0 || p > 1.0)
        return mReader.Fail("probabilité hors de 0..1");
    mEvent->SetOccurrenceProbability(static_cast<float>(p));
    return true;
}

bool DirectiveReader::Recorded(const std::vector<Word>& words)
{
    if (words.size() != 2 || words[1].quoted || (words[1].text != "0" && words[1].text != "1"))
        return mReader.Fail("RECORDED attend 0 ou 1");
    int flag = words[1].text == "1" ? 1 : 0;
    if (flag == 1 && mEvent->GetOutputSpec() == nullptr)
        return mReader.Fail("RECORDED 1 : aucune spécification de sortie pour la classe d'événement " +
                            Quoted(mEvent->ClassName()));
    mEvent->IsRecorded(flag);
    return true;
}

// Why the kernel would refuse to append (p, a) after the event's last pair,
// or null.
const char* PairOutOfOrder(Event* e, ::Process* p, ActionType a)
{
    if (e->LengthListProcessAction() == 0)
        return nullptr;
    Tableau<StructProcessAction*> pairs = e->ListpProcessAction();
    ::Process* lp = pairs.back()->process;
    ActionType la = pairs.back()->action;
    if (p == lp && a == PROCEED && la == PROCEED)
        return "PROCEED deux fois de suite sur le même processus";
    if (p == lp && a < la)
        return "action avant une action qui la suit sur le même processus (ordre INIT EXEC STOP PROCEED)";
    if (a == la && p->Subclass() == CONTINUOUS_PROCESS && lp->Subclass() == CONTINUOUS_PROCESS &&
        static_cast<ContinuousProcess*>(p)->Step() < static_cast<ContinuousProcess*>(lp)->Step())
        return "processus continu de pas plus petit que celui de l'action précédente de même type";
    return nullptr;
}

bool DirectiveReader::Action(const std::vector<Word>& words)
{
    if (words.size() < 3)
        return mReader.Fail("ACTION attend une action (INIT, EXEC, STOP, PROCEED) et un processus");
    static const std::pair<const char*, ActionType> actions[] = {
        {"INIT", INIT}, {"EXEC", EXEC}, {"STOP", STOP}, {"PROCEED", PROCEED}};
    int a = -1;
    for (const auto& known : actions)
        a = Keyword(words[1], known.first) ? known.second : a;
    if (a < 0)
        return mReader.Fail("action inconnue " + Quoted(words[1].text) + " (INIT, EXEC, STOP, PROCEED)");
    ActionType action = static_cast<ActionType>(a);

    ::Process* p = nullptr;
    auto declared = mDeclared.find(words[2].text);
    if (declared != mDeclared.end()) {
        if (words.size() != 3)
            return mReader.Fail("ON et FILE se donnent à la déclaration du processus " + Quoted(words[2].text));
        p = declared->second;
    } else {
        p = MakeProcess(words[2], words, 3);
        if (p == nullptr)
            return false;
    }
    if ((action == STOP || action == PROCEED) && p->Subclass() != CONTINUOUS_PROCESS)
        return mReader.Fail(std::string(StringActionType(action)) + " sur le processus ponctuel " +
                            Quoted(p->ClassName()) + " : seul un processus continu s'arrête ou avance");
    const char* outOfOrder = PairOutOfOrder(mEvent, p, action);
    if (outOfOrder != nullptr)
        return mReader.Fail(outOfOrder);
    mEvent->AddProcessAction(p, action);
    TLd(("\n  " + std::string(StringActionType(action)) + " " + Quoted(p->ClassName())).c_str());
    return true;
}

bool DirectiveReader::CloseEvent(const std::vector<Word>& words)
{
    if (words.size() != 1)
        return mReader.Fail("mots en trop après END");
    if (mEvent->LengthListProcessAction() == 0)
        return mReader.Fail("EVENT sans ACTION");
    Event* e = mEvent;
    mEvent = nullptr;
    if (mSim->InsertInAgendaEvents(e) == 0) {
        TLd(("\n  refusé par l'agenda (horloge " + std::to_string(e->OccurrenceClockTime()) + ", fin " +
             std::to_string(mSim->EndClock()) + ") : supprimé")
                .c_str());
        e->DeleteInDepth();
        return true;
    }
    TLd("\n  posté");
    return true;
}

} // namespace

namespace {

// The two directive files share the grammar; only the traces' title differs.
Diagnostic ReadDirectives(LexicalInputFile* file, FILE* in, const char* title)
{
    TraceHeading(NLd, TLd, title, file->GetFullName());
    InputReader reader(file, in);
    if (pCurrentSim == nullptr) {
        reader.Fail("aucune simulation courante (pCurrentSim) pour recevoir les événements");
        return reader.GetDiagnostic();
    }
    {
        DirectiveReader directives(reader, pCurrentSim);
        ReadStatements(reader, directives);
    }
    NLd();
    return reader.GetDiagnostic();
}

} // namespace

Diagnostic ReadDirectiveFile(LexicalInputFile* file, FILE* in)
{
    return ReadDirectives(file, in, "Fichier des directives");
}

Diagnostic ReadLayerDirectiveFile(LexicalInputFile* file, FILE* in)
{
    return ReadDirectives(file, in, "Fichier des directives de la couche d'activités");
}

} // namespace zk_parse

int Directive_Parser(LexicalInputFile* file)
{
    return zk_parse::RunParser(file, zk_parse::ReadDirectiveFile);
}

// The layer's directive file (C_ParseDirectiveFile): the same grammar, the
// layer's events and processes coming from the model's factories.
int C_Directive_Parser(LexicalInputFile* file)
{
    return zk_parse::RunParser(file, zk_parse::ReadLayerDirectiveFile);
}
