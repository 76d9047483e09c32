/*
 * Routes configuration strings to whatever holds the settings: an EFI variable declared in a form
 * package, or a driver's Config Access protocol. ExtractConfig and RouteConfig split a list with
 * ForEachString, record each string and pass it to ExtractOne or RouteOne, which ask FindTarget
 * for the holder. For a variable, these go on to BlockToConfig and ConfigToBlock, which convert
 * between bytes and OFFSET, WIDTH and VALUE fields. FieldReader reads the fields and moves on only
 * past one that it could read.
 */
#include "tests/sim/hii/config_routing.h"

#include <algorithm>

#include "platform/runtime/byte_reader.h"
#include "platform/uefi/device_path.h"

namespace sim {
namespace {

using Text = std::u16string_view;

constexpr Text kHexDigits = u"0123456789abcdef";

// Reads a configuration string field by field.
class FieldReader {
 public:
  // The text is viewed, not copied, so Rest().data() points into the caller's string and can serve
  // as its progress pointer.
  explicit FieldReader(Text text) : rest_(text) {}

  Text Rest() const { return rest_; }

  // The digits of the next field, if it has this label, as bytes in the order of the text.
  std::optional<Bytes> Hex(Text label) {
    const Text field = rest_.substr(rest_.starts_with(u'&') ? 1 : 0);
    if (!field.starts_with(label)) return std::nullopt;
    // In "WIDTH=0010&VALUE=" the ampersand is at 10 and the label has 6 characters, which leaves 4
    // digits. Without an ampersand the count stays huge, and substr takes all that is left.
    const Text digits = field.substr(label.size(), field.find(u'&') - label.size());
    Bytes bytes((digits.size() + 1) / 2);
    // With an odd number of digits the first one gets a byte to itself: "123" becomes 0x01, 0x23.
    size_t nibble = digits.size() % 2;
    for (const char16_t digit : digits) {
      const size_t value =
          kHexDigits.find(digit >= u'A' && digit <= u'F' ? digit - u'A' + u'a' : digit);
      if (value == Text::npos) return std::nullopt;
      uint8_t& byte = bytes[nibble++ / 2];
      byte = static_cast<uint8_t>(byte << 4 | value);
    }
    // Reached only on success, so a wrong label or a bad digit leaves the reader where it was.
    rest_ = field.substr(label.size() + digits.size());
    return bytes;
  }

  // The same as a little-endian number of any length.
  std::optional<Bytes> Value(Text label) {
    std::optional<Bytes> bytes = Hex(label);
    // The text has the highest byte first: "0010" is read as 00 10 and becomes 10 00, a
    // little-endian 16.
    if (bytes) std::ranges::reverse(*bytes);
    return bytes;
  }

 private:
  Text rest_;
};

struct Header {
  EFI_GUID guid;
  std::u16string name;
  Bytes path;
};

std::optional<Header> ReadHeader(FieldReader& in) {
  const auto guid = in.Hex(u"GUID=");
  const auto name = in.Hex(u"NAME=");
  const auto path = in.Hex(u"PATH=");
  if (!guid || !name || !path) return std::nullopt;
  Header header{Unpack<EFI_GUID>(*guid), {}, *path};
  // The name is spelled as big-endian UTF-16 units, so "00530065" gives "Se".
  for (ByteReader units(*name); !units.AtEnd();) header.name += units.U16Be();
  return header;
}

struct Range {
  size_t offset;
  size_t width;
};

std::optional<Range> ReadRange(FieldReader& in) {
  const auto offset = in.Value(u"OFFSET=");
  const auto width = in.Value(u"WIDTH=");
  if (!offset || !width) return std::nullopt;
  // Both numbers are taken as 32 bits and widened, so where size_t has 64 bits their sum cannot
  // wrap.
  return Range{Unpack<uint32_t>(*offset), Unpack<uint32_t>(*width)};
}

// Adds the low digit of each byte first and reverses the whole at the end: 34 12 gives "4321" and
// then "1234".
std::u16string FormatValue(ByteView littleEndian) {
  std::u16string text;
  for (const uint8_t byte : littleEndian)
    text.append({kHexDigits[byte & 0xF], kHexDigits[byte >> 4]});
  return {text.rbegin(), text.rend()};
}

// Runs `handle` on each string of a list, in which every one begins with its GUID field.
template <typename Handler>
EFI_STATUS ForEachString(const char16_t* list, const char16_t** progress, Handler handle) {
  if (progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = list;
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  // The cut falls before the ampersand of the next "&GUID=", and the loop's step drops that
  // ampersand. While a string is handled, progress points to its start, so a failure names the
  // string that caused it. An empty list still reaches the handler once, as an empty string.
  for (Text rest = list;; rest.remove_prefix(1)) {
    *progress = rest.data();
    const std::u16string one(rest.substr(0, rest.find(u"&GUID=")));
    if (const EFI_STATUS status = handle(one); IsError(status)) return status;
    rest.remove_prefix(one.size());
    *progress = rest.data();
    if (rest.empty()) return EFI_SUCCESS;
  }
}

std::optional<Variable> FindEfiVarStore(ByteView formPackage, const Header& header) {
  constexpr uint8_t kVarStoreEfiOpcode = 0x26;
  constexpr size_t kOpcodeHeaderSize = 2;
  ByteReader opcodes(formPackage.subspan(sizeof(EFI_HII_PACKAGE_HEADER)));
  while (!opcodes.AtEnd()) {
    const uint8_t opcode = opcodes.U8();
    // The low 7 bits of the second byte are the length, which includes the two header bytes: 0x86
    // means 6, so 4 more follow. Taking them as a reader of their own leaves `opcodes` at the next
    // opcode, however much of this one is read.
    ByteReader in(opcodes.Bytes((opcodes.U8() & 0x7F) - kOpcodeHeaderSize));
    if (opcode != kVarStoreEfiOpcode) continue;
    in.Skip(sizeof(EFI_VARSTORE_ID));
    const auto guid = in.Read<EFI_GUID>();
    const uint32_t attributes = in.U32();
    const uint16_t size = in.U16();
    // Ok() comes after the last read, so a truncated opcode does not count as a match.
    if (std::ranges::equal(in.AsciiZ(), header.name) && in.Ok() && guid == header.guid) {
      // The zeroed data has the declared size and serves RouteOne as the content of a variable
      // that does not exist yet.
      return Variable{header.name, guid, attributes, Bytes(size)};
    }
  }
  return std::nullopt;
}

}  // namespace

ConfigRouting::ConfigRouting(Handles& handles, Pool& pool, HiiDatabase& database,
                             Variables& variables)
    : handles_(handles),
      pool_(pool),
      database_(database),
      variables_(variables),
      protocol_{{.ExtractConfig = kMethod<&ConfigRouting::ExtractConfig>,
                 .RouteConfig = kMethod<&ConfigRouting::RouteConfig>,
                 .BlockToConfig = kMethod<&ConfigRouting::BlockToConfig>,
                 .ConfigToBlock = kMethod<&ConfigRouting::ConfigToBlock>},
                this} {
  handles.Install(protocol_.Get());
}

EFI_STATUS ConfigRouting::ExtractConfig(const char16_t* request, const char16_t** progress,
                                        char16_t** results) {
  if (results == nullptr) return EFI_INVALID_PARAMETER;
  std::u16string responses;
  const EFI_STATUS status = ForEachString(request, progress, [&](const std::u16string& one) {
    // Recorded before the lookup, so a test also sees requests that fail.
    extracted.push_back(one);
    if (!responses.empty()) responses += u'&';
    return ExtractOne(one, responses);
  });
  // One failing request discards the responses gathered before it.
  return IsError(status) ? status : pool_.Give(Pack(responses, u'\0'), results);
}

EFI_STATUS ConfigRouting::RouteConfig(const char16_t* configuration, const char16_t** progress) {
  return ForEachString(configuration, progress, [this](const std::u16string& one) {
    routed.push_back(one);
    return RouteOne(one);
  });
}

EFI_STATUS ConfigRouting::BlockToConfig(const char16_t* request, const uint8_t* block, size_t size,
                                        char16_t** results, const char16_t** progress) {
  if (progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (request == nullptr || block == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  FieldReader in(request);
  // The result is not needed: this only moves the reader past the header, which the response then
  // repeats as it stands.
  ReadHeader(in);
  std::u16string response(request, in.Rest().data());
  // Progress moves on only after a complete element, so after an error it points to the element at
  // fault.
  for (*progress = in.Rest().data(); !in.Rest().empty(); *progress = in.Rest().data()) {
    const std::optional<Range> range = ReadRange(in);
    if (!range) return EFI_INVALID_PARAMETER;
    if (range->offset + range->width > size) return EFI_DEVICE_ERROR;
    // Repeats the request's own text and adds the value: for the block 00 34 12,
    // "&OFFSET=1&WIDTH=2" becomes "&OFFSET=1&WIDTH=2&VALUE=1234".
    response.append(*progress, in.Rest().data());
    response += u"&VALUE=" + FormatValue({block + range->offset, range->width});
  }
  return pool_.Give(Pack(response, u'\0'), results);
}

// On success *size is the index of the last byte written, as the standard has it.
EFI_STATUS ConfigRouting::ConfigToBlock(const char16_t* configuration, uint8_t* block, size_t* size,
                                        const char16_t** progress) {
  if (progress == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  if (configuration == nullptr) return EFI_INVALID_PARAMETER;
  FieldReader in(configuration);
  ReadHeader(in);
  size_t needed = 0;
  for (*progress = in.Rest().data(); !in.Rest().empty(); *progress = in.Rest().data()) {
    const std::optional<Range> range = ReadRange(in);
    std::optional<Bytes> value = in.Value(u"VALUE=");
    if (!range || !value) return EFI_INVALID_PARAMETER;
    needed = std::max(needed, range->offset + range->width);
    // Once the block is too small nothing more is written, but the loop goes on to find the full
    // size. With room for 8 bytes, a range 0+2 is copied, 6+4 is not, and the caller learns that
    // 10 are needed.
    if (block == nullptr || needed > *size) continue;
    // The value is little-endian, so a short one gains zero high bytes and a long one loses its
    // high bytes.
    value->resize(range->width);
    std::ranges::copy(*value, block + range->offset);
  }
  if (block == nullptr || needed > *size) {
    *size = needed;
    return block == nullptr ? EFI_INVALID_PARAMETER : EFI_BUFFER_TOO_SMALL;
  }
  *size = needed - 1;
  return EFI_SUCCESS;
}

EFI_STATUS ConfigRouting::FindTarget(Text text, Target& target) {
  FieldReader in(text);
  const std::optional<Header> header = ReadHeader(in);
  if (!header) return EFI_INVALID_PARAMETER;
  // The path was spelled out in the string, so it is checked before anything walks its nodes.
  if (!IsValidDevicePath(header->path)) return EFI_NOT_FOUND;
  const EFI_DEVICE_PATH_PROTOCOL* path = AsDevicePath(header->path);
  EFI_HANDLE driver = nullptr;
  if (IsError(handles_.LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, &driver)))
    return EFI_NOT_FOUND;
  // Variable stores of this driver come first. Its Config Access protocol is looked up only if
  // none matches, and callers take a non-null `access` as the sign of that.
  for (const auto& [handle, list] : database_.Lists()) {
    for (const Bytes& package : list.packages) {
      if (list.driver != driver || TypeOfPackage(package) != EFI_HII_PACKAGE_FORMS) continue;
      target.variable = FindEfiVarStore(package, *header);
      if (target.variable) return EFI_SUCCESS;
    }
  }
  target.access = handles_.Get<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
  return target.access != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ConfigRouting::ExtractOne(const std::u16string& request, std::u16string& response) {
  Target target;
  EFI_STATUS status = FindTarget(request, target);
  if (IsError(status)) return status;
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  if (target.access != nullptr) {
    status = target.access->ExtractConfig(target.access, request.c_str(), &progress, &results);
  } else {
    const Bytes data = variables_.Get(target.variable->name, target.variable->guid);
    if (data.empty()) return EFI_NOT_FOUND;
    // A request without ranges asks for the whole variable: for 16 bytes, "&OFFSET=0&WIDTH=0010"
    // is appended.
    const bool wantsAll = request.find(u"&OFFSET=") == Text::npos;
    const std::u16string full =
        request + (wantsAll ? u"&OFFSET=0&WIDTH=" + FormatValue(Pack<uint16_t>(data.size())) : u"");
    status = BlockToConfig(full.c_str(), data.data(), data.size(), &results, &progress);
  }
  if (IsError(status) || results == nullptr) return status;
  response += results;
  // The text has been copied into the response, so the pool block that held it is released here,
  // whether the driver or BlockToConfig allocated it.
  return pool_.FreePool(results);
}

EFI_STATUS ConfigRouting::RouteOne(const std::u16string& configuration) {
  Target target;
  EFI_STATUS status = FindTarget(configuration, target);
  if (IsError(status)) return status;
  const char16_t* progress = nullptr;
  if (target.access != nullptr)
    return target.access->RouteConfig(target.access, configuration.c_str(), &progress);
  auto& [name, guid, attributes, data] = *target.variable;
  // Starting from the stored bytes keeps the settings that the configuration does not mention.
  if (variables_.Has(name, guid)) data = variables_.Get(name, guid);
  // ConfigToBlock overwrites this copy with the index of the last byte written, so SetVariable
  // below takes data.size() and stores the whole variable.
  size_t size = data.size();
  status = ConfigToBlock(configuration.c_str(), data.data(), &size, &progress);
  return IsError(status)
             ? status
             : variables_.SetVariable(name.c_str(), &guid, attributes, data.size(), data.data());
}

}  // namespace sim
