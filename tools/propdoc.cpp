// Writes the reference of the published properties and events of TVantrel and TTileImage, and
// of the monitor's graphs (TScaledVantrel, TSeriesGraph), from the class registry's own tables:
// type, default (the value after construction, as the text form writes it) and what assigning
// the property refreshes.
//   vantrel-propdoc docs/properties.md           writes the page
//   vantrel-propdoc --check docs/properties.md   exit code 1 when the page differs from it
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ToolSupport.h"
#include "ctl/Registration.h"
#include "monitor/graphs/Registration.h"
#include "ui/core/Component.h"
#include "ui/streaming/ClassRegistry.h"
#include "ui/streaming/StandardClasses.h"
#include "ui/streaming/TextForm.h"

namespace {

// RunTool prints this after the message of an EUsage, and the help option prints it ahead of
// kHelp.
constexpr char kUsage[] =
    "usage: vantrel-propdoc page.md\n"
    "       vantrel-propdoc --check page.md\n";
constexpr char kHelp[] =
    "Writes the reference of the published properties and events of TVantrel and TTileImage,\n"
    "in Markdown, from the class registry's own tables: each property's type, its default and\n"
    "what assigning it refreshes.\n"
    "\n"
    "  --check  writes nothing; exit code 1 when page.md differs from what would be written\n"
    "  --help   this text\n";

// The sections of the page come in this order. ClassSection looks each name up in the class
// registry, so main has to register the classes before Page runs.
constexpr std::string_view kClasses[] = {"TVantrel", "TTileImage", "TScaledVantrel",
                                         "TSeriesGraph"};

// Names of a table, the first few when it is long.
std::string Names(ui::TIdentTable names) {
  // A table of six names is listed in full; one of eight shows its first six and then the
  // ellipsis.
  constexpr std::size_t kShown = 6;
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
    out += (i == 0 ? "`" : ", `") + std::string(names[i].name) + "`";
  if (names.size() > kShown) out += ", …";
  return out;
}

// Builds the type column from the property's kind. Integers, enumerations and sets also list names
// from their identifier table, shortened by Names; an integer without such a table shows its type
// alone.
std::string TypeOf(const ui::TPropInfo& p) {
  using K = ui::TPropKind;
  switch (p.kind) {
    case K::pkInteger:
      return p.type + " integer" + (p.idents.empty() ? "" : "; by name: " + Names(p.idents));
    case K::pkEnumeration:
      return "enumeration: " + Names(p.idents);
    case K::pkSet:
      return "set of " + Names(p.idents);
    case K::pkBoolean:
      return "Boolean";
    case K::pkString:
      // Both sorts of string share one kind, so the declared type name has to tell them apart.
      return p.type == "short string" ? "short string, up to 255 characters" : "string";
    case K::pkColor:
      return "`TColor`: a colour name or a number";
    case K::pkComponent:
      return "reference to a component of the form, by name";
    case K::pkEvent:
      return "a published method of the form, by name, whose parameters are `" +
             std::string(p.event_signature) + "`";
    case K::pkSubObject:
      return "`" + p.sub_class + "`, stored as its properties";
    case K::pkCollection:
      return "collection, stored as its items (`<` `item` ... `end` `>`)";
    case K::pkBinary:
      return "binary data";
    default:
      return "value";
  }
}

// One value as the text form writes it, on one line.
std::string Spelled(const std::string& name, const ui::TValue& value) {
  // The text writer takes whole objects, so the value is put into a throwaway object as its one
  // property, written out, and cut from the result. The page thus spells a default just as a form
  // description does.
  ui::TObjectNode node;
  node.class_name = "T";
  node.name = "X";
  node.properties.push_back(ui::TPropertyNode{name, value, {}});
  const std::string text = ui::WriteTextForm(node);
  const std::string lead = name + " = ";
  std::size_t at = text.find(lead);
  std::string out;
  bool space = false;
  // Starts right behind "name = " and copies up to the line that closes the object. That line is
  // "end" at the very start of a line, so an indented "end" inside the value does not stop the
  // loop. The test comes before line breaks are folded, since it needs the break itself.
  for (at += lead.size(); at < text.size(); ++at) {
    const char c = text[at];
    if (text.compare(at, 5, "\nend\n") == 0) break;
    if (c == '\n' || c == ' ') {
      space = true;
      continue;
    }
    // A run of breaks and spaces becomes one space, dropped at the start and right after an
    // opening brace. A "{", a break, "0A0B", a break and "0C}" come out as "{0A0B 0C}".
    if (space && !out.empty() && out.back() != '{') out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Reads the value from an object that ClassSection has just created, so what the getter returns is
// the default.
std::string DefaultOf(const ui::TPropInfo& p, ui::TObject& object) {
  // A collection is summed up by its count: "0 items", "1 item", "2 items".
  if (p.kind == ui::TPropKind::pkCollection) {
    const int count = p.collection(object).Count();
    return std::to_string(count) + (count == 1 ? " item" : " items");
  }
  if (p.kind != ui::TPropKind::pkSubObject) return "`" + Spelled(p.name, p.get(object)) + "`";
  ui::TObject& sub = p.object(object);
  std::string out;
  // A sub-object has no single value to spell, so its own properties are listed as "name = value"
  // pairs, read from the instance the object holds. Sub-objects nested deeper and properties
  // without a getter are left out.
  for (const ui::TPropInfo* q : ui::GetClassInfo(p.sub_class).Properties()) {
    if (q->kind == ui::TPropKind::pkSubObject || !q->get) continue;
    out += (out.empty() ? "`" : ", `") + q->name + " = " + Spelled(q->name, q->get(sub)) + "`";
  }
  return out;
}

// A bare pipe would end the table cell in Markdown, so each one gets a backslash. The search
// resumes two characters on, behind the backslash and the pipe: in "a|b" the pipe is at 1 and the
// next search starts at 3. Resuming at 2 would find the same pipe again and never finish.
std::string Cell(std::string text) {
  for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
    text.replace(at, 1, "\\|");
  return text;
}

std::string ClassSection(std::string_view class_name) {
  const ui::TClassInfo& info = ui::GetClassInfo(class_name);
  // Created without an owner, so the unique_ptr alone deletes it. It has to live through the loop,
  // which reads the defaults from it.
  std::unique_ptr<ui::TComponent> object(info.Create(nullptr));
  std::string props, events;
  for (const ui::TPropInfo* p : info.Properties()) {
    const std::string name = "`" + p->name + "`";
    // Events go into a table of their own, which has no column for what an assignment does.
    if (p->kind == ui::TPropKind::pkEvent) {
      events +=
          "| " + name + " | " + Cell(TypeOf(*p)) + " | " + Cell(DefaultOf(*p, *object)) + " |\n";
      continue;
    }
    const std::string refresh = p->refresh.empty() ? "as the class library does" : p->refresh;
    props += "| " + name + " | " + Cell(TypeOf(*p)) + " | " + Cell(DefaultOf(*p, *object)) + " | " +
             Cell(refresh) + " |\n";
  }
  return "## `" + std::string(class_name) + "`\n\nDerived from `" + info.ParentName() +
         "`. Properties in the order a form stores them:\n\n"
         "| property | type | default | on assignment |\n|---|---|---|---|\n" +
         props + "\nEvents:\n\n| event | type | default |\n|---|---|---|\n" + events;
}

// The page is built from constant text and the registry alone, with no date or path of the run, so
// that --check can compare it with the stored page byte for byte.
std::string Page() {
  std::string page =
      "# Published properties and events\n\n"
      "<!-- Written by tools/propdoc from the class registry; edit the registration, not this "
      "page: build/tools/vantrel-propdoc docs/properties.md -->\n\n"
      "Every published property and event of the two controls and of the monitor's graphs, as "
      "the class registry holds them: the type, the default (the value after construction, as the "
      "text form of a form "
      "description writes it) and what assigning the property does to the picture. "
      "*Compared first* means that assigning the value already held does nothing at all; a "
      "*repaint requested* marks the control for a later repaint (`Invalidate`), while *drawn "
      "at once* composes the whole picture and shows it before the setter returns; a "
      "*layout recomputed* maps the values onto the control's size again first.\n";
  for (std::string_view c : kClasses) page += "\n" + ClassSection(c);
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool("vantrel-propdoc", kUsage, [&] {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
      std::printf("%s\n%s", kUsage, kHelp);
      return;
    }
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    // Two arguments are accepted only when the first is --check; in both forms the page is the
    // last argument.
    if (argc != 2 && !check) throw tools::EUsage("expected the page to write or check");
    const std::string path = argv[argc - 1];
    // Keeps an option from becoming a file name: "--check" without a page arrives here as the path
    // and is refused instead of being written.
    if (!check && (path.empty() || path[0] == '-'))
      throw tools::EUsage("'" + path + "' is no page to write");
    ui::RegisterStandardClasses();
    ctl::RegisterControls();
    mon::RegisterGraphClasses();
    const std::string page = Page();
    if (!check) return tools::WriteWholeFile(path, page);
    // Reads at most 1 MiB. A difference is thrown as a plain runtime_error, not EUsage, so RunTool
    // ends with exit code 1 and prints no usage.
    if (tools::ReadWholeFile(path, std::size_t{1} << 20) != page)
      throw std::runtime_error(path +
                               " differs from the registry's tables; write it anew with "
                               "build/tools/vantrel-propdoc " +
                               path);
  });
}
