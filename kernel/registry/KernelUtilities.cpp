/*
 * Small independent helpers, mostly thin wrappers, plus the number formatting in which fillLeft
 * builds on itoc; the shared state is the log file pointer and the text buffer that ForceToStdout
 * prints.
 */
#include "kernel/registry/KernelUtilities.h"

#include <cstdlib>
#include <cstring>

#include "kernel/io/UnifiedValue.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"

FILE* pLogFile = nullptr;
char gGlobalString[100];

void OpenLogFile()
{
    pLogFile = std::fopen("Z_logFile", "a+");
}

char* my_strdup(char const* text)
{
    return CopyText(text);
}

char* my_strdup1(char const* text)
{
    return CopyText(text);
}

char* my_strdup2(char const* text)
{
    return CopyText(text);
}

Tableau<Tableau<UnifiedValue*>*>* my_newDTableauUnifiedValue()
{
    return new Tableau<Tableau<UnifiedValue*>*>();
}

BasicEntity* QZV_GetElement(BasicEntity* e, int r)
{
    return e->GetElement(r);
}

BasicEntity* QZV2_GetElement(BasicEntity* e, int r)
{
    return e->GetElement(r);
}

char* itoc(int v, char* s)
{
    // The magnitude in unsigned arithmetic, so that the smallest int has one.
    unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    // Ten places hold the longest magnitude of a 32-bit int, 2147483648; sign and NUL go straight
    // into s.
    char reversed[10];
    int n = 0;
    // The body runs before the test so that 0 still yields one digit. For -305 it stores 5, 0, 3,
    // which the last loop reads backwards after the sign.
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char* out = s;
    if (v < 0)
        *out++ = '-';
    while (n > 0)
        *out++ = reversed[--n];
    *out = '\0';
    return s;
}

char* fillLeft(int n, int v, char* s)
{
    // The digits are at most a sign and ten digits, whatever the field.
    char digits[12];
    itoc(v, digits);
    int len = static_cast<int>(std::strlen(digits));
    // With n 5 and v -42, len is 3 and two blanks precede "-42"; a field too narrow, or a negative
    // n, gives no blanks.
    int blanks = n > len ? n - len : 0;
    std::memset(s, ' ', static_cast<size_t>(blanks));
    std::memcpy(s + blanks, digits, static_cast<size_t>(len) + 1);
    return s;
}

void ForceToStdout()
{
    std::fputs("STDOUT", stdout);
    std::fputs(gGlobalString, stdout);
    std::fflush(stdout);
}

void CheckInputFromIHM() {}
