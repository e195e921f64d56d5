// Runs a fuzz target without libFuzzer, in the sanitized host build: every seed
// of the corpus folder, then a fixed number of deterministic mutations of each
// (byte flips, truncations, insertions, splices), so that every test run
// exercises the parser on damaged input.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
// A file that cannot be opened gives an empty vector, so it still counts as a seed and runs as
// empty input.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  return bytes;
}

// Xorshift state: it must never be zero, since zero would only produce zeros. The fixed start
// repeats the same numbers on each run, but which seed gets them depends on the order readdir
// returns.
uint32_t gState = 2463534242u;
uint32_t Next() {
  gState ^= gState << 13;
  gState ^= gState >> 17;
  gState ^= gState << 5;
  return gState;
}

// Changes b in place. Only the insertion case can grow an empty b; the others leave it empty.
void Mutate(std::vector<uint8_t>& b, const std::vector<uint8_t>& other) {
  switch (Next() % 6) {
    case 0:
      if (!b.empty()) b[Next() % b.size()] ^= static_cast<uint8_t>(1u << (Next() % 8));
      break;
    case 1:
      if (!b.empty()) b[Next() % b.size()] = static_cast<uint8_t>(Next());
      break;
    case 2:
      if (!b.empty()) b.resize(Next() % b.size());
      break;
    case 3: {
      size_t at = b.empty() ? 0 : Next() % b.size();
      b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(Next()));
      break;
    }
    case 4:  // an interesting word: 0, -1, or a large length
      if (b.size() >= 4) {
        static const uint32_t words[] = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x10000u};
        uint32_t w = words[Next() % 5];
        // Subtracting 3 keeps all four bytes inside b: with 4 bytes, at can only be 0.
        size_t at = Next() % (b.size() - 3);
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(w >> (8 * i));
      }
      break;
    default:
      if (!other.empty() && !b.empty()) {
        // Keeps b before at and appends other's tail: at 4 with from 6 of 8 gives 4 + 2 = 6 bytes.
        size_t at = Next() % b.size(), from = Next() % other.size();
        b.resize(at);
        b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
      }
      break;
  }
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  for (int i = 1; i < argc; ++i) {
    if (DIR* d = opendir(argv[i])) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') seeds.push_back(ReadFile(std::string(argv[i]) + "/" + e->d_name));
      closedir(d);
    }
  }
  // The empty seed keeps seeds.size() above zero for the modulo below, even without folders.
  seeds.push_back({});
  const char* env = std::getenv("VX_FUZZ_MUTATIONS");
  // Text that is not a number gives 0, so only the unmodified seeds run.
  int mutations = env ? std::atoi(env) : 300;
  size_t runs = 0;
  for (const auto& seed : seeds) {
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    ++runs;
    for (int m = 0; m < mutations; ++m) {
      std::vector<uint8_t> b = seed;
      int rounds = 1 + static_cast<int>(Next() % 4);
      for (int r = 0; r < rounds; ++r) Mutate(b, seeds[Next() % seeds.size()]);
      LLVMFuzzerTestOneInput(b.data(), b.size());
      ++runs;
    }
  }
  // Reached only if no input ended the process. Two files plus the empty seed at 300 mutations
  // make 3 * 301 = 903 inputs.
  std::printf("%zu inputs from %zu seeds: no crash\n", runs, seeds.size());
  return 0;
}
