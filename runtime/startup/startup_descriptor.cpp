// Reading the application descriptor into class records and project objects.
// The descriptor is outside input: every pointer must lie in the data section
// (routines in the code section), indexes are range-checked, superclass cycles
// are refused, and counts cannot run past the section.
#include <cstring>

#include "base/memory/assertion.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "runtime/startup/startup_settings.h"

namespace vx {

namespace {
// BuildApplicationClasses fills the class table from the descriptor's first list, sets
// superclasses once the records exist, refuses cycles, enlarges instances, picks the application
// class and then links. BuildProjectItems must run after it: it steps over the same list to reach
// the project items, and some of those create objects from the class table. Descriptor words are
// read through DataReader, whose failure sticks, so several reads can share one ok() test. A
// refused descriptor ends in Damaged, which sets the message and returns false.
constexpr uint32_t kNoSuperclass = 0xFFFFFFFFu;
// 1,048,576 bytes; an entry claiming more is treated as damaged.
constexpr uint32_t kMaxInstanceSize = 1u << 20;
constexpr uint32_t kProjectKindCount = 11;

ClassRecord* gChosenApplicationClass = nullptr;
// Indexed by item kind, 0 to 10. A nil slot makes BuildProjectItems skip items of that kind.
ProjectItemBuilder gItemBuilders[kProjectKindCount] = {};

// Reads words from the data section; any read outside it fails the reader.
class DataReader {
 public:
  explicit DataReader(uintptr_t p) : p_(p) {}
  bool ok() const { return ok_; }
  uintptr_t position() const { return p_; }
  // A failed read gives 0 and leaves the position where it was. Since 0 is also a valid word,
  // callers must test ok() before relying on it.
  uint32_t Word() {
    if (!ok_ || !DataSection().Contains(p_, 4)) {
      ok_ = false;
      return 0;
    }
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const void*>(p_), 4);
    p_ += 4;
    return v;
  }
  // A count of entries of `wordsEach` words that must fit in the section.
  uint32_t Count(uint32_t wordsEach) {
    uint32_t n = Word();
    uintptr_t left = ok_ ? DataSection().End() - p_ : 0;
    // Dividing the space left avoids the overflow that multiplying a huge n could cause. With 40
    // bytes left and 2 words per entry, 5 entries pass and 6 fail. A failed count is returned as
    // 0, so the caller's loop does not run.
    if (wordsEach && n > left / (4u * wordsEach)) ok_ = false;
    return ok_ ? n : 0;
  }
  // A string pointer: nil, or a record whose text lies in the data section.
  // The text is copied, so the class records own their names.
  RuntimeString* String() {
    uint32_t v = Word();
    if (!ok_ || v == 0) return nullptr;
    const SectionBounds& data = DataSection();
    if (!data.Contains(v, sizeof(RuntimeString))) return Fail();
    RuntimeString record;
    std::memcpy(&record, reinterpret_cast<const void*>(static_cast<uintptr_t>(v)), sizeof record);
    uintptr_t buffer = reinterpret_cast<uintptr_t>(record.buffer);
    // The text starts one byte into the buffer, so a length of 5 needs 6 bytes. Testing the length
    // against the section size first keeps length + 1 from wrapping. A record of length 0 is
    // refused; a string without text has to be a nil pointer.
    if (record.length == 0 || record.length > data.size || !data.Contains(buffer, record.length + 1)) return Fail();
    return str::make(reinterpret_cast<const void*>(buffer + 1), static_cast<int32_t>(record.length));
  }
  // A routine: nil, or an address in the code section.
  CodeAddress Routine() {
    uint32_t v = Word();
    // Only the routine's first byte is checked to lie in the code section.
    if (ok_ && v != 0 && !CodeSection().Contains(v, 1)) ok_ = false;
    return ok_ ? reinterpret_cast<CodeAddress>(static_cast<uintptr_t>(v)) : nullptr;
  }

 private:
  RuntimeString* Fail() {
    ok_ = false;
    return nullptr;
  }
  uintptr_t p_;
  bool ok_ = true;
};

// The old text is released before it is replaced, so *problem must hold nil or a reference the
// caller owns. The constant false lets callers return the result directly.
bool Damaged(RuntimeString** problem, const char* what) {
  str::release(*problem);
  *problem = str::makeC(what);
  return false;
}

ClassRecord* FindNamedClass(RuntimeString* name) {
  // Registered classes win; the plug-in lookup is asked only when the registry has no class of
  // that name.
  if (ClassRecord* cls = FindClass(str::text(name), str::length(name))) return cls;
  if (StartServices().findPluginClass) return StartServices().findPluginClass(str::text(name), str::length(name));
  return nullptr;
}

// One kind-0 class entry into a new record; false when the entry is damaged.
bool ReadClassEntry(DataReader& in, int32_t index, uint32_t* superIndex) {
  uint32_t size = in.Word();
  RuntimeString* name = in.String();
  *superIndex = in.Word();
  uint32_t hasRoutines = in.Word();
  CodeAddress constructor = nullptr, destructor = nullptr;
  // The two routine words are present only when the flag is non-zero. Reading them regardless
  // would shift every later field of the entry.
  if (hasRoutines) {
    constructor = in.Routine();
    destructor = in.Routine();
  }
  uint8_t isInterface = static_cast<uint8_t>(in.Word() & 0xFF);
  // No record owns the name yet, so it has to be released here. After the assignment below it
  // belongs to the class record.
  if (!in.ok() || size > kMaxInstanceSize) {
    str::release(name);
    return false;
  }
  ClassRecord* cls = NewClassRecord(nullptr);
  cls->name = name;
  // A smaller claimed size, even 0, is raised so that the object header fits.
  cls->instanceSize = size < sizeof(RuntimeObject) ? sizeof(RuntimeObject) : size;
  cls->constructor = reinterpret_cast<ObjectRoutine>(constructor);
  cls->destructor = reinterpret_cast<ObjectRoutine>(destructor);
  cls->isInterface = isInterface;
  // The record enters the table before its lists are read. If one of them is damaged,
  // BuildApplicationClasses resets the whole table, so this function does not undo anything.
  SetApplicationClass(index, cls);

  uint32_t interfaces = in.Count(1);
  for (uint32_t k = 0; k < interfaces && in.ok(); ++k) {
    uint32_t ifaceIndex = in.Word();
    // Interfaces come earlier in the table than the classes implementing them.
    ClassRecord* iface = ifaceIndex < static_cast<uint32_t>(index) ? ApplicationClass(static_cast<int32_t>(ifaceIndex)) : nullptr;
    if (!iface) return false;
    PrependInterface(cls, iface);
  }
  // An interface lists only method names, one word each; a class lists a name and a routine, two
  // words each.
  uint32_t methods = in.Count(isInterface ? 1 : 2);
  for (uint32_t k = 0; k < methods && in.ok(); ++k) {
    RuntimeString* methodName = in.String();
    CodeAddress routine = isInterface ? nullptr : in.Routine();
    // The name can be read and the routine still fail, so ok() is tested again before the method
    // is added. The local reference to the name is dropped either way, as in the two loops below.
    if (in.ok()) AppendMethod(cls, methodName, routine);
    str::release(methodName);
  }
  uint32_t hooks = in.Count(3);
  for (uint32_t k = 0; k < hooks && in.ok(); ++k) {
    RuntimeString* hookName = in.String();
    CodeAddress routine = in.Routine();
    uint32_t id = in.Word();
    if (in.ok()) PrependHook(cls, hookName, routine, id);
    str::release(hookName);
  }
  uint32_t menuHandlers = in.Count(2);
  for (uint32_t k = 0; k < menuHandlers && in.ok(); ++k) {
    RuntimeString* itemName = in.String();
    CodeAddress routine = in.Routine();
    if (in.ok()) PrependMenuHandler(cls, itemName, routine);
    str::release(itemName);
  }
  uint32_t slots = in.Count(1);
  // The slots are not copied: the class points straight at them in the data section, which must
  // stay mapped for as long as the class is used.
  cls->vtable = reinterpret_cast<CodeAddress*>(in.position());
  cls->vtableCount = slots;
  for (uint32_t k = 0; k < slots && in.ok(); ++k) in.Word();
  if (!slots) cls->vtable = nullptr;
  return in.ok();
}

// True when following superclasses from cls never comes back to a class.
bool ChainEnds(const ClassRecord* cls, uint32_t limit) {
  // A chain without a repeat cannot have more classes than exist, so limit must be at least that
  // number. With a limit of 3, A -> B -> A fails on its fourth step.
  for (uint32_t steps = 0; cls; cls = cls->superclass) {
    if (++steps > limit) return false;
  }
  return true;
}
}  // namespace

void SetProjectItemBuilder(uint32_t kind, ProjectItemBuilder builder) {
  if (kind < kProjectKindCount) gItemBuilders[kind] = builder;
}

ClassRecord* ChosenApplicationClass() { return gChosenApplicationClass; }

bool BuildApplicationClasses(const void* descriptor, RuntimeString** problem) {
  const char* damaged = "The application could not be started because its class descriptions are damaged.";
  // Cleared first, so a failed build cannot leave the choice from an earlier descriptor behind.
  gChosenApplicationClass = nullptr;
  DataReader top(reinterpret_cast<uintptr_t>(descriptor));
  uint32_t count = top.Count(1);
  if (!top.ok() || count > 0x7FFFFFFF) return Damaged(problem, damaged);
  ResetApplicationClassTable(static_cast<int32_t>(count));
  // The extra 4 bytes here, and the extra byte below, keep the requests above zero when there are
  // no classes.
  uint32_t* superIndexes = static_cast<uint32_t*>(MemAllocate(count * sizeof(uint32_t) + 4, false));
  bool* ownClass = static_cast<bool*>(MemAllocate(count + 1, false));
  bool ok = true;
  for (uint32_t i = 0; i < count && ok; ++i) {
    // Defaults for slots filled by name or left empty; the later passes skip those.
    superIndexes[i] = kNoSuperclass;
    ownClass[i] = false;
    // Each word of the top list points to an entry, which gets its own reader so that the position
    // in the list is kept.
    DataReader entry(top.Word());
    uint32_t kind = entry.Word();
    if (!top.ok() || !entry.ok()) {
      ok = false;
    } else if (kind == 1) {
      RuntimeString* name = entry.String();
      if (!entry.ok()) {
        ok = false;
      } else if (ClassRecord* cls = FindNamedClass(name)) {
        SetApplicationClass(static_cast<int32_t>(i), cls);
      } else {
        ReportAssertion(2, nullptr, 0);  // the slot stays empty
      }
      str::release(name);
    } else if (kind == 0) {
      // Marks records made from this descriptor. Only these have their superclass or size changed
      // below; records found by name are shared and stay as they are.
      ownClass[i] = true;
      ok = ReadClassEntry(entry, static_cast<int32_t>(i), &superIndexes[i]);
    } else {
      ok = false;
    }
  }
  // Superclasses, then the checks the build tool's output should always pass:
  // no cycles, and no instance smaller than its superclass's (it is enlarged,
  // since compiled code places the class's fields after the superclass's).
  uint32_t classTotal = 0;
  // The whole class list is counted, not just the table, because a chain can run on into built-in
  // classes.
  for (ClassRecord* c = ClassListHead(); c; c = c->nextClass) ++classTotal;
  for (uint32_t i = 0; i < count && ok; ++i) {
    if (!ownClass[i] || superIndexes[i] == kNoSuperclass) continue;
    // An index past the table or one naming an empty slot makes the descriptor damaged.
    // Superclasses may come later in the table, which is why this waits until all entries are
    // read.
    ClassRecord* super = superIndexes[i] < count ? ApplicationClass(static_cast<int32_t>(superIndexes[i])) : nullptr;
    if (!super) ok = false;
    else ApplicationClass(static_cast<int32_t>(i))->superclass = super;
  }
  // Runs after all links are set, since a later link could still close a cycle, and before
  // ClassInheritsFrom is asked about the chains.
  for (uint32_t i = 0; i < count && ok; ++i) {
    if (ownClass[i] && !ChainEnds(ApplicationClass(static_cast<int32_t>(i)), classTotal)) ok = false;
  }
  // A subclass can precede its superclass, so one pass may not be enough. Take slots C (28), B
  // (24), A (40), where C extends B and B extends A: the first pass raises B to 40, the second
  // raises C to 40, and the third changes nothing.
  for (uint32_t pass = 0; ok && pass < count; ++pass) {
    bool changed = false;
    for (uint32_t i = 0; i < count; ++i) {
      ClassRecord* cls = ApplicationClass(static_cast<int32_t>(i));
      if (ownClass[i] && cls->superclass && cls->instanceSize < cls->superclass->instanceSize) {
        cls->instanceSize = cls->superclass->instanceSize;
        changed = true;
      }
    }
    if (!changed) break;
  }
  if (ok) {
    ClassRecord* app = ApplicationClassRecord();
    for (uint32_t i = 0; i < count; ++i) {
      ClassRecord* cls = ApplicationClass(static_cast<int32_t>(i));
      // The last match wins: with candidates in slots 2 and 5, slot 5 is chosen.
      if (ownClass[i] && cls->superclass && ClassInheritsFrom(cls->superclass, app)) gChosenApplicationClass = cls;
    }
  }
  MemFree(superIndexes);
  MemFree(ownClass);
  if (!ok) {
    // Drops the partly filled table, so no class from a damaged descriptor can be reached through
    // it.
    ResetApplicationClassTable(0);
    gChosenApplicationClass = nullptr;
    return Damaged(problem, damaged);
  }
  // Linking waits until superclasses and instance sizes are final.
  LinkClassList();
  return true;
}

bool BuildProjectItems(const void* descriptor, RuntimeString** problem) {
  const char* damaged = "The application could not be started because its project items are damaged.";
  DataReader in(reinterpret_cast<uintptr_t>(descriptor));
  uint32_t classes = in.Count(1);
  // Steps over the class list; the project item count follows directly after it.
  for (uint32_t i = 0; i < classes && in.ok(); ++i) in.Word();
  uint32_t count = in.Count(1);
  if (!in.ok() || count > 0x7FFFFFFE) return Damaged(problem, damaged);
  ResetProjectObjectTable(static_cast<int32_t>(count));
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t item = in.Word();
    if (!in.ok()) return Damaged(problem, damaged);
    // An empty item still uses up its number, so the items after it keep theirs.
    if (item == 0) continue;
    DataReader words(item);
    uint32_t kind = words.Word();
    if (!words.ok()) return Damaged(problem, damaged);
    const SectionBounds& data = DataSection();
    // Counts the whole words up to the end of the section, not the item's own length: 50 bytes
    // left give 12. It is an upper bound for the builder's reads.
    uint32_t wordCount = static_cast<uint32_t>((data.End() - words.position()) / 4);
    const uint32_t* body = reinterpret_cast<const uint32_t*>(words.position());
    if (kind == 4) {
      words.Word();  // list pointer, unused
      uint32_t length = words.Word();
      uintptr_t bytes = words.position();
      if (!words.ok() || !data.Contains(bytes, length) ||
          !ReadApplicationSettings(reinterpret_cast<const void*>(bytes), static_cast<int32_t>(length))) {
        return Damaged(problem, "The application could not be started because its settings are damaged.");
      }
    } else if (kind == 5) {
      uint32_t classIndex = words.Word();
      uint32_t variable = words.Word();
      // The variable must lie in the data section and the class slot must be filled before an
      // object is made and its address written there.
      if (!words.ok() || !data.Contains(variable, 4) || !ApplicationClass(static_cast<int32_t>(classIndex))) {
        return Damaged(problem, damaged);
      }
      // The new reference passes to the variable in the data section, so it is not released here.
      RuntimeObject* o = RuntimeNewObject(static_cast<int32_t>(classIndex));
      std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(variable)), &o, sizeof o);
    } else if (kind >= 1 && kind < kProjectKindCount && kind != 4 && kind != 5 && kind != 7 && kind != 8) {
      // Kinds 1, 2, 3, 6, 9 and 10 get here; 0, 7, 8 and anything above 10 go to the assertion
      // below.
      if (!gItemBuilders[kind]) continue;  // that layer is not in this build
      RuntimeObject* made = nullptr;
      if (!gItemBuilders[kind](body, wordCount, &made)) return Damaged(problem, damaged);
      // Object numbers start at 1, so the item at index 0 becomes object 1. Kind 2 is built but
      // gets no number. The builder's reference is dropped afterwards in both cases.
      if (kind != 2) SetProjectObject(static_cast<int32_t>(i + 1), made);
      ReleaseObject(made);
    } else {
      ReportAssertion(3, nullptr, 0);  // unknown kind: the item is skipped
    }
  }
  return true;
}

}  // namespace vx
