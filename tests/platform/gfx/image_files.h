// Image files made on the spot, and libjpeg's tools as the reference.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/byte_reader.h"

namespace images {

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

inline Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// `rows` are as stored: bottom row first, and padded.
inline Bytes Bmp(uint32_t width, uint32_t height, uint16_t depth, const Bytes& rows,
                 const std::vector<uint32_t>& palette = {}, uint32_t infoSize = 40) {
  Bytes file = Text("BM") + Bytes(12 + infoSize);
  const ByteView table = BytesOfRange(palette);
  file.insert(file.end(), table.begin(), table.end());
  WriteAt<uint32_t>(file, 10, file.size());
  WriteAt(file, 14, infoSize);
  WriteAt(file, 18, width);
  WriteAt(file, 22, height);
  WriteAt(file, 28, depth);
  return file + rows;
}

// What a command writes when it is fed the input.
inline Bytes Filter(const std::string& command, const Bytes& input) {
  std::string path = std::filesystem::temp_directory_path() / "zelt-image-XXXXXX";
  FILE* const file = fdopen(mkstemp(path.data()), "wb");
  fwrite(input.data(), 1, input.size(), file);
  fclose(file);

  Bytes output;
  FILE* const pipe = popen((command + " < '" + path + "'").c_str(), "r");
  for (int byte = fgetc(pipe); byte != EOF; byte = fgetc(pipe)) output.push_back(byte);
  pclose(pipe);
  std::filesystem::remove(path);
  return output;
}

// Colour ramps, with hard edges of saturated colours across them.
inline Bytes Jpeg(uint32_t width, uint32_t height, const std::string& options = "") {
  Bytes ppm = Text("P6 " + std::to_string(width) + " " + std::to_string(height) + " 255\n");
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t patch = (x / 13 + y / 9) % 8;
      const uint32_t ramps[] = {x * 255 / width, y * 255 / height, (x + y) * 3 % 256};
      for (uint32_t i = 0; i < 3; ++i)
        ppm.push_back(y < height / 2 ? ramps[i] : (patch >> i & 1) * 255);
    }
  }
  return Filter("cjpeg " + options, ppm);
}

// 0x00RRGGBB, with chroma repeated and not interpolated, as ours is.
inline std::vector<uint32_t> ReferencePixels(const Bytes& jpeg, size_t count) {
  const Bytes ppm = Filter("djpeg -nosmooth -pnm", jpeg);
  std::vector<uint32_t> pixels;
  for (size_t i = ppm.size() - 3 * count; i < ppm.size(); i += 3) {
    pixels.push_back(ppm[i] << 16 | ppm[i + 1] << 8 | ppm[i + 2]);
  }
  return pixels;
}

// Where the first segment with this marker begins.
inline size_t FindSegment(const Bytes& jpeg, uint8_t marker) {
  size_t offset = 2;
  while (jpeg.at(offset + 1) != marker)
    offset += 2 + (jpeg.at(offset + 2) << 8 | jpeg.at(offset + 3));
  return offset;
}

inline Bytes Segment(uint8_t marker, const Bytes& payload) {
  const size_t length = payload.size() + 2;
  return Bytes{0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)} +
         payload;
}

// Removes the first segment with this marker and returns its payload.
inline Bytes TakeSegment(Bytes& jpeg, uint8_t marker) {
  const auto start = jpeg.begin() + FindSegment(jpeg, marker);
  const auto end = start + 2 + (start[2] << 8 | start[3]);
  const Bytes payload(start + 4, end);
  jpeg.erase(start, end);
  return payload;
}

inline Bytes WithSegment(Bytes jpeg, uint8_t marker, const Bytes& payload) {
  const Bytes segment = Segment(marker, payload);
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

inline Bytes WithoutSegment(Bytes jpeg, uint8_t marker) {
  TakeSegment(jpeg, marker);
  return jpeg;
}

}  // namespace images
