// The tile shop and the animal collection reached as a player reaches them, on a seeded player
// record, with what lasts read back from the database file and the analytics log.
#pragma once

#include "tests/game/menus/MenuFixture.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/SqliteShell.h"

#include "engine/ui/ImageView.h"

#include <string>
#include <vector>

namespace tests {

class CollectionFixture : public MenuFixture {
protected:
    static constexpr const char* ToShop =
        "wait-scene MainScene 3\ntap-node ImgBtn_Tile\nwait-scene TileSelectScene 2\nframes 5\n";
    static constexpr const char* ToAnimals =
        "wait-scene MainScene 3\ntap-node ImgBtn_Animal\nwait-scene AnimalScene 2\nframes 5\n";

    static void seedUser(int coins, int head = 1, int color = 1, int animal = 1)
    {
        melodrift::UserData user;
        user.id = 1;
        user.Coin = coins;
        user.CountryId = 1;
        user.BlockHeadId = head;
        user.BlockColorId = color;
        user.AnimalId = animal;
        user.EffectEnable = 1;
        user.Vibration = 1;
        melodrift::LocalDataManager::getInstance().insertUserRecord(user);
    }

    static void seedScored(int songId, int score)
    {
        melodrift::SongData song;
        song.SongId = songId;
        song.BestScore = score;
        song.BestStarNum = score > 0 ? 1 : 0;
        song.IsUnlock = true;
        melodrift::LocalDataManager::getInstance().insertSongRecord(song);
    }

    // What the database file holds, through a second connection.
    std::string stored(const std::string& sql) const { return sqliteShell(m_options.dataDir + "/LocalData.db", sql); }

    std::string storedCoins() const { return stored("select Coin from UserRecord where id=1"); }
    // "IsUnlock|IsInUse" of an element's row, "" when it has none.
    std::string storedElement(int eId, int eType) const
    {
        return stored("select IsUnlock, IsInUse from ElementRecord where eId=" + std::to_string(eId) +
                      " and eType=" + std::to_string(eType));
    }

    std::vector<std::string> eventsSince(const std::string& event) const
    {
        return analyticsEvents(dataFile("analytics.jsonl"), event);
    }

    // The frame an item's badge shows, "" when it is hidden.
    static std::string badge(engine::Node* item)
    {
        auto* view = dynamic_cast<engine::ImageView*>(item ? find("Img_Type", item) : nullptr);
        return view && view->isVisible() ? view->getTextureFile() : "";
    }

    // The text of the tip on screen, "" when none is.
    static std::string tipText()
    {
        auto* text = dynamic_cast<engine::Text*>(engine::seekShownNodeByName(scene(), "Text_Content"));
        return text ? text->getString() : "";
    }
};

} // namespace tests
