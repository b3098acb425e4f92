// The two stored forms of a form description: the binary stream and the text form, and the
// conversions between them.
// GCC 12 at -O3 warns falsely (-Wrestrict) on short std::string assignments inlined here.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/TextForm.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

ui::TObjectNode Node() {
  ui::TObjectNode n;
  n.class_name = "T";
  n.name = "X";
  return n;
}

Bytes ToBinary(const std::string& text) {
  return ui::WriteBinaryForm(ui::ReadTextForm(text));
}
std::string ToText(const Bytes& bin) {
  return ui::WriteTextForm(ui::ReadBinaryForm(bin));
}

// A form written by hand in the writer's layout, using every kind of value.
const char kEveryKind[] = R"(object Main: TMain
  Small = 7
  Negative = -128
  Medium = 300
  Large = -100000
  Huge = 8589934592
  Quoted = 'It''s'
  Controls = 'a'#9'b'#13#10
  Empty = ''
  Long = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +
    'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb' +
    'cc'
  Ident = clBtnFace
  Yes = True
  No = False
  Styles = [fsBold, fsItalic]
  NoStyles = []
  Data = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
    FF}
  NoData = {}
  Items = (
    1
    'two'
    (
      three)
    [])
  Real = 2.5
  Single = 0.100000001s
  Missing = nil
  Nothing = Null
  object Child: TChild
    Font.Height = -11
    object TUnnamed
    end
  end
  inherited Base: TBase [2]
  end
  inline Frame: TFrame
  end
end
)";

TEST(FormFormat, HandWrittenTextConvertsBothWaysWithoutLoss) {
  const Bytes bin = ToBinary(kEveryKind);
  EXPECT_EQ(ToText(bin), kEveryKind);
  EXPECT_EQ(ToBinary(ToText(bin)), bin);
}

TEST(FormFormat, ExtendedRealsSurviveTextExactly) {
  ui::TObjectNode root = Node();
  for (long double v : {0.1L, -1e-4000L, 1.0L / 3.0L, 12345678901234567890.0L})
    root.properties.push_back({"R", ui::TValue::Extended(v), {}});
  const Bytes bin = ui::WriteBinaryForm(root);
  EXPECT_EQ(ToBinary(ToText(bin)), bin);
}

// The type byte and length of each integer: the smallest signed encoding that holds it.
TEST(FormFormat, IntegersTakeTheSmallestEncoding) {
  struct Case {
    std::int64_t value;
    std::uint8_t type;
    std::size_t size;
  };
  const Case cases[] = {
      {0, 2, 1},          {127, 2, 1},           {-128, 2, 1},      {128, 3, 2},
      {-129, 3, 2},       {32767, 3, 2},         {32768, 4, 4},     {-32769, 4, 4},
      {2147483647, 4, 4}, {2147483648LL, 19, 8}, {INT64_MIN, 19, 8}};
  for (const Case& c : cases) {
    ui::TObjectNode root = Node();
    root.properties.push_back({"P", ui::TValue::Integer(c.value), {}});
    const Bytes bin = ui::WriteBinaryForm(root);
    // "TPF0", 1+1 class, 1+1 name, 1+1 property name, then the value.
    ASSERT_GT(bin.size(), 10u);
    EXPECT_EQ(bin[10], c.type) << c.value;
    EXPECT_EQ(bin.size(), 11 + c.size + 2) << c.value;
    EXPECT_EQ(ui::ReadBinaryForm(bin).properties[0].value.integer, c.value);
  }
}

TEST(FormFormat, StringsUpTo255BytesAreShortLongerOnesLong) {
  for (std::size_t n : {0u, 255u, 256u, 70000u}) {
    ui::TObjectNode root = Node();
    root.properties.push_back({"S", ui::TValue::String(std::string(n, 'q')), {}});
    const Bytes bin = ui::WriteBinaryForm(root);
    EXPECT_EQ(bin[10], n <= 255 ? 6 : 12) << n;
    EXPECT_EQ(ui::ReadBinaryForm(bin).properties[0].value.text.size(), n);
  }
}

TEST(FormFormat, ReadsUtf8StringsAndInt64) {
  const Bytes bin = {'T', 'P', 'F', '0', 1,    'T',  1, 'X', 1, 'U', 20,
                     2,   0,   0,   0,   0xC3, 0xA9,                     // vaUTF8String "é"
                     1,   'I', 19,  5,   0,    0,    0, 0,   0, 0,   0,  // vaInt64 5
                     0,   0};
  ui::TObjectNode root = ui::ReadBinaryForm(bin);
  ASSERT_EQ(root.properties.size(), 2u);
  EXPECT_EQ(root.properties[0].value.text, "\xC3\xA9");
  EXPECT_EQ(root.properties[1].value.integer, 5);
}

Bytes Stream(std::initializer_list<std::uint8_t> body) {
  Bytes b = {'T', 'P', 'F', '0'};
  for (std::uint8_t byte : body) b.push_back(byte);
  return b;
}

TEST(FormFormat, MalformedBinaryStreamsAreRefusedWithThePlace) {
  struct Case {
    const char* what;
    Bytes stream;
    const char* message;
  };
  const Case cases[] = {
      {"empty", {}, "signature \"TPF0\" is missing at byte offset 0"},
      {"wrong signature", {'T', 'P', 'F', '1', 1, 'T', 0, 0, 0}, "signature \"TPF0\" is missing"},
      {"no object", Stream({}),
       "object header is cut off (1 bytes needed, 0 left) at byte offset 4"},
      {"class name cut off", Stream({5, 'T', 'F'}),
       "class name is cut off (5 bytes needed, 2 left) at byte offset 5"},
      {"empty class name", Stream({0, 0, 0, 0}), "Empty class name at byte offset 4"},
      {"no end of properties", Stream({1, 'T', 1, 'X'}), "property list is cut off"},
      {"value missing", Stream({1, 'T', 1, 'X', 1, 'P'}),
       "value type is cut off (1 bytes needed, 0 left) at byte offset 10"},
      {"integer cut off", Stream({1, 'T', 1, 'X', 1, 'P', 4, 1, 2}),
       "integer is cut off (4 bytes needed, 2 left) at byte offset 11"},
      {"binary length beyond the end",
       Stream({1, 'T', 1, 'X', 1, 'P', 10, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}),
       "binary data is cut off (2147483647 bytes needed, 2 left) at byte offset 15"},
      {"unknown type", Stream({1, 'T', 1, 'X', 1, 'P', 99, 0, 0}),
       "Unsupported value type 99 (unknown) at byte offset 10"},
      {"collection", Stream({1, 'T', 1, 'X', 1, 'P', 14, 0, 0, 0}),
       "Unsupported value type 14 (vaCollection) at byte offset 10"},
      {"currency", Stream({1, 'T', 1, 'X', 1, 'P', 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       "Unsupported value type 16 (vaCurrency)"},
      {"unterminated set", Stream({1, 'T', 1, 'X', 1, 'P', 11, 1, 'a'}),
       "set is cut off (1 bytes needed, 0 left) at byte offset 13"},
      {"unterminated list", Stream({1, 'T', 1, 'X', 1, 'P', 1, 2, 5}),
       "list is cut off (1 bytes needed, 0 left) at byte offset 13"},
      {"no end of children", Stream({1, 'T', 1, 'X', 0}),
       "child list is cut off (1 bytes needed, 0 left) at byte offset 9"},
      {"bad prefix flags", Stream({0xF8, 1, 'T', 1, 'X', 0, 0}),
       "Invalid object prefix flags at byte offset 4"},
      {"trailing bytes", Stream({1, 'T', 1, 'X', 0, 0, 7}),
       "Unexpected data after the root object at byte offset 10"},
  };
  for (const Case& c : cases) {
    try {
      ui::ReadBinaryForm(c.stream);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const rtl::EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos)
          << c.what << ": got \"" << e.Message() << "\"";
    }
  }
}

TEST(FormFormat, EveryTruncationOfAValidStreamIsRefused) {
  const Bytes bin = ToBinary(kEveryKind);
  for (std::size_t n = 0; n < bin.size(); ++n)
    EXPECT_THROW(ui::ReadBinaryForm(Bytes(bin.begin(), bin.begin() + n)), rtl::EReadError) << n;
}

TEST(FormFormat, DeepNestingIsRefusedNotFollowed) {
  Bytes lists = Stream({1, 'T', 1, 'X', 1, 'P'});
  lists.insert(lists.end(), 100000, 1);  // a list in a list in a list ...
  EXPECT_THROW(ui::ReadBinaryForm(lists), rtl::EReadError);

  Bytes objects = {'T', 'P', 'F', '0'};
  for (int i = 0; i < 100000; ++i) objects.insert(objects.end(), {1, 'T', 0, 0});
  EXPECT_THROW(ui::ReadBinaryForm(objects), rtl::EReadError);

  std::string text;
  for (int i = 0; i < 100000; ++i) text += "object A: T\n";
  EXPECT_THROW(ui::ReadTextForm(text), rtl::EReadError);
  EXPECT_THROW(ui::ReadTextForm("object A: T\n P = " + std::string(100000, '(')), rtl::EReadError);
}

TEST(FormFormat, MalformedTextIsRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "'object' expected at line 1"},
      {"thing A: T\nend\n", "'object' expected at line 1"},
      {"object A: T\n  P = 1\n", "'end' expected before the end of the text at line 3"},
      {"object A:\n", "Class name expected at line 2"},
      {"object A: T\n  P 1\nend\n", "'=' expected at line 2"},
      {"object A: T\n  P = ]\nend\n", "Invalid property value at line 2"},
      {"object A: T\n  P =", "Value expected before the end of the text at line 2"},
      {"object A: T\n  P = 'open\nend\n", "Unterminated string at line 2"},
      {"object A: T\n  P = #300\nend\n", "Character code out of range (0 to 255) at line 2"},
      {"object A: T\n  P = 99999999999999999999\nend\n", "Integer out of range"},
      {"object A: T\n  P = {0G}\nend\n", "Invalid character in binary data at line 2"},
      {"object A: T\n  P = {ABC}\nend\n", "Odd number of hexadecimal digits"},
      {"object A: T\n  P = {AB\n", "Unterminated binary data at line 2"},
      {"object A: T\n  P = [a b]\nend\n", "',' or ']' expected in a set at line 2"},
      {"object A: T\n  P = (1 2\n", "')' expected at line 3"},
      {"object A: T\n  P = 'a' +\nend\n", "String expected after '+' at line 3"},
      {"object A: T\n  P = 1e99999\nend\n", "Real number out of range"},
      {"object A: T\n  P = 1x\nend\n", "Invalid number 1 at line 2"},
      {"object A: T\n  P = ~\nend\n", "Unexpected character '~' at line 2"},
      {"object A: T\n  object B: T\n  end\n  P = 1\nend\n", "Property after a child object"},
      {"object A: T\nend\nend\n", "Unexpected text after the root object at line 3"},
  };
  for (const Case& c : cases) {
    try {
      ui::ReadTextForm(c.text);
      ADD_FAILURE() << c.text << ": no error";
    } catch (const rtl::EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos)
          << c.text << ": got \"" << e.Message() << "\"";
    }
  }
}

TEST(FormFormat, ValuesTextCannotHoldAreRefusedWhenWriting) {
  ui::TObjectNode root = Node();
  root.properties.push_back({"P", ui::TValue::Ident("two words"), {}});
  EXPECT_THROW(ui::WriteTextForm(root), rtl::EWriteError);
  root.properties[0] = {"P", ui::TValue::Ident("True"), {}};  // would read back as a Boolean
  EXPECT_THROW(ui::WriteTextForm(root), rtl::EWriteError);
  root.properties[0] = {"P", ui::TValue::Extended(1.0L / 0.0L), {}};
  EXPECT_THROW(ui::WriteTextForm(root), rtl::EWriteError);
  root.properties[0] = {std::string(256, 'P'), ui::TValue::Integer(1), {}};
  EXPECT_THROW(ui::WriteBinaryForm(root), rtl::EWriteError);
}

}  // namespace
