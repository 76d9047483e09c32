# Debian's own interpreter, which sees the packaged modules.
set(PYTHON /usr/bin/python3 CACHE FILEPATH "Runs the tools")

# add_tool_step(<script in tools/> OUTPUT <files> ARGS <arguments> [DEPENDS <inputs>])
function(add_tool_step script)
  cmake_parse_arguments(PARSE_ARGV 1 step "" "" "OUTPUT;ARGS;DEPENDS")
  set(tools ${PROJECT_SOURCE_DIR}/tools)
  file(GLOB modules ${tools}/*.py)
  add_custom_command(OUTPUT ${step_OUTPUT}
    COMMAND ${PYTHON} ${tools}/${script} ${step_ARGS}
    DEPENDS ${modules} ${step_DEPENDS}
    VERBATIM)
endfunction()

# embed_file(<target> <function> <header> <file>): defines `ByteView function()`, which the header
# declares, as the file's bytes on a 16-byte boundary. The file must be made in the target's own
# directory, or by a target that it depends on.
function(embed_file target function header file)
  string(MAKE_C_IDENTIFIER "embedded_${function}" symbol)
  set(source ${PROJECT_BINARY_DIR}/embedded/${symbol}.cpp)
  if(CMAKE_CROSSCOMPILING)
    set(section [[.rdata, \"dr\"]])
  else()
    set(section .rodata)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embedded_file.cpp.in ${source} @ONLY)
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(${target} PRIVATE ${source})
endfunction()
