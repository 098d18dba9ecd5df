// The build id of a module (module_entry.h) and the name of the module's
// file, which the build gives in MARROWIN_MODULE_FILE, as a note of the
// file, where the program reads them without loading the module
// (module_file.h); and the id as the hidden symbol marrowin_module_build_id
// that the module's entry answers.
#include "marrowin_build_id.h"

        .section .note.marrowin.build, "a", @note
        .balign 4
        .long   2f - 1f         // the owner's size
        .long   4f - 3f         // the descriptor's size
        .long   1               // the type: kModuleNote (module_file.cpp)
1:      .asciz  "Marrowin"
2:      .balign 4
        .globl  marrowin_module_build_id
        .hidden marrowin_module_build_id
marrowin_module_build_id:
3:      .asciz  MARROWIN_BUILD_ID
        .asciz  MARROWIN_MODULE_FILE
4:      .balign 4

        .section .note.GNU-stack, "", @progbits
