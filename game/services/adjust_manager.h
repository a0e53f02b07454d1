#pragma once
/// `AdjustManager`: the first attribution service, started with the configuration's
/// application token. It receives no named events.

#include "game/services/mmp_base_manager.h"

namespace Korvath::ServiceKit {

class AdjustManager : public MmpBaseManager {
 public:
  /// Starts the service (production environment, its own logs suppressed); with an empty
  /// token it warns "[ADJUST] you active adjust but you forget the AppToken" and starts nothing.
  void Init() override;
  bool started() const { return _started; }

 private:
  bool _started = false;
};

}  // namespace Korvath::ServiceKit
