// Writes the application icon: icon out.ico
#include <cstdio>

#include "Icon.h"

// Saves the generated icon bytes, returning 2 for wrong usage and 1 for file errors.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon out.ico\n");
    return 2;
  }
  const auto ico = demo_gen::IconFile();
  std::FILE* f = std::fopen(argv[1], "wb");
  // Closing flushes buffered bytes, so a full disk may show only there.
  if (f == nullptr || std::fwrite(ico.data(), 1, ico.size(), f) != ico.size() ||
      std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
