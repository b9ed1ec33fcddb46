#ifndef ZK_INLINE_TEXT_H
#define ZK_INLINE_TEXT_H

// InlineText<N>: an owned, NUL-terminated text kept inside its holder when it
// is shorter than N bytes, on the heap otherwise. It takes N bytes.
//
// Why it is built this way
// Every event and process carries an instance name ("holdEvent_12"), made when
// the object is made: one allocation and one free per object, and a pointer
// to follow on every read. Almost every name fits in a few dozen bytes, so the
// holder keeps them in its own storage, and the heap serves the rare longer
// one. A million pending events hold a million names: the buffer's last byte
// tells the two forms apart (0 while the text is inside, as a text of N - 1
// characters ends there too; 1 when its first bytes hold the heap copy's
// address), so no pointer is kept beside the buffer.
//
// Contract
// - N > sizeof(char*): the heap form keeps an address and the mark.
// - Get() answers the text; it stays valid until the next Set or the
//   holder's destruction. A new InlineText holds "".
// - Set copies; the source may be the text it holds.
// - Not copyable: a holder's copy builds its own name.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// n in decimal, as "%d" writes it, NUL-terminated in `to` (12 bytes at
// least); answers its length. Names are made at every step of a run, and
// printf's machinery costs more than the rest of the name.
inline std::size_t DecimalText(int n, char* to)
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

template <std::size_t N>
class InlineText {
    static_assert(N > sizeof(char*), "the heap form keeps an address and the mark");

public:
    InlineText()
    {
        mBuffer[0] = '\0';
        mBuffer[N - 1] = kInside;
    }
    ~InlineText() { FreeHeap(); }
    InlineText(const InlineText&) = delete;
    InlineText& operator=(const InlineText&) = delete;

    char* Get() const { return IsOnHeap() ? HeapText() : const_cast<char*>(mBuffer); }

    // A copy of text (null is "").
    void Set(const char* text)
    {
        if (text == nullptr)
            text = "";
        std::size_t n = std::strlen(text) + 1;
        if (n <= N) {
            if (IsOnHeap()) {
                char* old = HeapText();  // text may be that copy
                std::memcpy(mBuffer, text, n);
                std::free(old);
            } else {
                std::memmove(mBuffer, text, n);  // text may be mBuffer itself
            }
            mBuffer[N - 1] = kInside;
            return;
        }
        char* copy = static_cast<char*>(std::malloc(n));
        std::memcpy(copy, text, n);
        FreeHeap();
        SetHeapText(copy);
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
        std::size_t c = DecimalText(n, number);
        if (length + c + 1 > N)
            return SetLong(text, separator, n);
        for (std::size_t i = 0; i <= c; ++i)
            local[length + i] = number[i];
        length += c + 1;
        FreeHeap();
        for (std::size_t i = 0; i < length; ++i)
            mBuffer[i] = local[i];
        mBuffer[N - 1] = kInside;
    }

private:
    // Set(text, separator, n) for a name of N bytes or more: on the heap.
    void SetLong(const char* text, const char* separator, int n)
    {
        char number[12];
        std::size_t c = DecimalText(n, number);
        std::size_t a = std::strlen(text), b = std::strlen(separator);
        char* to = static_cast<char*>(std::malloc(a + b + c + 1));
        std::memcpy(to, text, a);
        std::memcpy(to + a, separator, b);
        std::memcpy(to + a + b, number, c + 1);
        FreeHeap();
        SetHeapText(to);
    }

    // Frees the heap copy, if any; the buffer then holds nothing valid until
    // the caller writes a text and the mark.
    void FreeHeap()
    {
        if (IsOnHeap()) {
            std::free(HeapText());
            mBuffer[N - 1] = kInside;
        }
    }

    static constexpr char kInside = 0; // the mark of a text kept inside (its last byte)
    static constexpr char kOnHeap = 1; // the mark of a heap copy
    bool IsOnHeap() const { return mBuffer[N - 1] == kOnHeap; }
    char* HeapText() const
    {
        char* p;
        std::memcpy(&p, mBuffer, sizeof p);
        return p;
    }
    void SetHeapText(char* p)
    {
        std::memcpy(mBuffer, &p, sizeof p);
        mBuffer[N - 1] = kOnHeap;
    }

    char mBuffer[N];    // the text while it fits; else the heap copy's address, and the mark last
};

#endif
