/// @file
/// The form description as data: objects with typed property values, independent of how it is
/// stored. The binary and the text form read into this tree and write from it, so converting
/// between them goes through one model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

/// Type bytes of the binary form stream.
enum class TValueType : std::uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String
};

/// Where something was read: a byte offset of a binary stream or a line of a text form.
struct TSourcePos {
  /// What pos counts: nothing (unknown), bytes from the stream's start, or lines from 1.
  enum class Unit : std::uint8_t { kNone, kByte, kLine };
  Unit unit = Unit::kNone;  ///< What pos counts.
  std::size_t pos = 0;      ///< The offset or the line.
  /// A byte offset of a binary stream.
  static TSourcePos Byte(std::size_t offset) { return {Unit::kByte, offset}; }
  /// A line of a text form, from 1.
  static TSourcePos Line(std::size_t line) { return {Unit::kLine, line}; }
  /// " at byte offset 12", " at line 3", or "" when unknown: appended to messages.
  std::string Describe() const;
};

struct TPropertyNode;
struct TCollectionItemNode;

/// How a binary stream holds a string when the writer is not to choose for itself. It chooses
/// the single-byte code page (Latin-1) when every character is in it, else a wide string.
enum class TStringEncoding : std::uint8_t {
  kDefault,  ///< the writer chooses
  kWide,     ///< a wide string, though every character is in the single-byte code page
  kUtf8      ///< a UTF-8 string
};

/// One property value. Integers of every width share one kind (the writer picks the smallest
/// encoding), and so do strings of every encoding: their text is held as UTF-8.
struct TValue {
  /// Which of the members below hold the value.
  enum class Kind : std::uint8_t {
    kNull,
    kList,
    kInteger,
    kExtended,
    kSingle,
    kString,
    kIdent,
    kBoolean,
    kBinary,
    kSet,
    kNil,
    kCollection
  };
  Kind kind = Kind::kNull;                               ///< What the value is.
  std::int64_t integer = 0;                              ///< kInteger; kBoolean as 0 or 1
  std::string text;                                      ///< kString, kIdent
  TStringEncoding encoding = TStringEncoding::kDefault;  ///< kString
  std::vector<std::uint8_t> bytes;              ///< kBinary; kExtended (10 bytes), kSingle (4) raw
  std::vector<std::string> names;               ///< kSet, in stored order
  std::vector<TValue> items;                    ///< kList
  std::vector<TCollectionItemNode> collection;  ///< kCollection

  static TValue Integer(std::int64_t v);  ///< An integer of any width.
  /// A string, UTF-8.
  static TValue String(std::string s, TStringEncoding encoding = TStringEncoding::kDefault);
  static TValue Ident(std::string s);                 ///< An identifier (an enumeration's name).
  static TValue Boolean(bool b);                      ///< True or False.
  static TValue Binary(std::vector<std::uint8_t> b);  ///< A block of bytes.
  static TValue Set(std::vector<std::string> names);  ///< A set, by its members' names.
  static TValue Nil();                                ///< nil: no component.
  static TValue Extended(long double v);              ///< An extended real.
  static TValue Single(float v);                      ///< A single-precision real.
  /// A collection's items.
  static TValue Collection(std::vector<TCollectionItemNode> items);
  long double ExtendedValue() const;  ///< kExtended
  float SingleValue() const;          ///< kSingle

  /// What a message calls this kind of value ("integer", "identifier", ...).
  static const char* KindName(Kind kind);
  /// The same kind and contents.
  friend bool operator==(const TValue&, const TValue&);
};

/// One stored property of an object.
struct TPropertyNode {
  std::string name;  ///< dotted for sub-objects: "Font.Height"
  TValue value;      ///< What is stored.
  TSourcePos where;  ///< Where it was read.
  /// The same name and value, wherever they were read.
  friend bool operator==(const TPropertyNode& a, const TPropertyNode& b) {
    return a.name == b.name && a.value == b.value;
  }
};

/// One item of a collection value: its properties, and the position a stream may give it.
struct TCollectionItemNode {
  std::optional<std::int32_t> index;      ///< "item [2]": the position given; usually none.
  std::vector<TPropertyNode> properties;  ///< In stored order.
  TSourcePos where;                       ///< Where it was read.
  /// The same index and properties, wherever they were read.
  friend bool operator==(const TCollectionItemNode& a, const TCollectionItemNode& b) {
    return a.index == b.index && a.properties == b.properties;
  }
};

/// Spelled out rather than defaulted: clang 14 (Debian 12's, which builds the fuzz targets)
/// crashes on a defaulted comparison of this recursive type.
inline bool operator==(const TValue& a, const TValue& b) {
  return a.kind == b.kind && a.integer == b.integer && a.text == b.text &&
         a.encoding == b.encoding && a.bytes == b.bytes && a.names == b.names &&
         a.items == b.items && a.collection == b.collection;
}

///@{
/// A flag of the optional object prefix (0xF0 | flags): "inherited", a child position, "inline".
inline constexpr std::uint8_t kFilerInherited = 1;
inline constexpr std::uint8_t kFilerChildPos = 2;
inline constexpr std::uint8_t kFilerInline = 4;
///@}

/// One object of a form description: the form itself, or a component inside it.
struct TObjectNode {
  std::uint8_t flags = 0;                 ///< kFilerInherited and the others.
  std::int64_t child_pos = 0;             ///< meaningful with kFilerChildPos
  std::string class_name;                 ///< "TVantrel".
  std::string name;                       ///< "Vantrel1"; may be empty.
  std::vector<TPropertyNode> properties;  ///< In stored order.
  std::vector<TObjectNode> children;      ///< The objects written inside it, in order.
  TSourcePos where;                       ///< Where it was read.
  /// The same object, wherever it was read.
  friend bool operator==(const TObjectNode& a, const TObjectNode& b) {
    return a.flags == b.flags && a.child_pos == b.child_pos && a.class_name == b.class_name &&
           a.name == b.name && a.properties == b.properties && a.children == b.children;
  }
};

/// Nesting allowed for objects, lists and collections together; deeper input is refused, so a
/// hostile stream cannot exhaust the stack.
inline constexpr int kMaxFormNesting = 64;

}  // namespace ui
