#pragma once
/// Building the service library into a World: the platform facts it needs, the service root
/// with its managers (the root first, so that its creation step completes before any
/// manager's), and the quit sequence that gives the last requests their grace period.

#include <filesystem>
#include <functional>
#include <string>

#include "game/services/kx_config.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Korvath::ServiceKit {

class KXManager;

/// Opens the save store in `saveDirectory` and sets the device key kept there and this
/// machine's device facts.
void PrepareServicePlatform(engine::World& world, const std::filesystem::path& saveDirectory);

/// Builds, in one build scope, the root object "KXManager" (holding `config`) and below it the
/// managers of the service core: KXDataManager, RequestManager, ABTestingManager,
/// AnalyticsManager and MmpManager with the two attribution managers (their objects start
/// inactive; starting the attribution services activates them). `addManagers` then adds further
/// managers below the root (advertising, settings, sound...), still inside the scope: their
/// creation steps run after the root's and after these.
KXManager& BuildServiceRoot(engine::World& world, const KXConfig& config,
                            const std::function<void(engine::GameObject& root)>& addManagers = {});

struct ServiceStartOptions {
  /// The designer data folder: the configuration is `<dataDirectory>/config/kxconfig.json`,
  /// with its secrets in `kxconfig.local.json` beside it.
  std::filesystem::path dataDirectory = "data";
  /// The save directory (store.db, device_id, events.jsonl).
  std::filesystem::path saveDirectory;
  /// The game service's base address (checked by the command line); "" = offline.
  std::string serviceUrl;
};

/// Everything the game's start needs from the service library, in order: the configuration
/// and its secrets (the environment's secrets win), the service settings (address, secrets),
/// the platform facts, then the service root with its managers (`addManagers` as in
/// BuildServiceRoot). Throws engine::DataError naming the file when the configuration is bad.
KXManager& StartServices(engine::World& world, const ServiceStartOptions& options,
                         const std::function<void(engine::GameObject& root)>& addManagers = {});

/// The end of the application (window closed, end of a headless run): World::Quit (quit steps,
/// the analytics session post), then up to the settings' quit grace for requests in flight.
void QuitServices(engine::World& world);

}  // namespace Korvath::ServiceKit
