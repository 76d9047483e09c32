// A decoder of raw DEFLATE streams (RFC 1951). It allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

enum class InflateResult : int8_t {
  InputEnded = 2,
  OutputFull = 1,
  Success = 0,
  BadBlockType = -1,
  BadStoredLength = -2,
  TooManyCodes = -3,
  BadCodeLengthCode = -4,
  RepeatWithoutLength = -5,
  RepeatTooLong = -6,
  BadLiteralLengths = -7,
  BadDistanceLengths = -8,
  BadSymbol = -9,
  DistanceTooFar = -10,
};

// The lengths come in as the sizes of the two buffers. Unless one of those ran out, they return as
// the bytes written and read. With a null `dest` the output is only counted.
InflateResult InflateRaw(uint8_t* dest, size_t& destLength, const uint8_t* source,
                         size_t& sourceLength);
