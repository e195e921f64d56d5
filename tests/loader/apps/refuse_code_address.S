# An absolute code address inside code: an image cannot express it.
.text
.globl _vx_main
_vx_main:
  movl $_target, %eax
  ret
_target:
  ret
