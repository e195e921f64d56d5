# Deferred imports of plug-in members, spelled as they stand, and padding
# between records is the linker's business: this image only calls them.
.text
.globl _vx_main
_vx_main:
  pushl %ebp
  movl %esp, %ebp
  call "!MWidget!Spin"
  call "!GWidget!Size"
  call "!MWidget!Spin"
  call "!MGlobalMethod"
  leave
  ret
