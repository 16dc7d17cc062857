#pragma once
// What the painters of many items leave out: an item that would land on the very pixels an
// item painted before took, the same way — a circle of the same size and colour about the
// same pixel, a text starting in the same 2 x 2 pixels as another. Such items could not be
// told apart on screen; skipping them lets a picture of a million points paint in about a
// second instead of most of a minute. Items outside the picture are the painter's concern.
#include <QSize>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace gui {

class Overdraw {
  public:
    explicit Overdraw(QSize size)
        : cells_x_(size.width() / 2 + 1),
          cells_y_(size.height() / 2 + 1),
          texts_(static_cast<size_t>(cells_x_) * static_cast<size_t>(cells_y_)) {}

    // Whether a text starting at (x, y) is the first to start in its cell (a text starting
    // outside the picture always is).
    bool first_text(double x, double y) {
        if (!(x >= 0 && y >= 0)) return true;
        const int cx = static_cast<int>(x) / 2, cy = static_cast<int>(y) / 2;
        if (cx >= cells_x_ || cy >= cells_y_) return true;
        const size_t cell =
            static_cast<size_t>(cy) * static_cast<size_t>(cells_x_) + static_cast<size_t>(cx);
        if (texts_[cell]) return false;
        texts_[cell] = true;
        return true;
    }

    // Whether a circle about (x, y) of radius r (pixels) in this colour is the first of its
    // kind about that pixel.
    bool first_circle(double x, double y, double r, uint32_t colour) {
        const auto bits = [](double v, int shift, uint64_t mask) {
            return (static_cast<uint64_t>(std::llround(v)) & mask) << shift;
        };
        const uint64_t key =
            bits(x, 48, 0xFFFF) | bits(y, 32, 0xFFFF) | bits(r * 4, 24, 0xFF) | (colour & 0xFFFFFF);
        return circles_.insert(key).second;
    }

  private:
    int cells_x_, cells_y_;
    std::vector<bool> texts_;
    std::unordered_set<uint64_t> circles_;
};

}  // namespace gui
