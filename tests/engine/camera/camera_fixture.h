#pragma once
// Shared set-up for the camera tests: a harness with 0.1 s frames, a rendering object with a
// brain, a render camera and an impulse listener, and helpers to place virtual cameras.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/impulse_listener.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/testing/expect.h"
#include "engine/testing/harness.h"

namespace engine::camera::test {

struct CameraScene {
  engine::testing::Harness h{1, 0.1f};
  World& world = h.world();
  GameObject& view = world.CreateObject("MainCamera");
  render::Camera& lens = view.AddComponent<render::Camera>();
  CameraBrain& brain = view.AddComponent<CameraBrain>();
  ImpulseListener& listener = view.AddComponent<ImpulseListener>();

  /// A still virtual camera at `position` looking along +z.
  VirtualCamera& Camera(const char* name, int priority, glm::vec3 position = glm::vec3(0.0f),
                        float fieldOfView = 60.0f) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    VirtualCamera& camera = object.AddComponent<VirtualCamera>();
    camera.priority = priority;
    camera.fieldOfView = fieldOfView;
    return camera;
  }

  /// Blends of `time` seconds in `style` between every pair of cameras.
  void DefaultBlend(BlendStyle style, float time) { brain.blends.defaultBlend = BlendDefinition{style, time}; }

  glm::vec3 shownPosition() const { return brain.output().position; }
};

struct CameraTest : ::testing::Test, CameraScene {};

using engine::testing::ExpectNear;

}  // namespace engine::camera::test
