// The way to the update server: a link, the server's address, a connection, and what is fetched.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pages/internet_update/network_protocols.h"

enum class ConnectionType : uint8_t { None, Cable, Pppoe, Fixed };

enum class ConnectionResult : uint8_t {
  NoLink,
  NoServer,
  NoIndex,
  DownloadFailed,
  UpToDate,
  Success
};

struct FIXED_ADDRESSES {
  EFI_IPv4_ADDRESS station;
  EFI_IPv4_ADDRESS subnetMask;
  EFI_IPv4_ADDRESS gateway;
  EFI_IPv4_ADDRESS dnsServer;
};

// What the user has chosen and typed.
struct CONNECTION_SETTINGS {
  ConnectionType type = ConnectionType::None;
  std::u16string loginName;
  std::u16string loginPassword;
  FIXED_ADDRESSES addresses{};
};

// Every failure from NoServer to DownloadFailed drops the link.
class CUpdateConnection {
 public:
  bool IsConnected() const { return connected_; }
  ConnectionResult ConnectNetwork(const CONNECTION_SETTINGS& settings);

  // Success when the server has a newer firmware than the running one.
  ConnectionResult FetchUpdateIndex();
  const std::u16string& GetOfferedName() const { return offeredName_; }

  // Also leaves a copy on the USB drives. The image lasts until the next download or failure.
  ConnectionResult Download(ByteView& image);
  // For a timer to call meanwhile. Nothing while the size is unknown.
  std::optional<size_t> GetDownloadPercent() const;

 private:
  struct LINK {
    EFI_IPv4_ADDRESS station;
    EFI_IPv4_ADDRESS subnetMask;
    EFI_IPv4_ADDRESS dnsServer;
  };

  ConnectionResult ConnectByCable();
  ConnectionResult ConnectByPppoe(const CONNECTION_SETTINGS& settings);
  ConnectionResult StartPppoeSession(EFI_HANDLE device, const CONNECTION_SETTINGS& settings);
  ConnectionResult ConnectByFixedAddresses(const FIXED_ADDRESSES& addresses);
  ConnectionResult ReachServer(const LINK& link);
  bool ResolveUpdateHost(const LINK& link);
  bool ConnectHttp(const LINK& link);
  const ROUTE_TABLE* Routes() const;
  void ReleaseHttp();
  void ReleasePppoe();
  ConnectionResult Conclude(ConnectionResult result);

  NETWORK_PROTOCOLS net_;
  ConnectionType type_ = ConnectionType::None;
  bool connected_ = false;
  size_t nicIndex_ = 0;

  ROUTE_TABLE routeTable_{};
  PoolPtr<ROUTE_ENTRY> dhcpRoutes_;
  ROUTE_ENTRY fixedRoute_{};
  PPPOE_CONFIG_DATA pppoeConfig_{};
  LINK pppoeLink_{};
  std::unique_ptr<PPPOE_CONTEXT> pppoe_;
  std::unique_ptr<HTTP_CONTEXT> http_;

  std::u16string offeredName_;
  std::string downloadPath_;
};

// There is one, and its link outlives the screens.
CUpdateConnection& GetUpdateConnection();
