#include "monitor/sources/DiskSource.h"

#include <array>
#include <optional>

#include "monitor/sources/TextScan.h"

namespace mon {

namespace {

// The kernel counts in sectors of 512 bytes, whatever the device's own sector size.
constexpr std::uint64_t kSector = 512;
// Columns after the name: reads, reads merged, sectors read, ms reading, writes, writes
// merged, sectors written, ... (eleven, later more); old partition lines: reads, sectors
// read, writes, sectors written.
constexpr std::size_t kMinColumns = 11;
constexpr std::size_t kOldPartitionColumns = 4;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsVirtual(std::string_view name) {
  for (std::string_view prefix : {"loop", "ram", "zram", "dm-", "md"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace

TDiskSource::TDiskSource(std::string_view root)
    : TRateSource("disk", root, "diskstats", {"read", "write"}, kSector, "disk") {}

bool TDiskSource::IsPartition(std::string_view name) const {
  if (name.empty() || !IsDigit(name.back())) return false;
  std::string_view disk = name;
  while (!disk.empty() && IsDigit(disk.back())) disk.remove_suffix(1);
  // "nvme0n1p2" and "mmcblk0p1": the disk's name ends in a digit, so a "p" comes between.
  if (disk.size() >= 2 && disk.back() == 'p' && IsDigit(disk[disk.size() - 2]))
    disk.remove_suffix(1);
  if (disk.empty()) return false;
  // A disk's partitions follow it, so look back from the end.
  const std::vector<TReading>& readings = Readings();
  for (auto it = readings.rbegin(); it != readings.rend(); ++it)
    if (it->item == disk) return true;
  return false;
}

void TDiskSource::Scan(std::string_view text) {
  TLineScanner scanner(text);
  std::string_view line;
  while (scanner.Next(line)) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!scanner.Complete()) {
      SetError(LineError(Path(), scanner.Number(), "cut short"));
      break;
    }
    std::string_view rest = line;
    bool numbers = ParseUnsigned(NextField(rest)) && ParseUnsigned(NextField(rest));
    std::string_view name = NextField(rest);
    std::array<std::uint64_t, kMinColumns> columns{};
    std::size_t count = 0;
    for (std::string_view field = NextField(rest); numbers && !field.empty();
         field = NextField(rest)) {
      std::optional<std::uint64_t> value = ParseUnsigned(field);
      if (!value) numbers = false;
      if (value && count < kMinColumns) columns[count] = *value;
      ++count;
    }
    std::array<std::uint64_t, 2> sectors;
    if (numbers && !name.empty() && count >= kMinColumns)
      sectors = {columns[2], columns[6]};
    else if (numbers && !name.empty() && count == kOldPartitionColumns)
      sectors = {columns[1], columns[3]};
    else {
      SetError(LineError(Path(), scanner.Number(),
                         "expected a device number, a name and at least 11 counters"));
      continue;
    }
    Add({name, sectors, !IsVirtual(name) && !IsPartition(name)});
  }
}

}  // namespace mon
