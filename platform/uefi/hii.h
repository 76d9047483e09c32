// The Human Interface Infrastructure: packages, the five services of the firmware, and the two
// protocols between a form's driver and the browser. The form opcodes are in ifr.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"

using EFI_HII_HANDLE = void*;
using EFI_FONT_HANDLE = void*;
using EFI_STRING_ID = uint16_t;
using EFI_IMAGE_ID = uint16_t;
using EFI_QUESTION_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;

// In a string, these switch to glyphs of one and of two columns.
inline constexpr char16_t NARROW_CHAR = 0xFFF0;
inline constexpr char16_t WIDE_CHAR = 0xFFF1;
inline constexpr uint16_t EFI_GLYPH_WIDTH = 8;
inline constexpr uint16_t EFI_GLYPH_HEIGHT = 19;

inline constexpr EFI_GUID EFI_HII_PLATFORM_SETUP_FORMSET_GUID =
    "93039971-8545-4B04-B45E-32EB8326040E"_guid;
inline constexpr EFI_GUID EFI_HII_DRIVER_HEALTH_FORMSET_GUID =
    "F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"_guid;
inline constexpr EFI_GUID EFI_HII_USER_CREDENTIAL_FORMSET_GUID =
    "337F4407-5AEE-4B83-B2A7-4EADCA3088CD"_guid;
inline constexpr EFI_GUID EFI_HII_STANDARD_FORM_GUID = "3BD2F4EC-E524-46E4-A9D8-510117425562"_guid;

// Packages

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// The blocks of a string package.
inline constexpr uint8_t EFI_HII_SIBT_END = 0x00;
inline constexpr uint8_t EFI_HII_SIBT_STRING_SCSU = 0x10;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2 = 0x14;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2 = 0x16;
inline constexpr uint8_t EFI_HII_SIBT_DUPLICATE = 0x20;
inline constexpr uint8_t EFI_HII_SIBT_SKIP2 = 0x21;
inline constexpr uint8_t EFI_HII_SIBT_SKIP1 = 0x22;

#pragma pack(push, 1)

// Followed by the packages, the last of type EFI_HII_PACKAGE_END.
struct EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;  // of the whole list, this header included
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

struct EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;  // this header included
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

// Followed by the language code in ASCII and, at StringInfoOffset, the string blocks.
struct EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t HdrSize;
  uint32_t StringInfoOffset;
  char16_t LanguageWindow[16];
  EFI_STRING_ID LanguageName;
};
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);

// Followed by the narrow glyphs, then the wide ones. A console draws a character with the first
// glyph that any simple font package of its database has for it.
struct EFI_HII_SIMPLE_FONT_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint16_t NumberOfNarrowGlyphs;
  uint16_t NumberOfWideGlyphs;
};
static_assert(sizeof(EFI_HII_SIMPLE_FONT_PACKAGE_HDR) == 8);

inline constexpr uint8_t EFI_GLYPH_NON_SPACING = 0x01;
inline constexpr uint8_t EFI_GLYPH_WIDE = 0x02;

// One byte a pixel row, the leftmost pixel in the high bit.
struct EFI_NARROW_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
};
static_assert(sizeof(EFI_NARROW_GLYPH) == 22 && offsetof(EFI_NARROW_GLYPH, GlyphCol1) == 3);

// Two columns: the left eight pixels of each row, then the right eight.
struct EFI_WIDE_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
  uint8_t GlyphCol2[EFI_GLYPH_HEIGHT];
  uint8_t Pad[3];
};
static_assert(sizeof(EFI_WIDE_GLYPH) == 44 && offsetof(EFI_WIDE_GLYPH, GlyphCol2) == 22);

// Question values

struct EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};

struct EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};

struct EFI_HII_REF {
  EFI_QUESTION_ID QuestionId;
  EFI_FORM_ID FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};

union EFI_IFR_TYPE_VALUE {
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  BOOLEAN b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
  EFI_HII_REF ref;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

#pragma pack(pop)

// The image loader installs this on an image that carries an HII resource.
struct EFI_HII_PACKAGE_LIST_PROTOCOL : EFI_HII_PACKAGE_LIST_HEADER {
  static constexpr EFI_GUID kGuid = "6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"_guid;
};

// Database

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(uint8_t packageType, const EFI_GUID* packageGuid,
                                               const EFI_HII_PACKAGE_HEADER* package,
                                               EFI_HII_HANDLE handle,
                                               EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;
  using Self = const EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS (*NewPackageList)(Self* self, const EFI_HII_PACKAGE_LIST_HEADER* list,
                               EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS (*RemovePackageList)(Self* self, EFI_HII_HANDLE handle);
  EFI_STATUS (*UpdatePackageList)(Self* self, EFI_HII_HANDLE handle,
                                  const EFI_HII_PACKAGE_LIST_HEADER* list);
  // `size` counts bytes.
  EFI_STATUS (*ListPackageLists)(Self* self, uint8_t packageType, const EFI_GUID* packageGuid,
                                 size_t* size, EFI_HII_HANDLE* handles);
  EFI_STATUS (*ExportPackageLists)(Self* self, EFI_HII_HANDLE handle, size_t* size,
                                   EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS (*RegisterPackageNotify)(Self* self, uint8_t packageType, const EFI_GUID* packageGuid,
                                      EFI_HII_DATABASE_NOTIFY notify,
                                      EFI_HII_DATABASE_NOTIFY_TYPE notifyType,
                                      EFI_HANDLE* notifyHandle);
  EFI_STATUS (*UnregisterPackageNotify)(Self* self, EFI_HANDLE notifyHandle);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS (*GetPackageListHandle)(Self* self, EFI_HII_HANDLE handle, EFI_HANDLE* driver);
};
static_assert(offsetof(EFI_HII_DATABASE_PROTOCOL, GetPackageListHandle) == 80);

// Strings

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;
  using Self = const EFI_HII_STRING_PROTOCOL;

  EFI_STATUS (*NewString)(Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID* id,
                          const char* language, const char16_t* languageName, const char16_t* text,
                          const EFI_FONT_INFO* font);
  // `size` counts bytes, the terminator included.
  EFI_STATUS (*GetString)(Self* self, const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                          char16_t* text, size_t* size, EFI_FONT_INFO** font);
  EFI_STATUS (*SetString)(Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                          const char16_t* text, const EFI_FONT_INFO* font);
  EFI_STATUS (*GetLanguages)(Self* self, EFI_HII_HANDLE handle, char* languages, size_t* size);
  EFI_STATUS (*GetSecondaryLanguages)(Self* self, EFI_HII_HANDLE handle, const char* primary,
                                      char* languages, size_t* size);
};

// Images

struct EFI_IMAGE_INPUT {
  uint32_t Flags;
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;  // with EFI_HII_DIRECT_TO_SCREEN
  } Image;
};

struct EFI_HII_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "31A6406A-6BDF-4E46-B2A2-EBAA89C40920"_guid;
  using Self = const EFI_HII_IMAGE_PROTOCOL;

  EFI_STATUS (*NewImage)(Self* self, EFI_HII_HANDLE handle, EFI_IMAGE_ID* id,
                         const EFI_IMAGE_INPUT* image);
  // The caller frees image->Bitmap.
  EFI_STATUS (*GetImage)(Self* self, EFI_HII_HANDLE handle, EFI_IMAGE_ID id,
                         EFI_IMAGE_INPUT* image);
  EFI_STATUS (*SetImage)(Self* self, EFI_HII_HANDLE handle, EFI_IMAGE_ID id,
                         const EFI_IMAGE_INPUT* image);
  void* DrawImage;
  void* DrawImageId;
};

// Fonts

using EFI_HII_OUT_FLAGS = uint32_t;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_DIRECT_TO_SCREEN = 0x80;

using EFI_FONT_INFO_MASK = uint32_t;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_FONT = 0x01;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_SIZE = 0x02;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_STYLE = 0x04;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_FORE_COLOR = 0x10;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_BACK_COLOR = 0x20;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_ANY_FONT = 0x10000;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_ANY_SIZE = 0x20000;
inline constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_ANY_STYLE = 0x40000;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  EFI_FONT_INFO_MASK FontInfoMask;
  EFI_FONT_INFO FontInfo;
};
static_assert(sizeof(EFI_FONT_DISPLAY_INFO) == 20);

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};

// The caller frees an image that the font allocated (the record and its bitmap) and the rows.
struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;
  using Self = const EFI_HII_FONT_PROTOCOL;

  EFI_STATUS (*StringToImage)(Self* self, EFI_HII_OUT_FLAGS flags, const char16_t* text,
                              const EFI_FONT_DISPLAY_INFO* style, EFI_IMAGE_OUTPUT** image,
                              size_t x, size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount,
                              size_t* columns);
  void* StringIdToImage;
  EFI_STATUS (*GetGlyph)(Self* self, char16_t character, const EFI_FONT_DISPLAY_INFO* style,
                         EFI_IMAGE_OUTPUT** image, size_t* baseline);
  void* GetFontInfo;
};

// Configuration. `progress` receives a pointer into the request; the caller frees `results`.

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "587E72D7-CC50-4F79-8209-CA291FC1A10F"_guid;
  using Self = const EFI_HII_CONFIG_ROUTING_PROTOCOL;

  EFI_STATUS (*ExtractConfig)(Self* self, const char16_t* request, const char16_t** progress,
                              char16_t** results);
  void* ExportConfig;
  EFI_STATUS (*RouteConfig)(Self* self, const char16_t* configuration, const char16_t** progress);
  EFI_STATUS (*BlockToConfig)(Self* self, const char16_t* request, const uint8_t* block,
                              size_t blockSize, char16_t** results, const char16_t** progress);
  EFI_STATUS (*ConfigToBlock)(Self* self, const char16_t* configuration, uint8_t* block,
                              size_t* blockSize, const char16_t** progress);
  void* GetAltConfig;
};

using EFI_BROWSER_ACTION = size_t;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = size_t;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "330D4706-F2A0-4E4F-A369-B66FA8D54385"_guid;
  using Self = const EFI_HII_CONFIG_ACCESS_PROTOCOL;

  EFI_STATUS (*ExtractConfig)(Self* self, const char16_t* request, const char16_t** progress,
                              char16_t** results);
  EFI_STATUS (*RouteConfig)(Self* self, const char16_t* configuration, const char16_t** progress);
  EFI_STATUS (*Callback)(Self* self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID questionId,
                         uint8_t type, EFI_IFR_TYPE_VALUE* value,
                         EFI_BROWSER_ACTION_REQUEST* request);
};

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;
  using Self = const EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS (*SendForm)(Self* self, EFI_HII_HANDLE* handles, size_t handleCount,
                         const EFI_GUID* formSetGuid, EFI_FORM_ID formId,
                         const EFI_SCREEN_DESCRIPTOR* screen, EFI_BROWSER_ACTION_REQUEST* request);
  EFI_STATUS (*BrowserCallback)(Self* self, size_t* resultsSize, char16_t* results,
                                BOOLEAN retrieve, const EFI_GUID* variableGuid,
                                const char16_t* variableName);
};
