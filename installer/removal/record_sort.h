// The sort state of the removal dialog's two columns: one word per column, 1 when the
// column's next sort is ascending, 0 when descending, 2 when another column was sorted
// last. Both start at 2, so a column's first sort is descending.
#pragma once

enum class record_column : int { name = 0, date = 1 };

class CRecordSortState {
public:
    // The direction of the next sort by `column` (true: ascending), and the state
    // moved on as that sort leaves it.
    bool TakeNextSort(record_column column);
    // The column and direction of the last sort, to repeat it unchanged.
    record_column LastColumn() const { return last_; }
    bool LastAscending() const;

private:
    int words_[2] = {2, 2};
    record_column last_ = record_column::date;
};
