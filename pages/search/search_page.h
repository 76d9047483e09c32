#pragma once

// The page on which settings are searched for, and edited on the spot. It returns to the page from
// which it was opened.
void OpenSearchPage();
