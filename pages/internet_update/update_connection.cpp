#include "pages/internet_update/update_connection.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/text.h"
#include "platform/protocols/board_identity.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/variables.h"

namespace {

constexpr int kDnsRetries = 2;
constexpr size_t kMaxDownloadPath = 99;
constexpr EFI_IPv4_ADDRESS kPointToPointMask{{255, 255, 255, 255}};

bool UsesFirstHost() {
  return ReadVariableAs<uint8_t>(u"FTMActiveFlag", ZELT_VARIABLE_GUID).value_or(1) == 1;
}

const char* UpdateHostName() { return UsesFirstHost() ? kFirstUpdateHost : kSecondUpdateHost; }

std::string IndexPath() {
  return AsciiPrint("/pub/ZELT/mb/idx%a%a.idx", UsesFirstHost() ? "/AM4/private/" : "/Z2/",
                    kBoardName);
}

uint64_t RunningVersion() {
  return ParseNumber(FormatText(u"%a%a", kFirmwareMajorVersion, kFirmwareMinorVersion),
                     Radix::Decimal);
}

template <typename Protocol>
std::vector<EFI_HANDLE> ListDevices(Protocol* protocol, NET_DEVICE_LISTER<Protocol> list) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (IsError(list(protocol, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

// A second network device is tried only where there are exactly two.
size_t CountAttempts(const std::vector<EFI_HANDLE>& devices) {
  return devices.size() == 2 ? 2 : std::min<size_t>(devices.size(), 1);
}

// Narrows character by character, which leaves no copy of a password behind.
template <size_t N>
bool CopyLogin(char (&field)[N], std::u16string_view text) {
  if (text.size() >= N) return false;
  std::ranges::transform(text, field, [](char16_t c) { return static_cast<char>(c); });
  return true;
}

}  // namespace

CUpdateConnection& GetUpdateConnection() {
  // Never destroyed: its contexts could not be given back once the firmware is gone.
  static auto* connection = new CUpdateConnection;
  return *connection;
}

ConnectionResult CUpdateConnection::ConnectNetwork(const CONNECTION_SETTINGS& settings) {
  if (IsError(InstallNetworkProtocols(net_))) return ConnectionResult::NoLink;
  type_ = settings.type;
  const ConnectionResult result = type_ == ConnectionType::Cable ? ConnectByCable()
                                  : type_ == ConnectionType::Pppoe
                                      ? ConnectByPppoe(settings)
                                      : ConnectByFixedAddresses(settings.addresses);
  connected_ = result == ConnectionResult::Success;
  if (result == ConnectionResult::NoLink) ReleasePppoe();
  return Conclude(result);
}

ConnectionResult CUpdateConnection::ConnectByCable() {
  const std::vector<EFI_HANDLE> devices = ListDevices(net_.cable, net_.cable->DeviceHandle);
  for (nicIndex_ = 0; nicIndex_ < CountAttempts(devices); ++nicIndex_) {
    routeTable_ = {};
    if (IsError(net_.cable->Start(net_.cable, devices[nicIndex_], &routeTable_))) continue;
    dhcpRoutes_.reset(routeTable_.Routes);
    return ReachServer({routeTable_.StationAddress, routeTable_.SubnetMask, kPublicDnsServer});
  }
  return ConnectionResult::NoLink;
}

ConnectionResult CUpdateConnection::ConnectByPppoe(const CONNECTION_SETTINGS& settings) {
  const std::vector<EFI_HANDLE> devices = ListDevices(net_.pppoe, net_.pppoe->DeviceHandle);
  ConnectionResult result = ConnectionResult::NoLink;
  for (nicIndex_ = 0; nicIndex_ < CountAttempts(devices); ++nicIndex_) {
    result = StartPppoeSession(devices[nicIndex_], settings);
    if (result == ConnectionResult::Success) return ReachServer(pppoeLink_);
  }
  return result;
}

ConnectionResult CUpdateConnection::StartPppoeSession(EFI_HANDLE device,
                                                      const CONNECTION_SETTINGS& settings) {
  ReleasePppoe();
  if (!CopyLogin(pppoeConfig_.Login_Name, settings.loginName) ||
      !CopyLogin(pppoeConfig_.Login_Password, settings.loginPassword)) {
    return ConnectionResult::NoLink;
  }
  PPPOE_CONTEXT* context = nullptr;
  const EFI_STATUS status = net_.pppoe->PPPOEInit(net_.pppoe, device, &context, &pppoeConfig_);
  pppoe_.reset(context);
  if (IsError(status)) return ConnectionResult::NoLink;

  if (IsError(net_.pppoe->Discovery(net_.pppoe, context))) {
    if (nicIndex_ == 0) return ConnectionResult::NoLink;
    context->ResetManagedNetwork();
    return ConnectionResult::NoServer;
  }
  pppoeLink_.subnetMask = kPointToPointMask;
  if (IsError(
          net_.pppoe->Session(net_.pppoe, context, &pppoeLink_.station, &pppoeLink_.dnsServer))) {
    return ConnectionResult::NoServer;
  }
  return ConnectionResult::Success;
}

ConnectionResult CUpdateConnection::ConnectByFixedAddresses(const FIXED_ADDRESSES& addresses) {
  const HANDLE_SEARCH devices = LocateHandles<EFI_IP4_CONFIG_PROTOCOL>();
  if (devices.empty()) {
    NetDebugPrint("Locate Handle Buffer support Ip4 Config = %r\n",
                  devices.Failed() ? devices.status : EFI_NOT_FOUND);
  }
  fixedRoute_ = {.GatewayAddress = addresses.gateway};
  routeTable_ = {addresses.station, addresses.subnetMask, 1, &fixedRoute_};
  for (nicIndex_ = 0; nicIndex_ < CountAttempts(devices); ++nicIndex_) {
    const LINK link{addresses.station, addresses.subnetMask, addresses.dnsServer};
    if (ReachServer(link) == ConnectionResult::Success) return ConnectionResult::Success;
  }
  return ConnectionResult::NoLink;
}

ConnectionResult CUpdateConnection::ReachServer(const LINK& link) {
  if (ResolveUpdateHost(link) && ConnectHttp(link)) return ConnectionResult::Success;
  ReleaseHttp();
  return ConnectionResult::NoServer;
}

bool CUpdateConnection::ResolveUpdateHost(const LINK& link) {
  const std::vector<EFI_HANDLE> devices = ListDevices(net_.dns, net_.dns->DNSDeviceHandle);
  if (nicIndex_ >= devices.size()) {
    gBS->CloseProtocol(net_.handle, &NET_DNS_PROTOCOL::kGuid, gImageHandle, net_.handle);
    return false;
  }
  gNetStationAddress = link.station;
  gNetDnsServerAddress = link.dnsServer;
  for (int retries = 0;; ++retries) {
    DNS_CONTEXT* context = nullptr;
    const EFI_STATUS made = net_.dns->DNSInit(net_.dns, &context, link.subnetMask);
    const std::unique_ptr<DNS_CONTEXT> owner(context);
    if (IsError(made) ||
        IsError(net_.dns->DNSConnect(net_.dns, devices[nicIndex_], Routes(), context))) {
      return false;
    }
    const EFI_STATUS status = net_.dns->GetIPbyName(net_.dns, context, UpdateHostName());
    if (status != EFI_TIMEOUT || retries == kDnsRetries) return status == EFI_SUCCESS;
    gNetDnsServerAddress = kPublicDnsServer;
  }
}

bool CUpdateConnection::ConnectHttp(const LINK& link) {
  const std::vector<EFI_HANDLE> devices = ListDevices(net_.http, net_.http->DeviceHandle);
  if (nicIndex_ >= devices.size()) return false;
  ReleaseHttp();
  HTTP_CONTEXT* context = nullptr;
  const EFI_STATUS made = net_.http->HTTPInit(net_.http, &context, link.station, link.subnetMask);
  http_.reset(context);
  net_.http->Context = net_.download->Context = context;
  return !IsError(made) &&
         net_.http->HTTPConnect(net_.http, devices[nicIndex_], Routes(), context) == EFI_SUCCESS;
}

const ROUTE_TABLE* CUpdateConnection::Routes() const {
  return type_ == ConnectionType::Pppoe ? nullptr : &routeTable_;
}

ConnectionResult CUpdateConnection::FetchUpdateIndex() {
  const EFI_STATUS status =
      net_.http->HTTPGetIdx(net_.http, http_.get(), UpdateHostName(), IndexPath().c_str());
  if (IsError(status) || http_->IdexDataptr.empty()) return Conclude(ConnectionResult::NoIndex);

  const IDX_RECORD& newest = http_->IdexDataptr.front();
  if (newest.Version <= RunningVersion()) return ConnectionResult::UpToDate;
  downloadPath_ = WideToAscii(newest.ROMPath + u'/' + newest.Name);
  // An empty folder is the server's root.
  if (newest.Name.empty() || downloadPath_.size() > kMaxDownloadPath) {
    return Conclude(ConnectionResult::NoIndex);
  }
  std::ranges::replace(downloadPath_, '\\', '/');
  offeredName_ = newest.Name;
  return ConnectionResult::Success;
}

ConnectionResult CUpdateConnection::Download(ByteView& image) {
  uint8_t* rom = nullptr;
  size_t size = 0;
  if (IsError(net_.download->Download_File(net_.download, UpdateHostName(), downloadPath_.c_str(),
                                           true, true, &rom, &size))) {
    return Conclude(ConnectionResult::DownloadFailed);
  }
  image = {rom, size};
  return ConnectionResult::Success;
}

std::optional<size_t> CUpdateConnection::GetDownloadPercent() const {
  uint64_t total = 0;
  uint64_t received = 0;
  if (net_.download->DownloadFileProgress) {
    net_.download->DownloadFileProgress(net_.download, &total, &received);
  }
  if (total == 0) return std::nullopt;
  return received * 100 / total;
}

void CUpdateConnection::ReleaseHttp() {
  net_.http->Context = net_.download->Context = nullptr;
  http_.reset();
}

void CUpdateConnection::ReleasePppoe() {
  pppoe_.reset();
  WipeMemory(&pppoeConfig_, sizeof(pppoeConfig_));
}

ConnectionResult CUpdateConnection::Conclude(ConnectionResult result) {
  if (result == ConnectionResult::Success || result == ConnectionResult::NoLink) return result;
  ReleaseHttp();
  if (type_ == ConnectionType::Cable) net_.cable->Stop(net_.cable);
  if (pppoe_) net_.pppoe->PPPOE_Stop(net_.pppoe, pppoe_.get());
  ReleasePppoe();
  connected_ = false;
  return result;
}
