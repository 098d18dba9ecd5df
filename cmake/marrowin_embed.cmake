# marrowin_embed_files(<output.S> <symbol> <file> [<symbol> <file> ...]):
# writes an assembly source that places each file's bytes in read-only data
# between the symbols `<symbol>` and `<symbol>_end`, so that large binary
# files (fonts) and text files (templates) become part of the executable
# without being turned into source text. Objects built from the output are
# rebuilt when an embedded file changes.
function(marrowin_embed_files output)
  set(assembly ".section .rodata\n")
  set(files "")
  while(ARGN)
    list(POP_FRONT ARGN symbol file)
    string(APPEND assembly
      ".global ${symbol}\n.global ${symbol}_end\n.balign 16\n"
      "${symbol}:\n.incbin \"${file}\"\n${symbol}_end:\n.byte 0\n")
    list(APPEND files ${file})
  endwhile()
  string(APPEND assembly ".section .note.GNU-stack,\"\",@progbits\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${assembly}" @ONLY)
  set_source_files_properties(${output} PROPERTIES OBJECT_DEPENDS "${files}")
endfunction()
