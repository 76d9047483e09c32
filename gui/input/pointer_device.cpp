#include "gui/input/pointer_device.h"

CPointerDeviceAdapter::CPointerDeviceAdapter(PointerProtocol* protocol)
    : protocol_(protocol), last_(ReadPosition()) {
  protocol_->GetEventCode(protocol_, &last_.event);
}

POINTER_STATE CPointerDeviceAdapter::ReadPosition() {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t z = 0;
  protocol_->Refresh(protocol_);
  protocol_->GetPosition(protocol_, &x, &y, &z);
  return {static_cast<int32_t>(x), static_cast<int32_t>(y), PointerEvent::None};
}

std::optional<POINTER_STATE> CPointerDeviceAdapter::ReadState() {
  POINTER_STATE state = ReadPosition();
  if (!interceptor_ || !interceptor_(state.x, state.y)) {
    protocol_->GetEventCode(protocol_, &state.event);
    if (state == last_) return std::nullopt;
  }
  last_ = state;
  return state;
}
