// The screens of the update from the internet, which lie over Brisk Flash's page.
#pragma once

void OpenInternetUpdatePage();
