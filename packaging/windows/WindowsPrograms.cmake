# The Windows programs (scripts/windows), from the sources of the program `twinstalks`:
#   TwinStalks.exe         the game in a window, without a console window
#   twinstalks-driver.exe  the same program for the console: --headless, --autoplay, --version
# Both are whole (the C and C++ runtimes and every library linked in), with the icon and the
# version information in their resources. TWINSTALKS_ICON_PNG_DIR is a folder of the icon's
# PNGs (twinstalks-16.png ... twinstalks-256.png) made by a native build.
set(TWINSTALKS_ICON_PNG_DIR "" CACHE PATH "the icon's PNGs, from a native build (build/icons)")
if(NOT EXISTS "${TWINSTALKS_ICON_PNG_DIR}/twinstalks-256.png")
  message(FATAL_ERROR "TWINSTALKS_ICON_PNG_DIR (${TWINSTALKS_ICON_PNG_DIR}) holds no twinstalks-256.png: "
                      "a native build makes it (build/icons)")
endif()

enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(icon_sizes 16 32 48 64 128 256)
set(icon_pngs)
foreach(size ${icon_sizes})
  list(APPEND icon_pngs "${TWINSTALKS_ICON_PNG_DIR}/twinstalks-${size}.png")
endforeach()
set(windows_icon "${CMAKE_CURRENT_BINARY_DIR}/twinstalks.ico")
add_custom_command(
  OUTPUT "${windows_icon}"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py" "${windows_icon}" ${icon_pngs}
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py" ${icon_pngs}
  COMMENT "Making the Windows icon"
  VERBATIM)
add_custom_target(twinstalks_windows_icon DEPENDS "${windows_icon}")

set(TWINSTALKS_ICON_FILE "${windows_icon}")
configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/twinstalks.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/twinstalks.rc" @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/twinstalks.rc" PROPERTIES OBJECT_DEPENDS "${windows_icon}")

get_target_property(program_sources twinstalks SOURCES)
add_executable(twinstalks-driver ${program_sources})
target_link_libraries(twinstalks-driver PRIVATE twinstalks_driver game twinstalks_desktop_host)
get_target_property(program_definitions twinstalks COMPILE_DEFINITIONS)
target_compile_definitions(twinstalks-driver PRIVATE ${program_definitions})
set_target_properties(twinstalks-driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
set_target_properties(twinstalks PROPERTIES OUTPUT_NAME TwinStalks WIN32_EXECUTABLE ON)
foreach(program twinstalks twinstalks-driver)
  target_sources(${program} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/twinstalks.rc")
  add_dependencies(${program} twinstalks_windows_icon)
  target_link_options(${program} PRIVATE -static -static-libgcc -static-libstdc++)
  # SHGetKnownFolderPath (the store's folder), ShellExecute (web pages)
  target_link_libraries(${program} PRIVATE shell32 ole32)
endforeach()
