/*
 * Reads the camera table from data and rejects it at load if it could not give a working rig.
 * FromData builds the entries one by one, checks each against the earlier ones, then uses Find to
 * confirm the required names; blends and impulse are optional and keep their defaults when absent.
 */
#include "game/player/camera_table.h"

#include <fmt/format.h>

#include "engine/camera/virtual_camera.h"
#include "engine/camera/virtual_camera_data.h"
#include "engine/resources/data_vectors.h"

namespace Korvath {

const CameraEntry* CameraTable::Find(std::string_view name) const {
  for (const CameraEntry& entry : cameras) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const CameraEntry& CameraTable::Top() const {
  // Needs at least one camera, which FromData ensures through the required names; a table filled
  // by hand must see to it itself. The strict comparison below keeps the earlier entry on a tie.
  const CameraEntry* top = &cameras.front();
  for (const CameraEntry& entry : cameras) {
    if (entry.priority > top->priority) top = &entry;
  }
  return *top;
}

CameraTable CameraTable::FromData(const engine::DataNode& node) {
  node.RejectUnknown({"cameras", "blends", "impulse"});
  CameraTable table;
  const engine::DataNode cameras = node.Child("cameras");
  if (!cameras.IsObject())
    cameras.Fail("expected an object of cameras by name, got " + std::string(cameras.KindName()));
  for (const auto& [name, item] : cameras.Members()) {
    item.RejectUnknown({"framing", "position", "lookAtPosition", "follow", "lookAt"});
    // The priority of 10 is only a placeholder; the value read from the framing replaces it below.
    CameraEntry entry{.name = name,
                      .framing = item.Child("framing"),
                      .priority = 10,
                      .position = glm::vec3(0.0f),
                      .lookAtPosition = std::nullopt,
                      .follow = {},
                      .lookAt = {}};
    // Check the framing on a scratch camera, so a bad value stops the load rather than the rig.
    engine::camera::VirtualCamera scratch;
    engine::camera::ReadVirtualCamera(entry.framing, scratch);
    entry.priority = scratch.priority;
    for (const CameraEntry& earlier : table.cameras) {
      if (earlier.priority == entry.priority) {
        // Points the error at the priority key if the file gives one. Two framings that both omit
        // it get the same default and clash, and then the framing itself is reported.
        const engine::DataNode priority =
            entry.framing.Has("priority") ? entry.framing.Child("priority") : entry.framing;
        priority.Fail(
            fmt::format("priority {} is already \"{}\"'s: every camera needs its own", entry.priority, earlier.name));
      }
    }
    if (auto position = item.Find("position")) entry.position = engine::AsVec3(*position);
    if (auto point = item.Find("lookAtPosition")) entry.lookAtPosition = engine::AsVec3(*point);
    entry.follow = item.Optional("follow", "");
    entry.lookAt = item.Optional("lookAt", "");
    table.cameras.push_back(std::move(entry));
  }
  // Runs after the loop because the required cameras may stand in any order in the file.
  for (std::string_view required : kRequiredNames) {
    if (!table.Find(required)) cameras.Fail(fmt::format("missing the camera \"{}\"", required));
  }
  if (auto blends = node.Find("blends")) table.blends = engine::camera::CameraBlends::FromData(*blends);
  if (auto impulse = node.Find("impulse")) table.impulse = engine::camera::ImpulseDefinition::FromData(*impulse);
  return table;
}

}  // namespace Korvath
