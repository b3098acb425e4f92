// The fixed bitmap font that pixel tests give the default family, so that their pictures do
// not move with a scalable font's hinting.
#pragma once

namespace surface_test {

inline constexpr char kFixedFont[] = "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz";

}  // namespace surface_test
