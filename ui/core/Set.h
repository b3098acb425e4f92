// A small set of enumeration values, the class library's "set of" type (at most 32 members).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace ui {

// Each member is one bit of a word, at the position of its enumerator's value, so a set copies and
// compares as a plain integer.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) bits_ |= Bit(e);
  }
  // Takes the word unchecked: a bit that no enumerator owns still makes Empty false and equality
  // fail.
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint32_t Bits() const { return bits_; }
  constexpr TSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  friend constexpr bool operator==(TSet a, TSet b) = default;

 private:
  // The value must lie in 0 to 31, as a wider shift is undefined; ssCtrl is 2 and gives 4.
  static constexpr std::uint32_t Bit(E e) { return std::uint32_t{1} << static_cast<unsigned>(e); }
  std::uint32_t bits_ = 0;
};

}  // namespace ui
