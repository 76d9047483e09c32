// A PPPoE client on one network device.
#pragma once

#include <memory>

#include "platform/protocols/network_update.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/ethernet.h"
#include "platform/uefi/service_child.h"

class PppoeClient;

// Moves the client's frames and drives its timer, both at TPL_CALLBACK.
struct PPPOE_CONTEXT {
  PPPOE_CONTEXT();
  ~PPPOE_CONTEXT();

  EFI_STATUS Init(EFI_HANDLE controller, EFI_HANDLE agent, PPPOE_CONFIG_DATA& config);
  EFI_STATUS Discovery();
  EFI_STATUS Session(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dns);
  EFI_STATUS Stop();

  // Takes the instance off the network until Stop.
  void ResetManagedNetwork();

 private:
  EFI_STATUS PPPOE_Environment_Init(EFI_HANDLE controller);
  EFI_STATUS PPPOE_Mnp_Configure(uint16_t type);
  EFI_STATUS PPPOE_Send_Frame(ByteView frame);
  EFI_STATUS StartReceiving();
  void StopReceiving();
  void Receive_PPPOE_Frame();
  EFI_STATUS Init_MnpConfig();
  void MarkSessionEnded();

  EFI_HANDLE agent_ = nullptr;
  EFI_SIMPLE_NETWORK_MODE cardMode_{};
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN receiveToken_{};
  EFI_EVENT timer_ = nullptr;
  std::unique_ptr<PppoeClient> client_;
  ServiceChild<EFI_IP4_PROTOCOL> ip_;
  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
};
