# The refined read against the exact read on the full pages.
zerdali_bench(refined_bench refined_bench.cpp OWN_MAIN LIBS zerdali_refined)
