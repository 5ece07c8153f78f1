// Functions that pick, count and order the words of a list: word, wordlist,
// words, firstword, lastword and sort.
#pragma once

namespace vars {

// $(word n,text): the n-th word (from 1), or nothing; a bad n is fatal.
char* func_word(char* output, char** args, const char* name);
// $(wordlist s,e,text): words s to e with the white space between them kept.
char* func_wordlist(char* output, char** args, const char* name);
// $(words text): the number of words in decimal.
char* func_words(char* output, char** args, const char* name);
// $(firstword text): the first word, or nothing.
char* func_firstword(char* output, char** args, const char* name);
// $(lastword text): the last word, or nothing.
char* func_lastword(char* output, char** args, const char* name);
// $(sort text): the words in compare_for_sort order, duplicates once.
char* func_sort(char* output, char** args, const char* name);

}  // namespace vars
