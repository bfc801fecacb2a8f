// A practice run of the play scene: a section of the chart after a bar of lead-in, the music
// time-stretched to the chosen speed while the clock runs at that pace, so rows stay on the
// music; nothing is paid, stored or recorded, and a miss just waits for a tap again.
#include "game/gameplay/GameScene.h"

#include "engine/platform/Clock.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/gameplay/PlayField.h"
#include "game/sdk/SdkTools.h"

namespace melodrift {

namespace {
constexpr char kTickSound[] = "time_count_down.mp3";
} // namespace

void GameScene::initPractice()
{
    m_section = PracticeSection::of(m_song, *m_practice);
    const double pace = m_practice->speed();
    m_clock.setPace(pace);
    m_clock.reset(m_section.clockStart());
    // The visual offset is the eye's delay in seconds; the field leads by the song time it spans.
    m_visualLead *= pace;
    m_fieldTime = m_section.clockStart();
    m_startRowTime = m_section.clockStart();
    m_lastRowTime = m_startRowTime;
    m_leadInTicks = 0;
    m_practiceMusicWaits = false;
    GameManager::getInstance().setTilePlayCount(static_cast<int>(m_section.firstRow));
}

void GameScene::showPracticeLabel()
{
    engine::Node* top = m_root ? engine::seekNodeByName(m_root, "Node_Game") : nullptr;
    if (!top) top = m_root;
    if (!top) return;
    const std::string text =
        JsonManager::getInstance().getMultyLanString("practice_title") + "  " + std::to_string(m_practice->speedPercent) + "%";
    engine::Text* label = engine::Text::create(text, "", 30.f);
    label->setName("Text_Practice");
    label->setTextColor(engine::Color4B(255, 226, 92, 255));
    label->enableOutline(engine::Color4B(120, 50, 20, 255), 2);
    label->setPosition(engine::Vec2(playfield::width() * 0.5f, -232.f));
    top->addChild(label, 5);
}

void GameScene::logPracticeStart() const
{
    SdkTools::getInstance().logFBParamsEvent("practice_start", {{"Song_id", m_song.SongId},
                                                                {"Start_percent", m_practice->startPercent},
                                                                {"Speed", m_practice->speedPercent},
                                                                {"Loop", m_practice->loop ? 1 : 0}});
}

void GameScene::startPracticeMusic()
{
    AudioManager& audio = AudioManager::getInstance();
    const double at = m_clock.getTime();
    // Before the music (a lead-in ahead of the song's start) the clock runs alone until 0.
    m_practiceMusicWaits = at < 0.0;
    if (m_musicId == -1) {
        if (m_practiceMusicWaits) return;
        m_musicId = audio.playAudioAtSpeed(m_song.MusicPath + m_song.MusicFile, static_cast<float>(m_practice->speed()));
        if (at > 0.0) audio.setAudioTime(m_musicId, static_cast<float>(at));
        return;
    }
    if (m_practiceMusicWaits) {
        audio.pauseAudio(m_musicId);
        audio.setAudioTime(m_musicId, 0.f);
        return;
    }
    audio.resumeAudio(m_musicId);
}

void GameScene::followPracticeMusic()
{
    if (m_practiceMusicWaits && m_clock.getTime() >= 0.0) startPracticeMusic();
    // One tick on each beat of the lead-in bar.
    const double beat = m_section.leadIn / PracticeSection::kBeatsPerBar;
    while (m_leadInTicks < PracticeSection::kBeatsPerBar && m_clock.getTime() >= m_section.clockStart() + beat * m_leadInTicks) {
        ++m_leadInTicks;
        AudioManager::getInstance().playAudio(kTickSound, false, -1);
    }
}

void GameScene::restartPracticeSection()
{
    for (const TileRow& row : m_rows) {
        for (const auto& tile : row) tile->removeFromParent();
    }
    m_rows.clear();
    m_IsSongFinished = false;
    GameManager::getInstance().setTilePlayCount(static_cast<int>(m_section.firstRow));
    const double clockStart = m_section.clockStart();
    m_clock.stop();
    m_clock.reset(clockStart);
    m_fieldTime = clockStart + m_visualLead;
    m_lastRowTime = clockStart;
    m_leadInTicks = 0;
    AudioManager& audio = AudioManager::getInstance();
    // Music that has played to its end is gone: it starts again.
    if (m_musicId != -1 && !audio.audioPlaybackReading(m_musicId)) m_musicId = -1;
    if (m_musicId != -1 && clockStart >= 0.0) audio.setAudioTime(m_musicId, static_cast<float>(clockStart));
    else startPracticeMusic();
    m_clock.start(engine::Clock::getInstance().monotonic());
    refillRows();
    // The first row takes taps at once, as after a tap on the start tile.
    for (const auto& tile : getNextTilesList()) tile->addListener();
}

void GameScene::onPracticeOver()
{
    if (m_IsSongFinished && m_rows.empty()) {
        leavePractice();
        return;
    }
    onGameRelive();
}

void GameScene::leavePractice()
{
    stopLoop();
    Navigation::getInstance().popScene();
}

} // namespace melodrift
