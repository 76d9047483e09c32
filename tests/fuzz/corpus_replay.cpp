// Runs a fuzz target, without a fuzzing engine, on the given files and on those in given folders.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void Replay(const std::filesystem::path& path) {
  std::cout << path.string() << std::endl;
  std::vector<uint8_t> input(std::filesystem::file_size(path));
  std::ifstream(path, std::ios::binary)
      .read(reinterpret_cast<char*>(input.data()), std::ssize(input));
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (const std::filesystem::path path : std::vector(argv + 1, argv + argc)) {
    if (!is_directory(path)) {
      Replay(path);
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(path)) Replay(entry.path());
  }
}
