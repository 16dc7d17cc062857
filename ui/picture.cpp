/*
 * Records what a picture box draws, so it can be read back item by item and written out as SVG.
 * Each drawing call stores a compact record: a position, an index into a table of distinct styles,
 * and an offset into the text arena or the line-end table. Each style also records which user
 * scale was in effect. A labelled-point run stores only the caller's point source and where it
 * falls among the records; reads expand it lazily. Every added or removed item bumps revision_.
 * repaint() drops what does not persist, and Cls() or FreeImage() reset everything.
 */
#include "ui/picture.h"

#include "platform/runtime/error.h"
#include "platform/text/xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>

namespace ui {

namespace {

// Text height in TextHeight is the font size, times 20, times this factor.
constexpr double kLineSpacing = 1.2;

// A number as SVG wants it: at most two decimals, no trailing zeros, "." always.
std::string num(double v) {
    // Non-finite values print as 0, so SVG attributes stay numeric.
    if (!std::isfinite(v)) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Fixed notation with two decimals gives for example "3.10"; trimming zeros and then a bare
    // "." gives "3.1", and 2.0 gives "2".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative such as -0.001 formats as "-0.00" and trims to "-0", which is written as
    // "0".
    if (s == "-0") s = "0";
    return s;
}

// Produces "#rrggbb" from a value laid out 0x00BBGGRR: the low byte is emitted first, so 0x0000FF
// becomes "#ff0000".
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
double text_cells(std::string_view s) {
    double cells = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = 0;
        // A byte that does not start a valid UTF-8 sequence is skipped alone and counted as a
        // one-cell '?'.
        if (!utf8_next(s, pos, cp)) {
            ++pos;
            cp = U'?';
        }
        // Code points below U+1100 and the half-width forms U+FF61 to U+FF9F take one cell; any
        // other code point takes two. "ab" is 2 cells, and one CJK ideograph is also 2.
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
    // Without a user scale the box measures in its own size with origin 0, 0, so ScaleWidth equals
    // Width.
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
    // A zero-width or zero-height scale would make the conversions divide by zero, so it is
    // rejected along with non-finite corners.
    if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) ||
        !std::isfinite(y2))
        raise_error(err::kInvalidProperty, Name() + ".Scale");
    // Width and height may be negative: Scale(0, 10, 100, 0) gives top 10 and height -10, so y
    // grows upwards.
    scale_ = {x1, y1, x2 - x1, y2 - y1};
    user_scale_ = true;
}

void PictureBox::ScaleReset() {
    user_scale_ = false;
    scale_ = {};
}

double PictureBox::to_twips_x(const ScaleRect& s, double x) const {
    // Maps user x into the box's width: with Width 1500 and a scale of left 0 and width 100, x 50
    // becomes 750. A zero-width scale gives 0.
    return s.width == 0 ? 0 : (x - s.left) * Width() / s.width;
}

double PictureBox::to_twips_y(const ScaleRect& s, double y) const {
    return s.height == 0 ? 0 : (y - s.top) * Height() / s.height;
}

double PictureBox::TextWidth(std::string_view text) const {
    // Each cell is half the font size times 20; "ab" at font size 10 is 2 * 10 * 20 / 2 = 200.
    double twips = text_cells(text) * FontSize() * 20 / 2;
    // Converted to user units by |ScaleWidth| / Width: 200 with Width 2000 and ScaleWidth 100
    // gives 10. With a zero Width the unscaled value is returned.
    return Width() > 0 ? twips * std::abs(ScaleWidth()) / Width() : twips;
}

double PictureBox::TextHeight(std::string_view) const {
    // The height ignores the text itself: font size 10 gives 10 * 20 * 1.2 = 240 before scaling.
    double twips = FontSize() * 20 * kLineSpacing;
    return Height() > 0 ? twips * std::abs(ScaleHeight()) / Height() : twips;
}

uint32_t PictureBox::style_of(Item::Kind kind, long color, double font_size, double radius) {
    const ScaleRect scale = effective_scale();
    // Only the last 16 scales are searched, newest first; a scale not among them is appended
    // again, so scales_ may hold duplicates.
    size_t at = scales_.size();
    // The scale in use is nearly always the last one set.
    for (size_t i = scales_.size(); i-- > 0 && scales_.size() - i <= 16;) {
        if (scales_[i] == scale) {
            at = i;
            break;
        }
    }
    if (at == scales_.size()) scales_.push_back(scale);
    // Persistence is fixed from AutoRedraw at the moment of drawing, so changing AutoRedraw later
    // does not affect items already drawn.
    const Style st{kind, color, font_size, radius, static_cast<uint32_t>(at), auto_redraw_};
    // A per-kind cache of the last style returned avoids a map lookup when the same kind is drawn
    // repeatedly in one style. UINT32_MAX means empty, and it fails the size check below.
    uint32_t& last = last_style_[static_cast<int>(kind)];
    if (last < styles_.size() && styles_[last].key() == st.key()) return last;
    // The map assigns each distinct style the index it will have in styles_, so equal styles share
    // one index.
    auto [it, added] = style_index_.try_emplace(st, static_cast<uint32_t>(styles_.size()));
    if (added) {
        // Style indices are stored as uint32_t in Rec and Run, so the table is capped below
        // UINT32_MAX.
        if (styles_.size() >= UINT32_MAX) raise_error(platform::runtime::err::kOutOfMemory, Name());
        styles_.push_back(st);
    }
    last = it->second;
    return last;
}

void PictureBox::push(double x, double y, uint32_t style, uint32_t extra) {
    recs_.push_back({x, y, style, extra});
    ++revision_;
}

PictureBox::ItemRef PictureBox::item_at(size_t i) const {
    // The runs are few (one per preview drawn): the item is found by going through them.
    size_t recs_passed = 0;  // items of recs_ before the run looked at
    // Runs sit between records: a run with recs_before 1, two points and three records gives rec0,
    // four run items, rec1, rec2. For i = 5 both checks fail, items_passed ends at 5, and
    // rec_item(1) is read.
    size_t items_passed = 0;
    for (const Run& run : runs_) {
        const size_t recs_here = run.recs_before - recs_passed;
        if (i < items_passed + recs_here) return rec_item(recs_passed + (i - items_passed));
        items_passed += recs_here;
        recs_passed = run.recs_before;
        // Each point contributes two items: its name, then its circle.
        const size_t count = 2 * run.points->size();
        if (i < items_passed + count) return run_item(run, i - items_passed);
        items_passed += count;
    }
    // Past the last run, the remaining records follow in order.
    return rec_item(recs_passed + (i - items_passed));
}

PictureBox::ItemRef PictureBox::run_item(const Run& run, size_t i) const {
    const auto [x, y] = run.points->at(i / 2);
    // Even items are names and odd items are circles of point i / 2. For a text, x2 and y2 stay 0.
    const Style& st = styles_[i % 2 == 0 ? run.text_style : run.circle_style];
    ItemRef it;
    it.kind = st.kind;
    it.x = x;
    it.y = y;
    it.color = st.color;
    it.scale = &scales_[st.scale];
    it.persistent = st.persistent;
    if (st.kind == Item::Kind::kText) {
        it.text = run.points->name(i / 2);
        it.font_size = st.font_size;
    } else {
        it.radius = st.radius;
        it.x2 = x;
        it.y2 = y;
    }
    return it;
}

PictureBox::ItemRef PictureBox::rec_item(size_t i) const {
    const Rec& r = recs_[i];
    const Style& st = styles_[r.style];
    ItemRef it;
    it.kind = st.kind;
    it.x = r.x;
    it.y = r.y;
    it.color = st.color;
    it.scale = &scales_[st.scale];
    it.persistent = st.persistent;
    switch (st.kind) {
        case Item::Kind::kText: {
            uint32_t size = 0;
            // A text's length is read with memcpy because the 4-byte prefix in the arena may be
            // unaligned.
            std::memcpy(&size, texts_.data() + r.extra, sizeof size);
            it.text = std::string_view(texts_).substr(r.extra + sizeof size, size);
            it.font_size = st.font_size;
            break;
        }
        case Item::Kind::kLine:
            it.x2 = line_ends_[r.extra].first;
            it.y2 = line_ends_[r.extra].second;
            break;
        case Item::Kind::kCircle:
            // Circles also fall into the point case, so x2 and y2 repeat the centre.
            it.radius = st.radius;
            [[fallthrough]];
        case Item::Kind::kPoint:
            it.x2 = r.x;
            it.y2 = r.y;
            break;
    }
    return it;
}

void PictureBox::reserve(size_t items, size_t text_bytes) {
    // Room is added on top of what is already held; line ends are not reserved.
    recs_.reserve(recs_.size() + items);
    texts_.reserve(texts_.size() + text_bytes);
}

size_t PictureBox::image_memory() const {
    // Counts capacities rather than sizes, since that is what stays held.
    return recs_.capacity() * sizeof(Rec) + texts_.capacity() +
           line_ends_.capacity() * sizeof(line_ends_[0]) + styles_.capacity() * sizeof(Style) +
           scales_.capacity() * sizeof(ScaleRect) + runs_.capacity() * sizeof(Run);
}

void PictureBox::Print(std::string_view text, bool new_line) {
    const uint32_t size = static_cast<uint32_t>(text.size());
    // Offsets into texts_ are uint32_t, so the text and its 4-byte length must both fit below
    // UINT32_MAX.
    if (text.size() > UINT32_MAX - sizeof size ||
        texts_.size() > UINT32_MAX - sizeof size - text.size())
        raise_error(platform::runtime::err::kOutOfMemory, Name() + ".Print");
    // The style is taken before anything is appended, so a failure here leaves the arena
    // unchanged.
    const uint32_t style = style_of(Item::Kind::kText, fore_color_, FontSize(), 0);
    const uint32_t at = static_cast<uint32_t>(texts_.size());
    texts_.append(reinterpret_cast<const char*>(&size), sizeof size);
    texts_.append(text);
    push(current_x_, current_y_, style, at);
    // A new line returns x to ScaleLeft and steps y by one text height. The step is negated when
    // the scale grows upwards, so lines still go down the box.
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

void PictureBox::DrawLabelledPoints(std::shared_ptr<const LabelledPoints> points, double r) {
    const size_t n = points->size();
    // An empty source adds nothing and leaves the current position and revision as they were.
    if (n == 0) return;
    Run run;
    run.recs_before = recs_.size();
    // The text style takes the font size and the circle style takes the radius, matching what
    // Print and Circle would record.
    run.text_style = style_of(Item::Kind::kText, fore_color_, FontSize(), 0);
    run.circle_style = style_of(Item::Kind::kCircle, fore_color_, 0, r);
    const auto [x, y] = points->at(n - 1);
    run.points = std::move(points);
    runs_.push_back(std::move(run));
    // item_count() adds run_items_ to the record count, so it is kept equal to twice the points of
    // all runs.
    run_items_ += 2 * n;
    ++revision_;
    // The last circle leaves the current position at its centre.
    current_x_ = x;
    current_y_ = y;
}

void PictureBox::draw(Item::Kind kind, double x, double y, double x2, double y2, double r,
                      long color) {
    uint32_t extra = 0;
    // Only lines use extra: it holds the index of the end point in line_ends_.
    if (kind == Item::Kind::kLine) {
        if (line_ends_.size() >= UINT32_MAX)
            raise_error(platform::runtime::err::kOutOfMemory, Name() + ".Line");
        extra = static_cast<uint32_t>(line_ends_.size());
        line_ends_.emplace_back(x2, y2);
    }
    // Only circles carry a radius in their style, so lines and points of one colour share a style.
    push(x, y, style_of(kind, color, 0, kind == Item::Kind::kCircle ? r : 0), extra);
    current_x_ = x2;
    current_y_ = y2;
}

void PictureBox::Cls() {
    // Incremented even when the box is already empty, so any cleared drawing changes revision().
    ++revision_;
    recs_.clear();
    runs_.clear();
    run_items_ = 0;
    texts_.clear();
    line_ends_.clear();
    styles_.clear();
    style_index_.clear();
    scales_.clear();
    // The style cache is reset because the indices it holds no longer exist.
    std::fill(std::begin(last_style_), std::end(last_style_), UINT32_MAX);
    current_x_ = 0;
    current_y_ = 0;
}

void PictureBox::FreeImage() {
    Cls();
    // Swapping with empty containers releases capacity, which clear() keeps.
    platform::heap::BulkVector<Rec>().swap(recs_);
    platform::heap::BulkString().swap(texts_);
    std::vector<std::pair<double, double>>().swap(line_ends_);
    std::vector<Run>().swap(runs_);
}

void PictureBox::repaint() {
    // The items that do not persist go; so does everything when none is left. A run keeps
    // its place among the items that stay.
    size_t kept = 0;
    // Records are compacted in place with kept as the write index. run walks runs_ in order, since
    // runs are sorted by recs_before.
    size_t run = 0;
    for (size_t i = 0; i < recs_.size(); ++i) {
        // A run placed before record i moves to before the first survivor at or after i. From
        // records A (not persistent), B, C with a run before B, the run ends with recs_before 0,
        // still ahead of B.
        for (; run < runs_.size() && runs_[run].recs_before == i; ++run)
            runs_[run].recs_before = kept;
        if (styles_[recs_[i].style].persistent) recs_[kept++] = recs_[i];
    }
    // Runs placed after every record point at the new end.
    for (; run < runs_.size(); ++run)
        runs_[run].recs_before = kept;
    recs_.resize(kept);
    // A run's two styles come from the same AutoRedraw value, so its text style decides for the
    // whole run.
    std::erase_if(runs_, [this](const Run& r) { return !styles_[r.text_style].persistent; });
    run_items_ = 0;
    for (const Run& r : runs_)
        run_items_ += 2 * r.points->size();
    ++revision_;
    // When nothing survives, Cls also resets styles, scales and the current position.
    if (recs_.empty() && runs_.empty()) Cls();
}

void PictureBox::WriteSvg(std::ostream& out) const {
    // The SVG's width and height are the box size divided by 15. The viewBox keeps the box's own
    // units, so item coordinates need no further conversion.
    double w = Width(), h = Height();
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(w / 15) << "\" height=\""
        << num(h / 15) << "\" viewBox=\"0 0 " << num(w) << ' ' << num(h) << "\">\n";
    out << "<rect x=\"0\" y=\"0\" width=\"" << num(w) << "\" height=\"" << num(h) << "\" fill=\""
        << colour(back_color_) << "\"/>\n";
    for_each_item([&](const ItemRef& it) {
        const ScaleRect& scale = *it.scale;
        double x = to_twips_x(scale, it.x), y = to_twips_y(scale, it.y);
        switch (it.kind) {
            case Item::Kind::kCircle: {
                // The radius is scaled horizontally and made positive because the scale's width
                // may be negative.
                double r = scale.width == 0 ? 0 : std::abs(it.radius * w / scale.width);
                out << "<circle cx=\"" << num(x) << "\" cy=\"" << num(y) << "\" r=\"" << num(r)
                    << "\" fill=\"none\" stroke=\"" << colour(it.color) << "\"/>\n";
                break;
            }
            case Item::Kind::kLine:
                out << "<line x1=\"" << num(x) << "\" y1=\"" << num(y) << "\" x2=\""
                    << num(to_twips_x(scale, it.x2)) << "\" y2=\"" << num(to_twips_y(scale, it.y2))
                    << "\" stroke=\"" << colour(it.color) << "\"/>\n";
                break;
            case Item::Kind::kPoint:
                // A point is drawn as a 15 by 15 square with its corner at the point.
                out << "<rect x=\"" << num(x) << "\" y=\"" << num(y)
                    << "\" width=\"15\" height=\"15\" fill=\"" << colour(it.color) << "\"/>\n";
                break;
            case Item::Kind::kText:
                // A hanging baseline puts the text's top at y, matching Print's top-left
                // placement.
                out << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" font-size=\""
                    << num(it.font_size * 20) << "\" dominant-baseline=\"hanging\" fill=\""
                    << colour(it.color) << "\">" << platform::text::xml_escape(std::string(it.text))
                    << "</text>\n";
                break;
        }
    });
    out << "</svg>\n";
}

std::string PictureBox::Svg() const {
    std::ostringstream s;
    WriteSvg(s);
    return s.str();
}

std::string PictureBox::describe() const {
    std::string s = "picture, back colour " + colour(back_color_);
    // The item count is only mentioned when something has been drawn.
    if (item_count() > 0) s += ", " + std::to_string(item_count()) + " items drawn";
    return s;
}

}  // namespace ui
