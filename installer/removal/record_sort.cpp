#include "record_sort.h"

bool CRecordSortState::TakeNextSort(record_column column) {
    const int sorted = static_cast<int>(column);
    const bool ascending = words_[sorted] == 1;
    words_[sorted] = ascending ? 0 : 1;
    words_[1 - sorted] = 2;
    last_ = column;
    return ascending;
}

// A word of 0 was left by an ascending sort, 1 by a descending one.
bool CRecordSortState::LastAscending() const { return words_[static_cast<int>(last_)] == 0; }
