#include <gtest/gtest.h>

#include <string>

#include "rtl/ShortString.h"
#include "rtl/Strings.h"

namespace {

TEST(ShortString, LongerInputKeepsTheFirst255Characters) {
  std::string text(300, 'a');
  text[254] = 'b';
  text[255] = 'c';
  const rtl::ShortString s(text);
  EXPECT_EQ(s.Length(), 255u);
  EXPECT_EQ(s.View(), std::string_view(text).substr(0, 255));
  EXPECT_EQ(rtl::ShortString(std::string(255, 'x')).Length(), 255u);
}

TEST(ShortString, EqualityIsLengthAndEveryCharacter) {
  EXPECT_EQ(rtl::ShortString("AfterString"), rtl::ShortString("AfterString"));
  EXPECT_FALSE(rtl::ShortString("AfterString") == rtl::ShortString("afterstring"));
  EXPECT_FALSE(rtl::ShortString("ab") == rtl::ShortString(std::string("ab\0", 3)));
  EXPECT_TRUE(rtl::ShortString().Empty());
  EXPECT_EQ(rtl::ShortString(""), rtl::ShortString());
}

TEST(IntToStr, DecimalWithoutSeparators) {
  EXPECT_EQ(rtl::IntToStr(0), "0");
  EXPECT_EQ(rtl::IntToStr(-12), "-12");
  EXPECT_EQ(rtl::IntToStr(-2147483648LL), "-2147483648");
  EXPECT_EQ(rtl::IntToStr(INT64_MIN), "-9223372036854775808");
}

}  // namespace
