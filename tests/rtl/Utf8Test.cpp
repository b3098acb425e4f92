/*
 * Checks UTF-8 reading and writing on well-formed text, malformed bytes, lengths and prefixes.
 * Decode drives NextCodePoint over a whole text and gathers the code points, which the tests
 * compare with written-out lists. The encoding tests go the other way through AppendUtf8 and look
 * at the bytes or decode them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Utf8.h"

namespace {

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  // There is no increment here: NextCodePoint must move pos forward on each call, even on a
  // malformed byte, or the loop would not end.
  for (std::size_t pos = 0; pos < text.size();) out.push_back(rtl::NextCodePoint(text, pos));
  return out;
}

TEST(Utf8, WellFormedSequencesOfEveryLengthRoundTrip) {
  for (char32_t cp : {U'A', U'\u00B0', U'\u00B5', U'\u20AC', U'\uFFFD', U'\U0001F600'}) {
    std::string text;
    rtl::AppendUtf8(text, cp);
    EXPECT_EQ(Decode(text), std::vector<char32_t>{cp}) << static_cast<unsigned>(cp);
  }
  // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
  // the \xB0 escape.
  EXPECT_EQ(Decode("\xC2\xB0"
                   "C"),
            (std::vector<char32_t>{0xB0, 'C'}));
}

TEST(Utf8, BytesThatBeginNoSequenceAreTheirLatin1Characters) {
  struct Case {
    std::string text;
    std::vector<char32_t> chars;
  };
  const Case cases[] = {
      {"\xB0"
       "C",
       {0xB0, 'C'}},                                   // a Latin-1 degree sign
      {"\x80", {0x80}},                                // a stray continuation byte
      {"\xE2\x82", {0xE2, 0x82}},                      // a sequence cut short
      {"\xC0\xAF", {0xC0, 0xAF}},                      // overlong
      {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},            // a surrogate
      {"\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},  // past U+10FFFF
      {"\xE2"
       "A",
       {0xE2, 'A'}},  // a lead byte before a plain one
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.chars) << c.text;
}

TEST(Utf8, CountsAndPrefixesNeverSplitACharacter) {
  // Six characters in nine bytes: the first three take 1 + 1 + 2 bytes, so a prefix of 3
  // characters ends at byte 4, after both bytes of the micro sign.
  const std::string text = "5 \xC2\xB5s \xE2\x82\xAC";  // "5 µs €"
  EXPECT_EQ(rtl::CodePointCount(text), 6u);
  EXPECT_EQ(rtl::PrefixBytes(text, 3), 4u);
  EXPECT_EQ(rtl::PrefixBytes(text, 6), text.size());
  EXPECT_EQ(rtl::PrefixBytes(text, 100), text.size());
  EXPECT_EQ(rtl::PrefixBytes(text, 0), 0u);
}

TEST(Utf8, WhatIsNoCharacterIsWrittenAsTheReplacement) {
  std::string text;
  rtl::AppendUtf8(text, 0xD800);
  rtl::AppendUtf8(text, 0x110000);
  EXPECT_EQ(text, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
