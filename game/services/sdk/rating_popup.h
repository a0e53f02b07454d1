#pragma once
/// The rating-popup package: asks the player to rate the game in the platform's store. The
/// desktop stand-in shows the rating popup screen and records what happens in the journal.

#include <string>

#include "engine/events/event.h"

namespace Korvath::ServiceKit::sdk {

class SdkJournal;

class RatingPopupSdk {
 public:
  virtual ~RatingPopupSdk() = default;
  /// Store identifiers of the game: the other mobile platform's id and this one's package id.
  virtual void SetStoreIds(const std::string& appleId, const std::string& androidId) = 0;
  /// Shows the popup: always when `force`, otherwise subject to the package's own rules.
  virtual void Show(bool force) = 0;
  /// A popup is on screen.
  virtual bool IsDisplayed() const = 0;
};

/// Desktop stand-in. Its own rule: unforced, it asks at most once per run and never again once
/// the player answered. The rating popup screen presses Rate or Later.
class DesktopRatingPopup final : public RatingPopupSdk {
 public:
  explicit DesktopRatingPopup(SdkJournal* journal) : _journal(journal) {}
  void SetStoreIds(const std::string& appleId, const std::string& androidId) override;
  void Show(bool force) override;
  bool IsDisplayed() const override { return _displayed; }

  /// The player's answers (each closes the popup).
  void Rate();
  void Later();

  const std::string& appleId() const { return _appleId; }
  const std::string& androidId() const { return _androidId; }
  /// Raised when the popup appears and when it closes.
  engine::Event<> onShown;
  engine::Event<> onClosed;

 private:
  void Close(std::string_view answer);

  SdkJournal* _journal;
  std::string _appleId;
  std::string _androidId;
  bool _displayed = false;
  bool _askedThisRun = false;
  bool _answered = false;
};

}  // namespace Korvath::ServiceKit::sdk
