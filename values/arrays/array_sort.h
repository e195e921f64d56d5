// The one sort of every array element type, over an index range [lo, hi],
// given `ops` (a small handle taken by value) with less(i, j), a strict weak
// order on elements i and j, and swap(i, j). The context travels in `ops`, so
// sorts on several threads do not meet. Numeric callers may supply their own
// PartitionRange for their ops type (found by argument-dependent lookup).
//
// A whole range of up to five elements gets a selection sort; a larger one a
// Hoare partition around the median of three, whose scans stop at elements
// equal to the pivot, so input with few distinct values splits evenly and
// stays O(n log n). Pieces of a partition of up to 16 elements are finished
// with an insertion sort. Pending ranges wait on a fixed stack (the smaller
// side is sorted first, so it never holds more than 32); a range that keeps
// splitting badly is finished with a heap sort. Equal elements end in no
// defined order among themselves.
#pragma once
#include <cstdint>

namespace vx {

template <typename Ops>
void SelectionSortRange(Ops ops, int32_t lo, int32_t hi) {
  for (int32_t end = hi; end > lo; --end) {
    int32_t m = lo;
    for (int32_t k = lo + 1; k <= end; ++k) {
      if (!ops.less(k, m)) m = k;  // the last of equal maxima, so equal runs keep their order
    }
    ops.swap(m, end);
  }
}

template <typename Ops>
void InsertionSortRange(Ops ops, int32_t lo, int32_t hi) {
  for (int32_t k = lo + 1; k <= hi; ++k) {
    for (int32_t j = k; j > lo && ops.less(j, j - 1); --j) ops.swap(j, j - 1);
  }
}

template <typename Ops>
void HeapSortRange(Ops ops, int32_t lo, int32_t hi) {
  int32_t n = hi - lo + 1;
  auto sift = [&](int32_t root, int32_t size) {
    for (;;) {
      int32_t child = 2 * root + 1;
      if (child >= size) return;
      if (child + 1 < size && ops.less(lo + child, lo + child + 1)) ++child;
      if (!ops.less(lo + root, lo + child)) return;
      ops.swap(lo + root, lo + child);
      root = child;
    }
  };
  for (int32_t start = n / 2 - 1; start >= 0; --start) sift(start, n);
  for (int32_t end = n - 1; end > 0; --end) {
    ops.swap(lo, lo + end);
    sift(0, end);
  }
}

// Partitions [lo, hi] (at least six elements) around the median of three and
// answers where the pivot ends: no element before it is greater, none after
// it less. Kept out of line so its scans get the registers to themselves.
template <typename Ops>
__attribute__((noinline)) int32_t PartitionRange(Ops ops, int32_t lo, int32_t hi) {
  int32_t mid = lo + (hi - lo) / 2;
  if (ops.less(mid, lo)) ops.swap(mid, lo);
  if (ops.less(hi, mid)) {
    ops.swap(hi, mid);
    if (ops.less(mid, lo)) ops.swap(mid, lo);
  }
  ops.swap(lo, mid);  // the median is the pivot, at lo; element hi is not less
  int32_t i = lo;
  int32_t j = hi + 1;
  for (;;) {
    do {
      ++i;
    } while (ops.less(i, lo));  // element hi, then each swapped-in one, stops it
    do {
      --j;
    } while (ops.less(lo, j));
    if (i >= j) break;
    ops.swap(i, j);
  }
  ops.swap(lo, j);
  return j;
}

template <typename Ops>
void SortRange(Ops ops, int32_t lo, int32_t hi) {
  struct Pending {
    int32_t lo, hi, depth;
  };
  Pending stack[40];
  int32_t top = 0;
  int32_t depth = 0;
  for (int32_t n = hi - lo + 1; n > 1; n >>= 1) depth += 2;
  if (hi - lo < 5) {
    if (hi > lo) SelectionSortRange(ops, lo, hi);
    return;
  }
  int32_t split = 5;  // the whole range is partitioned from six elements on
  for (;;) {
    while (hi - lo >= split) {
      split = 16;
      if (depth-- == 0) {
        HeapSortRange(ops, lo, hi);
        lo = hi;
        break;
      }
      int32_t j = PartitionRange(ops, lo, hi);
      if (j - lo < hi - j) {
        stack[top++] = {j + 1, hi, depth};
        hi = j - 1;
      } else {
        stack[top++] = {lo, j - 1, depth};
        lo = j + 1;
      }
    }
    if (hi > lo) InsertionSortRange(ops, lo, hi);
    if (top == 0) return;
    --top;
    lo = stack[top].lo;
    hi = stack[top].hi;
    depth = stack[top].depth;
  }
}

}  // namespace vx
