#include "ShmMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include "ui/graphics/Surface.h"

namespace ui {
namespace {

// Each block's memory file begins with a cache line that points to its record, so that the
// pixels after it keep the alignment the surfaces ask for (a cache line at most).
constexpr std::size_t kHeader = 64;

// What BlockOf tells. It is taken from the pixel memory of all surfaces, so that memory that
// refuses (a full heap, a test's) refuses these blocks too.
struct TRecord {
  int fd;
  std::size_t mapped;
  std::uint64_t serial;
  std::pmr::memory_resource* from;
};

std::atomic<std::uint64_t> next_serial{1};

TRecord* RecordOf(const void* pixels) {
  return *reinterpret_cast<TRecord* const*>(static_cast<const char*>(pixels) - kHeader);
}

}  // namespace

TShmMemory& TShmMemory::Instance() {
  // Never destroyed: surfaces freed at the program's exit still give their blocks back here.
  static TShmMemory* const memory = new TShmMemory;
  return *memory;
}

void* TShmMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (alignment > kHeader || bytes > (std::size_t{1} << 40)) throw std::bad_alloc();
  std::pmr::memory_resource* from = PixelMemory();
  void* record = from->allocate(sizeof(TRecord), alignof(TRecord));
  const std::size_t mapped = kHeader + bytes;
  const int fd = memfd_create("vantrel-pixels", MFD_CLOEXEC);
  void* memory = MAP_FAILED;
  if (fd >= 0 && ftruncate(fd, static_cast<off_t>(mapped)) == 0)
    memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    if (fd >= 0) close(fd);
    from->deallocate(record, sizeof(TRecord), alignof(TRecord));
    throw std::bad_alloc();
  }
  *static_cast<TRecord**>(memory) =
      new (record) TRecord{fd, mapped, next_serial.fetch_add(1), from};
  return static_cast<char*>(memory) + kHeader;
}

void TShmMemory::do_deallocate(void* p, std::size_t, std::size_t) {
  // The server keeps a block it was handed until it lets go of it: unmapped here, the memory
  // stays while it reads.
  TRecord* record = RecordOf(p);
  munmap(static_cast<char*>(p) - kHeader, record->mapped);
  close(record->fd);
  record->from->deallocate(record, sizeof(TRecord), alignof(TRecord));
}

TShmMemory::TBlock TShmMemory::BlockOf(const void* pixels) {
  const TRecord* record = RecordOf(pixels);
  return TBlock{record->fd, kHeader, record->mapped, record->serial};
}

}  // namespace ui
