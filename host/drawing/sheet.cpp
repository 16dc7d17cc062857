/*
 * Implements the shared sheet rules declared in the header. Each function reads one part of the
 * Drawing (plot scale, paper, line type, width table or frame) and turns it into a value every
 * renderer uses. Where a value is missing, not in its table, or not a positive finite number, a
 * fixed default is used instead.
 */
#include "host/drawing/sheet.h"

#include <cmath>
#include <set>

namespace host::sheet {

double plot_scale(const Drawing& d) {
    return std::isfinite(d.plot_scale) && d.plot_scale > 0 ? d.plot_scale : 1;
}

Placement::Placement(const Drawing& d, double factor)
    : paper(d.paper_size().value_or(kDefaultPaper)),
      scale(plot_scale(d) * factor),
      org_x(std::isfinite(d.paper_org_x) ? d.paper_org_x : 0),
      org_y(std::isfinite(d.paper_org_y) ? d.paper_org_y : 0) {}

std::vector<double> Dashes::drawn() const {
    std::vector<double> out(lengths.begin(), lengths.begin() + count);
    // An odd count is appended once more, so 2, 1, 3 is drawn as 2, 1, 3, 2, 1, 3 and on and off
    // keep alternating.
    if (count % 2 == 1) out.insert(out.end(), lengths.begin(), lengths.begin() + count);
    return out;
}

Dashes dashes(const Drawing& d, int32_t ltype) {
    Dashes out;
    if (const LineTypeEntry* t = d.line_type(ltype)) {
        for (int32_t pen : t->Pen) {
            if (pen <= 0) break;
            // Pens are in tenths of a millimetre, so a pen of 25 gives 2.5.
            out.lengths[static_cast<size_t>(out.count++)] = pen / 10.0;
        }
    }
    return out;
}

Pen pen(const EntityView& v) {
    return {v.rgb & 0xFFFFFF, v.line_width > 0 ? v.line_width : kEntityLine, v.ltype};
}

Pen frame_pen(const Drawing& d) {
    const WidthEntry* w = d.width(d.frame.width);
    // PenWidth is in hundredths of a millimetre, so 35 gives 0.35.
    const double width = w ? w->PenWidth / 100.0 : kFrameLine;
    return {d.frame.color & 0xFFFFFF, width > 0 ? width : kEntityLine, d.frame.style};
}

bool frame_drawn(const Drawing& d) {
    return d.frame.style != 0;
}

double Anchor::advance_share() const {
    return across == kCentre ? 0.5 : across == kRight ? 1 : 0;
}

double Anchor::baseline_em() const {
    return up == kMiddle ? 0.35 : up == kTop ? 0.8 : -0.2;
}

Anchor anchor(int16_t genten) {
    // Each way 1 and 2 name a place of their own; anything else is left or bottom.
    static_assert(Anchor::kCentre == 1 && Anchor::kRight == 2 && Anchor::kMiddle == 1 &&
                  Anchor::kTop == 2);
    const auto place = [](int n) { return n == 1 || n == 2 ? n : 0; };
    // For example, genten 6 gives 6 % 4 = 2, which is right, and 6 / 4 = 1, which is middle.
    return {static_cast<Anchor::Across>(place(genten % 4)),
            static_cast<Anchor::Up>(place(genten / 4))};
}

std::vector<int32_t> layers_in_order(const Drawing& d) {
    // A std::set drops repeated layers and keeps them in ascending number.
    std::set<int32_t> layers;
    d.for_each_entity([&](const EntityView& v) {
        if (v.shown) layers.insert(v.layer);
    });
    return {layers.begin(), layers.end()};
}

}  // namespace host::sheet
