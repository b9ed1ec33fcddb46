#ifndef ZK_INLINE_TEXT_H
#define ZK_INLINE_TEXT_H

// InlineText<N>: an owned, NUL-terminated text kept inside its holder when it
// is shorter than N bytes, on the heap otherwise.
//
// Why it is built this way
// Every event and process carries an instance name ("holdEvent_12"), made when
// the object is made: one allocation and one free per object, and a pointer
// to follow on every read. Almost every name fits in a few dozen bytes, so the
// holder keeps them in its own storage, and the heap serves the rare longer
// one.
//
// Contract
// - Get() answers the text; it stays valid until the next Set or the
//   holder's destruction. A new InlineText holds "".
// - Set copies; the source may be the text it holds.
// - Not copyable: a holder's copy builds its own name.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

template <std::size_t N>
class InlineText {
public:
    InlineText() : mp(mBuffer) { mBuffer[0] = '\0'; }
    ~InlineText() { FreeHeap(); }
    InlineText(const InlineText&) = delete;
    InlineText& operator=(const InlineText&) = delete;

    char* Get() const { return mp; }

    // A copy of text (null is "").
    void Set(const char* text)
    {
        if (text == nullptr)
            text = "";
        std::size_t n = std::strlen(text) + 1;
        if (n <= N) {
            std::memmove(mBuffer, text, n);  // text may be mBuffer itself
            FreeHeap();
            mp = mBuffer;
            return;
        }
        char* copy = static_cast<char*>(std::malloc(n));
        std::memcpy(copy, text, n);
        FreeHeap();
        mp = copy;
    }

    // text, separator and n in decimal, one after the other.
    void Set(const char* text, const char* separator, int n)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%d", n);
        std::size_t a = std::strlen(text), b = std::strlen(separator), c = std::strlen(number);
        std::size_t total = a + b + c + 1;
        // Built aside first: text or separator may be this name itself.
        char local[N];
        char* to = total <= N ? local : static_cast<char*>(std::malloc(total));
        std::memcpy(to, text, a);
        std::memcpy(to + a, separator, b);
        std::memcpy(to + a + b, number, c + 1);
        if (to == local) {
            std::memcpy(mBuffer, local, total);
            FreeHeap();
            mp = mBuffer;
        } else {
            FreeHeap();
            mp = to;
        }
    }

private:
    void FreeHeap()
    {
        if (mp != mBuffer)
            std::free(mp);
    }

    char* mp;           // the text: mBuffer, or a heap copy
    char mBuffer[N];    // the text while it fits
};

#endif
