#pragma once

#include "platform/uefi/types.h"

// The outcome of a series of writes that goes on after a failure.
class FirstError {
 public:
  void Note(EFI_STATUS status) {
    if (IsError(status) && !IsError(status_)) status_ = status;
  }
  EFI_STATUS Status() const { return status_; }

 private:
  EFI_STATUS status_ = EFI_SUCCESS;
};
