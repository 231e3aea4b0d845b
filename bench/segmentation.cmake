# Steps 1 to 13 of a read against the memory floor, and the sort alone.
zerdali_bench(segmentation_bench segmentation_bench.cpp LIBS zerdali_segmentation)
