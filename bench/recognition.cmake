# The whole read, the segmentation and the loader on the benchmark set,
# against the same pipeline built on OpenCV when it is installed.
zerdali_bench(recognition_bench recognition_bench.cpp OWN_MAIN LIBS zerdali_recognition)

find_package(OpenCV QUIET COMPONENTS core imgproc imgcodecs)
if(OpenCV_FOUND)
  target_sources(recognition_bench PRIVATE OpenCvPeer.cpp)
  target_link_libraries(recognition_bench PRIVATE opencv_core opencv_imgproc opencv_imgcodecs)
  target_compile_definitions(recognition_bench PRIVATE ZERDALI_OPENCV_PEER)
else()
  message(STATUS "OpenCV not found: recognition_bench runs without its OpenCV peer")
endif()
