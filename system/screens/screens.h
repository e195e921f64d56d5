// Screen objects describing the monitors, built on first request and
// forgotten when the display configuration changes.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

struct ScreenObject {
  RuntimeObject header;
  int32_t left, top, width, height, depth;
};
static_assert(sizeof(ScreenObject) == 44, "Screen instance size");

void ForgetScreens();

}  // namespace vx

extern "C" {
int32_t getScreenCount();
RuntimeObject* getScreen(int32_t index);
int32_t screenLeftGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenTopGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenWidthGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenHeightGetter(RuntimeObject* screen, int32_t parameter);
int32_t screenDepthGetter(RuntimeObject* screen, int32_t parameter);
}
