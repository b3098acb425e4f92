/*
 * Turns running counts into rates. Scan, supplied by the derived class, fills readings_ with names
 * and counts; Parse matches them to items_, which lasts from sample to sample and holds the
 * counters and first channel of each item. Names not met before get their channels first, and only
 * then do the counters move. Parse removes no item, so one that vanishes and returns finds its old
 * channels.
 */
#include "monitor/sources/RateSource.h"

#include <utility>

namespace mon {

namespace {

// Rates are whole bytes per second; a graph chooses the unit it shows them in.
constexpr char kUnit[] = "B/s";

}  // namespace

TRateSource::TRateSource(std::string name, std::string_view root, std::string_view file,
                         std::array<std::string_view, 2> words, std::uint64_t unit,
                         std::optional<std::string_view> totals)
    : TProcSource(std::move(name), root, file), words_(words), unit_(unit), totals_(totals) {
  // Added before the channels of any item, so that the totals are channels 0 and 1, where Parse
  // writes them.
  if (totals_)
    for (std::string_view word : words_)
      AddChannel({std::string(*totals) + " " + std::string(word), kUnit, 1});
}

// The hint is the item's place in the text: it hits at once while the text lists the same items in
// the same order, and otherwise all are searched.
TRateSource::TItem* TRateSource::Find(std::string_view name, std::size_t hint) {
  if (hint < items_.size() && items_[hint].name == name) return &items_[hint];
  for (TItem& item : items_)
    if (item.name == name) return &item;
  return nullptr;
}

void TRateSource::Parse(std::string_view text, std::uint64_t now) {
  readings_.clear();
  Scan(text);

  // Everything that needs memory happens before the first change.
  new_items_.clear();
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    std::string_view name = readings_[i].item;
    bool known = Find(name, i) != nullptr;
    // A new name given twice in one text must get only one pair of channels.
    for (const TItem& item : new_items_) known = known || item.name == name;
    if (!known) new_items_.push_back({std::string(name), 0, {}, false});
  }
  std::vector<std::array<TChannel, 2>> channels;
  channels.reserve(new_items_.size());
  for (const TItem& item : new_items_)
    channels.push_back({TChannel{item.name + " " + std::string(words_[0]), kUnit, 1},
                        TChannel{item.name + " " + std::string(words_[1]), kUnit, 1}});
  ReserveChannels(2 * new_items_.size());
  items_.reserve(items_.size() + new_items_.size());

  for (std::size_t i = 0; i < new_items_.size(); ++i) {
    // Only the first index is kept, so the second channel must be added right after it: values go
    // to channel + k.
    new_items_[i].channel = AddChannel(std::move(channels[i][0]));
    AddChannel(std::move(channels[i][1]));
    items_.push_back(std::move(new_items_[i]));
  }

  std::optional<std::uint64_t> elapsed = clock_.Start(now);
  // New channels stay, but no counter has moved and the sample has no rates.
  if (!elapsed) return;
  for (TItem& item : items_) item.seen = false;
  std::array<std::uint64_t, 2> sums{};
  bool summed = false;
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    const TReading& reading = readings_[i];
    TItem* item = Find(reading.item, i);
    if (item->seen) continue;  // a name given twice: the first counts
    item->seen = true;
    for (std::size_t k = 0; k < 2; ++k) {
      // Advance comes before the test of the elapsed time, so the counter gets the reading even
      // when no rate can be made of it.
      std::optional<std::uint64_t> delta = item->counters[k].Advance(reading.counts[k]);
      if (*elapsed == 0 || !delta) continue;
      Values()[item->channel + k] = RatePerSecond(*delta, unit_, *elapsed);
      if (reading.counted) {
        sums[k] = *delta > UINT64_MAX - sums[k] ? UINT64_MAX : sums[k] + *delta;
        summed = true;
      }
    }
  }
  for (TItem& item : items_)
    if (!item.seen)
      for (TCounter& counter : item.counters) counter.Forget();
  // When no counted item gave a difference, the totals stay empty instead of showing 0.
  if (totals_ && summed)
    for (std::size_t k = 0; k < 2; ++k) Values()[k] = RatePerSecond(sums[k], unit_, *elapsed);
}

}  // namespace mon
