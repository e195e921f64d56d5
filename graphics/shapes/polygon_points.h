// The points of a polygon from an Integer array: x1 = element 1, y1 = element
// 2, x2 = element 3 ... up to the last index; element 0 and a trailing lone x
// are ignored. Unwritten elements read as 0.
#pragma once
#include <cstdint>

#include "graphics/shapes/shape_geometry.h"

namespace vx {

struct PolygonPoints {
  Point32* points;  // nil when count is 0; release with FreePolygonPoints
  int32_t count;
  int32_t lastIndex;  // the array's last index (-1 for a nil array)
};

// The points of the array. The points past the stored elements are all (0, 0),
// so however large the declared bound, they are given as one point: repeating
// it would draw and fill nothing more. False (no points) for an array that is
// not a one-dimensional Integer array, or when memory runs out.
bool PolygonPointsOf(const void* array, PolygonPoints* out);
void FreePolygonPoints(PolygonPoints* p);

}  // namespace vx
