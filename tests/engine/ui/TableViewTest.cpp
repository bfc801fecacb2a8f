// The table view: offsets from top to bottom, reused cells, animated offsets, short lists,
// drags that cancel a pressed row, and the range without bounce.
#include "engine/ui/TableView.h"

#include "engine/input/InputQueue.h"
#include "engine/ui/ImageView.h"
#include "tests/support/StageFixture.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// The main song list's shape: a tall header row, then rows of 145, 153 and 257.
float rowHeight(int idx)
{
    static constexpr float pattern[] = {145.f, 153.f, 257.f};
    return idx == 0 ? 659.f : pattern[(idx - 1) % 3];
}

// Acts as both data source and delegate, and records what the table asks of it so the tests can
// check reuse, recycling and touches. A change to count reaches the table at the next reloadData.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int count = 124;
    int made = 0;
    int recycled = 0;
    int scrolls = 0;
    std::vector<int> touched;
    std::vector<TouchEventType> buttonEvents;

    int numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView* table, int idx) override { return {table->getViewSize().width, rowHeight(idx)}; }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override
    {
        // dequeueCell gives null when there is no cell to reuse; a new one is made just then,
        // which is why made stays far below the row count.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        // A reused cell still holds the button of its earlier row; without this, buttons would
        // pile up at old heights.
        cell->removeAllChildren();
        // A button in every row, as song rows have.
        ImageView* button = ImageView::create();
        button->setContentSize({200.f, 100.f});
        button->setPosition(360.f, rowHeight(idx) / 2.f);
        button->setTouchEnabled(true);
        // The listener keeps a pointer to this object, so Rows has to outlive the buttons it fills
        // the cells with.
        button->addTouchEventListener([this](Ref*, TouchEventType type) { buttonEvents.push_back(type); });
        cell->addChild(button);
        return cell;
    }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};

// Puts a 720 x 1280 table over Rows on a stage. Fill order and delegate are set before the first
// reloadData, so each test starts from a laid-out list of 124 rows at its top.
class Tables : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        m_scene = stage();
        m_table = TableView::create(&m_rows, {720.f, 1280.f});
        m_table->setDelegate(&m_rows);
        m_table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        m_scene->addChild(m_table);
        m_table->reloadData();
    }

    // Height of the whole list. With 124 rows: 659 for the header plus 41 rounds of 145 + 153 +
    // 257 = 555, which makes 23414.
    float total() const
    {
        float sum = 0.f;
        for (int i = 0; i < m_rows.count; ++i) sum += rowHeight(i);
        return sum;
    }

    // Rows that overlap the view, plus one.
    size_t fitPlusOne() const { return 1280 / 145 + 2; }

    // Runs a frame after each event, so its effect can be checked as soon as this returns.
    static void touch(TouchPhase phase, Vec2 at)
    {
        InputQueue::getInstance().push(TouchEvent{phase, 0, at, 0.0});
        frames(1);
    }

    Rows m_rows;
    Scene* m_scene = nullptr;
    TableView* m_table = nullptr;
};

TEST_F(Tables, OffsetsRunFromTopToBottomAndCellsAreReused)
{
    // The container's offset is that of its bottom edge, so the top of the list is the most
    // negative value: 1280 - 23414 = -22134. The end of the list is 0.
    const float top = 1280.f - total();
    EXPECT_FLOAT_EQ(m_table->minContainerOffset().y, top);
    EXPECT_FLOAT_EQ(m_table->maxContainerOffset().y, 0.f);
    EXPECT_FLOAT_EQ(m_table->getContentOffset().y, top) << "a top-down list opens at its top";
    ASSERT_NE(m_table->cellAtIndex(0), nullptr);
    // Rows 0-3 end 1214 below the top, so row 4 still shows in the last 66 units. Row 10 starts at
    // 2324, well outside the view.
    EXPECT_NE(m_table->cellAtIndex(4), nullptr);
    EXPECT_EQ(m_table->cellAtIndex(10), nullptr);
    // Row 0 sits at the top of the view.
    const Vec2 rowTop = m_table->cellAtIndex(0)->convertToWorldSpace({0.f, 659.f});
    EXPECT_NEAR(rowTop.y, 1280.f, 1e-3);

    size_t mostLive = 0;
    // Steps of 97 are shorter than the lowest row, 145, so no row is jumped over. The last step
    // lands at -18, which is why the end offset is set separately afterwards.
    for (float y = top; y <= 0.f; y += 97.f) {
        m_table->setContentOffset({0.f, y});
        mostLive = std::max(mostLive, m_table->getLiveCellCount());
    }
    m_table->setContentOffset({0.f, 0.f});
    EXPECT_NE(m_table->cellAtIndex(123), nullptr);
    EXPECT_EQ(m_table->cellAtIndex(0), nullptr);
    const Vec2 lastBottom = m_table->cellAtIndex(123)->convertToWorldSpace({0.f, 0.f});
    EXPECT_NEAR(lastBottom.y, 0.f, 1e-3);
    // The bound is 1280 / 145 + 2 = 10, as if the view held nothing but the lowest rows.
    EXPECT_LE(mostLive, fitPlusOne());
    EXPECT_LE(static_cast<size_t>(m_rows.made), fitPlusOne() + 1) << "rows come back for reuse";
    EXPECT_GT(m_rows.recycled, 100);
    EXPECT_GT(m_rows.scrolls, 0);
    // Offsets outside the range are clamped.
    m_table->setContentOffset({0.f, 500.f});
    EXPECT_FLOAT_EQ(m_table->getContentOffset().y, 0.f);
    m_table->setContentOffset({0.f, top - 500.f});
    EXPECT_FLOAT_EQ(m_table->getContentOffset().y, top);
}

TEST_F(Tables, AnimatedOffsetAndShortLists)
{
    m_table->setContentOffset({0.f, -1000.f}, true);
    frames(3);
    // After three frames the offset must lie strictly between start and target, which shows that
    // it moves gradually instead of jumping.
    EXPECT_GT(m_table->getContentOffset().y, 1280.f - total());
    EXPECT_LT(m_table->getContentOffset().y, -1000.f);
    frames(10);
    EXPECT_FLOAT_EQ(m_table->getContentOffset().y, -1000.f);

    // Fewer rows than fit: they stay at the top.
    m_rows.count = 2;
    m_table->reloadData();
    // The list is 804 high in a view of 1280, so its offset is positive, 476, to keep the header
    // against the top edge.
    EXPECT_FLOAT_EQ(m_table->getContentOffset().y, 1280.f - 659.f - 145.f);
    EXPECT_EQ(m_table->getLiveCellCount(), 2u);
}

TEST_F(Tables, AReloadWithFewerRowsLeavesNoRecycledRowDrawn)
{
    // Rows 0-3 fill 1214 of the view's 1280; a fifth overflows it.
    for (const int count : {0, 1, 3, 4, 5, 6, 123}) {
        SCOPED_TRACE(count);
        m_rows.count = 124;
        m_table->reloadData();
        // Brings rows from far down the list into view, so that for the short counts the live
        // cells belong to rows that no longer exist after the reload.
        m_table->setContentOffset({0.f, -2000.f});
        m_rows.count = count;
        m_table->reloadData();
        std::vector<int> drawn;
        // Looks at the container's children and not just at the table's own count, because a
        // recycled cell left visible there would still be drawn.
        for (Node* child : m_table->getContainer()->getChildren()) {
            auto* cell = dynamic_cast<TableViewCell*>(child);
            if (cell && cell->isVisible()) drawn.push_back(cell->getIdx());
        }
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn.size(), m_table->getLiveCellCount());
        // With the indices sorted, two cells for one row would stand side by side.
        EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end()) << "one cell per row";
        // For a count of 0 this fails on any visible cell at all.
        for (const int idx : drawn) EXPECT_LT(idx, count);
        if (count > 0 && count <= 4) {
            EXPECT_EQ(drawn.size(), static_cast<size_t>(count)) << "every row of a short list";
        }
    }
}

TEST_F(Tables, ADragCancelsThePressedRowButtonAndCoasts)
{
    // Row 1's button: the row spans y 476..621 of the view at the top offset.
    const Vec2 button(360.f, 1280.f - 659.f - 72.f);
    touch(TouchPhase::Began, button);
    touch(TouchPhase::Ended, button);
    EXPECT_EQ(m_rows.buttonEvents, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
    EXPECT_TRUE(m_rows.touched.empty()) << "the button took the tap";

    m_rows.buttonEvents.clear();
    const float before = m_table->getContentOffset().y;
    touch(TouchPhase::Began, button);
    for (int i = 1; i <= 6; ++i) {
        touch(TouchPhase::Moved, button + Vec2(0.f, 40.f * static_cast<float>(i)));
        // The first move of 40 may still count as part of a tap; from the second on the table must
        // be dragging.
        EXPECT_TRUE(i < 2 || m_table->isDragging());
    }
    touch(TouchPhase::Ended, button + Vec2(0.f, 240.f));
    // The button gets no Moved and no Ended: once the table takes over the drag, the press ends as
    // Cancelled.
    EXPECT_EQ(m_rows.buttonEvents, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Cancelled}));
    EXPECT_FALSE(m_table->isDragging());
    const float released = m_table->getContentOffset().y;
    // The finger moved 240; the looser bound leaves room for the distance used up before the drag
    // starts.
    EXPECT_GT(released, before + 150.f);
    frames(5);
    EXPECT_GT(m_table->getContentOffset().y, released) << "coasts on after release";
    frames(300);
    EXPECT_FALSE(m_table->isScrolling());

    // A tap on empty row space reaches the delegate.
    m_table->setContentOffset(m_table->minContainerOffset());
    // Row 0 covers y 621..1280 here and its button starts at x 260, so x 20 hits the row alone.
    touch(TouchPhase::Began, {20.f, 1200.f});
    touch(TouchPhase::Ended, {20.f, 1200.f});
    EXPECT_EQ(m_rows.touched, (std::vector<int>{0}));
}

TEST_F(Tables, WithoutBounceTheOffsetNeverLeavesItsRange)
{
    m_table->setBounceable(false);
    const float top = m_table->minContainerOffset().y;
    touch(TouchPhase::Began, {20.f, 600.f});
    // Pulls down 300 in all while the list is already at its top, which would take the offset
    // below its minimum.
    for (int i = 1; i <= 5; ++i) touch(TouchPhase::Moved, {20.f, 600.f - 60.f * static_cast<float>(i)});
    EXPECT_FLOAT_EQ(m_table->getContentOffset().y, top);
    touch(TouchPhase::Ended, {20.f, 300.f});
    frames(60);
    EXPECT_FLOAT_EQ(m_table->getContentOffset().y, top);
    // With bounce the list follows past its end and comes back.
    m_table->setBounceable(true);
    touch(TouchPhase::Began, {20.f, 600.f});
    for (int i = 1; i <= 5; ++i) touch(TouchPhase::Moved, {20.f, 600.f - 60.f * static_cast<float>(i)});
    // Checked while the finger is still down; after the release the offset has to return to the
    // top.
    EXPECT_LT(m_table->getContentOffset().y, top);
    touch(TouchPhase::Ended, {20.f, 300.f});
    frames(120);
    EXPECT_NEAR(m_table->getContentOffset().y, top, 1e-3);
}

} // namespace
