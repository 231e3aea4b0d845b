# The template and sample renderer (its BMP writer lives in platform/). It
# needs FreeType and is left out without it, so the normal build never
# needs a font.

find_package(Freetype)
if(NOT Freetype_FOUND)
  message(STATUS "FreeType not found: zerdali-render is not built")
  return()
endif()

add_executable(zerdali-render render/main.cpp render/MonoFont.cpp)
target_link_libraries(zerdali-render PRIVATE zerdali_bmp_writer Freetype::Freetype)
zerdali_warnings(zerdali-render)

# Regenerating the committed sample pages is an explicit step (the templates
# come from the template builder, templates.cmake):
#   cmake --build <build> --target zerdali-samples
# then review the diff (and the samples' .txt against their .source.txt).
find_file(ZERDALI_TEMPLATE_FONT LiberationSans-Regular.ttf
  PATH_SUFFIXES share/fonts/truetype/liberation fonts/truetype/liberation truetype/liberation
  DOC "Liberation Sans Regular, the font of the templates and samples")
if(ZERDALI_TEMPLATE_FONT)
  set(samples ${PROJECT_SOURCE_DIR}/samples)
  add_custom_target(zerdali-samples
    COMMAND zerdali-render page --font ${ZERDALI_TEMPLATE_FONT} --pixel-size 48 --width 400 --height 100
            ${samples}/word.source.txt ${samples}/word.bmp
    COMMAND zerdali-render page --font ${ZERDALI_TEMPLATE_FONT} --pixel-size 48 --width 800 --height 440
            --line-pitch 64 ${samples}/paragraph.source.txt ${samples}/paragraph.bmp
    COMMAND zerdali-render page --font ${ZERDALI_TEMPLATE_FONT} --pixel-size 32 --width 2000 --height 2000
            --line-pitch 90 ${samples}/full-page.source.txt ${samples}/full-page.bmp
    VERBATIM)
endif()
