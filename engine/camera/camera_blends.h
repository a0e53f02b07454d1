#pragma once
/// How a CameraBrain moves from one live virtual camera to the next: a blend style and length per
/// pair of camera names, with a default for every other pair. Loaded from designer data
/// (docs/data.md, "Camera blends").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DataNode;
}

namespace engine::camera {

enum class BlendStyle : std::uint8_t {
  /// Jump to the new camera at once.
  Cut,
  /// Start slowly, speed up, settle slowly (smoothstep).
  EaseInOut,
  /// Constant speed.
  Linear,
};

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  /// Length in unscaled seconds (>= 0); ignored by Cut.
  float time = 2.0f;

  /// True when switching shows the new camera at once (a Cut, or no time to blend in).
  bool IsCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }
  /// Share of the new camera, in [0, 1], `elapsed` unscaled seconds into the blend.
  float Weight(float elapsed) const;
};

class CameraBlends {
 public:
  /// Stands for every camera in the `from` or `to` of an entry.
  static constexpr std::string_view kAnyCamera = "*";

  struct Entry {
    std::string from;
    std::string to;
    BlendDefinition blend;
  };

  /// Used when no entry matches.
  BlendDefinition defaultBlend;
  std::vector<Entry> entries;

  /// The blend from camera `from` to camera `to`: an entry naming both; else one from any camera
  /// to `to`; else one from `from` to any camera; else the default.
  const BlendDefinition& Find(std::string_view from, std::string_view to) const;

  /// Reads a blends document; throws DataError naming the file and JSON path of a bad value.
  static CameraBlends FromData(const DataNode& node);
};

}  // namespace engine::camera
