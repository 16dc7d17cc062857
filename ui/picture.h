#pragma once
// PictureBox: a colour swatch (BackColor) and a drawing surface with a user scale. What is
// drawn (Print, Circle, Line, PSet) is recorded as items in the user scale in effect when
// it was drawn, together with that scale, so tests can check positions in the units the
// program used and the box can be written out as SVG.
//
// The box is twips by default: ScaleLeft 0, ScaleTop 0, ScaleWidth = Width, ScaleHeight =
// Height. Scale(x1, y1, x2, y2) makes (x1, y1) the upper-left corner and (x2, y2) the
// lower-right one (so y may grow upwards); ScaleReset() returns to twips.
//
// What is drawn is kept compactly, since a preview may hold a million points: each item is
// its kind and position (two doubles) with an index into the few distinct styles (kind,
// colour, font size, radius, scale, persistence) in use; texts lie in one arena and line
// ends in a side table. A preview's points, each a name printed at the point and a circle
// about it, are drawn at once as one run (DrawLabelledPoints) that keeps the caller's
// points and reads their names and positions only when the items are read: the box then
// costs nothing per point, and answers every reading as if each had been drawn in turn.
// Reading the items back:
//   - for_each_item(f) calls f(const ItemRef&) for every item in drawing order, without
//     copying anything: kind, x, y (text position, circle centre, line start, point), x2, y2
//     (line end; the position for circles and points, 0 for texts), radius (circles, in
//     horizontal user units), color (0x00BBGGRR), font_size (texts, points), text (a view,
//     valid during the call), scale (the user scale the item was drawn in) and persistent.
//     A view that paints the box reads it this way.
//   - item(i) reads item i the same way (a view that paints a range of items at a time).
//   - items() is a view of the same items as Item values (index, size, iteration), for
//     code that looks at a few of them.
//   - revision() changes whenever an item is added or removed: a view that painted the
//     items knows without reading them again whether its picture still holds.
//
// Persistence: with AutoRedraw false (the default) the box does not keep its image: what
// was drawn is lost when the form is painted anew, that is when it is shown after Form_Load
// and when a form opened over it closes (message boxes do not count). With AutoRedraw true the
// image persists.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/heap/bulk.h"

#include "ui/control.h"

namespace ui {

class PictureBox : public Control {
  public:
    struct ScaleRect {
        double left = 0, top = 0, width = 0, height = 0;
        bool operator==(const ScaleRect&) const = default;
    };
    struct Item {
        enum class Kind { kText, kCircle, kLine, kPoint };
        Kind kind = Kind::kPoint;
        double x = 0, y = 0;    // text position, circle centre, line start, point
        double x2 = 0, y2 = 0;  // line end
        double radius = 0;      // circle radius, in horizontal user units
        long color = 0;
        double font_size = 0;  // text, points
        std::string text;
        ScaleRect scale;  // the user scale the item was drawn in
        bool persistent = true;
    };
    // An item as the box keeps it, read in place (see for_each_item).
    struct ItemRef {
        Item::Kind kind = Item::Kind::kPoint;
        double x = 0, y = 0;
        double x2 = 0, y2 = 0;
        double radius = 0;
        long color = 0;
        double font_size = 0;
        std::string_view text;
        const ScaleRect* scale = nullptr;
        bool persistent = true;
        Item to_item() const {
            return {kind,   x,         y, x2, y2, radius, color, font_size, std::string(text),
                    *scale, persistent};
        }
    };
    // The recorded items as Item values, in drawing order.
    class ItemView {
      public:
        class iterator {
          public:
            using value_type = Item;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            iterator(const PictureBox* box, size_t i) : box_(box), i_(i) {}
            Item operator*() const { return box_->item_at(i_).to_item(); }
            iterator& operator++() {
                ++i_;
                return *this;
            }
            iterator operator++(int) {
                iterator t = *this;
                ++i_;
                return t;
            }
            bool operator==(const iterator& o) const { return i_ == o.i_; }

          private:
            const PictureBox* box_ = nullptr;
            size_t i_ = 0;
        };
        explicit ItemView(const PictureBox& box) : box_(&box) {}
        size_t size() const { return box_->item_count(); }
        bool empty() const { return box_->item_count() == 0; }
        Item operator[](size_t i) const { return box_->item_at(i).to_item(); }
        Item front() const { return (*this)[0]; }
        Item back() const { return (*this)[size() - 1]; }
        iterator begin() const { return {box_, 0}; }
        iterator end() const { return {box_, size()}; }

      private:
        const PictureBox* box_;
    };

    // Points for DrawLabelledPoints: how many, and the name and position (user units, in
    // the scale in effect when the run is drawn) of each. The box keeps them while the run
    // is in its image; answers must not change in that time, nor fail.
    class LabelledPoints {
      public:
        virtual ~LabelledPoints() = default;
        virtual size_t size() const = 0;
        virtual std::string_view name(size_t i) const = 0;
        virtual std::array<double, 2> at(size_t i) const = 0;
    };

    PictureBox(Form& form, std::string name) : PictureBox(&form, std::move(name)) {}
    explicit PictureBox(std::string name = "Picture") : PictureBox(nullptr, std::move(name)) {}
    PictureBox(Form* form, std::string name);
    const char* kind_name() const override { return "picture box"; }

    long BackColor() const { return back_color_; }
    void SetBackColor(long v) { back_color_ = v; }
    long ForeColor() const { return fore_color_; }
    void SetForeColor(long v) { fore_color_ = v; }
    bool AutoRedraw() const { return auto_redraw_; }
    void SetAutoRedraw(bool v) { auto_redraw_ = v; }

    double ScaleLeft() const { return scale_.left; }
    double ScaleTop() const { return scale_.top; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    void Scale(double x1, double y1, double x2, double y2);
    void ScaleReset();

    double CurrentX() const { return current_x_; }
    double CurrentY() const { return current_y_; }
    void SetCurrentX(double v) { current_x_ = v; }
    void SetCurrentY(double v) { current_y_ = v; }

    // Writes a text with its top-left corner at the current position; then the current
    // position moves to the start of the next line (or, with `new_line` false, to the end
    // of the text).
    void Print(std::string_view text, bool new_line = true);
    // A circle of radius r (horizontal user units) centred on (x, y), in the fore colour
    // unless a colour is given; the current position moves to the centre.
    void Circle(double x, double y, double r);
    void Circle(double x, double y, double r, long color);
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, long color);
    void PSet(double x, double y);
    // Draws each point as SetCurrentX, SetCurrentY to its position, Print of its name and
    // Circle of radius r about it would, one point after the other, in the fore colour; the
    // items are the same and so is the current position afterwards.
    void DrawLabelledPoints(std::shared_ptr<const LabelledPoints> points, double r);
    // Clears the drawing; the current position goes back to 0, 0.
    void Cls();
    // Cls, and the memory the drawing took is given back (a form that unloads lets go of a
    // large image at once).
    void FreeImage();
    // The size a text takes, in user units (positive).
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;

    ItemView items() const { return ItemView(*this); }
    size_t item_count() const { return recs_.size() + run_items_; }
    ItemRef item(size_t i) const { return item_at(i); }
    uint64_t revision() const { return revision_; }
    template <class F>
    void for_each_item(F&& f) const {
        size_t rec = 0;
        for (const Run& run : runs_) {
            for (; rec < run.recs_before; ++rec)
                f(rec_item(rec));
            for (size_t i = 0; i < 2 * run.points->size(); ++i)
                f(run_item(run, i));
        }
        for (; rec < recs_.size(); ++rec)
            f(rec_item(rec));
    }
    // Room for so many more items and bytes of text (a hint for a large drawing).
    void reserve(size_t items, size_t text_bytes);
    // Bytes held for the recorded items.
    size_t image_memory() const;
    // The box as an SVG picture of Width x Height twips (items placed through the scale
    // they were drawn in, the background in BackColor).
    void WriteSvg(std::ostream& out) const;
    std::string Svg() const;

    // Converts user coordinates of a scale to twips within the box.
    double to_twips_x(const ScaleRect& s, double x) const;
    double to_twips_y(const ScaleRect& s, double y) const;

    std::string describe() const override;

    Event<> Click;
    // The user's click (the driver).
    void user_click() { raise("Click", Click); }

  protected:
    void repaint() override;

  private:
    // One recorded item: its position, its style, and for a text the offset of its length
    // and bytes in texts_, for a line the index of its end in line_ends_.
    struct Rec {
        double x = 0, y = 0;
        uint32_t style = 0;
        uint32_t extra = 0;
    };
    struct Style {
        Item::Kind kind;
        long color;
        double font_size;
        double radius;
        uint32_t scale;  // index in scales_
        bool persistent;
        auto key() const { return std::tie(kind, color, font_size, radius, scale, persistent); }
        bool operator<(const Style& o) const { return key() < o.key(); }
    };

    // A run of labelled points: drawn after the first recs_before items of recs_, in the
    // styles of its texts and circles.
    struct Run {
        std::shared_ptr<const LabelledPoints> points;
        size_t recs_before = 0;
        uint32_t text_style = 0;
        uint32_t circle_style = 0;
    };

    // Item i in drawing order.
    ItemRef item_at(size_t i) const;
    ItemRef rec_item(size_t rec) const;
    // Item i of a run: the name of point i / 2, or for odd i its circle.
    ItemRef run_item(const Run& run, size_t i) const;
    uint32_t style_of(Item::Kind kind, long color, double font_size, double radius);
    void push(double x, double y, uint32_t style, uint32_t extra);
    // Records a circle, line or point and moves the current position to (x2, y2).
    void draw(Item::Kind kind, double x, double y, double x2, double y2, double r, long color);
    ScaleRect effective_scale() const;

    long back_color_ = 0xFFFFFF;
    long fore_color_ = 0;
    bool auto_redraw_ = false;
    bool user_scale_ = false;
    ScaleRect scale_;
    double current_x_ = 0, current_y_ = 0;
    platform::heap::BulkVector<Rec> recs_;
    std::vector<Style> styles_;
    std::map<Style, uint32_t> style_index_;
    std::vector<ScaleRect> scales_;
    platform::heap::BulkString texts_;  // each text: its length (4 bytes), then its bytes
    std::vector<std::pair<double, double>> line_ends_;
    std::vector<Run> runs_;
    size_t run_items_ = 0;  // items of all runs
    uint64_t revision_ = 0;
    uint32_t last_style_[4] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};  // by kind
};

}  // namespace ui
