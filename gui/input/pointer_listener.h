#pragma once

#include <cstdint>

// Receives every pointer event, in screen pixels, while it is registered with the UI system.
class CPointerListener {
 public:
  virtual void Move(int32_t /*x*/, int32_t /*y*/) {}
  virtual void LeftDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void LeftUp(int32_t /*x*/, int32_t /*y*/) {}
  virtual void RightDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void RightUp(int32_t /*x*/, int32_t /*y*/) {}
  virtual void Code4(int32_t /*x*/, int32_t /*y*/) {}  // a double click
  virtual void ResetHover() {}

 protected:
  ~CPointerListener() = default;
};
