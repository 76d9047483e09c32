# What all of our own code is compiled with.
add_library(house_rules INTERFACE)
target_include_directories(house_rules INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
target_compile_options(house_rules INTERFACE
  -Wall -Wextra -Werror -Wno-missing-field-initializers -fno-rtti)
# When it optimises, GCC 12 raises these on sound uses of std::string and std::optional.
set(false_alarms -Wno-dangling-pointer -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
  -Wno-array-bounds -Wno-maybe-uninitialized)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND NOT ZELT_SANITIZE)
  target_compile_options(house_rules INTERFACE ${false_alarms})
endif()

# add_layer(<folder> [USES <layers below>]): a library of all sources in the folder.
# Those under freestanding/ go into the firmware images only.
function(add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" USES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/freestanding/")
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_compile_options(${name} PRIVATE -fno-exceptions)
  target_link_libraries(${name} PUBLIC house_rules ${layer_USES})
  if(NOT sources)
    file(CONFIGURE OUTPUT empty_layer.cpp CONTENT "")
    target_sources(${name} PRIVATE ${PROJECT_BINARY_DIR}/empty_layer.cpp)
  endif()
endfunction()
