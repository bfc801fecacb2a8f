// Rows are positioned from prefix sums of their heights; the rows in view are found by binary
// search, so a long list costs no more per frame than a short one.
#include "engine/ui/TableView.h"

#include <algorithm>

namespace engine {

TableViewCell* TableViewCell::create() { return createAndInit(new TableViewCell()); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize)) {
        delete table;
        return nullptr;
    }
    table->m_dataSource = dataSource;
    table->autorelease();
    return table;
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    if (m_loaded) reloadData();
}

float TableView::rowBottomY(int idx) const
{
    const float total = m_starts.back();
    if (m_fillOrder == VerticalFillOrder::TopDown) return total - rowStart(idx + 1);
    return rowStart(idx);
}

int TableView::rowAtDistance(float distance) const
{
    // The last row whose start is at or before the distance.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end() - 1, distance);
    return std::max(0, static_cast<int>(it - m_starts.begin()) - 1);
}

void TableView::reloadData()
{
    while (!m_live.empty()) recycle(m_live.size() - 1);
    m_starts.assign(1, 0.f);
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfCellsInTableView(this)) : 0;
    for (int i = 0; i < count; ++i)
        m_starts.push_back(m_starts.back() + std::max(0.f, m_dataSource->tableCellSizeForIndex(this, i).height));
    setContainerSize({getViewSize().width, m_starts.back()});
    const bool first = !m_loaded;
    m_loaded = true;
    const Vec2 wanted = first && m_fillOrder == VerticalFillOrder::TopDown ? minContainerOffset() : getContentOffset();
    const Vec2 before = getContentOffset();
    setContentOffset(wanted);
    // Unmoved offsets do not notify; lay out anyway.
    if (getContentOffset() == before) layoutCells();
}

void TableView::removeAllChildren()
{
    m_live.clear();
    m_free.clear();
    ScrollView::removeAllChildren();
}

void TableView::recycle(size_t liveIndex)
{
    RefPtr<TableViewCell> cell = m_live[liveIndex];
    m_live.erase(m_live.begin() + static_cast<ptrdiff_t>(liveIndex));
    if (m_dataSource) m_dataSource->tableCellWillRecycle(this, cell.get());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
    m_free.push_back(cell);
}

TableViewCell* TableView::dequeueCell()
{
    if (m_free.empty()) return nullptr;
    RefPtr<TableViewCell> cell = m_free.back();
    m_free.pop_back();
    // Alive until the data source hands it back.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(int idx) const
{
    for (const auto& cell : m_live) {
        if (cell->getIdx() == idx) return cell.get();
    }
    return nullptr;
}

void TableView::place(int idx)
{
    if (!m_dataSource) return;
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    cell->setIdx(idx);
    cell->setAnchorPoint({0.f, 0.f});
    cell->setPosition(0.f, rowBottomY(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    m_live.emplace_back(cell);
}

void TableView::onScrolled() { layoutCells(); }

void TableView::layoutCells()
{
    // A data source that scrolls the table from inside a callback must not recurse.
    if (m_laying || !m_loaded) return;
    m_laying = true;
    const int count = getNumberOfCells();
    const float total = m_starts.back();
    const float viewH = getViewSize().height;
    // The part of the container in view, as distances from the table's first edge.
    const float bottom = -getContentOffset().y;
    float from = 0.f, to = 0.f;
    if (m_fillOrder == VerticalFillOrder::TopDown) {
        from = total - (bottom + viewH);
        to = total - bottom;
    } else {
        from = bottom;
        to = bottom + viewH;
    }
    int first = 0, last = -1;
    if (count > 0 && to > 0.f && from < total) {
        first = rowAtDistance(std::max(0.f, from));
        // A row that only touches the far edge is not in view.
        last = rowAtDistance(std::min(total, to) - 0.001f);
    }
    for (size_t i = m_live.size(); i > 0; --i) {
        const int idx = m_live[i - 1]->getIdx();
        if (idx < first || idx > last) recycle(i - 1);
    }
    for (int idx = first; idx <= last; ++idx) {
        if (!cellAtIndex(idx)) place(idx);
    }
    m_laying = false;
}

void TableView::onTap(const Vec2& worldPoint)
{
    if (!m_tableDelegate) return;
    const Vec2 local = getContainer()->convertToNodeSpace(worldPoint);
    const float total = m_starts.back();
    const float distance = m_fillOrder == VerticalFillOrder::TopDown ? total - local.y : local.y;
    if (distance < 0.f || distance >= total) return;
    if (TableViewCell* cell = cellAtIndex(rowAtDistance(distance))) {
        RefPtr<TableViewCell> keep(cell);
        m_tableDelegate->tableCellTouched(this, cell);
    }
}

} // namespace engine
