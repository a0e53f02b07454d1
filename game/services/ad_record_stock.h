#pragma once
/// `AdRecordStock`: paid-impression records made ahead of need. Each stocked record has all its
/// texts set (empty) with room for `kTextRoom` characters, so filling one in with `Put` and
/// moving it into a list with room allocates nothing.

#include <cstddef>
#include <string_view>
#include <vector>

#include "game/services/analytics_records.h"

namespace Korvath::ServiceKit {

class AdRecordStock {
 public:
  /// Characters each stocked text holds without growing.
  static constexpr std::size_t kTextRoom = 31;

  /// Tops the stock up to `count` records.
  void Fill(std::size_t count);
  /// A stocked record, or a new blank one (texts unset) when the stock is out.
  AdData Take();
  std::size_t size() const { return _records.size(); }

  /// Sets `field` to `text`, reusing the room it has.
  static void Put(OptionalText& field, std::string_view text);

 private:
  std::vector<AdData> _records;
};

}  // namespace Korvath::ServiceKit
