// The layout of the setup-data section. All numbers are little-endian.
//
// Its lists are offset tables: a 32-bit count, and then one 32-bit offset per record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// The section's sub-type GUID, which the body follows.
inline constexpr EFI_GUID kSetupDataSectionGuid = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// Begins the body. Its offsets count from there.
struct SETUP_DATA_HEADER {
  uint8_t reserved1[20];
  EFI_GUID rootFormSetGuid;
  uint32_t reserved2;
  uint32_t screenTitles;
  uint32_t pageList;  // its offsets count from the body; those of the others, from their table
  uint32_t controlTable;
  uint32_t variableList;
  uint32_t packageSizes;  // ends where the next one begins
  uint32_t conditionGuidTable;
  uint32_t formSetList;
};
static_assert(offsetof(SETUP_DATA_HEADER, screenTitles) == 40 && sizeof(SETUP_DATA_HEADER) == 68);

struct STORED_SCREEN_TITLES {
  uint8_t reserved[8];
  uint16_t title;
  uint16_t subtitle;
  uint16_t third;
};

struct STORED_PACKAGE_SIZE {
  uint32_t length;
  uint32_t reserved;
};

// Followed by one 32-bit offset into the control table per control. Offset 0 is a spacer.
struct STORED_PAGE {
  static constexpr uint32_t kTopLevel = 0x01;
  static constexpr uint32_t kModal = 0x10;
  static constexpr uint32_t kDynamic = 0x20;
  static constexpr uint32_t kStandardFormMap = 0x40;

  uint64_t hiiHandle;
  uint16_t formSetIndex;
  uint16_t formId;
  uint16_t reserved1;
  uint16_t titleId;
  uint16_t pageId;
  uint16_t parentPageId;
  uint32_t flags;
  uint32_t reserved2;
  uint32_t controlCount;
};
static_assert(offsetof(STORED_PAGE, flags) == 20 && sizeof(STORED_PAGE) == 32);

// Followed by the manufacturing default, the standard default, and the extra defaults, each of
// those behind its 16-bit default id.
struct STORED_CONTROL {
  static constexpr uint16_t kTypeMask = 0x0FFF;

  static constexpr uint32_t kUsable = 0x01;
  static constexpr uint32_t kAccessMask = 0x06;
  static constexpr uint32_t kAccessShift = 1;
  static constexpr uint32_t kResetRequired = 0x08;
  static constexpr uint32_t kReadOnly = 0x10;
  static constexpr uint32_t kInteractive = 0x20;
  static constexpr uint32_t kDefaultIsExpression = 0x40;
  static constexpr uint32_t kRefreshPeriodShift = 8;
  static constexpr uint32_t kRefreshId = 0x10000;
  static constexpr uint32_t kValueExpressions = 0x20000;

  uint64_t hiiHandle;
  uint32_t variableIndex;
  uint16_t questionId;
  uint16_t devicePathId;
  uint8_t extraDefaultCount;
  uint8_t reserved1;
  uint16_t targetQuestionId;
  uint16_t type;
  uint16_t pageId;
  uint16_t destinationPageId;
  uint16_t reserved2;
  uint32_t flags;
  uint16_t helpId;
  uint16_t reserved3;
  uint16_t positionKey;
  uint16_t positionQualifier;
  uint64_t question;  // from the header of the forms package; 0 for none
  int64_t condition;  // from the question, or from that header when there is none; 0 for none
  uint16_t defaultWidth;
  uint16_t defaultWidthCopy;
  uint16_t promptId;
  uint16_t reserved4;
};
static_assert(offsetof(STORED_CONTROL, type) == 20 && offsetof(STORED_CONTROL, flags) == 28);
static_assert(offsetof(STORED_CONTROL, question) == 40 && sizeof(STORED_CONTROL) == 64);

struct STORED_VARIABLE {
  static constexpr uint32_t kSkipStoreWrite = 0x2;
  static constexpr uint32_t kReadFromCache = 0x4;
  static constexpr uint32_t kEfiVarStore = 0x1000;
  static constexpr uint32_t kNameValue = 0x2000;

  EFI_GUID guid;
  char16_t name[40];
  uint32_t attributes;
  uint32_t varStoreId;
  uint32_t flags;
  uint16_t nameId;
  uint16_t reserved1;
  uint64_t hiiHandle;
  uint16_t size;
  uint8_t reserved2[6];
};
static_assert(offsetof(STORED_VARIABLE, flags) == 104 && offsetof(STORED_VARIABLE, size) == 120);
static_assert(sizeof(STORED_VARIABLE) == 128);
