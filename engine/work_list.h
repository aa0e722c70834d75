// The work list: rectangles of the image still to draw, sorted by pass, first row, first column.
#pragma once

namespace engine {

constexpr int MAX_WORK = 12;

// Field order is the order saved in the resume data.
struct WorkEntry {
    int xxstart;   // first column
    int xxstop;    // last column
    int yystart;   // first row
    int yystop;    // last row
    int yybegin;   // row where drawing resumes
    int sym;       // symmetry flags of the entry
    int pass;
    int xxbegin;   // column where drawing resumes
};

struct WorkList {
    WorkEntry entries[MAX_WORK];
    int count = 0;
};
extern WorkList work;

// Append an entry and tidy the list; -1 (nothing added) when the list is full.
int work_list_add(int xfrom, int xto, int xbegin, int yfrom, int yto, int ybegin, int pass, int sym);
// Join adjacent unstarted entries and sort the list.
void tidy_work_list();

}  // namespace engine
