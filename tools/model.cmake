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
  model/ModelScale.cpp
  model/Thinning.cpp
)
target_link_libraries(zerdali_model_builder PUBLIC zerdali_template_builder zerdali_refined)
zerdali_warnings(zerdali_model_builder)

add_executable(zerdali-model model/main.cpp)
target_link_libraries(zerdali-model PRIVATE zerdali_model_builder)
zerdali_warnings(zerdali-model)
install(TARGETS zerdali-model)
