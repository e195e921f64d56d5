// Randomized sequences of array operations checked against a plain model,
// run under the sanitizers in the host build.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "values/arrays/arrays.h"

namespace {

// Each round applies the same random operation to a runtime array and to a std::vector, then
// compares the upper bound and one random element. Every element is compared only at the end of a
// round. The fixed seed makes a reported round and step repeatable.
TEST(ArrayModel, OneDimensionalIntegerArrayFollowsTheModel) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 20; ++round) {
    std::vector<int32_t> model(size_t(rng() % 40));
    ArrayDescriptor* a = RuntimeCreateArray();
    // The bound is inclusive, so a model of 0 elements gives -1, the empty array.
    RuntimeArrayCreateAddIndex(a, 0, int32_t(model.size()) - 1);
    for (int step = 0; step < 400; ++step) {
      int32_t n = int32_t(model.size());
      int32_t value = int32_t(rng() % 50) - 25;
      switch (rng() % 8) {
        case 0:
        case 1:
          // An empty array has no index to pick, and a remainder by zero would be undefined, so
          // the step does nothing.
          if (n) {
            int32_t i = int32_t(rng() % uint32_t(n));
            RuntimeDirectWriteIntArray(a, i, value);
            model[size_t(i)] = value;
          }
          break;
        case 2:
          RuntimeIntArrayAppend(a, value);
          model.push_back(value);
          break;
        case 3:
          if (n) {
            int32_t i = int32_t(rng() % uint32_t(n));
            RuntimeIntArrayInsert(a, i, value);
            model.insert(model.begin() + i, value);
          }
          break;
        case 4:
          if (n) {
            int32_t i = int32_t(rng() % uint32_t(n));
            RuntimeIntArrayRemove(a, i);
            model.erase(model.begin() + i);
          }
          break;
        case 5: {
          // The bound runs from -1 to 58, so this can also empty the array. Grown elements must
          // read 0, which resize supplies on the model's side.
          int32_t upper = int32_t(rng() % 60) - 1;
          RuntimeRedimIntArrayLevel(a, 0, upper);
          model.resize(size_t(upper + 1), 0);
          break;
        }
        case 6:
          if (rng() % 4 == 0) {
            RuntimeIntArraySort(a);
            std::sort(model.begin(), model.end());
          }
          break;
        default:
          break;
      }
      ASSERT_EQ(RuntimeUBound(a), int32_t(model.size()) - 1) << "round " << round << " step " << step;
      if (!model.empty()) {
        int32_t i = int32_t(rng() % model.size());
        ASSERT_EQ(RuntimeDirectReadIntArray(a, i), model[size_t(i)]) << "round " << round << " step " << step;
      }
    }
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(RuntimeDirectReadIntArray(a, int32_t(i)), model[i]);
    RuntimeDisposeIntArray(a);
  }
}

TEST(ArrayModel, ThreeDimensionalWritesAndReadsFollowTheModel) {
  std::mt19937 rng(777);
  const int32_t up[3] = {6, 9, 4};
  ArrayDescriptor* a = RuntimeCreateArray();
  for (int32_t u : up) RuntimeArrayCreateAddIndex(a, 0, u);
  std::map<std::vector<int32_t>, int32_t> model;
  for (int step = 0; step < 3000; ++step) {
    // The remainders are the inclusive bounds plus one, so the indices cover all 7 * 10 * 5 = 350
    // elements and never leave them.
    std::vector<int32_t> at = {int32_t(rng() % 7), int32_t(rng() % 10), int32_t(rng() % 5)};
    if (rng() % 3 == 0) {
      int32_t value = int32_t(rng());
      RuntimeArrayStartWriteAccess(a, at[0]);
      RuntimeArrayAddWriteIndex(a, at[1]);
      RuntimeWriteIntArray(a, at[2], value);
      model[at] = value;
    } else {
      RuntimeArrayStartReadAccess(a, at[0]);
      RuntimeArrayAddReadIndex(a, at[1]);
      auto it = model.find(at);
      // A key missing from the map was never written or has been cut away, and both must read as
      // 0.
      ASSERT_EQ(RuntimeReadIntArray(a, at[2]), it == model.end() ? 0 : it->second) << step;
    }
    if (step % 1000 == 999) {
      // Cut the middle dimension to 5 and let it grow back.
      RuntimeRedimIntArrayLevel(a, 1, 4);
      RuntimeRedimIntArrayLevel(a, 1, 9);
      // The model drops every key whose middle index is above 4, so growing back to 9 must not
      // bring old values back. erase returns the next iterator, which keeps the loop valid.
      for (auto it = model.begin(); it != model.end();) it = it->first[1] > 4 ? model.erase(it) : std::next(it);
    }
  }
  RuntimeDisposeIntArray(a);
}

}  // namespace
