// The user's favourite questions, kept in `StarL`.
#pragma once

#include <vector>

#include "engine/model/records.h"

// Names a question of the board's main form set.
struct STARLIST_ENTRY {
  uint16_t position;
  uint16_t qualifier;
  EFI_FORM_ID formId;

  bool operator==(const STARLIST_ENTRY&) const = default;
};
static_assert(sizeof(STARLIST_ENTRY) == 6);

// At setup entry: the stored list, else the default one, unless the user has deleted all.
void LoadStarlist();
EFI_STATUS SaveStarlist();

// Those that exist just now, in the order in which they were added. The others stay in the list.
std::vector<CONTROL_INFO*> GetFavourites();

// False when it was one already.
bool AddFavourite(const CONTROL_INFO& question);
void RemoveFavourite(const CONTROL_INFO& question);
void DeleteAllFavourites();
void RecoverDefaultFavourites();

// Whether the list has changed since this was last asked.
bool TakeStarlistChange();
