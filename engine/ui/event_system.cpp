/*
 * Turns pointer input into press, drag and release calls on widgets, and keeps the enabled
 * canvases sorted. PointerDown, PointerMove and PointerUp only fill a queue, which OnPhase works
 * through in the Input phase. A hit test goes through the canvases from the top down to find a
 * graphic, then climbs from it to the nearest enabled PointerTarget. Between inputs, a Pointer
 * record remembers what each pointer pressed and hovers over, and IsPressed and IsHovered read
 * from it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

namespace {

// Starting capacities, not limits: the vectors grow beyond them if needed.
constexpr std::size_t kExpectedPointers = 10;
constexpr std::size_t kExpectedInputs = 64;

/// The top-most raycast graphic at or under `node` containing `point` (children before their
/// parent, later siblings first: the reverse of draw order).
Graphic* RaycastUnder(const RectTransform& node, const GroupState& inherited, const glm::vec2& point) {
  const GroupState state = ApplyGroup(inherited, node.group());
  const std::vector<GameObject*>& children = node.gameObject().children();
  for (std::size_t i = children.size(); i-- > 0;) {
    const GameObject* child = children[i];
    if (!child->activeInHierarchy()) continue;
    const RectTransform* rect = node.childRect(i);
    if (!rect || rect->ownCanvas()) continue;  // not laid out, or a canvas of its own
    rect->RefreshUnder(&node);
    if (Graphic* hit = RaycastUnder(*rect, state, point)) return hit;
  }
  // Tested after the children, because a child group that ignores its parents can be hit even
  // where this node lets points through.
  if (!state.blocksRaycasts) return nullptr;
  Graphic* graphic = node.graphic();
  if (!graphic || !graphic->raycastTarget || !graphic->enabled()) return nullptr;
  return node.cachedScreenRect().Contains(point) ? graphic : nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : _world(world) {
  _queue.reserve(kExpectedInputs);
  _handling.reserve(kExpectedInputs);
  _pointers.reserve(kExpectedPointers);
  _canvases.reserve(8);
}

// ---- canvases -------------------------------------------------------------------------

void EventSystem::Register(Canvas& canvas) {
  // Registering twice keeps the first place. A canvas that was unregistered gets a new, higher
  // number and so moves above others of equal sortingOrder.
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) != _canvases.end()) return;
  canvas._enableSequence = ++_enableCount;
  _canvases.push_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas) { std::erase(_canvases, &canvas); }

void EventSystem::SortCanvases() const {
  // sortingOrder is a plain field, so the order is checked on every use; a handful of canvases.
  std::sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
    // The enable sequence breaks ties because std::sort does not keep equal elements in order.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSequence() < b->enableSequence();
  });
}

const std::vector<Canvas*>& EventSystem::canvases() const {
  SortCanvases();
  return _canvases;
}

void EventSystem::CollectDrawList(std::vector<DrawItem>& out) const {
  for (const Canvas* canvas : canvases()) canvas->CollectDrawList(out);
}

// ---- hit testing ----------------------------------------------------------------------

Graphic* EventSystem::Raycast(const glm::vec2& screenPoint) const {
  SortCanvases();
  // The list is sorted in draw order, so going backwards tests the top canvas first.
  for (std::size_t i = _canvases.size(); i-- > 0;) {
    const RectTransform* root = _canvases[i]->rectTransform();
    if (!root) continue;
    root->Refresh();
    if (Graphic* hit = RaycastUnder(*root, GroupState{}, screenPoint)) return hit;
  }
  return nullptr;
}

PointerTarget* EventSystem::HitTest(const glm::vec2& screenPoint) const {
  const Graphic* graphic = Raycast(screenPoint);
  if (!graphic) return nullptr;
  for (const RectTransform* node = graphic->rectTransform(); node; node = node->parentRect()) {
    PointerTarget* target = node->pointerTarget();
    // The nearest enabled target decides alone. If it is not interactable the result is null, so a
    // press on a greyed-out button does not reach a clickable panel around it or a canvas below.
    if (target && target->enabled()) return target->IsInteractable() ? target : nullptr;
    if (node->ownCanvas()) break;
  }
  return nullptr;
}

// ---- pointers -------------------------------------------------------------------------

void EventSystem::PointerDown(int pointerId, const glm::vec2& screenPoint) {
  _queue.push_back(Queued{PointerAction::Down, pointerId, screenPoint});
}

void EventSystem::PointerMove(int pointerId, const glm::vec2& screenPoint) {
  _queue.push_back(Queued{PointerAction::Move, pointerId, screenPoint});
}

void EventSystem::PointerUp(int pointerId, const glm::vec2& screenPoint) {
  _queue.push_back(Queued{PointerAction::Up, pointerId, screenPoint});
}

void EventSystem::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input || _queue.empty()) return;
  // Input queued by a handler (a click that simulates another tap) waits for the next frame.
  _handling.swap(_queue);
  // The swap lets handlers append to _queue without disturbing this loop, and both vectors keep
  // their capacity for later frames.
  for (const Queued& input : _handling) Handle(input);
  _handling.clear();
}

void EventSystem::Handle(const Queued& input) {
  switch (input.action) {
    case PointerAction::Down:
      Down(FindOrAdd(input.pointerId), input.point);
      return;
    case PointerAction::Move:
      // A move may come from a pointer that never pressed, such as a mouse; adding a record lets
      // it hover.
      Move(FindOrAdd(input.pointerId), input.point);
      return;
    case PointerAction::Up:
      // Searched by index because Up removes the record from the vector.
      for (std::size_t i = 0; i < _pointers.size(); ++i) {
        if (_pointers[i].id == input.pointerId) {
          Up(i, input.point);
          return;
        }
      }
      return;  // a release without a press: nothing to do
  }
}

void EventSystem::Down(Pointer& pointer, const glm::vec2& point) {
  // Handlers only queue input, so `pointer` stays valid through their calls.
  if (PointerTarget* old = pointer.down ? pointer.press.Get() : nullptr) {
    // A second press without a release: the first press ends without a click.
    const PointerEvent event = EventOf(pointer);
    _world.Guard(*old, "OnPointerUp", [&] { old->OnPointerUp(event, false); });
  }
  pointer.down = true;
  pointer.position = pointer.pressPosition = point;
  // Tested only after the old press has ended, since that handler may have changed the layout.
  PointerTarget* target = HitTest(point);
  pointer.hover = target;
  // The press is cleared first and set only if the target accepts it, so a refused press leads to
  // no drag or release calls.
  pointer.press = nullptr;
  if (!target) return;
  const PointerEvent event = EventOf(pointer);
  bool accepted = false;
  _world.Guard(*target, "OnPointerDown", [&] { accepted = target->OnPointerDown(event); });
  if (accepted) pointer.press = target;
}

void EventSystem::Move(Pointer& pointer, const glm::vec2& point) {
  pointer.position = point;
  // Hover is updated without a press too. A drag goes to the widget that was pressed, even when
  // the pointer has left it.
  pointer.hover = HitTest(point);
  if (!pointer.down) return;
  PointerTarget* target = pointer.press.Get();
  if (!target) return;
  const PointerEvent event = EventOf(pointer);
  _world.Guard(*target, "OnPointerDrag", [&] { target->OnPointerDrag(event); });
}

void EventSystem::Up(std::size_t index, const glm::vec2& point) {
  Pointer& pointer = _pointers[index];
  pointer.position = point;
  // Event and target are copied out first, because `pointer` refers to a slot that is about to be
  // overwritten by the last record or removed.
  const PointerEvent event = EventOf(pointer);
  PointerTarget* target = pointer.down ? pointer.press.Get() : nullptr;
  // The pointer is gone before the handler runs, so a click handler sees the widget released.
  _pointers[index] = _pointers.back();
  _pointers.pop_back();
  if (!target) return;
  // HitTest returns null for a target that is no longer interactable, so a widget switched off
  // during the press gets its release with `over` false.
  const bool over = HitTest(point) == target;
  _world.Guard(*target, "OnPointerUp", [&] { target->OnPointerUp(event, over); });
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
  for (Pointer& p : _pointers) {
    if (p.id == pointerId) return &p;
  }
  return nullptr;
}

// The reference holds only until _pointers next grows or shrinks, since adding may move the
// records.
EventSystem::Pointer& EventSystem::FindOrAdd(int pointerId) {
  if (Pointer* existing = Find(pointerId)) return *existing;
  Pointer& added = _pointers.emplace_back();
  added.id = pointerId;
  return added;
}

PointerEvent EventSystem::EventOf(const Pointer& pointer) {
  return PointerEvent{pointer.id, pointer.position, pointer.pressPosition};
}

bool EventSystem::IsPressed(const PointerTarget& target) const {
  for (const Pointer& p : _pointers) {
    // Needs both press and hover: a widget stops looking pressed when the pointer slides off it,
    // and looks pressed again when the pointer returns.
    if (p.down && p.press == &target && p.hover == &target) return true;
  }
  return false;
}

bool EventSystem::IsHovered(const PointerTarget& target) const {
  for (const Pointer& p : _pointers) {
    // Counts pointers that are not down as well, so a widget can be hovered without being pressed.
    if (p.hover == &target) return true;
  }
  return false;
}

}  // namespace engine::ui
