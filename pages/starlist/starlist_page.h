// The editor of the Starlist: the top forms, the tree of one form's questions, and the favourites.
#pragma once

void OpenStarlistPage();
