// The /proc sources on kernel files kept in the repository: the formats of several kernels,
// rates between two readings (across wraps and resets), damaged files, and roots that cannot
// be read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "FailingAllocations.h"
#include "ProcFixture.h"
#include "monitor/sources/CpuSource.h"
#include "monitor/sources/DiskSource.h"
#include "monitor/sources/NetSource.h"
#include "monitor/sources/ProcFile.h"
#include "monitor/sources/ProcSources.h"

namespace {

using monitor_test::ChannelNames;
using monitor_test::FixtureSet;
using monitor_test::TakeOne;
using monitor_test::TTempRoot;
using monitor_test::ValueOf;

// All five sources' samples taken at once, looked up by channel name.
struct TMachine {
  // Only builds the sources; Take has to run before Value, which indexes the samples.
  explicit TMachine(const std::string& root) : sources(mon::MakeProcSources(root)) {}
  // Keeps samples[i] the sample of sources[i]. Each Take replaces the samples of the last one,
  // while the sources keep their earlier readings, from which the next rates come.
  void Take(std::uint64_t now) {
    samples.clear();
    for (auto& source : sources) samples.push_back(TakeOne(*source, now));
  }
  // Asks the sources in order and takes the first that has the channel. A channel without a value
  // and a channel that does not exist would both come back as nothing, so the second also fails
  // the test; a mistyped name can't pass for an expected nullopt.
  mon::TValue Value(const std::string& channel) const {
    for (std::size_t i = 0; i < sources.size(); ++i)
      if (sources[i]->FindChannel(channel)) return ValueOf(*sources[i], samples[i], channel);
    ADD_FAILURE() << "no channel " << channel;
    return std::nullopt;
  }
  // One line for each source that has an error, in the order of the sources; empty when none has.
  std::string Errors() const {
    std::string errors;
    for (const auto& source : sources)
      if (!source->Error().empty()) errors += source->Error() + "\n";
    return errors;
  }
  // The tests index these by place: 0 processor, 1 memory, 2 network, 3 disks, 4 load averages.
  std::vector<std::unique_ptr<mon::TProcSource>> sources;
  std::vector<std::vector<mon::TValue>> samples;
};

// A value of nullopt means that the channel exists and has nothing to show yet.
struct TExpected {
  std::string channel;
  mon::TValue value;
};

// Goes through Value, so a channel that is missing fails even where nullopt is expected.
void ExpectValues(const TMachine& machine, const std::vector<TExpected>& expected) {
  for (const TExpected& e : expected) EXPECT_EQ(machine.Value(e.channel), e.value) << e.channel;
}

TEST(ProcSources, ReadTheFormatsOfSeveralKernels) {
  struct TCase {
    std::string set;
    std::vector<TExpected> first;  // a first sample: no shares of processor time, no rates yet
    std::string errors;
  };
  // Values are whole numbers before the divisor is applied: a load1 of 178 stands for 1.78. Memory
  // and load are states and have values at once; processor, network and disk channels need a
  // second reading. The 2.4 set has no diskstats, which must cost only the disk source its sample.
  const std::vector<TCase> cases = {
      {"linux-7.3",
       {{"cpu", std::nullopt},
        {"cpu0 user", std::nullopt},
        {"mem", 563828},
        {"mem total", 24678064},
        {"swap", 0},
        {"swap total", 0},
        {"eth0 rx", std::nullopt},
        {"disk read", std::nullopt},
        {"vda write", std::nullopt},
        {"load1", 178},
        {"load5", 205},
        {"load15", 168}},
       ""},
      // No MemAvailable: free memory, buffers and the page cache are not in use.
      {"linux-2.6.18",
       {{"cpu", std::nullopt},
        {"mem", 729407},
        {"mem total", 2075084},
        {"swap", 2956},
        {"hda1 read", std::nullopt},
        {"load1", 8},
        {"load15", 1}},
       ""},
      {"linux-2.4",
       {{"cpu", std::nullopt},
        {"mem", 91312},
        {"swap total", 522072},
        {"swap", 1620},
        {"eth0 tx", std::nullopt},
        {"load5", 0}},
       FixtureSet("linux-2.4") + "/diskstats: cannot open: No such file or directory\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.set);
    TMachine machine(FixtureSet(c.set));
    machine.Take(0);
    // The whole text is compared, so an error from a source that should have none fails too.
    EXPECT_EQ(machine.Errors(), c.errors);
    ExpectValues(machine, c.first);
  }
}

TEST(ProcSources, NameTheirChannelsAfterTheKernelsNames) {
  TMachine machine(FixtureSet("linux-7.3"));
  machine.Take(0);
  std::vector<std::string> cpus;
  // -1 stands for the total line "cpu", which comes before cpu0 to cpu14: 16 lines of four
  // channels, 64 names in the order the source must give them.
  for (int i = -1; i < 15; ++i) {
    const std::string name = i < 0 ? "cpu" : "cpu" + std::to_string(i);
    for (const char* kind : {"", " user", " system", " iowait"}) cpus.push_back(name + kind);
  }
  EXPECT_EQ(ChannelNames(*machine.sources[0]), cpus);
  EXPECT_EQ(ChannelNames(*machine.sources[1]),
            (std::vector<std::string>{"mem", "mem total", "swap", "swap total"}));
  EXPECT_EQ(ChannelNames(*machine.sources[2]),
            (std::vector<std::string>{"lo rx", "lo tx", "ifb0 rx", "ifb0 tx", "ifb1 rx", "ifb1 tx",
                                      "eth0 rx", "eth0 tx"}));
  // The two totals come ahead of the devices, which follow in the order of the kernel's file.
  std::vector<std::string> disks = {"disk read", "disk write"};
  for (std::string device :
       {"loop0", "loop1", "loop2", "loop3", "loop4", "loop5", "loop6", "loop7", "vda", "zram0"}) {
    disks.push_back(device + " read");
    disks.push_back(device + " write");
  }
  EXPECT_EQ(ChannelNames(*machine.sources[3]), disks);
  EXPECT_EQ(ChannelNames(*machine.sources[4]),
            (std::vector<std::string>{"load1", "load5", "load15"}));

  // What a graph needs to show them: the divisor and the unit.
  struct TShown {
    // An index into machine.sources.
    std::size_t source;
    std::string unit;
    std::int32_t divisor;
  };
  // The divisors give the scale of the values expected elsewhere in these tests: processor shares
  // are tenths of a percent, so 242 is 24.2%, and load averages are hundredths. Sizes and rates
  // are whole KiB and bytes a second.
  for (const TShown& s : std::vector<TShown>{
           {0, "%", 10}, {1, "KiB", 1}, {2, "B/s", 1}, {3, "B/s", 1}, {4, "", 100}}) {
    const mon::TProcSource& source = *machine.sources[s.source];
    EXPECT_EQ(source.Interval(), 1000u) << source.Name();
    EXPECT_EQ(source.Fd(), -1) << source.Name();
    for (const mon::TChannel& channel : source.Channels()) {
      EXPECT_EQ(channel.Unit, s.unit) << channel.Name;
      EXPECT_EQ(channel.Divisor, s.divisor) << channel.Name;
    }
  }
}

TEST(ProcSources, MeasureRatesBetweenTwoReadings) {
  struct TCase {
    // Fixture sets for the two readings; `elapsed` is the time between them in milliseconds.
    std::string first, later;
    std::uint64_t elapsed;
    std::vector<TExpected> expected;
  };
  // Rates are per second whatever the time between the readings: eth0's 200000000 over 2000 ms
  // means 400000000 bytes received. In the first case the share of "cpu", 242, is the sum of its
  // user, system and iowait parts, 195 + 46 + 1. Disk counters are in sectors of 512 bytes, so
  // sdb's 1024 is two sectors read in one second.
  const std::vector<TCase> cases = {
      {"linux-7.3",
       "linux-7.3-later",
       1000,
       {{"cpu", 242},
        {"cpu user", 195},
        {"cpu system", 46},
        {"cpu iowait", 1},
        {"cpu0", 366},
        {"cpu14", 1000},
        {"cpu14 user", 1000},
        {"vda read", 2756608},
        {"vda write", 409600},
        {"disk read", 2756608},
        {"disk write", 409600},
        {"eth0 rx", 0},
        {"lo tx", 0},
        {"loop3 read", 0}}},
      // eth0's received bytes pass 2^32; partitions in the old four-counter form; md0 and the
      // partitions have rates of their own but stay out of the totals.
      {"linux-2.6.18",
       "linux-2.6.18-later",
       2000,
       {{"cpu", 503},
        {"cpu0", 868},
        {"cpu1", 133},
        {"cpu1 system", 133},
        {"eth0 rx", 200000000},
        {"eth0 tx", 50000},
        {"lo rx", 500},
        {"hda read", 524288},
        {"hda1 read", 524288},
        {"hda1 write", 1048576},
        {"md0 read", 256000},
        {"disk read", 524288},
        {"disk write", 1048576},
        {"sda read", 0},
        {"load1", 15}}},
      // lo passes 2^64; eth0 and sda were reset and have no rate; the I/O wait of cpu and cpu0
      // goes back and counts as no time.
      {"damaged/backwards",
       "damaged/backwards-later",
       1000,
       {{"lo rx", 1116},
        {"lo tx", 1732},
        {"eth0 rx", std::nullopt},
        {"eth0 tx", std::nullopt},
        {"sda read", std::nullopt},
        {"sdb read", 1024},
        {"sdb write", 2048},
        {"disk read", 1024},
        {"disk write", 2048},
        {"cpu", 500},
        {"cpu iowait", 0},
        {"cpu0", 1000},
        {"cpu1", 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.first);
    // Both sets are loaded into the same folder, one after the other, because a source keeps the
    // root it was built with; the second Load changes the files under it.
    TTempRoot root;
    root.Load(c.first);
    TMachine machine(root.Path());
    // Starts at 5000 and not at 0, so that a rate taken over the time itself, instead of over the
    // difference, would come out wrong.
    machine.Take(5000);
    root.Load(c.later);
    machine.Take(5000 + c.elapsed);
    ExpectValues(machine, c.expected);
  }
}

// A counter that went back gives one sample without a rate, yet that reading becomes the base of
// the next. Were the old base kept, the counter would seem to run backwards again at the third
// reading.
TEST(ProcSources, CountFromTheNewValueAfterAReset) {
  TTempRoot root;
  root.Load("damaged/backwards");
  mon::TNetSource net(root.Path());
  TakeOne(net, 0);
  root.Load("damaged/backwards-later");
  EXPECT_EQ(ValueOf(net, TakeOne(net, 1000), "eth0 rx"), std::nullopt);
  // 2048 bytes more than the reset counter's 1000, over half a second.
  std::ofstream(root.Path() + "/net/dev")
      << "Inter-|\n face |\n  eth0: 3048 4 0 0 0 0 0 0 2000 3 0 0 0 0 0 0\n";
  EXPECT_EQ(ValueOf(net, TakeOne(net, 1500), "eth0 rx"), 4096);
}

// A channel's index must stay good while interfaces come and go: one that has gone keeps its two
// places without values, and a new one is added at the end.
TEST(ProcSources, KeepChannelsInPlaceAsInterfacesComeAndGo) {
  TTempRoot root;
  std::filesystem::create_directory(root.Path() + "/net");
  auto write = [&](const std::string& lines) {
    // The stream is a temporary: it empties the old file, and is closed at the end of the
    // statement, so the text is complete before the next sample reads it.
    std::ofstream(root.Path() + "/net/dev") << "Inter-|\n face |\n" << lines;
  };
  // Sixteen counters, as the source requires: received bytes come first, and the sent bytes, the
  // ninth, stay 0.
  auto line = [](const std::string& name, int rx) {
    return "  " + name + ": " + std::to_string(rx) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  };
  mon::TNetSource net(root.Path());
  write(line("eth0", 0) + line("wlan0", 0));
  TakeOne(net, 0);
  write(line("wlan0", 1000) + line("usb0", 0));
  std::vector<mon::TValue> second = TakeOne(net, 1000);
  EXPECT_EQ(ChannelNames(net), (std::vector<std::string>{"eth0 rx", "eth0 tx", "wlan0 rx",
                                                         "wlan0 tx", "usb0 rx", "usb0 tx"}));
  // eth0 holds the first two places though its line is gone; wlan0 received 1000 bytes in one
  // second; usb0 has only its first reading.
  EXPECT_EQ(second, (std::vector<mon::TValue>{std::nullopt, std::nullopt, 1000, 0, std::nullopt,
                                              std::nullopt}));
  // eth0 is back with other counters: a first reading again, not a rate over its absence.
  write(line("eth0", 999999) + line("wlan0", 3000) + line("usb0", 500));
  // wlan0 went from 1000 to 3000 and usb0 from 0 to 500 in one second. Measured from its reading
  // at 0 ms, eth0 would have shown a rate for a time it wasn't there.
  EXPECT_EQ(TakeOne(net, 2000),
            (std::vector<mon::TValue>{std::nullopt, std::nullopt, 2000, 0, 500, 0}));
}

// With no time between two readings there is nothing to divide by, so the sample has no rates;
// what matters then is which reading the next rate is measured from.
TEST(ProcSources, DropAReadingTakenWhenNoTimeHasPassed) {
  TTempRoot root;
  std::filesystem::create_directory(root.Path() + "/net");
  // Without the two heading lines this time; the interface's line is enough for the source.
  auto write = [&](int rx) {
    std::ofstream(root.Path() + "/net/dev")
        << "  eth0: " << rx << " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  };
  mon::TNetSource net(root.Path());
  write(0);
  TakeOne(net, 1000);
  write(4000);
  EXPECT_EQ(TakeOne(net, 1000), (std::vector<mon::TValue>{std::nullopt, std::nullopt}));
  // The reading at 1000 ms stays the base.
  write(6000);
  // 6000 bytes since the 0 read at 1000 ms, over two seconds. Had the dropped reading of 4000
  // become the base, this would be 1000.
  EXPECT_EQ(TakeOne(net, 3000), (std::vector<mon::TValue>{3000, 0}));
  // A clock that went back only sets a new base.
  EXPECT_EQ(TakeOne(net, 2000), (std::vector<mon::TValue>{std::nullopt, std::nullopt}));
  // The base is now the 6000 read at 2000 ms, so 7000 one second later makes 1000.
  write(7000);
  EXPECT_EQ(TakeOne(net, 3000), (std::vector<mon::TValue>{1000, 0}));
}

// Damage stays as local as the format allows: a load average that can be read is kept beside one
// that can't, and a bad line of stat, net/dev or diskstats leaves the others standing. A damaged
// meminfo gives neither memory nor swap.
TEST(ProcSources, ReportDamagedFilesAndKeepWhatIsSound) {
  struct TCase {
    std::string set;
    std::vector<TExpected> values;
    std::vector<std::string> errors;  // each source's, in order
  };
  // Messages begin with the file's full path, so the expected ones are built from the folder of
  // the set.
  const std::string t = FixtureSet("damaged/truncated");
  const std::string m = FixtureSet("damaged/missing-fields");
  const std::string n = FixtureSet("damaged/not-numbers");
  const std::vector<TCase> cases = {
      {"damaged/truncated",
       {{"mem", std::nullopt},
        {"swap", std::nullopt},
        {"lo rx", std::nullopt},
        {"vda read", std::nullopt},
        {"load1", 50},
        {"load5", std::nullopt}},
       {t + "/stat: line 3: cut short", t + "/meminfo: line 3: cut short",
        t + "/net/dev: line 4: cut short", t + "/diskstats: line 2: cut short",
        t + "/loadavg: line 1: cut short"}},
      {"damaged/missing-fields",
       {{"mem", std::nullopt},
        {"swap", std::nullopt},
        {"wlan1 rx", std::nullopt},
        {"sdb read", std::nullopt},
        {"load1", 50},
        {"load5", 40},
        {"load15", std::nullopt}},
       {m + "/stat: line 3: cpu1: expected at least 4 counters", m + "/meminfo: missing MemTotal",
        m + "/net/dev: line 3: eth0: expected 16 counters",
        m + "/diskstats: line 1: expected a device number, a name and at least 11 counters",
        m + "/loadavg: line 1: expected three averages"}},
      {"damaged/not-numbers",
       {{"mem", std::nullopt},
        {"swap", std::nullopt},
        {"load1", std::nullopt},
        {"load5", 40},
        {"load15", 30}},
       {n + "/stat: line 2: cpu0: expected at least 4 counters",
        n + "/meminfo: line 3: MemAvailable: expected a size in kB",
        n + "/net/dev: line 3: eth0: expected 16 counters",
        n + "/diskstats: line 1: expected a device number, a name and at least 11 counters",
        n + "/loadavg: line 1: not an average: high"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.set);
    TMachine machine(FixtureSet(c.set));
    machine.Take(0);
    ExpectValues(machine, c.values);
    for (std::size_t i = 0; i < machine.sources.size(); ++i)
      EXPECT_EQ(machine.sources[i]->Error(), c.errors[i]);
  }
  // The lines that were damaged gave no channels.
  TMachine missing(FixtureSet("damaged/missing-fields"));
  // One sample is needed first, as the channels checked below come from the lines it reads.
  missing.Take(0);
  EXPECT_EQ(ChannelNames(*missing.sources[0]),
            (std::vector<std::string>{"cpu", "cpu user", "cpu system", "cpu iowait", "cpu0",
                                      "cpu0 user", "cpu0 system", "cpu0 iowait"}));
  EXPECT_EQ(ChannelNames(*missing.sources[2]), (std::vector<std::string>{"wlan1 rx", "wlan1 tx"}));
  // The totals are there although the first device's line was refused; sdb, further down, still
  // has its pair.
  EXPECT_EQ(ChannelNames(*missing.sources[3]),
            (std::vector<std::string>{"disk read", "disk write", "sdb read", "sdb write"}));
}

// Once its channels exist, a sample is read and parsed without taking memory: the buffers of
// the first samples serve the next.
TEST(ProcSources, TakeSamplesWithoutAllocating) {
  for (const char* set : {"linux-7.3", "linux-2.6.18"}) {
    SCOPED_TRACE(set);
    auto sources = mon::MakeProcSources(FixtureSet(set), true);
    int delivered = 0;
    // Made once, before allocations are set to fail, so that only the sources' own work is put to
    // the test.
    const mon::TSampleSink sink = [&delivered](std::span<const mon::TValue>) { ++delivered; };
    // Two rounds to warm up: the first finds the channels and sets the base, the second works out
    // rates for the first time. From the third on, nothing new should be needed.
    for (std::uint64_t now : {1000, 2000})
      for (auto& source : sources) source->Take(now, sink);
    for (auto& source : sources) {
      // Set anew for each source and ended right after its Take, so a failure names the source
      // that allocated, and the checks and their messages can use memory again.
      test_support::FailAllocation(1);
      source->Take(3000, sink);
      EXPECT_FALSE(test_support::StopFailingAllocations()) << source->Name();
      EXPECT_EQ(source->Error(), "") << source->Name();
    }
    // Three samples from each source, two to warm up and one under test; a source that quietly
    // skipped the last would be caught here.
    EXPECT_EQ(delivered, 3 * static_cast<int>(sources.size()));
  }
}

// Shown only the total, the processor source parses the first line alone.
TEST(ProcSources, ReadOnlyTheProcessorLinesShown) {
  mon::TCpuSource cpu(FixtureSet("linux-7.3"));
  // Asked for in another order than the source's own: the channels still come out with "cpu"
  // first.
  const std::vector<std::string> total = {"cpu user", "cpu system", "cpu iowait", "cpu"};
  cpu.Want(total);
  TakeOne(cpu, 0);
  EXPECT_EQ(ChannelNames(cpu),
            (std::vector<std::string>{"cpu", "cpu user", "cpu system", "cpu iowait"}));
  const std::vector<std::string> one_core = {"cpu3"};
  cpu.Want(one_core);
  TakeOne(cpu, 1000);
  // A single core asked for brings in every line, the total and all 15 cores, not just cpu3. It
  // also shows that Want may change between two samples and that the next Take follows it.
  EXPECT_EQ(ChannelNames(cpu).size(), 16u * mon::TCpuSource::kChannelsPerLine);
}

// Shown only the totals, the disk source reads the kernel's files of the disks that count
// instead of every device's line, listing them again from /proc/diskstats now and then; a
// device shown, or a root of copies, keeps it on /proc/diskstats.
TEST(ProcSources, ReadTheDisksOwnFilesWhenOnlyTheTotalsAreShown) {
  // Asking for these two names and no device is what lets the disk source leave /proc/diskstats.
  const std::vector<std::string> totals = {"disk read", "disk write"};
  TTempRoot root;
  // First the case that must not switch: with a root of copies, files under /sys would belong to
  // another machine than the copied diskstats. The rate is the one that the plain reading of the
  // same two sets gives.
  root.Load("linux-7.3");
  mon::TDiskSource copies(root.Path());
  copies.Want(totals);
  TakeOne(copies, 1000);
  root.Load("linux-7.3-later");
  const std::vector<mon::TValue> later = TakeOne(copies, 2000);
  EXPECT_EQ(ValueOf(copies, later, "disk read"), 2756608);
  EXPECT_TRUE(copies.DiskFiles().empty());

  // Built without a root, so it reads the running machine, whose disks and counters are unknown:
  // from here on the test checks which files are used and that rates exist, not their values.
  mon::TDiskSource disk;
  disk.Want(totals);
  TakeOne(disk, 1000);
  EXPECT_TRUE(disk.DiskFiles().empty());  // the listing
  TakeOne(disk, 2000);
  // The second sample should already use the files. Without any, the machine has no disk to try
  // this on, and the rest of the test is skipped.
  if (disk.DiskFiles().empty()) GTEST_SKIP() << "no disk with a file under /sys/block";
  // The sample at 2000 was the first from the disks' own files. Those up to n = kRelist - 1 use
  // them as well, kRelist samples in all, and the one at n = kRelist goes back to the listing.
  for (int n = 1; n <= mon::TDiskSource::kRelist; ++n) {
    SCOPED_TRACE(n);
    const std::vector<mon::TValue> values = TakeOne(disk, 2000 + 1000 * n);
    EXPECT_EQ(disk.Error(), "");
    if (n == mon::TDiskSource::kRelist) {
      EXPECT_TRUE(disk.DiskFiles().empty());  // listed again
    } else {
      // On the samples between two listings, each path must be a file of the kernel's block
      // devices that is still there.
      for (const std::string& path : disk.DiskFiles()) {
        EXPECT_EQ(path.rfind("/sys/block/", 0), 0u) << path;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
      }
    }
    // The rate goes on across the change of files.
    EXPECT_TRUE(ValueOf(disk, values, "disk read").has_value());
    EXPECT_TRUE(ValueOf(disk, values, "disk write").has_value());
  }
  // One device beside a total is enough to need every line again. Its value isn't looked at, so
  // the machine need not have a vda.
  const std::vector<std::string> device = {"disk read", "vda read"};
  disk.Want(device);
  TakeOne(disk, 100000);
  // A second sample, because the first after a listing is where the switch to the disks' files
  // would happen, as it did at 2000 above.
  TakeOne(disk, 101000);
  EXPECT_TRUE(disk.DiskFiles().empty());
}

// A kernel file is read again through the descriptor it was first read with; a copy in a
// folder is opened anew each time, as it may have been replaced.
TEST(ProcSources, KeepKernelFilesOpenAndOpenCopiesAnew) {
  // A file that each Linux process has, and whose first field, the process's number, stays the
  // same between two reads.
  mon::TProcFile kernel("/proc", "self/stat");
  ASSERT_TRUE(kernel.Read()) << kernel.Error();
  EXPECT_TRUE(kernel.KeptOpen());
  // Copied, as the second Read may replace the text.
  const std::string first(kernel.Text());
  ASSERT_TRUE(kernel.Read()) << kernel.Error();
  // Only the number before the first space is compared; later fields, such as the processor time
  // used, may change from one read to the next. It also shows that the second read starts at the
  // beginning of the file again.
  EXPECT_EQ(kernel.Text().substr(0, first.find(' ')), first.substr(0, first.find(' ')));

  TTempRoot root;
  std::ofstream(root.Path() + "/loadavg") << "1.00 2.00 3.00 1/1 1\n";
  mon::TProcFile copy(root.Path(), "loadavg");
  ASSERT_TRUE(copy.Read());
  EXPECT_FALSE(copy.KeptOpen());
  // Removed and made anew, not written over: a descriptor kept from the first Read would still
  // give the old file with 1.00.
  std::filesystem::remove(root.Path() + "/loadavg");
  std::ofstream(root.Path() + "/loadavg") << "4.00 5.00 6.00 1/1 1\n";
  ASSERT_TRUE(copy.Read());
  EXPECT_EQ(copy.Text(), "4.00 5.00 6.00 1/1 1\n");
  std::filesystem::remove(root.Path() + "/loadavg");
  // With the file gone, Read fails and the error carries the system's reason.
  EXPECT_FALSE(copy.Read());
  EXPECT_NE(copy.Error().find("No such file or directory"), std::string::npos);
}

// Each of the five paths is something a plain open and read would handle badly. A source that
// waited would hang the test here, not fail a check.
TEST(ProcSources, RefuseWhatIsNotAKernelFileWithoutWaiting) {
  TTempRoot root;
  const std::string p = root.Path();
  // Stays empty: net/dev is the one file that is simply missing.
  std::filesystem::create_directory(p + "/net");
  // Opening a FIFO for reading normally blocks until someone opens it for writing.
  ASSERT_EQ(::mkfifo((p + "/stat").c_str(), 0600), 0);  // a FIFO no one writes to
  std::filesystem::create_directory(p + "/meminfo");
  // The link is followed, and what it leads to is a device, so the check has to look at the file
  // behind the name.
  ASSERT_EQ(::symlink("/dev/zero", (p + "/loadavg").c_str()), 0);  // endless
  {
    int fd = ::open((p + "/diskstats").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // 16777217 bytes, one over the limit of 16 MiB. The file is only stretched, so it takes up
    // hardly any space on the disk.
    ASSERT_EQ(::ftruncate(fd, (16 << 20) + 1), 0);
    ::close(fd);
  }
  TMachine machine(p);
  machine.Take(0);
  // In the order of the sources, not of the files made above.
  EXPECT_EQ(machine.Errors(),
            p + "/stat: not a regular file\n" + p + "/meminfo: not a regular file\n" + p +
                "/net/dev: cannot open: No such file or directory\n" + p +
                "/diskstats: larger than 16 MiB\n" + p + "/loadavg: not a regular file\n");
  // A source that could read nothing still delivers its one sample, which TakeOne checks; it just
  // holds no values.
  for (const auto& sample : machine.samples)
    for (const mon::TValue& value : sample) EXPECT_EQ(value, std::nullopt);
}

}  // namespace
