// Puts scripted members into the network stack's five protocols, and records their use.
#pragma once

#include <deque>
#include <functional>
#include <map>

#include "net/protocols.h"
#include "platform/uefi/services.h"
#include "tests/sim/bytes.h"

class ScriptedNetwork {
 public:
  static constexpr EFI_IPv4_ADDRESS kDhcpAddress{{10, 0, 2, 15}};
  static constexpr EFI_IPv4_ADDRESS kPppoeAddress{{10, 0, 0, 7}};
  static constexpr EFI_IPv4_ADDRESS kPppoeDns{{10, 0, 0, 1}};

  ScriptedNetwork() {
    self_ = this;
    ScriptLinks();
    ScriptServer();
  }

  void AddDevices(size_t count) {
    static EFI_IP4_CONFIG_PROTOCOL configuration;
    while (count-- > 0) InstallProtocol(&configuration);
  }

  // What the next calls of a step return; after these it succeeds.
  std::map<std::string, std::deque<EFI_STATUS>> results;
  std::vector<IDX_RECORD> index{{.Name = u"2001.zip", .Version = 2001, .ROMPath = u"\\pub\\board"}};
  sim::Bytes image;
  std::function<void()> whileDownloading = [] {};
  uint64_t percentReceived = 0;

  // The steps in order, each with its device or its chief argument.
  std::string calls;
  std::string login;

 private:
  static std::string Text(const EFI_IPv4_ADDRESS& address) {
    const ByteView bytes = BytesOf(address);
    return AsciiPrint("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
  }

  static std::string Text(EFI_HANDLE device) {
    return device == LocateHandles<EFI_IP4_CONFIG_PROTOCOL>().front() ? "0" : "1";
  }

  static EFI_STATUS Step(const std::string& name, const std::string& detail = {}) {
    self_->calls += name + "(" + detail + ") ";
    std::deque<EFI_STATUS>& queue = self_->results[name];
    if (queue.empty()) return EFI_SUCCESS;
    const EFI_STATUS status = queue.front();
    queue.pop_front();
    return status;
  }

  template <typename Protocol>
  static EFI_STATUS ListDevices(Protocol*, size_t* count, EFI_HANDLE** handles) {
    return gBS->LocateHandleBuffer(ByProtocol, &EFI_IP4_CONFIG_PROTOCOL::kGuid, nullptr, count,
                                   handles);
  }

  static void ScriptLinks() {
    gNetCableProtocol.DeviceHandle = ListDevices;
    gNetCableProtocol.Start = [](auto*, EFI_HANDLE device, ROUTE_TABLE* table) {
      table->StationAddress = kDhcpAddress;
      return Step("Start", Text(device));
    };
    gNetCableProtocol.Stop = [](auto*) { return Step("Stop"); };

    gNetPppoeProtocol.DeviceHandle = ListDevices;
    gNetPppoeProtocol.PPPOEInit = [](auto*, EFI_HANDLE device, PPPOE_CONTEXT** context,
                                     PPPOE_CONFIG_DATA* config) {
      *context = new PPPOE_CONTEXT;
      self_->login = std::string(config->Login_Name) + ":" + config->Login_Password;
      return Step("PPPOEInit", Text(device));
    };
    gNetPppoeProtocol.Discovery = [](auto...) { return Step("Discovery"); };
    gNetPppoeProtocol.Session = [](auto*, auto*, EFI_IPv4_ADDRESS* address, EFI_IPv4_ADDRESS* dns) {
      *address = kPppoeAddress;
      *dns = kPppoeDns;
      return Step("Session");
    };
    gNetPppoeProtocol.PPPOE_Stop = [](auto...) { return Step("PPPOE_Stop"); };
  }

  static void ScriptServer() {
    gNetDnsProtocol.DNSDeviceHandle = ListDevices;
    gNetDnsProtocol.DNSInit = [](auto*, DNS_CONTEXT** context, EFI_IPv4_ADDRESS) {
      *context = new DNS_CONTEXT{.Udp4Pack{{}, {}, {}}};
      return EFI_SUCCESS;
    };
    gNetDnsProtocol.DNSConnect = [](auto...) { return EFI_SUCCESS; };
    gNetDnsProtocol.GetIPbyName = [](auto...) {
      return Step("Lookup", Text(gNetDnsServerAddress));
    };

    gNetHttpProtocol.DeviceHandle = ListDevices;
    gNetHttpProtocol.HTTPInit = [](auto*, HTTP_CONTEXT** context, auto...) {
      *context = new HTTP_CONTEXT{.Tcp4Pack{{}, {}}};
      return EFI_SUCCESS;
    };
    gNetHttpProtocol.HTTPConnect = [](auto*, EFI_HANDLE device, const ROUTE_TABLE* table, auto*) {
      const bool routed = table && table->RouteCount != 0;
      return Step("Connect", Text(device) + " from " + Text(gNetStationAddress) +
                                 (routed ? " via " + Text(table->Routes->GatewayAddress) : ""));
    };
    gNetHttpProtocol.HTTPGetIdx = [](auto*, HTTP_CONTEXT* context, const char* host,
                                     const char* path) {
      context->IdexDataptr = self_->index;
      return Step("Index", std::string(host) + path);
    };

    gNetDownloadProtocol.Download_File = [](auto*, const char*, const char* path, BOOLEAN, BOOLEAN,
                                            uint8_t** rom, size_t* size) {
      self_->whileDownloading();
      *rom = self_->image.data();
      *size = self_->image.size();
      return Step("Download", path);
    };
    gNetDownloadProtocol.DownloadFileProgress = [](auto*, uint64_t* total, uint64_t* received) {
      *total = 100;
      *received = self_->percentReceived;
      return EFI_SUCCESS;
    };
  }

  static inline ScriptedNetwork* self_;
};
