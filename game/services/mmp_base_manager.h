#pragma once
/// `MmpBaseManager`: base of the managers of the two attribution services.

#include <string>

#include "game/services/base_manager.h"

namespace Korvath::ServiceKit {

class MmpBaseManager : public BaseManager {
 public:
  /// Starts the service.
  virtual void Init() {}
  virtual void SendEvent(const std::string& /*eventName*/) {}
  virtual void SetConsent(bool /*consent*/) {}
};

}  // namespace Korvath::ServiceKit
