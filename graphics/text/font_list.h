// The fonts the system offers, by family name: the language's FontCount and
// Font(i), i from 0.
#pragma once
#include <cstdint>

struct RuntimeString;

extern "C" {
int32_t getFontCount();
// The name of family i (a new reference); nil when i is out of range.
RuntimeString* getFontName(int32_t index);
}
