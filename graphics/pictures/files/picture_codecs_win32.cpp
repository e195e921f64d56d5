// The image codecs behind OpenAsPicture of non-bitmap files and the JPEG
// saves: decoding a frame into a drawable image, encoding an image's pixels.
#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <cstring>
#include <vector>

#include "base/strings/string.h"
#include "graphics/pictures/files/bmp_format.h"
#include "graphics/pictures/files/picture_codecs.h"
#include "graphics/pictures/files/picture_files.h"
#include "graphics/pictures/images/drawable_image.h"

namespace vx {

namespace {
// Releases a COM interface when it goes out of scope.
template <typename T>
struct Com {
  // Holds one reference and releases it at scope end. The address operator hands out p without
  // releasing what it held, so each instance should receive an interface only once, and copying
  // one would release the same reference twice.
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() { return p; }
};

// The factory, made on first use; COM is started for the thread if no one
// has (start-up's OleInitialize usually has).
IWICImagingFactory* Factory() {
  static IWICImagingFactory* factory = nullptr;
  // A failed attempt is remembered as well: later calls get nullptr at once instead of trying
  // again. The factory is kept for the life of the process, so callers must not release it.
  static bool tried = false;
  if (!tried) {
    tried = true;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory)))) {
      factory = nullptr;
    }
  }
  return factory;
}

std::wstring Wide(const std::string& s) {
  // The length -1 makes the count include the terminating zero, so w carries one extra zero
  // character and is meant to be used through c_str(). If the conversion fails, the result reads
  // as an empty path.
  int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? size_t(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
  return w;
}
}  // namespace

namespace {
// Frame `index` (from 1) of a decoder's image as a 24-bit drawable image,
// within the same pixel limit as bitmap files; a multi-image file's path
// and count are kept when a path is given.
PictureImage* DecodeFrame(IWICBitmapDecoder* decoder, int32_t index, const std::string* path) {
  UINT frames = 1;
  // An unreadable count is treated as a single image; whether the frame exists is then settled by
  // GetFrame, which also refuses an index past the last one.
  if (FAILED(decoder->GetFrameCount(&frames)) || frames == 0) frames = 1;
  Com<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(UINT(index - 1), &frame))) return nullptr;
  Com<IWICBitmapSource> bgr;
  // Whatever the file's own depth, the copy below receives blue, green, red bytes, the order of a
  // 24-bit bitmap. Any alpha channel is lost.
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.p, &bgr))) return nullptr;
  UINT width = 0, height = 0;
  // Checked before anything is allocated, with the product in 64 bits: 10000 by 10000 passes both
  // sides but needs 300,000,000 bytes, over the limit of 268,435,456.
  if (FAILED(bgr->GetSize(&width, &height)) || width < 1 || height < 1 || width > UINT(kBmpMaxSide) ||
      height > UINT(kBmpMaxSide) || int64_t(width) * height * 3 > kBmpMaxPixelBytes) {
    return nullptr;
  }
  DrawableImage* image = DrawableImage::Make(int32_t(width), int32_t(height), 24);
  int32_t bits = 0, rowBytes = 0;
  uint8_t* pixels = nullptr;
  // The codec writes straight into the image's own rows, using its row length as the stride. On
  // failure the half-made image is released here, since the caller only sees nullptr.
  if (!image->LockPixels(&bits, &pixels, &rowBytes) ||
      FAILED(bgr->CopyPixels(nullptr, UINT(rowBytes), UINT(rowBytes) * height, pixels))) {
    image->Release();
    return nullptr;
  }
  if (frames > 1 && path) {
    image->sourceCount = int32_t(frames);
    image->sourcePath = str::make(path->data(), int32_t(path->size()));
  }
  return image;
}
}  // namespace

PictureImage* DecodeWithCodecs(const std::string& path, int32_t index) {
  IWICImagingFactory* f = Factory();
  // An index below 1 must stop here, because DecodeFrame subtracts 1 and converts to unsigned.
  if (f == nullptr || index < 1) return nullptr;
  Com<IWICBitmapDecoder> decoder;
  if (FAILED(f->CreateDecoderFromFilename(Wide(path).c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                          &decoder))) {
    return nullptr;
  }
  return DecodeFrame(decoder.p, index, &path);
}

PictureImage* DecodeBytes(const void* bytes, size_t size) {
  IWICImagingFactory* f = Factory();
  // The upper bound keeps the size within the DWORD that the stream takes.
  if (f == nullptr || bytes == nullptr || size == 0 || size > 0x7FFFFFFF) return nullptr;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  if (FAILED(f->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), DWORD(size))) ||
      FAILED(f->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder))) {
    return nullptr;
  }
  // With no path there is nothing to reopen, so a file of several images yields its first and its
  // count is not kept.
  return DecodeFrame(decoder.p, 1, nullptr);
}

bool EncodeJpegBytes(PictureImage* image, std::string* out) {
  IWICImagingFactory* f = Factory();
  if (f == nullptr || image == nullptr || !image->HasBitmap()) return false;
  int32_t width = image->ImageWidth(), height = image->ImageHeight();
  // Every kind draws itself, so the pixels are taken from a 24-bit copy.
  uint8_t* bits = nullptr;
  // The encoder takes rows from the top down, hence a top-down section whose memory can be passed
  // to it directly.
  HBITMAP copy = TopDownSection(width, height, 24, nullptr, 0, &bits);
  if (copy == nullptr) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  image->Draw(dc, CopyRects{0, 0, width, height, 0, 0, width, height}, false);
  // GDI may still have drawing queued; it must reach the section before bits is read.
  GdiFlush();
  // The bitmap has to leave the context before it can be deleted at the end.
  SelectObject(dc, old);
  DeleteDC(dc);
  // Rows of the section are padded to 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
  UINT stride = UINT((width * 3 + 3) / 4 * 4);
  bool ok = false;
  IStream* memory = nullptr;
  // TRUE ties the memory block to the stream, which frees it on its last release, so the bytes are
  // copied out before that.
  if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &memory))) {
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The steps must run in this order, and the first failure skips the rest. SetPixelFormat may
    // replace the format with one the encoder prefers; anything but 24-bit BGR is refused, because
    // bits would be misread. The frame is committed before the encoder.
    ok = SUCCEEDED(f->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder)) &&
         SUCCEEDED(encoder->Initialize(memory, WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) && SUCCEEDED(frame->Initialize(options.p)) &&
         SUCCEEDED(frame->SetSize(UINT(width), UINT(height))) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
         IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
         SUCCEEDED(frame->WritePixels(UINT(height), stride, stride * UINT(height), bits)) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    HGLOBAL encoded = nullptr;
    if (ok && SUCCEEDED(GetHGlobalFromStream(memory, &encoded))) {
      // The length comes from the stream because the memory block behind it can be larger than the
      // data written.
      STATSTG stat{};
      memory->Stat(&stat, STATFLAG_NONAME);
      const char* p = static_cast<const char*>(GlobalLock(encoded));
      ok = p != nullptr;
      if (p) {
        // out is assigned only here, so it keeps its old content if encoding fails.
        out->assign(p, size_t(stat.cbSize.QuadPart));
        GlobalUnlock(encoded);
      }
    } else {
      ok = false;
    }
    memory->Release();
  }
  DeleteObject(copy);
  return ok;
}

bool EncodeJpeg(PictureImage* image, const std::string& path) {
  std::string bytes;
  // The picture is encoded completely in memory first, so a failed encoding never touches the file
  // at path.
  return EncodeJpegBytes(image, &bytes) && WriteFileReplacing(path, bytes.data(), bytes.size(), nullptr, 0);
}

}  // namespace vx
