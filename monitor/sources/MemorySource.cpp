/*
 * Picks eight sizes out of the text by name, then works out the values of one sample from them.
 * Parse first fills a slot for each key, with a size or a mark that its line was damaged, and
 * derives the values only afterwards, so the order of the lines does not matter. A value that
 * lacks a size it needs stays empty while the others are still given.
 */
#include "monitor/sources/MemorySource.h"

#include <array>
#include <initializer_list>
#include <optional>

#include "monitor/sources/TextScan.h"

namespace mon {

namespace {

// Indexes into kKeys and into Parse's arrays, so a new key goes at the same place in both lists,
// before kKeyCount.
enum TKey {
  kMemTotal,
  kMemFree,
  kMemAvailable,
  kBuffers,
  kCached,
  kSReclaimable,
  kSwapTotal,
  kSwapFree,
  kKeyCount
};
constexpr std::array<std::string_view, kKeyCount> kKeys = {"MemTotal",  "MemFree", "MemAvailable",
                                                           "Buffers",   "Cached",  "SReclaimable",
                                                           "SwapTotal", "SwapFree"};

// The channels.
constexpr std::size_t kMemUsed = 0, kMemSize = 1, kSwapUsed = 2, kSwapSize = 3;

// The sizes are unsigned: without the test, a part larger than the whole would wrap round to a
// huge value.
std::uint64_t Less(std::uint64_t a, std::uint64_t b) {
  return a > b ? a - b : 0;
}

}  // namespace

TMemorySource::TMemorySource(std::string_view root) : TProcSource("memory", root, "meminfo") {
  // The order of these calls must be that of kMemUsed to kSwapSize, which Parse uses as indexes
  // into Values().
  AddChannel({"mem", "KiB", 1});
  AddChannel({"mem total", "KiB", 1});
  AddChannel({"swap", "KiB", 1});
  AddChannel({"swap total", "KiB", 1});
}

void TMemorySource::Parse(std::string_view text, std::uint64_t) {
  std::array<std::optional<std::uint64_t>, kKeyCount> kib{};
  std::array<bool, kKeyCount> damaged{};
  TLineScanner scanner(text);
  std::string_view line;
  while (scanner.Next(line)) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    std::size_t key = 0;
    while (key < kKeyCount && kKeys[key] != name) ++key;
    if (key == kKeyCount) continue;  // the file holds many more; only these matter
    std::string_view rest = line.substr(colon + 1);
    std::optional<std::uint64_t> value = ParseUnsigned(NextField(rest));
    std::string_view unit = NextField(rest);
    // A size cut off can still parse, 16384 as 163, so this is tested before the value is.
    if (!scanner.Complete()) {
      SetError(LineError(Path(), scanner.Number(), "cut short"));
    } else if (!value || (unit != "kB" && !unit.empty()) || !NextField(rest).empty()) {
      SetError(LineError(Path(), scanner.Number(), std::string(name) + ": expected a size in kB"));
    } else {
      kib[key] = value;
      continue;
    }
    damaged[key] = true;
  }

  // A damaged line has been reported already, so only an absent key gets an error here.
  auto missing = [&](TKey k) {
    if (!kib[k] && !damaged[k]) SetError(Path() + ": missing " + std::string(kKeys[k]));
    return !kib[k];
  };
  // Only a file without MemAvailable is an older kernel's: a damaged one gives no value.
  if (!missing(kMemTotal)) {
    Values()[kMemSize] = ClampToValue(*kib[kMemTotal]);
    if (kib[kMemAvailable]) {
      Values()[kMemUsed] = ClampToValue(Less(*kib[kMemTotal], *kib[kMemAvailable]));
    } else if (!damaged[kMemAvailable] && !missing(kMemFree) &&
               !(damaged[kBuffers] || damaged[kCached] || damaged[kSReclaimable])) {
      // With 1000 in total, 200 free, 50 in buffers, 300 cached and 50 reclaimable, 400 is in use.
      std::uint64_t used = Less(*kib[kMemTotal], *kib[kMemFree]);
      for (TKey k : {kBuffers, kCached, kSReclaimable})
        if (kib[k]) used = Less(used, *kib[k]);
      Values()[kMemUsed] = ClampToValue(used);
    }
  }
  if (!missing(kSwapTotal)) Values()[kSwapSize] = ClampToValue(*kib[kSwapTotal]);
  if (!missing(kSwapTotal) && !missing(kSwapFree))
    Values()[kSwapUsed] = ClampToValue(Less(*kib[kSwapTotal], *kib[kSwapFree]));
}

}  // namespace mon
