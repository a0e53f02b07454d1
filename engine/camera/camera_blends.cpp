/*
 * Reads the table of camera blends, picks the blend for a pair of camera names, and computes how
 * far a blend has come at a given time. FromData refuses unknown keys, empty names, repeated pairs
 * and a pair of two wildcards, so in a loaded table at most one entry of each kind fits a lookup.
 */
#include "engine/camera/camera_blends.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/resources/data_node.h"

namespace engine::camera {

namespace {

constexpr std::array<EnumName<BlendStyle>, 3> kStyleNames = {{
    {"Cut", BlendStyle::Cut},
    {"EaseInOut", BlendStyle::EaseInOut},
    {"Linear", BlendStyle::Linear},
}};

/// Longest blend accepted from data, in seconds.
constexpr float kLongestBlend = 600.0f;

BlendDefinition ReadBlend(const DataNode& node) {
  BlendDefinition blend;
  blend.style = node.Child("style").AsEnum(kStyleNames);
  // A cut needs no length; one written anyway must still be valid.
  const bool timed = blend.style != BlendStyle::Cut || node.Has("time");
  blend.time = timed ? node.Get("time", 0.0f, kLongestBlend) : 0.0f;
  return blend;
}

std::string ReadCameraName(const DataNode& node, std::string_view key) {
  std::string name = node.Get<std::string>(key);
  if (name.empty()) node.Child(key).Fail("expected a camera name or \"*\", got an empty string");
  return name;
}

}  // namespace

// Testing IsCut first keeps a zero time out of the division. With a time of 2, half a second gives
// t = 0.25: Linear returns 0.25 and EaseInOut 0.0625 * 2.5 = 0.15625.
float BlendDefinition::Weight(float elapsed) const {
  if (IsCut()) return 1.0f;
  const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
  switch (style) {
    case BlendStyle::Linear:
      return t;
    case BlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case BlendStyle::Cut:
      break;
  }
  return 1.0f;
}

// An exact match returns at once, but wildcard matches are only remembered, because an exact entry
// may still follow. The result refers into this object, so it must not be kept across changes to
// `entries`.
const BlendDefinition& CameraBlends::Find(std::string_view from, std::string_view to) const {
  const Entry* anyToThis = nullptr;
  const Entry* thisToAny = nullptr;
  for (const Entry& entry : entries) {
    const bool fromMatches = entry.from == from;
    const bool toMatches = entry.to == to;
    if (fromMatches && toMatches) return entry.blend;
    if (!anyToThis && toMatches && entry.from == kAnyCamera) anyToThis = &entry;
    if (!thisToAny && fromMatches && entry.to == kAnyCamera) thisToAny = &entry;
  }
  if (anyToThis) return anyToThis->blend;
  if (thisToAny) return thisToAny->blend;
  return defaultBlend;
}

CameraBlends CameraBlends::FromData(const DataNode& node) {
  node.RejectUnknown({"default", "blends"});
  CameraBlends blends;
  // Both sections are optional: with neither, every switch eases over the built-in 2 seconds.
  if (auto fallback = node.Find("default")) {
    fallback->RejectUnknown({"style", "time"});
    blends.defaultBlend = ReadBlend(*fallback);
  }
  if (auto list = node.Find("blends")) {
    if (!list->IsArray()) list->Fail("expected an array of blends, got " + std::string(list->KindName()));
    for (const DataNode& item : list->Items()) {
      item.RejectUnknown({"from", "to", "style", "time"});
      Entry entry{ReadCameraName(item, "from"), ReadCameraName(item, "to"), ReadBlend(item)};
      if (entry.from == kAnyCamera && entry.to == kAnyCamera) {
        item.Fail("a blend from \"*\" to \"*\" is the default: write it under \"default\"");
      }
      // Find stops at the first exact match, so a repeated pair would never take effect.
      const bool taken = std::any_of(blends.entries.begin(), blends.entries.end(), [&](const Entry& other) {
        return other.from == entry.from && other.to == entry.to;
      });
      if (taken) item.Fail("a blend from \"" + entry.from + "\" to \"" + entry.to + "\" is already defined");
      blends.entries.push_back(std::move(entry));
    }
  }
  return blends;
}

}  // namespace engine::camera
