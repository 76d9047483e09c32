#pragma once

#include <cstdint>
#include <optional>

#include "platform/protocols/pointer.h"

struct POINTER_STATE {
  int32_t x = 0;
  int32_t y = 0;
  PointerEvent event{};

  bool operator==(const POINTER_STATE&) const = default;
};

// Turns the board's pointer protocol into a stream of changes.
class CPointerDeviceAdapter {
 public:
  // Sees the position of every read; true hands the buttons to another component.
  using Interceptor = bool (*)(int32_t x, int32_t y);

  explicit CPointerDeviceAdapter(PointerProtocol* protocol);

  PointerProtocol* GetProtocol() const { return protocol_; }
  void SetInterceptor(Interceptor interceptor) { interceptor_ = interceptor; }

  // Nothing while position and buttons are as they were at the last read.
  std::optional<POINTER_STATE> ReadState();

 private:
  POINTER_STATE ReadPosition();

  PointerProtocol* protocol_;
  Interceptor interceptor_ = nullptr;
  POINTER_STATE last_;
};
