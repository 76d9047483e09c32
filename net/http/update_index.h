// The update index: lines of text that list a board's firmware images.
//
//   <version>       1901
//   <release-date>  24/12/2019
//   <path>          \pub\board\1901.zip
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct IDX_RECORD {
  std::u16string Name;  // empty when the entry names no file
  uint64_t Version = 0;
  uint16_t Year = 0;
  uint8_t Month = 0;
  uint8_t Day = 0;
  std::u16string ROMPath;  // the folder, with the index's own separators
};

// The first twenty entries. Record 0 doubles as the summary: its version, name and path are those
// of the newest image. Empty when no entry is complete.
std::vector<IDX_RECORD> AnalyzeIdx(std::string_view text);
