// The root of the text page tree: one Page for each page of the setup data model.
//
// Whoever drives an application makes it gApplication, reads events through its reader, offers
// each to the current page and then to the application, and redraws as `refresh` and `change` say,
// until `exitResult` is set.
#pragma once

#include <optional>
#include <vector>

#include "post/text/pages/page.h"

enum class PageChange { None, RootPage, Page };

class Application : public Object {
 public:
  Application() : Object(gObjectMethods<Application>) {}
  ~Application();

  // Builds the pages, for the present screen layout. EFI_OUT_OF_RESOURCES without a page list.
  EFI_STATUS Initialize();
  // Appends the page with the next id; one whose form is absent only takes up that id.
  void AddPage(const PAGE_INFO& info);

  Action& Reader() { return reader_; }
  // Null for a page that is not available.
  Page* GetPage(size_t pageId) const;
  Page* CurrentPage() const { return GetPage(currentPage_); }
  // A change of the root page also forgets the way that the user came.
  void ShowPage(size_t pageId, PageChange kind);

  // The page from which `pageId` was entered, if it was and that page is still there.
  std::optional<size_t> GetParentPage(size_t pageId) const;
  // Notes the step from `fromPageId` to the current page. Coming back cuts the way short.
  void RecordPageNavigation(size_t fromPageId);

  EFI_STATUS OnAction(ACTION_DATA& event);

  bool refresh = true;  // The screen must be drawn again.
  PageChange change = PageChange::None;
  bool exitResult = false;

 private:
  Action reader_;
  size_t currentPage_ = kRootPageId;
  std::vector<Owned<Page>> pages_;
  std::vector<Owned<Object>> hotKeysAndClicks_;
  std::vector<size_t> history_;  // Each page was entered from the one before it.
};

// Null unless someone drives a text-mode application; the driver itself never does.
extern Application* gApplication;

Page* GetCurrentTextPage();
// The current page's control for the same question.
Control* FindPageControl(const CONTROL_INFO& question);

// At the end of a setup run. Inside nested POST flows the application is only told to go on.
void ReleaseTextApplication(bool nested);
