// TRateSource: a /proc source of rates in pairs: two counters per item (an interface's bytes
// received and sent, a disk's sectors read and written), each turned into a rate in bytes per
// second (divisor 1, unit "B/s"). Channels "<item> <word>" for each item, in the order items
// first appear; optionally two totals over the items that count.
//
// Rates are measured with the caller's clock between two readings of the file, across counter
// wraps (see Counter.h). The first reading of an item gives no rate, nor does one after its
// counter was reset; an item missing from a reading starts again as new. A reading taken when
// no time has passed since the previous one is dropped, and gives no values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/sources/Counter.h"
#include "monitor/sources/ProcSource.h"

namespace mon {

class TRateSource : public TProcSource {
 protected:
  // `words` name the two counters ("rx", "tx"); `unit` is the bytes one count stands for.
  // With a `totals` name, channels "<totals> <word>" come first and sum the items that count.
  TRateSource(std::string name, std::string_view root, std::string_view file,
              std::array<std::string_view, 2> words, std::uint64_t unit,
              std::optional<std::string_view> totals);

  // One item's counters as the file gives them.
  struct TReading {
    std::string_view item;
    std::array<std::uint64_t, 2> counts;
    bool counted;  // part of the totals
  };
  // Reads the file's text into Add calls, reporting problems with LineError(Path(), ...).
  virtual void Scan(std::string_view text) = 0;
  void Add(const TReading& reading) { readings_.push_back(reading); }
  // The readings added so far in this sample.
  const std::vector<TReading>& Readings() const { return readings_; }

 private:
  void Parse(std::string_view text, std::uint64_t now) final;

  struct TItem {
    std::string name;
    std::size_t channel;  // of the first counter; the second's follows it
    std::array<TCounter, 2> counters;
    bool seen = false;
  };
  TItem* Find(std::string_view name, std::size_t hint);

  std::array<std::string_view, 2> words_;
  std::uint64_t unit_;
  bool totals_;
  TRateClock clock_;
  std::vector<TItem> items_;
  std::vector<TReading> readings_;
  std::vector<TItem> new_items_;
};

}  // namespace mon
