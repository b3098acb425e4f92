# Each layer is one folder with its headers beside its sources. Its headers are included as
# "<prefix>/Name.h" (for example "ui/graphics/Canvas.h"), through an include root of the layer's
# own in the build tree that holds only that prefix: a target sees the headers of its own layer
# and of the layers it links, and the compiler refuses an include that runs back up.
# PRIVATE_HEADERS are the layer's own: its sources see them, but the root that the layers above
# and other programs see holds only the other headers, and <target>_internals gives the rest to
# the layer's tests alone. With NO_INSTALL (a library that only the project's own programs use)
# the headers are not installed.
function(vantrel_layer_headers target folder prefix)
  cmake_parse_arguments(arg "NO_INSTALL" "" "PRIVATE_HEADERS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE_RECURSE ${root}/${prefix})
  if(arg_PRIVATE_HEADERS)
    # One link for each public header, made anew at each configure.
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.h)
    list(REMOVE_ITEM headers ${arg_PRIVATE_HEADERS})
    file(MAKE_DIRECTORY ${root}/${prefix})
    foreach(h IN LISTS headers)
      file(CREATE_LINK ${folder}/${h} ${root}/${prefix}/${h} SYMBOLIC)
    endforeach()
    set(internal ${CMAKE_BINARY_DIR}/include-internal/${target})
    get_filename_component(internal_parent ${internal}/${prefix} DIRECTORY)
    file(MAKE_DIRECTORY ${internal_parent})
    file(REMOVE_RECURSE ${internal}/${prefix})
    file(CREATE_LINK ${folder} ${internal}/${prefix} SYMBOLIC)
    target_include_directories(${target} PRIVATE ${internal})
    add_library(${target}_internals INTERFACE)
    target_include_directories(${target}_internals INTERFACE ${internal})
    target_link_libraries(${target}_internals INTERFACE ${target})
  else()
    file(CREATE_LINK ${folder} ${root}/${prefix} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(arg_NO_INSTALL)
    return()
  endif()
  # The public headers as a consumer includes them, for the API reference (cmake/Docs.cmake).
  file(GLOB public RELATIVE ${folder} ${folder}/*.h)
  if(arg_PRIVATE_HEADERS)
    list(REMOVE_ITEM public ${arg_PRIVATE_HEADERS})
  endif()
  list(TRANSFORM public PREPEND ${root}/${prefix}/)
  set_property(GLOBAL APPEND PROPERTY VANTREL_PUBLIC_HEADERS ${public})
  set_property(GLOBAL APPEND PROPERTY VANTREL_INCLUDE_ROOTS ${root})
  set(excludes)
  foreach(h IN LISTS arg_PRIVATE_HEADERS)
    list(APPEND excludes PATTERN ${h} EXCLUDE)
  endforeach()
  install(DIRECTORY ${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${prefix}
          COMPONENT development FILES_MATCHING PATTERN "*.h" ${excludes})
endfunction()

# A static library of one folder's sources, named Vantrel::<export name> in the package.
function(vantrel_layer target folder prefix output_name)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PRIVATE vantrel_warnings)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name}
                                             POSITION_INDEPENDENT_CODE ON)
  vantrel_layer_headers(${target} ${folder} ${prefix} ${ARGN})
endfunction()
