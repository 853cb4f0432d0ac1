# What the Windows build adds to its programs and their zip (scripts/build_windows.sh packs
# it): the resources of each .exe (its icon, its version information, its manifest), made
# with the resource compiler from the project's one version, and the files beside the
# programs (README.txt, COPYRIGHT.txt, the manuals and the users' pages of docs/ as text,
# pictures of VIQCFG as the Windows build draws it). Included by the top CMakeLists.txt on Windows only.
set(windows_made ${CMAKE_BINARY_DIR}/windows)
set(windows_sources ${CMAKE_SOURCE_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${windows_made}/manual ${windows_made}/pictures ${windows_made}/tour)

# A program of the build is run at build time under the cross build's emulator (Wine).
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "The Windows build draws its icon and pictures with its own programs: "
                      "it needs CMAKE_CROSSCOMPILING_EMULATOR (Wine) to run them")
endif()

# The icon, drawn by the configuration program's toolkit (the Debian package's icon).
add_executable(viq-make-icon ${CMAKE_SOURCE_DIR}/packaging/make_icon.cpp)
target_link_libraries(viq-make-icon PRIVATE viq_ui)
set_target_properties(viq-make-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${windows_made})
set(windows_icon ${windows_made}/viq.ico)
add_custom_command(
  OUTPUT ${windows_icon}
  COMMAND viq-make-icon viq.ico
  WORKING_DIRECTORY ${windows_made}
  DEPENDS viq-make-icon
  COMMENT "Drawing the programs' icon"
  VERBATIM)
add_custom_target(viq_windows_icon DEPENDS ${windows_icon})

# viq_windows_program(TARGET FILE DESCRIPTION [PER_MONITOR_DPI]): TARGET (the program
# FILE.EXE of the zip) gets the icon, its version information and its manifest. A
# windowed program that draws its own pixels declares PER_MONITOR_DPI: Windows then
# neither blurs its window by stretching it nor gives it a scale it did not choose.
function(viq_windows_program target file description)
  cmake_parse_arguments(PARSE_ARGV 3 program "PER_MONITOR_DPI" "" "")
  set(VIQ_PROGRAM_FILE ${file})
  set(VIQ_PROGRAM_DESCRIPTION ${description})
  set(VIQ_PROGRAM_ICON ${windows_icon})
  set(VIQ_PROGRAM_MANIFEST ${windows_made}/${file}.manifest)
  set(VIQ_PROGRAM_DPI "")
  if(program_PER_MONITOR_DPI)
    set(VIQ_PROGRAM_DPI
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>
      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>")
  endif()
  configure_file(${windows_sources}/program.manifest.in ${VIQ_PROGRAM_MANIFEST} @ONLY)
  configure_file(${windows_sources}/program.rc.in ${windows_made}/${file}.rc @ONLY)
  target_sources(${target} PRIVATE ${windows_made}/${file}.rc)
  # The resource compiler's inputs made at build time or configured: the .rc names them.
  get_target_property(directory ${target} SOURCE_DIR)
  set_source_files_properties(${windows_made}/${file}.rc DIRECTORY ${directory} PROPERTIES
                              OBJECT_DEPENDS "${windows_icon};${VIQ_PROGRAM_MANIFEST}")
  add_dependencies(${target} viq_windows_icon)
endfunction()

viq_windows_program(VIQCFG VIQCFG "VIQ configuration program" PER_MONITOR_DPI)
viq_windows_program(viq_install_program INSTALL "VIQ installer")
viq_windows_program(viq-mkdist VIQ-MKDIST "Stand-in distribution of the VIQ file manager")
viq_windows_program(viq-loader VIQ-LOADER "Stand-in loader of the VIQ file manager")

# The files beside the programs in the zip, text with CR LF as Windows' own tools show it.
configure_file(${windows_sources}/README.txt.in ${windows_made}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${windows_made}/COPYRIGHT.txt @ONLY
               NEWLINE_STYLE CRLF)

# The pages of docs/ for users, as text with CR LF, in the zip's docs\ (README.txt names
# them).
set(VIQ_WINDOWS_USER_PAGES dos-drives dos-names environment failures file-manager-reads
    input-scripts installer list-safety mends reinstalling windows)
file(MAKE_DIRECTORY ${windows_made}/docs)
foreach(page ${VIQ_WINDOWS_USER_PAGES})
  set(source ${CMAKE_SOURCE_DIR}/docs/${page}.md)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${windows_made}/docs/${page}.txt "${text}")
endforeach()

# The manuals as plain text in Windows' own words, made from the programs' descriptions
# (docs/help/) by viq-manual under Wine, named after the programs in the zip, lines
# ended by CR LF.
set(manual_texts "")
foreach(program_and_file VIQCFG:VIQCFG install:INSTALL viq-mkdist:VIQ-MKDIST
                         viq-loader:VIQ-LOADER)
  string(REPLACE ":" ";" program_and_file ${program_and_file})
  list(GET program_and_file 0 program)
  list(GET program_and_file 1 file)
  add_custom_command(
    OUTPUT ${windows_made}/manual/${file}.txt
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:viq-manual> text ${program} ${file}.lf
    COMMAND sh -c "sed 's/$/\\r/' '${file}.lf' > '${file}.txt' && rm '${file}.lf'"
    WORKING_DIRECTORY ${windows_made}/manual
    DEPENDS viq-manual ${CMAKE_SOURCE_DIR}/docs/help/${program}.txt
    COMMENT "Making the manual text ${file}.txt"
    VERBATIM)
  list(APPEND manual_texts ${windows_made}/manual/${file}.txt)
endforeach()

# Pictures of VIQCFG as the Windows build draws it: the short tour of scripts/tour.txt,
# played headless by VIQCFG.EXE on a stand-in distribution that VIQ-MKDIST.EXE writes and
# INSTALL.EXE installs (as run.sh does on Linux: into C:\VIQ, the archive directory
# C:\ARCHIVE holding stand-ins of four archivers, no default viewer).
set(tour ${windows_made}/tour)
file(READ ${CMAKE_SOURCE_DIR}/scripts/tour.txt tour_script)
string(REPLACE "@TOUR@/" "" tour_script "${tour_script}")
file(WRITE ${tour}/tour.txt "${tour_script}")
file(WRITE ${tour}/answers.txt "C:\\VIQ\nC:\\ARCHIVE\n\n")
set(archivers "")
foreach(archiver ARJ.EXE PKZIP.EXE PKUNZIP.EXE LHA.EXE)
  list(APPEND archivers COMMAND ${CMAKE_COMMAND} -E echo "stand-in archiver" > c/ARCHIVE/${archiver})
endforeach()
set(pictures 01-menu:menu 02-columns:columns-dialog 05-associations:association-editor
             08-key-help:key-help 09-archivers:archiver-editor)
set(picture_files "")
set(copy_pictures "")
foreach(shot_and_name ${pictures})
  string(REPLACE ":" ";" shot_and_name ${shot_and_name})
  list(GET shot_and_name 0 shot)
  list(GET shot_and_name 1 name)
  list(APPEND picture_files ${windows_made}/pictures/${name}.png)
  list(APPEND copy_pictures COMMAND ${CMAKE_COMMAND} -E copy ${shot}.png
       ${windows_made}/pictures/${name}.png)
endforeach()
add_custom_command(
  OUTPUT ${picture_files}
  COMMAND ${CMAKE_COMMAND} -E rm -rf c dist
  COMMAND ${CMAKE_COMMAND} -E make_directory c/ARCHIVE
  ${archivers}
  COMMAND viq-mkdist dist
  COMMAND sh -c "cd dist && VIQ_DRIVE_C=../c VIQ_DRIVE_D=. \"$@\" <../answers.txt >../install.log"
          install ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:viq_install_program>
  COMMAND ${CMAKE_COMMAND} -E env VIQ_DRIVE_C=c VIQ_VIDEO=headless VIQ_SCRIPT=tour.txt
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:VIQCFG> "C:\\VIQ\\"
  ${copy_pictures}
  WORKING_DIRECTORY ${tour}
  DEPENDS viq-mkdist viq_install_program VIQCFG ${tour}/tour.txt ${tour}/answers.txt
  COMMENT "Drawing the pictures of VIQCFG under Windows"
  VERBATIM)

add_custom_target(viq_windows_package ALL DEPENDS ${manual_texts} ${picture_files})
