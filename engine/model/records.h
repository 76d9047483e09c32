// The records of the setup data model: pages, what is on them, and the variables behind them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/forms/opcode.h"
#include "platform/uefi/hii.h"

// A page's id is its position in the page list.
inline constexpr uint16_t kRootPageId = 0;  // as a parent or a destination: none
inline constexpr uint16_t kNoDestination = 0xFFFF;

// The variable index of a question that has no varstore. Every cache keeps such values apart and
// they are never stored, but the value functions take this index like any other.
inline constexpr uint32_t kPrivateVariable = 0xFFFFFFFF;

enum class ControlType : uint16_t {
  None = 0,  // LOCKED, MODAL_TAG and spacers
  Ref = 1,
  Label = 2,  // made by the front ends
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistentIf = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  Menu = 14,  // the tab line of a text-mode page
  OrderedList = 15,
  String = 19,
  NoSubmitIf = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  Submenu = 30,  // a variant of Ref, made by the front ends
  MarkedCheckbox = 31,
};

// What the user password's access level may do with a built-in control. Any value but
// FollowConditions replaces the result of the control's conditions.
enum class ControlAccess : uint8_t { FollowConditions, Always, GrayedForUser, HiddenFromUser };

struct EXTRA_DEFAULT {
  uint16_t defaultId = 0;
  std::vector<uint8_t> value;
};

// One statement, question or check. A plain value: a copy is as good as the record on the page,
// for as long as one cares to keep it. question_fields.h and question_value.h tell more of it.
struct CONTROL_INFO {
  EFI_HII_HANDLE hiiHandle = nullptr;  // null when its form set is absent
  ControlType type = ControlType::None;
  Opcode question;   // the statement or question; none for checks and spacers
  Opcode condition;  // the outermost condition around it; a rule's expression
  Opcode check;      // the INCONSISTENT_IF or NO_SUBMIT_IF of a check

  EFI_QUESTION_ID questionId = 0;
  EFI_STRING_ID promptId = 0;
  EFI_STRING_ID helpId = 0;
  EFI_STRING_ID devicePathId = 0;

  uint32_t variableIndex = 0;  // may be kPrivateVariable; 0 for statements
  uint32_t valueOffset = 0;

  uint16_t pageId = 0;
  uint32_t indexInPage = 0;
  uint16_t destinationPageId = kNoDestination;  // of a REF
  EFI_QUESTION_ID targetQuestionId = 0;

  // With the form id, these two identify a built-in control from one boot to the next.
  uint16_t positionKey = 0;
  uint16_t positionQualifier = 0;

  bool usable = false;
  bool spacer = false;  // an empty line, not a record of its own
  bool resetRequired = false;
  bool readOnly = false;
  bool interactive = false;  // the owning driver is called back
  bool defaultIsExpression = false;
  bool hasRefreshId = false;
  bool hasValueExpressions = false;  // MAP, READ or WRITE, on a standard FORM_MAP page
  ControlAccess access = ControlAccess::FollowConditions;
  uint8_t refreshPeriod = 0;  // page timer events between reads, five a second; 0 for never

  // Of one size, the default width. Empty without a stored default.
  std::vector<uint8_t> standardDefault;
  std::vector<uint8_t> manufacturingDefault;
  std::vector<EXTRA_DEFAULT> extraDefaults;

  size_t DefaultWidth() const { return standardDefault.size(); }
  bool IsCheck() const {
    return type == ControlType::InconsistentIf || type == ControlType::NoSubmitIf;
  }
};

// One form. The page and its controls keep their addresses until the model is freed, also when
// the form is withdrawn or parsed anew. Only the root page's list of controls ever grows.
struct PAGE_INFO {
  EFI_HII_HANDLE hiiHandle = nullptr;  // null for the root, and while the form is not present
  uint16_t formSetIndex = 0;           // into gFormSetList
  EFI_FORM_ID formId = 0;
  EFI_STRING_ID titleId = 0;
  uint16_t pageId = 0;
  uint16_t parentPageId = kRootPageId;

  bool topLevel = false;         // heads a form set of its own, and so gets no tab
  bool modal = false;            // MODAL_TAG
  bool dynamic = false;          // first page of a form set found at run time
  bool standardFormMap = false;  // a FORM_MAP that offers the standard method
  bool removed = false;          // just withdrawn; an update may still bring it back in place

  std::vector<CONTROL_INFO> controls;

  bool IsLive() const { return hiiHandle != nullptr; }
};

enum class VarStoreKind : uint8_t { Buffer, Efi, NameValue };

// One varstore, or one name of a name/value varstore.
struct VARIABLE_INFO {
  EFI_GUID guid{};
  std::u16string name;
  uint32_t attributes = 0;
  uint32_t varStoreId = 0;
  VarStoreKind kind = VarStoreKind::Buffer;
  bool skipStoreWrite = false;  // saving it does not reach the store
  bool readFromCache = false;   // its "stored" value is the one being edited
  EFI_STRING_ID nameId = 0;
  EFI_HII_HANDLE hiiHandle = nullptr;  // of the form set that declared it
  uint16_t size = 0;
};

struct FORMSET_ID {
  EFI_GUID guid{};
  uint16_t formSetClass = 0;
  uint16_t subclass = 0;

  bool operator==(const FORMSET_ID&) const = default;
};

// The forms package of one HII handle.
struct FORMSET_INFO {
  EFI_HII_HANDLE hiiHandle = nullptr;
  Opcode formSet;  // the FORM_SET opcode; none once the package was withdrawn
  size_t packageLength = 0;
  FORMSET_ID id;
  bool parsed = false;   // its pages are in the live model
  bool counted = false;  // one of the gDynamicPageCount form sets
};

// What the entries of a dynamic question are, or what activating a submenu does.
enum class SpecialAction : uint32_t {
  None = 0,
  BootEntry = 1,
  SetupAction = 2,
  NotifyDriver = 3,  // its dynamic entries are the drives with a security feature
  Language = 5,
  BbsGroup = 7,
  DriveSecurityStatus = 8,
  DynamicPages = 14,
  DriverHealth = 16,
  ControllerHealth = 17,
  DriverOption = 18,
};

// A row of gConditionGuidTable, as the setup-data section holds it. It gives a meaning to the
// controls whose condition tests a question of the variable with this GUID.
struct SPECIAL_RECORD {
  static constexpr uint32_t kRunAction = 0x1;
  static constexpr uint32_t kLaunchFvFile = 0x2;  // the file named `guid`
  static constexpr uint32_t kLaunchPath = 0x4;    // the first of `paths` that exists
  static constexpr uint32_t kNotifyBeforeListing = 0x8;

  EFI_GUID guid;
  char16_t paths[40];  // separated by '|'
  uint32_t flags;
  SpecialAction action;

  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
  std::vector<std::u16string> Paths() const;
};
static_assert(offsetof(SPECIAL_RECORD, flags) == 96 && offsetof(SPECIAL_RECORD, action) == 100);

// The strings of the driver's own package that a page without titles shows.
struct SCREEN_TITLE_IDS {
  EFI_STRING_ID title = 0;
  EFI_STRING_ID subtitle = 0;
  EFI_STRING_ID third = 0;
};
