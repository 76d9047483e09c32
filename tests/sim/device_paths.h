// Device paths for tests: MakePath({PciRootNode(), PciNode(31, 2), SataNode(0)}).
#pragma once

#include <string_view>
#include <vector>

#include "platform/uefi/device_path.h"
#include "tests/sim/bytes.h"

namespace sim {

Bytes MakeNode(PathNode kind, ByteView data);
Bytes PciRootNode();
Bytes PciNode(uint8_t device, uint8_t function);
Bytes UsbNode(uint8_t port);
Bytes SataNode(uint16_t port);
Bytes PartitionNode(uint32_t number, uint32_t mbrSignature, uint64_t firstBlock, uint64_t blocks);
Bytes FileNode(std::u16string_view name);
Bytes VendorNode(const EFI_GUID& guid);

// The nodes and an end node.
Bytes MakePath(const std::vector<Bytes>& nodes);
Bytes ExtendPath(ByteView path, ByteView node);

// The nodes of a path in memory, without its end node. A malformed node is fatal.
ByteView NodesOf(const EFI_DEVICE_PATH_PROTOCOL* path);

}  // namespace sim
