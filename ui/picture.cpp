#include "ui/picture.h"

#include "platform/text/xml.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

namespace ui {

namespace {

constexpr double kLineSpacing = 1.2;

// A number as SVG wants it: at most two decimals, no trailing zeros, "." always.
std::string num(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string colour(long c) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s = "#";
    for (int shift : {0, 8, 16}) {
        int byte = static_cast<int>((c >> shift) & 0xFF);
        s += kHex[byte >> 4];
        s += kHex[byte & 0xF];
    }
    return s;
}

// Width of a text in half-width character cells: full-width characters take two.
double text_cells(const std::string& s) {
    double cells = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = 0;
        if (!utf8_next(s, pos, cp)) {
            ++pos;
            cp = U'?';
        }
        bool half = cp < 0x1100 || (cp >= 0xFF61 && cp <= 0xFF9F);
        cells += half ? 1 : 2;
    }
    return cells;
}

}  // namespace

PictureBox::PictureBox(Form* form, std::string name) : Control(form, std::move(name)) {
    Move(0, 0, 1215, 1215);
    SetTabStop(false);
}

PictureBox::ScaleRect PictureBox::effective_scale() const {
    if (user_scale_) return scale_;
    return {0, 0, Width(), Height()};
}

double PictureBox::ScaleWidth() const {
    return effective_scale().width;
}
double PictureBox::ScaleHeight() const {
    return effective_scale().height;
}

void PictureBox::Scale(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) ||
        !std::isfinite(y2))
        raise_error(err::kInvalidProperty, Name() + ".Scale");
    scale_ = {x1, y1, x2 - x1, y2 - y1};
    user_scale_ = true;
}

void PictureBox::ScaleReset() {
    user_scale_ = false;
    scale_ = {};
}

double PictureBox::to_twips_x(const ScaleRect& s, double x) const {
    return s.width == 0 ? 0 : (x - s.left) * Width() / s.width;
}

double PictureBox::to_twips_y(const ScaleRect& s, double y) const {
    return s.height == 0 ? 0 : (y - s.top) * Height() / s.height;
}

double PictureBox::TextWidth(const std::string& text) const {
    double twips = text_cells(text) * FontSize() * 20 / 2;
    return Width() > 0 ? twips * std::abs(ScaleWidth()) / Width() : twips;
}

double PictureBox::TextHeight(const std::string&) const {
    double twips = FontSize() * 20 * kLineSpacing;
    return Height() > 0 ? twips * std::abs(ScaleHeight()) / Height() : twips;
}

void PictureBox::add(Item item) {
    item.scale = effective_scale();
    item.persistent = auto_redraw_;
    items_.push_back(std::move(item));
}

void PictureBox::Print(const std::string& text, bool new_line) {
    Item it;
    it.kind = Item::Kind::kText;
    it.x = current_x_;
    it.y = current_y_;
    it.text = text;
    it.color = fore_color_;
    it.font_size = FontSize();
    add(std::move(it));
    if (new_line) {
        current_x_ = ScaleLeft();
        current_y_ += ScaleHeight() < 0 ? -TextHeight(text) : TextHeight(text);
    } else {
        current_x_ += ScaleWidth() < 0 ? -TextWidth(text) : TextWidth(text);
    }
}

void PictureBox::Circle(double x, double y, double r) {
    Circle(x, y, r, fore_color_);
}

void PictureBox::Circle(double x, double y, double r, long color) {
    draw(Item::Kind::kCircle, x, y, x, y, r, color);
}

void PictureBox::Line(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2, fore_color_);
}

void PictureBox::Line(double x1, double y1, double x2, double y2, long color) {
    draw(Item::Kind::kLine, x1, y1, x2, y2, 0, color);
}

void PictureBox::PSet(double x, double y) {
    draw(Item::Kind::kPoint, x, y, x, y, 0, fore_color_);
}

void PictureBox::draw(Item::Kind kind, double x, double y, double x2, double y2, double r,
                      long color) {
    Item it;
    it.kind = kind;
    it.x = x;
    it.y = y;
    it.x2 = x2;
    it.y2 = y2;
    it.radius = r;
    it.color = color;
    add(std::move(it));
    current_x_ = x2;
    current_y_ = y2;
}

void PictureBox::Cls() {
    items_.clear();
    current_x_ = 0;
    current_y_ = 0;
}

void PictureBox::FreeImage() {
    Cls();
    std::vector<Item>().swap(items_);
}

void PictureBox::repaint() {
    std::erase_if(items_, [](const Item& it) { return !it.persistent; });
}

void PictureBox::WriteSvg(std::ostream& out) const {
    double w = Width(), h = Height();
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(w / 15) << "\" height=\""
        << num(h / 15) << "\" viewBox=\"0 0 " << num(w) << ' ' << num(h) << "\">\n";
    out << "<rect x=\"0\" y=\"0\" width=\"" << num(w) << "\" height=\"" << num(h) << "\" fill=\""
        << colour(back_color_) << "\"/>\n";
    for (const Item& it : items_) {
        double x = to_twips_x(it.scale, it.x), y = to_twips_y(it.scale, it.y);
        switch (it.kind) {
            case Item::Kind::kCircle: {
                double r = it.scale.width == 0 ? 0 : std::abs(it.radius * w / it.scale.width);
                out << "<circle cx=\"" << num(x) << "\" cy=\"" << num(y) << "\" r=\"" << num(r)
                    << "\" fill=\"none\" stroke=\"" << colour(it.color) << "\"/>\n";
                break;
            }
            case Item::Kind::kLine:
                out << "<line x1=\"" << num(x) << "\" y1=\"" << num(y) << "\" x2=\""
                    << num(to_twips_x(it.scale, it.x2)) << "\" y2=\""
                    << num(to_twips_y(it.scale, it.y2)) << "\" stroke=\"" << colour(it.color)
                    << "\"/>\n";
                break;
            case Item::Kind::kPoint:
                out << "<rect x=\"" << num(x) << "\" y=\"" << num(y)
                    << "\" width=\"15\" height=\"15\" fill=\"" << colour(it.color) << "\"/>\n";
                break;
            case Item::Kind::kText:
                out << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" font-size=\""
                    << num(it.font_size * 20) << "\" dominant-baseline=\"hanging\" fill=\""
                    << colour(it.color) << "\">" << platform::text::xml_escape(it.text)
                    << "</text>\n";
                break;
        }
    }
    out << "</svg>\n";
}

std::string PictureBox::Svg() const {
    std::ostringstream s;
    WriteSvg(s);
    return s.str();
}

std::string PictureBox::describe() const {
    std::string s = "picture, back colour " + colour(back_color_);
    if (!items_.empty()) s += ", " + std::to_string(items_.size()) + " items drawn";
    return s;
}

}  // namespace ui
