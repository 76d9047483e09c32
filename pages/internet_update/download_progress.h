#pragma once

#include <string>

#include "pages/internet_update/update_connection.h"
#include "platform/protocols/post_services.h"

// The progress popup, for as long as the object lives. A timer keeps it up to date, since the
// download does not return until it is over.
class CDownloadProgress {
 public:
  CDownloadProgress(const CUpdateConnection& connection, std::u16string title, std::u16string text);
  CDownloadProgress(const CDownloadProgress&) = delete;
  CDownloadProgress& operator=(const CDownloadProgress&) = delete;
  ~CDownloadProgress();

 private:
  static void OnDownloadProgressTimer(EFI_EVENT, void* context);
  void Show(ProgressBoxAction action);

  const CUpdateConnection& connection_;
  const PostServicesProtocol* post_;
  std::u16string title_;
  std::u16string text_;
  size_t percent_ = 0;
  void* box_ = nullptr;
  EFI_EVENT timer_ = nullptr;
};
