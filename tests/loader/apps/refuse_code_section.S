# A second kind of code section: an image has only one.
.section .init,"x"
.globl _vx_main
_vx_main:
  ret
