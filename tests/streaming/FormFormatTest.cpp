// The two stored forms of a form description: the binary stream and the text form, and the
// conversions between them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/TextForm.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the conversions between a form's tree, its binary stream and its text through round
// trips, exact bytes and exact error messages. A test builds a tree in code or reads one, sends it
// through a writer and a reader, and compares the result with what went in. Node gives the class
// and the object one-letter names, and the properties added to it mostly have one-letter names
// too, which puts the type byte of the first value at offset 10. Several tests index that offset
// directly, so longer names here would break them. The tests share no changing state and can run
// in any order.
ui::TObjectNode Node() {
  ui::TObjectNode n;
  n.class_name = "T";
  n.name = "X";
  return n;
}

// Goes through the tree, so the text reader and the binary writer both take part. An error from
// either one reaches the caller unchanged.
Bytes ToBinary(const std::string& text) {
  return ui::WriteBinaryForm(ui::ReadTextForm(text));
}
// The way back, with the binary reader and the text writer. Chained with ToBinary it takes a form
// through both readers and both writers.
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

// The text comparison works only because the literal follows the writer's layout to the letter:
// quoted pieces of 64 characters, 32 bytes to a line of binary data, two spaces for each level.
// When only the layout changes, the first check fails and the second still tells whether the
// content survived.
TEST(FormFormat, HandWrittenTextConvertsBothWaysWithoutLoss) {
  const Bytes bin = ToBinary(kEveryKind);
  EXPECT_EQ(ToText(bin), kEveryKind);
  EXPECT_EQ(ToBinary(ToText(bin)), bin);
}

TEST(FormFormat, ExtendedRealsSurviveTextExactly) {
  ui::TObjectNode root = Node();
  // The values need more than a double offers: -1e-4000 lies below its range, and
  // 12345678901234567890 needs 63 significant bits where a double has 53. Properties form a list,
  // so the four may share the name R and travel in one stream.
  for (long double v : {0.1L, -1e-4000L, 1.0L / 3.0L, 12345678901234567890.0L})
    root.properties.push_back({"R", ui::TValue::Extended(v), {}});
  // Comparing streams instead of numbers makes the check exact to the bit: the decimal digits in
  // the text must lead back to the very same stored value.
  const Bytes bin = ui::WriteBinaryForm(root);
  EXPECT_EQ(ToBinary(ToText(bin)), bin);
}

// The type byte and length of each integer: the smallest signed encoding that holds it.
TEST(FormFormat, IntegersTakeTheSmallestEncoding) {
  // The size counts the value's own bytes, without the type byte before it.
  struct Case {
    std::int64_t value;
    std::uint8_t type;
    std::size_t size;
  };
  // The values stand on both sides of each limit. 127 still fits one signed byte, while 128 takes
  // two; -128 fits one, while -129 takes two. The same holds at 32767 and 32768, and at 2147483647
  // and 2147483648.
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
    // Ten bytes come before the value, then its type byte, the value itself and two closing zeros,
    // one for the properties and one for the children. For 128 that makes 11 + 2 + 2 = 15.
    EXPECT_EQ(bin.size(), 11 + c.size + 2) << c.value;
    // Reading back checks the sign as well: -128 is stored as the single byte 0x80 and must not
    // return as 128.
    EXPECT_EQ(ui::ReadBinaryForm(bin).properties[0].value.integer, c.value);
  }
}

TEST(FormFormat, StringsUpTo255BytesAreShortLongerOnesLong) {
  // 255 is the largest length that one byte can hold, so 256 is the first to need the long form.
  // 70000 also exceeds 16 bits and so tests the wider length field.
  for (std::size_t n : {0u, 255u, 256u, 70000u}) {
    ui::TObjectNode root = Node();
    root.properties.push_back({"S", ui::TValue::String(std::string(n, 'q')), {}});
    const Bytes bin = ui::WriteBinaryForm(root);
    // Type 6 is the short string and type 12 the long one. The empty string takes the short form
    // as well.
    EXPECT_EQ(bin[10], n <= 255 ? 6 : 12) << n;
    EXPECT_EQ(ui::ReadBinaryForm(bin).properties[0].value.text.size(), n);
  }
}

// Collections nested in collections and in children, item positions, and texts beyond the
// single-byte code page: a character split off at the end of a 64-character piece, wide
// strings, a character past the basic plane.
const char kCollectionsAndWideText[] = R"(object Main: TMain
  Unit = #176'C'
  Price = '10 '#8364
  Greek = #954#945#955#951#956#941#961#945
  Face = #128512
  Items = <
    item
      Caption = 'first'
      Sub = <
        item
          Caption = #8364
          Deeper = <>
        end
        item
        end>
    end
    item [5]
      Caption = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'#8364 +
        'b'
      Latin = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'#233 +
        #233
      Tags = [a, b]
    end>
  Empty = <>
  object Child: TChild
    Rows = <
      item [-1]
        Value = 1
      end>
  end
end
)";

// The text and byte comparisons cover the writers; the checks on the tree show that the readers
// understood the content, since a reader and a writer that share a mistake could still agree with
// each other.
TEST(FormFormat, CollectionsAndWideTextConvertBothWaysByteForByte) {
  const Bytes bin = ToBinary(kCollectionsAndWideText);
  EXPECT_EQ(ToText(bin), kCollectionsAndWideText);
  EXPECT_EQ(ToBinary(ToText(bin)), bin);

  const ui::TObjectNode root = ui::ReadBinaryForm(bin);
  EXPECT_EQ(root.properties[0].value.text, "\u00B0C");
  EXPECT_EQ(root.properties[2].value.text, "\u03BA\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1");
  EXPECT_EQ(root.properties[3].value.text, "\U0001F600");
  const ui::TValue& items = root.properties[4].value;
  ASSERT_EQ(items.kind, ui::TValue::Kind::kCollection);
  ASSERT_EQ(items.collection.size(), 2u);
  // An item written without a number has no index at all, which differs from index 0. The writer
  // needs the difference to leave out the brackets again.
  EXPECT_FALSE(items.collection[0].index.has_value());
  EXPECT_EQ(items.collection[1].index, 5);
  // The 63 letters and the euro sign fill one piece of 64 characters, so the writer puts the b
  // after a plus sign. The reader has to join the pieces without losing the character at the seam.
  EXPECT_EQ(items.collection[1].properties[0].value.text, std::string(63, 'a') + "\u20ACb");
  const ui::TValue& sub = items.collection[0].properties[1].value;
  ASSERT_EQ(sub.collection.size(), 2u);
  // The empty Deeper must come back as a collection, not as an empty list or as a property left
  // out.
  EXPECT_EQ(sub.collection[0].properties[1].value.kind, ui::TValue::Kind::kCollection);
  EXPECT_TRUE(sub.collection[1].properties.empty());
  EXPECT_EQ(root.children[0].properties[0].value.collection[0].index, -1);
}

// How each text is held in the binary stream: the single-byte code page where every character
// is in it, as every stream was written before; a wide string where one is not.
TEST(FormFormat, StringsBeyondLatin1AreWrittenWide) {
  struct Case {
    std::string text;  // UTF-8
    Bytes encoded;     // type byte and what follows it
  };
  // The wide form has a four-byte count of 16-bit units, then the units with the low byte first:
  // the euro sign, 0x20AC, becomes AC 20. The last text is one character but has the count 2,
  // because 0x1F600 is split into the units 0xD83D and 0xDE00.
  const Case cases[] = {
      {"\u00B0C", {6, 2, 0xB0, 'C'}},
      {"\xB5s", {6, 2, 0xB5, 's'}},  // a byte that begins no sequence: its Latin-1 character
      {"10 \u20AC", {18, 4, 0, 0, 0, '1', 0, '0', 0, ' ', 0, 0xAC, 0x20}},
      {"\U0001F600", {18, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}},
  };
  for (const Case& c : cases) {
    ui::TObjectNode root = Node();
    root.properties.push_back({"S", ui::TValue::String(c.text), {}});
    const Bytes bin = ui::WriteBinaryForm(root);
    // Cuts out the value alone: the ten bytes before its type byte and the two closing zeros are
    // left aside.
    EXPECT_EQ(Bytes(bin.begin() + 10, bin.end() - 2), c.encoded) << c.text;
    // The stray byte 0xB5 is stored as one Latin-1 byte and read back as proper UTF-8, so this one
    // case returns a different string from the one that went in.
    EXPECT_EQ(ui::ReadBinaryForm(bin).properties[0].value.text,
              c.text == "\xB5s" ? "\u00B5s" : c.text);
  }
  // In UTF-8 these 256 characters take 512 bytes, in the stream one byte each. The choice between
  // short and long must therefore count characters after the conversion.
  std::string long_latin;
  for (int i = 0; i < 256; ++i) long_latin += "\u00E9";
  ui::TObjectNode root = Node();
  root.properties.push_back({"S", ui::TValue::String(long_latin), {}});
  const Bytes bin = ui::WriteBinaryForm(root);
  EXPECT_EQ(bin[10], 12) << "256 characters, so a long string, one byte each";
  // Ten bytes before the value, five for the type and the four-byte length, 256 characters and two
  // closing zeros make 273.
  EXPECT_EQ(bin.size(), 10 + 5 + 256 + 2);
}

// A stream's UTF-8 strings and its wide strings of Latin-1 characters are written back as they
// came; the text form has one way to write a string, so through text they take the writer's.
TEST(FormFormat, Utf8AndWideStringsAreWrittenBackAsRead) {
  // Written by hand because the writer would pick neither encoding for this text on its own. Both
  // properties hold the same character, once as two UTF-8 bytes and once as one 16-bit unit.
  const Bytes bin = {'T', 'P', 'F', '0', 1, 'T', 1,    'X',  1,
                     'U', 20,  2,   0,   0, 0,   0xC3, 0xA9,     // vaUTF8String "é"
                     1,   'W', 18,  1,   0, 0,   0,    0xE9, 0,  // vaWString "é"
                     0,   0};
  const ui::TObjectNode root = ui::ReadBinaryForm(bin);
  ASSERT_EQ(root.properties.size(), 2u);
  EXPECT_EQ(root.properties[0].value.text, "\u00E9");
  // The value remembers how it was stored. Without that note the writer would choose the one-byte
  // form, and the stream below would not come back unchanged.
  EXPECT_EQ(root.properties[0].value.encoding, ui::TStringEncoding::kUtf8);
  EXPECT_EQ(root.properties[1].value.text, "\u00E9");
  EXPECT_EQ(root.properties[1].value.encoding, ui::TStringEncoding::kWide);
  EXPECT_EQ(ui::WriteBinaryForm(root), bin);

  const std::string text = ToText(bin);
  EXPECT_NE(text.find("U = #233\n  W = #233\n"), std::string::npos) << text;
  // The text has no place for the encoding, so the tree read from it leaves the choice to the
  // writer, which takes type 6.
  const Bytes again = ToBinary(text);
  EXPECT_EQ(again[10], 6) << "the writer's choice: one byte";
}

// Text read as UTF-8, leniently; character codes of any plane, also as surrogate pairs.
TEST(FormFormat, TextFormReadsUtf8AndCharacterCodesOfEveryPlane) {
  struct Case {
    std::string value;  // as written after "P = "
    std::string text;   // what it holds, UTF-8
  };
  // 55357 and 56832 are 0xD83D and 0xDE00, the two halves of 0x1F600: 0x10000 + (0x3D << 10) +
  // 0x200. The halves may even stand on two lines joined by a plus sign, so they can be paired
  // only after the pieces are joined. The text with the zero character gives its length, since a
  // plain literal would end there.
  const Case cases[] = {
      {"'\u00B5s'", "\u00B5s"},
      {"'\xB5s'", "\u00B5s"},  // a Latin-1 byte where UTF-8 was expected
      {"'\u20AC'#8364#$20AC", "\u20AC\u20AC\u20AC"},
      {"#128512", "\U0001F600"},
      {"#55357#56832", "\U0001F600"},
      {"#55357 +\n    #56832", "\U0001F600"},
      {"#0'a'", std::string("\0a", 2)},
  };
  for (const Case& c : cases) {
    const ui::TObjectNode root = ui::ReadTextForm("object X: T\n  P = " + c.value + "\nend\n");
    EXPECT_EQ(root.properties[0].value.text, c.text) << c.value;
  }
  EXPECT_EQ(ui::ReadTextForm("\xEF\xBB\xBFobject X: T\nend\n").class_name, "T")
      << "a byte-order mark is skipped";
}

TEST(FormFormat, NamesBeyondLatin1CannotBeWrittenToBinary) {
  ui::TObjectNode root = Node();
  root.class_name = "T\u00C9";  // within Latin-1: one byte
  // Byte 4 is the length of the class name. It is 2 although the name takes three bytes in UTF-8,
  // because É is stored as one Latin-1 byte.
  EXPECT_EQ(ui::WriteBinaryForm(root)[4], 2);
  root.class_name = "T\u20AC";
  EXPECT_THROW(ui::WriteBinaryForm(root), rtl::EWriteError);
  root.class_name = "T";
  // Members of a set are held to the same rule as names, and the class name is put right first so
  // that this error can come only from the set.
  root.properties.push_back({"S", ui::TValue::Set({"a\u20AC"}), {}});
  EXPECT_THROW(ui::WriteBinaryForm(root), rtl::EWriteError);
  root.properties[0] = {std::string(255, 'P'), ui::TValue::Integer(1), {}};
  EXPECT_NO_THROW(ui::WriteBinaryForm(root));
  // The limit of 255 applies to the bytes that are written, not to the UTF-8 bytes in memory. A
  // name of 256 characters is refused, as a later test shows.
  root.properties[0].name = std::string(254, 'P') + "\u00E9";  // 255 characters, 256 bytes
  EXPECT_NO_THROW(ui::WriteBinaryForm(root));
}

// Puts the signature in front, so the body of a case begins at offset 4. With the usual start 1,
// 'T', 1, 'X', 1, 'P' the value type lands at offset 10.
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
  // Offsets name the place where reading stopped: in the cut-off class name the length 5 stands at
  // offset 4 and its characters would begin at 5, where two are left. The largest wide length
  // needs 2 * 4294967295 = 8589934590 bytes, so the size must be computed in more than 32 bits or
  // it would wrap. An item may start with an integer for its index, but the byte 1 that opens its
  // properties must follow.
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
      {"collection cut off", Stream({1, 'T', 1, 'X', 1, 'P', 14, 1, 1, 'A', 2, 1}),
       "collection item is cut off (1 bytes needed, 0 left) at byte offset 16"},
      {"collection item without its list", Stream({1, 'T', 1, 'X', 1, 'P', 14, 2, 3, 0, 0, 0}),
       "Collection item expected at byte offset 13"},
      {"collection item of a wrong value", Stream({1, 'T', 1, 'X', 1, 'P', 14, 6, 0, 0, 0, 0}),
       "Collection item expected at byte offset 11"},
      {"no end of the collection", Stream({1, 'T', 1, 'X', 1, 'P', 14, 1, 0}),
       "collection is cut off (1 bytes needed, 0 left) at byte offset 13"},
      {"wide string cut off", Stream({1, 'T', 1, 'X', 1, 'P', 18, 2, 0, 0, 0, 'a', 0, 'b'}),
       "wide string is cut off (4 bytes needed, 3 left) at byte offset 15"},
      {"wide length beyond the end", Stream({1, 'T', 1, 'X', 1, 'P', 18, 0xFF, 0xFF, 0xFF, 0xFF}),
       "wide string is cut off (8589934590 bytes needed, 0 left)"},
      {"unpaired surrogate", Stream({1, 'T', 1, 'X', 1, 'P', 18, 1, 0, 0, 0, 0x3D, 0xD8, 0, 0}),
       "Unpaired surrogate in a wide string at byte offset 10"},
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
      // Reaching the next line means that nothing was thrown. The handler takes read errors only,
      // so an exception of another type ends the whole test as a failure.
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
  // Stops one byte short of the full length. A valid stream ends with the zero that closes the
  // root's children, so no shorter piece of it is complete.
  for (std::size_t n = 0; n < bin.size(); ++n)
    EXPECT_THROW(ui::ReadBinaryForm(Bytes(bin.begin(), bin.begin() + n)), rtl::EReadError) << n;
}

TEST(FormFormat, DeepNestingIsRefusedNotFollowed) {
  Bytes lists = Stream({1, 'T', 1, 'X', 1, 'P'});
  // A reader that calls itself for each level would use up its stack here and end the process, so
  // depth has to be limited before going further down.
  lists.insert(lists.end(), 100000, 1);  // a list in a list in a list ...
  EXPECT_THROW(ui::ReadBinaryForm(lists), rtl::EReadError);

  Bytes objects = {'T', 'P', 'F', '0'};
  // The four bytes are class T, an empty name and the end of the properties. The child list is
  // left open, so the next four bytes become a child of this object, 100000 levels deep.
  for (int i = 0; i < 100000; ++i) objects.insert(objects.end(), {1, 'T', 0, 0});
  EXPECT_THROW(ui::ReadBinaryForm(objects), rtl::EReadError);

  std::string text;
  // Without an end line the next object is read as a child, so the text nests in the same way.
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
      {"object A:\n", "Class name expected at line 1"},
      {"object A: T\n  P 1\nend\n", "'=' expected at line 2"},
      {"object A: T\n  P = ]\nend\n", "Invalid property value at line 2"},
      {"object A: T\n  P =", "Value expected before the end of the text at line 2"},
      {"object A: T\n  P = 'open\nend\n", "Unterminated string at line 2"},
      {"object A: T\n  P = #1114112\nend\n",
       "Character code out of range (0 to 1114111) at line 2"},
      {"object A: T\n  P = #$110000\nend\n", "Character code out of range"},
      {"object A: T\n  P = 'a'#56832\nend\n", "Unpaired surrogate character code in a string"},
      {"object A: T\n  P = #55357'a'\nend\n", "Unpaired surrogate character code"},
      {"object A: T\n  P = <\n  thing\nend\n", "'item' or '>' expected at line 3"},
      {"object A: T\n  P = <\n  item [9999999999]\n", "Item index out of range at line 3"},
      {"object A: T\n  P = <\n  item\n    Q = 1\n", "'end' expected before the end of the text"},
      {"object A: T\n  P = <\n  item\n    object B: T\n", "'=' expected at line 4"},
      {"object A: T\n  P = 99999999999999999999\nend\n", "Integer out of range"},
      {"object A: T\n  P = {0G}\nend\n", "Invalid character in binary data at line 2"},
      {"object A: T\n  P = {ABC}\nend\n", "Odd number of hexadecimal digits"},
      {"object A: T\n  P = {AB\n", "Unterminated binary data at line 2"},
      {"object A: T\n  P = [a b]\nend\n", "',' or ']' expected in a set at line 2"},
      {"object A: T\n  P = (1 2\n", "')' expected at line 3"},
      {"object A: T\n  P = 'a' +\nend\n", "String expected after '+' at line 2"},
      // What is missing at the end of a line is reported there, not where the next line is read.
      {"object A: T\n  P =\n  Q = 1\nend\n", "Value expected at line 2"},
      {"object A: T\n  P =\nend\n", "Value expected at line 2"},
      {"object A: T\n  P =\n  object B: T\n  end\nend\n", "Value expected at line 2"},
      {"object A: T\n  P = a b\n  Q = 1\nend\n", "'=' expected at line 2"},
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

// The counterpart to the cases above where a value is reported as absent. The name clRed on its
// own line is taken as the value, whereas a name followed by an equals sign there belongs to the
// next property.
TEST(FormFormat, AValueMayStillBeginOnTheLineAfterItsEquals) {
  const ui::TObjectNode root =
      ui::ReadTextForm("object A: T\n  P =\n    'text'\n  Q =\n    clRed\n  R = 1\nend\n");
  ASSERT_EQ(root.properties.size(), 3u);
  EXPECT_EQ(root.properties[0].value.text, "text");
  EXPECT_EQ(root.properties[1].value.text, "clRed");
}

TEST(FormFormat, ValuesTextCannotHoldAreRefusedWhenWriting) {
  ui::TObjectNode root = Node();
  root.properties.push_back({"P", ui::TValue::Ident("two words"), {}});
  EXPECT_THROW(ui::WriteTextForm(root), rtl::EWriteError);
  root.properties[0] = {"P", ui::TValue::Ident("True"), {}};  // would read back as a Boolean
  EXPECT_THROW(ui::WriteTextForm(root), rtl::EWriteError);
  // An infinity can be held in the tree but has no spelling in the text form, so the writer
  // refuses it instead of producing something the reader could not take.
  root.properties[0] = {"P", ui::TValue::Extended(1.0L / 0.0L), {}};
  EXPECT_THROW(ui::WriteTextForm(root), rtl::EWriteError);
  // One character more than a one-byte length can count. This check is for the binary writer,
  // unlike the others here.
  root.properties[0] = {std::string(256, 'P'), ui::TValue::Integer(1), {}};
  EXPECT_THROW(ui::WriteBinaryForm(root), rtl::EWriteError);
}

}  // namespace
