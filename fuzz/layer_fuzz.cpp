// Fuzz target of the activity layer's directive file, on the workshop's
// model (examples/workshop_files) and the world of fuzz/layer.str: the goals
// variant's workshop (its plan, its resources, the shop and its goals), two
// timetables that an input may attach, and plans in no block that an input
// may put in the workshop's (ELEMENTS jobs <plan>). Its seeds (made by scripts/fuzz)
// are the docs' "layer" examples, alone and after the workshop's layer
// file, the workshop's layer files, the breakdown variant with M2 broken
// at 0 for good (a plan failure at the end clock), the workshop's file
// without its first update-situation event and with a breakdown (a plan
// that never starts, reported when the run ends), and the workshop's layer
// file followed by the shop's conditions and timetable or by the docs'
// TIMETABLE lines, the workshop's file with steps of several clock
// units, with breakdowns, the shop's conditions and M1's timetable, with
// two breakdowns of one resource at one clock (drawn, paired by NEXT and
// PRIORITY, and an exact duplicate, refused), and with one of the world's
// nested plans or its any-order sequence of four tied steps put in the
// workshop's plan.
//
// For each input, the model is installed, the simulation given the
// workshop's calendar, the structure read, then the input as the layer's
// file. When the file is accepted, the final weight lattice is built and the
// simulation that the file starts is run, as the program does, to the
// workshop's end clock and at most kMaxSteps steps. Everything is deleted
// after each input (the lattices, then C_DeleteAll: the entities, then the
// simulation with what its agenda still holds), so that a leak shows on the
// input that made it.
//
// How an input ends. A fatal report (a banner "!!!=== Name ===" on standard
// output, then the kernel's exitOnException) is one of two kinds:
// - the model's own outcome: PlanFailure, raised when a plan cannot go on (an
//   activity that can never be opened, operated or closed again, a closing
//   refused, a plan that stalls, a window that can no longer be kept), and
//   ReadyPlanNeverStarted, raised when the run ends with a ready plan that
//   no update-situation event ran for (a file without its EVENT
//   updateSituationEvent, or with one that the agenda refused: the model
//   program may post that event itself, so the file is not refused for it).
//   A sound file may describe such a model (a machine broken before its step
//   starts and never repaired), and the parser cannot tell it in general
//   from a feasible one before the run, nor should it try. The report ends
//   that input's run: its text stays in the log, the target tears
//   everything down as after any run, and the fuzzing goes on;
// - a finding: every other fatal report, of the kernel (InexistantDescriptor,
//   TabIndexOutOfRange, UnknownEntityClass, ...) and of the layer (a missing
//   or contradictory resource or operation specification, a stock level or a
//   capacity missing or out of bounds, a lattice too large, ...). Each says
//   that the program let through a statement it should have refused at its
//   line, or lost its own consistency.
// Also findings: an exit without a fatal report (a direct exit of the layer
// or the kernel), a crash, a null call, any sanitizer report, a leak, and a
// hang (libFuzzer's -timeout). libFuzzer reports an exit from the target as
// a crash ("fuzz target exited", the input kept as a crash- file), with the
// report printed before it in the log (zk_fuzz::ShowReportsOnExit).
//
// The target tells the two kinds apart with its own exitOnException, which
// the layer's reporters call in place of the kernel's (the executable's
// definition comes first in the dynamic symbol lookup; the kernel's own
// reporters, all findings, may reach the kernel's directly): for an outcome
// it throws ModelOutcome, caught around the run; for anything else it hands
// over to the kernel's own, which ends the process. It reads the report's
// name from standard output, which the target passes through a stream of its
// own (ReportWatch) that writes every byte on and keeps the name of the last
// banner.
//
// An input that ends on an outcome is not checked for leaks: the program
// ends its process there, and the run stops wherever the report came from
// (in the middle of a decision, with the blocks of the frames that the throw
// leaves and the chosen set of an act event still ahead), which the
// teardown does not expect. The blocks that its run took from the heap and
// that are still held after the teardown are given to the leak checker as
// ignored (RunBlocks); every other input is checked as before.

#include <dlfcn.h>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>

#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "activity/decision/CriterionSet.h"
#include "activity/registry/LayerTeardown.h"
#include "examples/workshop_files/WorkshopModel.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreException.h"

namespace {

// The goals variant's structure file and two timetables, none attached.
const std::string kStructure = std::string(ZK_SOURCE_DIR) + "/fuzz/layer.str";

// The cap on the steps of one run. The workshop's run takes 30 steps, one
// that decides at every clock up to the end clock about 130, and one whose
// four operations all run up to the end clock about 300. The cap lets
// those end by themselves and stops, well within the fuzzer's time limit, a
// run that the end clock does not bound (events that keep following each
// other at one clock).
constexpr int kMaxSteps = 1000;

// The fatal reports that are the model's own outcome (above).
const char* const kOutcomes[] = {"PlanFailure", "ReadyPlanNeverStarted"};

// Thrown by exitOnException for an outcome, while an input runs.
struct ModelOutcome {
};

// Standard output as the libraries see it: every byte goes on to the
// process's own standard output, and the lines are watched for banners.
// Fixed buffers only: the target asks the heap for nothing that outlives an
// input, which libFuzzer would take for a possible leak.
struct ReportWatch {
    static constexpr size_t kLine = 160; // longer lines are no banner
    FILE* out = nullptr;                 // the process's standard output
    char line[kLine + 1] = {};           // the line being written, its start
    size_t length = 0;                   // bytes of it seen, kLine + 1 once too long
    char banner[kLine + 1] = {};         // the name in the last banner, "" if none
    bool running = false;                // an input is being run: an outcome ends it
};
ReportWatch gWatch;

// The name that a banner line "!!!=+ Name =+" holds, copied into name;
// false for any other line.
bool BannerName(const char* line, size_t length, char* name)
{
    if (length < 5 || std::strncmp(line, "!!!=", 4) != 0)
        return false;
    size_t i = 3;
    while (i < length && line[i] == '=')
        ++i;
    if (i >= length || line[i] != ' ')
        return false;
    size_t begin = ++i;
    while (i < length && line[i] != ' ')
        ++i;
    size_t end = i;
    if (end == begin || i >= length)
        return false;
    for (++i; i < length; ++i)
        if (line[i] != '=')
            return false;
    if (line[length - 1] != '=')
        return false;
    std::memcpy(name, line + begin, end - begin);
    name[end - begin] = '\0';
    return true;
}

// The line written so far is complete (or an exit is about to read it).
void SettleLine()
{
    if (gWatch.length <= ReportWatch::kLine)
        BannerName(gWatch.line, gWatch.length, gWatch.banner);
    gWatch.length = 0;
}

ssize_t WatchWrite(void*, const char* data, size_t size)
{
    size_t written = fwrite(data, 1, size, gWatch.out);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            SettleLine();
        else if (gWatch.length <= ReportWatch::kLine)
            gWatch.line[gWatch.length++] = data[i];
    }
    return static_cast<ssize_t>(written);
}

// Standard output becomes the watching stream, unbuffered so that each
// piece reaches the process's stream at once, in program order.
void WatchStandardOutput()
{
    gWatch.out = stdout;
    cookie_io_functions_t io = {};
    io.write = WatchWrite;
    FILE* watched = fopencookie(nullptr, "w", io);
    if (watched == nullptr)
        return;
    setvbuf(watched, nullptr, _IONBF, 0);
    stdout = watched;
}

// The heap blocks taken while an input's run goes on (from the final lattice
// to the end of the run), in order: the sanitizer's allocation hook records
// them. A block freed since is no longer the allocator's, which the
// sanitizer answers. Its table is mapped once, outside the heap, and holds
// the first kCapacity blocks of a run: a run that takes more leaves the
// later ones to the leak checker.
struct RunBlocks {
    static constexpr size_t kCapacity = size_t(1) << 22;
    const volatile void** at = nullptr; // kCapacity entries, mapped at the start
    size_t count = 0;                   // blocks recorded in this run
    bool recording = false;             // the run is going on
};
RunBlocks gRunBlocks;

void RecordBlock(const volatile void* block, size_t)
{
    if (gRunBlocks.recording && gRunBlocks.count < RunBlocks::kCapacity)
        gRunBlocks.at[gRunBlocks.count++] = block;
}

void ForgetNothing(const volatile void*) {}

void RecordRunBlocks()
{
    void* table = mmap(nullptr, RunBlocks::kCapacity * sizeof(void*), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (table == MAP_FAILED)
        return;
    gRunBlocks.at = static_cast<const volatile void**>(table);
    __sanitizer_install_malloc_and_free_hooks(RecordBlock, ForgetNothing);
}

// The blocks of the run still held: no leak of this input.
void IgnoreRunBlocksStillHeld()
{
    for (size_t i = 0; i < gRunBlocks.count; ++i)
        if (__sanitizer_get_ownership(gRunBlocks.at[i]))
            __lsan_ignore_object(const_cast<const void*>(gRunBlocks.at[i]));
}

bool IsOutcome(const char* report)
{
    for (const char* outcome : kOutcomes)
        if (std::strcmp(report, outcome) == 0)
            return true;
    return false;
}

} // namespace

// The reporters' way out (above): an outcome ends the input, anything else
// the process, through the kernel's own exitOnException.
void exitOnException(int status)
{
    SettleLine();
    if (gWatch.running && IsOutcome(gWatch.banner))
        throw ModelOutcome();
    using Exit = void (*)(int);
    static const auto kernelExit = reinterpret_cast<Exit>(dlsym(RTLD_NEXT, "_Z15exitOnExceptioni"));
    if (kernelExit != nullptr)
        kernelExit(status);
    exit(status);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk_fuzz::FixTimeZone();
    WatchStandardOutput();
    RecordRunBlocks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    workshop_model::InstallWorkshopModel();
    pCurrentSim = new Simulation();
    // workshop.simu: one tick a minute from 2 March 2026 08:00, for an hour.
    pCurrentSim->ClockTimeUnit(MINUTE);
    pCurrentSim->ClockTimeUnitQuantity(1);
    pCurrentSim->SetBeginningDate(2, 3, 2026, 8, 0, 0);
    pCurrentSim->SetEndClock(60);
    MakeWeightLattice();
    ParseStructureFile(kStructure.c_str());
    gWatch.banner[0] = '\0';
    zk_parse::Diagnostic d = zk_fuzz::ReadBytes(data, size, "fuzz.layer", zk_parse::ReadLayerDirectiveFile);
    bool outcome = false;
    if (!d.Failed()) {
        gWatch.running = true;
        gRunBlocks.count = 0;
        gRunBlocks.recording = gRunBlocks.at != nullptr;
        try {
            MakeFinalWeightLattice();
            pCurrentSim->Run(kMaxSteps);
        } catch (const ModelOutcome&) {
            outcome = true;
        }
        gRunBlocks.recording = false;
        gWatch.running = false;
    }
    DeleteFinalWeightLattice();
    DeleteWeightLattice();
    C_DeleteAll();
    if (outcome) {
        IgnoreRunBlocksStillHeld();
        fputs("\n!!! (fuzz: the model's own outcome, the end of this input)\n", stdout);
    }
    return 0;
}
