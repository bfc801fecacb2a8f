// The whole game launched to the song list, for the menu scenes: a script gets there, then the
// test walks the tabs and buttons as a player would and reads back what lasts.
#pragma once

#include "tests/game/app/LaunchFixture.h"

#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"

#include <functional>
#include <string>

namespace tests {

class MenuFixture : public LaunchFixture {
protected:
    static constexpr const char* ToList = "wait-scene MainScene 2\nframes 30\n";

    // A device in English unless a test says otherwise; the device stays as the last run left it.
    void SetUp() override
    {
        LaunchFixture::SetUp();
        m_options.lang = "en";
    }

    static engine::Node* scene() { return engine::Director::getInstance().getRunningScene(); }

    // Taps the named node and lets the scene change that it asks for take place.
    static void tapNamed(const std::string& name) { tapNamed(name, scene()); }
    static void tapNamed(const std::string& name, engine::Node* root)
    {
        tap(find(name, root));
        frames(3);
    }

    // Sets how many songs of a country are unlocked, the others locked, as the database keeps it.
    static void unlockSongs(int country, int count)
    {
        melodrift::SongDataManager& songs = melodrift::SongDataManager::getInstance();
        int unlocked = 0;
        for (melodrift::SongData song : songs.getAllSongList()) {
            if (song.CountryId != country) continue;
            song.IsUnlock = unlocked++ < count;
            songs.saveSongRecord(song);
        }
    }

    // Every shown label under root keeps at least 60 % of its layout's font size: a translation
    // that shrinks further to fit its box has outgrown the box.
    static void expectLegible(engine::Node* root, const std::string& where)
    {
        const std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (!node->isVisible()) return;
            auto* label = dynamic_cast<engine::Text*>(node);
            if (label && !label->getString().empty()) {
                EXPECT_GE(label->getRenderedFontSize(), 0.6f * label->getFontSize())
                    << where << ": " << label->getName() << " \"" << label->getString() << "\"";
            }
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        if (root) walk(root);
    }

    std::string log() const { return dataFile("melodrift.log"); }
};

} // namespace tests
