// Receiver lists: the singly linked lists, newest first, and the vectors in
// the order of adding, through which controls, their bound parts and database
// objects send notifications to their receivers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// Each node holds one reference to its receiver.
struct ReceiverNode {
  ReceiverNode* next;
  RuntimeObject* receiver;
};
static_assert(sizeof(ReceiverNode) == 8, "receiver node size");
static_assert(offsetof(ReceiverNode, receiver) == 4, "receiver node: receiver");

// Takes a reference and puts the receiver at the head.
void AddReceiver(ReceiverNode** list, RuntimeObject* receiver);
// Unlinks the first node holding the receiver and releases it; nothing when absent.
void RemoveReceiver(ReceiverNode** list, RuntimeObject* receiver);
void ClearReceivers(ReceiverNode** list);
int32_t CountReceivers(const ReceiverNode* list);

// Notifications in list order, to the receivers the list holds when the
// notification starts. Each receiver is kept alive for its call; one that an
// earlier call removed is skipped. The owner of the list must stay alive
// meanwhile (its caller holds a reference); when `live` is given, the
// notification stops as soon as live(owner) is false (its window closed, so
// the members a receiver names may be gone).
using OwnerLive = bool (*)(RuntimeObject* owner);
void NotifyData(ReceiverNode* const* list, RuntimeObject* owner = nullptr, OwnerLive live = nullptr);
void NotifyAction(ReceiverNode* const* list, RuntimeObject* owner = nullptr, OwnerLive live = nullptr);
void NotifyListData(ReceiverNode* const* list, RuntimeObject* owner = nullptr, OwnerLive live = nullptr);

// A growable vector of receivers in the order of adding, one reference each
// (a list's column value providers, a list pane's selection receivers).
struct ReceiverVector {
  int32_t count;
  int32_t capacity;
  RuntimeObject* items[1];  // `capacity` of them
};
void AddToVector(ReceiverVector** vector, RuntimeObject* receiver);
// Takes out the first entry holding the receiver and releases it; the order of
// the rest stays.
void RemoveFromVector(ReceiverVector** vector, RuntimeObject* receiver);
void ClearVector(ReceiverVector** vector);
// In the order of adding, with the rules of the list notifications above.
void NotifyDataInOrder(ReceiverVector* const* vector, RuntimeObject* owner = nullptr, OwnerLive live = nullptr);
void NotifySelectionChanging(ReceiverVector* const* vector, RuntimeObject* owner = nullptr, OwnerLive live = nullptr);
void NotifySelectionChanged(ReceiverVector* const* vector, RuntimeObject* owner = nullptr, OwnerLive live = nullptr);

}  // namespace vx
