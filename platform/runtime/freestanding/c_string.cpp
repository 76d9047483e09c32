// The part of <string.h> that the compiler and the third-party libraries call.
#include <cstdint>
#include <cstring>

namespace {

using Word [[gnu::may_alias, gnu::aligned(1)]] = uint64_t;
constexpr size_t kWord = sizeof(Word);

// Ascending, so it is also right for an overlap with `to` below `from`.
void CopyUp(uint8_t* to, const uint8_t* from, size_t size) {
  auto* toWords = reinterpret_cast<Word*>(to);
  const auto* fromWords = reinterpret_cast<const Word*>(from);
#pragma GCC unroll 8
  for (size_t i = 0; i < size / kWord; ++i) toWords[i] = fromWords[i];
  for (size_t i = size - size % kWord; i < size; ++i) to[i] = from[i];
}

void CopyDown(uint8_t* to, const uint8_t* from, size_t size) {
  for (; size >= kWord; size -= kWord) {
    *reinterpret_cast<Word*>(to + size - kWord) =
        *reinterpret_cast<const Word*>(from + size - kWord);
  }
  for (; size > 0; --size) to[size - 1] = from[size - 1];
}

}  // namespace

extern "C" {

void* memcpy(void* to, const void* from, size_t size) {
  CopyUp(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
  return to;
}

void* memmove(void* to, const void* from, size_t size) {
  const bool startsInside =
      reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) < size;
  (startsInside ? CopyDown : CopyUp)(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from),
                                     size);
  return to;
}

void* memset(void* to, int value, size_t size) {
  const auto byte = static_cast<uint8_t>(value);
  const uint64_t word = byte * 0x0101010101010101;
#pragma GCC unroll 8
  for (size_t i = 0; i < size / kWord; ++i) static_cast<Word*>(to)[i] = word;
  for (size_t i = size - size % kWord; i < size; ++i) static_cast<uint8_t*>(to)[i] = byte;
  return to;
}

int memcmp(const void* first, const void* second, size_t size) {
  const auto* a = static_cast<const uint8_t*>(first);
  const auto* b = static_cast<const uint8_t*>(second);
  size_t i = 0;
  while (size - i >= kWord &&
         *reinterpret_cast<const Word*>(a + i) == *reinterpret_cast<const Word*>(b + i)) {
    i += kWord;
  }
  for (; i < size; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

void* memchr(const void* block, int value, size_t size) {
  for (const auto* at = static_cast<const uint8_t*>(block); size > 0; --size, ++at) {
    if (*at == static_cast<uint8_t>(value)) return const_cast<uint8_t*>(at);
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

int strncmp(const char* a, const char* b, size_t limit) {
  for (; limit > 0; --limit, ++a, ++b) {
    if (*a != *b || *a == 0) return static_cast<uint8_t>(*a) - static_cast<uint8_t>(*b);
  }
  return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, PTRDIFF_MAX); }

char* strcpy(char* to, const char* from) {
  return static_cast<char*>(memcpy(to, from, strlen(from) + 1));
}

char* strncpy(char* to, const char* from, size_t size) {
  for (size_t i = 0; i < size; ++i) to[i] = *from != 0 ? *from++ : '\0';
  return to;
}

char* strcat(char* to, const char* from) {
  strcpy(to + strlen(to), from);
  return to;
}

char* strrchr(const char* text, int character) {
  for (size_t i = strlen(text) + 1; i > 0; --i) {
    if (text[i - 1] == static_cast<char>(character)) return const_cast<char*>(text + i - 1);
  }
  return nullptr;
}

char* strstr(const char* text, const char* pattern) {
  for (const size_t length = strlen(pattern); strncmp(text, pattern, length) != 0; ++text) {
    if (*text == 0) return nullptr;
  }
  return const_cast<char*>(text);
}

}  // extern "C"
