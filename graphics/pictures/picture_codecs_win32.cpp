// The image codecs behind OpenAsPicture of non-bitmap files and the JPEG
// saves: decoding a frame into a drawable image, encoding an image's pixels.
#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <cstring>
#include <vector>

#include "base/strings/string.h"
#include "graphics/pictures/drawable_image.h"
#include "graphics/pictures/picture_codecs.h"
#include "graphics/pictures/picture_files.h"

namespace vx {

namespace {
// Releases a COM interface when it goes out of scope.
template <typename T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  // Gives the address for an out parameter without releasing what is held, so a Com should be
  // filled just once.
  T** operator&() { return &p; }
  T* operator->() { return p; }
};

// The factory, made on first use; COM is started for the thread if no one
// has (start-up's OleInitialize usually has).
IWICImagingFactory* Factory() {
  static IWICImagingFactory* factory = nullptr;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failure is remembered too and later calls get nil without
    // trying again.
    tried = true;
    // The result is ignored because COM may already be running on the thread; whether the factory
    // can be created decides.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory)))) {
      factory = nullptr;
    }
  }
  return factory;
}

std::wstring Wide(const std::string& s) {
  // The length of -1 includes the terminator, so "a.jpg" counts 6. A failed conversion gives a
  // string whose c_str() is empty.
  int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? size_t(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
  return w;
}
}  // namespace

PictureImage* DecodeWithCodecs(const std::string& path, int32_t index) {
  IWICImagingFactory* f = Factory();
  if (f == nullptr || index < 1) return nullptr;
  Com<IWICBitmapDecoder> decoder;
  if (FAILED(f->CreateDecoderFromFilename(Wide(path).c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                          &decoder))) {
    return nullptr;
  }
  UINT frames = 1;
  // An unknown count is taken as one frame; GetFrame below still decides whether the wanted one
  // exists.
  if (FAILED(decoder->GetFrameCount(&frames)) || frames == 0) frames = 1;
  Com<IWICBitmapFrameDecode> frame;
  // Callers count images from 1 and the decoder from 0, so index 1 asks for frame 0 and an index
  // past the end gives nil.
  if (FAILED(decoder->GetFrame(UINT(index - 1), &frame))) return nullptr;
  Com<IWICBitmapSource> bgr;
  // Blue, green, red is the byte order of 24-bit DIB pixels, so the rows can be copied into the
  // drawable image as they are.
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.p, &bgr))) return nullptr;
  UINT width = 0, height = 0;
  // The limit also keeps the buffer size within 32 bits: 98304 row bytes times 32767 rows is about
  // 3.2 billion, below 4.29 billion.
  if (FAILED(bgr->GetSize(&width, &height)) || width < 1 || height < 1 || width > 32767 || height > 32767) {
    return nullptr;
  }
  DrawableImage* image = DrawableImage::Make(int32_t(width), int32_t(height), 24);
  int32_t bits = 0, rowBytes = 0;
  uint8_t* pixels = nullptr;
  if (!image->LockPixels(&bits, &pixels, &rowBytes) ||
      FAILED(bgr->CopyPixels(nullptr, UINT(rowBytes), UINT(rowBytes) * height, pixels))) {
    image->Release();
    return nullptr;
  }
  // A single-frame file leaves the path nil and the count 0, which is how other code tells the two
  // apart.
  if (frames > 1) {
    image->sourceCount = int32_t(frames);
    image->sourcePath = str::make(path.data(), int32_t(path.size()));
  }
  return image;
}

bool EncodeJpeg(PictureImage* image, const std::string& path) {
  IWICImagingFactory* f = Factory();
  if (f == nullptr || image == nullptr || !image->HasBitmap()) return false;
  int32_t width = image->ImageWidth(), height = image->ImageHeight();
  // Every kind draws itself, so the pixels are taken from a 24-bit copy.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // Negative for top row first, the order in which WritePixels takes its rows.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (copy == nullptr || bits == nullptr) {
    if (copy) DeleteObject(copy);
    return false;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  image->Draw(dc, CopyRects{0, 0, width, height, 0, 0, width, height}, false);
  // The encoder reads the section's memory directly, so the draw must have reached it by now.
  GdiFlush();
  SelectObject(dc, old);
  DeleteDC(dc);
  // This must equal the section's padded row length: 5 pixels are 15 bytes, rounded up to 16.
  UINT stride = UINT((width * 3 + 3) / 4 * 4);
  bool ok = false;
  IStream* memory = nullptr;
  // TRUE ties the global memory to the stream, which frees it on its last release; the encoded
  // block is therefore not freed here and is read before that release.
  if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &memory))) {
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The chain stops at the first failure, and its order matters: the frame is committed before
    // the encoder. SetPixelFormat may answer with another format, which is refused because the
    // rows are 24-bit BGR.
    ok = SUCCEEDED(f->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder)) &&
         SUCCEEDED(encoder->Initialize(memory, WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) && SUCCEEDED(frame->Initialize(options.p)) &&
         SUCCEEDED(frame->SetSize(UINT(width), UINT(height))) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
         IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
         SUCCEEDED(frame->WritePixels(UINT(height), stride, stride * UINT(height), static_cast<BYTE*>(bits))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    HGLOBAL encoded = nullptr;
    if (ok && SUCCEEDED(GetHGlobalFromStream(memory, &encoded))) {
      STATSTG stat{};
      // The global block can be larger than what was written, so the file's length comes from the
      // stream.
      memory->Stat(&stat, STATFLAG_NONAME);
      const void* p = GlobalLock(encoded);
      ok = p && WriteFileReplacing(path, p, size_t(stat.cbSize.QuadPart), nullptr, 0);
      if (p) GlobalUnlock(encoded);
    } else {
      ok = false;
    }
    memory->Release();
  }
  DeleteObject(copy);
  return ok;
}

}  // namespace vx
