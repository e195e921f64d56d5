// The value types against their peers: the language array sort against
// std::sort, indexed reads and writes of a 2-D language array against a
// std::vector with manual indexing, and Collection key lookups against
// std::unordered_map.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "values/arrays/arrays.h"
#include "values/arrays/vector.h"
#include "values/variant/value_objects.h"

using namespace vx;

namespace {

// Times one workload on the runtime's own types and the same workload on a standard library peer,
// then hands both figures to bench::Report. Inputs come from a generator with a fixed seed or from
// loop indexes, so both sides and every run see the same data. After timing, each benchmark checks
// what the two sides produced and prints a MISMATCH line if it is wrong, but still reports the
// times. main returns 0 either way, so a mismatch shows only in the output.
std::vector<int32_t> RandomInts(int n, uint32_t modulus) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  uint32_t x = 2463534242u;
  for (auto& e : v) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The remainder is taken while x is still unsigned, so a modulus of 16 gives 0 to 15 and never
    // a negative number; 0 keeps all 32 bits, negative values included.
    e = modulus ? int32_t(x % modulus) : int32_t(x);
  }
  return v;
}

// Both sides copy the same input into place, then sort it.
void Sort(const char* name, uint32_t modulus) {
  const int n = 1000000;
  std::vector<int32_t> input = RandomInts(n, modulus);
  ArrayDescriptor* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, n - 1);
  RuntimeDirectWriteIntArray(a, n - 1, 0);
  double ours = bench::Time([&] {
    // Copying inside the timed body means a repeated run would sort the random input again, not an
    // already sorted array. It writes straight into the storage, so the array must already have
    // room for all n elements.
    std::memcpy(VectorData<int32_t>(a->vector), input.data(), input.size() * 4);
    RuntimeIntArraySort(a);
    bench::Keep(VectorData<int32_t>(a->vector)[n / 2]);
  });
  std::vector<int32_t> peer(input.size());
  double theirs = bench::Time([&] {
    std::memcpy(peer.data(), input.data(), input.size() * 4);
    std::sort(peer.begin(), peer.end());
    bench::Keep(peer[n / 2]);
  });
  // Equal integers are indistinguishable, so two correct sorts must agree byte for byte. The
  // comparison has to come before the array is disposed of.
  if (std::memcmp(peer.data(), VectorData<int32_t>(a->vector), input.size() * 4) != 0) std::printf("sort MISMATCH\n");
  RuntimeDisposeIntArray(a);
  bench::Report(name, ours, "std::sort", theirs);
}

// Writes every element of a 1000 x 1000 Integer array, then reads them all.
void TwoDimensional() {
  const int rows = 1000, cols = 1000;
  ArrayDescriptor* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, rows - 1);
  RuntimeArrayCreateAddIndex(a, 0, cols - 1);
  int64_t sumOurs = 0, sumPeer = 0;
  double ours = bench::Time([&] {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // The row goes in through the start call and the column through the write itself, so the
        // two calls must stay paired and in this order for each element.
        RuntimeArrayStartWriteAccess(a, r);
        RuntimeWriteIntArray(a, c, r ^ c);
      }
    }
    int64_t sum = 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        RuntimeArrayStartReadAccess(a, r);
        sum += RuntimeReadIntArray(a, c);
      }
    }
    sumOurs = sum;
  });
  RuntimeDisposeIntArray(a);
  std::vector<int32_t> v;
  double theirs = bench::Time([&] {
    v.assign(size_t(rows) * cols, 0);
    for (int r = 0; r < rows; ++r) {
      // Row-major position: row 2, column 5 is element 2 * 1000 + 5 = 2005.
      for (int c = 0; c < cols; ++c) v[size_t(r) * cols + size_t(c)] = r ^ c;
      bench::Keep(v[size_t(r) * cols]);
    }
    int64_t sum = 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) sum += v[size_t(r) * cols + size_t(c)];
      bench::Keep(sum);
    }
    sumPeer = sum;
  });
  if (sumOurs != sumPeer) std::printf("2-D MISMATCH\n");
  bench::Report("2-D array write+read 1000x1000", ours, "std::vector", theirs);
}

// 100,000 keyed items, every key looked up once.
void KeyedLookups() {
  const int n = 100000;
  InstallValueClasses();
  std::vector<RuntimeString*> keys;
  std::vector<std::string> peerKeys;
  for (int k = 0; k < n; ++k) {
    // 1000003 is prime and larger than n, so the keys are distinct yet not in numeric order: k =
    // 127 gives 1005713 % 1000003, which is "item5710". The product stays below 2^31 for every k
    // here.
    std::string s = "item" + std::to_string(k * 7919 % 1000003);
    keys.push_back(str::make(s.data(), int32_t(s.size())));
    peerKeys.push_back(s);
  }
  RuntimeObject* c = CreateInstance(FindClassC("Collection"));
  RuntimeObject* value = intToVariant(1);
  for (RuntimeString* k : keys) collectionAdd(c, value, k);
  std::unordered_map<std::string, RuntimeObject*> peer;
  // The map stores bare pointers and takes no reference, so value must stay alive until the peer's
  // lookups are done.
  for (const std::string& k : peerKeys) peer.emplace(k, value);
  int found = 0, peerFound = 0;
  double ours = bench::Time([&] {
    int f = 0;
    for (RuntimeString* k : keys) {
      RuntimeObject* v = collectionItem(c, k);
      f += v != nullptr;
      ReleaseObject(v);
    }
    found = f;
  });
  double theirs = bench::Time([&] {
    int f = 0;
    for (const std::string& k : peerKeys) {
      auto it = peer.find(k);
      if (it != peer.end()) {
        RetainObject(it->second);  // the same hand-over of a reference as ours
        ++f;
        ReleaseObject(it->second);
      }
    }
    peerFound = f;
  });
  if (found != n || peerFound != n) std::printf("lookup MISMATCH\n");
  ReleaseObject(c);
  ReleaseObject(value);
  for (RuntimeString* k : keys) str::release(k);
  bench::Report("Collection 100,000 key lookups", ours, "std::unordered_map", theirs);
}

}  // namespace

int main() {
  Sort("sort 1,000,000 integers", 0);
  // About 62,500 copies of each value, which shows how the sorts cope with many equal elements.
  Sort("sort 1,000,000 integers, 16 distinct", 16);
  TwoDimensional();
  KeyedLookups();
  return 0;
}
