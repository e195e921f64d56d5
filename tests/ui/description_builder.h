// Writes window descriptions for tests: the length word and the stream of
// compact integers and counted strings.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/bytestream/stream.h"
#include "base/bytestream/stream_codec.h"
#include "base/strings/string.h"

namespace uitest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Appends values to a memory stream in the order of the calls and hands them out as bytes, with or
// without a length word. The writer checks nothing, so a test can make a damaged stream just by
// leaving a value out. Describe lays out a whole description from plain structs: the window, then
// the controls, then the bindings.
struct ControlSpec {
  int32_t classIndex;
  Pairs pairs;
};

class StreamWriter {
 public:
  StreamWriter& Number(int32_t v) {
    vx::WriteCompact(s_, v);
    return *this;
  }
  StreamWriter& Text(const std::string& t) {
    RuntimeString* r = vx::str::make(t.data(), static_cast<int32_t>(t.size()));
    vx::WriteCountedString(s_, r);
    vx::str::release(r);
    return *this;
  }
  // Writes names and values alternately but not how many there are, so the caller has to write the
  // pair count first.
  StreamWriter& PairList(const Pairs& p) {
    for (const auto& kv : p) Text(kv.first).Text(kv.second);
    return *this;
  }
  std::vector<unsigned char> Bytes() {
    std::vector<unsigned char> b(s_.Data(), s_.Data() + s_.GetLength());
    return b;
  }
  // The stream with its length word in front.
  std::vector<unsigned char> Description() {
    std::vector<unsigned char> body = Bytes();
    // The length word counts the body alone: a body of 10 bytes gives 14 bytes with 10 in the
    // word.
    std::vector<unsigned char> d(4 + body.size());
    uint32_t n = static_cast<uint32_t>(body.size());
    std::memcpy(d.data(), &n, 4);
    if (!body.empty()) std::memcpy(d.data() + 4, body.data(), body.size());
    return d;
  }

 private:
  vx::MemoryStream s_;
};

// A binding record: members by number in dictionary order from 0.
struct BindingRecord {
  int32_t source;
  int32_t target;
  int32_t binderClass;
  std::string sourcePart, targetPart;
  std::string sourceArgument, targetArgument;
};

inline std::vector<unsigned char> Describe(int32_t windowClass, const Pairs& windowPairs,
                                           const std::vector<ControlSpec>& controls,
                                           const std::vector<BindingRecord>& bindings = {}) {
  StreamWriter w;
  // The window has its pair count before its class, while a control below has its class before its
  // pair count.
  w.Number(static_cast<int32_t>(windowPairs.size())).Number(windowClass).PairList(windowPairs);
  w.Number(static_cast<int32_t>(controls.size()));
  for (const ControlSpec& c : controls) w.Number(c.classIndex).Number(static_cast<int32_t>(c.pairs.size())).PairList(c.pairs);
  w.Number(static_cast<int32_t>(bindings.size()));
  for (const BindingRecord& b : bindings) {
    // Each argument follows its own end of the binding, so the order on the stream differs from
    // the order of the struct's members.
    w.Number(b.source).Text(b.sourceArgument).Number(b.target).Text(b.targetArgument).Number(b.binderClass);
    w.Text(b.sourcePart).Text(b.targetPart);
  }
  return w.Description();
}

}  // namespace uitest
