// Owners for an instance of a network protocol and for the events of its tokens.
#pragma once

#include <utility>

#include "platform/uefi/network.h"

// Made in three steps, so that a caller can tell which one failed.
class ServiceChildBase {
 public:
  ServiceChildBase(const ServiceChildBase&) = delete;
  ServiceChildBase& operator=(const ServiceChildBase&) = delete;

  // Gives up any earlier instance.
  EFI_STATUS FindService(EFI_HANDLE device);
  EFI_STATUS Create();
  EFI_STATUS Open(EFI_HANDLE agent);
  EFI_STATUS OpenOn(EFI_HANDLE device);

  // Both succeed when there is nothing to do.
  EFI_STATUS Close();
  EFI_STATUS Destroy();

  EFI_HANDLE Handle() const { return child_; }
  explicit operator bool() const { return interface_ != nullptr; }

 protected:
  ServiceChildBase(const EFI_GUID& service, const EFI_GUID& protocol)
      : serviceGuid_(service), protocolGuid_(protocol) {}
  ~ServiceChildBase() { Destroy(); }

  void* Interface() const { return interface_; }

 private:
  const EFI_GUID& serviceGuid_;
  const EFI_GUID& protocolGuid_;
  EFI_SERVICE_BINDING_PROTOCOL* service_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
  void* interface_ = nullptr;
};

// Destroying an instance completes its tokens: declare it after them and after their events.
template <typename Protocol>
class ServiceChild : public ServiceChildBase {
 public:
  ServiceChild() : ServiceChildBase(Protocol::kServiceGuid, Protocol::kGuid) {}

  Protocol* Get() const { return static_cast<Protocol*>(Interface()); }
  Protocol* operator->() const { return Get(); }
};

// An event that raises a flag, at TPL_CALLBACK, for a loop that polls.
class Completion {
 public:
  Completion() = default;
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;
  ~Completion() { Close(); }

  // `event` receives a copy, and is usually a token's member.
  EFI_STATUS Create(EFI_EVENT& event);
  void Close();

  bool Done() const { return done_; }
  void Clear() { done_ = false; }

 private:
  EFI_EVENT event_ = nullptr;
  volatile bool done_ = false;
};
