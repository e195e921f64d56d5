// The Slider and ScrollBar classes: one accessor pair for their five numbers
// and LiveScroll (the parameter is the field's offset), and ValueChanged.
#include "runtime/objects/objects.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/controls/range/range_panes.h"
#include "ui/dispatch/fire.h"

namespace vx {
namespace ui {

namespace {
// Implements two scrolling controls on one object layout, with the same accessors, constructor and
// destructor; only the pane class and the event table differ. While a pane exists it is the
// authority for minimum, value and maximum, whereas the steps and LiveScroll are read from the
// object. Setters write to both sides. Changes reported by the pane come back through the relay to
// Reported, which updates the object and then fires ValueChanged.
EventTableEntry gSliderEvents[] = {{0, "ValueChanged", nullptr, nullptr, 0, nullptr}};
EventTableEntry gScrollBarEvents[] = {{0, "ValueChanged", nullptr, nullptr, 0, nullptr}};

template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
  return static_cast<int32_t>(N);
}

RangePane* RangeOf(RuntimeObject* o) { return static_cast<RangePane*>(C(o)->pane); }

// The object's class is not tested: if it handles the slider's event, that descriptor is used, and
// in all other cases the scroll bar's is.
const EventDescriptor* ValueChangedOf(RuntimeObject* o) {
  const EventDescriptor* e = gSliderEvents[0].descriptor;
  return HasHandler(o, e) ? e : gScrollBarEvents[0].descriptor;
}

// The fields are updated even if the control is no longer live; only the event is skipped then.
// Firing comes last, so nothing here touches the object after the handler has run.
void Reported(RuntimeObject* o, int32_t v) {
  ScrollerObject* s = As<ScrollerObject>(o);
  s->value = v;
  s->lastReported = v;
  if (ControlLive(o)) FireAndCheck(o, ValueChangedOf(o));
}

template <typename P>
void CreateRangePane(RuntimeObject* o) {
  ScrollerObject* s = As<ScrollerObject>(o);
  // The object owns the relay, so an existing one is kept if a pane is created again.
  if (!s->relay) s->relay = new ObjectRelay(o);
  ObjectRelay* relay = static_cast<ObjectRelay*>(s->relay);
  // The pane starts with a null relay; the real one is set further down, once the design values
  // are in.
  P* p = new P(s->control.windowPane, s->control.tabPanelIndex, s->control.bounds, nullptr);
  p->AttachControl(o);
  s->control.pane = p;
  // The design values go in before the relay listens: creation reports
  // nothing.
  p->SetDesignValues(s->minimum, s->maximum, s->value);
  p->lineStep = s->lineStep;
  p->pageStep = s->pageStep;
  p->liveScroll = s->liveScroll != 0;
  p->SetRelay(relay);
  // Reads back the value the pane settled on, which need not be the design value, so object and
  // pane start out equal.
  s->value = s->lastReported = p->Value();
  relay->valueChanged = Reported;
}

// Deletes the relay that CreateRangePane made for this object.
void ScrollerDestructor(RuntimeObject* o, ClassRecord*) {
  ScrollerObject* s = As<ScrollerObject>(o);
  delete s->relay;
  s->relay = nullptr;
}
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {
int32_t scrollerPropGetter(RuntimeObject* o, int32_t offset) {
  ScrollerObject* s = As<ScrollerObject>(o);
  RangePane* p = RangeOf(o);
  // The case labels come from the real layout, while the property table passes literal numbers. If
  // the two drifted apart, the property would fall to the default and read as 0.
  switch (offset) {
    case offsetof(ScrollerObject, minimum): return p ? p->Minimum() : s->minimum;
    case offsetof(ScrollerObject, value): return p ? p->Value() : s->value;
    case offsetof(ScrollerObject, maximum): return p ? p->Maximum() : s->maximum;
    // The pane has only copies of the steps and LiveScroll, so the object answers for them with or
    // without a pane.
    case offsetof(ScrollerObject, lineStep): return s->lineStep;
    case offsetof(ScrollerObject, pageStep): return s->pageStep;
    case offsetof(ScrollerObject, liveScroll): return s->liveScroll;
    default: return 0;
  }
}

void scrollerPropSetter(RuntimeObject* o, int32_t offset, int32_t v) {
  ScrollerObject* s = As<ScrollerObject>(o);
  RangePane* p = RangeOf(o);
  PaneInUse use(p);  // ValueChanged may close the window
  switch (offset) {
    case offsetof(ScrollerObject, minimum):
      s->minimum = v;
      if (p) p->SetMinimum(v);
      break;
    case offsetof(ScrollerObject, value):
      // Stored before the pane is told, because SetValue can lead to Reported, which writes this
      // field again with the pane's number.
      s->value = v;
      if (p) p->SetValue(v);
      break;
    case offsetof(ScrollerObject, maximum):
      s->maximum = v;
      if (p) p->SetMaximum(v);
      break;
    case offsetof(ScrollerObject, lineStep):
      s->lineStep = v;
      if (p) p->lineStep = v;
      break;
    case offsetof(ScrollerObject, pageStep):
      s->pageStep = v;
      if (p) p->pageStep = v;
      break;
    case offsetof(ScrollerObject, liveScroll):
      // Only the low byte counts: 256 turns LiveScroll off, and 2 is stored as 1.
      s->liveScroll = (v & 0xFF) != 0;
      if (p) p->liveScroll = s->liveScroll != 0;
      break;
    default: break;
  }
}
}

namespace vx {
namespace ui {

namespace {
// One list of rows for both classes. The last column must equal the offsets of the ScrollerObject
// fields that the accessors switch on.
#define VX_SCROLLER_PROPERTIES                                                                            \
  {0, "Minimum", &kIntegerType, G(scrollerPropGetter), S(scrollerPropSetter), 88},                        \
  {0, "Value", &kIntegerType, G(scrollerPropGetter), S(scrollerPropSetter), 92},                          \
  {0, "Maximum", &kIntegerType, G(scrollerPropGetter), S(scrollerPropSetter), 96},                        \
  {0, "LineStep", &kIntegerType, G(scrollerPropGetter), S(scrollerPropSetter), 100},                      \
  {0, "PageStep", &kIntegerType, G(scrollerPropGetter), S(scrollerPropSetter), 104},                      \
  {0, "LiveScroll", &kBooleanType, G(scrollerPropGetter), S(scrollerPropSetter), 108}
const PropertyEntry gSliderProperties[] = {VX_SCROLLER_PROPERTIES};
const PropertyEntry gScrollBarProperties[] = {VX_SCROLLER_PROPERTIES};
#undef VX_SCROLLER_PROPERTIES

// A new scroller's steps before its description sets them.
void ScrollerConstructor(RuntimeObject* o, ClassRecord*) {
  // Minimum and value are not set here, only the numbers that must start other than zero.
  ScrollerObject* s = As<ScrollerObject>(o);
  s->maximum = 100;
  s->lineStep = 1;
  s->pageStep = 20;
}
}  // namespace

void RegisterRangeClasses() {
  ClassRecord* slider = RegisterControlClass("Slider", nullptr, sizeof(ScrollerObject), gSliderEvents,
                                             Count(gSliderEvents), gSliderProperties, Count(gSliderProperties),
                                             CreateRangePane<SliderPane>, ScrollerDestructor);
  slider->constructor = ScrollerConstructor;
  ClassRecord* bar = RegisterControlClass("ScrollBar", nullptr, sizeof(ScrollerObject), gScrollBarEvents,
                                          Count(gScrollBarEvents), gScrollBarProperties, Count(gScrollBarProperties),
                                          CreateRangePane<ScrollBarPane>, ScrollerDestructor);
  // The constructor is set on each record separately, since the two classes are registered
  // independently of each other.
  bar->constructor = ScrollerConstructor;
}

}  // namespace ui
}  // namespace vx
