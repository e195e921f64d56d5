# The address of an import stored in data.
.text
.globl _vx_main
_vx_main:
  ret
.data
  .long _RuntimeAddString
