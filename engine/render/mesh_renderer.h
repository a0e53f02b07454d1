#pragma once
/// `MeshRenderer`: draws a static mesh with its material slots (see Renderer).

#include "engine/render/renderer.h"

namespace engine::render {

class MeshRenderer final : public Renderer {};

}  // namespace engine::render
