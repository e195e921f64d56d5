/* The address book example: keeps names, phone numbers and cities in the
   database file "addressbook.vxdb" beside the executable (made with three
   entries the first time) and lists them, sorted by name, in its window; a
   click adds the next sample entry through a DatabaseRecord and commits it.
   Started with the argument "list", it writes the list to standard output
   and ends without a window. */
#include "vxapp.h"
#include "vx_classes.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);
extern unsigned long __stdcall vx$Xkernel32$GetModuleFileNameA(void* module, char* buffer, unsigned long size);

extern const unsigned char addressbook_description[];
RuntimeObject* RuntimeCreateWindow(const void* description, RuntimeObject** variable);
void formRefresh(RuntimeObject* window);
void graphicsForeColorSetter(RuntimeObject* g, unsigned color);
void graphicsTextSizeSetter(RuntimeObject* g, int size);
void graphicsBoldSetter(RuntimeObject* g, unsigned on);
int graphicsWidthGetter(RuntimeObject* g);
void RuntimeGraphicsFillRect(RuntimeObject* g, int x, int y, int width, int height);
void RuntimeGraphicsDrawString(RuntimeObject* g, RuntimeString* text, int x, int y, int wrap);
int StringInStr(int start, RuntimeString* s, RuntimeString* find);

RuntimeObject* FolderItemFromPath(const char* path);
RuntimeObject* newVOXADatabase(RuntimeObject* item);
RuntimeObject* openVOXADatabase(RuntimeObject* item);
void databaseSQLExecute(RuntimeObject* db, RuntimeString* sql);
RuntimeObject* databaseSQLSelect(RuntimeObject* db, RuntimeString* sql);
void databaseInsertRecord(RuntimeObject* db, RuntimeString* table, RuntimeObject* record);
void databaseCommit(RuntimeObject* db);
int databaseErrorGetter(RuntimeObject* db, int parameter);
RuntimeString* databaseErrorStringGetter(RuntimeObject* db, int parameter);
void setDatabaseRecordColumn(RuntimeObject* record, RuntimeString* name, RuntimeString* value);
void cursorMoveNext(RuntimeObject* cursor);
int cursorEOFGetter(RuntimeObject* cursor, int parameter);
RuntimeObject* cursorGetFieldByName(RuntimeObject* cursor, RuntimeString* name);
RuntimeString* cursorFieldStringValueGetter(RuntimeObject* field, int parameter);

VX_STRING(create_book, "create table contacts (name varchar not null, phone varchar, city varchar)");
VX_STRING(list_book, "select name, phone, city from contacts order by name");
VX_STRING(contacts, "contacts");
VX_STRING(name, "name");
VX_STRING(phone, "phone");
VX_STRING(city, "city");
VX_STRING(list_argument, " list");
VX_STRING(heading, "Name, phone and city, by name");
VX_STRING(no_book, "The address book cannot be opened.");

/* The sample entries: the first three make a new book, a click adds the next. */
VX_STRING(name0, "Margarethe Quist");
VX_STRING(phone0, "+47 22 11 90 41");
VX_STRING(city0, "Bergen");
VX_STRING(name1, "Ada O'Neill");
VX_STRING(phone1, "+353 1 555 0112");
VX_STRING(city1, "Cork");
VX_STRING(name2, "Jos\xE9 Pe\xF1" "a");
VX_STRING(phone2, "+34 91 555 23 17");
VX_STRING(city2, "M\xE1laga");
VX_STRING(name3, "Bj\xF6rn Lind");
VX_STRING(phone3, "+46 8 555 120 33");
VX_STRING(city3, "G\xF6teborg");
VX_STRING(name4, "Chiara Bassi");
VX_STRING(phone4, "+39 06 5550 1287");
VX_STRING(city4, "Roma");
VX_STRING(comma, ", ");
static RuntimeString* const samples[][3] = {
    {&name0, &phone0, &city0}, {&name1, &phone1, &city1}, {&name2, &phone2, &city2},
    {&name3, &phone3, &city3}, {&name4, &phone4, &city4},
};
enum { kSamples = sizeof samples / sizeof samples[0] };

static RuntimeObject* the_window;
static RuntimeObject* book;
static int added = 3;

static void say(const char* text, unsigned length) {
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

static void add_entry(int k) {
  RuntimeObject* entry = RuntimeNewObject(2); /* a DatabaseRecord */
  setDatabaseRecordColumn(entry, &name, samples[k][0]);
  setDatabaseRecordColumn(entry, &phone, samples[k][1]);
  setDatabaseRecordColumn(entry, &city, samples[k][2]);
  databaseInsertRecord(book, &contacts, entry);
  RuntimeUnlockObject(entry);
}

/* The book beside the executable, made with the first samples when missing. */
static RuntimeObject* open_book(void) {
  char path[300];
  unsigned long n = vx$Xkernel32$GetModuleFileNameA(0, path, 260);
  while (n > 0 && path[n - 1] != '\\') --n;
  const char* leaf = "addressbook.vxdb";
  for (int i = 0; (path[n + i] = leaf[i]) != 0; ++i) {
  }
  RuntimeObject* item = FolderItemFromPath(path);
  RuntimeObject* db = openVOXADatabase(item);
  if (!db) {
    db = newVOXADatabase(item);
    if (db) {
      book = db;
      databaseSQLExecute(db, &create_book);
      for (int k = 0; k < 3; ++k) add_entry(k);
      databaseCommit(db);
    }
  }
  RuntimeUnlockObject(item);
  return db;
}

/* Each entry in name order as "name, phone, city": drawn into g, or written
   to standard output without one. (An image's code holds no code addresses,
   so no callback.) */
static void each_entry(RuntimeObject* g) {
  RuntimeObject* rows = databaseSQLSelect(book, &list_book);
  RuntimeObject* fields[3] = {cursorGetFieldByName(rows, &name), cursorGetFieldByName(rows, &phone),
                              cursorGetFieldByName(rows, &city)};
  for (int row = 0; rows && !cursorEOFGetter(rows, 0); ++row, cursorMoveNext(rows)) {
    RuntimeString* text = 0;
    for (int i = 0; i < 3; ++i) {
      RuntimeString* value = cursorFieldStringValueGetter(fields[i], 0);
      RuntimeString* joined = i ? RuntimeAddString(text, &comma) : 0;
      RuntimeString* next = RuntimeAddString(i ? joined : 0, value);
      RuntimeUnlockString(joined);
      RuntimeUnlockString(text);
      RuntimeUnlockString(value);
      text = next;
    }
    if (g) {
      RuntimeGraphicsDrawString(g, text, 16, 64 + 22 * row, 0);
    } else {
      if (text) say(StringGetCString(text), text->length);
      say("\r\n", 2);
    }
    RuntimeUnlockString(text);
  }
  for (int i = 0; i < 3; ++i) RuntimeUnlockObject(fields[i]);
  RuntimeUnlockObject(rows);
}

void book_paint(RuntimeObject* window, RuntimeObject* g) {
  graphicsForeColorSetter(g, 0x205080);
  RuntimeGraphicsFillRect(g, 0, 0, graphicsWidthGetter(g), 36);
  graphicsForeColorSetter(g, 0xFFFFFF);
  graphicsTextSizeSetter(g, 15);
  graphicsBoldSetter(g, 1);
  RuntimeGraphicsDrawString(g, &heading, 16, 24, 0);
  graphicsBoldSetter(g, 0);
  graphicsTextSizeSetter(g, 13);
  graphicsForeColorSetter(g, 0x202020);
  if (book) {
    each_entry(g);
  } else {
    RuntimeGraphicsDrawString(g, &no_book, 16, 64, 0);
  }
}

int book_mouse_down(RuntimeObject* window, int x, int y) {
  if (book && added < kSamples) {
    add_entry(added++);
    databaseCommit(book);
    formRefresh(window);
  }
  return 0;
}

void vx_main(void) {
  RuntimeInit(vx_application);
  book = open_book();
  RuntimeString* command = win32getCommandLine();
  int listing = StringInStr(1, command, &list_argument) > 0;
  RuntimeUnlockString(command);
  if (listing) {
    if (book) each_entry(0);
    else say("The address book cannot be opened.\r\n", 36);
  } else {
    RuntimeUnlockObject(RuntimeCreateWindow(addressbook_description, &the_window));
  }
  RuntimeRun();  /* the book is closed, and so kept, when the application ends */
}
