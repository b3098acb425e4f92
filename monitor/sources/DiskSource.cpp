#include "monitor/sources/DiskSource.h"

#include <algorithm>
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

// Where the kernel's files of block devices are, beside its /proc.
constexpr std::string_view kSysRoot = "/sys";

bool IsVirtual(std::string_view name) {
  for (std::string_view prefix : {"loop", "ram", "zram", "dm-", "md"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace

struct TDiskSource::TDiskFile {
  explicit TDiskFile(const std::string& disk)
      : name(disk), file(kSysRoot, "block/" + disk + "/stat") {}
  std::string name;
  TProcFile file;
};

TDiskSource::TDiskSource(std::string_view root)
    : TRateSource("disk", root, "diskstats", {"read", "write"}, kSector, "disk") {}

TDiskSource::~TDiskSource() = default;

void TDiskSource::Want(std::span<const std::string> channels) {
  totals_only_ = std::all_of(channels.begin(), channels.end(), [](const std::string& c) {
    return c == "disk read" || c == "disk write";
  });
}

std::vector<std::string> TDiskSource::DiskFiles() const {
  std::vector<std::string> paths;
  if (from_disks_)
    for (const auto& disk : disks_) paths.push_back(disk->file.Path());
  return paths;
}

void TDiskSource::OpenDiskFiles() {
  const bool same =
      std::equal(counted_.begin(), counted_.end(), disks_.begin(), disks_.end(),
                 [](const std::string& name, const auto& disk) { return name == disk->name; });
  if (same) return;
  // Made whole before it replaces the old ones: memory that runs out leaves those.
  std::vector<std::unique_ptr<TDiskFile>> disks;
  for (const std::string& name : counted_) disks.push_back(std::make_unique<TDiskFile>(name));
  disks_ = std::move(disks);
}

bool TDiskSource::ReadDiskFiles(std::string_view& text) {
  text_.clear();
  for (const auto& disk : disks_) {
    // A disk that went: the next listing tells which are left.
    if (!disk->file.Read() || !disk->file.KeptOpen()) return false;
    // Its line as /proc/diskstats writes it, with no device number: the counters are the same.
    text_ += "0 0 ";
    text_ += disk->name;
    text_ += ' ';
    text_ += disk->file.Text();
    if (text_.back() != '\n') text_ += '\n';
  }
  text = text_;
  return true;
}

bool TDiskSource::ReadText(std::string_view& text) {
  from_disks_ = false;
  if (listed_) OpenDiskFiles();  // the disks the last sample listed
  listing_ = listed_ = false;
  if (totals_only_ && !disks_.empty() && since_list_ < kRelist && ReadDiskFiles(text)) {
    ++since_list_;
    from_disks_ = true;
    return true;
  }
  if (!TRateSource::ReadText(text)) return false;
  // Only the kernel's own list names disks that have files under /sys.
  listing_ = totals_only_ && File().KeptOpen();
  counted_.clear();
  since_list_ = 0;
  return true;
}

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
    const bool counted = !IsVirtual(name) && !IsPartition(name);
    Add({name, sectors, counted});
    if (listing_ && counted) counted_.emplace_back(name);
  }
  listed_ = listing_;
}

}  // namespace mon
