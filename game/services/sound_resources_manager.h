#pragma once
/// `SoundResourcesManager`: the sound library, the clips of the resource folders
/// "Sounds/Effects" and "Sounds/Musics" by name, loaded when it is created.

#include "engine/audio/clip_folder.h"
#include "game/core/kx_behaviour.h"

namespace Korvath::ServiceKit {

class SoundResourcesManager : public KXBehaviour {
 public:
  static constexpr std::string_view kEffectsPath = "Sounds/Effects";
  static constexpr std::string_view kMusicsPath = "Sounds/Musics";

  engine::audio::ClipTable effects;
  engine::audio::ClipTable musics;

 protected:
  /// Loads both folders through the World's resources (a broken file fails this step, naming it).
  void Awake() override;
};

}  // namespace Korvath::ServiceKit
