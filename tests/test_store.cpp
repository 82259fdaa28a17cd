#include <gtest/gtest.h>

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
    EXPECT_THROW(s.require(4, 1), StoreRangeError);
    EXPECT_NO_THROW(s.require(3, 2));
    EXPECT_THROW(s.row(2), StoreRangeError);
}

TEST(Store, RowsAreContiguousAndReplaceZeroes) {
    Store s;
    s.replace(3, 2);
    s(1, 1) = 7;
    EXPECT_EQ(s.row(1)[1], 7);
    s.replace(3, 2);
    EXPECT_EQ(s(1, 1), 0);
}

TEST(Store, ImpossibleSizeFailsAndKeepsTheOldStore) {
    Store s;
    s.replace(4, 4);
    s(4, 4) = 1;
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
