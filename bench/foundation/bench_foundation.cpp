// The foundation against its peers: the small-block allocator against malloc,
// runtime strings against std::string, and the stream encodings against a plain
// buffered write.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/bytestream/stream_codec.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "bench/bench.h"

using namespace vx;

namespace {

// A mix of 8-252-byte blocks, kept live in a ring so frees are interleaved.
std::vector<int32_t> Sizes(int n) {
  std::vector<int32_t> sizes(static_cast<size_t>(n));
  uint32_t x = 12345;
  for (auto& s : sizes) {
    x = x * 1103515245u + 12345u;
    s = 8 + static_cast<int32_t>((x >> 8) % 245);
  }
  return sizes;
}

void Allocator() {
  const int kOps = 2000000, kRing = 512;
  std::vector<int32_t> sizes = Sizes(kOps);
  std::vector<void*> ring(kRing, nullptr);
  std::vector<int32_t> ringSize(kRing, 0);
  double ours = bench::Time([&] {
    for (int i = 0; i < kOps; ++i) {
      int k = i % kRing;
      SmallFree(ring[k], ringSize[k]);
      ring[k] = SmallAllocate(sizes[i], false);
      ringSize[k] = sizes[i];
    }
  });
  for (int k = 0; k < kRing; ++k) SmallFree(ring[k], ringSize[k]), ring[k] = nullptr;
  double peer = bench::Time([&] {
    for (int i = 0; i < kOps; ++i) {
      int k = i % kRing;
      std::free(ring[k]);
      ring[k] = std::malloc(static_cast<size_t>(sizes[i]));
      bench::Keep(ring[k]);
    }
  });
  for (void*& p : ring) std::free(p), p = nullptr;
  bench::Report("small-block allocate/free 8-252 bytes x2M", ours, "malloc/free", peer);
}

// Joins pairs of words into a new string and drops it. Both sides must
// allocate for the long words (std::string keeps up to 15 bytes inline on
// this target, so every join of two long words is past its inline buffer);
// the short words are a case of their own, labelled as such.
double ConcatOurs(const std::vector<RuntimeString*>& rs, int ops) {
  size_t n = rs.size();
  return bench::Time([&] {
    for (int i = 0; i < ops; ++i) {
      RuntimeString* r = str::concatenate(rs[size_t(i) % n], rs[size_t(i + 1) % n]);
      bench::Keep(r);
      str::release(r);
    }
  });
}
double ConcatPeer(const std::vector<std::string>& ss, int ops) {
  size_t n = ss.size();
  return bench::Time([&] {
    for (int i = 0; i < ops; ++i) {
      std::string r = ss[size_t(i) % n] + ss[size_t(i + 1) % n];
      bench::Keep(r);
    }
  });
}

void Strings() {
  const int kOps = 1000000;
  const std::vector<std::vector<const char*>> cases = {
      {"alphabetical", "Beta-carotene", "gamma delta", "epsilon zeta eta theta", "iota kappa lambda"},
      {"alpha", "Beta", "gamma", "delta", "iota"},
  };
  const char* labels[] = {"string concatenate (results past 15 bytes)", "string concatenate short (both inline)"};
  std::vector<RuntimeString*> rs;
  for (size_t c = 0; c < cases.size(); ++c) {
    std::vector<RuntimeString*> ours;
    std::vector<std::string> peers;
    for (const char* w : cases[c]) ours.push_back(str::makeC(w)), peers.push_back(w);
    bench::Report(labels[c], ConcatOurs(ours, kOps), "std::string", ConcatPeer(peers, kOps));
    for (RuntimeString* r : ours) rs.push_back(r);
  }

  std::string longText(200, 'x');
  RuntimeString* lr = str::make(longText.data(), 200);
  double ours = bench::Time([&] {
    for (int i = 0; i < kOps; ++i) {
      RuntimeString* r = str::mid(lr, i % 150, 40);
      bench::Keep(r);
      str::release(r);
    }
  });
  double peer = bench::Time([&] {
    for (int i = 0; i < kOps; ++i) {
      std::string r = longText.substr(static_cast<size_t>(i % 150), 40);
      bench::Keep(r);
    }
  });
  bench::Report("string mid 40 of 200", ours, "std::string", peer);
  str::release(lr);

  // Folded comparison of names against a case-folding std::string comparison.
  auto peerFold = [](const std::string& a, const std::string& b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      unsigned char x = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(a[i])));
      unsigned char y = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(b[i])));
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  };
  std::vector<std::string> names = {"RuntimeNewObject", "runtimenewobject", "RuntimeNewObjectX",
                                    "windowTitleGetter", "WINDOWTITLEGETTER"};
  std::vector<RuntimeString*> rnames;
  for (auto& n : names) rnames.push_back(str::makeC(n.c_str()));
  int sink = 0;
  ours = bench::Time([&] {
    for (int i = 0; i < kOps * 4; ++i) sink += str::compareFolded(rnames[i % 5], rnames[(i + 1) % 5]);
  });
  peer = bench::Time([&] {
    for (int i = 0; i < kOps * 4; ++i) sink += peerFold(names[i % 5], names[(i + 1) % 5]);
  });
  bench::Keep(sink);
  bench::Report("string compare folded", ours, "std::string toupper", peer);
  for (auto* r : rs) str::release(r);
  for (auto* r : rnames) str::release(r);
}

// Writes n compact integers and n counted strings; the peer appends the same
// bytes to a plain growing buffer (or a stdio FILE for the file case).
void Streams() {
  const int kN = 200000;
  RuntimeString* word = str::makeC("counted string payload");
  std::vector<uint8_t> expected;
  double ours = bench::Time([&] {
    MemoryStream m;
    for (int i = 0; i < kN; ++i) {
      WriteCompact(m, i * 37 - 1000000);
      WriteCountedString(m, word);
    }
    bench::Keep(m);
  });
  double peer = bench::Time([&] {
    std::vector<uint8_t> buf;
    for (int i = 0; i < kN; ++i) {
      uint8_t b[5];
      int n = EncodeCompact(i * 37 - 1000000, b);
      buf.insert(buf.end(), b, b + n);
      buf.push_back(22);
      const char* t = str::text(word);
      buf.insert(buf.end(), t, t + 22);
    }
    bench::Keep(buf);
  });
  bench::Report("MemoryStream compact+counted write", ours, "vector append", peer);

  // FileStream has no buffering: each encoding is its own system call. The
  // peer is stdio's buffered write of the same bytes.
  const int kFileN = 20000;
  ours = bench::Time([&] {
    FileStream* f = FileStream::CreateTemporary();
    for (int i = 0; i < kFileN; ++i) {
      WriteCompact(*f, i);
      WriteCountedString(*f, word);
    }
    delete f;
  }, 3);
  peer = bench::Time([&] {
    FILE* f = std::tmpfile();
    for (int i = 0; i < kFileN; ++i) {
      uint8_t b[5];
      std::fwrite(b, 1, static_cast<size_t>(EncodeCompact(i, b)), f);
      std::fputc(22, f);
      std::fwrite(str::text(word), 1, 22, f);
    }
    std::fclose(f);
  }, 3);
  bench::Report("FileStream compact+counted write (unbuffered)", ours, "stdio buffered", peer);
  str::release(word);
}

}  // namespace

int main() {
  Allocator();
  Strings();
  Streams();
  return 0;
}
