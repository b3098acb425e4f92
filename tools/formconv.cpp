// Converts form descriptions between the text form and the binary stream:
//   formconv to-binary in.txt out.bin
//   formconv to-text in.bin out.txt
// Works on the stored data alone: no class needs to be registered.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/TextForm.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw rtl::Exception(std::string("Cannot open ") + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const char* path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) throw rtl::Exception(std::string("Cannot write ") + path);
}

int Usage() {
  std::fprintf(stderr,
               "usage: formconv to-binary in.txt out.bin\n"
               "       formconv to-text in.bin out.txt\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string mode = argv[1];
  try {
    const std::string input = ReadFile(argv[2]);
    if (mode == "to-binary") {
      std::vector<std::uint8_t> bin = ui::WriteBinaryForm(ui::ReadTextForm(input));
      WriteFile(argv[3], bin.data(), bin.size());
    } else if (mode == "to-text") {
      std::string text = ui::WriteTextForm(ui::ReadBinaryForm(std::span<const std::uint8_t>(
          reinterpret_cast<const std::uint8_t*>(input.data()), input.size())));
      WriteFile(argv[3], text.data(), text.size());
    } else {
      return Usage();
    }
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "formconv: %s: %s\n", argv[2], e.Message().c_str());
    return 1;
  }
  return 0;
}
