// Paid-impression records taken from the stock are filled in and appended without allocating,
// texts up to the stock's room included; once the stock is out, records still carry their texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/alloc_counter.h"
#include "game/services/ad_record_stock.h"

namespace Korvath::ServiceKit {
namespace {

void Fill(AdData& record, const std::string& text) {
  record.revenue = 0.5f;
  for (OptionalText* field : {&record.country_code, &record.network_name, &record.ad_unit_id, &record.network_placement,
                              &record.placement, &record.creative_id}) {
    AdRecordStock::Put(*field, text);
  }
}

TEST(AdRecordStock, StockedRecordsTakeTextsUpToTheirRoomWithoutAllocatingAndLaterOnesStillCarryThem) {
  const std::string longest(AdRecordStock::kTextRoom, 'p');  // beyond any short-string buffer
  AdRecordStock stock;
  stock.Fill(3);
  stock.Fill(2);  // topping up never shrinks
  ASSERT_EQ(stock.size(), 3u);
  std::vector<AdData> list;
  list.reserve(4);

  engine::testing::AllocationCounter stocked;
  for (int i = 0; i < 3; ++i) {
    AdData record = stock.Take();
    Fill(record, longest);
    list.push_back(std::move(record));
  }
  stocked.Stop();
  EXPECT_EQ(stocked.count(), 0) << "first allocation of " << stocked.firstSize() << " bytes";

  EXPECT_EQ(stock.size(), 0u);
  AdData beyond = stock.Take();
  EXPECT_FALSE(beyond.placement.has_value()) << "a record past the stock starts blank";
  Fill(beyond, longest);
  list.push_back(std::move(beyond));
  for (const AdData& record : list) {
    EXPECT_EQ(record.revenue, 0.5f);
    for (const OptionalText* field : {&record.country_code, &record.network_name, &record.ad_unit_id,
                                      &record.network_placement, &record.placement, &record.creative_id}) {
      ASSERT_TRUE(field->has_value());
      EXPECT_EQ(**field, longest);
    }
  }
}

}  // namespace
}  // namespace Korvath::ServiceKit
