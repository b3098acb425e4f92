// Converts form descriptions between the text form and the binary stream:
//   vantrel-formconv to-binary in.txt out.bin
//   vantrel-formconv to-text in.bin out.txt
// Works on the stored data alone: no class needs to be registered. The output is written whole
// or not at all; a failure is one line on standard error and exit code 1, a wrong command line
// exit code 2.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "ToolSupport.h"
#include "rtl/Exceptions.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/TextForm.h"

namespace {

constexpr char kUsage[] =
    "usage: vantrel-formconv to-binary in.txt out.bin\n"
    "       vantrel-formconv to-text in.bin out.txt\n";
constexpr char kHelp[] =
    "Converts a form description between its text form (object Form1: TForm1 ... end) and its\n"
    "binary stream. It works on the stored data alone, whatever classes the form names. The\n"
    "output is written whole or not at all.\n"
    "\n"
    "  to-binary  the text form in.txt to the binary stream out.bin\n"
    "  to-text    the binary stream in.bin to the text form out.txt\n"
    "  --help     this text\n"
    "\n"
    "Exit codes: 0 done, 1 a failure (one line on standard error), 2 a wrong command line.\n";

// Far above any form a program carries; it keeps a wrong input (a disk image, /dev/zero) from
// taking the machine's memory.
constexpr std::size_t kMaxInput = std::size_t{256} << 20;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void Convert(const std::string& mode, const std::string& in, const std::string& out) {
  const std::string input = tools::ReadWholeFile(in, kMaxInput);
  std::vector<std::uint8_t> converted;
  try {
    if (mode == "to-binary") {
      converted = ui::WriteBinaryForm(ui::ReadTextForm(input));
    } else {
      const std::string text = ui::WriteTextForm(ui::ReadBinaryForm(Bytes(input)));
      converted.assign(text.begin(), text.end());
    }
  } catch (const rtl::Exception& e) {
    throw rtl::Exception(in + ": " + e.Message());
  }
  tools::WriteWholeFile(out, converted);
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool("vantrel-formconv", kUsage, [&] {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 2 && (mode == "--help" || mode == "-h")) {
      std::printf("%s\n%s", kUsage, kHelp);
      return;
    }
    if (argc != 4) throw tools::EUsage("expected a mode, an input and an output");
    if (mode != "to-binary" && mode != "to-text")
      throw tools::EUsage("unknown mode '" + mode + "': to-binary or to-text");
    Convert(mode, argv[2], argv[3]);
  });
}
