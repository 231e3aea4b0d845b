# The refined reading's labeling and page stage per mark, paragraph to dense pages.
zerdali_bench(layout_bench layout_bench.cpp OWN_MAIN LIBS zerdali_reader)
# The default reading's steps on a grey scan beside its clean page.
zerdali_bench(scan_steps_bench scan_steps_bench.cpp OWN_MAIN LIBS zerdali_reading)
