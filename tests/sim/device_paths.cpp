#include "tests/sim/device_paths.h"

#include "tests/sim/fatal.h"

namespace sim {

Bytes MakeNode(PathNode kind, ByteView data) {
  const auto code = static_cast<uint16_t>(kind);
  const EFI_DEVICE_PATH_PROTOCOL header{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code),
                                        static_cast<uint16_t>(sizeof(header) + data.size())};
  return Pack(header, data);
}

Bytes PciRootNode() {
  constexpr uint32_t kPnp0A03 = 0x0A0341D0;
  return MakeNode(PathNode::Acpi, Pack(kPnp0A03, uint32_t{0}));
}

Bytes PciNode(uint8_t device, uint8_t function) {
  return MakeNode(PathNode::Pci, Pack(function, device));
}

Bytes UsbNode(uint8_t port) { return MakeNode(PathNode::Usb, Pack(port, uint8_t{0})); }

Bytes SataNode(uint16_t port) {
  constexpr uint16_t kNoPortMultiplier = 0xFFFF;
  return MakeNode(PathNode::Sata, Pack(port, kNoPortMultiplier, uint16_t{0}));
}

Bytes PartitionNode(uint32_t number, uint32_t mbrSignature, uint64_t firstBlock, uint64_t blocks) {
  constexpr uint8_t kMbr = 1;  // both the table's format and the signature's type
  return MakeNode(PathNode::HardDrive,
                  Pack(number, firstBlock, blocks, mbrSignature, Bytes(12), kMbr, kMbr));
}

Bytes FileNode(std::u16string_view name) { return MakeNode(PathNode::FilePath, Pack(name, u'\0')); }

Bytes VendorNode(const EFI_GUID& guid) { return MakeNode(PathNode::HardwareVendor, Pack(guid)); }

Bytes MakePath(const std::vector<Bytes>& nodes) {
  Bytes path;
  for (const Bytes& node : nodes) Append(path, node);
  return Pack(path, MakeNode(PathNode::End, {}));
}

Bytes ExtendPath(ByteView path, ByteView node) {
  return MakePath(
      {ToBytes(path.first(path.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL))), ToBytes(node)});
}

ByteView NodesOf(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const auto* first = reinterpret_cast<const uint8_t*>(path);
  size_t size = 0;
  while (path->Type != END_DEVICE_PATH_TYPE) {
    if (path->Length < sizeof(*path)) Fatal("a device path node is shorter than its header");
    size += path->Length;
    path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(first + size);
  }
  return {first, size};
}

}  // namespace sim
