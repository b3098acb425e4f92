# The numbers of this system are defined in 80-bit extended precision (64-bit significand):
# refuse to build where long double is anything else.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, \"\");
int main() { return 0; }" VANTREL_HAS_X87_EXTENDED)
if(NOT VANTREL_HAS_X87_EXTENDED)
  message(FATAL_ERROR
    "This project needs long double to be the 80-bit extended type with a 64-bit significand "
    "(x86-64 with GCC or Clang). The current compiler and target do not provide it.")
endif()
if(CMAKE_CXX_FLAGS MATCHES "fast-math")
  message(FATAL_ERROR "-ffast-math changes results that must be exact; remove it from CMAKE_CXX_FLAGS.")
endif()
