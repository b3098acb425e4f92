// TDiskSource: bytes read and written per second, from /proc/diskstats: channels "disk read"
// and "disk write" for all disks together, then "<device> read" and "<device> write" for each
// device the file lists, partitions and virtual devices included (see TRateSource).
//
// The totals count whole disks only: a partition's traffic is its disk's already, and loop,
// RAM, zram, device-mapper and software RAID devices pass theirs on to disks below them (or
// to none). A partition is a device whose name is another device's followed by a number
// ("sda1", "nvme0n1p2"). Kernels before 2.6.25 list partitions with four counters instead of
// eleven or more; both forms are read.
//
// Shown only the totals, the source reads the machine's whole disks from their own files,
// /sys/block/<disk>/stat (the same counters as their lines of /proc/diskstats), where the
// kernel writes the counters of one disk instead of every device it has (loop, RAM and zram
// devices, partitions). The disks are those /proc/diskstats lists as counting, read again from
// it every kRelist samples (a disk plugged in) and whenever a disk's file cannot be read. A
// root other than the kernel's /proc (a folder of copies) is read from its diskstats alone.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/sources/RateSource.h"

namespace mon {

class TDiskSource : public TRateSource {
 public:
  // Samples between two readings of /proc/diskstats while the disks' own files are read.
  static constexpr int kRelist = 60;

  explicit TDiskSource(std::string_view root = kProcRoot);
  ~TDiskSource() override;

  void Want(std::span<const std::string> channels) override;
  // The disks' files that the last sample was read from; none when it read /proc/diskstats.
  std::vector<std::string> DiskFiles() const;

 protected:
  bool ReadText(std::string_view& text) override;
  void Scan(std::string_view text) override;

 private:
  struct TDiskFile;
  bool IsPartition(std::string_view name) const;
  bool ReadDiskFiles(std::string_view& text);
  void OpenDiskFiles();

  bool totals_only_ = false;
  bool listing_ = false;  // the sample reads /proc/diskstats and notes the disks that count
  bool listed_ = false;   // and has noted all of them
  bool from_disks_ = false;
  int since_list_ = 0;
  std::vector<std::string> counted_;  // the disks of the last listing
  std::vector<std::unique_ptr<TDiskFile>> disks_;
  std::string text_;  // the disks' lines, as /proc/diskstats gives them
};

}  // namespace mon
