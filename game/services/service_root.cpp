/*
 * Brings the service library up and shuts it down. StartServices is the full path: it loads the
 * configuration, settles the secrets, fills ServiceSettings, prepares the platform and ends in
 * BuildServiceRoot, so the managers are built into a World that already holds all of this.
 * QuitServices quits the World first and only then lets the request manager finish.
 */
#include "game/services/service_root.h"

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/store/save_store.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/adjust_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_config_file.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/request_manager.h"
#include "game/services/service_settings.h"
#include "game/services/tenjin_manager.h"

namespace Korvath::ServiceKit {

void PrepareServicePlatform(engine::World& world, const std::filesystem::path& saveDirectory) {
  world.Get<engine::store::SaveStore>().Open(saveDirectory);
  auto& device = world.Get<engine::platform::Device>();
  device.SetDeviceKey(engine::platform::LoadOrCreateInstallationId(saveDirectory, world.log()));
  device.SetFacts(engine::platform::ReadDesktopDeviceFacts());
}

KXManager& BuildServiceRoot(engine::World& world, const KXConfig& config,
                            const std::function<void(engine::GameObject& root)>& addManagers) {
  // Stays open until the function returns, so whatever addManagers creates belongs to the same
  // build.
  engine::World::BuildScope scope(world);
  engine::GameObject& rootObject = world.CreateObject("KXManager");
  KXManager& root = rootObject.AddComponent<KXManager>();
  root.kxConfig = config;
  world.CreateObject("KXDataManager", &rootObject).AddComponent<KXDataManager>();
  world.CreateObject("RequestManager", &rootObject).AddComponent<RequestManager>();
  world.CreateObject("ABTestingManager", &rootObject).AddComponent<ABTestingManager>();
  world.CreateObject("AnalyticsManager", &rootObject).AddComponent<AnalyticsManager>();
  engine::GameObject& mmpObject = world.CreateObject("MmpManager", &rootObject);
  MmpManager& mmp = mmpObject.AddComponent<MmpManager>();
  engine::GameObject& adjustObject = world.CreateObject("AdjustManager", &mmpObject);
  // Switched off before its component is added, so the attribution manager never sits on an active
  // object during the build; the same goes for the second one below.
  adjustObject.SetActive(false);
  mmp.adjustManager = &adjustObject.AddComponent<AdjustManager>();
  engine::GameObject& tenjinObject = world.CreateObject("TenjinManager", &mmpObject);
  tenjinObject.SetActive(false);
  mmp.tenjinManager = &tenjinObject.AddComponent<TenjinManager>();
  // The default argument is an empty function, and calling that would throw.
  if (addManagers) addManagers(rootObject);
  return root;
}

KXManager& StartServices(engine::World& world, const ServiceStartOptions& options,
                         const std::function<void(engine::GameObject& root)>& addManagers) {
  ServiceConfigFiles files = LoadServiceConfig(options.dataDirectory / "config" / "kxconfig.json");
  ApplySecretsFromEnvironment(files.secrets, [](const char* name) { return std::getenv(name); });
  // Copied after the environment is applied: with token A in the file and B in the environment,
  // the configuration gets B.
  files.config.MmpAdjustAppToken = files.secrets.adjustAppToken;
  ServiceSettings& settings = world.Get<ServiceSettings>();
  settings.urlProd = options.serviceUrl;
  settings.secrets = files.secrets;
  PrepareServicePlatform(world, options.saveDirectory);
  return BuildServiceRoot(world, files.config, addManagers);
}

void QuitServices(engine::World& world) {
  world.Quit();
  KXManager* root = KXManager::instance(world);
  // Without a root or a request manager there is nothing to wait for.
  if (RequestManager* requests = root ? root->requestManager() : nullptr) requests->FinishOnQuit();
}

}  // namespace Korvath::ServiceKit
