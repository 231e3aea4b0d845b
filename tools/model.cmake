# The refined reading's model builder: draws faces with FreeType by the
# template family and writes a model file. Needs FreeType and the template
# builder's library (templates.cmake, included first).
if(NOT TARGET zerdali_template_builder)
  return()
endif()

add_library(zerdali_model_builder STATIC
  model/FaceRenderings.cpp
  model/FiguresReport.cpp
  model/HeldOutFigures.cpp
  model/ModelAssembly.cpp
  model/PageFigures.cpp
  model/StrokeWidth.cpp
)
target_link_libraries(zerdali_model_builder PUBLIC zerdali_template_builder zerdali_refined zerdali_layout)
zerdali_warnings(zerdali_model_builder)

add_executable(zerdali-model model/main.cpp)
target_link_libraries(zerdali-model PRIVATE zerdali_model_builder)
target_compile_definitions(zerdali-model PRIVATE ZERDALI_VERSION="${PROJECT_VERSION}")
zerdali_warnings(zerdali-model)
install(TARGETS zerdali-model COMPONENT model)

# Regenerating the committed model is an explicit step (a few minutes):
#   cmake --build <build> --target zerdali-model-faces
# It draws exactly the 36 faces below from Debian's font packages (and
# measures FreeSans and Lato with their obliques, left out of the model), writes
# assets/model/faces.zmodel, the refined figures into docs/accuracy.md and
# the held-out pages of three faces the tests read.
set(ZERDALI_MODEL_FACES
  truetype/liberation/LiberationSans-Regular.ttf truetype/liberation/LiberationSans-Bold.ttf
  truetype/liberation/LiberationSerif-Regular.ttf truetype/liberation/LiberationSerif-Bold.ttf
  truetype/liberation/LiberationMono-Regular.ttf truetype/liberation/LiberationMono-Bold.ttf
  truetype/dejavu/DejaVuSans.ttf truetype/dejavu/DejaVuSans-Bold.ttf
  truetype/dejavu/DejaVuSerif.ttf truetype/dejavu/DejaVuSerif-Bold.ttf
  opentype/urw-base35/NimbusSans-Regular.otf opentype/urw-base35/NimbusSans-Bold.otf
  opentype/urw-base35/NimbusRoman-Regular.otf opentype/urw-base35/NimbusRoman-Bold.otf
  opentype/urw-base35/NimbusMonoPS-Regular.otf opentype/urw-base35/NimbusMonoPS-Bold.otf
  truetype/freefont/FreeSerif.ttf truetype/freefont/FreeSerifBold.ttf
  truetype/crosextra/Carlito-Regular.ttf truetype/crosextra/Carlito-Bold.ttf
  truetype/open-sans/OpenSans-Regular.ttf truetype/open-sans/OpenSans-Bold.ttf
  # Their italics and obliques: an upright model reads a slanted I as a slash.
  truetype/liberation/LiberationSans-Italic.ttf truetype/liberation/LiberationSerif-Italic.ttf
  truetype/liberation/LiberationMono-Italic.ttf truetype/liberation/LiberationSerif-BoldItalic.ttf
  truetype/dejavu/DejaVuSans-Oblique.ttf truetype/dejavu/DejaVuSans-BoldOblique.ttf
  truetype/dejavu/DejaVuSerif-Italic.ttf
  opentype/urw-base35/NimbusSans-Italic.otf opentype/urw-base35/NimbusRoman-Italic.otf
  opentype/urw-base35/NimbusRoman-BoldItalic.otf opentype/urw-base35/NimbusMonoPS-Italic.otf
  truetype/freefont/FreeSerifItalic.ttf truetype/crosextra/Carlito-Italic.ttf
  truetype/open-sans/OpenSans-Italic.ttf)
set(ZERDALI_FONT_ROOT /usr/share/fonts CACHE PATH "where the model faces' font packages install their files")
# Two faces outside the model, only measured: the report's "faces outside
# the model".
set(ZERDALI_OUTSIDE_FACES truetype/freefont/FreeSans.ttf truetype/lato/Lato-Regular.ttf
  truetype/freefont/FreeSansOblique.ttf truetype/lato/Lato-Italic.ttf)
set(model_font_arguments)
set(model_fonts_found TRUE)
# Model faces are drawn into the model; outside faces only measured against it.
foreach(face IN LISTS ZERDALI_MODEL_FACES ZERDALI_OUTSIDE_FACES)
  if(NOT EXISTS ${ZERDALI_FONT_ROOT}/${face})
    set(model_fonts_found FALSE)
  endif()
  if(face IN_LIST ZERDALI_OUTSIDE_FACES)
    list(APPEND model_font_arguments --measure ${ZERDALI_FONT_ROOT}/${face})
  else()
    list(APPEND model_font_arguments --font ${ZERDALI_FONT_ROOT}/${face})
  endif()
endforeach()
if(model_fonts_found)
  add_custom_target(zerdali-model-faces
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/model-pages
    COMMAND nice -n 10 $<TARGET_FILE:zerdali-model> ${model_font_arguments}
            --leave-one-out --out ${PROJECT_SOURCE_DIR}/assets/model/faces.zmodel
            --report ${PROJECT_SOURCE_DIR}/docs/accuracy.md
            --pages ${CMAKE_CURRENT_BINARY_DIR}/model-pages
    COMMAND ${CMAKE_COMMAND} -E copy
            ${CMAKE_CURRENT_BINARY_DIR}/model-pages/dejavu-sans-bold-36.bmp
            ${CMAKE_CURRENT_BINARY_DIR}/model-pages/dejavu-sans-bold-36.txt
            ${CMAKE_CURRENT_BINARY_DIR}/model-pages/liberation-serif-56.bmp
            ${CMAKE_CURRENT_BINARY_DIR}/model-pages/liberation-serif-56.txt
            ${CMAKE_CURRENT_BINARY_DIR}/model-pages/nimbus-mono-ps-72.bmp
            ${CMAKE_CURRENT_BINARY_DIR}/model-pages/nimbus-mono-ps-72.txt
            ${PROJECT_SOURCE_DIR}/tests/data/refined
    VERBATIM USES_TERMINAL)
else()
  message(STATUS "Not every model face is installed: zerdali-model-faces is not available")
endif()
