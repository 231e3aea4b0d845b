# The headless batch reader: the window's read operation without a window.
add_executable(zerdali-read zerdali-read.cpp zerdali-read-json.cpp)
target_link_libraries(zerdali-read PRIVATE zerdali_recognition)
target_include_directories(zerdali-read PRIVATE ${PROJECT_SOURCE_DIR})
zerdali_warnings(zerdali-read)
install(TARGETS zerdali-read)
