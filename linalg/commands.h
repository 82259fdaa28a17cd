#pragma once
// Handlers of the linear algebra commands of the main window. Each reads its
// operands from the texts, refuses with its message, and writes its result
// text; registerLinalg wires them.

namespace velmora {

class Program;

void gaussClick(Program& p, int key);      // cmdGauss
void inverseClick(Program& p, int key);    // cmdInverse
void axbClick(Program& p, int key);        // cmdAXB
void abaClick(Program& p, int key);        // cmdABA
void detClick(Program& p, int key);        // cmdDet
void transClick(Program& p, int key);      // cmdTrans
void sumClick(Program& p, int key);        // cmdSum
void diffClick(Program& p, int key);       // cmdDiff
void productClick(Program& p, int key);    // cmdProduct
void powerKeyDown(Program& p, int key);    // txtN, Enter
void hermiteClick(Program& p, int key);    // cmdHermite
void gramClick(Program& p, int key);       // cmdGram
void orthClick(Program& p, int key);       // cmdOrth
void normalClick(Program& p, int key);     // cmdNormal

}  // namespace velmora
