// The Listbox instance layout after the 88 bytes of Control and RectControl.
// Compiled applications subclass it and place their own fields after these,
// so every offset is pinned.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/binding/receiver_list.h"
#include "runtime/objects/object_layout.h"
#include "ui/controls/classes/control_objects.h"
#include "ui/controls/list/list_rows.h"
#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

struct ListboxObject {
  ControlObject control;
  FontDescription font;          // 88: TextFont, TextSize, Bold, Italic, Underline
  uint8_t inChange;              // 100
  uint8_t hierarchical, enableDrag, hasHeading;  // 101
  uint8_t option;                // 104: read by the drawing, never set
  uint8_t useFocusRing;          // 105
  uint8_t pad[2];
  int32_t selectionType;         // 108: 0 single, 1 multiple
  int32_t columnCount;           // 112
  RuntimeString* columnWidths;   // 116
  int16_t widths[kListColumns];  // 120: computed
  uint8_t columnType[kListColumns];       // 248
  uint8_t columnAlignment[kListColumns];  // 312
  int16_t columnAlignmentOffset[kListColumns];  // 376
  int32_t lastIndex;             // 504
  RuntimeObject* dataSource;     // 508: nil while unbound
  RuntimeString* initialValue;   // 512: released once the pane used it
  int32_t headingIndex;          // 516: the initial HeadingIndex
  void* events;                  // 520: the pane's event relay
  ReceiverNode* gotFocusReceivers;   // 524: of its "gotFocusAction" parts
  ReceiverNode* lostFocusReceivers;  // 528: of its "lostFocusAction" parts
};
static_assert(sizeof(ListboxObject) == 532, "Listbox size");
static_assert(offsetof(ListboxObject, font) == 88, "Listbox: TextFont");
static_assert(offsetof(ListboxObject, inChange) == 100, "Listbox: change flag");
static_assert(offsetof(ListboxObject, hierarchical) == 101, "Listbox: Hierarchical");
static_assert(offsetof(ListboxObject, enableDrag) == 102, "Listbox: EnableDrag");
static_assert(offsetof(ListboxObject, hasHeading) == 103, "Listbox: HasHeading");
static_assert(offsetof(ListboxObject, option) == 104, "Listbox: option");
static_assert(offsetof(ListboxObject, useFocusRing) == 105, "Listbox: UseFocusRing");
static_assert(offsetof(ListboxObject, selectionType) == 108, "Listbox: SelectionType");
static_assert(offsetof(ListboxObject, columnCount) == 112, "Listbox: ColumnCount");
static_assert(offsetof(ListboxObject, columnWidths) == 116, "Listbox: ColumnWidths");
static_assert(offsetof(ListboxObject, widths) == 120, "Listbox: computed widths");
static_assert(offsetof(ListboxObject, columnType) == 248, "Listbox: ColumnType");
static_assert(offsetof(ListboxObject, columnAlignment) == 312, "Listbox: ColumnAlignment");
static_assert(offsetof(ListboxObject, columnAlignmentOffset) == 376, "Listbox: ColumnAlignmentOffset");
static_assert(offsetof(ListboxObject, lastIndex) == 504, "Listbox: LastIndex");
static_assert(offsetof(ListboxObject, dataSource) == 508, "Listbox: data source");
static_assert(offsetof(ListboxObject, initialValue) == 512, "Listbox: InitialValue");
static_assert(offsetof(ListboxObject, headingIndex) == 516, "Listbox: HeadingIndex");
static_assert(offsetof(ListboxObject, events) == 520, "Listbox: events");
static_assert(offsetof(ListboxObject, gotFocusReceivers) == 524, "Listbox: got-focus receivers");
static_assert(offsetof(ListboxObject, lostFocusReceivers) == 528, "Listbox: lost-focus receivers");

}  // namespace ui
}  // namespace vx
