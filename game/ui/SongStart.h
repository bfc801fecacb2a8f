// Starting a song from a screen the player tapped on: the song plays (or downloads first), or the
// player is told why it cannot.
#pragma once

#include "game/storage/SongData.h"

namespace melodrift {

// Navigation::startSong; when the song's chart cannot be read, a dialog on the running scene says
// so. A downloaded chart is gone by then, so the dialog offers the next tap to fetch it again.
bool startSongOrSayWhy(const SongData& song);

} // namespace melodrift
