#pragma once
/// Designer data for a virtual camera's framing (docs/data.md, "Virtual cameras"). Targets are
/// scene references and are set by the code that builds the scene.

namespace engine {
class DataNode;
}

namespace engine::camera {

class VirtualCamera;

/// Sets the fields present in `node` on `camera` (absent keys keep the camera's values).
/// Throws DataError naming the file and JSON path of a bad value; nothing is set then.
void ReadVirtualCamera(const DataNode& node, VirtualCamera& camera);

}  // namespace engine::camera
