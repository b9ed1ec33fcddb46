#ifndef ZK_CELL_H
#define ZK_CELL_H

// Cell<T>: one link of a Liste<T>. It holds a copy of its item (never what a
// pointer item points to) and the links to its neighbours. The list creates
// and deletes its cells; a caller only reads them, to save the list's cursor
// (Liste::get_currentCell) and walk on (GetNextCell).

template <class T>
class Liste;

template <class T>
class Cell {
public:
    explicit Cell(const T& item) : mItem(item) {}

    T& GetItem() { return mItem; }
    const T& GetItem() const { return mItem; }
    void SetItem(const T& item) { mItem = item; }
    // The next cell, null after the last one.
    Cell* GetNextCell() const { return mpNext; }
    // The previous cell, null before the first one.
    Cell* GetPreviousCell() const { return mpPrevious; }

private:
    friend class Liste<T>;

    T mItem;                      // the item, a copy of what was inserted
    Cell* mpNext = nullptr;       // following cell; null for the last
    Cell* mpPrevious = nullptr;   // preceding cell; null for the first
};

#endif
