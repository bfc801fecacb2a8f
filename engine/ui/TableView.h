// A vertical list of rows made on demand by a data source: only the rows in view exist, and a
// row that scrolls out is handed back for reuse (dequeueCell). Rows fill from the top down (or
// from the bottom up); row i of a top-down table sits below rows 0..i-1.
#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    void reset() { m_idx = -1; }

protected:
    TableViewCell() = default;

private:
    int m_idx = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    // A cell for the row: a dequeued one or a new one (autoreleased; the table keeps it).
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, int idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table)
    {
        (void)table;
        return {};
    }
    // The cell scrolled out of view and is about to be reused.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A press on the row that did not turn into a drag.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Also receives the scroll notifications.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return m_tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source again for everything; the offset is kept (clamped), except that the
    // first load of a top-down table shows its top.
    void reloadData();
    TableViewCell* dequeueCell();
    // The row's cell while it is in view, else null.
    TableViewCell* cellAtIndex(int idx) const;
    size_t getLiveCellCount() const { return m_live.size(); }
    int getNumberOfCells() const { return static_cast<int>(m_starts.size()) - 1; }

    void removeAllChildren() override;

protected:
    TableView() = default;
    void onScrolled() override;
    void onTap(const Vec2& worldPoint) override;

private:
    // Distance from the table's first edge (top for top-down) to the row's start.
    float rowStart(int idx) const { return m_starts[static_cast<size_t>(idx)]; }
    float rowBottomY(int idx) const;
    int rowAtDistance(float distance) const;
    void layoutCells();
    void recycle(size_t liveIndex);
    void place(int idx);

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    std::vector<float> m_starts{0.f}; // rows + 1 entries
    std::vector<RefPtr<TableViewCell>> m_live;
    std::vector<RefPtr<TableViewCell>> m_free;
    bool m_loaded = false;
    bool m_laying = false;
};

} // namespace engine
