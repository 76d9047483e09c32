// TLS 1.2 over a TCP connection, through the host firmware's engine.
#pragma once

#include <string>

#include "board/network/tcp_stream.h"
#include "platform/uefi/tls.h"

namespace board {

class TlsStream {
 public:
  explicit TlsStream(TcpStream& tcp) : tcp_(tcp) {}

  // EFI_SECURITY_VIOLATION unless the server shows a certificate for `hostName` that goes back to
  // `authority`, a certificate in DER or PEM form.
  EFI_STATUS Open(const std::string& hostName, ByteView authority);
  // Up to one record's worth.
  EFI_STATUS Write(ByteView bytes);
  // The next record's text, valid until the next call.
  EFI_STATUS Read(ByteView& bytes);

 private:
  EFI_STATUS Configure(const std::string& hostName, ByteView authority);
  EFI_STATUS Handshake();
  EFI_STATUS Respond(ByteView record);
  EFI_STATUS ReadRecord(ByteSpan& record);
  EFI_STATUS Transform(ByteSpan record, EFI_TLS_CRYPT_MODE mode);

  template <typename T>
  EFI_STATUS Set(EFI_TLS_SESSION_DATA_TYPE type, const T& value) {
    return tls_->SetSessionData(tls_.Get(), type, &value, sizeof(value));
  }

  TcpStream& tcp_;
  ServiceChild<EFI_TLS_PROTOCOL> tls_;
  Buffer record_;
  Buffer transformed_;
};

}  // namespace board
