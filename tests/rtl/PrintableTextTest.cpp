#include <gtest/gtest.h>

#include <string>

#include "rtl/Strings.h"

namespace {

TEST(PrintableText, ControlBytesAndStrayBytesAreWrittenAsCodes) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"eth0", "eth0"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC"},                          // UTF-8 stays
      {"\x1B]0;owned\x07", "\\x1b]0;owned\\x07"},  // a terminal's title sequence
      {"a\rb\nc\td\x7F", "a\\x0db\\x0ac\\x09d\\x7f"},
      {"\xC2\x9B"
       "2J",
       "\\xc2\\x9b2J"},  // C1 CSI as UTF-8
      {"\x9B"
       "2J",
       "\\x9b2J"},                 // C1 CSI as a lone byte
      {"\xE2\x82", "\\xe2\\x82"},  // a sequence cut short
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : cases) {
    const std::string shown = rtl::PrintableText(c.text);
    EXPECT_EQ(shown, c.shown);
    // Shown once more, it stays: messages pass through more than one layer.
    EXPECT_EQ(rtl::PrintableText(shown), shown);
  }
}

}  // namespace
