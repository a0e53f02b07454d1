#pragma once
/// Desktop stand-ins of the two attribution services: they journal what they receive to
/// events.jsonl (never the token or key themselves) and log nothing. The second service answers
/// its deferred deep-link request on the next pump with the data of a player who came without
/// a campaign link.

#include <functional>
#include <memory>
#include <string>

#include "game/services/sdk/attribution_sdk.h"

namespace Korvath::ServiceKit::sdk {

class SdkJournal;

class DesktopAdjust final : public AdjustSdk {
 public:
  explicit DesktopAdjust(SdkJournal* journal) : _journal(journal) {}
  void Start(const AdjustConfig& config) override;
  int starts() const { return _starts; }

 private:
  SdkJournal* _journal;
  int _starts = 0;
};

class DesktopTenjinInstance final : public TenjinInstance {
 public:
  DesktopTenjinInstance(SdkJournal* journal, bool firstSession) : _journal(journal), _firstSession(firstSession) {}
  void Connect() override;
  void GetDeeplink(std::function<void(const DeepLinkData&)> callback) override;
  void SubscribeAppLovinImpressions() override;
  void SendEvent(const std::string& eventName) override;
  void OptIn() override;
  void OptOut() override;
  /// Answers a pending deep-link request.
  void Pump();

 private:
  SdkJournal* _journal;
  bool _firstSession;
  std::function<void(const DeepLinkData&)> _pending;
};

class DesktopTenjin final : public TenjinSdk {
 public:
  /// `firstSession`: what the deep-link answer says about this session.
  DesktopTenjin(SdkJournal* journal, bool firstSession) : _journal(journal), _firstSession(firstSession) {}
  /// The one instance (made on the first call).
  std::shared_ptr<TenjinInstance> GetInstance(const std::string& apiKey) override;
  /// Answers the instance's pending deep-link request, if any.
  void Pump();

 private:
  SdkJournal* _journal;
  bool _firstSession;
  std::shared_ptr<DesktopTenjinInstance> _instance;
};

}  // namespace Korvath::ServiceKit::sdk
