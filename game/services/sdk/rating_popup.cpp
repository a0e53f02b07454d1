/*
 * Runs one popup on three flags and tells the screen through events: Show opens it, Rate and Later
 * both end in Close.
 */
#include "game/services/sdk/rating_popup.h"

#include "game/services/sdk/sdk_journal.h"

namespace Korvath::ServiceKit::sdk {

void DesktopRatingPopup::SetStoreIds(const std::string& appleId, const std::string& androidId) {
  _appleId = appleId;
  _androidId = androidId;
  if (_journal) _journal->Write("rating", "set_store_ids", {{"apple_id", appleId}, {"android_id", androidId}});
}

void DesktopRatingPopup::Show(bool force) {
  if (_displayed) return;
  // `force` passes these limits but not the check above, so an open popup isn't raised twice.
  if (!force && (_askedThisRun || _answered)) return;
  _askedThisRun = true;
  _displayed = true;
  if (_journal) _journal->Write("rating", "show", {{"force", force}});
  onShown.Raise();
}

void DesktopRatingPopup::Rate() {
  _answered = true;
  Close("rate");
}

void DesktopRatingPopup::Later() { Close("later"); }

void DesktopRatingPopup::Close(std::string_view answer) {
  if (!_displayed) return;
  // Cleared before the event, so an onClosed handler can force a new popup.
  _displayed = false;
  if (_journal) _journal->Write("rating", "answer", {{"answer", answer}});
  onClosed.Raise();
}

}  // namespace Korvath::ServiceKit::sdk
