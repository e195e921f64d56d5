// Polygon points read from a language Integer array.
#include "graphics/shapes/polygon_points.h"

#include "base/memory/memory.h"
#include "graphics/shapes/int_array_reader.h"

namespace vx {

namespace {
int32_t ElementOr0(const IntArrayView& v, int32_t i) { return i < v.storedCount ? v.stored[i] : 0; }
}  // namespace

bool PolygonPointsOf(const void* array, PolygonPoints* out) {
  *out = PolygonPoints{nullptr, 0, -1};
  IntArrayView v;
  if (!ViewIntArray(array, &v)) return false;
  out->lastIndex = v.upperBound;
  int32_t declared = v.upperBound >= 2 ? v.upperBound / 2 : 0;  // points of elements 1 ... last
  // The points that touch a stored element, plus one (0, 0) for the rest.
  int32_t touching = v.storedCount / 2;
  int32_t count = declared > touching ? touching + 1 : declared;
  if (count == 0) return true;
  out->points = static_cast<Point32*>(MemAllocate(size_t(count) * sizeof(Point32), true));
  if (out->points == nullptr) return false;
  for (int32_t k = 0; k < count; ++k) {
    out->points[k] = Point32{ElementOr0(v, 2 * k + 1), ElementOr0(v, 2 * k + 2)};
  }
  out->count = count;
  return true;
}

void FreePolygonPoints(PolygonPoints* p) {
  if (p->points) MemFree(p->points);
  *p = PolygonPoints{nullptr, 0, -1};
}

}  // namespace vx
