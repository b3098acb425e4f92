/*
 * Converts between the binary form stream and the TObjectNode tree in memory. Reading runs a
 * cursor over the input bytes, checks the signature and descends recursively through objects,
 * properties and values; writing walks the tree in the same order and appends to one byte vector.
 * Both directions share a framing in which a zero byte ends a property list, a child list, a list,
 * a set or a collection, so a change to the layout on one side needs its match on the other.
 * Failures surface as exceptions, EReadError with a byte offset or EWriteError, and no partial
 * result is returned.
 */
#include "ui/streaming/BinaryForm.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "rtl/Exceptions.h"
#include "rtl/OutOfMemory.h"
#include "rtl/Strings.h"
#include "rtl/Utf8.h"

namespace ui {
namespace {

// Serves error messages only. The table is indexed by the raw type byte, so the order of the names
// matters: 20 gives "vaUTF8String", and 21 is past the end and gives "unknown".
const char* TypeName(std::uint8_t type) {
  static const char* const kNames[] = {
      "vaNull",    "vaList",  "vaInt8",       "vaInt16",  "vaInt32",    "vaExtended",
      "vaString",  "vaIdent", "vaFalse",      "vaTrue",   "vaBinary",   "vaSet",
      "vaLString", "vaNil",   "vaCollection", "vaSingle", "vaCurrency", "vaDate",
      "vaWString", "vaInt64", "vaUTF8String"};
  return type < std::size(kNames) ? kNames[type] : "unknown";
}

// Reads the stream front to back; every read checks the remaining length first.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const std::uint8_t> data) : data_(data) {}

  TObjectNode ReadRoot() {
    // The length test comes first so that memcmp never looks past the end of a stream shorter than
    // the signature.
    if (data_.size() < 4 || std::memcmp(data_.data(), kFormSignature, 4) != 0)
      Fail("Invalid stream format: the signature \"TPF0\" is missing", 0);
    pos_ = 4;
    TObjectNode root = ReadObject(0);
    // The root object must use up the stream exactly; bytes after its closing zero are an error
    // and are not ignored.
    if (pos_ != data_.size()) Fail("Unexpected data after the root object", pos_);
    return root;
  }

 private:
  // Being noreturn lets value-returning methods such as ReadValue end in a call to it without a
  // return statement.
  [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
    throw rtl::EReadError(what + TSourcePos::Byte(at).Describe());
  }

  void Need(std::size_t n, const char* what) const {
    // Subtracting cannot wrap because pos_ never passes the end of the data, whereas pos_ + n
    // could overflow for a huge n taken from the stream.
    if (data_.size() - pos_ < n)
      Fail(std::string("Stream read error: ") + what + " is cut off (" +
               rtl::IntToStr(static_cast<std::int64_t>(n)) + " bytes needed, " +
               rtl::IntToStr(static_cast<std::int64_t>(data_.size() - pos_)) + " left)",
           pos_);
  }

  std::uint8_t Byte(const char* what) {
    Need(1, what);
    return data_[pos_++];
  }
  // Looks without consuming, so that a loop can test for the zero terminator and still leave a
  // nonzero byte to be read as a name length or value type.
  std::uint8_t PeekByte(const char* what) const {
    Need(1, what);
    return data_[pos_];
  }
  std::uint64_t Unsigned(std::size_t n, const char* what) {
    Need(n, what);
    std::uint64_t v = 0;
    // The lowest byte comes first: the bytes 34 12 give 0x1234. The result is unsigned, and
    // callers that need a sign cast it to the width they read.
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += n;
    return v;
  }
  std::string Bytes(std::size_t n, const char* what) {
    Need(n, what);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  // Names and single-byte strings are in the Latin-1 code page.
  std::string ShortString(const char* what) {
    // One length byte, so at most 255 characters; a zero length yields an empty string, which
    // callers refuse or use as an end mark.
    std::size_t n = Byte(what);
    return rtl::Latin1ToUtf8(Bytes(n, what));
  }
  std::string LongBytes(const char* what) {
    std::size_t n = static_cast<std::size_t>(Unsigned(4, what));
    return Bytes(n, what);
  }
  // The parameter is the offset of the value's type byte, so that a surrogate error points at the
  // start of the value and not at its end.
  TValue WideString(std::size_t at) {
    const std::uint64_t n = Unsigned(4, "wide string");
    // The count is in UTF-16 units of two bytes each. Checking the whole length before the buffer
    // is created keeps a corrupt count from causing a huge allocation.
    Need(static_cast<std::size_t>(2 * n), "wide string");
    std::u16string units(static_cast<std::size_t>(n), u'\0');
    for (char16_t& u : units) u = static_cast<char16_t>(Unsigned(2, "wide string"));
    std::optional<std::string> text = rtl::Utf16ToUtf8(units);
    if (!text) Fail("Unpaired surrogate in a wide string", at);
    // Kept wide only where the writer would not choose that again by itself.
    const bool narrow = rtl::Utf8ToLatin1(*text).has_value();
    // "abc" read from a wide string is marked kWide, as the writer would otherwise pick the
    // single-byte form; a text with a Greek letter stays kDefault, as it goes out wide anyway.
    return TValue::String(std::move(*text),
                          narrow ? TStringEncoding::kWide : TStringEncoding::kDefault);
  }

  TObjectNode ReadObject(int depth) {
    // Objects and values pass on one shared depth, so this limit bounds the recursion, and with it
    // the stack use, however the two are mixed.
    if (depth >= kMaxFormNesting) Fail("Objects nested too deeply", pos_);
    TObjectNode node;
    node.where = TSourcePos::Byte(pos_);
    std::uint8_t prefix = PeekByte("object header");
    // The prefix is optional. A high nibble of F marks it, with the flags in the low nibble: 0xF2
    // gives flags 2. Any other byte is already the length of the class name and must stay unread.
    if ((prefix & 0xF0) == 0xF0) {
      ++pos_;
      node.flags = prefix & 0x0F;
      if (node.flags & ~(kFilerInherited | kFilerChildPos | kFilerInline))
        Fail("Invalid object prefix flags", pos_ - 1);
      if (node.flags & kFilerChildPos) {
        std::size_t at = pos_;
        // The position is stored as an ordinary typed value, so it may have any of the integer
        // widths; other kinds are refused.
        TValue v = ReadValue(depth + 1);
        if (v.kind != TValue::Kind::kInteger) Fail("Child position must be an integer", at);
        node.child_pos = v.integer;
      }
    }
    node.class_name = ShortString("class name");
    // An empty object name is accepted, but an object without a class is not. The error points at
    // the start of the object, prefix included.
    if (node.class_name.empty()) Fail("Empty class name", node.where.pos);
    node.name = ShortString("object name");
    Properties(node.properties, "property list", depth);
    while (PeekByte("child list") != 0) node.children.push_back(ReadObject(depth + 1));
    ++pos_;  // end of children
    return node;
  }

  // Names with values until a zero byte.
  void Properties(std::vector<TPropertyNode>& out, const char* what, int depth) {
    // The zero that ends the list sits where the next name's length would be, so a property name
    // read here is never empty.
    while (PeekByte(what) != 0) {
      TPropertyNode prop;
      prop.where = TSourcePos::Byte(pos_);
      prop.name = ShortString("property name");
      prop.value = ReadValue(depth + 1);
      out.push_back(std::move(prop));
    }
    ++pos_;
  }

  TValue ReadValue(int depth) {
    // Lists and collections come back here with a greater depth, so nested values meet the same
    // limit as nested objects.
    if (depth >= kMaxFormNesting) Fail("Values nested too deeply", pos_);
    std::size_t at = pos_;
    std::uint8_t type = Byte("value type");
    TValue v;
    switch (static_cast<TValueType>(type)) {
      case TValueType::vaNull:
        return v;
      case TValueType::vaList:
        v.kind = TValue::Kind::kList;
        while (PeekByte("list") != 0) v.items.push_back(ReadValue(depth + 1));
        ++pos_;
        return v;
      case TValueType::vaInt8:
        // The cast to the signed type of the same width restores the sign before widening: the
        // byte FF becomes -1, not 255.
        return TValue::Integer(static_cast<std::int8_t>(Unsigned(1, "integer")));
      case TValueType::vaInt16:
        return TValue::Integer(static_cast<std::int16_t>(Unsigned(2, "integer")));
      case TValueType::vaInt32:
        return TValue::Integer(static_cast<std::int32_t>(Unsigned(4, "integer")));
      case TValueType::vaInt64:
        return TValue::Integer(static_cast<std::int64_t>(Unsigned(8, "integer")));
      case TValueType::vaExtended: {
        v.kind = TValue::Kind::kExtended;
        std::string b = Bytes(10, "real number");
        // The ten bytes are kept as they are and not converted to a native floating-point type, so
        // writing them back loses no precision.
        v.bytes.assign(b.begin(), b.end());
        return v;
      }
      case TValueType::vaSingle: {
        v.kind = TValue::Kind::kSingle;
        std::string b = Bytes(4, "real number");
        v.bytes.assign(b.begin(), b.end());
        return v;
      }
      case TValueType::vaString:
        return TValue::String(ShortString("string"));
      case TValueType::vaLString:
        return TValue::String(rtl::Latin1ToUtf8(LongBytes("string")));
      case TValueType::vaWString:
        return WideString(at);
      case TValueType::vaUTF8String:
        // The encoding is recorded so that the writer uses vaUTF8String again instead of choosing
        // by content.
        return TValue::String(LongBytes("string"), TStringEncoding::kUtf8);
      case TValueType::vaIdent: {
        TValue r = TValue::Ident(ShortString("identifier"));
        if (r.text.empty()) Fail("Empty identifier", at);
        return r;
      }
      case TValueType::vaFalse:
        return TValue::Boolean(false);
      case TValueType::vaTrue:
        return TValue::Boolean(true);
      case TValueType::vaBinary: {
        std::string b = LongBytes("binary data");
        return TValue::Binary(std::vector<std::uint8_t>(b.begin(), b.end()));
      }
      case TValueType::vaSet: {
        v.kind = TValue::Kind::kSet;
        for (;;) {
          std::string name = ShortString("set");
          // A set has no count; the empty name, a single zero byte, ends it.
          if (name.empty()) break;
          v.names.push_back(std::move(name));
        }
        return v;
      }
      case TValueType::vaNil:
        return TValue::Nil();
      case TValueType::vaCollection:
        return Collection(depth);
      default:
        break;
    }
    // Reached for type bytes without a case above, among them known but unsupported ones: byte 17
    // is reported as "17 (vaDate)".
    Fail(std::string("Unsupported value type ") + rtl::IntToStr(type) + " (" + TypeName(type) + ")",
         at);
  }

  // Items until a zero byte: each an optional integer position, then its properties as a list.
  TValue Collection(int depth) {
    TValue v;
    v.kind = TValue::Kind::kCollection;
    // For example, 02 05 01 00 00 is one item with index 5 (vaInt8, 5), a vaList mark and an empty
    // property list, followed by the zero that ends the collection.
    while (PeekByte("collection") != 0) {
      TCollectionItemNode item;
      item.where = TSourcePos::Byte(pos_);
      const auto type = static_cast<TValueType>(PeekByte("collection item"));
      if (type == TValueType::vaInt8 || type == TValueType::vaInt16 || type == TValueType::vaInt32)
        item.index = static_cast<std::int32_t>(ReadValue(depth + 1).integer);
      // This byte is consumed whether or not a position came before it, hence the step back by one
      // in the error offset.
      if (Byte("collection item") != static_cast<std::uint8_t>(TValueType::vaList))
        Fail("Collection item expected", pos_ - 1);
      Properties(item.properties, "collection item", depth);
      v.collection.push_back(std::move(item));
    }
    ++pos_;  // end of the collection
    return v;
  }

  // A borrowed view: the caller's bytes must outlive the reader. The tree holds copies and does
  // not depend on them afterwards.
  std::span<const std::uint8_t> data_;
  // Never greater than data_.size(); Need relies on this, so advance it only after a length check
  // or a successful peek.
  std::size_t pos_ = 0;
};

// Appends the encoding of a tree to `out`, mirroring BinaryReader step by step. The signature is
// not written here; the caller must put it into `out` before calling Object.
class BinaryWriter {
 public:
  std::vector<std::uint8_t> out;

  void Object(const TObjectNode& node) {
    if (node.flags != 0) {
      out.push_back(static_cast<std::uint8_t>(0xF0 | (node.flags & 0x0F)));
      // The position has to follow the prefix directly, because the reader looks for it before the
      // class name.
      if (node.flags & kFilerChildPos) Value(TValue::Integer(node.child_pos));
    }
    ShortString(node.class_name, "class name");
    ShortString(node.name, "object name");
    Properties(node.properties, node.name);
    for (const TObjectNode& child : node.children) Object(child);
    // Ends the child list, and is written even without children: an object with neither properties
    // nor children ends in two zero bytes.
    out.push_back(0);
  }

 private:
  void Type(TValueType t) { out.push_back(static_cast<std::uint8_t>(t)); }
  void Unsigned(std::uint64_t v, int n) {
    // Emits the low n bytes, lowest first; higher bits are dropped, so the caller must have
    // checked that the value fits.
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Properties(const std::vector<TPropertyNode>& properties, const std::string& owner) {
    for (const TPropertyNode& p : properties) {
      // An empty name would be written as a lone zero, which the reader takes for the end of the
      // list.
      if (p.name.empty()) throw rtl::EWriteError("Empty property name in " + owner);
      ShortString(p.name, "property name");
      Value(p.value);
    }
    out.push_back(0);
  }

  // Names and single-byte strings are in the Latin-1 code page.
  void ShortString(const std::string& s, const char* what) {
    // The limit of 255 applies to the converted bytes, not to the UTF-8 text: an accented Latin-1
    // letter takes two bytes in UTF-8 but counts as one here.
    const std::optional<std::string> bytes = rtl::Utf8ToLatin1(s);
    const std::string shown = s.substr(0, rtl::PrefixBytes(s, 32));
    if (!bytes)
      throw rtl::EWriteError(std::string("A ") + what +
                             " with characters beyond Latin-1 cannot be written: " + shown);
    if (bytes->size() > 255)
      throw rtl::EWriteError(std::string("A ") + what +
                             " longer than 255 characters cannot be written: " + shown + "...");
    out.push_back(static_cast<std::uint8_t>(bytes->size()));
    out.insert(out.end(), bytes->begin(), bytes->end());
  }
  void Count(std::size_t n) {
    // The count field has four bytes; without this check a larger size would be cut to its low 32
    // bits and no longer match the data.
    if (n > std::numeric_limits<std::uint32_t>::max())
      throw rtl::EWriteError("A value longer than 4 GiB cannot be written");
    Unsigned(n, 4);
  }
  void LongBytes(const void* p, std::size_t n) {
    Count(n);
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }

  // The single-byte code page where every character is in it, a wide string otherwise, unless
  // the value asks for an encoding of its own.
  void String(const TValue& v) {
    if (v.encoding == TStringEncoding::kUtf8) {
      Type(TValueType::vaUTF8String);
      LongBytes(v.text.data(), v.text.size());
      return;
    }
    if (v.encoding == TStringEncoding::kDefault) {
      if (const std::optional<std::string> bytes = rtl::Utf8ToLatin1(v.text)) {
        // 255 bytes still fit the one-byte length of vaString; 256 need vaLString with its
        // four-byte count.
        Type(bytes->size() <= 255 ? TValueType::vaString : TValueType::vaLString);
        if (bytes->size() <= 255)
          out.push_back(static_cast<std::uint8_t>(bytes->size()));
        else
          Count(bytes->size());
        out.insert(out.end(), bytes->begin(), bytes->end());
        return;
      }
    }
    // Reached for kWide, and for default texts with a character outside Latin-1. The count is in
    // UTF-16 units, as WideString expects, so a surrogate pair counts as two.
    const std::u16string units = rtl::Utf8ToUtf16(v.text);
    Type(TValueType::vaWString);
    Count(units.size());
    for (char16_t u : units) Unsigned(u, 2);
  }

  void Value(const TValue& v) {
    switch (v.kind) {
      case TValue::Kind::kNull:
        Type(TValueType::vaNull);
        return;
      case TValue::Kind::kList:
        Type(TValueType::vaList);
        for (const TValue& item : v.items) Value(item);
        out.push_back(0);
        return;
      // 200 is above 127, so it goes out as vaInt16 with the bytes C8 00, while -1 needs only
      // vaInt8 and FF. The width read from a stream is not remembered, so a small vaInt32 is
      // written back shorter.
      case TValue::Kind::kInteger:
        // The smallest signed encoding that holds the value.
        if (v.integer >= INT8_MIN && v.integer <= INT8_MAX) {
          Type(TValueType::vaInt8);
          Unsigned(static_cast<std::uint64_t>(v.integer), 1);
        } else if (v.integer >= INT16_MIN && v.integer <= INT16_MAX) {
          Type(TValueType::vaInt16);
          Unsigned(static_cast<std::uint64_t>(v.integer), 2);
        } else if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) {
          Type(TValueType::vaInt32);
          Unsigned(static_cast<std::uint64_t>(v.integer), 4);
        } else {
          Type(TValueType::vaInt64);
          Unsigned(static_cast<std::uint64_t>(v.integer), 8);
        }
        return;
      case TValue::Kind::kExtended:
        // No length is stored for real numbers and the reader takes exactly ten bytes, so any
        // other size would shift everything after it.
        if (v.bytes.size() != 10) throw rtl::EWriteError("Malformed real number value");
        Type(TValueType::vaExtended);
        out.insert(out.end(), v.bytes.begin(), v.bytes.end());
        return;
      case TValue::Kind::kSingle:
        if (v.bytes.size() != 4) throw rtl::EWriteError("Malformed real number value");
        Type(TValueType::vaSingle);
        out.insert(out.end(), v.bytes.begin(), v.bytes.end());
        return;
      case TValue::Kind::kString:
        String(v);
        return;
      case TValue::Kind::kIdent:
        Type(TValueType::vaIdent);
        ShortString(v.text, "identifier");
        return;
      case TValue::Kind::kBoolean:
        // The type byte alone carries the value; no data follows.
        Type(v.integer != 0 ? TValueType::vaTrue : TValueType::vaFalse);
        return;
      case TValue::Kind::kBinary:
        Type(TValueType::vaBinary);
        LongBytes(v.bytes.data(), v.bytes.size());
        return;
      case TValue::Kind::kSet:
        Type(TValueType::vaSet);
        for (const std::string& name : v.names) {
          // A zero length ends the set, so an empty member would cut it short and leave the rest
          // to be misread.
          if (name.empty()) throw rtl::EWriteError("Empty name in a set");
          ShortString(name, "set member");
        }
        out.push_back(0);
        return;
      case TValue::Kind::kNil:
        Type(TValueType::vaNil);
        return;
      case TValue::Kind::kCollection:
        Type(TValueType::vaCollection);
        for (const TCollectionItemNode& item : v.collection) {
          // The index is written only when the item has one; the reader tells the two cases apart
          // by whether an integer type or vaList comes first.
          if (item.index) Value(TValue::Integer(*item.index));
          Type(TValueType::vaList);
          Properties(item.properties, "a collection item");
        }
        out.push_back(0);
        return;
    }
  }
};

}  // namespace

TObjectNode ReadBinaryForm(std::span<const std::uint8_t> stream) {
  return rtl::TranslateOutOfMemory([&] { return BinaryReader(stream).ReadRoot(); });
}

std::vector<std::uint8_t> WriteBinaryForm(const TObjectNode& root) {
  return rtl::TranslateOutOfMemory([&] {
    BinaryWriter w;
    w.out.assign(std::begin(kFormSignature), std::end(kFormSignature));
    w.Object(root);
    // `out` is a member of a local object, so a plain return would copy the whole vector; the
    // explicit move avoids that.
    return std::move(w.out);
  });
}

}  // namespace ui
