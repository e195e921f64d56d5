// The import slots of app/late_imports.def and their stubs, bound on the first
// call through them.
//
// Compiled code calls a system routine through its import slot
// (__imp__Routine@N). Each listed slot is defined here in place of the import
// library's: it first holds a stub that pushes the routine's entry and jumps
// to a common thunk, which has VxBindLateImport (late_imports.h) load
// the library from the system folder, look the routine up and store its
// address into the slot, then jumps to it with the caller's arguments
// untouched. Later calls go straight to the routine. Nothing but assembly is
// in this file, so each block names its own sections.

// The common thunk. On entry: [esp] the routine's entry, [esp + 4] the
// caller's return address, its arguments above. ecx and edx are kept for
// routines that take a register argument.
asm(".text\n"
    ".balign 16\n"
    "vx_late_bind:\n"
    "  pushl %ecx\n"
    "  pushl %edx\n"
    "  pushl 8(%esp)\n"
    "  call _VxBindLateImport\n"
    "  addl $4, %esp\n"
    "  popl %edx\n"
    "  popl %ecx\n"
    "  addl $4, %esp\n"
    "  jmp *%eax\n");

// A listed routine's names, its slot and entry (three words: library, routine,
// slot), its stub, and the routine's own name for code that calls it directly
// rather than through the slot (a header that does not declare it imported).
#define VX_LATE_IMPORT(library, routine, bytes)                                                 \
  asm(".section .rdata,\"dr\"\n"                                                                \
      "vx_late_name_" #routine ": .asciz \"" #routine "\"\n"                                    \
      "vx_late_library_" #routine ": .asciz \"" #library ".dll\"\n"                             \
      ".data\n"                                                                                 \
      ".balign 4\n"                                                                             \
      ".globl __imp__" #routine "@" #bytes "\n"                                                 \
      "__imp__" #routine "@" #bytes ": .long vx_late_stub_" #routine "\n"                       \
      "vx_late_entry_" #routine ": .long vx_late_library_" #routine ", vx_late_name_" #routine \
      ", __imp__" #routine "@" #bytes "\n"                                                      \
      ".text\n"                                                                                 \
      "vx_late_stub_" #routine ":\n"                                                            \
      "  pushl $vx_late_entry_" #routine "\n"                                                   \
      "  jmp vx_late_bind\n"                                                                    \
      ".globl _" #routine "@" #bytes "\n"                                                       \
      "_" #routine "@" #bytes ":\n"                                                             \
      "  jmp *__imp__" #routine "@" #bytes "\n");
#include "app/late_imports.def"
#undef VX_LATE_IMPORT
