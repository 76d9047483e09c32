// The Internal Forms Representation: the opcodes of a forms package.
// Each begins with its code and a byte that holds its length and the scope bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/hii.h"

enum class IfrOp : uint8_t {
  None = 0x00,
  Form = 0x01,
  Subtitle = 0x02,
  Text = 0x03,
  OneOf = 0x05,
  Checkbox = 0x06,
  Numeric = 0x07,
  Password = 0x08,
  OneOfOption = 0x09,
  SuppressIf = 0x0A,
  Locked = 0x0B,
  Action = 0x0C,
  ResetButton = 0x0D,
  FormSet = 0x0E,
  Ref = 0x0F,
  NoSubmitIf = 0x10,
  InconsistentIf = 0x11,
  EqIdVal = 0x12,
  EqIdId = 0x13,
  EqIdValList = 0x14,
  And = 0x15,
  Or = 0x16,
  Not = 0x17,
  Rule = 0x18,
  GrayOutIf = 0x19,
  Date = 0x1A,
  Time = 0x1B,
  String = 0x1C,
  Refresh = 0x1D,
  DisableIf = 0x1E,
  ToLower = 0x20,
  ToUpper = 0x21,
  Map = 0x22,
  OrderedList = 0x23,
  VarStore = 0x24,
  VarStoreNameValue = 0x25,
  VarStoreEfi = 0x26,
  VarStoreDevice = 0x27,
  Version = 0x28,
  End = 0x29,
  Match = 0x2A,
  Get = 0x2B,
  Set = 0x2C,
  Read = 0x2D,
  Write = 0x2E,
  Equal = 0x2F,
  NotEqual = 0x30,
  GreaterThan = 0x31,
  GreaterEqual = 0x32,
  LessThan = 0x33,
  LessEqual = 0x34,
  BitwiseAnd = 0x35,
  BitwiseOr = 0x36,
  BitwiseNot = 0x37,
  ShiftLeft = 0x38,
  ShiftRight = 0x39,
  Add = 0x3A,
  Subtract = 0x3B,
  Multiply = 0x3C,
  Divide = 0x3D,
  Modulo = 0x3E,
  RuleRef = 0x3F,
  QuestionRef1 = 0x40,
  QuestionRef2 = 0x41,
  Uint8 = 0x42,
  Uint16 = 0x43,
  Uint32 = 0x44,
  Uint64 = 0x45,
  True = 0x46,
  False = 0x47,
  ToUint = 0x48,
  ToString = 0x49,
  ToBoolean = 0x4A,
  Mid = 0x4B,
  Find = 0x4C,
  Token = 0x4D,
  StringRef1 = 0x4E,
  StringRef2 = 0x4F,
  Conditional = 0x50,
  QuestionRef3 = 0x51,
  Zero = 0x52,
  One = 0x53,
  Ones = 0x54,
  Undefined = 0x55,
  Length = 0x56,
  Dup = 0x57,
  This = 0x58,
  Span = 0x59,
  Value = 0x5A,
  Default = 0x5B,
  DefaultStore = 0x5C,
  FormMap = 0x5D,
  Catenate = 0x5E,
  Guid = 0x5F,
  ModalTag = 0x61,
  RefreshId = 0x62,
};

// Which member of an EFI_IFR_TYPE_VALUE is meant.
enum class IfrType : uint8_t {
  Uint8,
  Uint16,
  Uint32,
  Uint64,
  Boolean,
  Time,
  Date,
  String,
  Other,
  Undefined,
  Action,
  Buffer,
  Ref,
};

inline constexpr uint8_t kIfrLengthMask = 0x7F;
inline constexpr uint8_t kIfrScopeBit = 0x80;

// EFI_IFR_QUESTION::QuestionFlags
inline constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
inline constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
inline constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;

// The Flags of the opcodes that they name.
inline constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;
inline constexpr uint8_t EFI_IFR_DISPLAY = 0x30;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;
inline constexpr uint8_t EFI_QF_DATE_STORAGE = 0x30;  // TIME has the same bits

// EFI_IFR_GUID_CLASS::ExtendOpCode
inline constexpr uint8_t EFI_IFR_EXTEND_OP_CLASS = 3;
inline constexpr uint8_t EFI_IFR_EXTEND_OP_SUBCLASS = 4;

#pragma pack(push, 1)

struct EFI_IFR_OP_HEADER {
  IfrOp OpCode;
  uint8_t LengthAndScope;
};

struct EFI_IFR_FORM_SET {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  EFI_STRING_ID FormSetTitle;
  EFI_STRING_ID Help;
  uint8_t Flags;
  EFI_GUID ClassGuid;  // the first of up to three
};
static_assert(offsetof(EFI_IFR_FORM_SET, ClassGuid) == 23);

struct EFI_IFR_FORM {
  EFI_IFR_OP_HEADER Header;
  EFI_FORM_ID FormId;
  EFI_STRING_ID FormTitle;
};

// Followed by one method or more.
struct EFI_IFR_FORM_MAP {
  EFI_IFR_OP_HEADER Header;
  EFI_FORM_ID FormId;
};

struct EFI_IFR_FORM_MAP_METHOD {
  EFI_STRING_ID MethodTitle;
  EFI_GUID MethodIdentifier;
};
static_assert(sizeof(EFI_IFR_FORM_MAP_METHOD) == 18);

// Followed by the name in ASCII.
struct EFI_IFR_VARSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE) == 22);

struct EFI_IFR_VARSTORE_NAME_VALUE {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
};

// Followed by the name in ASCII. The oldest form ends before Size.
struct EFI_IFR_VARSTORE_EFI {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
  uint32_t Attributes;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE_EFI) == 26);

// The opcodes whose one field is a string: VARSTORE_DEVICE (a device path), INCONSISTENT_IF and
// NO_SUBMIT_IF (the error), and STRING_REF1.
struct EFI_IFR_STRING_OPERAND {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID StringId;
};

// The opcodes whose one field is a byte: RULE and RULE_REF (the rule), REFRESH (the interval in
// seconds), TO_STRING and FIND (the format), and SPAN (flags).
struct EFI_IFR_BYTE_OPERAND {
  EFI_IFR_OP_HEADER Header;
  uint8_t Operand;
};

// UINT8 to UINT64: the opcode holds as much of Value as its type has.
struct EFI_IFR_CONSTANT {
  EFI_IFR_OP_HEADER Header;
  uint64_t Value;
};

// GUID and REFRESH_ID.
struct EFI_IFR_GUID {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
};

struct EFI_IFR_GUID_CLASS {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  uint8_t ExtendOpCode;
  uint16_t Class;  // or the subclass
};

// How every statement and question begins.
struct EFI_IFR_STATEMENT {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};

struct EFI_IFR_TEXT {
  EFI_IFR_STATEMENT Statement;
  EFI_STRING_ID TextTwo;
};

struct EFI_IFR_RESET_BUTTON {
  EFI_IFR_STATEMENT Statement;
  uint16_t DefaultId;
};

// How every question begins.
struct EFI_IFR_QUESTION {
  EFI_IFR_STATEMENT Statement;
  EFI_QUESTION_ID QuestionId;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t VarStoreInfo;  // an offset, or the string id of a name
  uint8_t QuestionFlags;
};
static_assert(sizeof(EFI_IFR_QUESTION) == 13);

// CHECKBOX, DATE and TIME; also ONE_OF and NUMERIC, where the minimum, the maximum and the step
// follow, each as wide as the value.
struct EFI_IFR_FLAGGED_QUESTION {
  EFI_IFR_QUESTION Question;
  uint8_t Flags;
};

struct EFI_IFR_STRING {
  EFI_IFR_QUESTION Question;
  uint8_t MinSize;
  uint8_t MaxSize;
  uint8_t Flags;
};

struct EFI_IFR_PASSWORD {
  EFI_IFR_QUESTION Question;
  uint16_t MinSize;
  uint16_t MaxSize;
};

struct EFI_IFR_ORDERED_LIST {
  EFI_IFR_QUESTION Question;
  uint8_t MaxContainers;
  uint8_t Flags;
};

// The short form has no QuestionConfig.
struct EFI_IFR_ACTION {
  EFI_IFR_QUESTION Question;
  EFI_STRING_ID QuestionConfig;
};

// The longest form. The others end before one of the four fields.
struct EFI_IFR_REF {
  EFI_IFR_QUESTION Question;
  EFI_FORM_ID FormId;
  EFI_QUESTION_ID QuestionId;
  EFI_GUID FormSetId;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_REF) == 35);

// Followed by the value.
struct EFI_IFR_ONE_OF_OPTION {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Option;
  uint8_t Flags;
  IfrType Type;
};

// Followed by the value, unless its scope holds a VALUE.
struct EFI_IFR_DEFAULT {
  EFI_IFR_OP_HEADER Header;
  uint16_t DefaultId;
  IfrType Type;
};

// QUESTION_REF1 ends before Value.
struct EFI_IFR_EQ_ID_VAL {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  uint16_t Value;
};

struct EFI_IFR_EQ_ID_ID {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId1;
  EFI_QUESTION_ID QuestionId2;
};

// Followed by the 16-bit values.
struct EFI_IFR_EQ_ID_VAL_LIST {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  uint16_t ListLength;
};

// The longest form. The others end before one of the two fields.
struct EFI_IFR_QUESTION_REF3 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
  EFI_GUID Guid;
};

// SET has the same fields.
struct EFI_IFR_GET {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t VarStoreInfo;
  IfrType VarStoreType;
};

#pragma pack(pop)
