// Polygon points from Integer arrays: element 0 skipped, a lone trailing x
// ignored, unwritten elements read as 0, nothing read past what is stored.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/shapes/polygon_points.h"
#include "tests/graphics/int_array_fixture.h"
#include "values/arrays/arrays.h"

namespace {

using vxtest::IntArrayFixture;

// Turns an array into points and copies them to a vector, so that a test can compare the whole
// result at once. A refused array and one without a complete pair both come out as an empty list.
// The points are freed after copying, on either path. The fixture takes the upper bound first and
// the stored elements second, and much of what follows is about the two disagreeing.
std::vector<std::pair<int32_t, int32_t>> PointsOf(IntArrayFixture& a, int32_t* lastIndex = nullptr) {
  vx::PolygonPoints p;
  std::vector<std::pair<int32_t, int32_t>> out;
  if (vx::PolygonPointsOf(a.array(), &p)) {
    for (int32_t k = 0; k < p.count; ++k) out.emplace_back(p.points[k].x, p.points[k].y);
  }
  if (lastIndex) *lastIndex = p.lastIndex;
  vx::FreePolygonPoints(&p);
  return out;
}

using Points = std::vector<std::pair<int32_t, int32_t>>;

TEST(PolygonPoints, PairsStartAtElementOne) {
  IntArrayFixture a(6, {99, 1, 2, 3, 4, 5, 6});
  int32_t last = 0;
  EXPECT_EQ(PointsOf(a, &last), (Points{{1, 2}, {3, 4}, {5, 6}}));
  // The bound is reported as well, not the number of points.
  EXPECT_EQ(last, 6);
}

TEST(PolygonPoints, TrailingLoneXIsIgnored) {
  // Elements 1 to 4 make two pairs; element 5 has no y.
  IntArrayFixture a(5, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(PointsOf(a), (Points{{1, 2}, {3, 4}}));
}

TEST(PolygonPoints, ShortArraysGiveWhatTheyHave) {
  IntArrayFixture empty(-1, {});
  IntArrayFixture onlyZero(0, {7});
  // One element after element 0 is an x without a y, so there is no point yet.
  IntArrayFixture lastIndexOne(1, {0, 5});
  IntArrayFixture onePoint(2, {0, 5, 6});
  EXPECT_EQ(PointsOf(empty), Points{});
  EXPECT_EQ(PointsOf(onlyZero), Points{});
  EXPECT_EQ(PointsOf(lastIndexOne), Points{});
  EXPECT_EQ(PointsOf(onePoint), (Points{{5, 6}}));
}

// Elements never written are not stored: they read as 0, however far the
// bound goes, and the points past the stored part collapse into one (0, 0).
TEST(PolygonPoints, UnwrittenElementsReadAsZeroWithoutReadingPastTheVector) {
  // The bound allows four pairs. The second has only its x stored, giving (30, 0), and the last
  // two become a single (0, 0).
  IntArrayFixture partial(8, {0, 10, 20, 30});
  EXPECT_EQ(PointsOf(partial), (Points{{10, 20}, {30, 0}, {0, 0}}));
  IntArrayFixture nothingStored(6, {});
  EXPECT_EQ(PointsOf(nothingStored), (Points{{0, 0}}));
  // With a bound of two billion, the result must depend on the three stored elements, not on the
  // bound.
  IntArrayFixture huge(2000000000, {0, 1, 2});
  EXPECT_EQ(PointsOf(huge), (Points{{1, 2}, {0, 0}}));
}

TEST(PolygonPoints, StoredElementsBeyondTheBoundAreNotRead) {
  IntArrayFixture a(4, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(PointsOf(a), (Points{{1, 2}, {3, 4}}));
}

TEST(PolygonPoints, AVectorClaimingMoreThanItsBlockIsReadOnlyAsFarAsTheBlock) {
  IntArrayFixture a(10, {0, 1, 2, 3, 4});
  // The vector now says 11 elements, which fits the bound of 10, but its block holds five. Reading
  // must stop after element 4.
  a.ClaimCount(11);
  EXPECT_EQ(PointsOf(a), (Points{{1, 2}, {3, 4}, {0, 0}}));
}

TEST(PolygonPoints, ArraysThatAreNotIntegerListsGiveNoPoints) {
  // Both arrays store the same values as a good one, so the refusal can only rest on the number of
  // dimensions or the element size.
  IntArrayFixture twoDimensions(4, {0, 1, 2, 3, 4}, 2);
  IntArrayFixture doubles(4, {0, 1, 2, 3, 4}, 1, 8);
  EXPECT_EQ(PointsOf(twoDimensions), Points{});
  EXPECT_EQ(PointsOf(doubles), Points{});
  vx::PolygonPoints p;
  EXPECT_FALSE(vx::PolygonPointsOf(nullptr, &p));
  // A refusal leaves the count at 0, so a loop over the points does nothing.
  EXPECT_EQ(p.count, 0);
}

// Arrays made and written by the array routines, as compiled code makes them.
TEST(PolygonPoints, ReadsArraysTheArrayRoutinesBuilt) {
  ArrayDescriptor* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, 6);
  for (int32_t i = 1; i <= 4; ++i) RuntimeDirectWriteIntArray(a, i, 10 * i);
  vx::PolygonPoints p;
  ASSERT_TRUE(vx::PolygonPointsOf(a, &p));
  // Checked with ASSERT because points[2] is read below.
  ASSERT_EQ(p.count, 3);
  EXPECT_EQ(p.points[0].x, 10);
  EXPECT_EQ(p.points[0].y, 20);
  EXPECT_EQ(p.points[1].x, 30);
  EXPECT_EQ(p.points[1].y, 40);
  EXPECT_EQ(p.points[2].x, 0);  // elements 5 and 6 never written
  EXPECT_EQ(p.lastIndex, 6);
  // Freed before p is used again for the grid.
  vx::FreePolygonPoints(&p);
  RuntimeDisposeIntArray(a);

  ArrayDescriptor* grid = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(grid, 0, 4);
  // A second index adds a dimension, which makes the array unfit for points.
  RuntimeArrayCreateAddIndex(grid, 0, 4);
  EXPECT_FALSE(vx::PolygonPointsOf(grid, &p));
  RuntimeDisposeIntArray(grid);
}

}  // namespace
