// The five protocols on a simulated network card, with the stack's messages collected.
#pragma once

#include "net/protocols.h"
#include "platform/uefi/status_code.h"
#include "tests/sim/devices/network_card.h"
#include "tests/sim/fixture.h"

using sim::Bytes;
using sim::Pack;
using sim::TextBytes;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using namespace std::chrono_literals;

// Hex("c0 21 01"); a group may hold several bytes.
inline Bytes Hex(std::string text) {
  std::erase(text, ' ');
  Bytes bytes;
  for (size_t at = 0; at < text.size(); at += 2)
    bytes.push_back(std::stoi(text.substr(at, 2), {}, 16));
  return bytes;
}

inline Bytes BigEndian(size_t value) { return {uint8_t(value >> 8), uint8_t(value)}; }

inline EFI_IPv4_ADDRESS Ip(std::string_view text) { return *ParseIpv4Address(text); }

class NetworkTest : public sim::FirmwareTest {
 protected:
  NetworkTest() {
    machine.handles.Install(&reporter_);
    gNetCableProtocol.ImageHandle = gNetPppoeProtocol.ImageHandle = gImageHandle;
    gNetDnsProtocol.ImageHandle = gNetHttpProtocol.ImageHandle = gImageHandle;
  }

  // Calls a member that waits, and notes for how long.
  template <typename Protocol, typename Member, typename... Arguments>
  EFI_STATUS Call(Protocol& protocol, Member Protocol::*member, Arguments... arguments) {
    EFI_STATUS status = EFI_NOT_READY;
    const auto call = [&] {
      const sim::Duration start = machine.clock.Now();
      status = (protocol.*member)(&protocol, arguments...);
      waited = machine.clock.Now() - start;
    };
    EXPECT_EQ(machine.Run(call, 200s), sim::RunState::Idle);
    return status;
  }

  sim::NetworkCard card{machine};
  sim::Duration waited{};
  static inline std::string log;

 private:
  EFI_STATUS_CODE_PROTOCOL reporter_{
      [](uint32_t, uint32_t, uint32_t, const EFI_GUID*, const void* data) {
        log += static_cast<const EFI_STATUS_CODE_STRING_DATA*>(data)->String;
        return EFI_SUCCESS;
      }};
};
