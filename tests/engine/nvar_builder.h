// Records of an NVAR store, for tests.
#pragma once

#include "engine/values/nvar_store.h"
#include "tests/sim/bytes.h"

// `linked` makes the record that follows the next version of this one.
inline sim::Bytes Nvar(uint8_t attributes, const sim::Bytes& body, bool linked = false) {
  const auto size = static_cast<uint16_t>(sizeof(NVAR_RECORD) + body.size());
  const uint32_t link = linked ? size : NVAR_RECORD::kNoLink;
  return sim::Pack(NVAR_RECORD::kSignature, size, BytesOf(link).first(3), attributes, body);
}

inline sim::Bytes NvarVariable(const std::string& name, const EFI_GUID& vendor,
                               const sim::Bytes& data, bool linked = false) {
  return Nvar(NVAR_RECORD::kValid | NVAR_RECORD::kOwnGuid | NVAR_RECORD::kAsciiName,
              sim::Pack(vendor, name, '\0', data), linked);
}

inline sim::Bytes NvarVersion(const sim::Bytes& data, bool linked = false) {
  return Nvar(NVAR_RECORD::kValid | NVAR_RECORD::kDataOnly, data, linked);
}
