# corvane_embed(<target> <symbol> <file> [OPTIONAL])
#
# Links the bytes of a file, which may be the output of a custom command, into a target. C++ reads
# them after CORVANE_EMBEDDED(<symbol>) of "base/embedded.h". With OPTIONAL, a file that does not
# exist is embedded as no bytes.
function(corvane_embed target symbol file)
  cmake_parse_arguments(PARSE_ARGV 3 arg "OPTIONAL" "" "")
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${symbol}.s")
  set(content "")
  if(NOT arg_OPTIONAL OR EXISTS "${file}")
    set(content ".incbin \"${file}\"")
    set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${file}")
  endif()
  file(CONFIGURE OUTPUT "${source}" @ONLY CONTENT [[
.section .rodata
.balign 16
.globl corvane_@symbol@_begin, corvane_@symbol@_end
corvane_@symbol@_begin:
@content@
corvane_@symbol@_end:
.section .note.GNU-stack, "", %progbits
]])
  target_sources(${target} PRIVATE "${source}")
endfunction()
