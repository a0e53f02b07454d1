#pragma once
/// Facts about the device and the installation: the per-installation device key, the model,
/// operating system, memory and processor. The desktop reads them once from the system;
/// tests set them directly.

#include <filesystem>
#include <string>

#include "engine/core/world.h"

namespace engine::platform {

struct DeviceFacts {
  std::string model;
  std::string osVersion;
  int memoryMb = 0;
  int processorCount = 0;
  int processorFrequencyMhz = 0;
  std::string processorType;
};

/// The facts of this machine (uname, /proc/meminfo, /proc/cpuinfo); fields that cannot be read
/// stay empty or 0.
DeviceFacts ReadDesktopDeviceFacts();

/// The installation's device key, kept in `<directory>/device_id`: read when present and valid,
/// otherwise a new random UUID is written there (a damaged file is replaced with a warning).
/// Never derived from the machine id, so it cannot be linked to other software on the machine.
/// When the file cannot be written the key is still returned (valid for this run) and a warning
/// is logged.
std::string LoadOrCreateInstallationId(const std::filesystem::path& directory, Logger& log);

class Device : public System {
 public:
  explicit Device(World& /*world*/) {}

  /// Unique identifier of this installation ("" until set).
  const std::string& deviceKey() const { return _deviceKey; }
  void SetDeviceKey(std::string key) { _deviceKey = std::move(key); }
  const DeviceFacts& facts() const { return _facts; }
  void SetFacts(DeviceFacts facts) { _facts = std::move(facts); }

 private:
  std::string _deviceKey;
  DeviceFacts _facts;
};

}  // namespace engine::platform
