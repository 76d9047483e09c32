#include "gui/images/image_cache.h"

#include <algorithm>

#include "gui/core/singleton.h"
#include "platform/gfx/image_decoder.h"
#include "platform/uefi/firmware_files.h"
#include "platform/uefi/services.h"

namespace {

// Anybody can put this file on a drive, so it gets no more room than an icon needs.
constexpr std::string_view kPlaceholderName = "file://invalid.png";
constexpr size_t kMaxPlaceholderBytes = 1 << 20;
constexpr uint32_t kMaxPlaceholderSide = 512;

constexpr size_t kMaxImageFileBytes = 16 << 20;
constexpr uint32_t kMaxImageSide = 4096;

// Two animations of 30 frames each, which the skin serves through a member of their own.
constexpr uint32_t kFirstFrameNumber = 2385;
constexpr uint32_t kFramesPerAnimation = 30;
constexpr uint32_t kFrameAnimationId = 28;

std::unique_ptr<SkBitmap> LoadImageFile(std::string_view name, size_t maxBytes, uint32_t maxSide) {
  SkFILEStream file(name);
  if (!file.isValid() || file.getLength() > maxBytes) return nullptr;
  return DecodeImage(file, maxSide);
}

std::unique_ptr<SkBitmap> Decode(const Buffer& encoded) {
  if (!encoded) return nullptr;
  SkMemoryStream stream(encoded.View());
  return DecodeImage(stream, kMaxImageSide);
}

std::unique_ptr<SkBitmap> LoadFirmwareFileImage(const EFI_GUID& file) {
  return Decode(ReadFvRawSection(file));
}

std::unique_ptr<SkBitmap> LoadPackageImage(const EFI_GUID& package, uint32_t number) {
  const auto* skin = LocateProtocol<VendorImageProtocol>();
  if (!skin) return nullptr;
  void* data = nullptr;
  size_t size = 0;
  const uint32_t frame = number - kFirstFrameNumber;
  const EFI_STATUS status = frame < 2 * kFramesPerAnimation
                                ? skin->GetFrame(&package, number, kFrameAnimationId,
                                                 frame % kFramesPerAnimation, &data, &size)
                                : skin->GetImage(&package, number, &data, &size);
  return status == EFI_SUCCESS && data ? Decode(Buffer::Adopt(data, size)) : nullptr;
}

}  // namespace

CImageCache& GetImageCache() { return Singleton<CImageCache>::Get(); }

// The volumes are searched only once something is missing.
const SkBitmap* CImageCache::GetPlaceholder() {
  if (!std::exchange(placeholderTried_, true)) {
    placeholder_ = LoadImageFile(kPlaceholderName, kMaxPlaceholderBytes, kMaxPlaceholderSide);
  }
  return placeholder_.get();
}

template <typename Load>
const SkBitmap* CImageCache::Lookup(CBitmapTable& table, ByteView key, Load load) {
  if (const SkBitmap* cached = table.Find(key)) return cached;
  const std::unique_ptr<SkBitmap> loaded = load();
  return loaded ? table.Store(key, std::move(*loaded)) : GetPlaceholder();
}

const SkBitmap* CImageCache::GetCachedImage(std::string_view name) {
  return Lookup(byName_, BytesOfRange(name),
                [name] { return LoadImageFile(name, kMaxImageFileBytes, kMaxImageSide); });
}

const SkBitmap* CImageCache::GetFirmwareImage(const EFI_GUID& file, uint32_t number) {
  const uint16_t id = static_cast<uint16_t>(number);
  if (id == 0) return Lookup(byKey_, BytesOf(file), [&] { return LoadFirmwareFileImage(file); });
  return Lookup(byNumber_, BytesOf(id), [&] { return LoadPackageImage(file, id); });
}

const SkBitmap* CImageCache::CacheImagePixels(ByteView pixels, int32_t width, int32_t height,
                                              const EFI_GUID& key) {
  SkBitmap bitmap;
  if (pixels.empty() || !bitmap.allocPixels(width, height)) return GetPlaceholder();
  const std::span<SkPixel> copy = bitmap.pixels();
  CopyBytes({reinterpret_cast<uint8_t*>(copy.data()), copy.size_bytes()}, pixels);
  for (SkPixel& pixel : copy) pixel |= kAlphaMask;
  bitmap.setIsOpaque(true);
  return byKey_.Store(BytesOf(key), std::move(bitmap));
}
