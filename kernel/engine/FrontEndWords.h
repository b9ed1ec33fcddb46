#ifndef ZK_FRONT_END_WORDS_H
#define ZK_FRONT_END_WORDS_H

// The words the front end writes on the model program's standard input
// (descriptor 0), in both kernel builds.
//
// Input is read with read(2) into one process-wide buffer of our own, so a
// word split across two writes is read whole and a word has no length bound.
// A word is taken once white space follows it, or once the input has ended.
// After the end of input nothing more can come: the readers answer the
// empty word at once and FrontEndInputEnded() answers true. Waiting sleeps
// in poll(); nothing spins.

#include <string>

// The size of the word buffers given to the char* forms: a longer word is
// cut to kFrontEndWordSize - 1 characters there.
constexpr int kFrontEndWordSize = 50;

// Empties word, then takes one word if a whole one is waiting; never blocks.
void CheckForWord(char* word);
void CheckForWord(std::string& word);
// Empties word, then waits for the next word; answers the empty word only
// once the input has ended.
void WaitForWord(char* word);
void WaitForWord(std::string& word);
// Waits for the next word and discards it.
void SkipWord();
// True once standard input reached its end (the front end is gone).
bool FrontEndInputEnded();
// Takes the front end as gone although its input has not ended (a write to
// it failed): what it sent and nobody read is dropped, and the readers
// answer as at the end of input.
void EndFrontEndInput();

#endif
