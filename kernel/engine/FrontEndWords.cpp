#include "kernel/engine/FrontEndWords.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// The bytes read from descriptor 0. Those before gBegin are taken or
// blank; from gBegin to gScan lie the first characters of the next word,
// none of them blank. Each byte is looked at once, whatever the number of
// reads that bring a long word in, and the taken bytes are dropped once
// they fill half of the buffer: reading is linear in the input.
std::string gPendingInput;
size_t gBegin = 0;
size_t gScan = 0;
bool gInputEnded = false;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Drops the taken bytes when they are at least half of the buffer.
void DropTaken()
{
    if (gBegin == gPendingInput.size()) {
        gPendingInput.clear();
        gBegin = gScan = 0;
    } else if (gBegin > 4096 && 2 * gBegin > gPendingInput.size()) {
        gPendingInput.erase(0, gBegin);
        gScan -= gBegin;
        gBegin = 0;
    }
}

// Takes a word whose end is known: followed by a blank, or at the end of
// input. False when none is complete yet.
bool TakeWord(std::string& word)
{
    size_t size = gPendingInput.size();
    if (gScan == gBegin) {
        while (gBegin < size && IsBlank(gPendingInput[gBegin]))
            ++gBegin;
        gScan = gBegin;
    }
    while (gScan < size && !IsBlank(gPendingInput[gScan]))
        ++gScan;
    if (gScan == gBegin || (gScan == size && !gInputEnded)) {
        DropTaken();
        return false;
    }
    word.assign(gPendingInput, gBegin, gScan - gBegin);
    gBegin = gScan;
    DropTaken();
    return true;
}

// Reads what descriptor 0 holds, waiting up to timeoutMs (-1: no bound).
void Fill(int timeoutMs)
{
    if (gInputEnded)
        return;
    pollfd p{0, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR)
        return;
    if (ready <= 0) {
        if (ready < 0)
            gInputEnded = true; // no usable input
        return;
    }
    char chunk[4096];
    ssize_t n = read(0, chunk, sizeof chunk);
    if (n > 0)
        gPendingInput.append(chunk, static_cast<size_t>(n));
    else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        gInputEnded = true;
}

void CopyWord(const std::string& word, char* out)
{
    size_t n = word.size() < kFrontEndWordSize - 1 ? word.size() : kFrontEndWordSize - 1;
    memcpy(out, word.data(), n);
    out[n] = '\0';
}

} // namespace

void CheckForWord(std::string& word)
{
    word.clear();
    if (TakeWord(word))
        return;
    Fill(0);
    TakeWord(word);
}

void WaitForWord(std::string& word)
{
    word.clear();
    while (!TakeWord(word)) {
        if (gInputEnded)
            return;
        Fill(-1);
    }
}

void CheckForWord(char* word)
{
    std::string w;
    CheckForWord(w);
    CopyWord(w, word);
}

void WaitForWord(char* word)
{
    std::string w;
    WaitForWord(w);
    CopyWord(w, word);
}

void SkipWord()
{
    std::string w;
    WaitForWord(w);
}

bool FrontEndInputEnded()
{
    return gInputEnded && gPendingInput.find_first_not_of(" \t\n\r\v\f", gBegin) == std::string::npos;
}

void EndFrontEndInput()
{
    gInputEnded = true;
    gPendingInput.clear();
    gBegin = gScan = 0;
}
