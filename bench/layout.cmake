# The refined reading's labeling and page stage per mark, paragraph to dense pages.
zerdali_bench(layout_bench layout_bench.cpp OWN_MAIN LIBS zerdali_reader)
