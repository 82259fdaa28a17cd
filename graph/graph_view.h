#pragma once
// The graph window as the drawing pass sees it: its inner size, the place
// where a finished pass is shown, and the window's own copy of the data it
// draws. The desktop implements it over the Qt surface widget, velmora-cli
// with RecordingGraphView.

#include <vector>

#include "graph/drawing.h"

namespace velmora {

class GraphView {
public:
    virtual ~GraphView() = default;

    // The window's inner width and height, twips.
    virtual double innerWidth() const = 0;
    virtual double innerHeight() const = 0;
    // Shows one finished pass: places the surface and the button, then draws.
    virtual void present(const std::vector<GraphOp>& ops) = 0;

    // The graph commands hand the window a copy of their data, so that a later
    // redraw (on a change of size) shows the same graph even after another
    // command has re-created the shared work vectors.
    void keep(GraphData data) {
        data_ = std::move(data);
        kept_ = true;
    }
    bool hasData() const { return kept_; }
    const GraphData& data() const { return data_; }
    void forget() {
        data_ = GraphData{};
        kept_ = false;
    }

private:
    GraphData data_;
    bool kept_ = false;
};

// A graph window without pixels: it counts the passes and keeps the operations
// of the last one.
class RecordingGraphView : public GraphView {
public:
    static constexpr double kStartSize = 6735;  // inner width and height of a new window, twips

    double innerWidth() const override { return width_; }
    double innerHeight() const override { return height_; }
    void present(const std::vector<GraphOp>& ops) override {
        ++passes_;
        lastPass_ = ops;
    }

    // The window's inner size changes (the pass is run by the caller).
    void resize(double width, double height) {
        width_ = width;
        height_ = height;
    }
    // A new window: the designed size and no data; the count and the last pass stay.
    void reopen() {
        resize(kStartSize, kStartSize);
        forget();
    }
    int passes() const { return passes_; }
    const std::vector<GraphOp>& lastPass() const { return lastPass_; }

private:
    double width_ = kStartSize, height_ = kStartSize;
    int passes_ = 0;
    std::vector<GraphOp> lastPass_;
};

}  // namespace velmora
