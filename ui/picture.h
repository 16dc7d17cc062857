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
// Persistence: with AutoRedraw false (the default) the box does not keep its image: what
// was drawn is lost when the form is painted anew, that is when it is shown after Form_Load
// and when a form opened over it closes (message boxes do not count). With AutoRedraw true the
// image persists.
#include <iosfwd>
#include <string>
#include <vector>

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
    void Print(const std::string& text, bool new_line = true);
    // A circle of radius r (horizontal user units) centred on (x, y), in the fore colour
    // unless a colour is given; the current position moves to the centre.
    void Circle(double x, double y, double r);
    void Circle(double x, double y, double r, long color);
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, long color);
    void PSet(double x, double y);
    // Clears the drawing; the current position goes back to 0, 0.
    void Cls();
    // Cls, and the memory the drawing took is given back (a form that unloads lets go of a
    // large image at once).
    void FreeImage();
    // The size a text takes, in user units (positive).
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text) const;

    const std::vector<Item>& items() const { return items_; }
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
    void add(Item item);
    // Records a circle, line or point and moves the current position to (x2, y2).
    void draw(Item::Kind kind, double x, double y, double x2, double y2, double r, long color);
    ScaleRect effective_scale() const;

    long back_color_ = 0xFFFFFF;
    long fore_color_ = 0;
    bool auto_redraw_ = false;
    bool user_scale_ = false;
    ScaleRect scale_;
    double current_x_ = 0, current_y_ = 0;
    std::vector<Item> items_;
};

}  // namespace ui
