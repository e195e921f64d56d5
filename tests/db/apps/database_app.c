/* A database application as compiled code makes one: it creates a database
   in its folder, fills it by SQL and by records (quotes and bytes beyond
   ASCII included), commits, reads every field of every row, edits and
   deletes through cursors, shows the error of an edit that a sorted result
   cannot write, reads a ScrollableCursor by row number, shows a
   bad statement's error, adds a row it never commits, and ends with the
   database still open. One line per result on standard output. */
#include "vx_runtime.h"
#include "vx_classes.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);
extern unsigned long __stdcall vx$Xkernel32$GetCurrentDirectoryA(unsigned long size, char* buffer);

VX_STRING(create_sql, "create table people (id integer not null, name varchar, city varchar, score double, primary key (id))");
VX_STRING(insert_ann, "insert into people (id, name, city, score) values (1, 'Ann', 'Oslo', 1.5)");
VX_STRING(insert_bob, "insert into people (id, name, city, score) values (3, 'Bob', 'Rome', 0)");
VX_STRING(insert_late, "insert into people (id, name, city, score) values (4, 'Late', 'Lima', 9)");
VX_STRING(select_all, "select * from people");
VX_STRING(select_bob, "select id, name from people where id = 3");
VX_STRING(select_ann, "select * from people where id = 1");
VX_STRING(select_names, "select id, name from people");
VX_STRING(select_sorted, "select name, id from people order by name");
VX_STRING(nobody, "Nobody");
VX_STRING(bad_sql, "select * from people where");
VX_STRING(people, "people");
VX_STRING(id, "id");
VX_STRING(name, "name");
VX_STRING(city, "city");
VX_STRING(score, "score");
VX_STRING(ohara, "O'Hara");
VX_STRING(zurich, "Z\xFCrich");
VX_STRING(bobby, "Bobby");
VX_STRING(leaf, "\\book.vxdb");

static void say(const char* text, unsigned length) {
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, length, &written, 0);
}
static unsigned cLength(const char* p) {
  unsigned n = 0;
  while (p[n]) ++n;
  return n;
}
static void sayC(const char* p) { say(p, cLength(p)); }
/* The text, released. */
static void sayString(RuntimeString* s) {
  if (s) say(StringGetCString(s), s->length);
  RuntimeUnlockString(s);
}
static void sayNumber(int n) { sayString(StringStr(IntToFP(n))); }

/* A class's method by name, from its class record's method list, as a
   plug-in finds one: the list is the word at 64, nodes {next, name, flags,
   routine}. */
static void* method(RuntimeObject* object, const char* wanted) {
  const unsigned char* cls = (const unsigned char*)object->cls;
  for (void* const* node = *(void* const* const*)(cls + 64); node; node = (void* const*)node[0]) {
    const char* n = StringGetCString((RuntimeString*)node[1]);
    unsigned i = 0;
    while (n[i] && n[i] == wanted[i]) ++i;
    if (!n[i] && !wanted[i]) return node[3];
  }
  return 0;
}

/* "label: " and every row from where the cursor stands, fields by IdxField
   and StringValue joined by "|". */
static void sayRows(const char* label, RuntimeObject* cursor) {
  while (!cursorEOFGetter(cursor, 0)) {
    sayC(label);
    sayC(": ");
    for (int i = 1; i <= cursorFieldCount(cursor, 0); ++i) {
      RuntimeObject* f = cursorGetFieldByIndex(cursor, i);
      if (i > 1) sayC("|");
      sayString(cursorFieldStringValueGetter(f, 0));
      RuntimeUnlockObject(f);
    }
    sayC("\r\n");
    cursorMoveNext(cursor);
  }
}

/* Sets field index of the query's first row to text through Edit and Update. */
static void editFirstRow(RuntimeObject* db, RuntimeString* query, int index, RuntimeString* text) {
  RuntimeObject* cursor = databaseSQLSelect(db, query);
  RuntimeObject* field = cursorGetFieldByIndex(cursor, index);
  cursorEdit(cursor);
  cursorFieldStringValueSetter(field, 0, text);
  cursorUpdate(cursor);
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(cursor);
}

/* "label" and the database's error code and message. */
static void sayError(RuntimeObject* db, const char* label) {
  sayC(label);
  sayNumber(databaseErrorCodeGetter(db, 0));
  sayC(" ");
  sayString(databaseErrorStringGetter(db, 0));
  sayC("\r\n");
}

void vx_main(void) {
  RuntimeInit(vx_application);

  char path[300];
  unsigned long n = vx$Xkernel32$GetCurrentDirectoryA(260, path);
  const char* tail = StringGetCString(&leaf);
  for (unsigned i = 0; i <= leaf.length; ++i) path[n + i] = tail[i];
  RuntimeObject* item = FolderItemFromPath(path);
  RuntimeObject* db = newVOXADatabase(item);
  RuntimeUnlockObject(item);
  if (!db) {
    sayC("no database\r\n");
    return;
  }
  databaseSQLExecute(db, &create_sql);
  databaseSQLExecute(db, &insert_ann);
  databaseSQLExecute(db, &insert_bob);
  RuntimeObject* record = RuntimeNewObject(0);
  setDatabaseRecordIntegerColumn(record, &id, 2);
  setDatabaseRecordColumn(record, &name, &ohara);
  setDatabaseRecordColumn(record, &city, &zurich);
  setDatabaseRecordDoubleColumn(record, &score, 2.25);
  databaseInsertRecord(db, &people, record);
  RuntimeUnlockObject(record);
  sayC("error after inserts: ");
  sayNumber(databaseErrorGetter(db, 0));
  sayC("\r\n");
  databaseCommit(db);

  RuntimeObject* all = databaseSQLSelect(db, &select_all);
  sayC("columns:");
  for (int i = 1; i <= cursorFieldCount(all, 0); ++i) {
    RuntimeObject* f = cursorGetFieldByIndex(all, i);
    sayC(" ");
    sayString(cursorFieldNameGetter(f, 0));
    RuntimeUnlockObject(f);
  }
  sayC("\r\n");
  RuntimeObject* scoreField = cursorGetFieldByName(all, &score);
  sayC("first score: ");
  sayString(StringStr(cursorFieldDoubleValueGetter(scoreField, 0)));
  sayC("\r\n");
  RuntimeUnlockObject(scoreField);
  sayRows("row", all);
  RuntimeUnlockObject(all);

  editFirstRow(db, &select_bob, 2, &bobby);
  RuntimeObject* ann = databaseSQLSelect(db, &select_ann);
  cursorDeleteRecord(ann);
  RuntimeUnlockObject(ann);
  editFirstRow(db, &select_sorted, 1, &nobody);
  sayError(db, "sorted update: ");

  RuntimeObject* names = databaseSQLSelect(db, &select_names);
  RuntimeObject* scroll = RuntimeNewObject(1);
  ((void (*)(RuntimeObject*, RuntimeObject*))method(scroll, "ScrollableCursor"))(scroll, names);
  RuntimeUnlockObject(names);
  int count = ((int (*)(RuntimeObject*))method(scroll, "GetCount"))(scroll);
  sayC("scrollable rows: ");
  sayNumber(count);
  sayC("\r\n");
  for (int v = count; v >= 1; --v) {
    RuntimeObject* row = ((RuntimeObject * (*)(RuntimeObject*, int)) method(scroll, "GetRow"))(scroll, v);
    RuntimeString* (*indString)(RuntimeObject*, int) =
        (RuntimeString * (*)(RuntimeObject*, int)) method(row, "getIndString");
    sayC("scrollable row ");
    sayNumber(v);
    sayC(": ");
    sayString(indString(row, 1));
    sayC("|");
    sayString(indString(row, 2));
    sayC("\r\n");
    RuntimeUnlockObject(row);
  }
  RuntimeUnlockObject(scroll);

  databaseSQLExecute(db, &bad_sql);
  sayError(db, "bad statement: ");

  /* Not committed: the database is closed at exit, which keeps it. */
  databaseSQLExecute(db, &insert_late);
  sayC("done\r\n");
  RuntimeRun(); /* no window: one pass, then the exit cleanups */
}
