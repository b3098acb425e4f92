// TDiskSource: bytes read and written per second, from /proc/diskstats: channels "disk read"
// and "disk write" for all disks together, then "<device> read" and "<device> write" for each
// device the file lists, partitions and virtual devices included (see TRateSource).
//
// The totals count whole disks only: a partition's traffic is its disk's already, and loop,
// RAM, zram, device-mapper and software RAID devices pass theirs on to disks below them (or
// to none). A partition is a device whose name is another device's followed by a number
// ("sda1", "nvme0n1p2"). Kernels before 2.6.25 list partitions with four counters instead of
// eleven or more; both forms are read.
#pragma once

#include <string_view>

#include "monitor/sources/RateSource.h"

namespace mon {

class TDiskSource : public TRateSource {
 public:
  explicit TDiskSource(std::string_view root = kProcRoot);

 protected:
  void Scan(std::string_view text) override;

 private:
  bool IsPartition(std::string_view name) const;
};

}  // namespace mon
