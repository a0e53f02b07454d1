/*
 * Turns the callbacks of one AdMediationSdk into text lines, so a test can compare a whole run of
 * events with a list of strings. The constructor does all the subscribing; from then on the
 * callbacks append to the shared lines vector, and TakeLines empties it between the steps of a
 * test. Revenue callbacks also store the full AdInfo in paid, which TakeLines leaves untouched.
 */
#pragma once
// Records every event an ad-mediation SDK raises as one line of text, in order.

#include <string>
#include <vector>

#include "game/services/sdk/ad_mediation.h"

namespace Korvath::ServiceKit::sdk::testing {

class AdEventRecorder {
 public:
  // Every handler captures this, so the recorder has to stay at one address while the SDK can
  // still raise events.
  explicit AdEventRecorder(AdMediationSdk& sdk) {
    sdk.onSdkInitialized.Add(this, [this](const SdkConfiguration& c) {
      // The consent state is written as its enum number: state 1 with country FR gives
      // "initialised 1 FR".
      lines.push_back("initialised " + std::to_string(static_cast<int>(c.consentDialogState)) + " " + c.countryCode);
    });
    Watch(sdk.interstitial, "interstitial");
    Watch(sdk.rewarded, "rewarded");
    sdk.banner.onAdLoaded.Add(this,
                              [this](const std::string& id, const AdInfo&) { lines.push_back("banner loaded " + id); });
    sdk.banner.onAdLoadFailed.Add(this, [this](const std::string& id, const ErrorInfo& e) {
      lines.push_back("banner load failed " + id + " " + std::to_string(e.code));
    });
    sdk.banner.onAdClicked.Add(
        this, [this](const std::string& id, const AdInfo&) { lines.push_back("banner clicked " + id); });
    sdk.banner.onAdRevenuePaid.Add(this, [this](const std::string& id, const AdInfo& info) {
      lines.push_back("banner revenue " + id);
      paid.push_back(info);
    });
  }

  // Swapping with an empty vector leaves the member empty, so the next check sees only later
  // events.
  std::vector<std::string> TakeLines() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

  std::vector<std::string> lines;
  std::vector<AdInfo> paid;

 private:
  // Handlers capture kind by value because the reference points to a temporary string that is gone
  // once the constructor's call returns.
  void Watch(FullScreenAdEvents& events, const std::string& kind) {
    events.onAdLoaded.Add(
        this, [this, kind](const std::string& id, const AdInfo&) { lines.push_back(kind + " loaded " + id); });
    events.onAdLoadFailed.Add(this, [this, kind](const std::string& id, const ErrorInfo& e) {
      lines.push_back(kind + " load failed " + id + " " + std::to_string(e.code));
    });
    events.onAdDisplayFailed.Add(this, [this, kind](const std::string& id, const ErrorInfo& e, const AdInfo&) {
      lines.push_back(kind + " display failed " + id + " " + std::to_string(e.code));
    });
    events.onAdDisplayed.Add(
        this, [this, kind](const std::string& id, const AdInfo&) { lines.push_back(kind + " displayed " + id); });
    events.onAdClicked.Add(
        this, [this, kind](const std::string& id, const AdInfo&) { lines.push_back(kind + " clicked " + id); });
    events.onAdHidden.Add(
        this, [this, kind](const std::string& id, const AdInfo&) { lines.push_back(kind + " hidden " + id); });
    events.onAdRevenuePaid.Add(this, [this, kind](const std::string& id, const AdInfo& info) {
      lines.push_back(kind + " revenue " + id);
      paid.push_back(info);
    });
    events.onAdReceivedReward.Add(this, [this, kind](const std::string& id, const Reward&, const AdInfo&) {
      lines.push_back(kind + " reward " + id);
    });
  }
};

}  // namespace Korvath::ServiceKit::sdk::testing
