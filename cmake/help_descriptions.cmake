# The programs' descriptions (docs/help/NAME.txt: --help, the manual pages and the Windows
# manual text are made from them) built into the platform as text, with the host the
# build is for (platform/program/help_descriptions.h). Included by platform/CMakeLists.txt
# after VIQ_HOST is known; a description changed reconfigures the build.
#
# The platform library holds all four descriptions, for the tests and viq-manual. Each
# program holds only its own (viq_own_help): its object defines both help calls, so the
# linker never takes the library's table into the program (a smaller program, and the
# browser's site lighter by the three descriptions each of its programs does not say).
set(help_sources ${CMAKE_SOURCE_DIR}/docs/help)
set(help_programs VIQCFG install viq-mkdist viq-loader)
set(VIQ_HELP_HOST ${VIQ_HOST})
set(help_all_entries "")
foreach(program ${help_programs})
  set(description ${help_sources}/${program}.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description})
  file(READ ${description} text)
  if(text MATCHES "\\)viq_help\"")
    message(FATAL_ERROR "${description} holds the end of its C++ text: )viq_help\"")
  endif()
  set(VIQ_HELP_ENTRIES "    {\"${program}\", R\"viq_help(${text})viq_help\"},\n")
  string(APPEND help_all_entries "${VIQ_HELP_ENTRIES}")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/help_descriptions.cpp.in
                 ${CMAKE_BINARY_DIR}/generated/help_description_${program}.cpp @ONLY)
endforeach()
set(VIQ_HELP_ENTRIES "${help_all_entries}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/help_descriptions.cpp.in
               ${CMAKE_BINARY_DIR}/generated/help_descriptions.cpp @ONLY)
target_sources(viq_platform PRIVATE ${CMAKE_BINARY_DIR}/generated/help_descriptions.cpp)

# `target`, the program `program` of docs/help/, holds its own description alone.
function(viq_own_help target program)
  set(own ${CMAKE_BINARY_DIR}/generated/help_description_${program}.cpp)
  if(NOT EXISTS ${own})
    message(FATAL_ERROR "no description docs/help/${program}.txt for ${target}")
  endif()
  target_sources(${target} PRIVATE ${own})
endfunction()
