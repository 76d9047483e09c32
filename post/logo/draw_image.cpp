#include "post/logo/draw_image.h"

#include <algorithm>
#include <string_view>

#include "platform/runtime/debug.h"
#include "post/console/console.h"
#include "post/logo/image_decoders.h"
#include "post/logo/scale_image.h"

bool gKeepGraphicsMode = true;
uint8_t gLogoCount = 0;
LOGO_BOX gLogoBox;
SCREEN_SIZE gLogoScreenSize;

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

struct POSITION {
  ptrdiff_t left;
  ptrdiff_t top;
};

// The share of the screen's width or height that a logo takes at most.
constexpr size_t LogoShare(size_t length) { return length * 4 / 10; }

// The upper golden section lies this many thousandths of the way down: 1 - 1/phi.
constexpr size_t kGoldenSectionPerMille = 382;

// The top of a picture that is centred on the upper golden section of the screen.
ptrdiff_t GoldenTop(size_t screenHeight, size_t height) {
  return static_cast<ptrdiff_t>(screenHeight * kGoldenSectionPerMille / 1000) -
         static_cast<ptrdiff_t>(height / 2);
}

POSITION Place(Placement placement, SCREEN_SIZE size, SCREEN_SIZE screen, ptrdiff_t x,
               ptrdiff_t y) {
  const auto spareX = static_cast<ptrdiff_t>(screen.width - size.width);
  const auto spareY = static_cast<ptrdiff_t>(screen.height - size.height);
  const bool small =
      size.width <= LogoShare(screen.width) && size.height <= LogoShare(screen.height);
  switch (placement) {
    case Placement::TopCenter: return {spareX / 2, y};
    case Placement::TopRight: return {spareX - x, y};
    case Placement::CenterRight: return {spareX - x, spareY / 2};
    case Placement::BottomRight: return {spareX - x, spareY - y};
    case Placement::BottomCenter: return {spareX / 2, spareY - y};
    case Placement::BottomLeft: return {x, spareY - y};
    case Placement::CenterLeft: return {x, spareY / 2};
    case Placement::Center:
      return {spareX / 2, small ? GoldenTop(screen.height, size.height) : spareY / 2};
    default: return {x, y};
  }
}

// The part of a picture's row or column that lies on the screen.
struct VISIBLE_SPAN {
  size_t source;
  size_t destination;
  size_t length;
};

VISIBLE_SPAN Clip(ptrdiff_t start, size_t length, size_t screenLength) {
  const size_t source = start < 0 ? std::min(-static_cast<size_t>(start), length) : 0;
  const size_t destination = start > 0 ? std::min(static_cast<size_t>(start), screenLength) : 0;
  return {source, destination, std::min(length - source, screenLength - destination)};
}

void RecordLogo(const LOGO_BOX& box) {
  if (gLogoCount == 0) return;
  if (gLogoCount == 1) gLogoBox = box;
  gLogoBox = {std::min(gLogoBox.left, box.left), std::min(gLogoBox.top, box.top),
              std::max(gLogoBox.right, box.right), std::max(gLogoBox.bottom, box.bottom)};
  if (gLogoCount < UINT8_MAX) ++gLogoCount;
}

bool StartsWith(ByteView file, std::string_view signature) {
  return file.size() >= signature.size() &&
         std::ranges::equal(
             file.first(signature.size()), signature,
             [](uint8_t byte, char expected) { return byte == static_cast<uint8_t>(expected); });
}

constexpr std::string_view kBmpSignature = "BM";
constexpr std::string_view kJpegSignature = "\xFF\xD8";
constexpr std::string_view kPngSignature = "\x89PNG";

EFI_STATUS DecodeLogo(ByteView file, BLT_IMAGE& image) {
  if (StartsWith(file, kBmpSignature)) return ConvertBmpToBlt(file, image);
  if (StartsWith(file, kJpegSignature)) return ConvertJpegToBlt(file, image);
  return EFI_UNSUPPORTED;
}

// What a porter needs to know of a picture that POST cannot decode.
std::string_view DescribeUndecodable(ByteView file, EFI_STATUS status) {
  if (status == EFI_OUT_OF_RESOURCES) return "no memory for its pixels";
  if (StartsWith(file, kBmpSignature)) {
    return "a BMP file that is compressed, cut short, too large or of a depth other than 1, 4, 8, "
           "24 or 32 bits";
  }
  if (StartsWith(file, kJpegSignature)) return "a JPEG file that is not baseline, or is damaged";
  if (StartsWith(file, kPngSignature)) return "a PNG file: POST decodes BMP and baseline JPEG";
  return "neither a BMP nor a JPEG file";
}

bool Fits(SCREEN_SIZE size, SCREEN_SIZE screen) {
  return size.width <= screen.width && size.height <= screen.height;
}

SCREEN_SIZE FitToLogoShare(SCREEN_SIZE size, SCREEN_SIZE screen) {
  SCREEN_SIZE fitted = {LogoShare(screen.width), LogoShare(screen.height)};
  if (fitted.height * size.width < fitted.width * size.height) {
    fitted.width = LogoShare(size.width * screen.height) / size.height;
  } else {
    fitted.height = LogoShare(size.height * screen.width) / size.width;
  }
  return {std::max<size_t>(fitted.width, 1), std::max<size_t>(fitted.height, 1)};
}

// Without the memory for it, the picture stays as it is.
void Scale(Buffer& pixels, SCREEN_SIZE& size, SCREEN_SIZE newSize) {
  Buffer scaled = Buffer::Allocate(newSize.width * newSize.height * sizeof(Pixel));
  if (!scaled) return;
  ScaleImageBilinear(pixels.As<Pixel>().data(), size.width, size.height, scaled.As<Pixel>().data(),
                     newSize.width, newSize.height);
  pixels = std::move(scaled);
  size = newSize;
}

}  // namespace

EFI_STATUS DrawImage(ByteView file, Placement placement, ptrdiff_t x, ptrdiff_t y, bool adjustMode,
                     SCREEN_SIZE* imageSize) {
  RefreshGraphicsOutput();
  if (!gGraphicsOutput) return EFI_UNSUPPORTED;
  BLT_IMAGE image;
  if (const EFI_STATUS status = DecodeLogo(file, image); IsError(status)) {
    DebugPrint("post: a picture of %lu bytes cannot be decoded (%a): %r\n", file.size(),
               DescribeUndecodable(file, status), status);
    return status;
  }
  SCREEN_SIZE size = {image.width, image.height};
  if (imageSize) *imageSize = size;
  if (size.width == 0 || size.height == 0) return EFI_SUCCESS;

  if (adjustMode && !gKeepGraphicsMode && !Fits(size, GetScreenResolution())) {
    SetClosestGraphicsMode(size);
  }
  const SCREEN_SIZE screen = GetScreenResolution();
  gLogoScreenSize = screen;

  if (gLogoCount != 0 && gKeepGraphicsMode) {
    Scale(image.pixels, size, FitToLogoShare(size, screen));
    if (placement == Placement::TopCenter) y = GoldenTop(screen.height, size.height);
  } else if (!Fits(size, screen)) {
    return EFI_SUCCESS;
  }
  BltImageAtPlacement(image.pixels.As<Pixel>().data(), placement, size.width, size.height, x, y,
                      size.width);
  return EFI_SUCCESS;
}

void BltImageAtPlacement(const Pixel* pixels, Placement placement, size_t width, size_t height,
                         ptrdiff_t x, ptrdiff_t y, size_t rowPixels) {
  const SCREEN_SIZE screen = GetScreenResolution();
  const POSITION position = Place(placement, {width, height}, screen, x, y);
  const VISIBLE_SPAN across = Clip(position.left, width, screen.width);
  const VISIBLE_SPAN down = Clip(position.top, height, screen.height);
  if (across.length == 0 || down.length == 0) return;

  gGraphicsOutput->Blt(gGraphicsOutput, const_cast<Pixel*>(pixels), EfiBltBufferToVideo,
                       across.source, down.source, across.destination, down.destination,
                       across.length, down.length, rowPixels * sizeof(Pixel));
  RecordLogo({across.destination, down.destination, across.destination + across.length,
              down.destination + down.length});
}
