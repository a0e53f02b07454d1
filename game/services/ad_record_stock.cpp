/*
 * Keeps a vector of prepared records. Fill adds the shortfall and never shrinks the stock; Take
 * moves one out from the back, so no other record shifts.
 */
#include "game/services/ad_record_stock.h"

#include <utility>

namespace Korvath::ServiceKit {

void AdRecordStock::Fill(std::size_t count) {
  if (_records.size() >= count) return;
  _records.reserve(count);
  while (_records.size() < count) {
    AdData& record = _records.emplace_back();
    for (OptionalText* text : {&record.country_code, &record.network_name, &record.ad_unit_id,
                               &record.network_placement, &record.placement, &record.creative_id}) {
      text->emplace().reserve(kTextRoom);
    }
  }
}

AdData AdRecordStock::Take() {
  if (_records.empty()) return AdData{};
  AdData record = std::move(_records.back());
  _records.pop_back();
  return record;
}

void AdRecordStock::Put(OptionalText& field, std::string_view text) {
  // Assigning to a text that is already set lets its buffer be reused when the new text fits;
  // emplace would build a new one.
  if (field) {
    field->assign(text);
  } else {
    field.emplace(text);
  }
}

}  // namespace Korvath::ServiceKit
