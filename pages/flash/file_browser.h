// The page that Brisk Flash and the user profiles have in common: the running firmware's identity,
// a list of drives, the folders and files of one kind on the chosen drive, key help and Exit.
#pragma once

#include <functional>
#include <string>

#include "pages/model/node.h"
#include "pages/storage/volume_files.h"
#include "pages/storage/volume_list.h"

// The rows that an owner may change, or append its own to.
enum class BrowserRow {
  Root,
  RunningFirmware,
  Path,
  DrivePanel,
  Drives,
  FolderPanel,
  Files,
  Help,
  Exit
};

struct FILE_BROWSER_OPTIONS {
  StringId heading;
  StringId keyHelp;  // up to three lines
  // A file is listed when its name contains either.
  std::u16string_view extension;
  std::u16string_view otherExtension;
  bool usbOnly = false;
  bool showLogo = true;
  // Room for the owner's rows, in design pixels: above the drive list, and below both lists.
  int16_t roomAboveDrives = 0;
  int16_t roomBelowLists = 0;

  std::function<void(const std::u16string& path)> onFileChosen;
  std::function<void()> onLeave;  // Escape or Exit
  // A folder or file could not be read; the drives that have gone are off the list by then.
  std::function<void()> onUnreadable;
  // Any other key that no widget has used. No hot key but the screenshot's works on this page.
  std::function<void()> onKey;
};

class CFileBrowser {
 public:
  // Builds the page, and lists the root of the first drive of gVolumeList, which the owner has
  // refreshed. The page is freed with the object.
  explicit CFileBrowser(FILE_BROWSER_OPTIONS options);
  CFileBrowser(const CFileBrowser&) = delete;
  CFileBrowser& operator=(const CFileBrowser&) = delete;
  ~CFileBrowser();

  GUI_NODE* GetPage() const { return page_; }
  GUI_NODE* GetRow(NodeId id) const { return FindChildNode(page_, id); }
  // "fs0:\folder\"
  const std::u16string& GetFolder() const { return folder_; }

  // Shows the page, and makes it the one that popups return to. The owner restores gFormPageNode
  // and gFormFocusControl when it is done.
  void Show(BrowserRow focus = BrowserRow::Files);
  // Reads the folder again; false when it could not be read.
  bool ListFolder();
  // For a folder or file that could not be read: takes the drives that have gone off the list,
  // keeps the folder when its drive is still there, and tells the owner.
  void ReportUnreadable();
  // Puts a file's name behind the folder in the path line, until the next listing.
  void ShowFileName(std::u16string_view name);

 private:
  void BindRows();
  OPTION_LIST FormatListing() const;
  void SelectDrive(size_t index);
  void SelectEntry(size_t index);
  void ListDrives();
  void RestoreVolumeList();
  void DropMissingDrives();

  FILE_BROWSER_OPTIONS options_;
  NodeRef page_;
  VOLUME_LIST drives_;
  OPTION_LIST driveNames_;
  size_t drive_ = 0;
  std::u16string folder_;
  DIRECTORY_LISTING listing_;
  size_t entry_ = 0;
};
