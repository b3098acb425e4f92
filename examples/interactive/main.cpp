// vantrel-interactive: the two controls with the pointer: hints, a popup menu, a press that
// freezes the feed, clicks and drag and drop (see InteractiveForm.h for what each does).
//
//   vantrel-interactive [form.txt]
//
// The form description is read when the program starts: from the file given, else
// Interactive.txt beside the program, else the one installed with it
// (<prefix>/share/vantrel/interactive/Interactive.txt). Editing it changes the window without
// building anything.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "InteractiveForm.h"
#include "ToolSupport.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/platform/Display.h"

namespace {

namespace fs = std::filesystem;

// The places the form description may be, in the order they are tried.
std::vector<fs::path> FormPlaces(int argc, char** argv) {
  if (argc > 1) return {fs::path(argv[1])};
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  const fs::path dir = ec ? fs::path(".") : program.parent_path();
  return {dir / "Interactive.txt",
          dir / ".." / "share" / "vantrel" / "interactive" / "Interactive.txt"};
}

constexpr char kUsage[] = "usage: vantrel-interactive [form.txt]\n";
constexpr char kHelp[] =
    "The two controls with the pointer: resting it on a graph shows the graph's hint,\n"
    "right-clicking one of the two graphs on the strip opens a menu that switches its view and\n"
    "its bevel, pressing the black graph freezes the feed and pressing it again lets it run,\n"
    "clicking the strip shows its next picture, and a graph dragged onto the strip moves there.\n"
    "\n"
    "  form.txt  the form description to show (default: Interactive.txt beside the program,\n"
    "            else ../share/vantrel/interactive/Interactive.txt from the program's folder)\n"
    "  --help    this text\n"
    "\n"
    "The form description is read when the program starts: editing it changes the window\n"
    "without building anything.\n";

// Far beyond any form a user writes; a device or a wrong file given by mistake is refused
// before it takes the machine's memory.
constexpr std::size_t kMaxForm = std::size_t{16} << 20;

std::string ReadForm(const std::vector<fs::path>& places) {
  for (const fs::path& place : places) {
    std::error_code ec;
    if (!fs::exists(place, ec)) continue;
    return tools::ReadWholeFile(place.string(), kMaxForm);
  }
  std::string tried;
  for (const fs::path& place : places) tried += (tried.empty() ? "" : ", ") + place.string();
  throw rtl::EInOutError("Cannot open the form description (tried " + tried + ")");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::printf("%s\n%s", kUsage, kHelp);
    return 0;
  }
  if (argc > 2 || (argc == 2 && first.size() > 1 && first[0] == '-')) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    RegisterInteractiveClasses();
    UseInteractiveForm(ReadForm(FormPlaces(argc, argv)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantrel-interactive: %s\n", e.what());
    return 1;
  }

  std::unique_ptr<ui::TDisplay> display;
  try {
    display = std::make_unique<ui::TDisplay>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantrel-interactive: %s\n", e.what());
    return 1;
  }

  TInteractiveForm* form = nullptr;
  try {
    ui::Application().CreateForm(form);
  } catch (const std::exception& e) {
    // A description that cannot be read (a typo, a handler that does not fit) ends here.
    std::fprintf(stderr, "vantrel-interactive: %s\n", e.what());
    return 1;
  }
  try {
    ui::Application().Run();
  } catch (const std::exception& e) {
    ui::Application().ShowException(e);
    return 1;
  }
  return 0;
}
