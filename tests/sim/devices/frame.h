// A picture of the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <vector>

namespace sim {

struct Area {
  size_t x;
  size_t y;
  size_t width;
  size_t height;

  bool operator==(const Area&) const = default;
};

// Colours are 0xRRGGBB.
struct Frame {
  size_t width = 0;
  size_t height = 0;
  std::vector<uint32_t> pixels;

  bool operator==(const Frame&) const = default;

  uint32_t At(size_t x, size_t y) const { return pixels.at(y * width + x); }
  Frame Crop(const Area& area) const;
  size_t Count(uint32_t color) const;
  // The smallest area that holds every pixel which differs; all zero when none does.
  Area DifferenceFrom(const Frame& other) const;
  void SavePng(const std::filesystem::path& path) const;
};

std::ostream& operator<<(std::ostream& out, const Area& area);
std::ostream& operator<<(std::ostream& out, const Frame& frame);

}  // namespace sim
