// Test images, and archives of them that are made by the tools of the machine that runs the tests.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <random>

#include "tests/sim/bytes.h"

// Like a flash chip's contents: code that repeats itself, packed volumes, and erased space.
inline sim::Bytes MakeFirmwareLikeImage(size_t size) {
  constexpr size_t kRegion = 1 << 16;
  std::minstd_rand random;
  sim::Bytes image;
  while (image.size() < size) {
    const size_t kind = image.size() / kRegion % 4;
    if (kind == 3) {
      image.resize(image.size() + kRegion / 16, 0xFF);
    } else if (kind == 2) {
      image.push_back(random() >> 8);
    } else if (image.size() < 16 || random() % 4 != 0) {
      image.push_back(random() % (1 + random() % 256));
    } else {
      const size_t distance = 1 + random() % std::min<size_t>(image.size(), 30000);
      for (size_t n = 3 + random() % 12; n > 0; --n)
        image.push_back(image[image.size() - distance]);
    }
  }
  image.resize(size);
  return image;
}

// Runs a shell command in a folder that holds BOARD.CAP, and gives the file "out.zip".
inline sim::Bytes MakeArchive(const std::string& command, ByteView image) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("zelt-zip-" + std::to_string(getpid()));
  std::filesystem::create_directory(folder);
  sim::WriteHostFile(folder / "BOARD.CAP", image);
  if (std::system(("cd '" + folder.string() + "' && " + command).c_str()) != 0) std::abort();
  sim::Bytes archive = sim::ReadHostFile(folder / "out.zip");
  std::filesystem::remove_all(folder);
  return archive;
}
