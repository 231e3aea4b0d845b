# Large pages of every format for the memory and time runs of the reader as
# a user starts it (bench/large-pages/run.py); nothing links the benchmark
# library, the runs are whole processes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LEPTONICA REQUIRED IMPORTED_TARGET lept)
add_executable(zerdali-large-page large-pages/LargePageWriter.cpp)
target_link_libraries(zerdali-large-page PRIVATE PkgConfig::LEPTONICA)
target_compile_definitions(zerdali-large-page PRIVATE ZERDALI_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
zerdali_warnings(zerdali-large-page)
