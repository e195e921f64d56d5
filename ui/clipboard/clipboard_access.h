// The clipboard operations beneath the Clipboard class and the data object
// of a drag: opening the clipboard briefly, and text blocks in global memory
// read within their size.
#pragma once
#include <windows.h>

#include <cstdint>

struct RuntimeString;

namespace vx {
namespace ui {

// OpenClipboard with no owner window, tried a few times over some
// milliseconds while another program holds it.
bool OpenClipboardBriefly();

// Movable, shareable global memory holding the bytes and a zero byte
// (flags 0x2002); nil when memory runs out.
HGLOBAL NewTextBlock(const char* bytes, int32_t length, UINT flags = GMEM_MOVEABLE | GMEM_DDESHARE);
// Hands a new text block to the open clipboard; a block the clipboard refuses
// is freed.
bool PutTextBlock(UINT format, const char* bytes, int32_t length);
// The text of a global block up to its first zero byte, never past the
// block's size (a foreign block need not end in a zero); nil when empty.
RuntimeString* TextOfBlock(HGLOBAL block);
// The open clipboard's data of that format as text; nil when there is none.
RuntimeString* ReadTextBlock(UINT format);

}  // namespace ui
}  // namespace vx
