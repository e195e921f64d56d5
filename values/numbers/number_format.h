// Printing one double the way the standard library's "%.Nf" and "%.Ne" do,
// into a buffer sized to the result, exponents with at least (and, unless more
// are needed, exactly) two digits on every C library.
#pragma once
#include <cstddef>
#include <string>

namespace vx {
namespace num {

// conversion is 'f' or 'e'; precision is clamped to 0 .. 100000.
std::string FormatDouble(double value, int precision, char conversion);
// The same into out; returns the length, or 0 when the text needs size bytes
// or more (then use the form above).
size_t FormatDouble(double value, int precision, char conversion, char* out, size_t size);

// The number formatting of StringStr: 7 digits, fixed notation for magnitudes
// from 0.00001 to 1000000 (both included) and 0, scientific notation otherwise;
// fixed text loses its trailing zeros and then a trailing point.
std::string FormatNumber(double value);
// The same into out (at least kNumberTextSize bytes); returns the length.
constexpr size_t kNumberTextSize = 48;
size_t FormatNumber(double value, char* out, size_t size);

}  // namespace num
}  // namespace vx
