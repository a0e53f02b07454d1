#pragma once
/// `ui::EventSystem`: the World's UI input. It knows every enabled Canvas, hit-tests screen points
/// against them and turns pointer input into presses, clicks and drags.
///
/// Pointer input (mouse buttons, touches) arrives through PointerDown/Move/Up with a pointer id
/// and a screen point (pixels, origin top-left, y down). Calls are queued and handled in call
/// order during FramePhase::Input, before Update, so Update reads the joystick and sees the
/// clicks of this frame. Any number of pointers may be down at once.
/// - Down: the pointer presses the top-most interactable target under it (HitTest).
/// - Move: the pressed target follows the drag (the joystick); a pointer that is not down
///   hovers (for highlight states).
/// - Up: the pressed target is released; a Button or Toggle released over itself is clicked.
/// Handling pointer input and hit testing do not allocate once the queue and the pointer table
/// have grown to the busiest frame seen.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_target.h"

namespace engine::ui {

class Graphic;

class EventSystem final : public System {
 public:
  explicit EventSystem(World& world);
  void OnPhase(FramePhase phase) override;

  void PointerDown(int pointerId, const glm::vec2& screenPoint);
  void PointerMove(int pointerId, const glm::vec2& screenPoint);
  void PointerUp(int pointerId, const glm::vec2& screenPoint);

  /// The top-most graphic under the point that pointers hit: canvases from the highest sorting
  /// order down, within a canvas later siblings over earlier ones and children over parents.
  /// A graphic counts when its object is active, it is enabled, `raycastTarget` is set, every
  /// enclosing CanvasGroup blocks raycasts, and the point is inside its rectangle.
  Graphic* Raycast(const glm::vec2& screenPoint) const;
  /// The target that a press at the point reaches: the nearest enabled PointerTarget on the
  /// Raycast graphic's object or its ancestors, when it is interactable. nullptr when nothing is
  /// hit, or when the top-most graphic belongs to a widget that is not interactable (it blocks
  /// what lies below) or to no widget at all.
  PointerTarget* HitTest(const glm::vec2& screenPoint) const;

  /// A pointer that went down on `target` is down and over it.
  bool IsPressed(const PointerTarget& target) const;
  /// A pointer is over `target` (down or hovering).
  bool IsHovered(const PointerTarget& target) const;
  /// Pointers currently known (down, or hovering since their last move).
  std::size_t pointerCount() const { return _pointers.size(); }

  /// Enabled canvases in draw order (lowest sortingOrder first).
  const std::vector<Canvas*>& canvases() const;
  /// Every canvas's draw list, canvases in draw order.
  void CollectDrawList(std::vector<DrawItem>& out) const;

 private:
  friend class Canvas;
  enum class PointerAction : std::uint8_t { Down, Move, Up };
  struct Queued {
    PointerAction action;
    int pointerId;
    glm::vec2 point;
  };
  struct Pointer {
    int id = 0;
    bool down = false;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<PointerTarget> press;
    Ref<PointerTarget> hover;
  };

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  void SortCanvases() const;

  void Handle(const Queued& input);
  void Down(Pointer& pointer, const glm::vec2& point);
  void Move(Pointer& pointer, const glm::vec2& point);
  void Up(std::size_t index, const glm::vec2& point);
  Pointer* Find(int pointerId);
  Pointer& FindOrAdd(int pointerId);
  static PointerEvent EventOf(const Pointer& pointer);

  World& _world;
  mutable std::vector<Canvas*> _canvases;
  std::uint64_t _enableCount = 0;
  std::vector<Queued> _queue;
  std::vector<Queued> _handling;
  std::vector<Pointer> _pointers;
};

}  // namespace engine::ui
