// The dialog is the running scene's tip frame, in the player's language.
#include "game/ui/SongStart.h"

#include "engine/scene/Director.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/ui/BaseScene.h"

namespace melodrift {

bool startSongOrSayWhy(const SongData& song)
{
    if (Navigation::getInstance().startSong(song)) return true;
    auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance().getRunningScene());
    if (!scene) return false;
    const JsonManager& strings = JsonManager::getInstance();
    // A chart that ships with the game cannot be fetched again.
    const char* why = song.TilePath.empty() ? "song_unreadable" : "song_damaged";
    scene->showTipFrame(TipType::Dialog, strings.getMultyLanString(why), strings.getMultyLanString("song_damaged_title"),
                        nullptr);
    return false;
}

} // namespace melodrift
