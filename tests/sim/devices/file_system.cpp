/*
 * Keeps a tree of files and directories in memory and serves it through the UEFI file protocols.
 * Tests fill and inspect the tree directly by path, while protocol callers get the root from
 * OpenVolume and reach the rest through File::Open. Each open file is a File object with its own
 * position and write permission, and handles on the same file share one Node. The volume's status,
 * limit and protection fields are read when a call is made, so a change to them also affects files
 * that are already open.
 */
#include "tests/sim/devices/file_system.h"

#include <algorithm>

namespace sim {
namespace {

using Text = std::u16string_view;

constexpr uint64_t kRevision = 0x00010000;
constexpr uint32_t kClusterSize = 4096;
constexpr Text kSeparators = u"\\/";

// Takes the first name off a path.
Text TakeName(Text& path) {
  const Text name = path.substr(0, path.find_first_of(kSeparators));
  // Steps over the separator too, if there is one: "\EFI\BOOT" gives an empty name, then "EFI",
  // then "BOOT".
  path.remove_prefix(std::min(name.size() + 1, path.size()));
  return name;
}

bool IsValidName(Text name) {
  constexpr size_t kLongestName = 255;
  // The check for an empty name also guards min, which needs at least one character.
  return !name.empty() && name.size() <= kLongestName &&
         name.find_first_of(u"\"*/:<>?|") == Text::npos && std::ranges::min(name) >= u' ';
}

// A record that ends in a name, with its Size filled in.
template <typename Info>
Bytes PackInfo(Info info, size_t nameOffset, Text name) {
  // Size counts the terminator: the EFI_FILE_INFO of a file named "a" takes 80 + 2 * 2 = 84 bytes.
  info.Size = nameOffset + (name.size() + 1) * sizeof(char16_t);
  return Pack(BytesOf(info).first(nameOffset), name, u'\0');
}

}  // namespace

// A file or directory of the tree. Parents, children and open files hold plain pointers and
// references to nodes, so a node must not move or die while they do; a deleted one is just
// unlinked.
struct FileSystem::Node {
  bool IsDirectory() const { return (attributes & EFI_FILE_DIRECTORY) != 0; }

  Node* Child(Text childName) {
    // An empty name comes from a leading, doubled or trailing separator and stays at this node.
    // Going up from the root gives null, which ends a Walk.
    if (childName.empty() || childName == u".") return this;
    if (childName == u"..") return parent;
    const auto found = std::ranges::find_if(children, [&](const Node* child) {
      return std::ranges::equal(child->name, childName, {}, ToUpper, ToUpper);
    });
    return found != children.end() ? *found : nullptr;
  }

  Bytes Describe(Text shownName) const {
    // PhysicalSize rounds up to whole clusters: 5000 bytes take 8192, and an empty file takes 0.
    const EFI_FILE_INFO info{
        .FileSize = contents.size(),
        .PhysicalSize = (contents.size() + kClusterSize - 1) / kClusterSize * kClusterSize,
        .CreateTime = time,
        .LastAccessTime = time,
        .ModificationTime = time,
        .Attribute = attributes};
    return PackInfo(info, offsetof(EFI_FILE_INFO, FileName), shownName);
  }

  std::u16string name;
  uint64_t attributes;
  EFI_TIME time;
  Node* parent;
  Bytes contents;
  std::vector<Node*> children;
};

// An open handle on a node. The volume's openFiles_ owns it, from Open or OpenVolume until Close
// or Delete.
class FileSystem::File : Pinned {
 public:
  File(FileSystem& volume, Node& node, bool writable)
      : volume_(volume), node_(node), writable_(writable) {}

  EFI_FILE_PROTOCOL* Protocol() { return protocol_.Get(); }

 private:
  EFI_STATUS Open(EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode,
                  uint64_t attributes) {
    constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
    // Exactly three modes pass: read, read with write, and both with create.
    const bool creates = mode == (kReadWrite | EFI_FILE_MODE_CREATE);
    const bool writes = creates || mode == kReadWrite;
    if (name == nullptr || (!writes && mode != EFI_FILE_MODE_READ)) return EFI_INVALID_PARAMETER;
    if (IsError(volume_.mediaStatus)) return volume_.mediaStatus;
    if (writes && volume_.writeProtected) return EFI_WRITE_PROTECTED;
    const Text path = name;
    if (path.find(u'/') != Text::npos) return EFI_INVALID_PARAMETER;
    Node* start = path.starts_with(u'\\') ? &volume_.nodes_.front() : &node_;
    Node* node = volume_.Walk(start, path);
    // Creation applies when the path leads nowhere; an existing file is opened as it is, and the
    // attributes are ignored. For "\EFI\new.txt" nameStart is 5. Without a backslash, npos + 1
    // wraps to 0 and the directory is the starting node. Missing directories are not made.
    if (node == nullptr && creates) {
      const size_t nameStart = path.rfind(u'\\') + 1;
      Node* directory = volume_.Walk(start, path.substr(0, nameStart));
      if (directory == nullptr || !directory->IsDirectory()) return EFI_NOT_FOUND;
      if (!IsValidName(path.substr(nameStart))) return EFI_INVALID_PARAMETER;
      node = volume_.AddNode(*directory, path.substr(nameStart), attributes);
    }
    if (node == nullptr) return EFI_NOT_FOUND;
    if (writes && (node->attributes & EFI_FILE_READ_ONLY) != 0) return EFI_ACCESS_DENIED;
    *file = volume_.openFiles_.emplace_back(volume_, *node, writes).Protocol();
    return EFI_SUCCESS;
  }

  EFI_STATUS Close() {
    // This destroys the object that is running, so nothing after it may use a member. Delete works
    // out its result before it calls Close.
    volume_.openFiles_.remove_if([self = this](const File& file) { return &file == self; });
    return EFI_SUCCESS;
  }

  EFI_STATUS Delete() {
    const bool deletes =
        !IsError(CheckWritable()) && node_.parent != nullptr && node_.children.empty();
    if (deletes) {
      // The node itself stays in nodes_, because other handles may still refer to it. Clearing its
      // contents gives the space back.
      std::erase(node_.parent->children, &node_);
      node_.contents.clear();
    }
    Close();
    return deletes ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
  }

  EFI_STATUS Read(size_t* size, void* buffer) {
    if (IsError(volume_.mediaStatus)) return volume_.mediaStatus;
    if (node_.IsDirectory()) return ReadEntry(size, buffer);
    if (IsError(volume_.readStatus)) return volume_.readStatus;
    // A position right at the end passes and reads 0 bytes. One past it fails, which also keeps
    // subspan in range.
    if (position_ > node_.contents.size()) return EFI_DEVICE_ERROR;
    const ByteSpan to(static_cast<uint8_t*>(buffer), std::min(*size, volume_.longestRead));
    *size = CopyBytes(to, ByteView(node_.contents).subspan(position_));
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadEntry(size_t* size, void* buffer) {
    std::vector<Bytes> entries;
    // In a directory the position counts entries, not bytes. Below the root, 0 and 1 are "." and
    // "..", and the first child is 2; in the root the first child is 0.
    if (node_.parent != nullptr) entries = {node_.Describe(u"."), node_.parent->Describe(u"..")};
    Bytes entry;
    if (position_ < entries.size()) {
      entry = entries[position_];
    } else if (position_ - entries.size() < node_.children.size()) {
      const Node& child = *node_.children[position_ - entries.size()];
      entry = child.Describe(child.name);
    }
    const EFI_STATUS status = CopyOut(entry, size, buffer);
    // An entry that could not be copied is offered again on the next read, and the position stays
    // put at the end of the directory.
    if (!IsError(status) && !entry.empty()) ++position_;
    return status;
  }

  EFI_STATUS Write(size_t* size, const void* buffer) {
    // The caller's size is cleared first, so that a failure reports nothing written.
    const size_t count = std::min(std::exchange(*size, 0), volume_.longestWrite);
    if (node_.IsDirectory()) return EFI_UNSUPPORTED;
    EFI_STATUS status = IsError(volume_.writeStatus) ? volume_.writeStatus : CheckWritable();
    // The max keeps a write inside the file from cutting it short. A position past the end leaves
    // a gap of zeros.
    if (!IsError(status)) status = Resize(std::max(node_.contents.size(), position_ + count));
    if (IsError(status)) return status;
    *size = CopyBytes(ByteSpan(node_.contents).subspan(position_),
                      {static_cast<const uint8_t*>(buffer), count});
    position_ += count;
    node_.time = volume_.rtc_.Now();
    return EFI_SUCCESS;
  }

  EFI_STATUS GetPosition(uint64_t* position) {
    if (node_.IsDirectory()) return EFI_UNSUPPORTED;
    *position = position_;
    return EFI_SUCCESS;
  }

  EFI_STATUS SetPosition(uint64_t position) {
    // A directory can be rewound to its first entry but not moved elsewhere.
    if (node_.IsDirectory() && position != 0) return EFI_UNSUPPORTED;
    position_ = position == kEndOfFilePosition ? node_.contents.size() : position;
    return EFI_SUCCESS;
  }

  EFI_STATUS GetInfo(const EFI_GUID* type, size_t* size, void* buffer) {
    if (*type == EFI_FILE_INFO::kGuid) return CopyOut(node_.Describe(node_.name), size, buffer);
    if (*type != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info{.ReadOnly = volume_.writeProtected,
                                    .VolumeSize = volume_.capacity,
                                    .FreeSpace = volume_.FreeBytes(),
                                    .BlockSize = kClusterSize};
    return CopyOut(PackInfo(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel), volume_.label), size,
                   buffer);
  }

  // Sets the size and the attributes, and renames within the directory.
  EFI_STATUS SetInfo(const EFI_GUID* type, size_t size, const void* buffer) {
    if (*type != EFI_FILE_INFO::kGuid || node_.parent == nullptr) return EFI_UNSUPPORTED;
    const auto& info = *static_cast<const EFI_FILE_INFO*>(buffer);
    // The first test makes sure that info.Size lies in the buffer before the second reads it.
    if (size <= offsetof(EFI_FILE_INFO, FileName) || size < info.Size) return EFI_BAD_BUFFER_SIZE;
    if (const EFI_STATUS status = CheckWritable(); IsError(status)) return status;
    Text name =
        static_cast<const char16_t*>(buffer) + offsetof(EFI_FILE_INFO, FileName) / sizeof(char16_t);
    // Just the last name counts, so a path cannot move the file: "\EFI\a.txt" becomes "a.txt".
    name.remove_prefix(name.rfind(u'\\') + 1);
    // The match may be the node itself, which allows an unchanged name or a change of case. An
    // empty name finds the directory and is refused.
    const Node* namesake = node_.parent->Child(name);
    if ((namesake != nullptr && namesake != &node_) ||
        ((info.Attribute ^ node_.attributes) & EFI_FILE_DIRECTORY) != 0) {
      return EFI_ACCESS_DENIED;
    }
    node_.name = name;
    node_.attributes = info.Attribute;
    // FileSize can cut a file as well as grow it; for a directory it is ignored.
    return node_.IsDirectory() ? EFI_SUCCESS : Resize(info.FileSize);
  }

  EFI_STATUS Flush() {
    const EFI_STATUS status = CheckWritable();
    return IsError(status) ? status : volume_.flushStatus;
  }

  // The media's status comes first, then write protection, then the mode that the file was opened
  // with.
  EFI_STATUS CheckWritable() const {
    if (IsError(volume_.mediaStatus)) return volume_.mediaStatus;
    if (volume_.writeProtected) return EFI_WRITE_PROTECTED;
    return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED;
  }

  EFI_STATUS Resize(size_t size) {
    // FreeBytes has already taken off this file's present size, hence the sum: with 2000 bytes
    // free, a file of 3000 can grow to 5000.
    if (size > node_.contents.size() + volume_.FreeBytes()) return EFI_VOLUME_FULL;
    node_.contents.resize(size);
    return EFI_SUCCESS;
  }

  FileSystem& volume_;
  Node& node_;
  bool writable_;
  size_t position_ = 0;
  Interface<EFI_FILE_PROTOCOL> protocol_{
      {kRevision, kMethod<&File::Open>, kMethod<&File::Close>, kMethod<&File::Delete>,
       kMethod<&File::Read>, kMethod<&File::Write>, kMethod<&File::GetPosition>,
       kMethod<&File::SetPosition>, kMethod<&File::GetInfo>, kMethod<&File::SetInfo>,
       kMethod<&File::Flush>},
      this};
};

// The root is made here as the first node, without a name or parent. Lookups that start at
// nodes_.front() rely on that.
FileSystem::FileSystem(const RealTimeClock& rtc)
    : rtc_(rtc),
      nodes_{{.attributes = EFI_FILE_DIRECTORY}},
      protocol_{{kRevision, kMethod<&FileSystem::OpenVolume>}, this} {}

FileSystem::~FileSystem() = default;

void FileSystem::AddFile(Text path, Bytes contents, uint64_t attributes) {
  // The last name is made as a directory too, until the given attributes replace its own. A file
  // that exists gets the new contents.
  Node* node = MakeDirectories(path);
  node->attributes = attributes;
  node->contents = std::move(contents);
}

void FileSystem::AddDirectory(Text path) { MakeDirectories(path); }

// Gives a copy of the contents, whatever the media and read status are; a directory or a missing
// path gives nullopt.
std::optional<Bytes> FileSystem::ReadFile(Text path) {
  const Node* node = Walk(&nodes_.front(), path);
  if (node == nullptr || node->IsDirectory()) return std::nullopt;
  return node->contents;
}

std::vector<std::u16string> FileSystem::List(Text path) {
  std::vector<std::u16string> names;
  if (const Node* directory = Walk(&nodes_.front(), path)) {
    for (const Node* child : directory->children) names.push_back(child->name);
  }
  return names;
}

size_t FileSystem::OpenFiles() const { return openFiles_.size(); }

size_t FileSystem::FreeBytes() const {
  size_t free = capacity;
  // AddFile does not check the capacity, so the min stops the count at 0 instead of letting it
  // wrap. Sizes count in bytes, not in whole clusters.
  for (const Node& node : nodes_) free -= std::min(free, node.contents.size());
  return free;
}

FileSystem::Node* FileSystem::Walk(Node* from, Text path) {
  while (from != nullptr && !path.empty()) from = from->Child(TakeName(path));
  return from;
}

// Does not look for a namesake; the callers have done so. The node is linked both ways, to its
// parent and from it.
FileSystem::Node* FileSystem::AddNode(Node& directory, Text name, uint64_t attributes) {
  nodes_.push_back({std::u16string(name), attributes, rtc_.Now(), &directory});
  return directory.children.emplace_back(&nodes_.back());
}

FileSystem::Node* FileSystem::MakeDirectories(Text path) {
  Node* node = &nodes_.front();
  while (!path.empty()) {
    const Text name = TakeName(path);
    // An empty name gives the node itself, so extra separators make no nodes.
    Node* child = node->Child(name);
    node = child != nullptr ? child : AddNode(*node, name, EFI_FILE_DIRECTORY);
  }
  return node;
}

// Each call opens another handle on the root, which counts in OpenFiles until it is closed.
EFI_STATUS FileSystem::OpenVolume(EFI_FILE_PROTOCOL** root) {
  if (IsError(mediaStatus)) return mediaStatus;
  *root = openFiles_.emplace_back(*this, nodes_.front(), true).Protocol();
  return EFI_SUCCESS;
}

}  // namespace sim
