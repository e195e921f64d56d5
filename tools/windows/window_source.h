// The readable source form of window descriptions and its translation to and
// from the description stream (compact integers and counted strings).
//
//   # a comment
//   window 0                 the window's class index
//     Title = "Hello, world"
//     Frame = 0
//   control 1                a control of class index 1
//     Name = PushButton1
//     Left = 20
//   binding 0 "" 1 "" 7 "" "Value"
//                            source, its argument, target, its argument,
//                            binder class, source part, target part
//
// A value is the rest of the line with the spaces around it removed, or a
// quoted text in which \" is a quote, \\ a backslash and \n a line break.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vxtools {

struct WindowSource {
  struct Control {
    int32_t classIndex = 0;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  struct Binding {
    int32_t source = 0, target = 0, binder = 0;
    std::string sourceArgument, targetArgument, sourcePart, targetPart;
  };
  int32_t classIndex = 0;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<Control> controls;
  std::vector<Binding> bindings;
};

// False with a message naming the line on a malformed source.
bool ParseWindowSource(const std::string& text, WindowSource* out, std::string* error);
// The description as stored: the 4-byte little-endian length, then the stream.
std::vector<unsigned char> EncodeWindowDescription(const WindowSource& w);
// False with a message when the bytes are not exactly one description.
bool DecodeWindowDescription(const std::vector<unsigned char>& bytes, WindowSource* out, std::string* error);
std::string FormatWindowSource(const WindowSource& w);

}  // namespace vxtools
