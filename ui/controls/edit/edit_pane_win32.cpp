// The edit pane over the rich edit control: text and password mode, the
// selection and its formats, lines, clipboard operations and the keys and
// notifications of the control.
#include "ui/controls/edit/edit_pane.h"

#include <cstring>

#include "base/strings/string.h"
#include "graphics/text/font_names.h"
#include "runtime/startup/startup_settings.h"
#include "ui/controls/edit/edit_object.h"
#include "ui/panes/pane_state.h"

namespace vx {
namespace ui {

static_assert(sizeof(CHARFORMATA) == 60, "CHARFORMAT is 60 bytes");

namespace {
constexpr char kMask = '*';

COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
uint32_t FromColorRef(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }

const char* EditClassName() {
  static bool loaded = false;
  if (!loaded) {
    LoadLibraryA("RICHED32.DLL");
    loaded = true;
  }
  return "RichEdit";
}

CHARFORMATA NewFormat() {
  CHARFORMATA f;
  std::memset(&f, 0, sizeof f);
  f.cbSize = sizeof f;
  return f;
}

// Copies at most 30 characters of the face name.
void PutFace(CHARFORMATA* f, const char* face, int32_t length) {
  if (length > 30) length = 30;
  std::memcpy(f->szFaceName, face, size_t(length));
  f->szFaceName[length] = 0;
}

// A runtime string of the text the control copies into a buffer of `room`
// bytes (its terminating zero included); `copy` answers the bytes written.
template <typename Copy>
RuntimeString* ReadInto(int32_t room, Copy copy) {
  if (room <= 1) return nullptr;
  RuntimeString* s = str::make(nullptr, room - 1);
  if (!s) return nullptr;
  char* p = reinterpret_cast<char*>(str::writableByte(&s, 0));
  int32_t got = copy(p, room);
  if (got <= 0) {
    str::release(s);
    return nullptr;
  }
  if (got == room - 1) return s;
  RuntimeString* exact = str::make(p, got);
  str::release(s);
  return exact;
}
}  // namespace

EditPane::EditPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const EditStyles& styles,
                   EditNotifier* notifier)
    : NativeControlPane(window, tabPanelIndex, bounds, styles.style, EditClassName(), "") , notifier_(notifier) {
  HWND h = Handle();
  if (!h) return;
  if (styles.exStyle) {
    SetWindowLongA(h, GWL_EXSTYLE, GetWindowLongA(h, GWL_EXSTYLE) | LONG(styles.exStyle));
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  styled_ = styles.eventMask != 0;
  if (styled_) SendMessageA(h, EM_SETEVENTMASK, 0, LPARAM(styles.eventMask));
}

EditPane::~EditPane() {
  // A printer made for this field does nothing from now on.
  while (printers_) {
    StyledPrinterObject* p = printers_;
    printers_ = p->nextOfPane;
    p->nextOfPane = nullptr;
    p->pane = nullptr;
  }
}

void EditPane::AttachPrinter(StyledPrinterObject* printer) {
  printer->pane = this;
  printer->nextOfPane = printers_;
  printers_ = printer;
}

void EditPane::DetachPrinter(StyledPrinterObject* printer) {
  for (StyledPrinterObject** p = &printers_; *p; p = &(*p)->nextOfPane) {
    if (*p == printer) {
      *p = printer->nextOfPane;
      break;
    }
  }
  printer->nextOfPane = nullptr;
  printer->pane = nullptr;
}

bool EditPane::CommandNotification(int code) {
  switch (code) {
    case EN_CHANGE:
      if (!quiet_) notifier_->TextChanged();
      return true;
    case EN_SETFOCUS: {
      // The pane that loses the focus runs its handler first, which may close
      // this window (its panes then go at once; the window pane itself stays
      // until the end of the loop pass).
      WindowPane* window = Window();
      if (FocusPane() != this) SetFocusPane(this);
      if (window && window->Closing()) return true;
      notifier_->GotFocus();
      return true;
    }
    case EN_KILLFOCUS:
      notifier_->LostFocus();
      return true;
    default:
      return false;
  }
}

bool EditPane::Notify(NMHDR* header) {
  if (header->code != EN_SELCHANGE) return false;
  if (!quiet_) notifier_->SelectionChanged();
  return true;
}

void EditPane::EnableMenuItems() { notifier_->EnableMenuItems(); }
bool EditPane::MenuCommand(void* menuItem) { return notifier_->MenuCommand(menuItem); }

LRESULT EditPane::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
      InvalidateRect(hwnd, nullptr, TRUE);
      if (password_ && PasswordKey(wp)) return 0;
      break;
    case WM_CHAR: {
      EditNotifier::Typed typed = notifier_->CharacterTyped(int(wp & 0xFF), int((lp >> 16) & 0xFF));
      if (typed != EditNotifier::kPass) return 0;  // consumed, or the pane is gone
      if (password_) {
        LRESULT result = 0;
        PasswordChar(hwnd, wp, lp, &result);
        return result;
      }
      return CallOriginal(hwnd, msg, wp, lp);
    }
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
      // The scroll bar and the border belong to the control itself.
      return CallOriginal(hwnd, msg, wp, lp);
    case WM_MOUSEWHEEL:
      // One line has nothing to scroll: the turn goes on to what is around
      // it (a list's cell editor to its list), as the system's edit does.
      if (!(GetWindowLongA(hwnd, GWL_STYLE) & ES_MULTILINE)) return DefWindowProcA(hwnd, msg, wp, lp);
      break;
    default:
      break;
  }
  return NativeControlPane::SubclassProc(hwnd, msg, wp, lp);
}

RuntimeString* EditPane::GetText() const {
  if (password_) return str::make(actual_.data(), int32_t(actual_.size()));
  return WindowText();
}

RuntimeString* EditPane::WindowText() const {
  HWND h = Handle();
  if (!h) return nullptr;
  int32_t n = GetWindowTextLengthA(h);
  return ReadInto(n + 1, [h](char* p, int32_t room) { return int32_t(GetWindowTextA(h, p, room)); });
}

void EditPane::ActualFromWindow() {
  RuntimeString* text = WindowText();
  actual_.assign(str::text(text), size_t(str::length(text)));
  str::release(text);
}

void EditPane::SetText(RuntimeString* text) {
  if (!Handle()) return;
  if (password_) {
    actual_.assign(str::text(text), size_t(str::length(text)));
    ShowMasked();
    return;
  }
  SetWindowTextA(Handle(), str::text(text));
}

void EditPane::ShowMasked() {
  std::string shown = MaskedText(actual_, mask_);
  SetWindowTextA(Handle(), shown.c_str());
}

EditRange EditPane::Selection() const {
  CHARRANGE r = {0, 0};
  if (Handle()) SendMessageA(Handle(), EM_EXGETSEL, 0, LPARAM(&r));
  return {r.cpMin, r.cpMax};
}

void EditPane::SetSelection(EditRange r) {
  if (!Handle()) return;
  CHARRANGE c = {r.start, r.end};
  SendMessageA(Handle(), EM_EXSETSEL, 0, LPARAM(&c));
}

bool EditPane::HasSelection() const {
  EditRange r = Selection();
  return r.end > r.start;
}

void EditPane::SetSelStart(int32_t v) {
  {
    Quiet q(this);
    SetSelection(SelectionForStart(Selection(), v));
  }
  notifier_->SelectionChanged();
}

void EditPane::SetSelLength(int32_t n) {
  {
    Quiet q(this);
    SetSelection(SelectionForLength(Selection(), n));
  }
  notifier_->SelectionChanged();
}

RuntimeString* EditPane::SelectedText() const {
  HWND h = Handle();
  EditRange r = Selection();
  if (!h || r.end <= r.start) return nullptr;
  // Room for every character of the selection even if each line break came
  // out as two characters.
  int64_t room = (int64_t(r.end) - r.start) * 2 + 1;
  if (room > INT32_MAX) room = INT32_MAX;
  return ReadInto(int32_t(room), [h, room](char* p, int32_t) {
    p[room - 1] = 0;
    return int32_t(SendMessageA(h, EM_GETSELTEXT, 0, LPARAM(p)));
  });
}

bool EditPane::ReportEdit() { return notifier_->TextChanged() && notifier_->SelectionChanged(); }

bool EditPane::Gone() const { return !Handle() || !Window() || Window()->Closing() || !IsWindow(Handle()); }

void EditPane::DeleteSelectionFromActual(EditRange r) {
  size_t start = size_t(r.start) < actual_.size() ? size_t(r.start) : actual_.size();
  size_t end = size_t(r.end) < actual_.size() ? size_t(r.end) : actual_.size();
  if (end > start) actual_.erase(start, end - start);
}

void EditPane::InsertIntoActual(int32_t at, const char* text, int32_t length) {
  size_t where = size_t(at) < actual_.size() ? size_t(at) : actual_.size();
  actual_.insert(where, text, size_t(length));
}

void EditPane::ReplaceSelection(RuntimeString* text) {
  HWND h = Handle();
  if (!h) return;
  if (password_) {
    EditRange r = Selection();
    DeleteSelectionFromActual(r);
    InsertIntoActual(r.start, str::text(text), str::length(text));
    std::string shown = MaskedText(std::string(str::text(text), size_t(str::length(text))), mask_);
    SendMessageA(h, EM_REPLACESEL, TRUE, LPARAM(shown.c_str()));
    return;
  }
  {
    Quiet q(this);
    SendMessageA(h, EM_REPLACESEL, TRUE, LPARAM(str::text(text)));
  }
  ReportEdit();
}

void EditPane::Cut() {
  if (password_ || !Handle()) return;
  {
    Quiet q(this);
    SendMessageA(Handle(), WM_CUT, 0, 0);
  }
  ReportEdit();
}

void EditPane::Copy() {
  if (password_ || !Handle()) return;
  SendMessageA(Handle(), WM_COPY, 0, 0);
}

void EditPane::Paste() {
  if (!Handle()) return;
  if (password_) {
    PastePassword();
  } else {
    Quiet q(this);
    SendMessageA(Handle(), WM_PASTE, 0, 0);
  }
  ReportEdit();
}

void EditPane::PastePassword() {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(Handle())) return;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  RuntimeString* s = str::make(text.data(), int32_t(text.size()));
  Quiet q(this);
  ReplaceSelection(s);
  str::release(s);
}

void EditPane::Clear() {
  if (!Handle()) return;
  if (password_) {
    DeleteSelectionFromActual(Selection());
  }
  {
    Quiet q(this);
    SendMessageA(Handle(), EM_REPLACESEL, TRUE, LPARAM(""));
  }
  ReportEdit();
}

// Keys the control would act on by itself, out of step with the real text:
// the deleting keys are done here on both texts, the others refused.
bool EditPane::PasswordKey(WPARAM vk) {
  bool control = GetKeyState(VK_CONTROL) < 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  if (vk == VK_BACK || vk == VK_DELETE) {
    EditRange r = Selection();
    if (r.end == r.start) {
      if (vk == VK_BACK) r.start = r.start > 0 ? r.start - 1 : 0;
      else r.end = r.start + 1;
    }
    if (r.end > r.start && size_t(r.start) < actual_.size()) {
      DeleteSelectionFromActual(r);
      SetSelection(r);
      SendMessageA(Handle(), EM_REPLACESEL, TRUE, LPARAM(""));
    }
    return true;
  }
  if ((shift && vk == VK_INSERT) || (control && vk == 'V')) {
    Paste();
    return true;
  }
  // Cut does nothing in password mode; undo and redo would part the texts.
  return control && (vk == 'X' || vk == 'Z' || vk == 'Y');
}

bool EditPane::PasswordChar(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT* result) {
  unsigned char c = static_cast<unsigned char>(wp & 0xFF);
  // Backspace and the other control characters (Return, the Ctrl+letter
  // codes) would reach the control unmasked or undo nothing: the deleting
  // keys were done as they went down, and a password takes none of the rest.
  if (c < 32 || c == 127) return true;
  EditRange r = Selection();
  if (r.end > r.start) {
    DeleteSelectionFromActual(r);
    SendMessageA(hwnd, EM_REPLACESEL, TRUE, LPARAM(""));
    if (Gone()) return true;  // a styled field's TextChange closed the window
  }
  InsertIntoActual(r.start, reinterpret_cast<const char*>(&c), 1);
  *result = CallOriginal(hwnd, WM_CHAR, WPARAM(static_cast<unsigned char>(mask_)), lp);
  return true;
}

void EditPane::SetReadOnly(bool on) {
  readOnly_ = on;
  if (Handle()) SendMessageA(Handle(), EM_SETREADONLY, on, 0);
}

void EditPane::SetPassword(bool on) {
  if (on == password_ || !Handle()) return;
  EditRange r = Selection();
  if (on) {
    mask_ = kMask;
    ActualFromWindow();
    password_ = true;
    ShowMasked();
  } else {
    password_ = false;
    SetWindowTextA(Handle(), actual_.c_str());
    actual_.clear();
  }
  SetSelection(r);
}

void EditPane::SetLimit(int32_t limit) {
  if (Handle()) SendMessageA(Handle(), EM_LIMITTEXT, WPARAM(limit), 0);
}

void EditPane::SendCharFormat(WPARAM scope, CHARFORMATA* f) const {
  if (Handle()) SendMessageA(Handle(), EM_SETCHARFORMAT, scope, LPARAM(f));
}

void EditPane::SetFont(const EditFont& font) {
  CHARFORMATA f = NewFormat();
  f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_CHARSET;
  if (font.bold) f.dwEffects |= CFE_BOLD;
  if (font.italic) f.dwEffects |= CFE_ITALIC;
  if (font.underline) f.dwEffects |= CFE_UNDERLINE;
  // A size of 0 and an empty name leave the control's own in place.
  if (font.size > 0) {
    f.dwMask |= CFM_SIZE;
    f.yHeight = font.size * 20;
  }
  if (int32_t n = str::length(font.face)) {
    f.dwMask |= CFM_FACE;
    const char* mapped = MappedFaceName(str::text(font.face), n);
    if (mapped) PutFace(&f, mapped, int32_t(std::strlen(mapped)));
    else PutFace(&f, str::text(font.face), n);
  }
  f.bCharSet = CharacterSetForScript(ApplicationScriptCode());
  SendCharFormat(SCF_ALL, &f);
}

void EditPane::SetTextColor(uint32_t rgb) {
  CHARFORMATA f = NewFormat();
  f.dwMask = CFM_COLOR;
  f.crTextColor = ToColorRef(rgb);
  SendCharFormat(SCF_ALL, &f);
}

void EditPane::SetBackColor(uint32_t rgb) {
  if (Handle()) SendMessageA(Handle(), EM_SETBKGNDCOLOR, 0, LPARAM(ToColorRef(rgb)));
}

CHARFORMATA EditPane::SelectionFormat() const {
  CHARFORMATA f = NewFormat();
  if (Handle()) SendMessageA(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&f));
  else f.dwMask = 0;
  return f;
}

void EditPane::SetSelectionEffect(uint32_t effect, bool on) {
  CHARFORMATA f = NewFormat();
  f.dwMask = effect;
  f.dwEffects = on ? effect : 0;
  SendCharFormat(SCF_SELECTION, &f);
}

void EditPane::SetSelectionPlain() {
  CHARFORMATA f = NewFormat();
  f.dwMask = kEffectBold | kEffectItalic | kEffectUnderline;
  SendCharFormat(SCF_SELECTION, &f);
}

bool EditPane::SelectionEffect(uint32_t effect) const {
  CHARFORMATA f = SelectionFormat();
  return (f.dwMask & effect) && (f.dwEffects & effect);
}

bool EditPane::SelectionPlain() const {
  CHARFORMATA f = SelectionFormat();
  const uint32_t all = kEffectBold | kEffectItalic | kEffectUnderline;
  return (f.dwMask & all) == all && (f.dwEffects & all) == 0;
}

void EditPane::ToggleSelectionEffect(uint32_t effect) { SetSelectionEffect(effect, !SelectionEffect(effect)); }

void EditPane::SetSelectionFont(RuntimeString* face) {
  CHARFORMATA f = NewFormat();
  f.dwMask = CFM_FACE;
  PutFace(&f, str::text(face), str::length(face));
  SendCharFormat(styled_ ? SCF_SELECTION : SCF_ALL, &f);
}

void EditPane::SetSelectionSize(int32_t points) {
  CHARFORMATA f = NewFormat();
  f.dwMask = CFM_SIZE;
  f.yHeight = points * 20;
  SendCharFormat(styled_ ? SCF_SELECTION : SCF_ALL, &f);
}

void EditPane::SetSelectionColor(uint32_t rgb) {
  CHARFORMATA f = NewFormat();
  f.dwMask = CFM_COLOR;
  f.crTextColor = ToColorRef(rgb);
  SendCharFormat(styled_ ? SCF_SELECTION : SCF_ALL, &f);
}

RuntimeString* EditPane::SelectionFont() const {
  CHARFORMATA f = SelectionFormat();
  if (!(f.dwMask & CFM_FACE)) return nullptr;
  f.szFaceName[sizeof f.szFaceName - 1] = 0;
  return str::makeC(f.szFaceName);
}

int32_t EditPane::SelectionSize() const {
  CHARFORMATA f = SelectionFormat();
  return (f.dwMask & CFM_SIZE) ? f.yHeight / 20 : 0;
}

uint32_t EditPane::SelectionColor() const {
  CHARFORMATA f = SelectionFormat();
  return (f.dwMask & CFM_COLOR) ? FromColorRef(f.crTextColor) : 0;
}

int32_t EditPane::FirstVisibleLine() const {
  return Handle() ? int32_t(SendMessageA(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)) : 0;
}

void EditPane::ScrollToLine(int32_t line) {
  if (Handle()) SendMessageA(Handle(), EM_LINESCROLL, 0, LPARAM(line - FirstVisibleLine()));
}

int32_t EditPane::LineAtPosition(int32_t v) const {
  HWND h = Handle();
  if (!h) return 0;
  if (!LineAtCharPosNeedsControl(v, GetWindowTextLengthA(h))) {
    return LineAtCharPosWithoutControl(v, v < 1 ? 0 : int32_t(SendMessageA(h, EM_GETLINECOUNT, 0, 0)));
  }
  return int32_t(SendMessageA(h, EM_LINEFROMCHAR, WPARAM(v - 1), 0));
}

int32_t EditPane::PositionOfLine(int32_t line) const {
  HWND h = Handle();
  if (!h) return 0;
  if (line <= 0) return CharPosAtLine(line, 0, 0, 0);
  int32_t count = int32_t(SendMessageA(h, EM_GETLINECOUNT, 0, 0));
  int32_t index = line < count ? int32_t(SendMessageA(h, EM_LINEINDEX, WPARAM(line), 0)) : 0;
  return CharPosAtLine(line, count, index, GetWindowTextLengthA(h));
}

int32_t EditPane::TextLength() const {
  return Handle() ? int32_t(SendMessageA(Handle(), WM_GETTEXTLENGTH, 0, 0)) : 0;
}

void EditPane::ClearFormatCache() {
  if (Handle()) SendMessageA(Handle(), EM_FORMATRANGE, 0, 0);
}

int32_t EditPane::FormatRange(HDC dc, int32_t from, int32_t to, const TwipsRect& r) {
  if (!Handle()) return from;
  FORMATRANGE f;
  std::memset(&f, 0, sizeof f);
  f.hdc = dc;
  f.hdcTarget = dc;
  f.rc = {r.left, r.top, r.right, r.bottom};
  f.rcPage = {0, 0, r.pageRight, r.pageBottom};
  f.chrg.cpMin = from;
  f.chrg.cpMax = to;
  return int32_t(SendMessageA(Handle(), EM_FORMATRANGE, 1, LPARAM(&f)));
}

}  // namespace ui
}  // namespace vx
