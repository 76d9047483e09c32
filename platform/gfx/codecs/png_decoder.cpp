#include "platform/gfx/codecs/png_decoder.h"

#include <png.h>

#include <array>

namespace {

// libpng reports errors by longjmp. So each step that can fail is a function of its own, which
// holds nothing that needs a destructor.
class PngReader {
 public:
  explicit PngReader(SkStream& stream)
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
        info_(png_create_info_struct(png_)) {
    png_set_read_fn(png_, &stream, ReadFromStream);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  uint32_t width() const { return png_get_image_width(png_, info_); }
  uint32_t height() const { return png_get_image_height(png_, info_); }

  bool readHeader() {
    if (!info_) return false;
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_info(png_, info_);
    return true;
  }

  // With straight alpha.
  bool readPixels(SkBitmap& bitmap) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
    png_set_filler(png_, kOpaqueAlpha, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    if (png_get_rowbytes(png_, info_) != bitmap.rowBytes()) return false;
    for (int pass = 0; pass < passes; ++pass) {
      for (int32_t y = 0; y < bitmap.height(); ++y) {
        png_read_row(png_, reinterpret_cast<png_bytep>(bitmap.row(y)), nullptr);
      }
    }
    return true;
  }

 private:
  static void ReadFromStream(png_structp png, png_bytep buffer, size_t size) {
    auto& stream = *static_cast<SkStream*>(png_get_io_ptr(png));
    if (stream.read({buffer, size}) != size) png_longjmp(png, 1);
  }

  png_structp png_;
  png_infop info_;
};

void PremultiplyPixels(SkBitmap& bitmap) {
  uint32_t commonBits = kAlphaMask;
  for (SkPixel& pixel : bitmap.pixels()) {
    commonBits &= pixel;
    pixel = Premultiply(pixel);
  }
  bitmap.setIsOpaque(commonBits == kAlphaMask);
}

class PngImageDecoder final : public SkImageDecoder {
 public:
  ImageFormat getFormat() const override { return ImageFormat::Png; }

 private:
  bool onDecode(SkStream& stream, SkBitmap& bitmap) override {
    PngReader reader(stream);
    if (!reader.readHeader() || !allocPixels(bitmap, reader.width(), reader.height()) ||
        !reader.readPixels(bitmap)) {
      return false;
    }
    PremultiplyPixels(bitmap);
    return true;
  }
};

}  // namespace

std::unique_ptr<SkImageDecoder> PngDecoderFactory(SkStream& stream) {
  std::array<uint8_t, 8> signature{};
  if (stream.read(signature) != signature.size() ||
      png_sig_cmp(signature.data(), 0, signature.size()) != 0) {
    return nullptr;
  }
  return std::make_unique<PngImageDecoder>();
}
