#pragma once
// The one program-wide record every command works on. Commands read and write
// its fields directly; the matrix texts themselves live in the windows.

#include <string>

#include "core/store.h"

namespace velmora {

struct Workspace {
    Store MatA{"MatA"};
    Store MatB{"MatB"};
    Store MatC{"MatC"};
    Store vecX{"vecX"};  // one row for vectors; a square table where a command needs one
    Store vecY{"vecY"};

    int rowA = 0, colA = 0;
    int rowB = 0, colB = 0;
    int rowC = 0, colC = 0;
    int pivRow = 0, pivCol = 0;

    int memATate = 0, memAYoko = 0;
    int memBTate = 0, memBYoko = 0;
    int memCTate = 0, memCYoko = 0;

    int graphCount = 0;
    std::string mainCaption;
    std::string memText;
    double vecXMax = 0, vecXMin = 0, vecYMax = 0, vecYMin = 0;
    std::string graphTitle;
    double regAonBSlope = 0, regBonASlope = 0;
    double regAonBIntercept = 0, regBonAIntercept = 0;

    Store bairB{"bairB"};
    Store bairC{"bairC"};
    Store rootTbl{"rootTbl"};  // (0..3, 0..n): real part at (1, k), imaginary part at (2, k)

    double eps = 0;
    // The numerical checks of the linear algebra and eigen commands; benchmarks
    // turn them off to time the unchecked computation.
    bool checkResults = true;
    std::string appPath;

    // Start-up: the program's folder, 201 x 201 stores, the root table, the
    // capacities of 200 and the caption.
    void startUp(const std::string& programFolder, int capacity = 200);
};

// The folder that holds the running executable (not the current directory).
std::string executableFolder();

}  // namespace velmora
