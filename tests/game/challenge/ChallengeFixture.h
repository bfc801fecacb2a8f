// The challenge screens on the real catalogue and a fresh database, on a fixed day: Wednesday
// 17 March 2027 at noon UTC (the same date in every time zone within eleven hours of UTC).
#pragma once

#include "engine/platform/Clock.h"
#include "engine/ui/ImageView.h"
#include "game/core/GDataManager.h"
#include "game/storage/LocalDataManager.h"
#include "tests/game/gameplay/ResultFixture.h"

#include <string>
#include <vector>

namespace tests {

class ChallengeFixture : public ResultFixture {
protected:
    static constexpr double Today = 1805284800.0; // 2027-03-17 12:00 UTC
    static constexpr int Year = 2027;
    static constexpr int Month = 3;
    static constexpr int Day = 17;
    // March 2027 starts on a Monday: day d is in grid cell d + 1 ("Img_DateBg%d").
    static constexpr int MarchFirstWeekday = 1;

    void SetUp() override
    {
        ResultFixture::SetUp();
        engine::Clock::getInstance().useVirtual(Today);
        auto& store = melodrift::LocalDataManager::getInstance();
        store.createChallengeRecordTable();
        auto& session = melodrift::GDataManager::getInstance();
        session.setIsChallenge(false);
        session.setCurChallengeData({});
    }

    static melodrift::ChallengeData storedDay(int day, int month = Month)
    {
        return melodrift::LocalDataManager::getInstance().loadChallengeRecordByDate(Year, month, day);
    }

    static std::vector<melodrift::ChallengeData> storedMonth(int month = Month)
    {
        return melodrift::LocalDataManager::getInstance().loadMonthChallengeRecord(Year, month);
    }

    // A month of our own: day d plays the song given for it, nothing else is stored.
    static void storeDay(int day, int songId, int month = Month)
    {
        melodrift::ChallengeData record;
        record.Year = Year;
        record.Month = month;
        record.Day = day;
        record.SongId = songId;
        record.CountryId = melodrift::SongDataManager::getInstance().getSongDataById(songId).CountryId;
        melodrift::LocalDataManager::getInstance().insertChallengeRecord(record);
    }

    static std::string frameOf(engine::Node* node)
    {
        auto* image = dynamic_cast<engine::ImageView*>(node);
        return image ? image->getTextureFile() : "";
    }
};

} // namespace tests
