/*
 * Checks Store, a grid of cells addressed as (column, row) with inclusive maxima xMax and yMax. It
 * covers range checks, zeroing on replace, a failed replace keeping the old cells, the small
 * memory cost of a large new store, and deep copies. It also checks Workspace's startUp defaults
 * and copying a whole workspace.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "core/store.h"
#include "core/workspace.h"

using namespace velmora;

TEST(Store, RefusesEveryAccessOutsideItsRanges) {
    Store s("MatT");
    s.replace(2, 1);  // columns 0..2, rows 0..1
    s(2, 1) = 5;
    EXPECT_EQ(s(2, 1), 5);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {3, 2}})
        EXPECT_THROW(s(c, r), StoreRangeError) << c << "," << r;
    // require accepts (3, 2), one past each last index, yet refuses (4, 1), which is two past xMax
    // 2.
    EXPECT_THROW(s.require(4, 1), StoreRangeError);
    EXPECT_NO_THROW(s.require(3, 2));
    EXPECT_THROW(s.row(2), StoreRangeError);
}

TEST(Store, RowsAreContiguousAndReplaceZeroes) {
    Store s;
    s.replace(3, 2);
    s(1, 1) = 7;
    EXPECT_EQ(s.row(1)[1], 7);
    // Replacing with the same size again still zeroes every cell.
    s.replace(3, 2);
    EXPECT_EQ(s(1, 1), 0);
}

TEST(Store, ImpossibleSizeFailsAndKeepsTheOldStore) {
    Store s;
    s.replace(4, 4);
    s(4, 4) = 1;
    // An impossible or negative size throws std::bad_alloc and leaves the 4 by 4 maxima and cell
    // (4, 4) as they were.
    EXPECT_THROW(s.replace(2147483000LL, 2147483000LL), std::bad_alloc);
    EXPECT_THROW(s.replace(-5, 3), std::bad_alloc);
    EXPECT_EQ(s.xMax(), 4);
    EXPECT_EQ(s(4, 4), 1);
}

TEST(Workspace, StartUpValues) {
    Workspace ws;
    ws.startUp("/opt/velmora");
    EXPECT_EQ(ws.appPath, "/opt/velmora");
    for (const Store* s : {&ws.MatA, &ws.MatB, &ws.MatC}) {
        // Without a size, startUp makes each maximum 200, so index 200 is valid.
        EXPECT_EQ(s->xMax(), 200);
        EXPECT_EQ(s->yMax(), 200);
        EXPECT_EQ((*s)(200, 200), 0);
    }
    EXPECT_EQ(ws.rootTbl.xMax(), 3);
    EXPECT_EQ(ws.rootTbl.yMax(), 200);
    for (int cap : {ws.memATate, ws.memAYoko, ws.memBTate, ws.memBYoko, ws.memCTate, ws.memCYoko})
        EXPECT_EQ(cap, 200);
    EXPECT_EQ(ws.mainCaption, "Velmora");
    EXPECT_EQ(ws.eps, 0);
    EXPECT_TRUE(ws.memText.empty());
    EXPECT_FALSE(ws.vecX.allocated());
}

namespace {
// Resident memory of this process in bytes.
long long residentBytes() {
    long long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        // Without /proc both readings stay 0, and the growth check then passes trivially.
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}
}  // namespace

TEST(Store, ALargeStoreCostsMemoryOnlyWhereItIsUsed) {
    // 256 MiB of cells: the zeros come from the allocator's fresh pages, not
    // from writing every cell, so making the store touches (almost) nothing.
    Store s("MatT");
    const long long before = residentBytes();
    // 4096 columns by 8192 rows is 33,554,432 cells; the 32 MiB limit below is one eighth of the
    // full 256 MiB.
    s.replace(4095, 8191);
    const long long grown = residentBytes() - before;
    EXPECT_LT(grown, 32LL << 20) << grown;
    for (long long r : {0LL, 4096LL, 8191LL}) EXPECT_EQ(s(4095, r), 0);
    s(17, 5000) = 2.5;
    EXPECT_EQ(s.row(5000)[17], 2.5);
}

TEST(Store, CopiesAreDeepAndMovesLeaveAnEmptyStore) {
    Store s("MatT");
    s.replace(2, 3);
    s(2, 3) = 4;
    Store copy = s;
    copy(2, 3) = 5;
    EXPECT_EQ(s(2, 3), 4);
    EXPECT_EQ(copy.name(), "MatT");
    Store moved = std::move(s);
    EXPECT_EQ(moved(2, 3), 4);
    EXPECT_FALSE(s.allocated());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_THROW(s(0, 0), StoreRangeError);
    Workspace a, b;
    // The size argument sets each maximum: MatB gets xMax 3, and the copy keeps it.
    a.startUp("/x", 3);
    a.MatB(1, 1) = 9;
    b = a;
    EXPECT_EQ(b.MatB(1, 1), 9);
    EXPECT_EQ(b.MatB.xMax(), 3);
}
