// The build id of a module (module_entry.h), as a note of the module's file,
// where the program reads it without loading the module (elf_note.h), and
// as the hidden symbol marrowin_module_build_id that the module's entry
// answers.
#include "marrowin_build_id.h"

        .section .note.marrowin.build, "a", @note
        .balign 4
        .long   2f - 1f         // the owner's size
        .long   4f - 3f         // the descriptor's size
        .long   1               // the type: kBuildIdNote (program_module.cpp)
1:      .asciz  "Marrowin"
2:      .balign 4
        .globl  marrowin_module_build_id
        .hidden marrowin_module_build_id
marrowin_module_build_id:
3:      .asciz  MARROWIN_BUILD_ID
4:      .balign 4

        .section .note.GNU-stack, "", @progbits
