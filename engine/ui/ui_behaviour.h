#pragma once
/// `ui::UiBehaviour`: base of the components that live on a UI object (canvas, graphics,
/// groups, pointer targets). When it awakes it links itself to the object's RectTransform
/// (adding one when the object has none), so that layout, drawing and hit tests find it without
/// searching components; it unlinks when destroyed. An object carries at most one component of
/// each family (one Canvas, one Graphic, one CanvasGroup, one PointerTarget); a second one
/// fails its Awake with an error and stays unlinked.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class UiBehaviour : public Component {
 public:
  /// The object's RectTransform (nullptr before Awake).
  RectTransform* rectTransform() const { return _rect.Get(); }

 protected:
  void Awake() final;
  void OnDestroy() final;
  /// Fills this component's slot on `rect`; throws GameError when the slot is taken.
  virtual void Link(RectTransform& rect) = 0;
  /// Clears the slot when it still holds this component.
  virtual void Unlink(RectTransform& rect) = 0;

  /// Puts `self` in `slot`; throws GameError when another component holds it.
  template <class T>
  void FillSlot(T*& slot, T* self) const {
    if (slot && slot != self) ThrowSlotTaken(*slot);
    slot = self;
  }
  /// Empties `slot` when it holds `self`.
  template <class T>
  static void ClearSlot(T*& slot, const T* self) {
    if (slot == self) slot = nullptr;
  }

 private:
  /// Throws GameError naming this component and the one already in the slot.
  [[noreturn]] void ThrowSlotTaken(const Component& holder) const;

  Ref<RectTransform> _rect;
  bool _linked = false;
};

}  // namespace engine::ui
