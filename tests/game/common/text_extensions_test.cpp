/*
 * Checks the text helpers for clock times, ordinals, grouped integers and split words against
 * tables of exact results. The tables concentrate on signs, limits and neighbouring cases where a
 * simpler rule would give another text. Each loop adds its input to the failure message, which
 * identifies the broken row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/common/kx_float_extensions.h"
#include "game/common/kx_integer_extensions.h"
#include "game/common/kx_string_extensions.h"

namespace Korvath::test {
namespace {

TEST(KxFloatExtensions, ToStringTime) {
  struct Case {
    float seconds;
    const char* expected;
  };
  // The fraction is dropped, then the rest is split by 60: 125.7 becomes 125, which is 2 minutes
  // and 5 seconds. Both parts carry the sign, so -65.5 gives -1 and -5. Minutes do not roll over
  // into hours, and NaN counts as zero.
  const Case cases[] = {
      {0.0f, "00:00"},        {59.99f, "00:59"},
      {61.5f, "01:01"},       {125.7f, "02:05"},
      {3600.0f, "60:00"},     {6000.0f, "100:00"},
      {0.999f, "00:00"},      {-0.5f, "00:00"},  // truncation toward zero
      {-65.5f, "-01:-05"},    {std::numeric_limits<float>::quiet_NaN(), "00:00"},
      {1e20f, "35791394:07"},  // saturates at the largest 32-bit value
  };
  for (const Case& c : cases) EXPECT_EQ(KxFloatExtensions::ToStringTime(c.seconds), c.expected) << c.seconds;
}

TEST(KxIntegerExtensions, ToStringWithSuffix) {
  struct Case {
    int num;
    const char* expected;
  };
  // The last two digits are decisive before the last one: 111 and 1013 end in 11 and 13 and take
  // th, while 21 and 101 take st. The sign plays no part in the choice.
  const Case cases[] = {{0, "0th"},     {1, "1st"},     {2, "2nd"},       {3, "3rd"},   {4, "4th"},    {11, "11th"},
                        {12, "12th"},   {13, "13th"},   {21, "21st"},     {22, "22nd"}, {23, "23rd"},  {101, "101st"},
                        {111, "111th"}, {112, "112th"}, {1013, "1013th"}, {-1, "-1st"}, {-11, "-11th"}};
  for (const Case& c : cases) EXPECT_EQ(KxIntegerExtensions::ToStringWithSuffix(c.num), c.expected) << c.num;
}

TEST(KxIntegerExtensions, ToDisplayGroupsThousands) {
  struct Case {
    int num;
    const char* expected;
  };
  // The minus sign is not counted as a digit, so -999 gets no comma. The smallest int has no
  // positive counterpart in int, so negating it in that type would overflow.
  const Case cases[] = {{0, "0"},
                        {7, "7"},
                        {999, "999"},
                        {1000, "1,000"},
                        {12345, "12,345"},
                        {123456, "123,456"},
                        {1234567, "1,234,567"},
                        {-1000, "-1,000"},
                        {-999, "-999"},
                        {std::numeric_limits<int>::max(), "2,147,483,647"},
                        {std::numeric_limits<int>::min(), "-2,147,483,648"}};
  for (const Case& c : cases) EXPECT_EQ(KxIntegerExtensions::ToDisplay(c.num), c.expected) << c.num;
}

TEST(KxStringExtensions, AddSpacesToSentence) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A space goes between an ASCII lower-case letter and the capital right after it. Thus iPhoneX
  // splits twice, at iP and at eX, while the L and P in HTMLParser are both capitals and stay
  // joined.
  const Case cases[] = {
      {"", ""},
      {"SpeedBoost", "Speed Boost"},
      {"FireBallStorm", "Fire Ball Storm"},
      {"iPhoneX", "i Phone X"},
      {"aBcD", "a Bc D"},
      {"ABC", "ABC"},  // capitals after capitals stay together
      {"HTMLParser", "HTMLParser"},
      {"already Spaced", "already Spaced"},
      {"snake_Case9Z", "snake_Case9Z"},        // only a lower-case letter opens a pair
      {"caf\xc3\xa9Noir", "caf\xc3\xa9Noir"},  // not an ASCII lower-case letter
  };
  for (const Case& c : cases) EXPECT_EQ(KxStringExtensions::AddSpacesToSentence(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace Korvath::test
