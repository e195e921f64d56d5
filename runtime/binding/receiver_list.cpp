// Receiver lists and the notifications sent through them.
#include "runtime/binding/receiver_list.h"

#include <cstddef>

#include "base/memory/memory.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/objects/objects.h"

namespace vx {

namespace {
// The receivers of a list at the moment a notification starts, each with a
// reference, so a call that changes the list cannot free what is still due.
class Snapshot {
 public:
  explicit Snapshot(const ReceiverNode* list) {
    for (const ReceiverNode* n = list; n; n = n->next) ++count_;
    Reserve();
    int32_t i = 0;
    for (const ReceiverNode* n = list; n; n = n->next) {
      RetainObject(n->receiver);
      items_[i++] = n->receiver;
    }
  }
  explicit Snapshot(const ReceiverVector* vector) {
    count_ = vector ? vector->count : 0;
    Reserve();
    for (int32_t i = 0; i < count_; ++i) {
      RetainObject(vector->items[i]);
      items_[i] = vector->items[i];
    }
  }
  ~Snapshot() {
    for (int32_t i = 0; i < count_; ++i) ReleaseObject(items_[i]);
    if (items_ != inline_) MemFree(items_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  int32_t count() const { return count_; }
  RuntimeObject* operator[](int32_t i) const { return items_[i]; }

 private:
  void Reserve() {
    items_ = count_ <= kInline ? inline_
                               : static_cast<RuntimeObject**>(MemAllocate(sizeof(RuntimeObject*) * count_, false));
  }
  static constexpr int32_t kInline = 8;
  int32_t count_ = 0;
  RuntimeObject* inline_[kInline];
  RuntimeObject** items_;
};

bool Holds(const ReceiverNode* list, const RuntimeObject* receiver) {
  for (; list; list = list->next) {
    if (list->receiver == receiver) return true;
  }
  return false;
}
bool Holds(const ReceiverVector* vector, const RuntimeObject* receiver) {
  for (int32_t i = 0; vector && i < vector->count; ++i) {
    if (vector->items[i] == receiver) return true;
  }
  return false;
}

template <typename Collection, typename F>
void Notify(Collection* const* collection, RuntimeObject* owner, OwnerLive live, F call) {
  if (!*collection) return;
  Snapshot receivers(*collection);
  for (int32_t i = 0; i < receivers.count(); ++i) {
    if (live && !live(owner)) return;
    if (i > 0 && !Holds(*collection, receivers[i])) continue;
    call(receivers[i]);
  }
}
}  // namespace

void AddReceiver(ReceiverNode** list, RuntimeObject* receiver) {
  ReceiverNode* n = static_cast<ReceiverNode*>(MemAllocate(sizeof(ReceiverNode), false));
  RetainObject(receiver);
  n->receiver = receiver;
  n->next = *list;
  *list = n;
}

void RemoveReceiver(ReceiverNode** list, RuntimeObject* receiver) {
  for (ReceiverNode** at = list; *at; at = &(*at)->next) {
    if ((*at)->receiver != receiver) continue;
    ReceiverNode* n = *at;
    *at = n->next;
    MemFree(n);
    ReleaseObject(receiver);
    return;
  }
}

void ClearReceivers(ReceiverNode** list) {
  while (ReceiverNode* n = *list) {
    *list = n->next;
    RuntimeObject* r = n->receiver;
    MemFree(n);
    ReleaseObject(r);
  }
}

int32_t CountReceivers(const ReceiverNode* list) {
  int32_t n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

void NotifyData(ReceiverNode* const* list, RuntimeObject* owner, OwnerLive live) {
  Notify(list, owner, live, bind::DataChanged);
}
void NotifyAction(ReceiverNode* const* list, RuntimeObject* owner, OwnerLive live) {
  Notify(list, owner, live, bind::PerformAction);
}
void NotifyListData(ReceiverNode* const* list, RuntimeObject* owner, OwnerLive live) {
  Notify(list, owner, live, bind::ListDataReload);
}

void AddToVector(ReceiverVector** vector, RuntimeObject* receiver) {
  ReceiverVector* v = *vector;
  if (!v || v->count == v->capacity) {
    int32_t capacity = v ? v->capacity * 2 : 4;
    size_t bytes = offsetof(ReceiverVector, items) + sizeof(RuntimeObject*) * static_cast<size_t>(capacity);
    ReceiverVector* grown = static_cast<ReceiverVector*>(MemAllocate(bytes, false));
    grown->count = v ? v->count : 0;
    grown->capacity = capacity;
    for (int32_t i = 0; i < grown->count; ++i) grown->items[i] = v->items[i];
    MemFree(v);
    *vector = v = grown;
  }
  RetainObject(receiver);
  v->items[v->count++] = receiver;
}

void RemoveFromVector(ReceiverVector** vector, RuntimeObject* receiver) {
  ReceiverVector* v = *vector;
  for (int32_t i = 0; v && i < v->count; ++i) {
    if (v->items[i] != receiver) continue;
    for (int32_t k = i + 1; k < v->count; ++k) v->items[k - 1] = v->items[k];
    --v->count;
    ReleaseObject(receiver);
    return;
  }
}

void ClearVector(ReceiverVector** vector) {
  ReceiverVector* v = *vector;
  *vector = nullptr;
  if (!v) return;
  for (int32_t i = 0; i < v->count; ++i) ReleaseObject(v->items[i]);
  MemFree(v);
}

void NotifyDataInOrder(ReceiverVector* const* vector, RuntimeObject* owner, OwnerLive live) {
  Notify(vector, owner, live, bind::DataChanged);
}
void NotifySelectionChanging(ReceiverVector* const* vector, RuntimeObject* owner, OwnerLive live) {
  Notify(vector, owner, live, bind::SelectionChanging);
}
void NotifySelectionChanged(ReceiverVector* const* vector, RuntimeObject* owner, OwnerLive live) {
  Notify(vector, owner, live, bind::SelectionChanged);
}

}  // namespace vx
