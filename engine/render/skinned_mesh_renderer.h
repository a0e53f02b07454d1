#pragma once
/// `SkinnedMeshRenderer`: draws a mesh deformed by a skeleton, with the same material slots as
/// every Renderer. The pose comes from the object's animator; no skinning is computed here.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace engine::render {

class SkinnedMeshRenderer final : public Renderer {
 public:
  /// Root of the skeleton the mesh is bound to; null means the renderer's own object.
  Ref<GameObject> rootBone;
};

}  // namespace engine::render
