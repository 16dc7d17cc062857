// Answers to work-buffer packing and search, the list of double values and the clip by a
// polygon (selection by end points is with the other selections, answers_selection.cpp).
// - Packing drops the work buffer's deleted entities and renumbers the rest.
// - The work-buffer searches search the work buffer as the drawing's searches do.
// - The list of doubles holds up to Drawing::kDoubleListSize entries of six values; an
//   addition beyond answers position -1, reading or writing an entry that does not exist
//   is not answered.
// - The clip by a polygon takes the polygon from the list (d1, d2 of each entry; ndata is
//   its last index, so the list must hold ndata + 1 entries, 3..4096 of them, all finite) and
//   clips the drawing into the work buffer as the clip by a rectangle does (nSelect: the
//   selected only; nCut: trimmed). result answers how many records came in, -1 when the
//   list is no such polygon.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/answers/answers_shared.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

// Each entity clipped costs a pass over the polygon's edges.
constexpr int64_t kMostVertices = 4096;

bool six_doubles_at(const EventArgs& a, size_t first) {
    return a.all_of(first, 6, VT_R8);
}

void clip_polygon(Drawing& d, const EventArgs& a) {
    int32_t& result = a.i4(3);
    const int64_t vertices = int64_t{a.i4(0)} + 1;
    if (vertices < 3 || vertices > kMostVertices ||
        static_cast<uint64_t>(vertices) != d.doubles.size()) {
        result = -1;
        return;
    }
    std::vector<geo::Pt> polygon;
    for (const auto& e : d.doubles) {
        if (!geo::finite({e[0], e[1]})) {
            result = -1;
            return;
        }
        polygon.push_back({e[0], e[1]});
    }
    result = ops::add_all(d, d.work, ops::clip_drawing(d, polygon, a.i4(1) == 1, a.i4(2) == 1));
}

void install_doubles(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolInitADouble, [&d](EventArgs a) {
        if (a.size() == 0) d.doubles.clear();
    });
    sink.set_default(ev::ZolGetnADouble, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) a.i4(0) = static_cast<int32_t>(d.doubles.size());
    });
    sink.set_default(ev::ZolAddADouble, [&d](EventArgs a) {
        if (a.size() != 7 || !six_doubles_at(a, 0) || a[6].type() != VT_I4) return;
        if (d.doubles.size() >= Drawing::kDoubleListSize) {
            a.i4(6) = -1;
            return;
        }
        auto& entry = d.doubles.emplace_back();
        for (size_t i = 0; i < 6; ++i)
            entry[i] = a.r8(i);
        a.i4(6) = static_cast<int32_t>(d.doubles.size() - 1);
    });
    for (auto [id, write] :
         {std::pair{ev::ZolGetADouble, false}, std::pair{ev::ZolSetADouble, true}}) {
        sink.set_default(id, [&d, write = write](EventArgs a) {
            if (a.size() != 7 || a[0].type() != VT_I4 || !six_doubles_at(a, 1)) return;
            const int32_t n = a.i4(0);
            if (n < 0 || static_cast<size_t>(n) >= d.doubles.size()) return;
            auto& entry = d.doubles[static_cast<size_t>(n)];
            for (size_t i = 0; i < 6; ++i) {
                if (write) {
                    entry[i] = a.r8(1 + i);
                } else {
                    a.r8(1 + i) = entry[i];
                }
            }
        });
    }
}

}  // namespace

void install_wbz_pack_answers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolPackDataWBZ, [&d](EventArgs a) {
        if (a.size() == 0) d.pack(d.work);
    });
    install_search(sink, d, d.work, ev::ZolSearchPrimitiveWBZ, false, true);
    install_search(sink, d, d.work, ev::ZolSearchPrimitiveModeWBZ, true, true);
    install_doubles(sink, d);
    sink.set_default(ev::ZolClipByPolytoWBZ, [&d](EventArgs a) {
        if (a.shaped({VT_I4, VT_I4, VT_I4, VT_I4})) clip_polygon(d, a);
    });
}

}  // namespace host
