// The resources compiled into the demonstration: its form description and its icon.
#pragma once

#include <cstdint>
#include <span>

// The binary form stream of Form1 ("TPF0"), made at build time from demo/Form1.txt.
std::span<const std::uint8_t> Form1Resource();
// The application icon "MAINICON": an ICO file with one 32 x 32, 16-colour image.
std::span<const std::uint8_t> MainIconResource();
