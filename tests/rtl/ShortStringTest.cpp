/*
 * Checks the text types and conversions: ShortString's limit of 255 characters and its equality,
 * IntToStr at the integer limits, and the ways between UTF-8, Latin-1 and UTF-16. Lengths are
 * counted in characters while views are compared in bytes, so many cases mix characters of
 * different sizes. Conversions that cannot represent their input return nullopt.
 */
#include <gtest/gtest.h>

#include <string>

#include "rtl/ShortString.h"
#include "rtl/Strings.h"
#include "rtl/Utf8.h"

namespace {

TEST(ShortString, LongerInputKeepsTheFirst255Characters) {
  std::string text(300, 'a');
  // The last character kept and the first one dropped differ from the rest, so a cut that is off
  // by one shows up.
  text[254] = 'b';
  text[255] = 'c';
  const rtl::ShortString s(text);
  EXPECT_EQ(s.Length(), 255u);
  EXPECT_EQ(s.View(), std::string_view(text).substr(0, 255));
  EXPECT_EQ(rtl::ShortString(std::string(255, 'x')).Length(), 255u);
}

// The limit counts characters; a cut falls between two of them.
TEST(ShortString, LimitCountsCharactersAndNeverSplitsOne) {
  struct Case {
    std::string text;
    std::size_t length;  // characters kept
    std::size_t bytes;   // bytes kept
  };
  std::string euros;
  for (int i = 0; i < 300; ++i) euros += "\u20AC";
  std::string mixed = std::string(254, 'a') + "\u00B0C";  // the 255th character is two bytes
  // 0xE9 would open a three-byte sequence, but no continuation byte follows it, so each one stands
  // alone.
  std::string stray(300, '\xE9');                         // Latin-1 bytes: one character each
  // The byte counts follow from the character sizes: 255 euro signs of three bytes make 765, and
  // 254 letters plus one four-byte character make 258, with the "!" dropped.
  const Case cases[] = {
      {"\u00B0C", 2, 3}, {euros, 255, 765},
      {mixed, 255, 256}, {std::string(254, 'a') + "\U0001F600!", 255, 258},
      {stray, 255, 255},
  };
  for (const Case& c : cases) {
    const rtl::ShortString s(c.text);
    EXPECT_EQ(s.Length(), c.length) << c.text.substr(0, 8);
    EXPECT_EQ(s.View(), std::string_view(c.text).substr(0, c.bytes)) << c.text.substr(0, 8);
  }
}

TEST(ShortString, EqualityIsLengthAndEveryCharacter) {
  EXPECT_EQ(rtl::ShortString("AfterString"), rtl::ShortString("AfterString"));
  EXPECT_FALSE(rtl::ShortString("AfterString") == rtl::ShortString("afterstring"));
  // The zero byte counts as a character, so a comparison that stopped at it would wrongly find
  // these equal.
  EXPECT_FALSE(rtl::ShortString("ab") == rtl::ShortString(std::string("ab\0", 3)));
  EXPECT_TRUE(rtl::ShortString().Empty());
  EXPECT_EQ(rtl::ShortString(""), rtl::ShortString());
}

TEST(IntToStr, DecimalWithoutSeparators) {
  EXPECT_EQ(rtl::IntToStr(0), "0");
  EXPECT_EQ(rtl::IntToStr(-12), "-12");
  EXPECT_EQ(rtl::IntToStr(-2147483648LL), "-2147483648");
  // This value has no positive counterpart in 64 bits, so it cannot simply be negated and printed.
  EXPECT_EQ(rtl::IntToStr(INT64_MIN), "-9223372036854775808");
}

TEST(TextEncodings, Latin1BytesAreTheFirst256Characters) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = rtl::Latin1ToUtf8(all);
  EXPECT_EQ(rtl::CodePointCount(utf8), 256u);
  // The first 128 characters take one byte each and the later ones two, so 0xB0 starts at 128 + 2
  // * 48 = 224.
  EXPECT_EQ(utf8.substr(128 + 2 * (0xB0 - 0x80), 2), "\u00B0");  // past 0x7F: two bytes
  EXPECT_EQ(rtl::Utf8ToLatin1(utf8), all);
  EXPECT_EQ(rtl::Utf8ToLatin1("\xB5s"), "\xB5s") << "a stray byte is its Latin-1 character";
  EXPECT_EQ(rtl::Utf8ToLatin1("10 \u20AC"), std::nullopt);
}

TEST(TextEncodings, Utf16PairsCharactersPastTheBasicPlane) {
  const std::string text = "A\u00B5\u20AC\U0001F600\uFFFF";
  const std::u16string units = rtl::Utf8ToUtf16(text);
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00. U+FFFF is the last character that fits one unit.
  EXPECT_EQ(units, (std::u16string{u'A', 0xB5, 0x20AC, 0xD83D, 0xDE00, 0xFFFF}));
  EXPECT_EQ(rtl::Utf16ToUtf8(units), text);
  // In turn: a high half at the end, a low half first, a high half before a letter, and two high
  // halves in a row.
  for (std::u16string bad : {std::u16string{0xD83D}, std::u16string{0xDE00, u'a'},
                             std::u16string{0xD83D, u'a'}, std::u16string{u'a', 0xD83D, 0xD83D}})
    EXPECT_EQ(rtl::Utf16ToUtf8(bad), std::nullopt) << bad.size();
}

}  // namespace
