// A key-code protocol that reports keys without end, as one that another driver hands over may.
#pragma once

#include "platform/protocols/key_code.h"
#include "platform/uefi/services.h"

namespace sim {

// Replaces the console's key-code reader until the object dies: a held key, or two keys in turn.
// It gives up after kEnough reads, so that code which reads until the keys run out still ends.
class EndlessKeys {
 public:
  static constexpr int kEnough = 100000;

  explicit EndlessKeys(bool alternating)
      : keyboard_(HandleProtocol<KeyCodeProtocol>(gST->ConsoleInHandle)),
        original_(keyboard_->ReadKey) {
    reads_ = 0;
    alternating_ = alternating;
    keyboard_->ReadKey = Read;
  }
  EndlessKeys(const EndlessKeys&) = delete;
  EndlessKeys& operator=(const EndlessKeys&) = delete;
  ~EndlessKeys() { keyboard_->ReadKey = original_; }

  int Reads() const { return reads_; }

 private:
  static EFI_STATUS Read(KeyCodeProtocol*, KEY_RECORD* key) {
    if (++reads_ > kEnough) return EFI_NOT_READY;
    *key = {alternating_ && reads_ % 2 ? SCAN_UP : SCAN_DOWN};
    return EFI_SUCCESS;
  }

  static inline int reads_ = 0;
  static inline bool alternating_ = false;
  KeyCodeProtocol* keyboard_;
  decltype(KeyCodeProtocol::ReadKey) original_;
};

}  // namespace sim
