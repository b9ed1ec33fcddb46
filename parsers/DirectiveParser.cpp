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
// recording without an output specification. An event that the agenda
// refuses (its clock past the end clock) is said under "-Warn" at its END.

#include <cfloat>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "activity/decision/Criterion.h"
#include "activity/decision/DecisionStructure.h"
#include "activity/plans/PlanTypes.h"
#include "activity/registry/Enumerations.h"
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
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "parsers/LayerConditionStatements.h"
#include "parsers/Parsers.h"

namespace zk_parse {

namespace {

class DirectiveReader {
public:
    // layer: the activity layer's file, which also takes the layer's
    // statements (SIMULATED, OPERATION, RESOURCES, PERFORMERS, OBJECTS,
    // READY; RESOURCE and NEXT in an EVENT block).
    DirectiveReader(InputReader& reader, Simulation* sim, bool layer)
        : mReader(reader), mSim(sim), mLayer(layer), mLast{reader.Here().path, 1},
          mConditions(reader, sim, mSimulated)
    {
        // The events already on the agenda (the kernel's directive file's,
        // the model's) passed draws that the file's text does not show: no
        // event of their tie groups is refused as a duplicate.
        if (mLayer)
            for (mSim->GoHeadInAgenda(); mSim->IsCurrentInAgenda(); mSim->GoNextInAgenda()) {
                Event* e = mSim->GetCurrentInAgenda();
                mTieGroups[{e->OccurrenceClockTime(), e->PriorityDegree()}].outside = true;
            }
    }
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
    // At the END of a layer's event: a resource event has its resource, and
    // its successor's clock (the event's plus the longest delay) is a clock.
    bool LayerEventComplete();
    // The EVENT line of the event before e that the agenda would always
    // find first among e's ties and drop e as its duplicate, whatever the
    // draws; null when e may be kept (mTieGroups).
    const Where* AlwaysDuplicated(Event* e) const;
    // Adds e, which the agenda may keep, to its tie group.
    void Follow(Event* e);

    // The layer's statements.
    bool LayerStatement(const std::vector<Word>& words, bool& known);
    bool Simulated(const std::vector<Word>& words);
    bool OperationStatement(const std::vector<Word>& words);
    bool Candidates(const std::vector<Word>& words);
    bool Ready(const std::vector<Word>& words);
    bool Elements(const std::vector<Word>& words);
    bool EventResource(const std::vector<Word>& words);
    bool EventNext(const std::vector<Word>& words);
    bool Observe(const std::vector<Word>& words);
    bool Goals(const std::vector<Word>& words);
    bool Weight(const std::vector<Word>& words);
    bool Strategy(const std::vector<Word>& words);
    // At the end of the layer's file: what the run needs from it.
    bool FinishLayer();
    // The first primitive activity of the plan that has no operation
    // specification; null if none.
    Entity* PrimitiveWithoutOperation(Entity* plan);
    // A refusal naming the line of the earlier statement that this one repeats.
    bool Repeated(const std::string& what, const Where& earlier);
    // The goal of that name, attached to an activity (it has its criterion);
    // null after an error.
    Entity* AttachedGoal(const Word& name);
    // A weight in [0, 1]; false after an error.
    bool ReadWeight(const Word& w, float& weight);
    // The entity of that name, of class k (or a subclass); null after an
    // error naming what was expected.
    Entity* Named(const Word& name, int k, const char* what);

    // A process of that class from the model's factory, given the entity of
    // "ON <entity>" and the file of "FILE <class> <file>" found in words from
    // position at on; null after an error.
    ::Process* MakeProcess(const Word& className, const std::vector<Word>& words, size_t at);
    bool SetEntity(::Process* p, const Word& name);
    bool SetDataFile(::Process* p, const Word& fileClass, const Word& name);

    InputReader& mReader;
    Simulation* mSim;
    bool mLayer;
    Where mLast;                                 // the last statement read (line 1 before any)
    bool mSimulated = false;                     // a SIMULATED statement was read, at mSimulatedWhere
    Where mSimulatedWhere;
    std::map<Entity*, Where> mObserved;          // the goals given their OBSERVE, with its line
    std::map<Entity*, Where> mStrategies;        // the strategies given their STRATEGY, with its line
    std::map<Entity*, Where> mReadyWhere;        // the activities made ready by READY, with its line
    Where mResourceWhere;                        // the open EVENT's RESOURCE line (line 0: none yet)
    Where mNextWhere;                            // its NEXT line (line 0: none yet)
    std::map<std::string, ::Process*> mDeclared; // processes declared by PROCESS, by name; not owned
    Event* mEvent = nullptr;                     // the event of the open EVENT block; owned until posted
    Where mEventWhere;                           // its EVENT line
    // A resource event that the agenda may keep: its class, its resource and
    // its EVENT line.
    struct PostedResourceEvent {
        std::string eventClass;
        BasicEntity* resource;
        Where where;
    };
    std::vector<PostedResourceEvent> mResourceEvents; // in the order of the file
    // The events of one clock and one priority degree (a tie group of the
    // agenda's order) that the file offered, as far as the agenda's
    // duplicate test can see them: the test compares a new event with the
    // group's first event on the agenda only, which is the first one offered
    // that passed its draw. So only the events offered up to the first that
    // is sure to be kept (no draw) can ever be that first; later ones are
    // not followed.
    struct TieGroup {
        std::string processClass;   // the first process's class name of the events followed ...
        BasicEntity* entity = nullptr; // ... and its entity,
        bool alike = true;          // while all the events followed have both
        bool outside = false;       // the agenda held an event of the group before the file
        Where sure;                 // the first event sure to be kept (line 0: none yet)
    };
    std::map<std::pair<int, short>, TieGroup> mTieGroups; // by clock and priority degree
    LayerConditionStatements mConditions;        // the layer's CONDITION blocks and TIMETABLE
};

bool DirectiveReader::Statement(const std::vector<Word>& words)
{
    const Word& k = words[0];
    mLast = mReader.Here();
    if (mLayer && mEvent == nullptr) {
        bool known = false;
        bool ok = mConditions.Statement(words, known);
        if (known)
            return ok;
    }
    if (mLayer) {
        bool known = false;
        bool ok = LayerStatement(words, known);
        if (known)
            return ok;
    }
    if (mEvent == nullptr) {
        if (Keyword(k, "PROCESS"))
            return Process(words);
        if (Keyword(k, "EVENT"))
            return OpenEvent(words);
        if (mLayer)
            return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                                " hors d'un bloc EVENT (PROCESS, EVENT, INCLUDE, SIMULATED, OPERATION, RESOURCES, "
                                "PERFORMERS, OBJECTS, READY, ELEMENTS, OBSERVE, GOALS, WEIGHT, STRATEGY, CONDITION, "
                                "TIMETABLE)");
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
    if (mLayer)
        return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                            " dans un bloc EVENT (AT, CLOCK, PRIORITY, PROBABILITY, RECORDED, ACTION, RESOURCE, NEXT, END)");
    return mReader.Fail("instruction inconnue " + Quoted(k.text) +
                        " dans un bloc EVENT (AT, CLOCK, PRIORITY, PROBABILITY, RECORDED, ACTION, END)");
}

bool DirectiveReader::Finish()
{
    if (mEvent != nullptr)
        return mReader.Fail(mEventWhere, "EVENT sans END");
    return !mLayer || (mConditions.Finish() && FinishLayer());
}

bool DirectiveReader::Repeated(const std::string& what, const Where& earlier)
{
    return mReader.Fail(what + " déjà donné ligne " + std::to_string(earlier.line) +
                        (earlier.path == mReader.Here().path ? "" : " de " + Quoted(earlier.path)));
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
    // The update-situation event's process takes the simulated system when
    // it is made: without one the kernel would end the run with no line to
    // name.
    if (mLayer && !mSimulated && Keyword(words[1], "updateSituationEvent"))
        return mReader.Fail("updateSituationEvent avant SIMULATED : le système simulé n'est pas encore donné");
    mEvent = zk_hooks::NewEvent(words[1].text.c_str());
    if (mEvent == nullptr)
        return mReader.Fail("classe d'événement inconnue de la fabrique : " + Quoted(words[1].text));
    mEventWhere = mReader.Here();
    mResourceWhere = Where{};
    mNextWhere = Where{};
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

// The layer's resource events (immobilisation, mobilisation) work on the
// resource of their one process.
const int kImmobilizationEvent = 15;
const int kMobilizationEvent = 16;
// The update-situation event, which posts its successor at its clock plus a
// delay drawn from its NEXT delays.
const int kUpdateSituationEvent = 11;
bool IsResourceEvent(Event* e)
{
    return e->ClassSymbol() == kImmobilizationEvent || e->ClassSymbol() == kMobilizationEvent;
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

// Whether the agenda may keep e: at or before the end clock, and with a
// probability whose draw may pass (below 0.01 none does). The agenda draws
// for a probability below 1 and keeps the event for a draw below the
// probability x 100 truncated.
bool MayBeKept(Event* e, int endClock)
{
    if (e->OccurrenceClockTime() > endClock)
        return false;
    float p = e->GetOccurrenceProbability();
    return p >= 1.0f || static_cast<int>(p * 100.0) > 0;
}

const Where* DirectiveReader::AlwaysDuplicated(Event* e) const
{
    auto g = mTieGroups.find({e->OccurrenceClockTime(), e->PriorityDegree()});
    if (g == mTieGroups.end() || g->second.outside || !g->second.alike || g->second.sure.line == 0)
        return nullptr;
    // Every event that may come first in the group is e's duplicate, and
    // one of them is sure to be there.
    ::Process* p = e->FirstProcess();
    return g->second.processClass == p->ClassName() && g->second.entity == p->ProcessedBasicEntity()
               ? &g->second.sure
               : nullptr;
}

void DirectiveReader::Follow(Event* e)
{
    auto key = std::make_pair(e->OccurrenceClockTime(), e->PriorityDegree());
    auto g = mTieGroups.find(key);
    ::Process* p = e->FirstProcess();
    if (g == mTieGroups.end()) {
        g = mTieGroups.emplace(key, TieGroup()).first;
        g->second.processClass = p->ClassName();
        g->second.entity = p->ProcessedBasicEntity();
    } else if (g->second.sure.line != 0) {
        return; // after an event sure to be kept, never the group's first
    } else if (g->second.processClass != p->ClassName() || g->second.entity != p->ProcessedBasicEntity()) {
        g->second.alike = false;
    }
    if (e->GetOccurrenceProbability() >= 1.0f)
        g->second.sure = mEventWhere;
}

bool DirectiveReader::CloseEvent(const std::vector<Word>& words)
{
    if (words.size() != 1)
        return mReader.Fail("mots en trop après END");
    if (mEvent->LengthListProcessAction() == 0)
        return mReader.Fail("EVENT sans ACTION");
    if (mLayer && !LayerEventComplete())
        return false;
    // Its resource, checked against the pools at the end of the file.
    BasicEntity* resource =
        mLayer && IsResourceEvent(mEvent) ? mEvent->FirstProcess()->ProcessedBasicEntity() : nullptr;
    if (mLayer && MayBeKept(mEvent, mSim->EndClock())) {
        // A resource event that the agenda would drop as a duplicate however
        // the draws go is a line the run never does: refused, naming the
        // event that is sure to be there before it. One that the agenda
        // may keep is posted, and then runs as the agenda orders it (two
        // breakdowns of one resource both kept end at the first repair).
        const Where* earlier = AlwaysDuplicated(mEvent);
        if (resource != nullptr && earlier != nullptr)
            return mReader.Fail(mEventWhere,
                                "l'événement " + Quoted(mEvent->ClassName()) + " de la ressource " +
                                    Quoted(resource->InstanceName() != nullptr ? resource->InstanceName() : "") +
                                    " à l'horloge " + std::to_string(mEvent->OccurrenceClockTime()) +
                                    " est déjà donné ligne " + std::to_string(earlier->line) +
                                    (earlier->path == mEventWhere.path ? "" : " de " + Quoted(earlier->path)) +
                                    " : au même degré de priorité, l'agenda écarterait toujours celui-ci comme "
                                    "doublon de celui-là, toujours posté");
        Follow(mEvent);
        // Whether the draw keeps it or not, the file is judged the same.
        if (resource != nullptr)
            mResourceEvents.push_back({mEvent->ClassName(), resource, mEventWhere});
    }
    Event* e = mEvent;
    mEvent = nullptr;
    if (mSim->InsertInAgendaEvents(e) == 0) {
        std::string refused = "refusé par l'agenda (horloge " + std::to_string(e->OccurrenceClockTime()) + ", fin " +
                              std::to_string(mSim->EndClock()) + ") : supprimé";
        TLd(("\n  " + refused).c_str());
        if (g_ZK_TraceWarnings == 1)
            printf("\n%s:%d: avertissement : l'événement %s est %s\n", mReader.Here().path.c_str(), mReader.Here().line,
                   Quoted(e->ClassName()).c_str(), refused.c_str());
        e->DeleteInDepth();
        return true;
    }
    TLd("\n  posté");
    return true;
}

// --- the layer's statements ---------------------------------------------------
//
//   SIMULATED  <productionSystem>
//   OPERATION  <activity> <operationClass> <operation> [STEP <int>] [SPEED <real>]
//   RESOURCES  <activity> <mode> <count> <resource>...
//   PERFORMERS <activity> <mode> <count> <performer>...
//   OBJECTS    <activity> <mode> <count> <entity>...
//     (<mode>: ANYONE, ALL, DISJ, SETS, or MAX <referenceClass>)
//   READY      <activity>
//   ELEMENTS   <entity> <element>...
//   OBSERVE    <goal> <entity> <attribute>
//   GOALS      <activity> <goal>...
//   WEIGHT     <goal> <weight>
//   STRATEGY   <strategy> <targetWeight> <antiTargetWeight>
//   in an EVENT block: RESOURCE <resource>, NEXT <probability> <minDelay> <maxDelay>
//   CONDITION blocks and TIMETABLE: LayerConditionStatements.h, asked first
//
// The structure file makes the entities, their nesting and their plain
// attributes; these statements say what it cannot: which simulated system the
// decision cycle runs, an activity's specifications (the entities they name
// already exist), its readiness, entities that join a set when they already
// exist elsewhere (a resource pool listed by a block and by the pools), the resource a resource event works on and
// its successor, what a goal observes (an entity made elsewhere), the goals
// of a primitive activity, the weights of the criteria that the goals get
// once attached, and the strategy's weights of the final choice.
//
// What the layer would refuse later, or what would crash or hang its run,
// is refused here at its line: a set inside itself, a statement given twice
// where the last would silently win, an operation, a specification or a
// readiness where the activity cannot take it, a performer that is not one,
// a count that selects nothing or more than its distinct candidates, a
// step, speed or delay that its holder cannot hold, a speed too small to
// move anything (above the marker of a permanent operation), a quantity
// operation (its quantity descriptor cannot be given here), a resource
// event without its resource, a resource event that the agenda would drop,
// whatever the draws, as the duplicate of an earlier event of the file (same
// clock, priority degree, process class and resource, the earlier one
// sure to be kept and nothing else able to come first among their ties),
// goals past the weight lattice's reach,
// update-situation delays that never move the clock; at the file's end, a
// file without the simulated system, without a block or without a ready
// plan for each block of the decision cycle, a primitive of a ready plan
// without its operation, a sharing condition that refuses every candidate,
// a resource event (at its line) whose resource no block's pool holds, and
// a resource event or a timetable (at its line) whose resource's block is
// not one of the decision cycle's.

// Class symbols and attribute ids of the layer that the statements use.
const int kActivityClass = 11;
const int kResourceClass = 81;
const int kProductionSystemClass = 166;
const int kManagerClass = 163;
const int kBlockSetClass = 172;
const int kSelectorId = 97;
const int kSelectorArg = 96;
const int kStep = 102;
const int kObjectsSpec = 209;
const int kOperationSpec = 215;
const int kPerformersSpec = 216;
const int kPreExpandedList = 218;
const int kReadyToRun = 220;
const int kRequiredResources = 224;
const int kSpecOperationClassId = 213;
const int kSpecifiedOperation = 228;
const int kPrimitiveActivityClass = 12;
const int kStrategyClass = 171;
const int kGoalClass = 181;
const int kIntGoalClass = 182;
const int kFloatGoalClass = 183;
const int kGoalType = 1;
const int kGoalDescriptorId = 3;
const int kGoalDescriptorName = 4;
const int kGoalObserved = 73;
const int kGoalCriterion = 37;
const int kGoalList = 174;
const int kWeight = 231;
const int kTargetWeight = 104;
const int kAntiTargetWeight = 28;
// The performers' classes: single, homogeneous and heterogeneous aggregated.
const int kPerformerClasses[] = {101, 89, 92};

// The layer's progression tolerance (gFloatingPointEqualityTolerance, which
// lives in the layer, out of the parsers' reach): a step moves a float
// amount only above it.
const float kProgressionTolerance = 1e-5f;

// The granulated operations: class symbol, speed attribute, int or float,
// and whether the operation counts a quantity.
struct OperationKind {
    int symbol;
    int speedId;
    bool floatSpeed;
    bool quantity;
};
const OperationKind kOperationKinds[] = {
    {72, 113, false, false}, {73, 59, false, true}, {74, 47, true, true}, {75, 106, true, false}};

// The selection modes of a specification.
const int kAnyoneMode = 1;
const int kMaxMode = 2;
const int kSetsMode = 5;
const std::pair<const char*, int> kSelectionModes[] = {
    {"ANYONE", kAnyoneMode}, {"MAX", kMaxMode}, {"ALL", 3}, {"DISJ", 4}, {"SETS", kSetsMode}};
const int kReferenceClassId = 167;

bool DirectiveReader::LayerStatement(const std::vector<Word>& words, bool& known)
{
    const Word& k = words[0];
    known = true;
    if (mEvent == nullptr) {
        if (Keyword(k, "SIMULATED"))
            return Simulated(words);
        if (Keyword(k, "OPERATION"))
            return OperationStatement(words);
        if (Keyword(k, "RESOURCES") || Keyword(k, "PERFORMERS") || Keyword(k, "OBJECTS"))
            return Candidates(words);
        if (Keyword(k, "READY"))
            return Ready(words);
        if (Keyword(k, "ELEMENTS"))
            return Elements(words);
        if (Keyword(k, "OBSERVE"))
            return Observe(words);
        if (Keyword(k, "GOALS"))
            return Goals(words);
        if (Keyword(k, "WEIGHT"))
            return Weight(words);
        if (Keyword(k, "STRATEGY"))
            return Strategy(words);
    } else {
        if (Keyword(k, "RESOURCE"))
            return EventResource(words);
        if (Keyword(k, "NEXT"))
            return EventNext(words);
    }
    known = false;
    return true;
}

// The instance name of e, quoted ("" for an entity without one).
std::string NameOf(const BasicEntity* e) { return Quoted(e->InstanceName() != nullptr ? e->InstanceName() : ""); }

bool IsPerformer(Entity* e)
{
    for (int k : kPerformerClasses)
        if (e->IsInstanceOf(k))
            return true;
    return false;
}

// Whether one of the sets that hold inner, directly or through sets of
// sets, answers found: the walk goes up inner's sets, each visited once.
template <class Found>
bool AnySetAbove(BasicEntity* inner, Found found)
{
    std::vector<BasicEntity*> todo = {inner};
    std::set<BasicEntity*> seen = {inner};
    while (!todo.empty()) {
        BasicEntity* e = todo.back();
        todo.pop_back();
        for (int i = 0; i < e->GetNumberOfSuperSets(); ++i) {
            BasicEntity* s = e->GetSuperSet(i);
            if (found(s))
                return true;
            if (seen.insert(s).second)
                todo.push_back(s);
        }
    }
    return false;
}

// Whether outer holds inner, directly or through sets of sets.
bool Holds(BasicEntity* outer, BasicEntity* inner)
{
    return AnySetAbove(inner, [outer](BasicEntity* s) { return s == outer; });
}

// The resource pool conjunctions, the class of a block's pool.
const int kPoolConjunctionClass = 49;

// The pool in which the run looks for the block that decides again when the
// resource changes (a resource event at its date, a timetable at its slots'
// edges): the first pool, in the instances of the pool class, that a block
// holds as its component and that holds the resource at any depth. Null
// when none does (a pool of no block is not one).
BasicEntity* BlocksPoolOf(BasicEntity* resource)
{
    MetaClass* m = GetMetaClass(kPoolConjunctionClass);
    if (m == nullptr)
        return nullptr;
    const Tableau<BasicEntity*>& pools = m->Instances();
    for (int i = 0; i < pools.size(); ++i) {
        BasicEntity* owner = pools[i]->GetSuperEntity();
        if (owner != nullptr && owner->IsInstanceOf(ZA_BLOCK) && pools[i]->HasAsElement(resource) != nullptr)
            return pools[i];
    }
    return nullptr;
}

// Whether the block set holds the block among its elements.
bool InBlockSet(BasicEntity* blocks, BasicEntity* block)
{
    for (int i = 0; i < blocks->GetNumberOfElements(); ++i)
        if (blocks->GetBasicElement(i) == block)
            return true;
    return false;
}

Entity* DirectiveReader::Named(const Word& name, int k, const char* what)
{
    return NamedEntity(mReader, name, k, what);
}

bool DirectiveReader::Simulated(const std::vector<Word>& words)
{
    if (words.size() != 2)
        return mReader.Fail("SIMULATED attend un système de production");
    if (mSimulated)
        return Repeated("SIMULATED", mSimulatedWhere);
    Entity* ps = Named(words[1], kProductionSystemClass, "un système de production");
    if (ps == nullptr)
        return false;
    mSim->SimulatedEntity(ps);
    mSimulated = true;
    mSimulatedWhere = mReader.Here();
    TLd(("\nsystème simulé " + Quoted(words[1].text)).c_str());
    return true;
}

// With the layer's classes installed, the run needs from the file its
// simulated system, and the decision cycle at least one block in the
// strategy's block set of the system's manager, each with its plan made
// ready: without them it would end in a report that names no line, or do
// nothing. (Without the layer's classes, the file only posts the kernel's
// events.) The error names the file's last statement.
//
// A resource event asks the block whose pool holds its resource to decide
// again at its date. Pools are filled by ELEMENTS anywhere in the file, so
// its resource is looked for in the pools here, once the whole file is
// read, and the error names the event's line.
//
// Each primitive activity of a ready plan needs its operation's
// specification, or the run opens it and never operates it; the error
// names the plan's READY line (the last statement when the model made the
// plan ready).
bool DirectiveReader::FinishLayer()
{
    if (GetMetaClass(kProductionSystemClass) == nullptr)
        return true;
    if (!mSimulated)
        return mReader.Fail(mLast, "aucun SIMULATED : le système simulé n'est pas donné");
    BasicEntity* blocks = mSim->SimulatedBasicEntity();
    static const std::pair<int, const char*> path[] = {
        {kManagerClass, "manager"}, {kStrategyClass, "strategy"}, {kBlockSetClass, "activitiesResourcesBlockSet"}};
    for (const auto& step : path) {
        BasicEntity* next = blocks->GetBasicComponent(step.first, 0);
        if (next == nullptr)
            return mReader.Fail(mLast, Quoted(blocks->InstanceName() ? blocks->InstanceName() : "") +
                                           " n'a pas de composant " + Quoted(step.second) +
                                           " : le cycle de décision n'y trouve pas ses plans");
        blocks = next;
    }
    std::string blockSet = Quoted(blocks->InstanceName() ? blocks->InstanceName() : "");
    if (blocks->GetNumberOfElements() == 0)
        return mReader.Fail(mLast, "l'ensemble de blocs " + blockSet + " est vide : le cycle de décision n'a aucun " +
                                       "plan à faire avancer (ELEMENTS " + blockSet + " <bloc>)");
    for (int i = 0; i < blocks->GetNumberOfElements(); ++i) {
        BasicEntity* block = blocks->GetBasicElement(i);
        BasicEntity* plan = block->GetBasicComponent(kActivityClass, 0);
        std::string name = Quoted(block->InstanceName() ? block->InstanceName() : "");
        if (plan == nullptr)
            return mReader.Fail(mLast, "le bloc " + name + " n'a pas de plan");
        if (static_cast<Entity*>(plan)->GetIntVarValue(kReadyToRun) < 1)
            return mReader.Fail(mLast, "le plan " + Quoted(plan->InstanceName() ? plan->InstanceName() : "") +
                                           " du bloc " + name + " n'est pas prêt : aucun READY ne le fait démarrer");
        if (Entity* bare = PrimitiveWithoutOperation(static_cast<Entity*>(plan))) {
            auto ready = mReadyWhere.find(static_cast<Entity*>(plan));
            return mReader.Fail(ready != mReadyWhere.end() ? ready->second : mLast,
                                "l'activité élémentaire " + Quoted(bare->InstanceName() ? bare->InstanceName() : "") +
                                    " du plan " + Quoted(plan->InstanceName() ? plan->InstanceName() : "") +
                                    " n'a pas d'opération : elle ne sera jamais opérable (OPERATION " +
                                    (bare->InstanceName() ? bare->InstanceName() : "") + " <classe> <nom>, ou, " +
                                    "si le modèle s'en charge, SET noOperationSpec INT 1 dans le fichier de structure)");
        }
    }
    // A ready plan moves only at the update-situation events, which the
    // model may post itself after the file is read: a plan that none ever
    // ran for is reported when the run ends (activity/decision/ReadyPlans.h),
    // not here.
    // The block that a resource's change asks to decide must be one of the
    // cycle's: the run reaches the manager through the block's set.
    auto outsideTheCycle = [&](BasicEntity* pool) {
        BasicEntity* block = pool->GetSuperEntity();
        return InBlockSet(blocks, block) ? std::string()
                                         : " est dans le pool " + NameOf(pool) + " du bloc " + NameOf(block) +
                                               ", qui n'est pas dans l'ensemble de blocs " + blockSet +
                                               " du cycle de décision";
    };
    for (const PostedResourceEvent& event : mResourceEvents) {
        const std::string which = "la ressource " + NameOf(event.resource) + " de l'événement " + Quoted(event.eventClass);
        BasicEntity* pool = BlocksPoolOf(event.resource);
        if (pool == nullptr)
            return mReader.Fail(event.where, which + " n'est dans le pool d'aucun bloc : aucun bloc ne décide à sa date");
        std::string outside = outsideTheCycle(pool);
        if (!outside.empty())
            return mReader.Fail(event.where, which + outside + " : ce bloc ne peut décider à sa date");
    }
    // A timetable asks the block of its resource's pool to decide at its
    // slots' edges; a resource in no block's pool asks none.
    for (const LayerConditionStatements::Attachment& attached : mConditions.Attachments()) {
        BasicEntity* pool = BlocksPoolOf(attached.resource);
        std::string outside = pool == nullptr ? std::string() : outsideTheCycle(pool);
        if (!outside.empty())
            return mReader.Fail(attached.where, "la ressource " + NameOf(attached.resource) + " du calendrier " +
                                                    NameOf(attached.timetable) + outside +
                                                    " : ce bloc ne peut décider aux bords de ses créneaux");
    }
    return true;
}

// A primitive activity of the plan (the plan itself, or a son, at any
// depth, of its non-primitive activities) without an operation
// specification, which the run would open and never operate; null when each
// has one. The operation specification is what counts, whoever gave it
// (the file's OPERATION or the model before the file): an iterated primitive
// keeps it from one replication to the next and gets each replication's
// operation from the model's factory through it. A primitive that the model marks as
// needing none (noOperationSpec 1) is left to the model.
Entity* DirectiveReader::PrimitiveWithoutOperation(Entity* plan)
{
    std::set<BasicEntity*> seen;
    std::vector<BasicEntity*> ahead{plan};
    while (!ahead.empty()) {
        auto* a = static_cast<Entity*>(ahead.back());
        ahead.pop_back();
        if (!seen.insert(a).second)
            continue;
        if (a->IsInstanceOf(ZA_PRIMITIVE_ACTIVITY)) {
            if (a->GetEntityValue(ZA_OPERATION_SPEC) == nullptr && a->GetIntConstValue(ZA_NO_OPERATION_SPEC) != 1)
                return a;
            continue;
        }
        // The sons in reverse, so that the first son is looked at first.
        for (int i = a->GetNumberOfElements() - 1; i >= 0; --i)
            if (a->GetBasicElement(i)->IsInstanceOf(ZA_ACTIVITY))
                ahead.push_back(a->GetBasicElement(i));
    }
    return nullptr;
}

bool DirectiveReader::OperationStatement(const std::vector<Word>& words)
{
    if (words.size() < 4)
        return mReader.Fail("OPERATION attend une activité, une classe d'opération et un nom d'opération");
    Entity* a = Named(words[1], kPrimitiveActivityClass, "une activité élémentaire");
    if (a == nullptr)
        return false;
    if (a->GetEntityValue(kOperationSpec) != nullptr)
        return mReader.Fail("l'activité " + Quoted(words[1].text) + " a déjà une opération");
    if (!FreeName(mReader, words[3], a))
        return false;
    int step = 1;
    double speed = 1.0;
    bool stepGiven = false;
    bool speedGiven = false;
    const Word* speedWord = nullptr;
    std::string message;
    for (size_t at = 4; at < words.size(); at += 2) {
        bool isStep = Keyword(words[at], "STEP");
        if ((!isStep && !Keyword(words[at], "SPEED")) || at + 1 == words.size())
            return mReader.Fail("après le nom de l'opération, seuls STEP <entier> et SPEED <réel> sont permis");
        if (isStep ? stepGiven : speedGiven)
            return mReader.Fail(words[at].text + " donné deux fois");
        if (isStep ? !ReadInt(words[at + 1], step, message) : !ReadReal(words[at + 1], speed, message))
            return mReader.Fail(message);
        if (isStep && step < 1)
            return mReader.Fail("STEP doit être au moins 1");
        // A step begun at the end clock ends at a clock: the run adds the
        // step to its clock.
        if (isStep && step > Z_INTMAX - mSim->EndClock() && mSim->EndClock() < Z_INTMAX)
            return mReader.Fail("STEP " + std::to_string(step) + " mène au-delà de la plus grande horloge (" +
                                std::to_string(Z_INTMAX) + ") depuis la fin " + std::to_string(mSim->EndClock()));
        if (!isStep && speed <= 0.0)
            return mReader.Fail("SPEED doit être positive");
        stepGiven = stepGiven || isStep;
        speedGiven = speedGiven || !isStep;
        speedWord = isStep ? speedWord : &words[at + 1];
    }
    Entity* o = zk_hooks::NewEntity(words[2].text.c_str());
    if (o == nullptr)
        return mReader.Fail("classe d'opération inconnue de la fabrique : " + Quoted(words[2].text));
    const OperationKind* kind = nullptr;
    for (const OperationKind& known : kOperationKinds)
        kind = o->ClassSymbol() == known.symbol ? &known : kind;
    if (kind == nullptr) {
        o->DeleteInDepth();
        return mReader.Fail("la classe " + Quoted(words[2].text) +
                            " n'est pas une opération granulée (unité, quantité entière ou réelle, temps)");
    }
    // A quantity operation measures its quantity on the operated resources
    // by a descriptor (its quantityDescriptorId) that this statement cannot
    // give: its start would end the run without a line.
    if (kind->quantity) {
        o->DeleteInDepth();
        return mReader.Fail("l'opération " + Quoted(words[3].text) + " de classe " + Quoted(words[2].text) +
                            " compte une quantité par un descripteur des ressources opérées (quantityDescriptorId) " +
                            "que le fichier ne donne pas : son démarrage arrêterait l'exécution " +
                            "(unitGranulatedOperation ou timeGranulatedOperation attendue)");
    }
    const std::string ofOperation = "SPEED de l'opération " + Quoted(words[3].text) + " (" + words[2].text + ")";
    // The speed is held as an int (unit operations) or a float (time
    // operations): a value it cannot hold, or that it would truncate to
    // another, is refused.
    bool whole = speed <= Z_INTMAX && speed == static_cast<double>(static_cast<long long>(speed));
    if (speedGiven && !kind->floatSpeed && !whole) {
        o->DeleteInDepth();
        return mReader.Fail(ofOperation + " : entier de 1 à " + std::to_string(Z_INTMAX) + " attendu au lieu de " +
                            Quoted(speedWord->text));
    }
    if (speedGiven && kind->floatSpeed && speed > FLT_MAX) {
        o->DeleteInDepth();
        return mReader.Fail(ofOperation + " au-delà du plus grand flottant");
    }
    // A float speed that is positive and below twice the smallest normal
    // float marks the operation permanent: it works at each step without
    // progressing, and its activity closes as soon as the plan lets it.
    // Above the marker, a step moves only an amount above the progression
    // tolerance: a speed at or below it never moves the operation.
    float held = static_cast<float>(speed);
    bool permanent = held > 0.0f && static_cast<double>(held) < 2.0 * static_cast<double>(FLT_MIN);
    if (speedGiven && kind->floatSpeed && !permanent && held <= kProgressionTolerance) {
        o->DeleteInDepth();
        char tolerance[32];
        char marker[32];
        snprintf(tolerance, sizeof tolerance, "%g", static_cast<double>(kProgressionTolerance));
        snprintf(marker, sizeof marker, "%g", 2.0 * static_cast<double>(FLT_MIN));
        return mReader.Fail(ofOperation + " " + Quoted(speedWord->text) + " : l'opération n'avancerait jamais " +
                            "(au-dessus de la tolérance de progression, " + tolerance + ", attendue, ou, pour " +
                            "une opération permanente, une vitesse positive sous " + marker + ")");
    }
    Entity* spec = zk_hooks::NewEntity("operationSpecification");
    o->SetInstanceName(words[3].text.c_str());
    o->SetIntConstValue(kStep, step);
    if (speedGiven && kind->floatSpeed)
        o->SetFloatConstValue(kind->speedId, held);
    else if (speedGiven)
        o->SetIntConstValue(kind->speedId, static_cast<int>(speed));
    spec->SetIntVarValue(kSpecOperationClassId, kind->symbol);
    spec->SetEntityVarValue(kSpecifiedOperation, o);
    a->SetEntityVarValue(kOperationSpec, spec);
    TLd(("\nopération " + Quoted(words[3].text) + " de l'activité " + Quoted(words[1].text)).c_str());
    return true;
}

bool DirectiveReader::Candidates(const std::vector<Word>& words)
{
    const std::string& keyword = words[0].text;
    if (words.size() < 5)
        return mReader.Fail(keyword + " attend une activité, un mode de sélection, un nombre et au moins une entité");
    Entity* a = Named(words[1], kPrimitiveActivityClass, "une activité élémentaire");
    if (a == nullptr)
        return false;
    int mode = 0;
    for (const auto& known : kSelectionModes)
        mode = Keyword(words[2], known.first) ? known.second : mode;
    if (mode == 0)
        return mReader.Fail("mode de sélection inconnu " + Quoted(words[2].text) + " (ANYONE, MAX, ALL, DISJ, SETS)");
    // MAX names its reference class, the class of the candidates that the
    // allocation search weighs against each other, before the count.
    size_t at = 3;
    int reference = -9;
    if (mode == kMaxMode) {
        reference = GetClassSymbol(words[at].text.c_str());
        if (words[at].quoted || reference < 0 || GetMetaClass(reference) == nullptr)
            return mReader.Fail("MAX attend sa classe de référence avant le nombre : classe inconnue " +
                                Quoted(words[at].text));
        if (words.size() < 6)
            return mReader.Fail(keyword + " " + words[1].text + " MAX " + words[at].text +
                                " attend un nombre et au moins une entité");
        ++at;
    }
    int count = 0;
    std::string message;
    if (!ReadInt(words[at], count, message))
        return mReader.Fail(message);
    if (count < 0)
        return mReader.Fail("le nombre à sélectionner doit être positif ou nul");
    // ANYONE and SETS choose that many distinct candidates among those
    // listed: with none, or more than there are (a candidate named twice is
    // one candidate), the activity never finds its allocation and its plan
    // fails.
    bool choosesCount = mode == kAnyoneMode || mode == kSetsMode;
    if (count == 0 && choosesCount)
        return mReader.Fail(words[2].text + " choisit au moins 1 candidat");
    const size_t countAt = at;
    bool objects = keyword == "OBJECTS";
    std::vector<Entity*> candidates;
    std::set<Entity*> distinct;
    for (++at; at < words.size(); ++at) {
        Entity* e = objects ? Named(words[at], 0, "une entité") : Named(words[at], kResourceClass, "une ressource");
        if (e == nullptr)
            return false;
        if (reference >= 0 && !e->IsInstanceOf(reference))
            return mReader.Fail("l'entité " + Quoted(words[at].text) + " n'est pas de la classe de référence " +
                                Quoted(GetClassName(reference)));
        if (keyword == "PERFORMERS" && !IsPerformer(e))
            return mReader.Fail("la ressource " + Quoted(words[at].text) + " de classe " + Quoted(e->ClassName()) +
                                " n'est pas un exécutant (singlePerformer, homogeneousAggregatedPerformer, "
                                "heterogeneousAggregatedPerformer)");
        candidates.push_back(e);
        distinct.insert(e);
    }
    if (choosesCount && static_cast<size_t>(count) > distinct.size()) {
        size_t n = distinct.size();
        return mReader.Fail(words[2].text + " " + words[countAt].text + " : " + std::to_string(n) +
                            (n > 1 ? " candidats distincts donnés" : " candidat distinct donné") +
                            (candidates.size() > n ? " (" + std::to_string(candidates.size()) + " noms)" : "") +
                            ", moins que le nombre à choisir");
    }
    Entity* holder = a;
    int slot = objects ? kObjectsSpec : kPerformersSpec;
    const char* specClass = objects ? "operatedObjectSpecification" : "performerSpecification";
    if (keyword == "RESOURCES") {
        holder = static_cast<Entity*>(a->GetEntityValue(kOperationSpec));
        if (holder == nullptr)
            return mReader.Fail("RESOURCES avant l'OPERATION de l'activité " + Quoted(words[1].text));
        specClass = "operationResourceSpecification";
    } else if (a->GetEntityValue(slot) != nullptr) {
        return mReader.Fail(keyword + " déjà donné pour l'activité " + Quoted(words[1].text));
    }
    Entity* spec = zk_hooks::NewEntity(specClass);
    spec->SetIntConstValue(kSelectorId, mode);
    spec->SetIntConstValue(kSelectorArg, count);
    if (reference >= 0)
        spec->SetIntVarValue(kReferenceClassId, reference);
    for (Entity* e : candidates)
        spec->AddEntityValueElement(kPreExpandedList, e);
    if (keyword == "RESOURCES")
        holder->AddEntityValueElement(kRequiredResources, spec);
    else
        holder->SetEntityVarValue(slot, spec);
    TLd(("\n" + keyword + " de l'activité " + Quoted(words[1].text)).c_str());
    return true;
}

bool DirectiveReader::Ready(const std::vector<Word>& words)
{
    if (words.size() != 2)
        return mReader.Fail("READY attend une activité");
    Entity* a = Named(words[1], kActivityClass, "une activité");
    if (a == nullptr)
        return false;
    // The flag's monitor starts the plan: an activity already started, by
    // this statement or as a part of a started plan, would end the run.
    if (a->GetIntVarValue(kReadyToRun) != 0)
        return mReader.Fail("l'activité " + Quoted(words[1].text) + " est déjà prête (READY)");
    if (a->GetIntVarValue(ZA_SITUATION) != SLEEPING)
        return mReader.Fail("l'activité " + Quoted(words[1].text) + " n'est plus en sommeil : son plan a déjà démarré");
    a->SetIntVarValue(kReadyToRun, 1);
    mReadyWhere[a] = mReader.Here();
    TLd(("\nprête : " + Quoted(words[1].text)).c_str());
    return true;
}

bool DirectiveReader::Elements(const std::vector<Word>& words)
{
    if (words.size() < 3)
        return mReader.Fail("ELEMENTS attend un ensemble et au moins un élément");
    Entity* set = Named(words[1], 0, "");
    if (set == nullptr || !TakesElements(mReader, set, words[1]))
        return false;
    std::vector<Entity*> elements;
    for (size_t at = 2; at < words.size(); ++at) {
        Entity* e = Named(words[at], 0, "");
        if (e == nullptr)
            return false;
        if (set->ElementClassId() < 0 || !e->IsInstanceOf(set->ElementClassId()))
            return mReader.Fail("l'ensemble " + Quoted(words[1].text) + " ne prend pas l'entité " + Quoted(words[at].text));
        // A set inside itself: the walks down a plan would never end.
        if (e == set || Holds(e, set))
            return mReader.Fail("l'ensemble " + Quoted(words[1].text) + " ne peut contenir " +
                                (e == set ? "lui-même" : "l'entité " + Quoted(words[at].text) + ", qui le contient"));
        elements.push_back(e);
    }
    for (Entity* e : elements)
        set->AddElement(e);
    TLd(("\néléments de " + Quoted(words[1].text)).c_str());
    return mConditions.ElementsAdded(set, words[1]);
}

// The resource events work on the resource of their one process.
bool DirectiveReader::EventResource(const std::vector<Word>& words)
{
    if (words.size() != 2)
        return mReader.Fail("RESOURCE attend une ressource");
    if (!IsResourceEvent(mEvent) || mEvent->LengthListProcessAction() != 1)
        return mReader.Fail("RESOURCE : l'événement " + Quoted(mEvent->ClassName()) + " n'est pas un événement de ressource");
    if (mResourceWhere.line != 0)
        return Repeated("RESOURCE", mResourceWhere);
    Entity* r = Named(words[1], kResourceClass, "une ressource");
    if (r == nullptr)
        return false;
    ::Process* p = mEvent->ListpProcessAction().back()->process;
    mResourceWhere = mReader.Here();
    return SetEntity(p, words[1]);
}

bool DirectiveReader::EventNext(const std::vector<Word>& words)
{
    if (words.size() != 4)
        return mReader.Fail("NEXT attend une probabilité et deux délais");
    if (mNextWhere.line != 0)
        return Repeated("NEXT", mNextWhere);
    double p = 0;
    int lo = 0;
    int hi = 0;
    std::string message;
    if (!ReadReal(words[1], p, message) || !ReadInt(words[2], lo, message) || !ReadInt(words[3], hi, message))
        return mReader.Fail(message);
    if (p < 0.0 || p > 1.0)
        return mReader.Fail("probabilité hors de 0..1");
    if (lo < 0 || hi < lo)
        return mReader.Fail("délais attendus : 0 <= min <= max");
    // The update-situation event draws its successor's delay as min plus a
    // draw among the max - min + 1 values of the range, every time (even
    // when min is max). With max 0 every successor comes at the same clock,
    // and with the whole range of clocks (0 to the largest) the count of
    // values is past the largest int and the draw gives no delay above 0:
    // either way the clock never moves, and the run decides at the same
    // clock for ever.
    if (mEvent->ClassSymbol() == kUpdateSituationEvent && hi == 0)
        return mReader.Fail("NEXT : avec les délais 0 0, le successeur de \"updateSituationEvent\" vient à la même "
                            "horloge, sans fin (délai maximal d'au moins 1 attendu)");
    if (mEvent->ClassSymbol() == kUpdateSituationEvent && hi - lo == Z_INTMAX)
        return mReader.Fail("NEXT : les délais 0 à " + std::to_string(Z_INTMAX) + " de \"updateSituationEvent\" " +
                            "dépassent le tirage, qui ne fait plus avancer l'horloge (max - min d'au plus " +
                            std::to_string(Z_INTMAX - 1) + " attendu)");
    mEvent->SetNextEventOccurrenceProbability(static_cast<float>(p));
    mEvent->SetMinDelayNextEvent(lo);
    mEvent->SetMaxDelayNextEvent(hi);
    mNextWhere = mReader.Here();
    return true;
}

bool DirectiveReader::LayerEventComplete()
{
    if (IsResourceEvent(mEvent) && mEvent->LengthListProcessAction() == 1 &&
        !mEvent->FirstProcess()->HasProcessedEntity())
        return mReader.Fail("l'événement de ressource " + Quoted(mEvent->ClassName()) + " sans RESOURCE");
    long long latest = static_cast<long long>(mEvent->OccurrenceClockTime()) + mEvent->MaxDelayNextEvent();
    if (mNextWhere.line != 0 && latest > Z_INTMAX)
        return mReader.Fail(mNextWhere, "NEXT : l'horloge de l'événement (" +
                                            std::to_string(mEvent->OccurrenceClockTime()) +
                                            ") plus le délai maximal mène au-delà de la plus grande horloge (" +
                                            std::to_string(Z_INTMAX) + ")");
    return true;
}

// --- goals and weights ----------------------------------------------------------

// The selector of an observed-entity specification: the one entity it
// designates, its referent.
bool IsReferent(EntitySpecMethod* m)
{
    return m->GetBasicEntityArgValue(41) == m->GetBasicEntityArgValue(42);
}

// The descriptor of that name on e, variable first as the kernel's lookup
// does, or null (the lookup would end the run).
Descriptor* DescriptorNamed(DescriptedEntity* e, const std::string& name)
{
    Tableau<VariableDescriptor*> variables = e->VariableDescriptorTab();
    for (int i = 0; i < static_cast<int>(variables.size()); ++i)
        if (variables[i]->ClassName() != nullptr && name == variables[i]->ClassName())
            return variables[i];
    Tableau<ConstantDescriptor*> constants = e->ConstantDescriptorTab();
    for (int i = 0; i < static_cast<int>(constants.size()); ++i)
        if (constants[i]->ClassName() != nullptr && name == constants[i]->ClassName())
            return constants[i];
    return nullptr;
}

// Whether the goal observes something (OBSERVE, or the model's code): its
// observed-entity specification names a class.
bool Observes(Entity* goal)
{
    EntitySpec* observed = goal->GetEntitySpecConstValue(kGoalObserved);
    return observed != nullptr && (observed->ReferenceClassId() >= 0 || observed->ReferenceClassName()[0] != '\0');
}

// The weight lattice holds a node per coalition of its criteria, 2^n - 1 for
// n criteria: the layer refuses a lattice above 1 GiB, 20 criteria or more
// (CriterionSet::kMaxLatticeBytes), but only once it has built the lattice of
// 19 (half a gigabyte, a second and more). The statements that would lead
// past it are refused before.
const int kMaxLatticeCriteria = 19;

// The criteria of the weight lattice: the goals' utility criteria, one per
// attached goal.
int LatticeCriteria()
{
    MetaClass* m = GetMetaClass(ZA_UTILITY_CRITERION_CLASS);
    return m == nullptr ? 0 : static_cast<int>(m->Instances().size());
}

// The goals that observe something and have no criterion yet: GOALS will
// attach them, each adding its criterion to the lattice.
int GoalsAwaitingAttachment()
{
    MetaClass* m = GetMetaClass(kGoalClass);
    if (m == nullptr)
        return 0;
    const Tableau<BasicEntity*>& goals = m->Instances();
    int n = 0;
    for (int i = 0; i < goals.size(); ++i) {
        auto* g = static_cast<Entity*>(goals[i]);
        n += g->GetBasicEntityConstValue(kGoalCriterion) == nullptr && Observes(g) ? 1 : 0;
    }
    return n;
}

bool DirectiveReader::ReadWeight(const Word& w, float& weight)
{
    double value = 0;
    std::string message;
    if (!ReadReal(w, value, message))
        return mReader.Fail(message);
    if (value < 0.0 || value > 1.0)
        return mReader.Fail("poids hors de 0..1");
    weight = static_cast<float>(value);
    return true;
}

// A goal observes one attribute of one entity: the goal's observed-entity
// specification selects that entity alone, and the attribute, of the goal's
// value type, is named and numbered on the goal.
bool DirectiveReader::Observe(const std::vector<Word>& words)
{
    if (words.size() != 4)
        return mReader.Fail("OBSERVE attend un but, une entité et un attribut");
    Entity* goal = Named(words[1], kGoalClass, "un but");
    if (goal == nullptr)
        return false;
    auto earlier = mObserved.find(goal);
    if (earlier != mObserved.end())
        return Repeated("OBSERVE du but " + Quoted(words[1].text), earlier->second);
    Entity* observed = Named(words[2], 0, "");
    if (observed == nullptr)
        return false;
    bool intGoal = goal->IsInstanceOf(kIntGoalClass) != 0;
    if (!intGoal && goal->IsInstanceOf(kFloatGoalClass) == 0)
        return mReader.Fail("le but " + Quoted(words[1].text) + " n'est ni entier ni flottant");
    Descriptor* d = observed->EntityType() >= 1 ? DescriptorNamed(observed, words[3].text) : nullptr;
    if (d == nullptr)
        return mReader.Fail("l'entité " + Quoted(words[2].text) + " n'a pas d'attribut " + Quoted(words[3].text));
    if (d->ClassType() != (intGoal ? INT : FLOAT))
        return mReader.Fail("l'attribut " + Quoted(words[3].text) + " n'est pas " +
                            (intGoal ? "entier, comme le but" : "flottant, comme le but"));
    if (GetMetaClass(observed->ClassId()) == nullptr || !GetMetaClass(observed->ClassId())->ExistsInstanceTab())
        return mReader.Fail("la classe de l'entité " + Quoted(words[2].text) + " ne garde pas ses instances");
    // An observed goal is there to be attached: counted with the criteria
    // already in the lattice, the goals observed past the lattice's reach
    // are refused here, before any of their criteria is built.
    bool counted = goal->GetBasicEntityConstValue(kGoalCriterion) != nullptr || Observes(goal);
    int criteria = LatticeCriteria() + GoalsAwaitingAttachment() + (counted ? 0 : 1);
    if (criteria > kMaxLatticeCriteria)
        return mReader.Fail("OBSERVE du but " + Quoted(words[1].text) + " : " + std::to_string(criteria) +
                            " buts observés ou attachés, plus que les " + std::to_string(kMaxLatticeCriteria) +
                            " critères que le treillis des poids peut tenir");
    // Kept in the kernel's table of specifications, which deletes it at the end.
    auto* spec = new EntitySpec(observed->ClassId(), NFIRST, 1, IsReferent, nullptr, observed);
    goal->SetEntitySpecConstValue(kGoalObserved, spec);
    goal->SetIntConstValue(kGoalDescriptorId, d->ClassSymbol());
    goal->SetStringConstValue(kGoalDescriptorName, words[3].text.c_str());
    mObserved[goal] = mReader.Here();
    TLd(("\nle but " + Quoted(words[1].text) + " observe " + Quoted(words[3].text) + " de " + Quoted(words[2].text))
            .c_str());
    return true;
}

// Each goal joins the activity's goal list through the list's monitor,
// which gives the goal its criterion and extends the weight lattice with
// it at the goal's weight.
bool DirectiveReader::Goals(const std::vector<Word>& words)
{
    if (words.size() < 3)
        return mReader.Fail("GOALS attend une activité élémentaire et au moins un but");
    Entity* a = Named(words[1], kPrimitiveActivityClass, "une activité élémentaire");
    if (a == nullptr)
        return false;
    std::vector<Entity*> goals;
    for (size_t at = 2; at < words.size(); ++at) {
        Entity* g = Named(words[at], kGoalClass, "un but");
        if (g == nullptr)
            return false;
        int type = g->GetIntConstValue(kGoalType);
        if (type != 0 && type != 1)
            return mReader.Fail("le but " + Quoted(words[at].text) + " n'est ni une cible ni une anti-cible");
        if (g->GetBasicEntityConstValue(kGoalCriterion) != nullptr)
            return mReader.Fail("le but " + Quoted(words[at].text) + " est déjà attaché à une activité");
        if (!Observes(g))
            return mReader.Fail("le but " + Quoted(words[at].text) + " n'observe rien (OBSERVE avant GOALS)");
        for (Entity* other : goals)
            if (other == g)
                return mReader.Fail("le but " + Quoted(words[at].text) + " est nommé deux fois");
        goals.push_back(g);
    }
    // A goal that the model's code made observe meets no OBSERVE line: the
    // lattice is counted again before it grows.
    int criteria = LatticeCriteria() + static_cast<int>(goals.size());
    if (criteria > kMaxLatticeCriteria)
        return mReader.Fail("GOALS : le treillis des poids aurait " + std::to_string(criteria) +
                            " critères, plus que les " + std::to_string(kMaxLatticeCriteria) + " qu'il peut tenir");
    for (Entity* g : goals)
        a->AddEntityValueElement(kGoalList, g);
    TLd(("\nbuts de l'activité " + Quoted(words[1].text)).c_str());
    return true;
}

Entity* DirectiveReader::AttachedGoal(const Word& name)
{
    Entity* g = Named(name, kGoalClass, "un but");
    if (g == nullptr)
        return nullptr;
    if (g->GetBasicEntityConstValue(kGoalCriterion) == nullptr) {
        mReader.Fail("le but " + Quoted(name.text) + " n'a pas de critère : l'attacher d'abord (GOALS)");
        return nullptr;
    }
    return g;
}

// The weight of the goal's criterion alone, through the criterion's monitor,
// which gives it to the criterion's nodes of the weight lattice.
bool DirectiveReader::Weight(const std::vector<Word>& words)
{
    if (words.size() != 3)
        return mReader.Fail("WEIGHT attend un but et un poids");
    Entity* g = AttachedGoal(words[1]);
    float weight = 0;
    if (g == nullptr || !ReadWeight(words[2], weight))
        return false;
    static_cast<Entity*>(g->GetBasicEntityConstValue(kGoalCriterion))->SetFloatVarValue(kWeight, weight);
    TLd(("\npoids du critère du but " + Quoted(words[1].text)).c_str());
    return true;
}

bool DirectiveReader::Strategy(const std::vector<Word>& words)
{
    if (words.size() != 4)
        return mReader.Fail("STRATEGY attend une stratégie et deux poids (cibles, anti-cibles)");
    Entity* s = Named(words[1], kStrategyClass, "une stratégie");
    float target = 0;
    float antiTarget = 0;
    if (s == nullptr || !ReadWeight(words[2], target) || !ReadWeight(words[3], antiTarget))
        return false;
    auto earlier = mStrategies.find(s);
    if (earlier != mStrategies.end())
        return Repeated("STRATEGY de " + Quoted(words[1].text), earlier->second);
    mStrategies[s] = mReader.Here();
    s->SetFloatConstValue(kTargetWeight, target);
    s->SetFloatConstValue(kAntiTargetWeight, antiTarget);
    TLd(("\npoids de la stratégie " + Quoted(words[1].text)).c_str());
    return true;
}

} // namespace

namespace {

// The two directive files share the grammar; only the traces' title differs.
Diagnostic ReadDirectives(LexicalInputFile* file, FILE* in, const char* title, bool layer)
{
    TraceHeading(NLd, TLd, title, file->GetFullName());
    InputReader reader(file, in);
    if (pCurrentSim == nullptr) {
        reader.Fail("aucune simulation courante (pCurrentSim) pour recevoir les événements");
        return reader.GetDiagnostic();
    }
    {
        DirectiveReader directives(reader, pCurrentSim, layer);
        ReadStatements(reader, directives);
    }
    NLd();
    return reader.GetDiagnostic();
}

} // namespace

Diagnostic ReadDirectiveFile(LexicalInputFile* file, FILE* in)
{
    return ReadDirectives(file, in, "Fichier des directives", false);
}

Diagnostic ReadLayerDirectiveFile(LexicalInputFile* file, FILE* in)
{
    return ReadDirectives(file, in, "Fichier des directives de la couche d'activités", true);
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
