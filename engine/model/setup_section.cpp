#include "engine/model/setup_section.h"

#include "engine/model/setup_section_format.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/firmware_files.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/services.h"

BUILTIN_SETUP_DATA gBuiltinSetupData;
SCREEN_TITLE_IDS gScreenTitleIds;

static_assert(sizeof(FORMSET_ID) == 20, "the section holds these as they are");

namespace {

std::vector<uint8_t> ReadBytes(ByteReader& in, size_t count) {
  const ByteView bytes = in.Bytes(count);
  return {bytes.begin(), bytes.end()};
}

VARIABLE_INFO DecodeVariable(const STORED_VARIABLE& stored) {
  const auto has = [&](uint32_t flag) { return (stored.flags & flag) != 0; };
  return {.guid = stored.guid,
          .name = ReadUtf16Field(BytesOf(stored.name)),
          .attributes = stored.attributes,
          .varStoreId = stored.varStoreId,
          .kind = has(STORED_VARIABLE::kEfiVarStore) ? VarStoreKind::Efi
                  : has(STORED_VARIABLE::kNameValue) ? VarStoreKind::NameValue
                                                     : VarStoreKind::Buffer,
          .skipStoreWrite = has(STORED_VARIABLE::kSkipStoreWrite),
          .readFromCache = has(STORED_VARIABLE::kReadFromCache),
          .nameId = stored.nameId,
          .size = stored.size};
}

CONTROL_INFO DecodeControl(const STORED_CONTROL& stored) {
  const auto has = [&](uint32_t flag) { return (stored.flags & flag) != 0; };
  return {
      .type = static_cast<ControlType>(stored.type & STORED_CONTROL::kTypeMask),
      .questionId = stored.questionId,
      .promptId = stored.promptId,
      .helpId = stored.helpId,
      .devicePathId = stored.devicePathId,
      .variableIndex = stored.variableIndex,
      .destinationPageId = stored.destinationPageId,
      .targetQuestionId = stored.targetQuestionId,
      .positionKey = stored.positionKey,
      .positionQualifier = stored.positionQualifier,
      .usable = has(STORED_CONTROL::kUsable),
      .resetRequired = has(STORED_CONTROL::kResetRequired),
      .readOnly = has(STORED_CONTROL::kReadOnly),
      .interactive = has(STORED_CONTROL::kInteractive),
      .defaultIsExpression = has(STORED_CONTROL::kDefaultIsExpression),
      .hasRefreshId = has(STORED_CONTROL::kRefreshId),
      .hasValueExpressions = has(STORED_CONTROL::kValueExpressions),
      .access = static_cast<ControlAccess>((stored.flags & STORED_CONTROL::kAccessMask) >>
                                           STORED_CONTROL::kAccessShift),
      .refreshPeriod = static_cast<uint8_t>(stored.flags >> STORED_CONTROL::kRefreshPeriodShift)};
}

PAGE_INFO DecodePage(const STORED_PAGE& stored, size_t pageId) {
  const auto has = [&](uint32_t flag) { return (stored.flags & flag) != 0; };
  return {.formSetIndex = stored.formSetIndex,
          .formId = stored.formId,
          .titleId = stored.titleId,
          .pageId = static_cast<uint16_t>(pageId),
          .parentPageId = stored.parentPageId,
          .topLevel = has(STORED_PAGE::kTopLevel),
          .modal = has(STORED_PAGE::kModal),
          .dynamic = has(STORED_PAGE::kDynamic),
          .standardFormMap = has(STORED_PAGE::kStandardFormMap)};
}

// One reader serves the whole body, so that any bad offset or index spoils the result.
class SectionParser {
 public:
  explicit SectionParser(ByteView body) : in_(body), header_(in_.Read<SETUP_DATA_HEADER>()) {}

  std::optional<BUILTIN_SETUP_DATA> Parse() {
    data_.rootFormSetGuid = header_.rootFormSetGuid;
    const auto titles = ReadRecord<STORED_SCREEN_TITLES>(header_.screenTitles);
    data_.screenTitleIds = {titles.title, titles.subtitle, titles.third};
    for (const STORED_VARIABLE& stored : ReadList<STORED_VARIABLE>(header_.variableList)) {
      data_.variables.push_back(DecodeVariable(stored));
    }
    data_.formSets = ReadList<FORMSET_ID>(header_.formSetList);
    data_.conditionGuidTable = ReadList<SPECIAL_RECORD>(header_.conditionGuidTable);
    ReadPackageSizes();
    ReadPages();
    if (!in_.Ok()) return std::nullopt;
    return std::move(data_);
  }

 private:
  void Require(bool sound) {
    if (!sound) in_.Fail();
  }

  template <typename Record>
  Record ReadRecord(size_t offset) {
    in_.Seek(offset);
    return in_.Read<Record>();
  }

  std::vector<uint32_t> ReadOffsets(size_t count) {
    Require(count <= in_.Remaining() / sizeof(uint32_t));
    std::vector<uint32_t> offsets;
    while (in_.Ok() && offsets.size() < count) offsets.push_back(in_.U32());
    return offsets;
  }

  template <typename Record>
  std::vector<Record> ReadList(size_t table) {
    std::vector<Record> records;
    for (const uint32_t offset : ReadOffsets(ReadRecord<uint32_t>(table))) {
      records.push_back(ReadRecord<Record>(table + offset));
    }
    return records;
  }

  void ReadPackageSizes() {
    Require(header_.packageSizes <= header_.conditionGuidTable);
    in_.Seek(header_.packageSizes);
    while (in_.Ok() && in_.Offset() + sizeof(STORED_PACKAGE_SIZE) <= header_.conditionGuidTable) {
      data_.packageSizes.push_back(in_.Read<STORED_PACKAGE_SIZE>().length);
    }
  }

  void ReadPages() {
    const std::vector<uint32_t> pages = ReadOffsets(ReadRecord<uint32_t>(header_.pageList));
    Require(!pages.empty() && pages.size() < kNoDestination);
    for (const uint32_t offset : pages) {
      const auto stored = ReadRecord<STORED_PAGE>(offset);
      const size_t pageId = data_.pages.size();
      Require(stored.parentPageId < pages.size());
      Require(pageId == kRootPageId || stored.formSetIndex < data_.formSets.size());
      data_.pages.push_back({.page = DecodePage(stored, pageId)});
      for (const uint32_t control : ReadOffsets(stored.controlCount)) {
        ReadControl(control, data_.pages.back());
      }
    }
  }

  void ReadControl(size_t offset, BUILTIN_PAGE& builtin) {
    const auto stored = ReadRecord<STORED_CONTROL>(header_.controlTable + offset);
    Require(stored.variableIndex == 0 || stored.variableIndex < data_.variables.size());
    CONTROL_INFO control = DecodeControl(stored);
    control.spacer = offset == 0 && stored.question == 0 && !control.IsCheck();
    control.pageId = builtin.page.pageId;
    control.indexInPage = static_cast<uint32_t>(builtin.page.controls.size());
    control.manufacturingDefault = ReadBytes(in_, stored.defaultWidth);
    control.standardDefault = ReadBytes(in_, stored.defaultWidth);
    for (size_t i = 0; i < stored.extraDefaultCount; ++i) {
      control.extraDefaults.push_back({in_.U16(), ReadBytes(in_, stored.defaultWidth)});
    }
    builtin.page.controls.push_back(std::move(control));
    builtin.opcodes.push_back(
        {stored.question, stored.condition != 0 ? stored.question + stored.condition : 0});
  }

  ByteReader in_;
  SETUP_DATA_HEADER header_;
  BUILTIN_SETUP_DATA data_;
};

std::optional<EFI_GUID> GetFirmwareFileName(const EFI_LOADED_IMAGE_PROTOCOL& image) {
  const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(ViewDevicePath(image.FilePath));
  if (nodes.empty() || nodes[0].Kind() != PathNode::FirmwareFile ||
      nodes[0].Data().size() < sizeof(EFI_GUID)) {
    return std::nullopt;
  }
  return ReadAt<EFI_GUID>(nodes[0].Data(), 0);
}

}  // namespace

std::optional<BUILTIN_SETUP_DATA> ParseSetupData(ByteView body) {
  return SectionParser(body).Parse();
}

EFI_STATUS LoadSetupDataSection(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  if (!loaded) return EFI_UNSUPPORTED;
  const auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(loaded->DeviceHandle);
  const std::optional<EFI_GUID> file = GetFirmwareFileName(*loaded);
  if (!volume || !file) return EFI_UNSUPPORTED;

  for (size_t instance = 0;; ++instance) {
    Buffer section;
    const EFI_STATUS status =
        ReadFvSection(*volume, *file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, section);
    if (IsError(status)) return status;
    ByteReader in(section.View());
    if (in.Read<EFI_GUID>() != kSetupDataSectionGuid) continue;

    std::optional<BUILTIN_SETUP_DATA> data = ParseSetupData(in.Rest());
    if (!data) return EFI_VOLUME_CORRUPTED;
    gBuiltinSetupData = std::move(*data);
    gScreenTitleIds = gBuiltinSetupData.screenTitleIds;
    return EFI_SUCCESS;
  }
}
