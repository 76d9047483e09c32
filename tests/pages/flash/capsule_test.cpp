#include "pages/flash/capsule.h"

#include "pages/flash/lzma_buffer.h"
#include "pages/flash/volume_search.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/decompress.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/services.h"
#include "tests/pages/flash/update_file.h"
#include "tests/sim/fixture.h"

namespace {

using namespace update_file;
using sim::Pack;

constexpr EFI_GUID kOtherGuid = "11111111-2222-3333-4444-555555555555"_guid;
const Bytes kProgram = sim::TextBytes("MZ flash");
const Bytes kProgramSection = Section(EFI_SECTION_PE32, kProgram);
// kProgramSection, as xz --format=lzma packs it, with the size filled in.
const Bytes kLzmaData = {0x5D, 0x00, 0x00, 0x10, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x05, 0xFF, 0xFC, 0x02, 0x2E, 0xDD, 0x38, 0x6D, 0x1A, 0x95,
                         0xBE, 0x6E, 0x2F, 0xD6, 0xCA, 0x21, 0x7F, 0xFF, 0xF1, 0x44, 0x00, 0x00};

Bytes Compressed(uint8_t type, const Bytes& data) {
  const Bytes body = Pack(uint32_t{0}, type, data);
  return Padded(
      Pack(static_cast<uint32_t>(EFI_SECTION_COMPRESSION << 24 | (4 + body.size())), body), 4, 0);
}

Bytes Nested(const Bytes& volume) {
  return Volume(File(kOtherGuid, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                     Compressed(0, Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume))));
}

template <typename T>
Bytes Patched(Bytes bytes, size_t offset, T value) {
  WriteAt(bytes, offset, value);
  return bytes;
}

class CapsuleTest : public sim::FirmwareTest {
 protected:
  CapsuleTest() {
    // Both stand-ins "unpack" by copying.
    static EFI_DECOMPRESS_PROTOCOL decoder{
        [](auto*, const void*, uint32_t size, uint32_t* unpackedSize, uint32_t* scratchSize) {
          *unpackedSize = size;
          *scratchSize = 16;
          return EFI_SUCCESS;
        },
        [](auto*, const void* from, uint32_t size, void* to, uint32_t, void*, uint32_t) {
          std::memcpy(to, from, size);
          return EFI_SUCCESS;
        }};
    static EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL extractor{
        [](auto*, const void*, void** output, size_t* size, uint32_t*) {
          *output = Buffer::Copy(kProgramSection).Release();
          *size = kProgramSection.size();
          return EFI_SUCCESS;
        }};
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, &decoder);
    gBS->InstallProtocolInterface(&handle, &kOtherGuid, EFI_NATIVE_INTERFACE, &extractor);
  }

  static bool FindsProgram(const Bytes& file) {
    CVolumeSearch search;
    ByteView found;
    return !IsError(search.FindFfsSection(SkipCapsuleHeader(file), FLASH_DRIVER_FILE_GUID,
                                          EFI_SECTION_PE32, found)) &&
           SameBytes(found, kProgram);
  }

  const Bytes plain = DriverVolume(kProgramSection);
};

TEST_F(CapsuleTest, FindsTheDriverWhereverTheFormatsAllowIt) {
  const auto guided = [](const EFI_GUID& guid) {
    return Section(EFI_SECTION_GUID_DEFINED, Pack(guid, uint16_t{24}, uint16_t{0}));
  };
  const Bytes driverFile = File(FLASH_DRIVER_FILE_GUID, EFI_FV_FILETYPE_DRIVER, kProgramSection);
  const Bytes largeFile = Pack(kOtherGuid, uint16_t{0}, EFI_FV_FILETYPE_RAW, FFS_ATTRIB_LARGE_FILE,
                               uint32_t{0xF8000000}, uint64_t{40}, Bytes(8));
  const std::pair<const char*, Bytes> cases[] = {
      {"bare", plain},
      {"capsule", Capsule(plain)},
      {"after a gap and a volume", Pack(Bytes(8192), Volume({}), plain)},
      {"after a large file", Volume(Pack(largeFile, driverFile))},
      {"after an extension header",
       Patched(Volume(Pack(kOtherGuid, uint32_t{20}, Bytes(4), driverFile)), 52, uint16_t{72})},
      {"nested", Nested(Nested(plain))},
      {"long section header", DriverVolume(Pack(uint32_t{0x10FFFFFF}, uint32_t{16}, kProgram))},
      {"standard compression", DriverVolume(Compressed(1, kProgramSection))},
      {"LZMA", DriverVolume(Compressed(2, kLzmaData))},
      {"guided", DriverVolume(guided(kOtherGuid))},
      {"after sections that fail",
       DriverVolume(Pack(guided(EFI_GUID{}), Compressed(2, Bytes(30, 0xEE)), kProgramSection))},
  };
  for (const auto& [name, file] : cases) EXPECT_TRUE(FindsProgram(file)) << name;
}

TEST_F(CapsuleTest, RefusesSizesThatLie) {
  Bytes deep = plain;
  for (int level = 0; level < 40; ++level) deep = Nested(deep);
  const Bytes two = Volume(Pack(File(kOtherGuid, EFI_FV_FILETYPE_RAW, {}), Bytes(64)));
  const std::pair<const char*, Bytes> cases[] = {
      {"image offset", Patched(Capsule(plain), 28, uint16_t{0xFFFF})},
      {"cut volume", Bytes(plain.begin(), plain.end() - 1)},
      {"empty volume", Patched(plain, 32, uint64_t{0})},
      {"extension header", Patched(plain, 52, uint16_t{0xFFF0})},
      {"empty file", Patched(two, 72 + 20, uint16_t{0})},
      {"long file", Patched(plain, 72 + 20, uint16_t{0xFFFF})},
      {"raw file", Patched(plain, 72 + 18, EFI_FV_FILETYPE_RAW)},
      {"empty section", DriverVolume(Pack(uint32_t{0x19000000}, kProgramSection))},
      {"long section", Patched(plain, 96, uint8_t{0x40})},
      {"short compression section", DriverVolume(Section(EFI_SECTION_COMPRESSION, Bytes(4)))},
      {"LZMA size above 32 bits", DriverVolume(Compressed(2, Patched(kLzmaData, 9, uint8_t{1})))},
      {"LZMA stream ends early", DriverVolume(Compressed(2, Patched(kLzmaData, 5, uint8_t{16})))},
      {"endless nesting", deep},
  };
  for (const auto& [name, file] : cases) EXPECT_FALSE(FindsProgram(file)) << name;

  Bytes tooSmall(kProgramSection.size() - 1), scratch(kLzmaScratchSize);
  EXPECT_EQ(DecompressLzmaBuffer(kLzmaData, tooSmall, scratch), EFI_INVALID_PARAMETER);
}

TEST_F(CapsuleTest, TheOldFlashDriversGoOnlyOnceTheNewOneIsLoaded) {
  static FlashProtocol first, second, fresh;
  InstallProtocol(&first);
  InstallProtocol(&second);
  EXPECT_TRUE(IsError(CheckCapsuleImage(plain)));
  EXPECT_EQ(LocateHandles<FlashProtocol>().size(), 2u);

  machine.images.RegisterAs(kProgram, {[](auto...) { return InstallProtocol(&fresh); }, true});
  EXPECT_EQ(CheckCapsuleImage(plain), EFI_SUCCESS);
  EXPECT_EQ(LocateHandles<FlashProtocol>().size(), 1u);
  EXPECT_EQ(LocateProtocol<FlashProtocol>(), &fresh);
}

// The drivers that could not be searched would stay in front of the new one, which then would not
// be the one that flashes: the file's driver is not started.
TEST_F(CapsuleTest, ARefusedSearchForTheOldFlashDriversStartsNoNewOne) {
  static FlashProtocol old, fresh;
  InstallProtocol(&old);
  machine.images.RegisterAs(kProgram, {[](auto...) { return InstallProtocol(&fresh); }, true});
  machine.handles.RefuseSearch(FlashProtocol::kGuid);
  EXPECT_EQ(CheckCapsuleImage(plain), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(LocateHandles<FlashProtocol>().size(), 1u);
  EXPECT_EQ(LocateProtocol<FlashProtocol>(), &old);
}

TEST_F(CapsuleTest, TakesTheFirstWholeFirmwareCapsuleFromTheHobList) {
  const Bytes good = Capsule(plain);
  const Bytes blocks[] = {
      Patched(Capsule(good, FIRMWARE_CAPSULE_WRAPPER_GUID), 16, uint32_t{0xFFFFFF00}),
      Bytes(good.begin(), good.end() - 1),
      Capsule(Capsule(Bytes(8)), kOtherGuid),
      Pack(Capsule(good, FIRMWARE_CAPSULE_WRAPPER_GUID), Bytes(100)),
  };
  Bytes list = Pack(EFI_HOB_HANDOFF_INFO_TABLE{{EFI_HOB_TYPE_HANDOFF, 56}});
  for (const Bytes& block : blocks) {
    sim::Append(list, EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, 24},
                                           reinterpret_cast<uintptr_t>(block.data()),
                                           block.size()});
  }
  sim::Append(list, EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, 8});
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, list.data());
  EXPECT_TRUE(SameBytes(FindCapsuleInHob(), good));

  machine.variables.Set(kCapsuleWrapperVariable, FW_UPD_CAP_GUID_VARIABLE_GUID, Pack(kOtherGuid));
  EXPECT_TRUE(SameBytes(FindCapsuleInHob(), Capsule(Bytes(8))));
}

}  // namespace
