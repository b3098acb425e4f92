#include "monitor/sources/NetSource.h"

#include <optional>

#include "monitor/sources/TextScan.h"

namespace mon {

namespace {

// Eight counters received, then eight sent; the bytes come first in each group.
constexpr std::size_t kColumns = 16;
constexpr std::size_t kSentBytes = 8;

}  // namespace

TNetSource::TNetSource(std::string_view root, bool totals)
    : TRateSource("net", root, "net/dev", {"rx", "tx"}, 1,
                  totals ? std::optional<std::string_view>("net") : std::nullopt) {}

void TNetSource::Scan(std::string_view text) {
  TLineScanner scanner(text);
  std::string_view line;
  while (scanner.Next(line)) {
    if (line.find('|') != std::string_view::npos) continue;  // the two heading lines
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!scanner.Complete()) {
      SetError(LineError(Path(), scanner.Number(), "cut short"));
      break;
    }
    // Older kernels leave no blank between the colon and a long first counter.
    std::size_t colon = line.find(':');
    std::string_view head = line.substr(0, colon);
    std::string_view name = NextField(head);
    if (colon == std::string_view::npos || name.empty() || !NextField(head).empty()) {
      SetError(LineError(Path(), scanner.Number(), "expected an interface name and a colon"));
      continue;
    }
    std::string_view rest = line.substr(colon + 1);
    std::array<std::uint64_t, kColumns> columns{};
    std::size_t count = 0;
    bool numbers = true;
    for (std::string_view field = NextField(rest); !field.empty(); field = NextField(rest)) {
      std::optional<std::uint64_t> value = ParseUnsigned(field);
      if (!value) numbers = false;
      if (!value || count == kColumns) break;
      columns[count++] = *value;
    }
    if (!numbers || count < kColumns) {
      SetError(LineError(Path(), scanner.Number(), std::string(name) + ": expected 16 counters"));
      continue;
    }
    // What the machine sends to itself is no traffic of the network's.
    Add({name, {columns[0], columns[kSentBytes]}, name != "lo"});
  }
}

}  // namespace mon
