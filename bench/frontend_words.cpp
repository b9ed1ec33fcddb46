// The front end's words as the kernel reads them (WaitForWord): one word of
// n bytes (1 MiB to 64 MiB) written on standard input, a pipe, by another
// thread in writes of 64 KiB, then a blank that ends it. The reader takes it
// in reads of 4 KiB, so a word of 64 MiB arrives in 16384 reads. The figure
// to read is the time per byte (bytes per second), which stays flat when
// reading is linear. The counter "length" is the length of the word read,
// checked against n.
//
// The baseline reads the same bytes from the same pipe with read(2) alone,
// in the same 4 KiB reads, appending them to a string: what the reading
// costs without looking at a byte.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <thread>

#include "kernel/engine/FrontEndWords.h"

namespace {

// A pipe made the process's standard input once; its write end.
int InputWriteEnd()
{
    static int writeEnd = -1;
    if (writeEnd == -1) {
        int p[2];
        if (pipe(p) != 0)
            return -1;
        dup2(p[0], 0);
        close(p[0]);
        writeEnd = p[1];
    }
    return writeEnd;
}

// Writes the word and a blank from another thread.
std::thread WriteWord(const std::string& word)
{
    return std::thread([&word] {
        int fd = InputWriteEnd();
        for (size_t at = 0; at < word.size();) {
            size_t n = word.size() - at < 65536 ? word.size() - at : 65536;
            ssize_t written = write(fd, word.data() + at, n);
            if (written <= 0)
                return;
            at += static_cast<size_t>(written);
        }
        if (write(fd, " ", 1) != 1)
            return;
    });
}

void BM_WaitForLargeWord(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::string word(n, 'x');
    size_t length = 0;
    // The pipe is standard input before anything reads it.
    InputWriteEnd();
    for (auto _ : state) {
        std::thread writer = WriteWord(word);
        std::string read;
        WaitForWord(read);
        writer.join();
        length = read.size();
    }
    state.counters["length"] = static_cast<double>(length);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}

void BM_BaselineReadOnly(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::string word(n, 'x');
    size_t length = 0;
    InputWriteEnd();
    for (auto _ : state) {
        std::thread writer = WriteWord(word);
        std::string read;
        char chunk[4096];
        while (read.size() < n + 1) {
            ssize_t got = ::read(0, chunk, sizeof chunk);
            if (got <= 0)
                break;
            read.append(chunk, static_cast<size_t>(got));
        }
        writer.join();
        length = read.size() - 1;
    }
    state.counters["length"] = static_cast<double>(length);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}

} // namespace

BENCHMARK(BM_WaitForLargeWord)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 1 << 26)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BaselineReadOnly)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 1 << 26)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
