# The API reference: Doxygen's HTML of the public headers' /// comments, with the guide
# (docs/guide.md) as its first page, in build/docs/api. `cmake --build build --target docs`
# makes it and fails on any warning of Doxygen's (an undocumented public member among them);
# the install takes it into share/doc/vantrel/api when it was made.
find_package(Doxygen)
if(NOT DOXYGEN_FOUND)
  message(STATUS "doxygen not found: no docs target (Debian: apt-get install doxygen)")
  return()
endif()

set(VANTREL_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
get_property(headers GLOBAL PROPERTY VANTREL_PUBLIC_HEADERS)
get_property(roots GLOBAL PROPERTY VANTREL_INCLUDE_ROOTS)
list(JOIN headers " " VANTREL_DOCS_INPUT)
string(APPEND VANTREL_DOCS_INPUT " ${PROJECT_SOURCE_DIR}/docs/guide.md"
              " ${PROJECT_SOURCE_DIR}/docs/properties.md")
list(JOIN roots " " VANTREL_DOCS_ROOTS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Doxyfile.in ${VANTREL_DOCS_DIR}/Doxyfile @ONLY)

add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VANTREL_DOCS_DIR}/api
  COMMAND Doxygen::doxygen ${VANTREL_DOCS_DIR}/Doxyfile
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-doc-warnings.sh ${VANTREL_DOCS_DIR}/warnings.log
          "${roots}"
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "API reference (Doxygen) in ${VANTREL_DOCS_DIR}/api"
  VERBATIM)
