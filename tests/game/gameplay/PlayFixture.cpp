// The song's files live in the test's writable folder, which is also a search path, so the
// catalogue finds them as it finds a bundled song.
#include "tests/game/gameplay/PlayFixture.h"

#include "engine/input/InputQueue.h"
#include "engine/scene/NodeSearch.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "tests/support/SineMp3.h"

namespace tests {

// Prepares a 720 x 1280 stage and a sandboxed player with 100 coins; tests then call makeSong,
// startScene and the tap helpers in that order. The base goes first, and the user record last,
// once its sandbox exists.
void PlayFixture::SetUp()
{
    StageFixture::SetUp();
    engine::Director::getInstance().setFrameSize(engine::Size(720, 1280));
    m_sandbox = std::make_unique<ScreenSandbox>();
    setUser(100);
}

// Undone in reverse: the fixture's hold on the scene goes before the director is reset, and the
// sandbox folder outlives both.
void PlayFixture::TearDown()
{
    m_scene = nullptr;
    engine::Director::getInstance().reset();
    m_sandbox.reset();
    StageFixture::TearDown();
}

// All three files must be in place before the catalogue loads. Tempo 60 in the song row is what
// Speed and Row assume: 320 / 640 makes a row half a second. A failed mp3 write leaves only this
// function, with the catalogue not reloaded.
void PlayFixture::makeSong(const std::vector<std::string>& rows, double musicSeconds, int songId)
{
    m_sandbox->write("SongList.csv", "SongIdx,SongId,SongName,AuthorName,UnlockType,UnlockValue,TileFile,MusicFile,Tempo,"
                                     "SpeedAdjust,CountryId,IsEncrypt\n1," +
                                         std::to_string(songId) + ",Test Song,Melodrift,1,0,chart_test,song_test,60,0,1,0\n");
    std::string chart = "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n";
    for (const std::string& row : rows) chart += row + "\n";
    m_sandbox->write("chart_test.csv", chart);
    SineTone tone;
    tone.seconds = musicSeconds;
    ASSERT_TRUE(writeSineMp3(m_sandbox->writable() + "song_test.mp3", tone));
    melodrift::SongDataManager::getInstance().loadAllSongs();
    melodrift::SongDataManager::getInstance().setCurSongIdx(1);
}

melodrift::GameScene* PlayFixture::startScene()
{
    m_scene = melodrift::GameScene::createScene();
    engine::Director::getInstance().runWithScene(m_scene.get());
    frames(1);
    return m_scene.get();
}

// Only queues the touch; a later frame reads it. A fresh id per tap keeps two queued taps from
// looking like one finger.
void PlayFixture::tap(engine::Vec2 at, double stamp)
{
    const int id = m_nextTouch++;
    engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Began, id, at, stamp});
    engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Ended, id, at, stamp});
}

void PlayFixture::tapNode(const std::string& name)
{
    engine::Node* root = engine::Director::getInstance().getRunningScene();
    engine::Node* node = root ? engine::seekShownNodeByName(root, name) : nullptr;
    ASSERT_NE(node, nullptr) << name;
    const engine::Size size = node->getContentSize();
    tap(node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
}

// The condition is tested before each frame, so one that already holds runs none, and once more
// after the last.
bool PlayFixture::runUntil(const std::function<bool()>& pred, int maxFrames, float dt)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        frames(1, dt);
    }
    return pred();
}

float PlayFixture::dueY()
{
    return melodrift::GameManager::getInstance().getPitchLineY() - Row * 0.5f -
           melodrift::GDataManager::getInstance().getOffset();
}

// Inverts the fall: a tile due at 2 s and standing 640 above dueY gives 2 - 640 / 640 = 1 s.
double PlayFixture::fieldTime(const melodrift::TileNode& tile)
{
    return static_cast<double>(tile.getTileData().Time) + (static_cast<double>(dueY()) - tile.getPositionY()) / Speed;
}

double PlayFixture::musicTime() const
{
    return m_scene ? melodrift::AudioManager::getInstance().audioCurrentTime(m_scene->getMusicId()) : 0.0;
}

} // namespace tests
