#pragma once
/// `AResourcesManager`: the service library's generic resource loader, base of the game's
/// resource manager and of the sound and language managers. Resources are named by a path
/// relative to the resources folder (data/resources by default), without extension.
///
/// The loads are generic in the resource type T through `ResourceTraits<T>`, which a type
/// specialises (see JsonResourceTraits for designer records):
///
///   template <> struct ResourceTraits<Clip> {
///     static constexpr std::string_view kTypeName = "Clip";      // for the log lines
///     static constexpr std::string_view kExtension = ".wav";     // files of a folder
///     static std::shared_ptr<const Clip> Load(AResourcesManager&, std::string_view path);  // null when missing
///   };

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resources.h"
#include "game/core/kx_behaviour.h"

namespace Korvath::ServiceKit {

class AResourcesManager;

template <class T>
struct ResourceTraits;

/// Traits for designer records stored as JSON resources: T has
/// `static T FromData(const engine::DataNode&)`.
template <class T, const char* TypeName>
struct JsonResourceTraits {
  static constexpr std::string_view kTypeName = TypeName;
  static constexpr std::string_view kExtension = ".json";
  static std::shared_ptr<const T> Load(AResourcesManager& manager, std::string_view path);
};

class AResourcesManager : public KXBehaviour {
 public:
  /// The resource at `path`, or null when there is none. A present but bad resource throws its
  /// DataError; an invalid path throws ArgumentOutOfRange.
  template <class T>
  std::shared_ptr<const T> Load(std::string_view path) {
    return ResourceTraits<T>::Load(*this, path);
  }

  /// Every resource of type T directly in folder `path`, by resource name (later names replace
  /// earlier equal ones); logs "[<path>] : <count> <type> load !".
  template <class T>
  std::map<std::string, std::shared_ptr<const T>, std::less<>> LoadDictionary(std::string_view path);

  /// `path` + startIndex, `path` + (startIndex + 1), ... in order, up to the first missing one;
  /// logs "[<path>] : <count> <type> load !".
  template <class T>
  std::vector<std::shared_ptr<const T>> LoadIterator(std::string_view path, int startIndex = 0);

  /// The JSON resource `file` read into a new T (`T::FromData`); nullopt, with the log line
  /// "[JSON]: <file> not found !", when it is missing.
  template <class T>
  std::optional<T> LoadJson(std::string_view file);

  /// Requests one unload of unused assets on the next frame (several requests, one unload).
  void UnloadUnusedAssets() { _needUnload = true; }
  bool needUnload() const { return _needUnload; }
  /// Does nothing.
  void DebugCheckNbResources(std::string_view /*path*/, int /*nb*/) {}

  /// The loader of this manager's resources folder.
  engine::Resources& resources() { return _resources; }
  /// Replaces the loader (another folder, or one over the process's shared DataCache).
  void SetResources(engine::Resources resources) { _resources = std::move(resources); }
  /// Names (file stems) of the files with `extension` directly in folder `path`, sorted. JSON
  /// resources are listed through the loader; other files from the resources folder on disk.
  std::vector<std::string> ResourceNames(std::string_view path, std::string_view extension) const;

 protected:
  /// Writes "[ServiceKit - Ressource Loader] <message>" when the service configuration's
  /// activeLogs is exactly SKResourceLoad (a combination of categories logs nothing).
  void DebugLog(std::string_view message);
  /// Performs a requested unload: clears the flag and forgets every cached document
  /// (documents still in use stay alive with their users).
  void Update() override;

 private:
  void LogLoaded(std::string_view path, std::size_t count, std::string_view typeName);

  engine::Resources _resources;
  bool _needUnload = false;
};

// ---- templates ----

template <class T, const char* TypeName>
std::shared_ptr<const T> JsonResourceTraits<T, TypeName>::Load(AResourcesManager& manager, std::string_view path) {
  if (!manager.resources().Exists(path)) return nullptr;
  return std::make_shared<const T>(T::FromData(manager.resources().Load(path)));
}

template <class T>
std::map<std::string, std::shared_ptr<const T>, std::less<>> AResourcesManager::LoadDictionary(std::string_view path) {
  std::map<std::string, std::shared_ptr<const T>, std::less<>> table;
  const std::string folder(path);
  for (const std::string& name : ResourceNames(path, ResourceTraits<T>::kExtension)) {
    if (auto resource = Load<T>(folder.empty() ? name : folder + "/" + name)) table[name] = std::move(resource);
  }
  LogLoaded(path, table.size(), ResourceTraits<T>::kTypeName);
  return table;
}

template <class T>
std::vector<std::shared_ptr<const T>> AResourcesManager::LoadIterator(std::string_view path, int startIndex) {
  std::vector<std::shared_ptr<const T>> loaded;
  for (long long index = startIndex;; ++index) {
    auto resource = Load<T>(std::string(path) + std::to_string(index));
    if (!resource) break;
    loaded.push_back(std::move(resource));
  }
  LogLoaded(path, loaded.size(), ResourceTraits<T>::kTypeName);
  return loaded;
}

template <class T>
std::optional<T> AResourcesManager::LoadJson(std::string_view file) {
  if (!_resources.Exists(file)) {
    DebugLog("[JSON]: " + std::string(file) + " not found !");
    return std::nullopt;
  }
  return T::FromData(_resources.Load(file));
}

}  // namespace Korvath::ServiceKit
