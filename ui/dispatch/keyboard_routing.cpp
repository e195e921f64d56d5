// The keyboard routing.
#include "ui/dispatch/keyboard_routing.h"

#include <vector>

#include "system/input/key_codes.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"

namespace vx {
namespace ui {

namespace {
// Offers a key press to one taker after another until one consumes it. RouteKeyboard updates the
// modifier word, climbs from the message's window to a pane, then tries the menu hook, the focus
// pane, the window and last the Tab, Return and Escape rules. Walk supplies the focus order that
// MoveFocusByTab steps through. The hooks start null and are filled through KeyRouting; each is
// tested before use.
KeyRoutingHooks gHooks = {};

// The panes that accept the focus, in pane-list order with the inner panes of
// containers in place.
template <typename F>
bool Walk(Pane* first, F f) {
  for (Pane* p = first; p; p = p->Next()) {
    if (p->Showing() && p->Enabled() && p->AcceptsFocus() && f(p)) return true;
    // Inner panes are visited even when their container is disabled or takes no focus itself, but
    // a hidden container hides all that is inside it.
    if (p->Showing() && Walk(p->FirstInner(), f)) return true;
  }
  return false;
}
}  // namespace

KeyRoutingHooks& KeyRouting() { return gHooks; }

int KeyCodeOfVirtualKey(int vk) {
  switch (vk) {
    case VK_PRIOR: return 11;
    case VK_NEXT: return 12;
    case VK_END: return 4;
    case VK_HOME: return 1;
    case VK_UP: return 30;
    case VK_DOWN: return 31;
    default: return vk;
  }
}

bool MoveFocusByTab(WindowPane* window, bool backwards) {
  std::vector<Pane*> order;
  Walk(window->FirstPane(), [&](Pane* p) {
    order.push_back(p);
    // Returning false keeps Walk going, so the list gets every candidate.
    return false;
  });
  if (order.empty()) return false;
  Pane* focus = window->FocusPane();
  long at = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == focus) at = static_cast<long>(i);
  }
  long n = static_cast<long>(order.size());
  Pane* target;
  // Both directions wrap around. With three panes, forward from index 2 goes to 0 and backward
  // from 0 goes to 2. When the focus is not in the list, at is -1: forward takes the first pane
  // and backward the last.
  if (backwards) target = at > 0 ? order[at - 1] : order[n - 1];
  else target = at >= 0 && at + 1 < n ? order[at + 1] : order[0];
  if (target == focus) return false;
  target->FocusFromKeyboard();
  SetFocusPane(target);
  return true;
}

bool RouteKeyboard(const MSG* m) {
  if (m->message != WM_KEYDOWN && m->message != WM_KEYUP && m->message != WM_SYSKEYDOWN) return false;
  uint32_t word = 0;
  // GetKeyState returns a negative value while the key is down. Shift and Control together give
  // 0x1200.
  if (GetKeyState(VK_SHIFT) < 0) word |= 0x200;
  if (GetKeyState(VK_CONTROL) < 0) word |= 0x1000;
  if (GetKeyState(VK_MENU) < 0) word |= 0x800;
  SetModifierWord(word);
  // Key releases and system keys come this far only to keep the modifier word current.
  if (m->message != WM_KEYDOWN) return false;
  Pane* pane = nullptr;
  for (HWND h = m->hwnd; h && !pane; h = GetParent(h)) pane = Pane::FromHandle(h);
  if (!pane) {
    // The MDI frame carries the menu bar: its shortcuts work while the frame
    // (or its empty client) has the keyboard, as when no document is open.
    bool frame = Frames().mdi && m->hwnd && (m->hwnd == Frames().mdiFrame || m->hwnd == Frames().mdiClient);
    return frame && gHooks.menuShortcut && gHooks.menuShortcut(m);
  }
  WindowPane* window = pane->Window() ? pane->Window() : static_cast<WindowPane*>(pane);
  PaneInUse use(window);
  if (gHooks.menuShortcut && gHooks.menuShortcut(m)) return true;
  int modifiers = (GetKeyState(VK_CONTROL) < 0 ? kModControl : 0) | (GetKeyState(VK_SHIFT) < 0 ? kModShift : 0);
  int vk = static_cast<int>(m->wParam);
  Pane* focus = window->FocusPane();
  if (focus && focus->KeyDown(KeyCodeOfVirtualKey(vk), 0, modifiers)) return true;
  // The key handler may have closed the window, and the key must then go no further.
  if (window->Closing()) return true;
  // When the window itself has the focus it was already offered this key above, so it is not asked
  // twice.
  if (focus != window && window->WindowKeyDown(vk & 0xFF, modifiers)) return true;
  if (!IsWindow(window->Handle()) || window->Closing()) return true;
  switch (vk) {
    case VK_TAB:
      if (modifiers & kModControl) return false;
      MoveFocusByTab(window, (modifiers & kModShift) != 0);
      // Tab is consumed even when the focus had nowhere to go.
      return true;
    case VK_RETURN: {
      Pane* def = gHooks.defaultButton ? gHooks.defaultButton(window) : nullptr;
      if (!def || !gHooks.push) return false;
      // The focus is read again because the handlers above may have moved it. A focused push
      // button takes Return ahead of the default one.
      Pane* f = window->FocusPane();
      gHooks.push(f && gHooks.isPushButton && gHooks.isPushButton(f) ? f : def);
      return true;
    }
    case VK_ESCAPE: {
      Pane* cancel = gHooks.cancelButton ? gHooks.cancelButton(window) : nullptr;
      if (!cancel || !gHooks.push) return false;
      gHooks.push(cancel);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace ui
}  // namespace vx
