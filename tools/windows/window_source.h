// The readable source form of window descriptions and its translation to and
// from the description stream (compact integers and counted strings).
//
//   # a comment
//   window 0 Window          the window's class index, and optionally the
//     Title = "Hello, world"   built-in class it is (or derives from), so
//     Frame = 0                vxdesc can check the property names
//   control 1 PushButton     a control of class index 1, a PushButton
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
    std::string kind;        // the built-in class named in the source, or ""
    int line = 0;            // the source line of the control
    std::vector<int> lines;  // the source line of each pair
  };
  struct Binding {
    int32_t source = 0, target = 0, binder = 0;
    std::string sourceArgument, targetArgument, sourcePart, targetPart;
  };
  int32_t classIndex = 0;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string kind;
  int line = 0;
  std::vector<int> lines;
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

// Warnings for the names a description sets that the built-in class its
// source names does not have, or cannot set ("line 23: PushButton has no
// property Captoin"). Windows and controls without a class name are not
// checked.
std::vector<std::string> CheckPropertyNames(const WindowSource& w);

}  // namespace vxtools
