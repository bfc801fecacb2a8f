// The first-run screen. The tutorial song loops here until the play button stops it and starts
// the run.
#include "game/localisation/NoviceScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/sdk/PlatformFunc.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/Decoration.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace melodrift {

using namespace engine;

// Builds the first-run screen and plays its opening. The layout is filled in initRes, but movement
// waits for the end of the enter transition, when four notes begin to float in endless loops and
// the pointer turns to its rest position. The pointer's arrival is the cue for the light, the
// spinning record and the tutorial song. The play button silences everything and hands that same
// song to Navigation as a run.
NoviceScene* NoviceScene::createScene() { return createAndInit(new NoviceScene()); }

void NoviceScene::initRes()
{
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    ui.initBtnImageView(
        m_root, "ImgBtn_Play", [this](Ref* sender) { onPlayBtnClick(sender); }, "game_start.mp3");
    if (Text* name = ui.initText(m_root, "Text_SongName")) name->setString(PlatformFunc::getFirstSongName());
    // Language id 0 shows "Node_EN"; any other id shows "Node_Other", whose button label is filled
    // only in that case.
    const bool english = LocalDataManager::getInstance().getCurUserData().LanguageId == 0;
    if (Node* en = ui.seekNodeByName(m_root, "Node_EN")) en->setVisible(english);
    if (Node* other = ui.seekNodeByName(m_root, "Node_Other")) {
        other->setVisible(!english);
        if (!english)
            if (Text* title = ui.initText(other, "Text_BtnTitle"))
                title->setString(JsonManager::getInstance().getMultyLanString("novice_play"));
    }
}

void NoviceScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    // The pointer and the notes do not wait for each other; only the record and the song hang on
    // the pointer.
    playEnterAction();
    playNoteAction1();
    playNoteAction2();
    playNoteAction3();
    playNoteAction4();
}

void NoviceScene::playEnterAction()
{
    Node* pointer = UIHelper::getInstance().seekNodeByName(m_root, "Img_Pointer");
    if (!pointer) {
        // With no pointer to turn, the next stage is called directly, so the light, record and
        // song still start.
        onPointerActionDone();
        return;
    }
    // The turn ends at angle 0 whatever angle the layout gives the pointer, and the callback comes
    // after it, 0.28 seconds in.
    pointer->runAction(
        Sequence::create(RotateTo::create(PointerDuration, 0.f), CallFunc::create([this] { onPointerActionDone(); })));
}

void NoviceScene::onPointerActionDone()
{
    UIHelper& ui = UIHelper::getInstance();
    if (Node* light = ui.seekNodeByName(m_root, "Img_Light")) light->setVisible(true);
    if (Node* record = ui.seekNodeByName(m_root, "Img_CD"))
        record->runAction(Decoration::create(RepeatForever::create(RotateBy::create(1.f, RecordDegreesPerSecond))));
    const SongData song = SongDataManager::getInstance().getSongDataById(TutorialSongId);
    // Path and file name are joined as they stand, with no separator added.
    AudioManager::getInstance().playAudio(song.MusicPath + song.MusicFile, true, -1);
}

// Floats one note in a loop: wait, fade in for 0.45 s, rise while fading out for 0.6 s, wait
// again. Note 1 takes 0.42 + 0.45 + 0.6 + 1.86 = 3.33 s a round and note 2 takes 2.67 s, so the
// notes drift out of step with each other.
void NoviceScene::playNoteAction(int note, float delayIn, float rise, float delayOut)
{
    UIHelper& ui = UIHelper::getInstance();
    Node* image = ui.seekNodeByName(m_root, "Img_Note" + std::to_string(note));
    if (!image) return;
    if (Node* pos = ui.seekNodeByName(m_root, "Node_Pos" + std::to_string(note))) {
        // The mark may sit in another branch of the layout than the note.
        const Vec2 world = pos->getParent() ? pos->getParent()->convertToWorldSpace(pos->getPosition()) : pos->getPosition();
        // The mark's world position is brought into the space of the note's own parent, which is
        // the space setPosition works in.
        image->setPosition(image->getParent() ? image->getParent()->convertToNodeSpace(world) : world);
    }
    // Hidden from the start, or the note would stand in full view during the first delay.
    image->setOpacity(0);
    // Read after the move to the mark, so each round starts from there.
    const Vec2 start = image->getPosition();
    // MoveBy is relative, so each round first puts the note back. Without that, note 1 would climb
    // another 42 units every round.
    image->runAction(Decoration::create(RepeatForever::create(Sequence::create(
        CallFunc::create([image, start] { image->setPosition(start); }), DelayTime::create(delayIn), FadeIn::create(0.45f),
        Spawn::create(MoveBy::create(0.6f, Vec2(0.f, rise)), FadeOut::create(0.6f)), DelayTime::create(delayOut)))));
}

void NoviceScene::playNoteAction1() { playNoteAction(1, 0.42f, 42.f, 1.86f); }
void NoviceScene::playNoteAction2() { playNoteAction(2, 0.6f, 34.f, 1.02f); }
void NoviceScene::playNoteAction3() { playNoteAction(3, 0.9f, 73.f, 1.86f); }
void NoviceScene::playNoteAction4() { playNoteAction(4, 1.38f, 27.f, 2.16f); }

void NoviceScene::onPlayBtnClick(Ref*)
{
    // Ends the looping song first, so it does not go on under the run.
    AudioManager::getInstance().stopAllAudios();
    Navigation::getInstance().startSong(SongDataManager::getInstance().getSongDataById(TutorialSongId));
}

} // namespace melodrift
