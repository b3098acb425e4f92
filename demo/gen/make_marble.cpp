// Writes the demonstration's tile picture: marble out.bmp
#include <cstdio>

#include "Marble.h"

// Saves the generated tile, replacing the contents of an existing file.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: marble out.bmp\n");
    return 2;
  }
  const auto bmp = demo_gen::MarbleTileBmp();
  // Binary mode matters: the grey palette holds the byte 10, which text mode may expand.
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr || std::fwrite(bmp.data(), 1, bmp.size(), f) != bmp.size() ||
      std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
