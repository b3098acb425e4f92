// The built-in layouts, carried by the program as text (MonitorForm.txt, InputForm.txt); the
// build embeds them.
#pragma once

#include <cstdint>
#include <span>

// The /proc strip: processor, memory, network in and out, disk, load.
std::span<const std::uint8_t> MonitorFormText();
// The strip for a stream: a graph for each of the first four columns.
std::span<const std::uint8_t> InputFormText();
