// Every property accessor the entry-point table binds takes what compiled code
// passes: (object, parameter) for a getter, (object, parameter, value) for a
// setter. The shapes come from the table's prototypes, which every runtime
// source is compiled against, so a routine declared in another shape fails
// here by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "runtime/entry/routine_prototypes.h"

namespace accessor_probe {

// What a call resolves to when no declaration of that name accepts it.
struct NoMatch {};

// Stands for an argument of any type (a value of the property's type).
struct AnyValue {
  template <typename T>
  operator T() const;
};

// One fallback per name of the table: a call picks it only when no real
// declaration takes those arguments (or none is declared at all).
#define VX_FAMILY(title)
#define VX_BUILT(name, ...) NoMatch name(...);
#define VX_MISSING(name) NoMatch name(...);
#include "runtime/entry/entry_points.def"
#undef VX_FAMILY
#undef VX_BUILT
#undef VX_MISSING

}  // namespace accessor_probe

using namespace accessor_probe;

namespace {

template <typename R>
constexpr bool Accepted() {
  return !std::is_same<R, NoMatch>::value;
}

struct Shape {
  const char* name;
  bool built;
  bool getterShape;  // takes (RuntimeObject*, int32_t)
  bool setterShape;  // takes (RuntimeObject*, int32_t, value)
  bool declared;     // some declaration takes 1 to 10 arguments
};

RuntimeObject* const kObject = nullptr;
const int32_t kParameter = 0;
const AnyValue kAny{};

#define VX_ANY_ARITY(name)                                                                          \
  (Accepted<decltype(name(kAny))>() ||                             \
   Accepted<decltype(name(kAny, kAny))>() || Accepted<decltype(name(kAny, kAny, kAny))>() ||        \
   Accepted<decltype(name(kAny, kAny, kAny, kAny))>() ||                                           \
   Accepted<decltype(name(kAny, kAny, kAny, kAny, kAny))>() ||                                     \
   Accepted<decltype(name(kAny, kAny, kAny, kAny, kAny, kAny))>() ||                               \
   Accepted<decltype(name(kAny, kAny, kAny, kAny, kAny, kAny, kAny))>() ||                         \
   Accepted<decltype(name(kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny))>() ||                   \
   Accepted<decltype(name(kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny))>() ||             \
   Accepted<decltype(name(kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny))>())
#define VX_SHAPE(name, isBuilt)                                                                     \
  {#name, isBuilt, Accepted<decltype(name(kObject, kParameter))>(),                               \
   Accepted<decltype(name(kObject, kParameter, kAny))>(), VX_ANY_ARITY(name)},

#define VX_FAMILY(title)
#define VX_BUILT(name, ...) VX_SHAPE(name, true)
#define VX_MISSING(name) VX_SHAPE(name, false)
const Shape kShapes[] = {
#include "runtime/entry/entry_points.def"
};
#undef VX_FAMILY
#undef VX_BUILT
#undef VX_MISSING

bool EndsWith(const char* name, const char* suffix) {
  size_t n = std::strlen(name), k = std::strlen(suffix);
  return n >= k && std::strcmp(name + n - k, suffix) == 0;
}

// Pixel is indexed by the point: the drawing entries take (graphics, x, y)
// and (graphics, x, y, colour), as the image calls them.
bool IndexedByPoint(const char* name) {
  return std::strcmp(name, "graphicsPixelGetter") == 0 || std::strcmp(name, "graphicsPixelSetter") == 0;
}

TEST(AccessorShapes, EveryBuiltAccessorTakesObjectParameterAndValue) {
  for (const Shape& s : kShapes) {
    if (!s.built || IndexedByPoint(s.name)) continue;
    bool getter = EndsWith(s.name, "Getter"), setter = EndsWith(s.name, "Setter");
    if (!getter && !setter) continue;
    EXPECT_TRUE(s.declared) << s.name
                            << " has no prototype in the table";
    if (!s.declared) continue;
    if (getter) {
      EXPECT_TRUE(s.getterShape) << s.name << " does not take (object, parameter)";
    } else {
      EXPECT_TRUE(s.setterShape) << s.name << " does not take (object, parameter, value)";
    }
  }
}

}  // namespace

// The probe itself: it tells the rule's shape from another.
extern "C" int32_t probeGoodGetter(RuntimeObject*, int32_t);
extern "C" int32_t probeBadGetter(RuntimeObject*);
extern "C" void probeGoodSetter(RuntimeObject*, int32_t, RuntimeString*);
extern "C" void probeBadSetter(RuntimeObject*, uint32_t);
namespace accessor_probe {
NoMatch probeGoodGetter(...);
NoMatch probeBadGetter(...);
NoMatch probeGoodSetter(...);
NoMatch probeBadSetter(...);
}  // namespace accessor_probe

namespace {

TEST(AccessorShapes, TheProbeTellsTheShapes) {
  EXPECT_TRUE(Accepted<decltype(probeGoodGetter(kObject, kParameter))>());
  EXPECT_FALSE(Accepted<decltype(probeBadGetter(kObject, kParameter))>());
  EXPECT_TRUE(Accepted<decltype(probeGoodSetter(kObject, kParameter, kAny))>());
  EXPECT_FALSE(Accepted<decltype(probeBadSetter(kObject, kParameter, kAny))>());
}

}  // namespace
