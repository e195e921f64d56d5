// The plug-in control pane: the framework's operations turned into calls of
// the behaviour table, each with the control object held for the call.
#include "plugins/controls/plugin_pane.h"

#include "graphics/port/graphics_object.h"
#include "graphics/port/graphics_port.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"

namespace vx {
namespace plugins {

namespace {

// Connects a plug-in control to the pane framework by passing each pane operation to the matching
// entry of the control's behaviour table. CreatePluginPane finds the definition, builds the pane,
// ties it to the control and then runs the open callback; the destructor stops idle time and runs
// close. Entries may be null, so each one is tested before use, and most calls hold the control
// object because a callback may drop its last reference.
class PluginPane;

// Every 10 units of idle time: the idle callback.
class PluginIdleTask : public IdleTask {
 public:
  explicit PluginIdleTask(PluginPane* pane) : pane_(pane) { period = 10; }
  void Run() override;

 private:
  PluginPane* pane_;
};

class PluginPane : public ui::CustomPane {
 public:
  PluginPane(RuntimeObject* control, const BehaviourTable* table, bool focusable)
      : CustomPane(ui::AsControl(control)->windowPane, ui::AsControl(control)->tabPanelIndex,
                   ui::AsControl(control)->bounds),
        table_(table),
        focusable_(focusable) {
    remembered_ = Enabled();
    // The task exists only when there is an idle callback, which is why RunIdle calls the entry
    // without testing it.
    if (table_->idle) {
      idle_ = new PluginIdleTask(this);
      RegisterIdleTask(idle_);
    }
  }

  ~PluginPane() override {
    // The task points back to this pane, so it is unregistered and deleted before the close
    // callback runs.
    if (idle_) {
      UnregisterIdleTask(idle_);
      delete idle_;
    }
    RuntimeObject* o = Control();
    if (table_->close && o) {
      ReleaseDrawing();
      table_->close(o);
    }
  }

  void Opened() {
    if (!table_->open) return;
    ReleaseDrawing();
    Hold hold(Control());
    table_->open(Control());
  }

  void RunIdle() {
    ReleaseDrawing();
    Hold hold(Control());
    table_->idle(Control());
  }

  void Draw(HDC dc) override {
    if (!table_->redraw || !Control()) return;
    ReleaseDrawing();
    RuntimeObject* g = NewGraphicsForDC(dc, Width(), Height(), Bounds().left, Bounds().top);
    if (!g) return;
    Hold hold(Control());
    table_->redraw(Control(), g);
    ReleaseDrawing();
    // The device context is lent only for this paint, while the plug-in may have kept a reference
    // to the graphics object. Detaching cuts that object off from the context before our reference
    // is released.
    DetachPortTarget(PortOf(g));
    ReleaseObject(g);
  }

  bool MouseDown(int x, int y, int modifiers) override {
    if (!table_->mouseDown || !Enabled()) return CustomPane::MouseDown(x, y, modifiers);
    // The object is kept in a local because the callback may close the window, after which
    // Control() can't be relied on to lead back to it.
    RuntimeObject* o = Control();
    ReleaseDrawing();
    RetainObject(o);
    Use();
    // Coordinates are made relative to the control: with a left edge of 30, a click at x 45 is
    // passed as 15. Only the low byte of the result counts, so 0x100 means not taken.
    bool take = table_->mouseDown(o, x - Bounds().left, y - Bounds().top, modifiers) & 0xFF;
    // A handler may have closed the window: the click is then handled.
    bool gone = !ui::ControlLive(o) || ui::AsControl(o)->pane != this;
    if (!gone && take) ui::SetCapturePane(this);
    // From here on only locals are used, as the pane may not outlast the end of its use.
    Unuse();
    ReleaseObject(o);
    return gone || take;
  }

  void MouseDrag(int x, int y) override {
    if (!table_->mouseDrag) return;
    Hold hold(Control());
    table_->mouseDrag(Control(), x - Bounds().left, y - Bounds().top);
  }

  void MouseUp(int x, int y) override {
    if (!table_->mouseUp) return;
    Hold hold(Control());
    table_->mouseUp(Control(), x - Bounds().left, y - Bounds().top);
  }

  bool AcceptsFocus() const override { return focusable_ && Showing() && Enabled(); }

  void FocusGained() override {
    CustomPane::FocusGained();
    if (table_->gainedFocus) {
      Hold hold(Control());
      table_->gainedFocus(Control());
    }
  }

  void FocusLost() override {
    if (table_->lostFocus) {
      Hold hold(Control());
      table_->lostFocus(Control());
    }
  }

  bool KeyDown(int keyCode, int second, int modifiers) override {
    if (!table_->keyDown) return false;
    Hold hold(Control());
    // The character argument falls back to the key code: keyCode 65 with second 0 passes 65 for
    // both.
    return table_->keyDown(Control(), second ? second : keyCode, keyCode, modifiers) & 0xFF;
  }

  // An inactive window shows its plug-in controls disabled; setting the state
  // meanwhile changes only what is restored.
  void Deactivate() override {
    remembered_ = Enabled();
    active_ = false;
    // Calls the base class directly, because the override below would record false as the state to
    // restore.
    CustomPane::SetEnabled(false, true);
  }
  void Activate() override {
    active_ = true;
    CustomPane::SetEnabled(remembered_, true);
  }
  void SetEnabled(bool enabled, bool redraw) override {
    // While inactive only the remembered state changes: SetEnabled(false) on a control that was
    // enabled shows nothing now, but Activate then leaves it disabled.
    remembered_ = enabled;
    if (active_) CustomPane::SetEnabled(enabled, redraw);
  }

 private:
  // The control object held for a callback that may drop the last reference.
  struct Hold {
    explicit Hold(RuntimeObject* o) : o_(o) { RetainObject(o_); }
    ~Hold() { ReleaseObject(o_); }
    RuntimeObject* o_;
  };

  const BehaviourTable* table_;
  bool focusable_;
  bool remembered_ = true;
  bool active_ = true;
  PluginIdleTask* idle_ = nullptr;
};

// Defined down here because the call needs the complete PluginPane class.
void PluginIdleTask::Run() { pane_->RunIdle(); }

}  // namespace

void CreatePluginPane(RuntimeObject* control) {
  const ControlDefinition* d = ControlDefinitionOfObject(control);
  if (!d) return;
  // An all-null table stands in for a missing one, so the pane tests single entries but never
  // table_ itself. It is static because panes keep a pointer to it.
  static const BehaviourTable kNone = {};
  PluginPane* p = new PluginPane(control, d->behaviour ? d->behaviour : &kNone, d->flags & kControlFocusable);
  p->AttachControl(control);
  ui::AsControl(control)->pane = p;
  // Must follow the two lines above: the open callback receives Control() and may call routines
  // that reach the pane through the control object.
  p->Opened();
}

}  // namespace plugins
}  // namespace vx
