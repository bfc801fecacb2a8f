// The first-run screen: the arm swings in before the record spins, the notes rise from their
// marks, and the play button starts the tutorial song.
#include "game/localisation/NoviceScene.h"

#include "tests/game/gameplay/ResultFixture.h"

namespace {

using namespace engine;
using melodrift::NoviceScene;

// Stages the first-run scene, moves time on by set amounts and reads rotation, opacity and
// position at chosen moments of the animation. A test has to set m_scene before it calls find,
// which searches from that scene's root.
class NoviceSceneTest : public tests::ResultFixture {
protected:
    Node* find(const std::string& name) { return findIn(m_scene->getRoot(), name); }
    NoviceScene* m_scene = nullptr;
};

TEST_F(NoviceSceneTest, RecordSpinsOnceTheArmIsDown)
{
    m_scene = stage(NoviceScene::createScene());
    Node* record = find("Img_CD");
    EXPECT_FALSE(find("Img_Light")->isVisible());
    // The record must stand still until the arm has come down.
    EXPECT_EQ(record->getNumberOfRunningActions(), 0u);
    advance(0.3f);
    EXPECT_FLOAT_EQ(find("Img_Pointer")->getRotation(), 0.f);
    EXPECT_TRUE(find("Img_Light")->isVisible());
    const float before = record->getRotation();
    advance(1.f);
    // One second of spin turns the record by about 32 degrees.
    EXPECT_NEAR(record->getRotation() - before, 32.f, 1.f);
}

TEST_F(NoviceSceneTest, WithoutTheArmTheRecordSpinsAtOnce)
{
    m_scene = NoviceScene::createScene();
    Director::getInstance().runWithScene(m_scene);
    frames(1);
    find("Img_Pointer")->removeFromParent();
    // Clears the spin begun by the normal entry, so the single action counted below comes from the
    // second playEnterAction call.
    find("Img_CD")->stopAllActions();
    m_scene->playEnterAction();
    EXPECT_TRUE(find("Img_Light")->isVisible());
    EXPECT_EQ(find("Img_CD")->getNumberOfRunningActions(), 1u);
}

TEST_F(NoviceSceneTest, NotesRiseFromTheirMarksAndFade)
{
    m_scene = stage(NoviceScene::createScene());
    Node* note = find("Img_Note3");
    const Vec2 mark = find("Node_Pos3")->getPosition();
    EXPECT_EQ(note->getPosition(), mark);
    EXPECT_EQ(note->getOpacity(), 0);
    // At 1.35 seconds the note is almost opaque; at 1.95 it is 73 units above its mark and clear
    // again.
    advance(0.9f + 0.45f);
    EXPECT_GT(note->getOpacity(), 240);
    advance(0.6f);
    EXPECT_NEAR(note->getPositionY(), mark.y + 73.f, 1.f);
    EXPECT_EQ(note->getOpacity(), 0);
    // By 3.86 seconds in all, the next pass has put the note back at its mark.
    advance(1.86f + 0.05f);
    EXPECT_NEAR(note->getPositionY(), mark.y, 1.f) << "each pass starts from the mark";
}

TEST_F(NoviceSceneTest, PlayStartsTheTutorialSong)
{
    m_scene = stage(NoviceScene::createScene());
    melodrift::SongDataManager::getInstance().setCurSongIdx(0);
    tapNode(find("ImgBtn_Play"));
    frames(2);
    EXPECT_EQ(runningScene(), "GameScene");
    // The scene names the song by id while the manager keeps a list index, so the id is looked up
    // before comparing.
    EXPECT_EQ(melodrift::SongDataManager::getInstance().getCurSongIdx(),
              melodrift::SongDataManager::getInstance().getSongDataById(NoviceScene::TutorialSongId).SongIdx);
}

} // namespace
