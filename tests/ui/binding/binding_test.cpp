// Data binding as a user sees it: windows made from descriptions whose
// binding records join their members, driven by clicks and assignments. A
// check box enables a button, a pop-up menu drives a label's text and a
// push button runs a query; the notifications come in the order the
// controls give them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/rows/scrollable_cursor.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item_routines.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/files/temp_folder.h"
#include "tests/runtime/box_capture.h"
#include "tests/ui/controls/control_window.h"
#include "tests/ui/description_builder.h"
#include "ui/binding/bound_objects.h"
#include "ui/controls/buttons/button_panes.h"
#include "ui/controls/classes/control_objects.h"
#include "ui/controls/list/listbox.h"
#include "ui/controls/list/listbox_object.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"
#include "values/variant/value_objects.h"

#undef RegisterClass

using namespace vx;
using namespace vx::ui;

namespace vx {
void InstallWindows();
void InstallControls();
void InstallBinding();
void InstallEditField();
}


namespace {
std::vector<std::string> gEvents;

std::string Take(RuntimeString* s) {
  std::string t(str::text(s), static_cast<size_t>(str::length(s)));
  str::release(s);
  return t;
}
std::string ClassName(RuntimeObject* o) { return str::text(o->cls->name); }
std::string NameOf(RuntimeObject* o) {
  return IsControlObject(o) ? std::string(str::text(AsControl(o)->name), str::length(AsControl(o)->name))
                            : ClassName(o);
}
RuntimeObject* gWindow = nullptr;
RuntimeObject* Member(const char* name);
bool Enabled(const char* name) {
  ButtonPane* p = static_cast<ButtonPane*>(AsControl(Member(name))->pane);
  return p && IsWindowEnabled(p->Button());
}

void OnAction(RuntimeObject* o) {
  std::string e = NameOf(o) + " Action";
  if (NameOf(o) == "Box" && Member("Go")) e += Enabled("Go") ? " (Go enabled)" : " (Go disabled)";
  gEvents.push_back(e);
}
void OnChange(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " Change"); }

// A label that takes text through StringInterface, as an application class can.
void LabelSetString(RuntimeObject* o, RuntimeString* text) {
  gEvents.push_back(NameOf(o) + " setString \"" + std::string(str::text(text), str::length(text)) + "\"");
  staticCaptionSetter(o, 100, text);
}
// A query: an application class that is an action receiver and a list
// data provider of three rows (the second has no fields).
int gCountCalls = 0;
void QueryPerform(RuntimeObject* o) { gEvents.push_back(ClassName(o) + " PerformAction"); }
uint32_t QueryCount(RuntimeObject*) {
  ++gCountCalls;
  return 3;
}
struct RowObject {
  RuntimeObject header;
  int32_t number;
};
ClassRecord* gRowClass = nullptr;
RuntimeObject* QueryRow(RuntimeObject*, int32_t v) {
  RuntimeObject* row = CreateInstance(gRowClass);
  reinterpret_cast<RowObject*>(row)->number = v;
  return row;
}
uint32_t RowFields(RuntimeObject* row) { return reinterpret_cast<RowObject*>(row)->number == 2 ? 0 : 2; }
RuntimeString* RowField(RuntimeObject* row, int32_t field) {
  static const char* const kCells[4][2] = {{}, {"Red", "1"}, {"none", "none"}, {"Blue", "3"}};
  return str::makeC(kCells[reinterpret_cast<RowObject*>(row)->number][field - 1]);
}

void CloseFromAction(RuntimeObject* o) {
  gEvents.push_back("closing");
  RuntimeCloseWindow(o->window);
}

void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}
template <typename F>
CodeAddress A(F f) {
  return reinterpret_cast<CodeAddress>(f);
}

enum Index {
  kWindow, kCheckBox, kPushButton, kPopupMenu, kLabel, kQueryA, kQueryB, kRadio,
  kEnabling, kString, kAction, kList, kClosingBox, kEdit, kDatabaseQuery, kListbox, kCount
};

ClassRecord* Subclass(const char* base) {
  ClassRecord* cls = NewClassRecord("");
  cls->superclass = FindClassC(base);
  cls->instanceSize = cls->superclass->instanceSize;
  AddHook(cls, "Action", reinterpret_cast<void*>(OnAction));
  AddHook(cls, "Change", reinterpret_cast<void*>(OnChange));
  return cls;
}
ClassRecord* QueryClass(const char* name) {
  ClassRecord* cls = NewClassRecord(name);
  InterfaceMethodRoutine perform[] = {{"PerformAction", A(QueryPerform)}};
  InterfaceMethodRoutine data[] = {{"GetCount", A(QueryCount)}, {"GetRow", A(QueryRow)}};
  AddInterfaceImplementation(cls, Interface::ActionNotificationReceiver, perform, 1);
  AddInterfaceImplementation(cls, Interface::ListDataProvider, data, 2);
  return cls;
}

uitest::Pairs Control(const std::string& name, int left, int top, uitest::Pairs more = {}) {
  uitest::Pairs p = {{"Name", name},  {"Index", "-2147483648"},     {"Visible", "True"},
                     {"Enabled", "True"}, {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
                     {"Width", "120"},   {"Height", "22"}};
  p.insert(p.end(), more.begin(), more.end());
  return p;
}

struct Binding : ::testing::Test {
  void SetUp() override {
    gEvents.clear();
    gCountCalls = 0;
    InstallFiles();
    InstallDatabaseClasses();
    InstallGraphics();
    InstallWindows();
    InstallControls();
    InstallEditField();
    InstallListbox();
    InstallBinding();
    RegisterWindowAndControlClasses();
    ResetApplicationClassTable(kCount);
    ClassRecord* window = NewClassRecord("BindingWindow");
    window->superclass = WindowClass();
    window->instanceSize = kWindowInstanceSize;
    SetApplicationClass(kWindow, window);
    SetApplicationClass(kCheckBox, Subclass("CheckBox"));
    SetApplicationClass(kPushButton, Subclass("PushButton"));
    SetApplicationClass(kPopupMenu, Subclass("PopupMenu"));
    SetApplicationClass(kRadio, Subclass("RadioButton"));
    ClassRecord* label = Subclass("StaticText");
    InterfaceMethodRoutine set[] = {{"setString", A(LabelSetString)}};
    AddInterfaceImplementation(label, Interface::StringInterface, set, 1);
    SetApplicationClass(kLabel, label);
    SetApplicationClass(kQueryA, QueryClass("QueryA"));
    SetApplicationClass(kQueryB, QueryClass("QueryB"));
    gRowClass = NewClassRecord("Row");
    gRowClass->instanceSize = sizeof(RowObject);
    InterfaceMethodRoutine tuple[] = {{"FieldCount", A(RowFields)}, {"getIndString", A(RowField)}};
    AddInterfaceImplementation(gRowClass, Interface::TupleInterface, tuple, 2);
    SetApplicationClass(kEnabling, FindClassC("enablingBinder"));
    SetApplicationClass(kString, FindClassC("stringBinder"));
    SetApplicationClass(kAction, FindClassC("actionBinder"));
    SetApplicationClass(kList, FindClassC("listBinder"));
    ClassRecord* closing = NewClassRecord("");
    closing->superclass = FindClassC("CheckBox");
    closing->instanceSize = closing->superclass->instanceSize;
    AddHook(closing, "Action", reinterpret_cast<void*>(CloseFromAction));
    SetApplicationClass(kClosingBox, closing);
    SetApplicationClass(kEdit, FindClassC("EditField"));
    SetApplicationClass(kDatabaseQuery, db::DatabaseQueryClass());
    SetApplicationClass(kListbox, FindClassC("Listbox"));
    ASSERT_TRUE(LinkClassList());
  }
  void TearDown() override {
    if (gWindow) {
      RuntimeCloseWindow(gWindow);
      ReleaseObject(gWindow);
      gWindow = nullptr;
    }
    DisposeDeferred();
    if (turn) {
      ReleaseMutex(turn);
      CloseHandle(turn);
    }
  }
  RuntimeObject* Open(const std::vector<uitest::ControlSpec>& controls, const std::vector<uitest::BindingRecord>& b) {
    turn = CreateMutexA(nullptr, FALSE, "vxrt control tests screen");
    if (turn) WaitForSingleObject(turn, 60000);
    uitest::Pairs pairs = {{"Title", "Binding"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"},
                           {"Left", "760"},      {"Top", "560"},      {"Width", "400"}, {"Height", "300"}};
    std::vector<unsigned char> d = uitest::Describe(kWindow, pairs, controls, b);
    gWindow = RuntimeCreateWindow(d.data(), nullptr);
    vxtest::Pump();
    return gWindow;
  }
  HANDLE turn = nullptr;
};

RuntimeObject* Member(const char* name) {
  RuntimeString* s = str::makeC(name);
  RuntimeObject* o = RuntimeControlFetch(gWindow, s);
  str::release(s);
  return o;
}
HWND Button(const char* name) { return static_cast<ButtonPane*>(AsControl(Member(name))->pane)->Button(); }
void Click(HWND h) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  vxtest::Pump();
}
}  // namespace

TEST_F(Binding, ACheckBoxEnablesAButtonThroughAnEnablingBinder) {
  ASSERT_NE(Open({{kCheckBox, Control("Box", 10, 10, {{"Caption", "Allow"}, {"Value", "False"}})},
                  {kPushButton, Control("Go", 10, 40, {{"Caption", "Go"}})}},
                 {{0, 1, kEnabling}}),
            nullptr);
  // From binding time on, the button follows the box.
  EXPECT_FALSE(Enabled("Go"));
  Click(Button("Box"));
  EXPECT_EQ(checkBoxValueGetter(Member("Box"), 0), 1u);
  EXPECT_TRUE(Enabled("Go"));
  Click(Button("Box"));
  EXPECT_FALSE(Enabled("Go"));
  checkBoxSetBoolean(Member("Box"), 0x101);  // a Boolean is its low byte
  EXPECT_TRUE(Enabled("Go"));
  EXPECT_EQ(checkBoxGetBoolean(Member("Box")), 1u);
  checkBoxValueSetter(Member("Box"), 0, 0);
  EXPECT_FALSE(Enabled("Go"));
  // The data receivers hear of a change before Action runs.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Box Action (Go enabled)", "Box Action (Go disabled)",
                                               "Box Action (Go enabled)", "Box Action (Go disabled)"}));
  // The box's data receiver list holds the binder: one node, one reference.
  CheckBoxObject* box = reinterpret_cast<CheckBoxObject*>(Member("Box"));
  ASSERT_EQ(CountReceivers(box->dataReceivers), 1);
  EXPECT_EQ(box->dataReceivers->receiver->refCount, 1u);
  EXPECT_EQ(ClassName(box->dataReceivers->receiver), "enablingBinder");
}

TEST_F(Binding, APopupMenuDrivesALabelsTextThroughAStringBinder) {
  ASSERT_NE(Open({{kPopupMenu, Control("Colour", 10, 10, {{"InitialValue", "Red\rGreen\rBlue"}})},
                  {kLabel, Control("Label", 10, 40, {{"Text", "start"}})},
                  {kLabel, Control("Tag", 10, 70, {{"Text", "start"}})}},
                 {{0, 1, kString}, {0, 2, kString, "rowtagprovider"}}),
            nullptr);
  RuntimeObject* colour = Member("Colour");
  // No row is selected at binding time: the labels get "" and are disabled.
  EXPECT_EQ(Take(stringGetter(Member("Label"), 100)), "");
  EXPECT_EQ(controlEnabledGetter(Member("Label"), 0), 0u);
  EXPECT_EQ(controlEnabledGetter(Member("Tag"), 0), 0u);
  for (int row = 0; row < 3; ++row) {
    RuntimeString* t = str::makeC(("tag " + std::to_string(row)).c_str());
    RuntimeObject* v = stringToVariant(t);
    RuntimePopupSetRowTag(colour, row, v);
    ReleaseObject(v);
    str::release(t);
  }
  gEvents.clear();
  RuntimePopupSelectionSetter(colour, 0, 1);
  EXPECT_EQ(Take(stringGetter(Member("Label"), 100)), "Green");
  EXPECT_EQ(Take(stringGetter(Member("Tag"), 100)), "tag 1");
  EXPECT_EQ(controlEnabledGetter(Member("Label"), 0), 1u);
  EXPECT_EQ(controlEnabledGetter(Member("Tag"), 0), 1u);
  // Change runs first, then the menu's data receivers, newest first: the row
  // tag part (added when it was made) was added after the first binder.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Colour Change", "Tag setString \"tag 1\"",
                                               "Label setString \"Green\""}));
  // The user picks a row.
  HWND combo = AsControl(colour)->pane->Handle();
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  vxtest::Pump();
  EXPECT_EQ(Take(stringGetter(Member("Label"), 100)), "Blue");
  EXPECT_EQ(Take(stringGetter(Member("Tag"), 100)), "tag 2");
}

TEST_F(Binding, APopupMenuSetsAnEditFieldsTextThroughAStringBinder) {
  ASSERT_NE(Open({{kPopupMenu, Control("Colour", 10, 10, {{"InitialValue", "Red\rGreen\rBlue"}})},
                  {kEdit, Control("Field", 10, 40, {{"Text", "start"}})}},
                 {{0, 1, kString}}),
            nullptr);
  RuntimeObject* field = Member("Field");
  // No row selected: the field receives "" and is disabled.
  EXPECT_EQ(Take(editTextGetter(field, 0)), "");
  EXPECT_EQ(controlEnabledGetter(field, 0), 0u);
  RuntimePopupSelectionSetter(Member("Colour"), 0, 2);
  EXPECT_EQ(Take(editTextGetter(field, 0)), "Blue");
  EXPECT_EQ(controlEnabledGetter(field, 0), 1u);
  char shown[32] = {};
  GetWindowTextA(AsControl(field)->pane->Handle(), shown, sizeof shown);
  EXPECT_STREQ(shown, "Blue");
}

TEST_F(Binding, APushButtonRunsAQueryThatFillsAPopupMenu) {
  ASSERT_NE(Open({{kPushButton, Control("Go", 10, 10, {{"Caption", "Run"}})},
                  {kQueryA, {{"Name", "Query"}}},
                  {kPopupMenu, Control("Colour", 10, 40)}},
                 {{0, 1, kAction}, {1, 2, kList}}),
            nullptr);
  RuntimeObject* colour = Member("Colour");
  // The rows come from the query's first field and their tags from its
  // second; the row without fields is left out.
  ASSERT_EQ(RuntimePopupCountGetter(colour, 0), 2);
  EXPECT_EQ(Take(RuntimePopupGetRow(colour, 0)), "Red");
  EXPECT_EQ(Take(RuntimePopupGetRow(colour, 1)), "Blue");
  RuntimeObject* tag = RuntimePopupGetRowTag(colour, 1);
  EXPECT_EQ(Take(variantToString(tag)), "3");
  ReleaseObject(tag);
  EXPECT_EQ(gCountCalls, 1);
  // Every push: the action receivers first, then Action.
  Click(Button("Go"));
  pushButtonPush(Member("Go"));
  EXPECT_EQ(gEvents,
            (std::vector<std::string>{"QueryA PerformAction", "Go Action", "QueryA PerformAction", "Go Action"}));
  // The button's list holds the query; the action binder itself is gone.
  PushButtonObject* go = reinterpret_cast<PushButtonObject*>(Member("Go"));
  ASSERT_EQ(CountReceivers(go->actionReceivers), 1);
  EXPECT_EQ(go->actionReceivers->receiver, Member("Query"));
}

namespace {
int gReloads = 0;
void CountReload(RuntimeObject*) { ++gReloads; }
void NoRow(RuntimeObject*, int32_t) {}

void Execute(RuntimeObject* database, const char* sql) {
  RuntimeString* q = str::makeC(sql);
  databaseSQLExecute(database, q);
  str::release(q);
}
// A new database in the folder with the people Ann (1) and Bob (2).
RuntimeObject* PeopleDatabase(const filestest::TempFolder& folder) {
  RuntimeObject* item = FolderItemFromPath((folder / "people.vxdb").c_str());
  RuntimeObject* database = newVOXADatabase(item);
  ReleaseObject(item);
  if (!database) return nullptr;
  for (const char* sql : {"create table people (id integer, name varchar)",
                          "insert into people (id, name) values (1, 'Ann')",
                          "insert into people (id, name) values (2, 'Bob')", "commit"}) {
    Execute(database, sql);
  }
  return database;
}
}  // namespace

TEST_F(Binding, APushButtonRunsADatabaseQueryAndAPopupMenuGivesItsParameter) {
  filestest::TempFolder folder;
  RuntimeObject* database = PeopleDatabase(folder);
  ASSERT_NE(database, nullptr);
  ASSERT_NE(Open({{kPushButton, Control("Go", 10, 10, {{"Caption", "Run"}})},
                  {kDatabaseQuery, {{"Name", "Query"}, {"SQLQuery", "select name from people where name = '%1'"}}},
                  {kPopupMenu, Control("Who", 10, 40, {{"InitialValue", "Ann\rBob\rNobody"}})}},
                 {{0, 1, kAction}, {2, 1, kString}}),
            nullptr);
  RuntimeObject* query = Member("Query");
  objSetter(query, offsetof(db::DatabaseQueryObject, database), database);
  // The query's list receiver counts its runs.
  ClassRecord* counter = NewClassRecord("RunCounter");
  InterfaceMethodRoutine list[] = {{"listDataInsertedRow", A(NoRow)}, {"listDataRemovedRow", A(NoRow)},
                                   {"listDataReload", A(CountReload)}};
  AddInterfaceImplementation(counter, Interface::ListDataNotificationReceiver, list, 3);
  RuntimeObject* receiver = CreateInstance(counter);
  bind::AddListDataReceiver(query, receiver);
  gReloads = 0;
  // Choosing a row gives the query its parameter, which runs it.
  RuntimePopupSelectionSetter(Member("Who"), 0, 1);
  EXPECT_EQ(gReloads, 1);
  ASSERT_EQ(bind::GetCount(query), 1);
  RuntimeObject* row = bind::GetRow(query, 1);
  EXPECT_EQ(Take(bind::GetIndString(row, 1)), "Bob");
  ReleaseObject(row);
  // Every push runs it again, before the button's Action.
  Click(Button("Go"));
  pushButtonPush(Member("Go"));
  EXPECT_EQ(gReloads, 3);
  EXPECT_EQ(gEvents.back(), "Go Action");
  RuntimePopupSelectionSetter(Member("Who"), 0, 2);
  EXPECT_EQ(bind::GetCount(query), 0);
  bind::RemoveListDataReceiver(query, receiver);
  ReleaseObject(receiver);
  ReleaseObject(database);
}

namespace {
std::string ListRows(RuntimeObject* list) {
  std::string out;
  for (int32_t i = 0; i < listCountGetter(list, 0); ++i) {
    out += Take(RuntimeGetRow(list, i)) + "|" + Take(listGetCell(list, i, 1)) + ";";
  }
  return out;
}
}  // namespace

TEST_F(Binding, AListBinderShowsADatabaseQuerysRowsAndTheListReloadsOnEveryRun) {
  filestest::TempFolder folder;
  RuntimeObject* database = PeopleDatabase(folder);
  ASSERT_NE(database, nullptr);
  ASSERT_NE(Open({{kPushButton, Control("Go", 10, 10, {{"Caption", "Run"}})},
                  {kDatabaseQuery, {{"Name", "Query"}, {"SQLQuery", "select name, id from people order by id"}}},
                  {kListbox, Control("People", 10, 40, {{"Height", "120"}, {"ColumnCount", "2"}})}},
                 {{0, 1, kAction}, {1, 2, kList}}),
            nullptr);
  RuntimeObject* query = Member("Query");
  RuntimeObject* list = Member("People");
  // Bound before the query had its database: no rows yet, and the list is
  // one of the query's list data receivers.
  EXPECT_EQ(listCountGetter(list, 0), 0);
  EXPECT_EQ(reinterpret_cast<ListboxObject*>(list)->dataSource, query);
  ASSERT_EQ(CountReceivers(reinterpret_cast<db::DatabaseQueryObject*>(query)->receivers), 1);
  HWND pane = AsControl(list)->pane->Handle();
  vxtest::Shot blank(pane, 4, 2, 60, 14);
  objSetter(query, offsetof(db::DatabaseQueryObject, database), database);
  // Every push runs the query, and the list reloads its rows from it.
  Click(Button("Go"));
  EXPECT_EQ(ListRows(list), "Ann|1;Bob|2;");
  Execute(database, "insert into people (id, name) values (3, 'Cy')");
  EXPECT_EQ(ListRows(list), "Ann|1;Bob|2;");
  pushButtonPush(Member("Go"));
  EXPECT_EQ(ListRows(list), "Ann|1;Bob|2;Cy|3;");
  // The rows are drawn from the source.
  RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  vxtest::Pump();
  EXPECT_FALSE(vxtest::Shot(pane, 4, 2, 60, 14) == blank);
  // A cell the application sets shows its own text until the next reload;
  // a column past the source's fields is empty.
  RuntimeString* zed = str::makeC("Zed");
  listSetCell(list, 0, 0, zed);
  str::release(zed);
  EXPECT_EQ(ListRows(list), "Zed|1;Bob|2;Cy|3;");
  EXPECT_EQ(Take(listGetCell(list, 0, 2)), "");
  listSelectionSetter(list, 0, 2);
  EXPECT_EQ(Take(listTextGetter(list, 0)), "Cy");
  pushButtonPush(Member("Go"));
  EXPECT_EQ(ListRows(list), "Ann|1;Bob|2;Cy|3;");
  // Binding nil lets the query go: no rows, no receiver.
  bind::BindList(list, nullptr);
  EXPECT_EQ(listCountGetter(list, 0), 0);
  EXPECT_EQ(reinterpret_cast<ListboxObject*>(list)->dataSource, nullptr);
  EXPECT_EQ(CountReceivers(reinterpret_cast<db::DatabaseQueryObject*>(query)->receivers), 0);
  // Bound again, the rows come at once; closing the window ends the binding,
  // so the query no longer holds the list.
  bind::BindList(list, query);
  EXPECT_EQ(ListRows(list), "Ann|1;Bob|2;Cy|3;");
  RetainObject(query);
  RuntimeCloseWindow(gWindow);
  ReleaseObject(gWindow);
  gWindow = nullptr;
  DisposeDeferred();
  EXPECT_EQ(CountReceivers(reinterpret_cast<db::DatabaseQueryObject*>(query)->receivers), 0);
  ReleaseObject(query);
  ReleaseObject(database);
}

TEST_F(Binding, CheckedAndUncheckedPartsOfBoxesAndRadioButtons) {
  vxtest::BoxCapture boxes;
  ASSERT_NE(Open({{kCheckBox, Control("Box", 10, 10, {{"Caption", "Box"}})},
                  {kQueryA, {{"Name", "A"}}},
                  {kQueryB, {{"Name", "B"}}},
                  {kRadio, Control("Radio", 10, 40, {{"Caption", "Radio"}})},
                  {kRadio, Control("Other", 10, 70, {{"Caption", "Other"}, {"Value", "True"}})}},
                 {{0, 1, kAction, "getCheckedAction"},
                  {0, 2, kAction, "GETUNCHECKEDACTION"},
                  {3, 1, kAction, "getCheckedAction"},
                  {3, 2, kAction, "getUncheckedAction"},
                  {0, 2, kAction, "noSuchPart"},       // skipped
                  {0, 2, kAction, "", "getCheckedAction"},  // the query has no parts: skipped
                  {0, 9, kAction},                      // no such member: skipped
                  {0, 1, 999},                          // no such binder class: skipped, no message
                  {0, 1, kLabel}}),                     // not a binder: made, nothing bound
            nullptr);
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
  Click(Button("Box"));
  Click(Button("Box"));
  // The radio button's Action, then its checked receivers; the one it
  // unchecks tells its unchecked receivers (it has none).
  Click(Button("Radio"));
  Click(Button("Other"));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Box Action", "QueryA PerformAction", "Box Action",
                                               "QueryB PerformAction", "Radio Action", "QueryA PerformAction",
                                               "QueryB PerformAction", "Other Action"}));
  // A part holds its control; the parts made for the bindings are gone.
  EXPECT_EQ(Member("Box")->refCount, 1u);
  RuntimeString* part = str::makeC("getcheckedaction");
  RuntimeObject* made = checkBoxGetBoundPart(Member("Box"), part);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ClassName(made), "Sys$CheckBoxAction");
  EXPECT_EQ(Member("Box")->refCount, 2u);
  ReleaseObject(made);
  EXPECT_EQ(Member("Box")->refCount, 1u);
  EXPECT_EQ(radioGetBoundPart(Member("Radio"), nullptr), nullptr);
  str::release(part);
}

TEST_F(Binding, ClosingTheWindowFromAnActionStopsTheNotificationsAndFreesTheBinders) {
  RuntimeObject* debug = RuntimeDebugInstance();
  int32_t before = RuntimeDebugObjectCount(debug);
  ASSERT_NE(Open({{kClosingBox, Control("Box", 10, 10, {{"Caption", "Box"}})},
                  {kPushButton, Control("Go", 10, 40)},
                  {kQueryA, {{"Name", "A"}}}},
                 {{0, 1, kEnabling}, {0, 2, kAction, "getCheckedAction"}}),
            nullptr);
  // The box's Action closes the window: its checked receivers are not told.
  Click(Button("Box"));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"closing"}));
  ReleaseObject(gWindow);
  gWindow = nullptr;
  DisposeDeferred();
  // The window, its members and the binder are gone.
  EXPECT_EQ(RuntimeDebugObjectCount(debug), before);
  ReleaseObject(debug);
}
