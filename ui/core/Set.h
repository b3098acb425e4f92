/// @file
/// A small set of enumeration values, the class library's "set of" type (at most 32 members).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace ui {

/// A set of values of the enumeration E, whose values are 0 to 31; a value type.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  /// The set of the values listed.
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) bits_ |= Bit(e);
  }
  /// The set whose member e is bit e of `bits`, as form streams store sets.
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  /// Whether e is a member.
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  /// Whether the set has no member.
  constexpr bool Empty() const { return bits_ == 0; }
  /// The members as bits (see FromBits).
  constexpr std::uint32_t Bits() const { return bits_; }
  /// Adds e; returns the set, so that calls chain.
  constexpr TSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  /// Removes e; returns the set.
  constexpr TSet& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  /// The same members.
  friend constexpr bool operator==(TSet a, TSet b) = default;

 private:
  // The value must lie in 0 to 31, as a wider shift is undefined; ssCtrl is 2 and gives 4.
  static constexpr std::uint32_t Bit(E e) { return std::uint32_t{1} << static_cast<unsigned>(e); }
  std::uint32_t bits_ = 0;
};

}  // namespace ui
