#pragma once
/// What the application says about itself: product name, version text, package identifier and
/// the store or installer that installed it.

#include <string>

#include "engine/core/world.h"

namespace engine::platform {

struct AppFacts {
  std::string productName = "Shuriken Cup";
  std::string version = "0.1.0";
  std::string bundleId = "com.korvath.shurikencup";
  std::string installerName = "desktop";
};

class AppInfo : public System {
 public:
  explicit AppInfo(World& /*world*/) {}
  const AppFacts& facts() const { return _facts; }
  void SetFacts(AppFacts facts) { _facts = std::move(facts); }

 private:
  AppFacts _facts;
};

}  // namespace engine::platform
