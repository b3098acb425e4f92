// Includes the one header the build names: the include checks compile this with the include
// paths of one target and expect it to compile, or not.
#include VANTREL_PROBE_HEADER
