#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "activity/registry/BufferizedDataFile.h"
#include "activity/registry/Enumerations.h"
#include "activity/registry/ReadBufferizedDataFileProcess.h"
#include "activity/resources/AggregatedResource.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/AvailabilityConstraint.h"
#include "activity/resources/ResourceCapacity.h"
#include "activity/resources/TransferInformation.h"
#include "examples/workshop/Workshop.h"
#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/FactoryHooks.h"
#include "support/OperationWorld.h"
#include "support/Report.h"
#include "support/TempDir.h"
#include "support/WorkshopWorld.h"

namespace cycle_scenarios_test {

using workshop::Named;
using workshop::Workshop;

// Scenarios on the workshop (examples/workshop/Workshop.h), each run by the
// decision cycle from an update-situation event at 0 until the plan is
// closed and the agenda empty. A row rebuilds the block's plan (the root
// conjunction "jobs" keeps its place) or changes the resources, names the
// activities it watches, and gives their dates and situations at the end.
//
// The workshop's steps, with a worker of power 1: a cut or weld of J1 (M1,
// speed 1/2) takes two steps, one of J2 (M2, speed 1/3) three; an operation
// started at t steps at t, t+1, ..., and its activity closes at its last
// step (end date), unless the plan refuses, in which case the update pass
// closes it at a later clock. No condition of the operating system forbids
// sharing a resource, and a performer specification ANYONE offers first
// the performers that the decision has not given yet. The update situation
// comes back every clock unit unless the row says otherwise.

// The clock and performers each primitive starts with, in the order acting
// starts them: "cut1@0:W1W2 weld1@1:W2" (the model's method 105, which
// acting calls once it posted the activity's operation). An activity's
// begin date is the clock at which it opened, which may come before its
// start.
std::string gStarted;
void NoteStart(EntityMethod* m)
{
    Entity* activity = m->DescribedEntity();
    auto* allocation = static_cast<InstructionAllocation*>(activity->GetBasicEntityConstValue(26));
    BasicEntity* performers = allocation->Set(56);
    gStarted += std::string(gStarted.empty() ? "" : " ") + activity->InstanceName() + "@" +
                std::to_string(pCurrentSim->Clock()) + ":";
    for (int i = 0; i < performers->GetNumberOfElements(); ++i)
        gStarted += performers->GetElement(i)->InstanceName();
}

// What a row's builder sets up beyond the plan.
struct Scene {
    Workshop* shop = nullptr;
    std::vector<Activity*> watched; // described in this order
    int situationDelay = 1;         // between two update-situation events
    bool sortWatched = false;       // watched in order of begin (an order the run chooses)
    std::string shiftRecords;       // the shift file's records, read from 0 when not empty
    std::vector<std::string> levels; // stocks whose volume level is described after the activities
};

struct Row {
    const char* name;
    void (*build)(Scene&);
    // The watched activities at the end: "name[begin,end]SITUATION", space
    // separated, then the stocks' levels: "name:level".
    const char* activities;
    // The starts (gStarted); nullptr: not asserted.
    const char* started;
    int endClock;
};

// --- builders' helpers ----------------------------------------------------------------------

// A relation of the given class over sons, named name.
template <class R>
R* Rel(const char* name, std::vector<Activity*> sons)
{
    R* r = Named<R>(name);
    for (Activity* s : sons)
        r->AddElement(s);
    return r;
}

// The root "jobs" holds only the given nodes; the job sequences let their
// steps go, so that no step keeps a second mother outside the plan.
void Plan(Scene& s, std::vector<Activity*> nodes)
{
    s.shop->root->RemoveElements();
    for (ActivityBefore* j : s.shop->jobs)
        j->RemoveElements();
    for (Activity* a : nodes)
        s.shop->root->AddElement(a);
}

Entity* OperationOf(PrimitiveActivity* a)
{
    auto* spec = static_cast<Entity*>(a->GetBasicEntityVarValue(215));
    return static_cast<Entity*>(spec->GetBasicEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION));
}

// The activity's performers: mode and count over the candidates, in order.
PerformerSpecification* Performers(PrimitiveActivity* a, C_SelectionMode mode, int n, std::vector<Entity*> candidates)
{
    auto* spec = new PerformerSpecification();
    spec->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
    spec->SetIntConstValue(ZA_SELECTOR_FCT_ARG, n);
    for (Entity* c : candidates)
        spec->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, c);
    a->SetEntityVarValue(216, spec);
    return spec;
}

// An opening predicate (method 101) that never lets the activity open.
bool Never(EntityMethod*) { return false; }
// A shift that starts at 2: the model's state constraint (method 130).
bool FromTwo(EntityMethod*) { return pCurrentSim->Clock() >= 2; }

// The shift file: a buffered data file of one int field per record, its
// memory two records, its prediction one; made by the factory when the
// reading process starts (the teardown deletes it with the files).
const int kShiftFile = 60;
BufferizedDataFile* gShiftFile = nullptr;
int ScanShift(BufferizedDataFile* f, char* text) { return sscanf(text, "%d", &f->GetDataField(0)->value.i) == 1; }
int MemoryScope(int) { return 2; }
int PredictionScope(int) { return 1; }
SerialDataFile* ShiftFileFactory(int id)
{
    if (id != kShiftFile)
        return nullptr;
    auto* f = new BufferizedDataFile(id, READ_ACCESS);
    f->AddField(0, INT);
    f->AssignScanNextEnrgtMethod(ScanShift);
    f->AssignSetMemoryScopeMethod(MemoryScope);
    f->AssignSetPredictionScopeMethod(PredictionScope);
    gShiftFile = f;
    return f;
}
// A worker works when the last two shift records consumed both say 1.
bool ShiftFromFile(EntityMethod*)
{
    BufferizedDataFile* f = gShiftFile;
    return f != nullptr && f->GetMemoryTab() != nullptr && f->SumUpMemoryIntFieldValue(0, 0, 1) == 2;
}

// The model's quantity moved by transfers, an int variable of the stocks.
const int kVolume = zk_test::OperationWorld::VOLUME;
std::vector<SingleStock*> gStocks;

// A stock of volume: level `level` of 10, its variable holding `level`.
SingleStock* Stock(const char* name, int level)
{
    auto* stock = zk_test::OperationWorld::WithQuantities(Named<SingleStock>(name), level);
    stock->InstallIntegerCapacity(stock->GetVariableDescriptor(kVolume), 10, 0, level);
    gStocks.push_back(stock);
    return stock;
}

int Level(SingleStock* stock)
{
    auto* supply = static_cast<MultipleResourceCapacity*>(stock->GetBasicEntityConstValue(87));
    return supply->GetSingleResourceCapacity(kVolume)->GetIntValue(178); // intCurrentLevel
}

// The model's quantity to transfer (method 125 of a transfer information):
// what remains to move once the transfer started, else the whole quantity.
int StillToMove(EntityMethod* m)
{
    Entity* info = m->DescribedEntity();
    int remaining = info->GetIntConstValue(110); // transferRemQuantityIntValue, -9 before the start
    return remaining >= 0 ? remaining : info->GetIntConstValue(108);
}

// An operated-object specification: mode (count 1) over the candidates.
OperatedObjectSpecification* Objects(C_SelectionMode mode, std::vector<Entity*> candidates)
{
    auto* spec = new OperatedObjectSpecification();
    spec->SetIntConstValue(ZA_SELECTOR_FCT_ID, mode);
    spec->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
    for (Entity* c : candidates)
        spec->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, c);
    return spec;
}

// --- the rows -------------------------------------------------------------------------------

const Row kRows[] = {
    // Meeting {cut1, weld1}: cut1 runs over [0,1], last updated at 1; its
    // closing makes weld1 WAITING with the window [2,3] (d = 1 + 1) and asks
    // for an update at 2, where weld1 opens and starts: [2,3]. Its closing,
    // the last son's, closes the meeting at 3.
    {"Meeting",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* rel = Rel<ActivityMeeting>("rel", {w->cut[0], w->weld[0]});
         Plan(s, {rel});
         s.watched = {w->root, rel, w->cut[0], w->weld[0]};
     },
     "jobs[0,3]CLOSED rel[0,3]CLOSED cut1[0,1]CLOSED weld1[2,3]CLOSED", nullptr, 4},

    // Meeting in any order {cut1, weld1}: both are candidates at 0; the one
    // that starts first (the choice is the run's) moves the other to the
    // next level; its closing at 1 moves the sequence up a level, whose
    // candidate set opens with the earliest begin 2: the other starts at 2
    // and closes at 3. The level after it is an empty candidate set, opened
    // with the earliest begin 4; at 4 the update pass closes the root, which
    // closes the sequence (no rest left) and that set.
    {"MeetingInAnyOrder",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* rel = Named<ActivityMeetingAny>("rel");
         rel->AddOperand(w->cut[0]);
         rel->AddOperand(w->weld[0]);
         Plan(s, {rel});
         s.watched = {w->root, rel, w->cut[0], w->weld[0]};
         s.sortWatched = true;
     },
     "jobs[0,4]CLOSED rel[0,4]CLOSED first[0,1]CLOSED second[1,3]CLOSED", nullptr, 4},

    // Overlapping {cut1, cut2}: cut1 opens and starts at 0; the chain opens
    // with it and makes cut2 WAITING with the earliest begin 0 + 1. cut2
    // opens and starts at 1, which sets cut1's earliest end to 1 + 1: cut1's
    // last step at 1 may not close it, the update pass at 2 does ([0,2]),
    // while cut2 runs (a first son closes only while the next one runs).
    // That sets cut2's earliest end to 3; cut2's last step is at 3 and, its
    // predecessor closed, closes it and the chain: [1,3].
    {"Overlapping",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* rel = Rel<ActivityOverlapping>("rel", {w->cut[0], w->cut[1]});
         Plan(s, {rel});
         s.watched = {w->root, rel, w->cut[0], w->cut[1]};
     },
     "jobs[0,3]CLOSED rel[0,3]CLOSED cut1[0,2]CLOSED cut2[1,3]CLOSED", nullptr, 4},

    // Inclusion {cut2, cut1}: cut2, the outer son, opens and starts at 0 and
    // opens the chain; cut1 gets the earliest begin 1, starts at 1 and makes
    // its last step at 2, as cut2 does. cut2's step comes first at 2 (its
    // step was on the agenda first) and is refused (its inner son is not
    // closed); cut1's closing is accepted and sets cut2's earliest end to
    // 2 + 1. The update pass at 3 closes cut2, which closes the chain.
    {"Inclusion",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* rel = Rel<ActivityInclusion>("rel", {w->cut[1], w->cut[0]});
         Plan(s, {rel});
         s.watched = {w->root, rel, w->cut[1], w->cut[0]};
     },
     "jobs[0,3]CLOSED rel[0,3]CLOSED cut2[0,3]CLOSED cut1[1,2]CLOSED", nullptr, 3},

    // Equality {cut1, cut2}, cut1 not before 1 and cut2 at speed 1/2 (two
    // steps): the relation's earliest begin is the latest of its sons', 1,
    // and both sons get it: both start at 1 and make their last step at 2.
    // cut1's closing at 2 waits for cut2, whose closing finds both updated
    // at 2 and closes the relation, which closes cut1 with it.
    {"Equality",
     [](Scene& s) {
         Workshop* w = s.shop;
         w->cut[0]->SetIntVarValue(ZA_MIN_BEG_DATE, 1);
         OperationOf(w->cut[1])->SetFloatConstValue(ZA_TIME_SPEED, 0.5f);
         auto* rel = Rel<ActivityEquality>("rel", {w->cut[0], w->cut[1]});
         Plan(s, {rel});
         s.watched = {w->root, rel, w->cut[0], w->cut[1]};
     },
     "jobs[1,2]CLOSED rel[1,2]CLOSED cut1[1,2]CLOSED cut2[1,2]CLOSED", nullptr, 3},

    // Before {cut1, costarting {weld1, cut2}}: cut1 runs over [0,1]; its
    // closing makes the costarting relation WAITING with the earliest begin
    // 2, which both sons take: cut2, free to start at 0 alone, starts with
    // weld1 at 2. weld1 runs over [2,3], cut2 over [2,4]; the relation
    // closes with its last son at 4, and the sequence with it.
    {"Costarting",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* rel = Rel<ActivityCostarting>("rel", {w->weld[0], w->cut[1]});
         auto* seq = Rel<ActivityBefore>("seq", {w->cut[0], rel});
         Plan(s, {seq});
         s.watched = {w->root, seq, w->cut[0], rel, w->weld[0], w->cut[1]};
     },
     "jobs[0,4]CLOSED seq[0,4]CLOSED cut1[0,1]CLOSED rel[2,4]CLOSED weld1[2,3]CLOSED cut2[2,4]CLOSED", nullptr, 5},

    // Coending {cut1, cut2}, cut1 not before 1: cut2 starts at 0, cut1 at
    // 1; both make their last step at 2. cut1's closing at 2 (its step was
    // on the agenda first) waits for cut2, whose closing finds both updated
    // at 2 and closes the relation with both: ends together, begins apart.
    {"Coending",
     [](Scene& s) {
         Workshop* w = s.shop;
         w->cut[0]->SetIntVarValue(ZA_MIN_BEG_DATE, 1);
         auto* rel = Rel<ActivityCoending>("rel", {w->cut[0], w->cut[1]});
         Plan(s, {rel});
         s.watched = {w->root, rel, w->cut[0], w->cut[1]};
     },
     "jobs[0,2]CLOSED rel[0,2]CLOSED cut1[1,2]CLOSED cut2[0,2]CLOSED", nullptr, 3},

    // {cut1, one-shot optional {weld1}}, weld1's opening predicate false:
    // the root's waiting brings the optional and weld1 along; the update
    // pass at 0 finds weld1 never openable (its one-shot optional), which
    // drops the optional (CANCELLED, no dates) instead of failing the plan;
    // the root closes with cut1 at 1.
    {"Optional",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* rel = Rel<ActivityOptional>("rel", {w->weld[0]});
         rel->SetIntConstValue(ZA_IS_ONE_SHOT, 1);
         w->weld[0]->AssignBody(101, Never);
         Plan(s, {w->cut[0], rel});
         s.watched = {w->root, w->cut[0], rel, w->weld[0]};
     },
     "jobs[0,1]CLOSED cut1[0,1]CLOSED rel[-9,-9]CANCELLED weld1[-9,-9]NO_LONGER_OPENABLE", nullptr, 2},

    // {cut1, required {cut1}}, cut1 not ending before 2: the root opens
    // both. The required relation passes nothing to its son; its closing
    // waits for its son's earliest end: refused at 0 (it opened then) and
    // at 1 (the update pass goes on past the refusal), accepted at 2. cut1's
    // last step at 1 is refused too; the update pass at 2 closes it, and the
    // root with both.
    {"Required",
     [](Scene& s) {
         Workshop* w = s.shop;
         w->cut[0]->SetIntVarValue(ZA_MIN_END_DATE, 2);
         auto* rel = Rel<ActivityRequired>("rel", {w->cut[0]});
         Plan(s, {w->cut[0], rel});
         s.watched = {w->root, rel, w->cut[0]};
     },
     "jobs[0,2]CLOSED rel[0,2]CLOSED cut1[0,2]CLOSED", nullptr, 2},

    // The two cuts alone; the workers work from 2 (a state constraint) and
    // serve the block; the situation is updated at 0 and 10 only. At 0 the
    // cuts open but no worker is available: each refusal by state asks the
    // block to decide again at 1, where the same happens, then at 2, where
    // both cuts start, with different workers: cut1 over [2,3], cut2 over
    // [2,4]. The update at 10 finds the plan closed.
    {"StateConstraints",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* shift = new StateAvailabilityConstraint();
         shift->AssignBody(130, FromTwo);
         for (SingleWorker* p : w->worker) {
             p->AddEntityValueElement(100, shift); // stateAvailabilityAttribute
             w->block->Pool()->AddElement(p);
         }
         Plan(s, {w->cut[0], w->cut[1]});
         s.situationDelay = 10;
         s.watched = {w->root, w->cut[0], w->cut[1]};
     },
     "jobs[0,4]CLOSED cut1[0,3]CLOSED cut2[0,4]CLOSED", "cut1@2:W? cut2@2:W?", 10},

    // Before {cut1, weld1}, cut1 taking as many workers as it can get
    // (MAX, with the workers' class as the reference class that the search
    // reads for its MAX clones): both, a power of 2, so its one step at 0
    // ends it: [0,0]. weld1 (one worker) opens at 1 and runs over [1,2].
    {"MaxSelection",
     [](Scene& s) {
         Workshop* w = s.shop;
         Performers(w->cut[0], MAX, 1, {w->worker[0], w->worker[1]})
             ->SetIntVarValue(ZA_REFERENCE_CLASS_ID, w->worker[0]->ClassId());
         auto* seq = Rel<ActivityBefore>("seq", {w->cut[0], w->weld[0]});
         Plan(s, {seq});
         s.watched = {w->root, w->cut[0], w->weld[0]};
     },
     "jobs[0,2]CLOSED cut1[0,0]CLOSED weld1[1,2]CLOSED", "cut1@0:W1W2 weld1@1:W?", 3},

    // Before {cut1, weld1}, cut1's worker chosen by SETS of one over
    // [W2, W1]: the workers make one family, whose first available member
    // is picked, so the only alternative is {W2} (where ANYONE would offer
    // either). The dates are the workshop's: cut1 over [0,1], weld1 opened
    // at 2 over [2,3].
    {"SetsSelection",
     [](Scene& s) {
         Workshop* w = s.shop;
         Performers(w->cut[0], SETS, 1, {w->worker[1], w->worker[0]});
         auto* seq = Rel<ActivityBefore>("seq", {w->cut[0], w->weld[0]});
         Plan(s, {seq});
         s.watched = {w->root, w->cut[0], w->weld[0]};
     },
     "jobs[0,3]CLOSED cut1[0,1]CLOSED weld1[2,3]CLOSED", "cut1@0:W2 weld1@2:W?", 4},

    // Before {cut1, weld1}, cut1's worker chosen by DISJ over [W1, W2],
    // W1 marked unavailable (status 0, a permanent resource, kept): one
    // alternative per available worker, {W2} alone. weld1, one of either,
    // gets W2 as well. Dates as the workshop's.
    {"DisjSelection",
     [](Scene& s) {
         Workshop* w = s.shop;
         w->worker[0]->SetIntValue(156, 0); // availabilityStatus
         Performers(w->cut[0], DISJ, 1, {w->worker[0], w->worker[1]});
         auto* seq = Rel<ActivityBefore>("seq", {w->cut[0], w->weld[0]});
         Plan(s, {seq});
         s.watched = {w->root, w->cut[0], w->weld[0]};
     },
     "jobs[0,3]CLOSED cut1[0,1]CLOSED weld1[2,3]CLOSED", "cut1@0:W2 weld1@2:W2", 4},

    // cut1 alone, its performer a labour team {W1, W2}, the team in the
    // block's pool; W2 works from 2 (a state constraint); the situation is
    // updated at 0 and 10 only. The team is available when all its members
    // are: refused by state at 0 and 1, each time asking its block to decide
    // again one unit later; at 2 cut1 starts with the team. The allocation
    // engages the team and its members; its performers are the single ones,
    // W1 and W2, whose powers make 2: one step ends cut1, [0,2] (opened at
    // 0).
    {"Aggregate",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* team = Named<HomogeneousLaborTeam>("team");
         team->AddElement(w->worker[0]);
         team->AddElement(w->worker[1]);
         w->block->Pool()->AddElement(team);
         auto* shift = new StateAvailabilityConstraint();
         shift->AssignBody(130, FromTwo);
         w->worker[1]->AddEntityValueElement(100, shift); // stateAvailabilityAttribute
         Performers(w->cut[0], ANYONE, 1, {team});
         Plan(s, {w->cut[0]});
         s.situationDelay = 10;
         s.watched = {w->root, w->cut[0]};
     },
     "jobs[0,2]CLOSED cut1[0,2]CLOSED", "cut1@2:W1W2", 10},

    // The two cuts alone; the workers' state constraint reads the shift
    // file, a buffered data file of one int per record (0 1 1 1 ...), read
    // one record per clock from 0 (after the decisions of that clock): a
    // worker works when the last two records consumed both say 1. The
    // situation is updated at 0 and 10 only. At 0 the file is not read
    // yet; at 1 the memory holds record 1 (0), at 2 records 2 and 1 (1 + 0):
    // refused by state each time, and the block decides again one unit
    // later; at 3 records 3 and 2 give 2 and both cuts start: cut1 over
    // [0,4], cut2 over [0,5] (opened at 0).
    {"BufferedDataFile",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* shift = new StateAvailabilityConstraint();
         shift->AssignBody(130, ShiftFromFile);
         for (SingleWorker* p : w->worker) {
             p->AddEntityValueElement(100, shift); // stateAvailabilityAttribute
             w->block->Pool()->AddElement(p);
         }
         Plan(s, {w->cut[0], w->cut[1]});
         s.situationDelay = 10;
         s.shiftRecords = "0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n";
         s.watched = {w->root, w->cut[0], w->cut[1]};
     },
     "jobs[0,5]CLOSED cut1[0,4]CLOSED cut2[0,5]CLOSED", "cut1@3:W? cut2@3:W?", 10},

    // A transfer alone: 6 of volume from the stock "tank" (level 6 of 10)
    // into one destination of either "silo" (level 6 of 10: room 4) or
    // "bin" (level 0 of 10: room 10), by an int transfer operation of 3
    // per step (no performer: power 1); the model asks room for what is
    // still to move. At 0 the search tests each destination against 6 to
    // put in: silo cannot take it and is left out, bin can; the transfer
    // starts and its step moves 3 into bin. At 1 the decision is made
    // again for 3 (silo would now do, but a transfer keeps the objects it
    // started with); the step moves the last 3 into bin. The transfer runs
    // over [0,1]: tank ends at 0, bin at 6, silo stays at 6. The operated
    // resources the search made for the stocks live in the list to operate
    // from one decision to the next.
    {"StocksInTheSearch",
     [](Scene& s) {
         Workshop* w = s.shop;
         auto* fill = Named<TransferActivity>("fill");
         auto* info = new TransferInformation();
         info->SetIntConstValue(107, kVolume); // transferQuantityId
         info->SetIntConstValue(108, 6);       // transferQuantityIntValue
         info->SetIntConstValue(109, 1);       // transferQuantityOption: PART
         info->AssignBody(125, StillToMove);   // the quantity the search asks room for
         fill->SetEntityVarValue(229, info);   // transferInformationAttribute
         fill->SetEntityVarValue(209, Objects(ANYONE, {Stock("tank", 6)}));
         fill->SetEntityVarValue(162, Objects(ANYONE, {Stock("silo", 6), Stock("bin", 0)}));
         auto* operation = new OperationSpecification();
         operation->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, ZA_INT_QUANTITY_TRANSFER_OPERATION);
         auto* o = Named<IntQuantityGranulatedTransferOperation>("fill");
         o->SetIntConstValue(ZA_STEP, 1);
         o->SetIntConstValue(ZA_INT_QUANTITY_SPEED, 3);
         o->SetIntConstValue(ZA_QUANTITY_DESCRIPTOR_ID, kVolume);
         operation->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, o);
         fill->SetEntityVarValue(215, operation);
         Plan(s, {fill});
         s.watched = {w->root, fill};
         s.levels = {"tank", "silo", "bin"};
     },
     "jobs[0,1]CLOSED fill[0,1]CLOSED tank:0 silo:6 bin:6", nullptr, 2},
};

// Whether text reads as pattern, where '?' stands for any one character.
bool Matches(const std::string& pattern, const std::string& text)
{
    if (pattern.size() != text.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != text[i])
            return false;
    return true;
}

// --- the runner -----------------------------------------------------------------------------

class CycleScenarios : public ::testing::TestWithParam<Row>, protected zk_test::WorkshopWorld {
protected:
    ~CycleScenarios() override
    {
        Assign_App_NewSerialDataFileFromIdFunction(nullptr);
        gShiftFile = nullptr;
        gStocks.clear();
    }

    // The shift file written with records, read from 0 one record per
    // clock.
    void ReadShifts(const std::string& records)
    {
        Assign_App_NewSerialDataFileFromIdFunction(ShiftFileFactory);
        auto* reader = new ReadBufferizedDataFileProcess();
        reader->FileClassId(kShiftFile);
        reader->SetFileFullName(dir.Write("shifts.txt", records).c_str());
        pCurrentSim->InsertInAgendaEvents(new SetInitialStateAndProceed(0, reader));
    }

    zk_test::TempDir dir;

    // The plan made ready and run from a situation update at 0 that comes
    // back every delay units; answers the run's standard output.
    std::string Run(int delay)
    {
        for (PrimitiveActivity* a : {shop->cut[0], shop->cut[1], shop->weld[0], shop->weld[1]})
            a->AssignBody(105, NoteStart);
        shop->root->SetIntVarValue(ZA_READY_TO_RUN, 1);
        Event* first = new UpdateSituationEvent();
        first->SetOccurrenceClockTime(0);
        first->SetMinDelayNextEvent(delay);
        first->SetMaxDelayNextEvent(delay);
        pCurrentSim->InsertInAgendaEvents(first);
        return zk_test::CaptureStdout([] { pCurrentSim->Run(); });
    }
};

TEST_P(CycleScenarios, RunsToTheDatesDerivedFromTheRules)
{
    const Row& row = GetParam();
    gStarted.clear();
    Scene scene;
    scene.shop = shop;
    row.build(scene);
    if (!scene.shiftRecords.empty())
        ReadShifts(scene.shiftRecords);
    std::string out = Run(scene.situationDelay);
    std::vector<Activity*> watched = scene.watched;
    std::vector<std::string> names;
    for (Activity* a : watched)
        names.push_back(a->InstanceName());
    if (scene.sortWatched) {
        // The primitives after the relations, in order of begin, named by
        // rank.
        auto primitives = std::stable_partition(watched.begin(), watched.end(), [](Activity* a) { return a->Type() > 13; });
        std::sort(primitives, watched.end(), [](Activity* a, Activity* b) {
            return a->GetIntVarValue(ZA_BEG_DATE) < b->GetIntVarValue(ZA_BEG_DATE);
        });
        const char* ranks[] = {"first", "second"};
        for (size_t i = 0; i < watched.size(); ++i)
            names[i] = primitives - watched.begin() <= static_cast<long>(i)
                           ? ranks[i - (primitives - watched.begin())]
                           : watched[i]->InstanceName();
    }
    std::string seen;
    for (size_t i = 0; i < watched.size(); ++i)
        seen += (i == 0 ? "" : " ") + names[i] + Window(watched[i]) + C_StateIdToChar(watched[i]->Situation());
    for (const std::string& name : scene.levels)
        for (SingleStock* stock : gStocks)
            if (name == stock->InstanceName())
                seen += " " + name + ":" + std::to_string(Level(stock));
    EXPECT_EQ(seen, row.activities) << out;
    if (row.started != nullptr) {
        EXPECT_TRUE(Matches(row.started, gStarted)) << gStarted;
    }
    EXPECT_EQ(pCurrentSim->Clock(), row.endClock);
    EXPECT_TRUE(pCurrentSim->IsEmptyAgendaEvents());
}

INSTANTIATE_TEST_SUITE_P(Workshop, CycleScenarios, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace cycle_scenarios_test
