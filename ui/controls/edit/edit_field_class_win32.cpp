// The EditField class: its pane, its notifier (events from the pane), its
// properties and routines, and the FolderItem routines that load and save a
// field's text.
#include <windows.h>

#include "base/memory/assertion.h"
#include "base/memory/message_box_script.h"
#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "runtime/objects/objects.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/controls/edit/edit_field.h"
#include "ui/controls/edit/edit_object.h"
#include "ui/controls/edit/edit_menu_items.h"
#include "ui/controls/edit/edit_pane.h"
#include "ui/dispatch/fire.h"
#include "ui/menus/menu_item.h"
#include "ui/windows/window_classes.h"

namespace vx {
namespace ui {

namespace {
EventTableEntry gEditEvents[] = {
    {0, "KeyDown", "Key As String", "Boolean", 401, nullptr},
    {0, "GotFocus", nullptr, nullptr, 1004, nullptr},
    {0, "LostFocus", nullptr, nullptr, 1005, nullptr},
    {0x8, "SelChange", nullptr, nullptr, 0, nullptr},
    {0x8, "TextChange", nullptr, nullptr, 0, nullptr},
    {0x28, "EnableMenuItems", nullptr, nullptr, 0, nullptr},
};
enum { kKeyDown, kGotFocus, kLostFocus, kSelChange, kTextChange, kEnableMenuItems };

EditFieldObject* E(RuntimeObject* o) { return reinterpret_cast<EditFieldObject*>(o); }
EditPane* PaneOf(RuntimeObject* o) { return o ? static_cast<EditPane*>(C(o)->pane) : nullptr; }

// Fires the event with the field kept alive; false when the field's pane went
// away meanwhile (the handler closed the window).
bool FireKept(RuntimeObject* o, int event) { return FireAndCheck(o, gEditEvents[event].descriptor); }

class FieldNotifier : public EditNotifier {
 public:
  explicit FieldNotifier(RuntimeObject* field) : field_(field) {}

  bool TextChanged() override {
    EditFieldObject* e = E(field_);
    if (e->suppressTextChange) return true;
    RetainObject(field_);
    e->suppressTextChange = 1;
    bool live = FireKept(field_, kTextChange);
    e->suppressTextChange = 0;
    ReleaseObject(field_);
    return live;
  }
  bool SelectionChanged() override {
    EditFieldObject* e = E(field_);
    if (e->suppressSelChange) return true;
    RetainObject(field_);
    e->suppressSelChange = 1;
    bool live = FireKept(field_, kSelChange);
    if (live) {
      DisableEditItems();
      if (EditPane* p = PaneOf(field_)) EnableEditItems(p);
    }
    e->suppressSelChange = 0;
    ReleaseObject(field_);
    return live;
  }
  bool GotFocus() override { return FireKept(field_, kGotFocus); }
  bool LostFocus() override { return FireKept(field_, kLostFocus); }
  Typed CharacterTyped(int character, int) override {
    char c = static_cast<char>(character);
    RuntimeString* key = str::make(&c, 1);
    RuntimeObject* o = field_;
    RetainObject(o);
    bool consumed = FireBoolString(o, gEditEvents[kKeyDown].descriptor, key);
    bool live = o->refCount > 1 && ControlLive(o);
    ReleaseObject(o);
    str::release(key);
    if (!live) return kGone;
    return consumed ? kConsumed : kPass;
  }
  // The standard edit items by the field's state, then the field's own
  // EnableMenuItems, which may still change them.
  void EnableMenuItems() override {
    if (EditPane* p = PaneOf(field_)) EnableEditItems(p);
    FireKept(field_, kEnableMenuItems);
  }
  // The field's own menu handlers, nearest class first, then the standard
  // edit items that the field's state allows.
  bool MenuCommand(void* menuItem) override {
    MenuItemObject* item = static_cast<MenuItemObject*>(menuItem);
    RuntimeObject* o = field_;
    RetainObject(o);
    bool handled = false;
    for (const ClassRecord* c = o->cls; c && !handled && ControlLive(o); c = c->superclass) {
      handled = RunMenuHandlers(o, c, item);
    }
    EditPane* p = PaneOf(o);
    if (!handled && p && ControlLive(o)) handled = RunEditItem(p, item);
    ReleaseObject(o);
    return handled;
  }

 private:
  RuntimeObject* field_;
};

EditFont FontOf(EditFieldObject* e) {
  return {e->font.face, e->font.bold != 0, e->font.italic != 0, e->font.underline != 0, e->font.size};
}

void ApplyFont(RuntimeObject* o) {
  if (EditPane* p = PaneOf(o)) p->SetFont(FontOf(E(o)));
}

void CreateEditPane(RuntimeObject* o) {
  EditFieldObject* e = E(o);
  if (!e->notifier) e->notifier = new FieldNotifier(o);
  EditStyles styles = EditStylesFor(e->multiLine != 0, e->border != 0, e->styled != 0);
  EditPane* p = new EditPane(e->control.windowPane, e->control.tabPanelIndex, e->control.bounds, styles, e->notifier);
  p->AttachControl(o);
  e->control.pane = p;
  p->SetFont(FontOf(e));
  p->SetReadOnly(e->readOnly != 0);
  p->SetTextColor(e->textColor);
  p->SetBackColor(e->backColor);
  e->suppressTextChange = e->suppressSelChange = 1;
  p->SetText(e->text);
  p->SetLimit(e->limitText);
  e->suppressTextChange = e->suppressSelChange = 0;
  p->SetPassword(e->password != 0);
  if (!e->control.enabled) p->Command(kCommandDisable);
  if (!e->control.visible) p->Command(kCommandHide);
}

void EditDestructor(RuntimeObject* o, ClassRecord*) {
  EditFieldObject* e = E(o);
  ReleaseFontDescription(&e->font);
  str::release(e->text);
  e->text = nullptr;
  delete e->notifier;
  e->notifier = nullptr;
}

// The styles no font of this system has.
void Unsupported(const char* style) {
  char text[96];
  wsprintfA(text, "Windows does not support the '%s' text font style.", style);
  if (ScriptMessageBox(text, "", MB_ICONEXCLAMATION) == ScriptedAnswer::None) {
    MessageBoxA(nullptr, text, "", MB_ICONEXCLAMATION);
  }
}

// Stored-only fields: the parameter is the field's offset in the object.
uint32_t EditFlagGetter(RuntimeObject* o, int32_t offset) {
  return offset >= 104 && offset <= 130 && reinterpret_cast<uint8_t*>(o)[offset] ? 1 : 0;
}
void EditFlagSetter(RuntimeObject* o, int32_t offset, uint32_t v) {
  if (offset >= 104 && offset <= 130) reinterpret_cast<uint8_t*>(o)[offset] = (v & 0xFF) != 0;
}
uint32_t EditColorGetter(RuntimeObject* o, int32_t offset) {
  return offset == 116 ? E(o)->backColor : E(o)->textColor;
}
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

VX_FONT_ACCESSORS(edit, EditFieldObject, font, ApplyFont)

extern "C" {
RuntimeString* editTextGetter(RuntimeObject* o, int32_t) {
  if (EditPane* p = PaneOf(o)) return p->GetText();
  str::retain(E(o)->text);
  return E(o)->text;
}
void editTextSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  str::assign(&E(o)->text, v);
  EditPane* p = PaneOf(o);
  PaneInUse use(p);  // a styled field's TextChange may close the window
  if (p) p->SetText(v);
}
void editSetString(RuntimeObject* o, RuntimeString* v) { editTextSetter(o, 0, v); }
RuntimeString* editTextStyleDataGetter(RuntimeObject*, int32_t) { return nullptr; }
void editSetTextAndStyle(RuntimeObject* o, RuntimeString* text, RuntimeString*) { editTextSetter(o, 0, text); }

uint32_t editBorderGetter(RuntimeObject* o, int32_t) { return E(o)->border; }
void editBorderSetter(RuntimeObject* o, int32_t, uint32_t v) { E(o)->border = (v & 0xFF) != 0; }
uint32_t editMultiLineGetter(RuntimeObject* o, int32_t) { return E(o)->multiLine; }
void editMultiLineSetter(RuntimeObject* o, int32_t, uint32_t v) { E(o)->multiLine = (v & 0xFF) != 0; }
uint32_t editScrollBarGetter(RuntimeObject* o, int32_t) { return E(o)->scrollBar; }
void editScrollBarSetter(RuntimeObject* o, int32_t, uint32_t v) { E(o)->scrollBar = (v & 0xFF) != 0; }

uint32_t editReadOnlyGetter(RuntimeObject* o, int32_t) { return E(o)->readOnly; }
void editReadOnlySetter(RuntimeObject* o, int32_t, uint32_t v) {
  E(o)->readOnly = (v & 0xFF) != 0;
  if (EditPane* p = PaneOf(o)) p->SetReadOnly(E(o)->readOnly);
}
uint32_t editPasswordGetter(RuntimeObject* o, int32_t) { return E(o)->password; }
void editPasswordSetter(RuntimeObject* o, int32_t, uint32_t v) {
  E(o)->password = (v & 0xFF) != 0;
  EditPane* p = PaneOf(o);
  PaneInUse use(p);
  if (p) p->SetPassword(E(o)->password);
}
int32_t editLimitTextGetter(RuntimeObject* o, int32_t) { return E(o)->limitText; }
void editLimitTextSetter(RuntimeObject* o, int32_t, int32_t v) {
  E(o)->limitText = v;
  if (EditPane* p = PaneOf(o)) p->SetLimit(v);
}
void editBackColorSetter(RuntimeObject* o, int32_t, uint32_t v) {
  E(o)->backColor = v & 0xFFFFFF;
  if (EditPane* p = PaneOf(o)) p->SetBackColor(E(o)->backColor);
}
void editTextColorSetter(RuntimeObject* o, int32_t, uint32_t v) {
  E(o)->textColor = v & 0xFFFFFF;
  if (EditPane* p = PaneOf(o)) p->SetTextColor(E(o)->textColor);
}

int32_t editSelStartGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p ? p->Selection().start : 0;
}
void editSelStartSetter(RuntimeObject* o, int32_t, int32_t v) {
  EditPane* p = PaneOf(o);
  PaneInUse use(p);  // SelChange may close the window
  if (p) p->SetSelStart(v);
}
int32_t editSelLengthGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  if (!p) return 0;
  EditRange r = p->Selection();
  return r.end - r.start;
}
void editSelLengthSetter(RuntimeObject* o, int32_t, int32_t v) {
  EditPane* p = PaneOf(o);
  PaneInUse use(p);
  if (p) p->SetSelLength(v);
}
RuntimeString* editSelTextGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p ? p->SelectedText() : nullptr;
}
void editSelTextSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  EditPane* p = PaneOf(o);
  PaneInUse use(p);
  if (p) p->ReplaceSelection(v);
}

uint32_t editSelBoldGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p && p->SelectionEffect(kEffectBold);
}
void editSelBoldSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (EditPane* p = PaneOf(o)) p->SetSelectionEffect(kEffectBold, (v & 0xFF) != 0);
}
uint32_t editSelItalicGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p && p->SelectionEffect(kEffectItalic);
}
void editSelItalicSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (EditPane* p = PaneOf(o)) p->SetSelectionEffect(kEffectItalic, (v & 0xFF) != 0);
}
uint32_t editSelUnderlineGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p && p->SelectionEffect(kEffectUnderline);
}
void editSelUnderlineSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (EditPane* p = PaneOf(o)) p->SetSelectionEffect(kEffectUnderline, (v & 0xFF) != 0);
}
uint32_t editSelPlainGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p && p->SelectionPlain();
}
void editSelPlainSetter(RuntimeObject* o, int32_t, uint32_t) {
  if (EditPane* p = PaneOf(o)) p->SetSelectionPlain();
}
RuntimeString* editSelTextFontGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p ? p->SelectionFont() : nullptr;
}
void editSelTextFontSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  if (EditPane* p = PaneOf(o)) p->SetSelectionFont(v);
}
int32_t editSelTextSizeGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p ? p->SelectionSize() : 0;
}
void editSelTextSizeSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (EditPane* p = PaneOf(o)) p->SetSelectionSize(v);
}
uint32_t editSelTextColorGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p ? p->SelectionColor() : 0;
}
void editSelTextColorSetter(RuntimeObject* o, int32_t, uint32_t v) {
  if (EditPane* p = PaneOf(o)) p->SetSelectionColor(v & 0xFFFFFF);
}

uint32_t editSelOutlineGetter(RuntimeObject*, int32_t) {
  Unsupported("Outline");
  return 0;
}
void editSelOutlineSetter(RuntimeObject*, int32_t, uint32_t) { Unsupported("Outline"); }
uint32_t editSelShadowGetter(RuntimeObject*, int32_t) {
  Unsupported("Shadow");
  return 0;
}
void editSelShadowSetter(RuntimeObject*, int32_t, uint32_t) { Unsupported("Shadow"); }
uint32_t editSelCondenseGetter(RuntimeObject*, int32_t) {
  Unsupported("Condensed");
  return 0;
}
void editSelCondenseSetter(RuntimeObject*, int32_t, uint32_t) { Unsupported("Condensed"); }
uint32_t editSelExtendGetter(RuntimeObject*, int32_t) {
  Unsupported("Extended");
  return 0;
}
void editSelExtendSetter(RuntimeObject*, int32_t, uint32_t) { Unsupported("Extended"); }

void editToggleSelectionBold(RuntimeObject* o) {
  if (EditPane* p = PaneOf(o)) p->ToggleSelectionEffect(kEffectBold);
}
void editToggleSelectionItalic(RuntimeObject* o) {
  if (EditPane* p = PaneOf(o)) p->ToggleSelectionEffect(kEffectItalic);
}
void editToggleSelectionUnderline(RuntimeObject* o) {
  if (EditPane* p = PaneOf(o)) p->ToggleSelectionEffect(kEffectUnderline);
}
// No font of this system has these styles: the toggles change nothing.
void editToggleSelectionShadow(RuntimeObject*) {}
void editToggleSelectionOutline(RuntimeObject*) {}
void editToggleSelectionCondense(RuntimeObject*) {}
void editToggleSelectionExtend(RuntimeObject*) {}

int32_t editScrollPositionGetter(RuntimeObject* o, int32_t) {
  EditPane* p = PaneOf(o);
  return p ? p->FirstVisibleLine() : 0;
}
void editScrollPositionSetter(RuntimeObject* o, int32_t, int32_t v) {
  if (EditPane* p = PaneOf(o)) p->ScrollToLine(v);
}
int32_t editLineNumAtCharPos(RuntimeObject* o, int32_t v) {
  EditPane* p = PaneOf(o);
  return p ? p->LineAtPosition(v) : 0;
}
int32_t editCharPosAtLineNum(RuntimeObject* o, int32_t v) {
  EditPane* p = PaneOf(o);
  return p ? p->PositionOfLine(v) : 0;
}

void FolderItemOpenStyledEditField(RuntimeObject* item, RuntimeObject* field) {
  EditPane* p = IsEditField(field) ? PaneOf(field) : nullptr;
  if (!item || !p) return;
  PaneInUse use(p);
  p->LoadFromFile(FolderItemPath(item).c_str());
}
void FolderItemSaveStyledEditField(RuntimeObject* item, RuntimeObject* field) {
  EditPane* p = IsEditField(field) ? PaneOf(field) : nullptr;
  if (!item || !p) return;
  if (!p->SaveToFile(FolderItemPath(item).c_str())) {
    ShowMessage("A file could not be written: the disk may be full or the file may be read-only. "
                "The field's text was not saved, and the file was left as it was.");
  }
}
}

namespace vx {
namespace ui {

namespace {
ClassRecord* gEditField = nullptr;

PropertyEntry gEditProperties[] = {
    {0, "Text", &kStringType, G(editTextGetter), S(editTextSetter), 0},
    {0x1, "TextStyleData", &kStringType, G(editTextStyleDataGetter), nullptr, 0},
    {0, "Border", &kBooleanType, G(editBorderGetter), S(editBorderSetter), 0},
    {0, "MultiLine", &kBooleanType, G(editMultiLineGetter), S(editMultiLineSetter), 0},
    {0, "ReadOnly", &kBooleanType, G(editReadOnlyGetter), S(editReadOnlySetter), 0},
    {0, "Password", &kBooleanType, G(editPasswordGetter), S(editPasswordSetter), 0},
    {0x80, "Styled", &kBooleanType, G(EditFlagGetter), S(EditFlagSetter), 127},
    {0, "AcceptTabs", &kBooleanType, G(EditFlagGetter), S(EditFlagSetter), 128},
    {0, "TextColor", &kColorType, G(EditColorGetter), S(editTextColorSetter), 120},
    {0, "BackColor", &kColorType, G(EditColorGetter), S(editBackColorSetter), 116},
    {0, "ScrollBar", &kBooleanType, G(editScrollBarGetter), S(editScrollBarSetter), 0},
    VX_FONT_PROPERTIES(edit),
    {0x1, "SelStart", &kIntegerType, G(editSelStartGetter), S(editSelStartSetter), 0},
    {0x1, "SelLength", &kIntegerType, G(editSelLengthGetter), S(editSelLengthSetter), 0},
    {0x1, "SelText", &kStringType, G(editSelTextGetter), S(editSelTextSetter), 0},
    {0, "LimitText", &kIntegerType, G(editLimitTextGetter), S(editLimitTextSetter), 0},
    {0x1, "SelBold", &kBooleanType, G(editSelBoldGetter), S(editSelBoldSetter), 0},
    {0x1, "SelUnderline", &kBooleanType, G(editSelUnderlineGetter), S(editSelUnderlineSetter), 0},
    {0x1, "SelItalic", &kBooleanType, G(editSelItalicGetter), S(editSelItalicSetter), 0},
    {0x1, "SelOutline", &kBooleanType, G(editSelOutlineGetter), S(editSelOutlineSetter), 0},
    {0x1, "SelShadow", &kBooleanType, G(editSelShadowGetter), S(editSelShadowSetter), 0},
    {0x1, "SelCondense", &kBooleanType, G(editSelCondenseGetter), S(editSelCondenseSetter), 0},
    {0x1, "SelExtend", &kBooleanType, G(editSelExtendGetter), S(editSelExtendSetter), 0},
    {0x1, "SelPlain", &kBooleanType, G(editSelPlainGetter), S(editSelPlainSetter), 0},
    {0x1, "SelTextFont", &kStringType, G(editSelTextFontGetter), S(editSelTextFontSetter), 0},
    {0x1, "SelTextSize", &kIntegerType, G(editSelTextSizeGetter), S(editSelTextSizeSetter), 0},
    {0x1, "SelTextColor", &kColorType, G(editSelTextColorGetter), S(editSelTextColorSetter), 0},
    {0, "LiveUpdate", &kBooleanType, G(EditFlagGetter), S(EditFlagSetter), 129},
    {0, "UseFocusRing", &kBooleanType, G(EditFlagGetter), S(EditFlagSetter), 130},
};
static_assert(sizeof gEditProperties / sizeof *gEditProperties == 33, "EditField has 33 properties");
}  // namespace

bool IsEditField(RuntimeObject* o) { return o && gEditField && ObjectIsa(o, gEditField); }

void RegisterEditFieldClass() {
  gEditField = RegisterControlClass("EditField", nullptr, sizeof(EditFieldObject), gEditEvents,
                                    int32_t(sizeof gEditEvents / sizeof *gEditEvents), gEditProperties,
                                    int32_t(sizeof gEditProperties / sizeof *gEditProperties), CreateEditPane,
                                    EditDestructor);
  RegisterStyledTextPrinterClass();
}

}  // namespace ui

void InstallEditField() { ui::AddControlClassRegistrar(ui::RegisterEditFieldClass); }

}  // namespace vx
