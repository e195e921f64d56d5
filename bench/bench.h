// The benchmarks' common harness. Each figure is printed as
//   bench <build> <name>: ours <time>, <peer> <time>, ratio <peer time / our time>
// so a ratio above 1 means the runtime is faster than its peer. <build> is
// "win32" for the product under Wine (the figures users get) and "host" for
// the Linux -m32 build.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>

namespace bench {

// Seconds for the best of `runs` runs of fn (the best run is the least disturbed).
inline double Time(const std::function<void()>& fn, int runs = 5) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
  }
  return best;
}

inline void FormatTime(double s, char* out, size_t size) {
  if (s < 1e-3) std::snprintf(out, size, "%.1f us", s * 1e6);
  else if (s < 1) std::snprintf(out, size, "%.2f ms", s * 1e3);
  else std::snprintf(out, size, "%.3f s", s);
}

#if VX_WIN32
constexpr const char* kBuild = "win32";
#else
constexpr const char* kBuild = "host";
#endif

inline void Report(const char* name, double ours, const char* peer, double theirs) {
  char a[32], b[32];
  FormatTime(ours, a, sizeof a);
  FormatTime(theirs, b, sizeof b);
  std::printf("bench %s %s: ours %s, %s %s, ratio %.2f\n", kBuild, name, a, peer, b, ours > 0 ? theirs / ours : 0.0);
  std::fflush(stdout);
}

// Keeps the optimiser from dropping work whose result is otherwise unused.
template <class T>
inline void Keep(const T& v) {
  asm volatile("" : : "g"(&v) : "memory");
}

}  // namespace bench
