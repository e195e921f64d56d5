// The edit pane: a rich edit control of class "RichEdit" (RICHED32.DLL) that
// keeps the real text of password mode, formats runs of the selection, reads
// lines, streams its text to and from files and prints itself in blocks. It
// reports to the field through an EditNotifier, so it never sees runtime
// objects.
#pragma once
#include <windows.h>

#include <richedit.h>

#include <cstdint>
#include <string>

#include "ui/controls/edit/edit_rules.h"
#include "ui/panes/pane.h"

struct RuntimeString;

namespace vx {
namespace ui {

// Each report answers whether the pane may still be used: a handler may have
// closed the field's window, and the pane is then gone.
class EditNotifier {
 public:
  virtual ~EditNotifier() = default;
  virtual bool TextChanged() = 0;
  virtual bool SelectionChanged() = 0;
  virtual bool GotFocus() = 0;
  virtual bool LostFocus() = 0;
  enum Typed { kPass, kConsumed, kGone };
  virtual Typed CharacterTyped(int character, int scanCode) = 0;
  virtual void EnableMenuItems() = 0;
  virtual bool MenuCommand(void* menuItem) = 0;
};

struct EditFont {
  RuntimeString* face;  // nil or empty: the control's own
  bool bold, italic, underline;
  int16_t size;         // points; 0 or less: the control's own
};

// The selection's character effects and their mask bits.
constexpr uint32_t kEffectBold = 1, kEffectItalic = 2, kEffectUnderline = 4;

struct StyledPrinterObject;

class EditPane : public NativeControlPane {
 public:
  // Loads RICHED32.DLL once for the process; the notifier is not owned.
  EditPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const EditStyles& styles,
           EditNotifier* notifier);
  ~EditPane() override;

  bool CommandNotification(int code) override;  // EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS
  bool Notify(NMHDR* header) override;          // EN_SELCHANGE
  LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  bool AcceptsFocus() const override { return true; }
  void EnableMenuItems() override;
  bool MenuCommand(void* menuItem) override;

  // The text: the real text in password mode, else the window text (a new
  // reference, nil when empty).
  RuntimeString* GetText() const;
  // What the control shows (the mask in password mode); a new reference.
  RuntimeString* WindowText() const;
  void SetText(RuntimeString* text);
  void SetSelection(EditRange r);
  EditRange Selection() const;
  bool HasSelection() const;
  void SetSelStart(int32_t v);
  void SetSelLength(int32_t n);
  RuntimeString* SelectedText() const;  // a new reference
  void ReplaceSelection(RuntimeString* text);
  void Cut();
  void Copy();
  void Paste();
  void Clear();

  void SetReadOnly(bool on);
  bool ReadOnly() const { return readOnly_; }
  void SetPassword(bool on);
  bool Password() const { return password_; }
  bool Styled() const { return styled_; }
  void SetLimit(int32_t limit);
  void SetFont(const EditFont& font);
  void SetTextColor(uint32_t rgb);  // 0x00RRGGBB
  void SetBackColor(uint32_t rgb);

  // Character formats of the selection (in a plain field font, size and
  // colour apply to the whole text).
  void SetSelectionEffect(uint32_t effect, bool on);  // kEffectBold, kEffectItalic, kEffectUnderline
  void SetSelectionPlain();
  bool SelectionEffect(uint32_t effect) const;
  bool SelectionPlain() const;
  void SetSelectionFont(RuntimeString* face);
  void SetSelectionSize(int32_t points);
  void SetSelectionColor(uint32_t rgb);
  RuntimeString* SelectionFont() const;  // a new reference
  int32_t SelectionSize() const;
  uint32_t SelectionColor() const;
  void ToggleSelectionEffect(uint32_t effect);

  int32_t FirstVisibleLine() const;
  void ScrollToLine(int32_t line);
  int32_t LineAtPosition(int32_t v) const;  // LineNumAtCharPos
  int32_t PositionOfLine(int32_t line) const;  // CharPosAtLineNum

  // Plain text in the system code page through EM_STREAMIN and EM_STREAMOUT.
  // Load ignores a file that cannot be opened. Save writes a new file beside
  // the old one and puts it in the old one's place only once every byte is
  // written; false (the old file untouched) when that fails.
  void LoadFromFile(const char* path);
  bool SaveToFile(const char* path);

  // Printing: the printers that hold this pane are told when it goes away.
  void AttachPrinter(StyledPrinterObject* printer);
  void DetachPrinter(StyledPrinterObject* printer);
  void ClearFormatCache();
  // Renders from `from` into the twips rectangle on dc; the next position.
  int32_t FormatRange(HDC dc, int32_t from, int32_t to, const TwipsRect& r);
  int32_t TextLength() const;

 private:
  void SendCharFormat(WPARAM scope, CHARFORMATA* f) const;
  CHARFORMATA SelectionFormat() const;
  void ShowMasked();
  void ActualFromWindow();  // the real text becomes what the control shows
  void DeleteSelectionFromActual(EditRange r);
  void InsertIntoActual(int32_t at, const char* text, int32_t length);
  bool PasswordKey(WPARAM vk);
  bool PasswordChar(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT* result);
  void PastePassword();
  // Runs an operation of the pane on the control without the control's own
  // change notifications; the pane reports the change itself.
  struct Quiet {
    explicit Quiet(EditPane* p) : pane(p), was(p->quiet_) { p->quiet_ = true; }
    ~Quiet() { pane->quiet_ = was; }
    EditPane* pane;
    bool was;
  };
  // The window closed under the pane (a handler closed it): the control is gone.
  bool Gone() const;
  bool ReportEdit();  // text changed, then selection changed; false when the pane is gone

  EditNotifier* notifier_;
  bool readOnly_ = false;
  bool password_ = false;
  bool styled_ = false;
  bool quiet_ = false;
  std::string actual_;  // the real text in password mode
  char mask_ = 0;
  StyledPrinterObject* printers_ = nullptr;
};

}  // namespace ui
}  // namespace vx
