# The Python module's read of a page against the reader's own, in one run.
# It embeds the interpreter, so it needs Python's embedding library too.
if(ZERDALI_BUILD_PYTHON)
  find_package(Python3 COMPONENTS Development.Embed)
  if(TARGET Python3::Python)
    zerdali_bench(python_bench python_bench.cpp OWN_MAIN LIBS zerdali_reader pybind11::embed Python3::Python)
    target_compile_definitions(python_bench PRIVATE ZERDALI_PYTHON_DIR="${PROJECT_BINARY_DIR}/python")
    add_dependencies(python_bench _zerdali)
  endif()
endif()
