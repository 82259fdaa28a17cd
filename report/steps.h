#pragma once
// The step list of an elimination: every elementary row operation the
// Gauss-Jordan engine performs for the Gauss-Jordan command, the inverse or
// the solution of AX = B, in the engine's own order, with the matrix after
// each pivot step in fractions where they are exact.

#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"
#include "linalg/gauss.h"

namespace velmora {
struct Workspace;
}

namespace velmora::report {

enum class StepsCommand { Gauss, Inverse, Axb };

// "gauss", "inverse", "inv", "axb" or the control names frmMain.cmdGauss,
// frmMain.cmdInverse, frmMain.cmdAXB; empty for any other command.
std::optional<StepsCommand> stepsCommand(std::string_view name);

// The capacities the command's readers test and the room of its stores.
struct Capacities {
    int aTate = 200, aYoko = 200, bTate = 200, bYoko = 200;
    int aStoreCols = 201, aStoreRows = 201, bStoreCols = 201, bStoreRows = 201;
};
Capacities capacitiesOf(const Workspace& ws);

struct Steps {
    StepsCommand command = StepsCommand::Gauss;
    GaussRecord record;        // empty when the command stopped before the elimination
    bool eliminated = false;   // the engine ran
    int n = 0, m = 0;          // Inverse and AX = B: the size of A and the columns of the result
    std::string readerNote;    // the reader's capacity message, if it stopped reading
    std::string refusal;       // the command's message when it gives no result
    std::string result;        // the text the command writes (matText), when it gives one
    std::string target;        // "B" or "C": the text the command writes
};

// Runs what the command runs, on a workspace of its own, with the engine
// recording. A matrix beyond the recording limit is not reduced at all
// (record.tooLarge is set), so a large matrix never costs time here.
Steps recordSteps(StepsCommand command, std::string_view textA, std::string_view textB,
                  const Capacities& caps = {});

// The result block of the recorded run as matrix text (matText of the matrix
// after the last step, the columns the command writes); empty without one.
// It equals what the command writes: the step list shows this block.
std::string recordedResult(const Steps& steps);

// The step list as text (LF line ends): a heading, one numbered line per
// operation, the matrix after each pivot step, and a final line that names
// the result. In the chosen language; the catalogue messages it quotes too.
std::string stepsText(const Steps& steps, Language language = Language::Japanese);

// The entry point for velmora-cli's --steps: the step list of command
// ("gauss", "inv", "inverse" or "axb") on the A and B texts. Throws
// CommandError (with the catalogue's Japanese text) for another command.
std::string stepsText(std::string_view command, std::string_view textA, std::string_view textB,
                      Language language = Language::Japanese);

}  // namespace velmora::report
