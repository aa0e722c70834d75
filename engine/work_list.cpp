// Work-list maintenance: drawing modes defer pieces of the image here, and the resume data
// is this list. Unstarted neighbours with the same pass and symmetry are joined.
#include "engine/work_list.h"

#include <utility>

namespace engine {

// Each addition is appended to the shared list and tidied at once: untouched neighbours are merged
// until no pair fits, then the entries are sorted. Any add can therefore move or absorb entries,
// so an index or reference held across one may go stale.
WorkList work;

static bool unstarted(const WorkEntry& e) { return e.yybegin == e.yystart && e.xxbegin == e.xxstart; }

// Join b into a when they are adjacent; true when joined.
static bool join(WorkEntry& a, const WorkEntry& b) {
    if (a.xxstart == b.xxstart && a.xxstop == b.xxstop) {
        // With equal columns, rows 0-9 in a and 10-19 in b meet (10 == 9 + 1), and a becomes rows
        // 0-19.
        if (b.yystart == a.yystop + 1) { a.yystop = b.yystop; return true; }
        // The resume row moves up with the first row; left behind, it would mark a as started and
        // skip b's rows.
        if (a.yystart == b.yystop + 1) { a.yystart = a.yybegin = b.yystart; return true; }
    }
    if (a.yystart == b.yystart && a.yystop == b.yystop) {
        if (b.xxstart == a.xxstop + 1) { a.xxstop = b.xxstop; return true; }
        if (a.xxstart == b.xxstop + 1) { a.xxstart = a.xxbegin = b.xxstart; return true; }
    }
    return false;
}

static bool sorts_before(const WorkEntry& a, const WorkEntry& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.yystart != b.yystart) return a.yystart < b.yystart;
    return a.xxstart < b.xxstart;
}

void tidy_work_list() {
    bool joined = true;
    // A grown rectangle may now fit one passed over earlier, so the scan restarts after each join.
    while (joined) {
        joined = false;
        for (int i = 0; i < work.count && !joined; i++) {
            WorkEntry& a = work.entries[i];
            if (!unstarted(a)) continue;
            for (int j = i + 1; j < work.count; j++) {
                const WorkEntry& b = work.entries[j];
                if (!unstarted(b) || a.pass != b.pass || a.sym != b.sym) continue;
                if (join(a, b)) {
                    for (int k = j; k < work.count - 1; k++) work.entries[k] = work.entries[k + 1];
                    work.count--;
                    joined = true;
                    break;
                }
            }
        }
    }
    for (int i = 0; i < work.count; i++)
        for (int j = i + 1; j < work.count; j++)
            if (sorts_before(work.entries[j], work.entries[i])) std::swap(work.entries[i], work.entries[j]);
}

int work_list_add(int xfrom, int xto, int xbegin, int yfrom, int yto, int ybegin, int pass, int sym) {
    if (work.count >= MAX_WORK) return -1;
    // The resume column goes last because the fields follow the saved order, not the parameter
    // order.
    work.entries[work.count++] = WorkEntry{xfrom, xto, yfrom, yto, ybegin, sym, pass, xbegin};
    tidy_work_list();
    return 0;
}

}  // namespace engine
