#pragma once
// A World with the service core built on a temporary save directory, a calendar clock the test
// sets, and recording attribution services. `Relaunch()` starts the application again on the
// same save directory (a new World), as the next launch of the game would.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"
#include "game/services/kx_config.h"
#include "game/services/sdk/attribution_sdk.h"
#include "kv_table.h"

namespace engine {
class GameObject;
}

namespace Korvath::ServiceKit {
class KXManager;
class KXDataManager;
class MmpManager;
class AnalyticsManager;
class RequestManager;
class ABTestingManager;
}  // namespace Korvath::ServiceKit

namespace Korvath::ServiceKit::testing {

/// What the attribution services received, in order, across both services.
struct AttributionLog {
  std::vector<sdk::AdjustConfig> adjustStarts;
  std::vector<std::string> tenjinKeys;  // API keys instances were asked for
  int tenjinConnects = 0;
  int impressionSubscriptions = 0;
  std::vector<std::string> tenjinEvents;
  std::vector<std::string> consents;  // "in" / "out"
  std::function<void(const sdk::DeepLinkData&)> deeplinkCallback;
};

class RecordingAdjust : public sdk::AdjustSdk {
 public:
  explicit RecordingAdjust(AttributionLog& log) : _log(log) {}
  void Start(const sdk::AdjustConfig& config) override { _log.adjustStarts.push_back(config); }

 private:
  AttributionLog& _log;
};

class RecordingTenjinInstance : public sdk::TenjinInstance {
 public:
  explicit RecordingTenjinInstance(AttributionLog& log) : _log(log) {}
  void Connect() override { ++_log.tenjinConnects; }
  void GetDeeplink(std::function<void(const sdk::DeepLinkData&)> callback) override {
    _log.deeplinkCallback = std::move(callback);
  }
  void SubscribeAppLovinImpressions() override { ++_log.impressionSubscriptions; }
  void SendEvent(const std::string& eventName) override { _log.tenjinEvents.push_back(eventName); }
  void OptIn() override { _log.consents.push_back("in"); }
  void OptOut() override { _log.consents.push_back("out"); }

 private:
  AttributionLog& _log;
};

class RecordingTenjin : public sdk::TenjinSdk {
 public:
  explicit RecordingTenjin(AttributionLog& log) : _log(log) {}
  std::shared_ptr<sdk::TenjinInstance> GetInstance(const std::string& apiKey) override {
    _log.tenjinKeys.push_back(apiKey);
    return std::make_shared<RecordingTenjinInstance>(_log);
  }

 private:
  AttributionLog& _log;
};

/// 2024-03-10T12:00:00Z in Unix milliseconds.
inline constexpr std::int64_t kMarch10Noon = 1710072000000;
inline constexpr std::int64_t kDayMillis = 86'400'000;

class ServiceFixture : public ::testing::Test {
 protected:
  ServiceFixture();
  ~ServiceFixture() override;

  /// Builds the service root on the current World (the first launch unless Relaunch ran).
  KXManager& Build();
  /// Ends this World (quit included) and starts a new one on the same save directory; the root
  /// is not built yet.
  void Relaunch();
  /// Relaunch, then Build.
  KXManager& Launch() {
    Relaunch();
    return Build();
  }

  engine::World& world() { return _harness->world(); }
  engine::testing::Harness& harness() { return *_harness; }
  engine::testing::LogCapture& logs() { return *_logs; }
  KXManager& root();
  KXDataManager& data();
  MmpManager& mmp();
  AnalyticsManager& analytics();
  RequestManager& requests();
  ABTestingManager& ab();

  /// The kv row of `key` as another program reads it from store.db.
  std::optional<KvRow> Row(const std::string& key) const { return ReadKvRow(saveDir.path(), key); }

  engine::testing::TempDir saveDir;
  /// The calendar clock's time (Unix milliseconds).
  std::int64_t nowMillis = kMarch10Noon;
  /// The configuration the next Build uses.
  KXConfig config;
  /// Extra managers added below the root by the next Build.
  std::function<void(engine::GameObject&)> addManagers;
  /// Development build for the next Build (tests are development builds unless they say so).
  bool developmentBuild = true;
  AttributionLog attribution;

 private:
  void Prepare();
  std::unique_ptr<engine::testing::Harness> _harness;
  std::unique_ptr<engine::testing::LogCapture> _logs;
};

}  // namespace Korvath::ServiceKit::testing
