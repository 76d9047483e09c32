// The segments of a baseline JPEG file (ITU-T T.81, annex B), up to its one scan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/runtime/buffer.h"

inline constexpr uint32_t kJpegBlockSide = 8;
inline constexpr size_t kJpegBlockSize = 64;
inline constexpr size_t kJpegMaxCodeLength = 16;

inline constexpr uint8_t kJpegMarkerPrefix = 0xFF;
constexpr bool IsJpegRestartMarker(uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

// Canonical codes: those of one length are consecutive numbers.
struct JPEG_HUFFMAN_TABLE {
  struct Length {
    uint32_t firstCode = 0;
    ByteView symbols;
  };
  std::array<Length, kJpegMaxCodeLength> lengths;
};

struct JPEG_COMPONENT_TABLES {
  // 64 factors in zigzag order.
  ByteView quantization;
  std::optional<JPEG_HUFFMAN_TABLE> dc;
  std::optional<JPEG_HUFFMAN_TABLE> ac;
};

// Points into the file.
struct JPEG_IMAGE {
  uint32_t width = 0;
  uint32_t height = 0;
  // Luma blocks along a side of an MCU: 1 for 4:4:4, 2 for 4:2:0.
  uint32_t lumaBlocksPerSide = 0;
  bool isJfif = false;
  // In MCUs; 0 is none. Present when the file has a DRI segment.
  std::optional<uint16_t> restartInterval;
  // Luma always takes the tables numbered 0 and chroma those numbered 1.
  JPEG_COMPONENT_TABLES luma;
  JPEG_COMPONENT_TABLES chroma;
  // Runs on to the end of the file.
  ByteView entropyData;

  // With both sides rounded up to multiples of 16.
  uint64_t PaddedPixelCount() const;
};

// Accepts three components in one scan, as 4:4:4 or 4:2:0, with exactly the six tables above and
// fewer than 2^30 padded pixels.
std::optional<JPEG_IMAGE> VerifyJpegMarkers(ByteView file);
