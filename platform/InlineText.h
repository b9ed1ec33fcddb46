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
// The run loop copies an event and its process at every step, and each copy
// is named after its class with a new number; in most runs no one ever reads
// those names. SetNumbered copies the class part at once (the class name's
// text may change later: the name is what it was then) and keeps the number
// as an int in the buffer's last bytes (mark 2): its digits are written at
// the first read, the text then being byte for byte what Set(text,
// separator, n) would have made.
//
// Contract
// - N > sizeof(char*): the heap form keeps an address and the mark.
// - Get() answers the text; it stays valid until the next Set or the
//   holder's destruction. A new InlineText holds "".
// - Set copies; the source may be the text it holds.
// - SetNumbered(text, separator, n): as Set(text, separator, n), seen
//   through Get; the digits are written by the first Get. The constructor
//   of the same arguments is a new InlineText given SetNumbered.
// - Not copyable: a holder's copy builds its own name.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

// The number of characters of n in decimal, as "%d" writes it (its sign
// included).
inline std::size_t DecimalLength(int n)
{
    unsigned int u = n < 0 ? 0u - (unsigned int)n : (unsigned int)n;
    std::size_t length = n < 0 ? 2 : 1;
    for (; u >= 10000; u /= 10000)
        length += 4;
    return length + (u >= 10) + (u >= 100) + (u >= 1000);
}

// Writes n in decimal, as "%d" writes it, in the length characters from `to`
// (length is DecimalLength(n)); no NUL. Two digits at a time, from the last.
inline void WriteDecimal(int n, std::size_t length, char* to)
{
    static const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                 "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                 "8081828384858687888990919293949596979899";
    unsigned int u = n < 0 ? 0u - (unsigned int)n : (unsigned int)n;
    char* end = to + length;
    while (u >= 100) {
        unsigned int pair = (u % 100) * 2;
        u /= 100;
        *--end = kPairs[pair + 1];
        *--end = kPairs[pair];
    }
    if (u >= 10) {
        *--end = kPairs[u * 2 + 1];
        *--end = kPairs[u * 2];
    } else {
        *--end = (char)('0' + u);
    }
    if (n < 0)
        *--end = '-';
}

// n in decimal, as "%d" writes it, NUL-terminated in `to` (12 bytes at
// least); answers its length. Names are made at every step of a run, and
// printf's machinery costs more than the rest of the name.
inline std::size_t DecimalText(int n, char* to)
{
    std::size_t length = DecimalLength(n);
    WriteDecimal(n, length, to);
    to[length] = '\0';
    return length;
}

// Copies n bytes, n below 32, from `from` to `to` (apart) without a call: two
// moves of the largest power of two not above n, the second ending at the
// last byte (they may overlap). A name's class part is copied at every step
// of a run, and a call to memcpy for a dozen bytes costs more than the copy.
inline void CopyShort(char* to, const char* from, std::size_t n)
{
    if (n >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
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
    // As a new InlineText given SetNumbered(text, separator, n), for a
    // holder's copy named at once (the run loop makes one at every step):
    // a new buffer holds no heap copy and none of the pieces, so nothing
    // is checked for them.
    InlineText(const char* text, const char* separator, int n)
    {
        std::size_t a = std::strlen(text);
        std::size_t b = separator[0] == '\0' ? 0 : separator[1] == '\0' ? 1 : std::strlen(separator);
        if (a + b >= kNumberAt) {
            mBuffer[N - 1] = kInside;
            Set(text, separator, n);
            return;
        }
        WritePending(text, a, separator, b, n);
    }
    ~InlineText() { FreeHeap(); }
    InlineText(const InlineText&) = delete;
    InlineText& operator=(const InlineText&) = delete;

    char* Get() const
    {
        if (mBuffer[N - 1] == kInside)
            return mBuffer;
        return mBuffer[N - 1] == kOnHeap ? HeapText() : WriteNumber();
    }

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
        std::size_t a = std::strlen(text), b = std::strlen(separator);
        std::size_t c = DecimalLength(n);
        if (a + b + c >= N)
            return SetLong(text, separator, n);
        // A separator taken from this very buffer (never seen in practice)
        // would be written over by the text: composed aside first.
        if (Holds(separator))
            return SetAside(text, separator, n, a, b, c);
        char* old = IsOnHeap() ? HeapText() : nullptr; // text may be that copy
        std::memmove(mBuffer, text, a);                   // or this buffer itself
        std::memcpy(mBuffer + a, separator, b);
        WriteDecimal(n, c, mBuffer + a + b);
        mBuffer[a + b + c] = '\0';
        mBuffer[N - 1] = kInside;
        std::free(old);
    }

    // Set(text, separator, n), the number's digits written at the first Get.
    void SetNumbered(const char* text, const char* separator, int n)
    {
        // Pieces from this name itself, or a heap copy to free: as Set.
        if (IsOnHeap() || Holds(text) || Holds(separator))
            return Set(text, separator, n);
        // The class part, copied when it leaves room for the number.
        // The separator is nearly always one character: taken without a call.
        std::size_t a = std::strlen(text);
        std::size_t b = separator[0] == '\0' ? 0 : separator[1] == '\0' ? 1 : std::strlen(separator);
        if (a + b >= kNumberAt)
            return Set(text, separator, n);
        WritePending(text, a, separator, b, n);
    }

private:
    // Where SetNumbered keeps the number (the int before the mark).
    static constexpr std::size_t kNumberAt = N - 1 - sizeof(int);
    static_assert(N > sizeof(int) + 2, "the pending form keeps a class part, a number and the mark");

    // The pending form: text (a bytes) and separator (b bytes, a + b below
    // kNumberAt), then n as an int, written over whatever the buffer held.
    void WritePending(const char* text, std::size_t a, const char* separator, std::size_t b, int n)
    {
        if constexpr (kNumberAt <= 32)
            CopyShort(mBuffer, text, a);
        else
            std::memcpy(mBuffer, text, a);
        if (b == 1)
            mBuffer[a] = separator[0];
        else
            std::memcpy(mBuffer + a, separator, b);
        mBuffer[a + b] = '\0';
        std::memcpy(mBuffer + kNumberAt, &n, sizeof n);
        mBuffer[N - 1] = kNumberPending;
    }

    // The first Get after SetNumbered: the digits after the class part, in
    // the buffer while the whole fits, on the heap otherwise.
    char* WriteNumber() const
    {
        int n;
        std::memcpy(&n, mBuffer + kNumberAt, sizeof n);
        std::size_t a = std::strlen(mBuffer), c = DecimalLength(n);
        if (a + c < N) {
            WriteDecimal(n, c, mBuffer + a);
            mBuffer[a + c] = '\0';
            mBuffer[N - 1] = kInside;
            return mBuffer;
        }
        char* to = Compose(mBuffer, "", n, a, 0, c);
        const_cast<InlineText*>(this)->SetHeapText(to);
        return to;
    }

    // Set(text, separator, n) for a name of N bytes or more: on the heap.
    void SetLong(const char* text, const char* separator, int n)
    {
        std::size_t a = std::strlen(text), b = std::strlen(separator);
        char* to = Compose(text, separator, n, a, b, DecimalLength(n));
        FreeHeap();
        SetHeapText(to);
    }

    // Set(text, separator, n) for a short name whose pieces may lie in this
    // name: composed on the heap first, then copied in.
    void SetAside(const char* text, const char* separator, int n, std::size_t a, std::size_t b, std::size_t c)
    {
        char* to = Compose(text, separator, n, a, b, c);
        FreeHeap();
        std::memcpy(mBuffer, to, a + b + c + 1);
        mBuffer[N - 1] = kInside;
        std::free(to);
    }

    // A heap block holding text (a bytes), separator (b) and n (c digits).
    static char* Compose(const char* text, const char* separator, int n, std::size_t a, std::size_t b, std::size_t c)
    {
        char* to = static_cast<char*>(std::malloc(a + b + c + 1));
        std::memcpy(to, text, a);
        std::memcpy(to + a, separator, b);
        WriteDecimal(n, c, to + a + b);
        to[a + b + c] = '\0';
        return to;
    }

    // Whether text lies in this name's buffer (a heap copy is freed only
    // after the new text is written: reading from it is safe).
    bool Holds(const char* text) const
    {
        return std::less_equal<const char*>()(mBuffer, text) && std::less<const char*>()(text, mBuffer + N);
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
    static constexpr char kNumberPending = 2; // the mark of a class part whose number is still an int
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

    // The text while it fits; else the heap copy's address, or a class part
    // and its number still as an int; the mark last. Mutable: the first
    // read writes a pending number's digits.
    mutable char mBuffer[N];
};

#endif
