#include "platform/protocols/secure_boot_keys.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/byte_reader.h"

namespace {

constexpr size_t kLargestVariable = 0x20000;
constexpr size_t kSmallestList = 45;
constexpr size_t kSmallestCertificateList = 76;

constexpr EFI_GUID kAcceptedTypes[] = {
    EFI_CERT_X509_SHA256_GUID,    EFI_CERT_X509_SHA384_GUID,  EFI_CERT_X509_SHA512_GUID,
    EFI_CERT_SHA256_GUID,         EFI_CERT_X509_GUID,         EFI_CERT_RSA2048_GUID,
    EFI_CERT_RSA2048_SHA256_GUID, EFI_CERT_RSA2048_SHA1_GUID, EFI_CERT_EXTERNAL_MANAGEMENT_GUID,
};

// The certificates of the test keys that must never protect a shipped machine. A board lists its
// own; these two are of "Zelt test certificate: do not trust" and "...: do not ship".
constexpr SHA256_DIGEST kTestCertificates[] = {
    {0xC0, 0xCC, 0xAC, 0xB0, 0x54, 0x52, 0xB3, 0xC4, 0xEF, 0xAE, 0x4B,
     0x98, 0xF8, 0xD6, 0x14, 0x21, 0x9A, 0x79, 0x1A, 0x0E, 0x18, 0xCB,
     0x83, 0x29, 0xAF, 0x08, 0x4E, 0x8F, 0xF1, 0xD2, 0xE5, 0x10},
    {0x3F, 0x08, 0xDF, 0x4D, 0x62, 0x8D, 0x54, 0x00, 0xC4, 0x84, 0x57,
     0x93, 0x63, 0x37, 0xA2, 0x9B, 0xF0, 0x5F, 0x2F, 0x1E, 0xCF, 0x4F,
     0xAF, 0x9A, 0xA9, 0x76, 0x75, 0xC8, 0xB0, 0xF5, 0x02, 0xA0},
};

struct SIGNATURE_LIST {
  EFI_SIGNATURE_LIST header;
  ByteView fromHere;  // the list and all that follows it
};

// The lists up to the first that the bytes left cannot hold; nothing when one of them is malformed.
std::optional<std::vector<SIGNATURE_LIST>> SplitLists(ByteView bytes) {
  std::vector<SIGNATURE_LIST> lists;
  while (bytes.size() >= sizeof(EFI_SIGNATURE_LIST)) {
    const auto header = ReadAt<EFI_SIGNATURE_LIST>(bytes, 0);
    if (header.SignatureListSize > bytes.size()) break;
    if (std::ranges::count(kAcceptedTypes, header.SignatureType) == 0 ||
        header.SignatureListSize < kSmallestList || header.SignatureHeaderSize != 0 ||
        header.SignatureSize == 0) {
      return std::nullopt;
    }
    lists.push_back({header, bytes});
    bytes = bytes.subspan(header.SignatureListSize);
  }
  return lists;
}

bool HoldsTestCertificate(const SIGNATURE_LIST& list, CertificateDigest digestOf) {
  const EFI_SIGNATURE_LIST& header = list.header;
  const bool certificate =
      header.SignatureType == EFI_CERT_RSA2048_GUID || header.SignatureType == EFI_CERT_X509_GUID;
  if (!certificate || header.SignatureListSize < kSmallestCertificateList) return false;

  ByteReader in(list.fromHere.first(header.SignatureListSize));
  in.Skip(sizeof(header));
  ByteReader signature(in.Bytes(header.SignatureSize));
  signature.Skip(sizeof(EFI_GUID));
  const ByteView data = signature.Rest();
  if (!signature.Ok()) return false;
  const std::optional<SHA256_DIGEST> digest = digestOf(data);
  return digest && std::ranges::count(kTestCertificates, *digest) != 0;
}

}  // namespace

bool IsSecureBootEnforced() {
  constexpr uint8_t kEnforced = 1;
  return ReadVariableAs<uint8_t>(u"SecureBoot", EFI_GLOBAL_VARIABLE) == kEnforced;
}

std::optional<size_t> CountSignatures(ByteView lists) {
  if (lists.empty() || lists.size() > kLargestVariable) return std::nullopt;
  const auto split = SplitLists(lists);
  if (!split) return std::nullopt;
  size_t count = 0;
  for (const auto& [header, bytes] : *split) {
    count += (header.SignatureListSize - sizeof(header) + header.SignatureSize - 1) /
             header.SignatureSize;
  }
  return count;
}

KeyState ClassifyKey(ByteView lists, ByteView defaults, CertificateDigest digest) {
  const auto split = SplitLists(lists).value_or(std::vector<SIGNATURE_LIST>());
  if (std::ranges::any_of(
          split, [digest](const auto& list) { return HoldsTestCertificate(list, digest); }))
    return KeyState::TestKey;
  const auto beginsDefaults = [defaults](const SIGNATURE_LIST& list) {
    return defaults.size() <= list.fromHere.size() &&
           SameBytes(list.fromHere.first(defaults.size()), defaults);
  };
  if (defaults.empty() || std::ranges::none_of(split, beginsDefaults)) return KeyState::Present;
  return lists.size() > defaults.size() ? KeyState::DefaultAndMore : KeyState::Default;
}

std::optional<KEY_STATES> ReadKeyStates(CertificateDigest digest,
                                        std::optional<KeyState> malformed) {
  KEY_STATES states{};
  for (size_t i = 0; i < states.size(); ++i) {
    const SECURE_BOOT_KEY& key = kSecureBootKeys[i];
    const Buffer lists = ReadVariable(key.name, key.vendor);
    if (!lists) continue;
    if (!CountSignatures(lists.View())) {
      if (!malformed) return std::nullopt;
      states[i] = *malformed;
      continue;
    }
    states[i] =
        ClassifyKey(lists.View(), ReadVariable(key.defaults, EFI_GLOBAL_VARIABLE).View(), digest);
  }
  return states;
}
