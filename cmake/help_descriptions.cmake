# The programs' descriptions (docs/help/NAME.txt: --help, the manual pages and the Windows
# manual text are made from them) built into the platform as text, with the host the
# build is for (platform/program/help_descriptions.h). Included by platform/CMakeLists.txt
# after VIQ_HOST is known; a description changed reconfigures the build.
set(help_sources ${CMAKE_SOURCE_DIR}/docs/help)
set(VIQ_HELP_ENTRIES "")
foreach(program VIQCFG install viq-mkdist viq-loader)
  set(description ${help_sources}/${program}.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description})
  file(READ ${description} text)
  if(text MATCHES "\\)viq_help\"")
    message(FATAL_ERROR "${description} holds the end of its C++ text: )viq_help\"")
  endif()
  string(APPEND VIQ_HELP_ENTRIES "    {\"${program}\", R\"viq_help(${text})viq_help\"},\n")
endforeach()
set(VIQ_HELP_HOST ${VIQ_HOST})
configure_file(${CMAKE_SOURCE_DIR}/cmake/help_descriptions.cpp.in
               ${CMAKE_BINARY_DIR}/generated/help_descriptions.cpp @ONLY)
target_sources(viq_platform PRIVATE ${CMAKE_BINARY_DIR}/generated/help_descriptions.cpp)
