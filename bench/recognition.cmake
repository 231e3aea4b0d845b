# The whole read and template loading against the memory floor.
zerdali_bench(recognition_bench recognition_bench.cpp LIBS zerdali_recognition)
