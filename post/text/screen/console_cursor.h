#pragma once

#include <cstddef>
#include <cstdint>

// Lends the console's cursor to a text entry, and gives it its former visibility back.
class ConsoleCursor {
 public:
  ConsoleCursor();
  ConsoleCursor(const ConsoleCursor&) = delete;
  ConsoleCursor& operator=(const ConsoleCursor&) = delete;
  ~ConsoleCursor();

  // To be called after each flush, which hides and moves the cursor when it sends anything.
  void Show(size_t column, size_t row, uint8_t attribute) const;

 private:
  bool wasVisible_;
};
