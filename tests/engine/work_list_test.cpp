// Work-list maintenance: joining unstarted neighbours, the sort order, and the 12-entry limit.
#include <gtest/gtest.h>

#include "engine/work_list.h"

namespace {

using namespace engine;

TEST(WorkList, JoinsUnstartedNeighboursWithTheSamePassAndSymmetry) {
    work.count = 0;
    ASSERT_EQ(work_list_add(0, 99, 0, 50, 99, 50, 0, 0), 0);
    ASSERT_EQ(work_list_add(0, 99, 0, 0, 49, 0, 0, 0), 0);  // above it: joined vertically
    ASSERT_EQ(work.count, 1);
    EXPECT_EQ(work.entries[0].yystart, 0);
    EXPECT_EQ(work.entries[0].yystop, 99);

    ASSERT_EQ(work_list_add(100, 159, 100, 0, 99, 0, 0, 0), 0);  // beside it: joined horizontally
    ASSERT_EQ(work.count, 1);
    EXPECT_EQ(work.entries[0].xxstop, 159);
}

TEST(WorkList, KeepsStartedOrDifferentEntriesApartAndSorted) {
    work.count = 0;
    work_list_add(0, 99, 0, 50, 99, 60, 0, 0);     // started (begin row past its first row)
    work_list_add(0, 99, 0, 0, 49, 0, 0, 0);
    work_list_add(0, 99, 0, 100, 149, 100, 1, 0);  // another pass
    work_list_add(0, 99, 0, 150, 199, 150, 0, 16); // other symmetry flags
    ASSERT_EQ(work.count, 4);
    const int first_rows[] = {0, 50, 150, 100};    // pass 0 by first row, then pass 1
    for (int i = 0; i < 4; i++) EXPECT_EQ(work.entries[i].yystart, first_rows[i]) << i;
}

TEST(WorkList, RefusesAThirteenthEntry) {
    work.count = 0;
    for (int i = 0; i < MAX_WORK; i++) ASSERT_EQ(work_list_add(0, 9, 0, i * 20, i * 20 + 9, i * 20, 0, 0), 0);
    EXPECT_EQ(work_list_add(0, 9, 0, 500, 509, 500, 0, 0), -1);
    EXPECT_EQ(work.count, MAX_WORK);
}

}  // namespace
