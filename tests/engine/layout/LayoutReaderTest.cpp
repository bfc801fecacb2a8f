// The layout reader on the fixture layouts: the node tree and its order, the tree dump, bad
// files, timeline clips, nine-slices and labels shrunk to fit.
#include "engine/layout/LayoutReader.h"

#include "desktop/NodeInspector.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiFixture.h"

#include <rapidjson/document.h>

#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Loads layouts through LayoutReader and compares the result with the same JSON read independently
// by rapidjson, with the inspector's tree dump, with drawn pixels and with timelines stepped frame
// by frame. The tests for bad files, clip bounds and calm playback write their own small layouts
// into a temporary folder. Timelines are run on a node first and then told which clip to play;
// after that, frames() moves them on, so the expected values follow from counting frames.
class Layouts : public testsupport::UiFixture {};

std::vector<std::string> breadthFirstNames(Node* root)
{
    std::vector<std::string> names;
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        // Unnamed helpers (a scroll view's container) are not in the document.
        if (!n->getName().empty()) names.push_back(n->getName());
        // Children of a skipped helper are queued all the same; only the helper's own name is left
        // out.
        for (Node* c : n->getChildren()) queue.push_back(c);
    }
    return names;
}

// The same order read straight from the document.
std::vector<std::string> documentNames(const std::string& path)
{
    rapidjson::Document doc;
    doc.Parse(tests::readFile(path).c_str());
    std::vector<std::string> names;
    // The queue holds pointers into the document, which stay valid because doc is not changed
    // while the walk runs.
    std::deque<const rapidjson::Value*> queue{&doc["root"]};
    while (!queue.empty()) {
        const rapidjson::Value* n = queue.front();
        queue.pop_front();
        names.push_back((*n)["name"].GetString());
        // Leaves have no "children" key, and rapidjson asserts when a missing member is looked up,
        // so the check has to come first.
        if (n->HasMember("children")) {
            for (const auto& c : (*n)["children"].GetArray()) queue.push_back(&c);
        }
    }
    return names;
}

TEST_F(Layouts, TreeMatchesTheDocument)
{
    Node* root = LayoutReader::createNode("layout/Fixture.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(breadthFirstNames(root), documentNames(std::string(MELODRIFT_TEST_FIXTURES) + "/layout/Fixture.csb"));

    auto* title = dynamic_cast<Text*>(seekNodeByName(root, "Text_Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getAutomationText(), "A title far too long to fit in its little box");
    // The content size stays the layout's box although the text is too long for it; the size of
    // the drawn text is a separate value, checked in the shrink test.
    EXPECT_EQ(title->getContentSize(), Size(300.f, 60.f));
    EXPECT_EQ(seekNodeByName(root, "Panel_Top")->getPosition(), Vec2(0.f, 1180.f));
    EXPECT_FALSE(seekNodeByName(root, "Img_Star3")->isVisible());
    EXPECT_FALSE(seekNodeByName(root, "Text_Hidden")->isVisible());
    EXPECT_EQ(seekNodeByName(root, "Img_Star1")->getClassName(), "Sprite");
    EXPECT_EQ(seekNodeByName(root, "Img_Star1")->getContentSize(), Size(32.f, 32.f)) << "from the frame";
    EXPECT_EQ(seekNodeByName(root, "Node_Unknown")->getClassName(), "Node");
    auto* close = dynamic_cast<ImageView*>(seekNodeByName(root, "ImgBtn_Close"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isTouchEnabled());
    EXPECT_EQ(close->getContentSize(), Size(40.f, 40.f));
    // Fading a loaded tree's root fades all of it.
    root->setOpacity(128);
    EXPECT_EQ(title->getDisplayedOpacity(), 128);
    // Each load is a new tree.
    EXPECT_NE(LayoutReader::createNode("layout/Fixture.csb"), root);
}

// What dump-tree shows of a node: its world box, its parent's, whether it is visible.
struct Dumped {
    Rect box;
    Rect parentBox;
    bool visible = true;
};

// In the dump, "position" is the corner of the box, while in the layout document it is where the
// anchor point sits. The comparison further down converts between the two.
Rect boxOf(const rapidjson::Value& n)
{
    return {n["position"][0].GetFloat(), n["position"][1].GetFloat(), n["size"][0].GetFloat(), n["size"][1].GetFloat()};
}

// Flattens the dump into a map by name, handing each node's box down as the parent box of its
// children. An unnamed node gets no entry but still serves as a parent. When a name repeats, the
// first one met in depth-first order is kept.
void collectDumped(const rapidjson::Value& n, const Rect& parentBox, std::map<std::string, Dumped>& out)
{
    const Rect box = boxOf(n);
    const std::string name = n["name"].GetString();
    if (!name.empty() && !out.count(name)) out[name] = {box, parentBox, n["visible"].GetBool()};
    for (const auto& c : n["children"].GetArray()) collectDumped(c, box, out);
}

TEST_F(Layouts, DumpTreeShowsTheDocumentsNamesPositionsAndVisibility)
{
    Scene* scene = stage();
    scene->addChild(LayoutReader::createNode("layout/Fixture.csb"));
    rapidjson::Document dump;
    dump.Parse(desktop::dumpTreeJson().c_str());
    ASSERT_TRUE(dump.IsObject());
    std::map<std::string, Dumped> dumped;
    collectDumped(dump["scene"], {}, dumped);

    rapidjson::Document doc;
    doc.Parse(tests::readFile(std::string(MELODRIFT_TEST_FIXTURES) + "/layout/Fixture.csb").c_str());
    int checked = 0;
    std::deque<const rapidjson::Value*> queue{&doc["root"]};
    while (!queue.empty()) {
        const rapidjson::Value& n = *queue.front();
        queue.pop_front();
        if (n.HasMember("children"))
            for (const auto& c : n["children"].GetArray()) queue.push_back(&c);
        const std::string name = n["name"].GetString();
        ASSERT_TRUE(dumped.count(name)) << name;
        const Dumped& d = dumped[name];
        // A document that does not mention visibility means visible.
        EXPECT_EQ(d.visible, !n.HasMember("visible") || n["visible"].GetBool()) << name;
        // The anchor point sits at the document's position inside the parent.
        const std::string type = n.HasMember("type") ? n["type"].GetString() : "Node";
        const bool cornerAnchored =
            type == "Node" || type == "Panel" || type == "ScrollView" || type == "Particle" || type == "Mystery";
        // Without an "anchor" in the document, the types listed above sit on their lower-left
        // corner and the rest on their centre.
        Vec2 anchor = cornerAnchored ? Vec2(0.f, 0.f) : Vec2(0.5f, 0.5f);
        if (n.HasMember("anchor")) anchor = {n["anchor"][0].GetFloat(), n["anchor"][1].GetFloat()};
        Vec2 position;
        if (n.HasMember("position")) position = {n["position"][0].GetFloat(), n["position"][1].GetFloat()};
        const Vec2 expected = d.parentBox.origin + position;
        // Goes from the box corner back to the anchor point. For example, a 40 by 40 image
        // anchored at its centre with its corner at (80, 80) gives 80 + 0.5 * 40 = 100 on both
        // axes, which must equal the parent's corner plus the document's position.
        const Vec2 actual(d.box.origin.x + anchor.x * d.box.size.width, d.box.origin.y + anchor.y * d.box.size.height);
        EXPECT_NEAR(actual.x, expected.x, 0.5f) << name;
        EXPECT_NEAR(actual.y, expected.y, 0.5f) << name;
        // Where the document gives no size, it comes from elsewhere, such as the picture's frame,
        // so there is nothing to compare.
        if (n.HasMember("size")) {
            EXPECT_NEAR(d.box.size.width, n["size"][0].GetFloat(), 0.5f) << name;
            EXPECT_NEAR(d.box.size.height, n["size"][1].GetFloat(), 0.5f) << name;
        }
        ++checked;
    }
    // The loop has shown that the document's names are in the dump; equal counts show that the
    // dump has no further named nodes. This needs unique names in the fixture, because checked
    // counts nodes and dumped counts names.
    EXPECT_EQ(checked, static_cast<int>(dumped.size()));
}

TEST_F(Layouts, BadFilesGiveNullAndOneLogLine)
{
    tests::TempDir dir;
    // Three ways to fail: a syntax error, valid JSON without a "root", and a file with nothing in
    // it.
    const std::pair<const char*, const char*> files[] = {
        {"broken.csb", "{\"root\": {\"type\": \"Node\",,}}"},
        {"rootless.csb", "{\"version\": 1}"},
        {"empty.csb", ""},
    };
    for (const auto& [name, text] : files) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the reader opens it.
        std::ofstream(dir.path() + "/" + name) << text;
        int errors = 0;
        Log::setObserver([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
        EXPECT_EQ(LayoutReader::createNode(dir.path() + "/" + name), nullptr) << name;
        // The observer refers to this iteration's errors counter, so it must be cleared before
        // that goes out of scope.
        Log::setObserver({});
        EXPECT_EQ(errors, 1) << name;
    }
    EXPECT_EQ(LayoutReader::createNode("layout/NoSuchFile.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createTimeline("layout/NoSuchFile.csb"), nullptr);
}

TEST_F(Layouts, TimelineClipsInterpolateAndCallBackEveryPass)
{
    Scene* scene = stage();
    Node* root = LayoutReader::createNode("layout/Fixture.csb");
    scene->addChild(root);
    ActionTimeline* timeline = LayoutReader::createTimeline("layout/Fixture.csb");
    ASSERT_NE(timeline, nullptr);
    root->runAction(timeline);
    int passes = 0;
    timeline->setLastFrameCallFunc([&] { ++passes; });
    ASSERT_TRUE(timeline->play("Pop", false));
    Node* star2 = seekNodeByName(root, "Img_Star2");
    Node* star3 = seekNodeByName(root, "Img_Star3");
    // No frame has run yet: play() itself puts the clip's first frame on the nodes.
    EXPECT_FLOAT_EQ(star2->getScale(), 0.f);
    frames(5); // frame 5, halfway to the first key, eased out
    // Halfway in time, the quadratic ease-out has covered 1 - 0.5 * 0.5 = 0.75 of the way from 0
    // to 1.2, which is a scale of 0.9.
    EXPECT_NEAR(star2->getScale(), 1.2f * (1.f - 0.25f), 1e-3);
    EXPECT_FALSE(star3->isVisible());
    frames(10);
    EXPECT_TRUE(star3->isVisible());
    // 5 + 10 + 15 makes 30 frames, the length of the clip, so the first pass ends exactly here.
    frames(15);
    EXPECT_EQ(passes, 1);
    EXPECT_FLOAT_EQ(star2->getScale(), 1.f);
    EXPECT_EQ(seekNodeByName(root, "Node_Stars")->getOpacity(), 255);
    EXPECT_EQ(seekNodeByName(root, "Img_Star1")->getColor(), (Color3B{255, 128, 0}));
    frames(60);
    EXPECT_EQ(passes, 1) << "a clip played once calls back once";

    passes = 0;
    timeline->play("Pop", true);
    frames(30 * 3);
    EXPECT_EQ(passes, 3) << "looping: once per pass";
    EXPECT_FALSE(timeline->play("NoSuchClip", false));
    // The target itself is searched too.
    root->setName("Img_Star2");
    ActionTimeline* onSelf = LayoutReader::createTimeline("layout/Fixture.csb");
    root->runAction(onSelf);
    onSelf->gotoFrameAndPause(30);
    EXPECT_FLOAT_EQ(root->getScale(), 1.f);
}

// JSON numbers are doubles, so a bound may lie far outside an int. One bad bound is enough to
// refuse a clip: "Below" has a usable end of 5 but a start of -3e10. The other clips of the same
// file stay playable, and a key at frame 1e40 does not stop the timeline from loading.
TEST_F(Layouts, ClipBoundsBeyondAnIntAreRefusedNotWrapped)
{
    tests::TempDir dir;
    const std::string path = dir.path() + "/far.csb";
    std::ofstream(path) << R"({"root": {"type": "Node", "name": "Root"}, "timeline": {"clips": {
        "Fine": [0, 10], "Far": [0, 1e12], "Below": [-3e10, 5], "Edge": [0, 2147483647]},
        "tracks": [{"node": "Root", "property": "scale", "keys": [{"frame": 1e40, "value": 2}]}]}})";
    ActionTimeline* timeline = LayoutReader::createTimeline(path);
    ASSERT_NE(timeline, nullptr);
    // This timeline is not run on a node, so the test holds a reference of its own and gives it
    // back at the end.
    timeline->retain();
    EXPECT_TRUE(timeline->play("Fine", false));
    // 2147483647 is the largest int itself, so it still counts as in range.
    EXPECT_TRUE(timeline->play("Edge", false));
    EXPECT_FALSE(timeline->play("Far", false));
    EXPECT_FALSE(timeline->play("Below", false));
    timeline->release();
}

TEST_F(Layouts, NineSliceCornersKeepTheirSize)
{
    Scene* scene = stage();
    scene->addChild(LayoutReader::createNode("layout/Fixture.csb"));
    drawFrame();
    // Img_Frame covers (100, 600)-(400, 800) with 16-point corners.
    struct Probe {
        float x, y;
        Color4B expected;
    };
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    // The lower-left corner spans 100 to 116 across and 600 to 616 up. The probe at 113, 613 must
    // still be red and the one at 119, 619 already blue, which pins the corner to 16 points
    // although the picture is stretched to 300 by 200.
    const Probe probes[] = {
        {102.f, 602.f, red},   {113.f, 613.f, red},   {398.f, 798.f, red},  {387.f, 787.f, red},  {120.f, 605.f, green},
        {250.f, 795.f, green}, {105.f, 700.f, green}, {250.f, 700.f, blue}, {119.f, 619.f, blue},
    };
    for (const Probe& p : probes) EXPECT_EQ(pixelAt(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(Layouts, ShrinkToFitKeepsALongLabelInItsBox)
{
    Node* root = LayoutReader::createNode("layout/Fixture.csb");
    auto* title = dynamic_cast<Text*>(seekNodeByName(root, "Text_Title"));
    ASSERT_NE(title, nullptr);
    const Size drawn = title->getRenderedSize();
    EXPECT_GT(drawn.width, 0.f);
    EXPECT_LE(drawn.width, 300.f);
    EXPECT_LE(drawn.height, 60.f);
    // The label fits because its font got smaller than the layout's 40, not because the text was
    // cut off by its box.
    EXPECT_LT(title->getRenderedFontSize(), 40.f);
    // Without shrinking the same text spills.
    title->setOverflow(Text::Overflow::None);
    EXPECT_GT(title->getRenderedSize().height, 60.f);
    // A short text keeps the layout's size.
    title->setOverflow(Text::Overflow::Shrink);
    title->setString("OK");
    // The layout's size is the upper limit, and the earlier reduction is not remembered: a text
    // that fits goes back to 40.
    EXPECT_FLOAT_EQ(title->getRenderedFontSize(), 40.f);
    // A label sized by its text has no box to shrink into: it keeps following its text.
    Text* free = Text::create("short", "DejaVu Sans", 30.f);
    free->setOverflow(Text::Overflow::Shrink);
    const float before = free->getContentSize().width;
    free->setString("a good deal longer");
    EXPECT_GT(free->getContentSize().width, before * 2.f);
}

} // namespace

namespace calm {

// Read through calm() while clips run, so the test can switch it in the middle of a loop. It
// outlives the test and therefore has to end up false again.
bool g_calm = false;
bool calm() { return g_calm; }

} // namespace calm

TEST_F(Layouts, ACalmTimelineHoldsItsLoopsAndPlaysOneShotClipsWithoutMovement)
{
    tests::TempDir dir;
    const std::string path = dir.path() + "/calm.csb";
    std::ofstream(path) << R"({"root": {"type": "Node", "name": "Root", "children": [
        {"type": "Node", "name": "Img_Word"}, {"type": "Node", "name": "Node_Reel"}, {"type": "Node", "name": "Img_Line"}]},
      "timeline": {"clips": {"Word": [0, 40], "Roll": [0, 150], "Breath": [200, 290]}, "tracks": [
        {"node": "Img_Word", "property": "scale", "keys": [{"frame": 0, "value": 0.6, "ease": "backOut"}, {"frame": 8, "value": 1.1}, {"frame": 14, "value": 1.0}]},
        {"node": "Img_Word", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 5, "value": 255}, {"frame": 10, "value": 60}, {"frame": 30, "value": 255}, {"frame": 40, "value": 0}]},
        {"node": "Node_Reel", "property": "position", "keys": [{"frame": 0, "value": [0, 210], "ease": "cubicInOut"}, {"frame": 150, "value": [0, 1860]}]},
        {"node": "Img_Line", "property": "opacity", "keys": [{"frame": 200, "value": 255}, {"frame": 245, "value": 100}, {"frame": 290, "value": 255}]}]}})";
    Scene* scene = stage();
    Node* root = LayoutReader::createNode(path);
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    Node* word = seekNodeByName(root, "Img_Word");
    Node* reel = seekNodeByName(root, "Node_Reel");
    Node* line = seekNodeByName(root, "Img_Line");
    // Starts a new timeline on the target node itself, so the tracks that name this node find it
    // as the target. The calm check is set before play(), because play() already applies a frame.
    // The passes pointer may be null; otherwise the counter must live as long as the timeline may
    // call back.
    const auto play = [&](Node* target, const char* clip, bool loop, int* passes) {
        ActionTimeline* timeline = LayoutReader::createTimeline(path);
        timeline->setCalmWhile(&calm::calm);
        target->runAction(timeline);
        if (passes) timeline->setLastFrameCallFunc([passes] { ++*passes; });
        timeline->play(clip, loop);
        return timeline;
    };
    calm::g_calm = true;

    // Feedback: at its resting size at once, at its brightest until the authored fade.
    int passes = 0;
    play(word, "Word", false, &passes);
    // As authored, the word would start at scale 0.6 and opacity 0 and dip to opacity 60 at frame
    // 10. Calm playback skips all of this and holds scale 1 and opacity 255 until the last fade
    // starts at frame 30.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_FLOAT_EQ(word->getScale(), 1.f) << frame;
        EXPECT_EQ(word->getOpacity(), 255) << frame;
        frames(1);
    }
    // Frame 35 is in the middle of the fade from 255 at frame 30 to 0 at frame 40, so the opacity
    // lies strictly between them.
    frames(5);
    EXPECT_GT(word->getOpacity(), 0);
    EXPECT_LT(word->getOpacity(), 255);
    EXPECT_EQ(passes, 0);
    // Frame 41, one past the clip's end, so the fade is complete and the pass has been reported.
    frames(6);
    EXPECT_EQ(word->getOpacity(), 0);
    EXPECT_EQ(passes, 1);

    // Movement alone: there at once, and over by the next frame.
    passes = 0;
    play(reel, "Roll", false, &passes);
    // Checked before any frame runs: the reel is at its last key straight away instead of
    // travelling for 150 frames.
    EXPECT_EQ(reel->getPosition(), Vec2(0.f, 1860.f));
    frames(1);
    EXPECT_EQ(passes, 1);

    // A loop holds its first frame while calm, and goes on when it is not.
    ActionTimeline* breath = play(line, "Breath", true, nullptr);
    // A value the clip does not contain. Finding 255 afterwards shows that the held loop keeps
    // writing its first frame and does not merely leave the node alone.
    line->setOpacity(10);
    frames(90);
    EXPECT_EQ(line->getOpacity(), 255);
    calm::g_calm = false;
    // 45 frames on from frame 200 is frame 245, where the key is 100.
    frames(45);
    EXPECT_NEAR(line->getOpacity(), 100, 3);
    calm::g_calm = true;
    // Calm is looked at while the loop runs, not only when it starts, so one frame is enough to
    // return to the first key.
    frames(1);
    EXPECT_EQ(line->getOpacity(), 255);
    EXPECT_TRUE(breath->isPlaying());
    calm::g_calm = false;

    // Not calm: played as authored.
    play(word, "Word", false, nullptr);
    frames(8);
    // Frame 8 has the key 1.1, which calm playback would have replaced with the resting 1.0.
    EXPECT_NEAR(word->getScale(), 1.1f, 1e-3);
}
