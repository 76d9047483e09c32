#include "board/network/tls_stream.h"

#include "platform/runtime/byte_reader.h"

namespace board {
namespace {

constexpr EFI_TLS_VERSION kTls12{3, 3};
constexpr uint8_t kApplicationData = 23;
constexpr size_t kMaxTextSize = 16384;
constexpr size_t kMaxRecordSize = kMaxTextSize + 2048;

// On the wire the length is big-endian; in a record of plain text it is in our own order.
struct [[gnu::packed]] TLS_RECORD_HEADER {
  uint8_t contentType;
  EFI_TLS_VERSION version;
  uint16_t length;
};
static_assert(sizeof(TLS_RECORD_HEADER) == 5);

}  // namespace

EFI_STATUS TlsStream::Open(const std::string& hostName, ByteView authority) {
  const HANDLE_SEARCH engines = LocateHandles(EFI_TLS_PROTOCOL::kServiceGuid);
  if (engines.Failed()) return engines.status;
  if (engines.empty()) return EFI_UNSUPPORTED;
  record_ = Buffer::Allocate(sizeof(TLS_RECORD_HEADER) + kMaxRecordSize);
  if (!record_) return EFI_OUT_OF_RESOURCES;

  EFI_STATUS status = tls_.OpenOn(engines.front());
  if (!IsError(status)) status = Configure(hostName, authority);
  return IsError(status) ? status : Handshake();
}

EFI_STATUS TlsStream::Configure(const std::string& hostName, ByteView authority) {
  auto* configuration = HandleProtocol<EFI_TLS_CONFIGURATION_PROTOCOL>(tls_.Handle());
  if (!configuration) return EFI_UNSUPPORTED;
  for (const EFI_STATUS status : {
           Set(EfiTlsConnectionEnd, EfiTlsClient),
           Set(EfiTlsVersion, kTls12),
           Set(EfiTlsVerifyMethod, EFI_TLS_VERIFY_PEER),
           Set(EfiTlsVerifyHost, EFI_TLS_VERIFY_HOST{0, hostName.c_str()}),
           Set(EfiTlsSessionState, EfiTlsSessionNotStarted),
           configuration->SetData(configuration, EfiTlsConfigDataTypeCACertificate,
                                  authority.data(), authority.size()),
       }) {
    if (IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS TlsStream::Handshake() {
  for (ByteSpan record;;) {
    if (const EFI_STATUS status = Respond(record); IsError(status)) return status;
    EFI_TLS_SESSION_STATE state = EfiTlsSessionError;
    size_t size = sizeof(state);
    tls_->GetSessionData(tls_.Get(), EfiTlsSessionState, &state, &size);
    if (state == EfiTlsSessionDataTransferring) return EFI_SUCCESS;
    if (state != EfiTlsSessionHandShaking) return EFI_SECURITY_VIOLATION;
    if (const EFI_STATUS status = ReadRecord(record); IsError(status)) return status;
  }
}

EFI_STATUS TlsStream::Respond(ByteView record) {
  Buffer response = Buffer::Allocate(kMaxRecordSize);
  if (!response) return EFI_OUT_OF_RESOURCES;
  size_t size = response.size();
  if (IsError(tls_->BuildResponsePacket(tls_.Get(), record.data(), record.size(), response.data(),
                                        &size))) {
    return EFI_SECURITY_VIOLATION;
  }
  return size == 0 ? EFI_SUCCESS : tcp_.Write(response.View().first(size));
}

EFI_STATUS TlsStream::ReadRecord(ByteSpan& record) {
  TLS_RECORD_HEADER header{};
  if (const EFI_STATUS status = tcp_.Read(WritableBytesOf(header)); IsError(status)) return status;
  const size_t length = __builtin_bswap16(header.length);
  if (length > kMaxRecordSize) return EFI_PROTOCOL_ERROR;
  record = record_.Span().first(sizeof(header) + length);
  WriteAt(record, 0, header);
  return tcp_.Read(record.subspan(sizeof(header)));
}

EFI_STATUS TlsStream::Write(ByteView bytes) {
  if (bytes.size() > kMaxTextSize) return EFI_BAD_BUFFER_SIZE;
  const TLS_RECORD_HEADER header{kApplicationData, kTls12, static_cast<uint16_t>(bytes.size())};
  const ByteSpan record = record_.Span().first(sizeof(header) + bytes.size());
  WriteAt(record, 0, header);
  CopyBytes(record.subspan(sizeof(header)), bytes);
  const EFI_STATUS status = Transform(record, EfiTlsEncrypt);
  return IsError(status) ? status : tcp_.Write(transformed_.View());
}

EFI_STATUS TlsStream::Read(ByteView& bytes) {
  ByteSpan record;
  if (const EFI_STATUS status = ReadRecord(record); IsError(status)) return status;
  // An alert, which ends the session whatever it says.
  if (record.front() != kApplicationData) return EFI_END_OF_FILE;
  if (const EFI_STATUS status = Transform(record, EfiTlsDecrypt); IsError(status)) return status;
  ByteReader in(transformed_.View());
  bytes = in.Bytes(in.Read<TLS_RECORD_HEADER>().length);
  return in.Ok() ? EFI_SUCCESS : EFI_PROTOCOL_ERROR;
}

EFI_STATUS TlsStream::Transform(ByteSpan record, EFI_TLS_CRYPT_MODE mode) {
  EFI_FRAGMENT_DATA whole{static_cast<uint32_t>(record.size()), record.data()};
  EFI_FRAGMENT_DATA* table = &whole;
  uint32_t count = 1;
  if (const EFI_STATUS status = tls_->ProcessPacket(tls_.Get(), &table, &count, mode);
      IsError(status)) {
    return status;
  }
  const PoolPtr<EFI_FRAGMENT_DATA> newTable(table == &whole ? nullptr : table);
  transformed_ = {};
  bool joined = true;
  for (const auto& [length, bytes] : std::span(table, count)) {
    const PoolPtr<void> newBytes(bytes == record.data() ? nullptr : bytes);
    joined &= transformed_.Append({static_cast<const uint8_t*>(bytes), length});
  }
  return joined ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace board
