/*
 * Decides which A/B sample an installation belongs to and answers questions about it.
 * GetPlayerSample is the hub: its first call has Draw store a sample if the store has none, reads
 * it back, applies a development override and keeps the result in `_sample` for later calls.
 * IsPlayerSample, IsPlayerSampleContaine and the start-up log go through it, so whichever runs
 * first triggers the draw.
 */
#include "game/services/ab_testing_manager.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/store/save_store.h"
#include "game/services/kx_manager.h"
#include "game/services/service_settings.h"

namespace Korvath::ServiceKit {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kBlank);
  // All-blank text has no first character to cut from; stopping here keeps npos out of the substr
  // arithmetic.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string ABTestingManager::ConvertSample(std::string_view sample, bool allVersion) const {
  const std::string trimmed(Trim(sample));
  if (allVersion) return trimmed;
  const KXManager* root = kxManager();
  const int version = root ? root->kxConfig.ABVersion : 1;
  return std::to_string(version) + "-" + trimmed;
}

// Splits [0, 1) into equal shares. With three samples and r = 0.5, the first bound 0.333 fails and
// the second, 0.667, holds, so entry 1 is chosen.
std::string ABTestingManager::PickSample(std::span<const std::string> samples, double r) {
  if (samples.empty()) return {};
  const double share = 1.0 / static_cast<double>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (r < share * static_cast<double>(i + 1)) return samples[i];
  }
  // r == 1 (or a share rounded below it): the last entry, so configured samples always yield one.
  return samples.back();
}

double ABTestingManager::DrawNumber() const {
  if (drawSource) return drawSource();
  std::random_device entropy;
  return std::generate_canonical<double, 53>(entropy);
}

void ABTestingManager::Draw() {
  auto& store = world().Get<engine::store::SaveStore>().kv();
  // A stored sample is not redrawn, even after ABVersion changes: "1-control" then no longer
  // matches names converted with version 2.
  if (store.HasKey(PLAYER_SAMPLE)) return;
  const KXManager* root = kxManager();
  std::vector<std::string> samples;
  if (root && !root->kxConfig.ABSamples.empty()) {
    // The control group counts as one more entry, so two configured samples give each group a
    // third.
    samples.push_back(ConvertSample("control", false));
    for (const std::string& s : root->kxConfig.ABSamples) samples.push_back(ConvertSample(s, false));
  }
  store.SetString(PLAYER_SAMPLE, PickSample(samples, DrawNumber()));
}

std::string ABTestingManager::GetPlayerSample() {
  if (_sample) return *_sample;
  Draw();
  _sample = world().Get<engine::store::SaveStore>().kv().GetString(PLAYER_SAMPLE, "");
  // The override replaces only the cached copy, after Draw has run, so the store keeps the drawn
  // sample.
  const KXManager* root = kxManager();
  if (root && world().Get<ServiceSettings>().developmentBuild && !root->kxConfig.ABForcedSample.empty())
    _sample = ConvertSample(root->kxConfig.ABForcedSample, false);
  return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& a) {
  if (auto it = _results.find(a); it != _results.end()) return it->second;
  const bool result = GetPlayerSample() == ConvertSample(a, false);
  _results.emplace(a, result);
  return result;
}

bool ABTestingManager::IsPlayerSampleContaine(std::string_view a) {
  const std::string sample = GetPlayerSample();
  const KXManager* root = kxManager();
  const std::string prefix = std::to_string(root ? root->kxConfig.ABVersion : 1) + "-";
  return sample.starts_with(prefix) && sample.find(a) != std::string::npos;
}

bool ABTestingManager::ABSamplesContain(std::span<const std::string> abSamples, std::string_view test) {
  return std::find(abSamples.begin(), abSamples.end(), test) != abSamples.end();
}

void ABTestingManager::Start() {
  const KXManager* root = kxManager();
  if (root && root->kxConfig.ABDebugLog) world().log().Info("[AB Testing] : " + GetPlayerSample());
}

}  // namespace Korvath::ServiceKit
