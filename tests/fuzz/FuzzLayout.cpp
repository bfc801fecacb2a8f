// Layout files: the node tree and the timeline with its clips.
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "tests/fuzz/FuzzInput.h"

// Builds a node tree and a timeline from the same bytes and, when both come back, runs one on the
// other for a moment.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "Fuzz.csb");
    engine::Node* root = engine::LayoutReader::createNode(path);
    engine::ActionTimeline* timeline = engine::LayoutReader::createTimeline(path);
    if (root && timeline) {
        root->runAction(timeline);
        timeline->gotoFrameAndPause(1);
        root->stopAllActions();
    }
    // Clearing the pool on each run keeps objects from piling up across inputs.
    fuzz::endFrame();
    return 0;
}
