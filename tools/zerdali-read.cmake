# The headless batch reader: the window's read operation without a window.
include(GNUInstallDirs)

# Everything but the entry, as a library the tests link too.
add_library(zerdali_reader STATIC
  zerdali-read-json.cpp
  reader/Annotation.cpp
  reader/Confidence.cpp
  reader/FileReading.cpp
  reader/Hocr.cpp
  reader/PageLoad.cpp
  reader/PageReading.cpp
  reader/ReaderOptions.cpp
  reader/TemplateFolder.cpp
  reader/TerminalProgress.cpp
  reader/Workers.cpp
)
target_link_libraries(zerdali_reader PUBLIC zerdali_recognition zerdali_bmp_writer)
target_include_directories(zerdali_reader PUBLIC ${PROJECT_SOURCE_DIR})
zerdali_warnings(zerdali_reader)

add_executable(zerdali-read zerdali-read.cpp)
target_link_libraries(zerdali-read PRIVATE zerdali_reader)

# The installed templates, relative to the installed binaries so that the
# whole tree can move: the reader resolves it against its own folder.
file(RELATIVE_PATH ZERDALI_INSTALLED_TEMPLATES
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zerdali/templates)
target_compile_definitions(zerdali_reader PRIVATE ZERDALI_INSTALLED_TEMPLATES="${ZERDALI_INSTALLED_TEMPLATES}")
target_compile_definitions(zerdali-read PRIVATE ZERDALI_VERSION="${PROJECT_VERSION}")
# Kept on the target for the tests that rebuild an install tree.
set_target_properties(zerdali-read PROPERTIES ZERDALI_INSTALLED_TEMPLATES "${ZERDALI_INSTALLED_TEMPLATES}")
zerdali_warnings(zerdali-read)
install(TARGETS zerdali-read)
