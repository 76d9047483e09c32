#include "pages/board_hooks/signature_lists.h"

#include "platform/protocols/board_hooks.h"
#include "platform/uefi/services.h"

namespace {

std::optional<SHA256_DIGEST> HashCertificate(ByteView certificate) {
  auto* hasher = LocateProtocol<HashServiceProtocol>();
  if (!hasher) return std::nullopt;
  const uint8_t* start = certificate.data();
  const size_t size = certificate.size();
  SHA256_DIGEST digest{};
  if (IsError(
          hasher->Hash(hasher, &EFI_HASH_ALGORITHM_SHA256_GUID, 1, &start, &size, digest.data())))
    return std::nullopt;
  return digest;
}

}  // namespace

std::optional<size_t> CheckSignatureList(ByteView lists) { return CountSignatures(lists); }

KeyState ClassifyKey(ByteView lists, ByteView defaults) {
  return ClassifyKey(lists, defaults, HashCertificate);
}

std::optional<KEY_STATES> ReadKeyStates() { return ReadKeyStates(HashCertificate); }
