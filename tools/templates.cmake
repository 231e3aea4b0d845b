# The template builder: renders the letter family with FreeType, searches
# for the 26 templates and reports their held-out accuracy. Needs FreeType;
# left out without it.
find_package(Freetype)
if(NOT Freetype_FOUND)
  message(STATUS "FreeType not found: the template builder is not built")
  return()
endif()

add_library(zerdali_template_builder STATIC
  templates/Builder.cpp
  templates/Evaluation.cpp
  templates/Family.cpp
  templates/GlyphFeatures.cpp
  templates/GlyphRenderer.cpp
  templates/HeldOutPages.cpp
  templates/Renderings.cpp
  templates/Report.cpp
  templates/ReportSection.cpp
  templates/LocalSearch.cpp
  templates/Prototypes.cpp
  templates/Search.cpp
  templates/SearchObjective.cpp
  templates/TemplateAscent.cpp
)
target_include_directories(zerdali_template_builder PUBLIC ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(zerdali_template_builder PUBLIC zerdali_recognition zerdali_bmp_writer Freetype::Freetype
  Threads::Threads)
zerdali_warnings(zerdali_template_builder)

add_executable(zerdali-template-builder templates/main.cpp)
target_link_libraries(zerdali-template-builder PRIVATE zerdali_template_builder)
zerdali_warnings(zerdali-template-builder)

# Regenerating the committed templates, the report and the held-out pages is
# an explicit step (the search takes minutes); review the diff afterwards.
# The search also starts from the committed set, so a regeneration never
# reads the training renderings worse than what it replaces:
#   cmake --build <build> --target zerdali-templates
#   cmake --build <build> --target zerdali-accuracy-report
find_file(ZERDALI_BUILDER_FONT LiberationSans-Regular.ttf
  PATH_SUFFIXES share/fonts/truetype/liberation fonts/truetype/liberation truetype/liberation
  DOC "Liberation Sans Regular, the face the templates are chosen for")
find_file(ZERDALI_BUILDER_BOLD_FONT LiberationSans-Bold.ttf
  PATH_SUFFIXES share/fonts/truetype/liberation fonts/truetype/liberation truetype/liberation)
find_file(ZERDALI_BUILDER_DEJAVU_FONT DejaVuSans.ttf
  PATH_SUFFIXES share/fonts/truetype/dejavu fonts/truetype/dejavu truetype/dejavu)
if(ZERDALI_BUILDER_FONT)
  add_custom_target(zerdali-templates
    COMMAND nice -n 10 $<TARGET_FILE:zerdali-template-builder> search --font ${ZERDALI_BUILDER_FONT}
            --start ${PROJECT_SOURCE_DIR}/assets/templates ${PROJECT_SOURCE_DIR}/assets/templates
    VERBATIM USES_TERMINAL)
  add_custom_target(zerdali-accuracy-report
    COMMAND $<TARGET_FILE:zerdali-template-builder> report --font ${ZERDALI_BUILDER_FONT}
            --templates ${PROJECT_SOURCE_DIR}/assets/templates
            --robust-font "DejaVu Sans=${ZERDALI_BUILDER_DEJAVU_FONT}"
            --robust-font "Liberation Sans Bold=${ZERDALI_BUILDER_BOLD_FONT}"
            --pages ${PROJECT_SOURCE_DIR}/tests/data/heldout
            --out ${PROJECT_SOURCE_DIR}/docs/accuracy.md
    VERBATIM USES_TERMINAL)
endif()
