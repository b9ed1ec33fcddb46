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
#include <initializer_list>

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
        // Built aside first: text or separator may be this name itself. The
        // pieces are a few bytes each (a class name, "_", a number): copied
        // byte by byte while they fit, without a call per piece.
        char local[N];
        std::size_t length = 0;
        for (const char* piece : {text, separator}) {
            for (; *piece != '\0' && length < N; ++piece)
                local[length++] = *piece;
            if (*piece != '\0')
                return SetLong(text, separator, n);
        }
        char number[12];
        std::size_t c = Decimal(n, number);
        if (length + c + 1 > N)
            return SetLong(text, separator, n);
        for (std::size_t i = 0; i <= c; ++i)
            local[length + i] = number[i];
        length += c + 1;
        for (std::size_t i = 0; i < length; ++i)
            mBuffer[i] = local[i];
        FreeHeap();
        mp = mBuffer;
    }

private:
    // Set(text, separator, n) for a name of N bytes or more: on the heap.
    void SetLong(const char* text, const char* separator, int n)
    {
        char number[12];
        std::size_t c = Decimal(n, number);
        std::size_t a = std::strlen(text), b = std::strlen(separator);
        char* to = static_cast<char*>(std::malloc(a + b + c + 1));
        std::memcpy(to, text, a);
        std::memcpy(to + a, separator, b);
        std::memcpy(to + a + b, number, c + 1);
        FreeHeap();
        mp = to;
    }

    // n in decimal, as "%d" writes it, NUL-terminated in `to` (12 bytes at
    // least); answers its length. Names are made at every step of a run, and
    // printf's machinery costs more than the rest of the name.
    static std::size_t Decimal(int n, char* to)
    {
        char digits[12];
        std::size_t count = 0;
        unsigned int u = n < 0 ? 0u - (unsigned int)n : (unsigned int)n;
        do {
            digits[count++] = (char)('0' + u % 10);
            u /= 10;
        } while (u != 0);
        std::size_t length = 0;
        if (n < 0)
            to[length++] = '-';
        while (count > 0)
            to[length++] = digits[--count];
        to[length] = '\0';
        return length;
    }

    void FreeHeap()
    {
        if (mp != mBuffer)
            std::free(mp);
    }

    char* mp;           // the text: mBuffer, or a heap copy
    char mBuffer[N];    // the text while it fits
};

#endif
