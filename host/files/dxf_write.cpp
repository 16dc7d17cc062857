// The DXF writer: one pass over the entities to learn the extent and which layers, line
// types and fonts are used, then the file streamed out section by section.
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/drawing/geometry.h"
#include "host/drawing/sheet.h"
#include "host/files/dxf.h"
#include "host/files/dxf_common.h"
#include "host/files/dxf_mapping.h"

namespace host::dxf {

using namespace detail;

namespace {

// What a DXF layer of the file stands for.
struct LayerOut {
    int32_t number = 0;  // the host's layer number
    std::string name;    // its name in the file
    bool renamed = false;
    std::string host_name;
    int32_t color = 1, ltype = 1;  // the layer's colour and line-type numbers
    bool shown = true, locked = false;
};

struct LineTypeOut {
    int32_t number = 0;
    std::string name;
    const LineTypeEntry* entry = nullptr;
};

// A handle's hexadecimal digits, written into the end of buf.
std::string_view hex_digits(uint64_t h, char (&buf)[16]) {
    // Digits go in from the end backwards, so no reversal is needed; sixteen places hold any
    // 64-bit handle, and the do-while gives "0" for a zero handle. For example, 0x2A becomes "2A".
    char* p = buf + sizeof buf;
    do {
        *--p = "0123456789ABCDEF"[h & 0xF];
        h >>= 4;
    } while (h != 0);
    return std::string_view(p, static_cast<size_t>(buf + sizeof buf - p));
}

// Writes a drawing as a DXF text file in one fixed order of sections; survey must run before
// everything else, since the header, tables and entities all use the extent, the layer, line-type
// and style lists, and the handle numbering it fixes.
class Writer {
  public:
    // The plot scale is read once here and used for every conversion between paper millimetres and
    // drawing units.
    Writer(const Drawing& d, TextOut& out)
        : d_(d), out_(out), mapping_(d), scale_(sheet::plot_scale(d)) {}

    // tables must come before blocks and entities, because it sets the block-record handles that
    // the blocks and every entity's owner group refer to.
    void run() {
        survey();
        header();
        section("CLASSES");
        end_section();
        tables();
        blocks();
        entities();
        objects();
        str(0, "EOF");
    }

  private:
    // ---- groups ----
    void code(int c) {
        // Precomputed code lines for codes 0 to 1071 (1071 is the highest written), each
        // right-aligned to three places. For example, 5 becomes "  5\n" and 1071 stays "1071\n".
        static const std::vector<std::string> codes = [] {
            std::vector<std::string> all(1072);
            for (size_t i = 0; i < all.size(); ++i) {
                all[i] = std::to_string(i);
                all[i].insert(0, all[i].size() < 3 ? 3 - all[i].size() : 0, ' ');
                all[i] += '\n';
            }
            return all;
        }();
        out_ << codes[static_cast<size_t>(c)];
    }
    void str(int c, std::string_view v) {
        code(c);
        out_ << v << '\n';
    }
    void text(int c, std::string_view v) {
        code(c);
        put_text(out_, v);
        out_ << '\n';
    }
    void num(int c, double v) {
        code(c);
        out_.exact(v) << '\n';
    }
    void integer(int c, int64_t v) {
        code(c);
        out_.integer(v) << '\n';
    }
    // Writes x under c, y under c + 10 and a zero z under c + 20. For example, point(10, ...)
    // writes groups 10, 20 and 30.
    void point(int c, double x, double y) {
        num(c, x);
        num(c + 10, y);
        code(c + 20);
        out_ << "0.0\n";
    }
    void handle(int c, uint64_t h) {
        code(c);
        hex(h);
        out_ << '\n';
    }
    void hex(uint64_t h) {
        char buf[16];
        out_ << hex_digits(h, buf);
    }
    // Each call takes the next handle, so the order of calls fixes the handles that the table,
    // block and object entries get.
    uint64_t fixed_handle() { return next_fixed_++; }
    void section(std::string_view name) {
        str(0, "SECTION");
        str(2, name);
    }
    void end_section() { str(0, "ENDSEC"); }
    // The start of a table record: type, handle, owner, subclasses, name, flags.
    void record(std::string_view type, uint64_t table, std::string_view subclass,
                std::string_view name, int flags = 0) {
        str(0, type);
        // DIMSTYLE records carry their handle in group 105; every other table record uses group 5.
        handle(type == "DIMSTYLE" ? 105 : 5, fixed_handle());
        handle(330, table);
        str(100, "AcDbSymbolTableRecord");
        // The name and flags (70) follow the two subclass markers.
        str(100, subclass);
        str(2, name);
        integer(70, flags);
    }
    void xdata_start() { str(1001, kApplication); }
    void xdata(std::string_view key, int32_t value) {
        str(1000, key);
        integer(1071, value);
    }

    // ---- what the file holds ----
    void survey() {
        // The layers in the order first met, each only once; they are sorted below so the table
        // lists them by number.
        std::vector<int32_t> layer_numbers;
        std::set<int32_t> seen_layers, seen_ltypes;
        std::map<std::string, int, std::less<>> fonts;
        d_.for_each_entity([&](const EntityView& v) {
            ++count_;
            // A record keeps the radius it was given whatever its kind: only circles and
            // arcs have one.
            const double r = v.kind == Record::kCircle || v.kind == Record::kArc ? v.r : 0;
            extent_.add(geo::Pt{v.x1 - r, v.y1 - r});
            extent_.add(geo::Pt{v.x1 + r, v.y1 + r});
            if (v.kind == Record::kLine || v.kind == Record::kSegment) {
                extent_.add(geo::Pt{v.x2, v.y2});
            }
            if (seen_layers.insert(v.layer).second) layer_numbers.push_back(v.layer);
            seen_ltypes.insert(v.ltype);
            // Only text with a font adds a style; the map's value is filled in below with the
            // style's index.
            if (v.is_text() && !v.font.empty()) fonts.emplace(std::string(v.font), 0);
        });
        paper_ = paper();
        // With a paper, the extent also covers its corners, and the frame's line type must be in
        // the LTYPE table for the frame layer.
        if (paper_) {
            extent_.add(geo::Pt{paper_->x1, paper_->y1});
            extent_.add(geo::Pt{paper_->x2, paper_->y2});
            seen_ltypes.insert(d_.frame.style);
        }
        // An empty drawing still gets a finite one-point extent at the origin, so the header and
        // the view have numbers to write.
        if (extent_.empty()) extent_.add(geo::Pt{0, 0});

        // Layer names are compared through name_key. "0" and the frame layer's name are reserved,
        // so that only the chosen zero layer is written as "0".
        std::unordered_set<std::string> taken = {name_key("0"), name_key(kFrameLayer)};
        // An empty name takes the fallback, and a clash appends "_number" until the key is free.
        // For example, layers 3 and 5 both named "A" become "A" and "A_5".
        const auto unique = [&](std::string name, int32_t number, const std::string& fallback) {
            if (name.empty()) name = fallback;
            while (!taken.insert(name_key(name)).second)
                name += "_" + std::to_string(number);
            return name;
        };
        std::sort(layer_numbers.begin(), layer_numbers.end());
        for (int32_t n : layer_numbers) {
            LayerOut l;
            l.number = n;
            if (const LayerEntry* e = d_.layer(n)) {
                l.host_name = e->Name;
                l.color = e->ColorNo;
                l.ltype = e->LTypeNo;
                l.shown = (e->flag & LayerEntry::kShown) != 0;
                l.locked = (e->flag & LayerEntry::kLocked) != 0;
                // The layer's own line type must also be in the LTYPE table, even if no entity on
                // it uses that type.
                seen_ltypes.insert(l.ltype);
            }
            // The first layer named "0" is the file's own layer "0".
            if (!zero_layer_ && table_name(l.host_name) == "0") {
                l.name = "0";
                // Holds the index into layers_; layers() writes this layer where the file's "0"
                // record goes.
                zero_layer_ = layers_.size();
            } else {
                l.name = unique(table_name(l.host_name), n, "レイヤ" + std::to_string(n));
            }
            // A name a reader would not read back as the host's carries the host's.
            l.renamed = decode_text(l.name) != l.host_name;
            // Maps the host layer number to its place in layers_; layer_of looks entities up
            // through it.
            layer_index_[n] = layers_.size();
            layers_.push_back(std::move(l));
        }

        // These three names are always written first in the LTYPE table, so no host line type may
        // take them.
        taken = {name_key("ByBlock"), name_key("ByLayer"), name_key("Continuous")};
        for (int32_t n : seen_ltypes) {
            const LineTypeEntry* e = d_.line_type(n);
            // A number with no entry in the drawing's table gets no record; ltype_name then writes
            // such a number as "Continuous".
            if (!e) continue;
            ltype_index_[n] = ltypes_.size();
            ltypes_.push_back({n, unique(table_name(e->Name), n, "線種" + std::to_string(n)), e});
            // Its name in the file reads back as its number (its extended data).
            mapping_.add_line_type(ltypes_.back().name, n);
        }

        // Styles come after "Standard", which is always written first; the map iterates fonts in
        // name order, so the indexes follow that order.
        taken = {name_key("Standard")};
        int i = 0;
        for (auto& [font, index] : fonts) {
            index = i++;
            styles_.push_back(unique(table_name(font), index + 1, "書体"));
        }
        fonts_ = std::move(fonts);

        // Handles: the file's fixed objects first, then the entities.
        const uint64_t fixed = 64 + layers_.size() + ltypes_.size() + styles_.size();
        first_entity_handle_ = next_fixed_ + fixed;
    }

    // The paper's corners in drawing units; none without a paper.
    std::optional<geo::Box> paper() const {
        // Without a paper size or with a non-finite origin there is no paper. The paper origin is
        // its top-left corner, and its millimetre size is divided by the scale: 420 mm at a scale
        // of 0.01 spans 42000 units.
        const auto size = d_.paper_size();
        if (!size || !geo::finite({d_.paper_org_x, d_.paper_org_y})) return std::nullopt;
        geo::Box b;
        b.add(geo::Pt{d_.paper_org_x, d_.paper_org_y - size->height / scale_});
        b.add(geo::Pt{d_.paper_org_x + size->width / scale_, d_.paper_org_y});
        return b;
    }

    // ---- header ----
    void var(std::string_view name) { str(9, name); }
    void header() {
        section("HEADER");
        var("$ACADVER");
        // AC1021 with code page ANSI_932 keeps the reader from decoding the text as legacy CP932.
        str(1, "AC1021");
        var("$DWGCODEPAGE");
        str(3, "ANSI_932");
        var("$INSBASE");
        point(10, 0, 0);
        var("$EXTMIN");
        point(10, extent_.x1, extent_.y1);
        var("$EXTMAX");
        point(10, extent_.x2, extent_.y2);
        // With a paper, the limits are its corners. The reader takes LIMMIN x and LIMMAX y back as
        // the paper origin, but only when $USERR1 is also present.
        const geo::Box limits = paper_.value_or(extent_);
        var("$LIMMIN");
        num(10, limits.x1);
        num(20, limits.y1);
        var("$LIMMAX");
        num(10, limits.x2);
        num(20, limits.y2);
        var("$LTSCALE");
        num(40, 1 / scale_);
        var("$TEXTSTYLE");
        str(7, "Standard");
        var("$CLAYER");
        str(8, "0");
        var("$LUNITS");
        integer(70, 2);
        var("$LUPREC");
        integer(70, 4);
        var("$PDMODE");
        integer(70, 0);
        var("$PDSIZE");
        num(40, 0);
        var("$INSUNITS");
        integer(70, 4);
        var("$MEASUREMENT");
        integer(70, 1);
        // $USERI1, $USERI2 and $USERR1 carry the paper type, direction and plot scale, which the
        // reader reads back from these variables.
        var("$USERI1");
        integer(70, d_.paper_type);
        var("$USERI2");
        integer(70, d_.paper_direction);
        var("$USERR1");
        num(40, scale_);
        var("$HANDSEED");
        // count_ entities plus at most one frame polyline follow first_entity_handle_, so the seed
        // lies above every handle the file uses.
        handle(5, first_entity_handle_ + count_ + 2);
        end_section();
    }

    // ---- tables ----
    uint64_t table(std::string_view name, size_t entries) {
        // Tables have owner 0; the entry count (70) must match the records written before ENDTAB.
        const uint64_t h = fixed_handle();
        str(0, "TABLE");
        str(2, name);
        handle(5, h);
        handle(330, 0);
        str(100, "AcDbSymbolTable");
        integer(70, static_cast<int64_t>(entries));
        return h;
    }
    void end_table() { str(0, "ENDTAB"); }

    void tables() {
        section("TABLES");
        vport();
        line_types();
        layers();
        styles();
        end_table_of("VIEW");
        end_table_of("UCS");
        uint64_t t = table("APPID", 2);
        record("APPID", t, "AcDbRegAppTableRecord", "ACAD");
        record("APPID", t, "AcDbRegAppTableRecord", kApplication);
        end_table();
        // DIMSTYLE is written by hand, because its table needs a second subclass marker and a
        // group 71 after the common groups.
        t = fixed_handle();
        str(0, "TABLE");
        str(2, "DIMSTYLE");
        handle(5, t);
        handle(330, 0);
        str(100, "AcDbSymbolTable");
        integer(70, 1);
        str(100, "AcDbDimStyleTable");
        integer(71, 0);
        record("DIMSTYLE", t, "AcDbDimStyleTableRecord", "Standard");
        end_table();
        t = table("BLOCK_RECORD", 2);
        // The next fixed handle is the one the following record takes, so these lines capture the
        // block-record handles before they are written.
        model_record_ = next_fixed_;
        record("BLOCK_RECORD", t, "AcDbBlockTableRecord", "*Model_Space");
        // The layouts have the fixed handles 0x20 and 0x21, so they can be referred to here before
        // the OBJECTS section writes them.
        handle(340, model_layout_);
        paper_record_ = next_fixed_;
        record("BLOCK_RECORD", t, "AcDbBlockTableRecord", "*Paper_Space");
        handle(340, paper_layout_);
        end_table();
        end_section();
    }

    void end_table_of(std::string_view name) {
        table(name, 0);
        end_table();
    }

    void vport() {
        const uint64_t t = table("VPORT", 1);
        record("VPORT", t, "AcDbViewportTableRecord", "*Active");
        // The view is centred on the paper, or on the extent without one.
        const geo::Box view = paper_.value_or(extent_);
        point(10, 0, 0);
        num(11, 1);
        num(21, 1);
        num(12, (view.x1 + view.x2) / 2);
        num(22, (view.y1 + view.y2) / 2);
        num(13, 0);
        num(23, 0);
        num(14, 1);
        num(24, 1);
        num(15, 10);
        num(25, 10);
        num(16, 0);
        num(26, 0);
        num(36, 1);
        point(17, 0, 0);
        const double w = view.x2 - view.x1, h = view.y2 - view.y1;
        // The view height is the area's height plus 5%, and the aspect ratio is width over height.
        // A flat or empty area falls back to 1 for both.
        num(40, h > 0 ? h * 1.05 : 1);
        num(41, h > 0 && w > 0 ? w / h : 1);
        num(42, 50);
        num(43, 0);
        num(44, 0);
        num(50, 0);
        num(51, 0);
        integer(71, 0);
        integer(72, 1000);
        integer(73, 1);
        integer(74, 3);
        integer(75, 0);
        integer(76, 0);
        integer(77, 0);
        integer(78, 0);
        end_table();
    }

    void line_types() {
        const uint64_t t = table("LTYPE", 3 + ltypes_.size());
        for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
            record("LTYPE", t, "AcDbLinetypeTableRecord", name);
            str(3, name == std::string_view("Continuous") ? "Solid line" : "");
            integer(72, 65);
            integer(73, 0);
            num(40, 0);
        }
        for (const LineTypeOut& l : ltypes_) {
            std::vector<double> dashes;
            // The Pen list ends at the first value that is zero or negative. Odd positions are
            // gaps and are written negative. For example, {30, 10, 0} gives 3.0 and -1.0, with a
            // total length (40) of 4.0.
            for (int32_t pen : l.entry->Pen) {
                if (pen <= 0) break;
                // Pen on, pen off, ... in tenths of a millimetre on the paper.
                dashes.push_back((dashes.size() % 2 == 0 ? pen : -pen) / 10.0);
            }
            double total = 0;
            for (double x : dashes)
                total += std::fabs(x);
            record("LTYPE", t, "AcDbLinetypeTableRecord", l.name);
            text(3, l.entry->Name);
            integer(72, 65);
            integer(73, static_cast<int64_t>(dashes.size()));
            num(40, total);
            for (double x : dashes) {
                num(49, x);
                integer(74, 0);
            }
            xdata_start();
            // The reader maps this line type back to its host number through this extended data.
            xdata("ltype", l.number);
        }
        end_table();
    }

    std::string_view ltype_name(int32_t number) const {
        const auto it = ltype_index_.find(number);
        if (it == ltype_index_.end()) return "Continuous";
        return ltypes_[it->second].name;
    }

    void layers() {
        // The table counts the frame layer plus either the chosen zero layer among layers_, or a
        // separate plain "0" record when there is none.
        const uint64_t t = table("LAYER", (zero_layer_ ? 1 : 2) + layers_.size());
        const int lineweight = Mapping::lineweight_of(d_.widths[0].PenWidth);
        const auto layer = [&](const LayerOut& l) {
            // Locked is bit 4 of the layer's flags.
            record("LAYER", t, "AcDbLayerTableRecord", l.name, l.locked ? 4 : 0);
            StandardGroups g;
            g.index = mapping_.index_of(l.color);
            g.true_color = mapping_.true_color_of(l.color);
            g.line_type = ltype_name(l.ltype);
            // A hidden layer is written with a negated colour index; the reader treats a negative
            // index as not shown.
            integer(62, l.shown ? *g.index : -*g.index);
            integer(420, *g.true_color);
            str(6, g.line_type);
            integer(370, lineweight);
            xdata_start();
            xdata("layer", l.number);
            // What the groups do not give back.
            const HostNumbers back = mapping_.read(g, 1, 1);
            if (back.color != l.color) xdata("color", l.color);
            if (back.ltype != l.ltype) xdata("ltype", l.ltype);
            if (l.renamed) {
                str(1000, "name");
                text(1000, l.host_name);
            }
        };
        if (zero_layer_) {
            layer(layers_[*zero_layer_]);
        } else {
            record("LAYER", t, "AcDbLayerTableRecord", "0");
            // A placeholder "0" layer carries no extended data. It has no host layer, and no
            // entity is placed on it, because any entity on a host layer named "0" makes that
            // layer the zero layer.
            integer(62, kForeground);
            str(6, "Continuous");
            integer(370, lineweight);
        }
        record("LAYER", t, "AcDbLayerTableRecord", kFrameLayer);
        integer(62, nearest_index(d_.frame.color));
        integer(420, to_true_color(d_.frame.color & 0xFFFFFF));
        str(6, ltype_name(d_.frame.style));
        integer(370, frame_lineweight());
        xdata_start();
        // The reader drops every entity on a layer marked "frame", so the frame polyline does not
        // come back as a drawing entity.
        xdata("frame", 1);
        for (size_t i = 0; i < layers_.size(); ++i) {
            if (i != zero_layer_) layer(layers_[i]);
        }
        end_table();
    }

    int frame_lineweight() const {
        const WidthEntry* w = d_.width(d_.frame.width);
        // An unknown frame width falls back to the pen width of the drawing's first width entry.
        return Mapping::lineweight_of(w ? w->PenWidth : d_.widths[0].PenWidth);
    }

    void styles() {
        const uint64_t t = table("STYLE", 1 + styles_.size());
        const auto style = [&](std::string_view name, std::string_view font) {
            record("STYLE", t, "AcDbTextStyleTableRecord", name);
            num(40, 0);
            num(41, 1);
            num(50, 0);
            integer(71, 0);
            // Group 3 names the font file. "Standard" has no font and writes "txt"; the others add
            // an ACAD extended text with the family name, which the reader's style() prefers.
            num(42, 2.5);
            text(3, font.empty() ? "txt" : font);
            str(4, "");
            if (!font.empty()) {
                // The font's family name, where programs look for a font of the system.
                str(1001, "ACAD");
                text(1000, font);
                integer(1071, 0);
            }
        };
        style("Standard", "");
        for (const auto& [font, index] : fonts_)
            style(styles_[static_cast<size_t>(index)], font);
        end_table();
    }

    // ---- blocks ----
    void blocks() {
        section("BLOCKS");
        for (const auto& [name, owner] :
             {std::pair{"*Model_Space", model_record_}, std::pair{"*Paper_Space", paper_record_}}) {
            str(0, "BLOCK");
            handle(5, fixed_handle());
            handle(330, owner);
            str(100, "AcDbEntity");
            // The paper-space block's entities are marked with 67 = 1; the reader skips any entity
            // marked this way.
            if (owner == paper_record_) integer(67, 1);
            str(8, "0");
            str(100, "AcDbBlockBegin");
            str(2, name);
            integer(70, 0);
            point(10, 0, 0);
            str(3, name);
            str(1, "");
            str(0, "ENDBLK");
            handle(5, fixed_handle());
            handle(330, owner);
            str(100, "AcDbEntity");
            if (owner == paper_record_) integer(67, 1);
            str(8, "0");
            str(100, "AcDbBlockEnd");
        }
        end_section();
    }

    // ---- entities ----
    void entities() {
        section("ENTITIES");
        // Entity handles start where survey reserved them. The frame, if any, takes the first one.
        next_entity_ = first_entity_handle_;
        frame();
        d_.for_each_entity([&](const EntityView& v) { entity(v); });
        end_section();
    }

    void entity_start(std::string_view type, std::string_view layer) {
        out_ << "  0\n" << type << "\n  5\n";
        hex(next_entity_++);
        // The owner, the model space, is the same for every entity.
        if (owned_by_model_.empty()) {
            char buf[16];
            owned_by_model_.append("\n330\n")
                .append(hex_digits(model_record_, buf))
                .append("\n100\nAcDbEntity\n  8\n");
        }
        out_ << owned_by_model_ << layer << '\n';
    }

    void frame() {
        // No frame is written without a paper or when the frame's line style is 0.
        if (!paper_ || d_.frame.style == 0) return;
        entity_start("LWPOLYLINE", kFrameLayer);
        str(100, "AcDbPolyline");
        // Four vertices, closed (70 = 1), constant width 0, running clockwise from the paper's
        // top-left corner.
        integer(90, 4);
        integer(70, 1);
        num(43, 0);
        const geo::Box& p = *paper_;
        for (const geo::Pt c :
             {geo::Pt{p.x1, p.y2}, geo::Pt{p.x2, p.y2}, geo::Pt{p.x2, p.y1}, geo::Pt{p.x1, p.y1}}) {
            num(10, c.x);
            num(20, c.y);
        }
    }

    const LayerOut& layer_of(int32_t number) {
        // Entities often come in runs on one layer, so the last one found is kept. The pointer
        // stays valid because layers_ does not change after survey, which also listed every
        // entity's layer, so at() finds it.
        if (last_layer_ && last_layer_->number == number) return *last_layer_;
        last_layer_ = &layers_[layer_index_.at(number)];
        return *last_layer_;
    }

    void entity(const EntityView& v) {
        const LayerOut& layer = layer_of(v.layer);
        // The standard groups as written, to see what a reader gets back from them and so
        // what must travel as extended data.
        StandardGroups g;
        g.type = Mapping::type_of(v.kind);
        entity_start(g.type, layer.name);
        // Line type, colour and line weight are written only where they differ from the layer or
        // from width 1; a reader takes an absent group from the layer.
        if (v.ltype != layer.ltype) {
            g.line_type = ltype_name(v.ltype);
            str(6, g.line_type);
        }
        if (v.color != layer.color) {
            g.index = mapping_.index_of(v.color);
            g.true_color = to_true_color(v.rgb);
            integer(62, *g.index);
            integer(420, *g.true_color);
        }
        if (v.width != 1) {
            // A line width in millimetres becomes hundredths: 0.35 gives 35. Without a line width,
            // the first width entry's pen width is used.
            g.lineweight = Mapping::lineweight_of(v.line_width > 0 ? std::lround(v.line_width * 100)
                                                                   : d_.widths[0].PenWidth);
            integer(370, *g.lineweight);
        }

        switch (v.kind) {
            case Record::kPoint:
                str(100, "AcDbPoint");
                point(10, v.x1, v.y1);
                break;
            case Record::kLine:
            case Record::kSegment:
                str(100, "AcDbLine");
                point(10, v.x1, v.y1);
                point(11, v.x2, v.y2);
                break;
            case Record::kCircle:
            case Record::kArc:
                str(100, "AcDbCircle");
                point(10, v.x1, v.y1);
                num(40, v.r);
                if (v.kind == Record::kArc) {
                    str(100, "AcDbArc");
                    num(50, v.sdeg);
                    num(51, v.edeg);
                }
                break;
            default:
                text_groups(v, g);
                break;
        }

        // This reads back what the standard groups give on this layer. Only the host numbers that
        // differ travel as extended data, and an entity that matches, with no flag, gets none.
        const HostNumbers back = mapping_.read(g, layer.color, layer.ltype);
        const HostNumbers own{v.kind, v.color, v.ltype, v.width,
                              static_cast<int16_t>(v.is_text() ? v.genten : 0)};
        // The selection bit is not written, so selecting an entity alone adds no extended data.
        const int32_t flag = v.flag & ~Record::kSelected;
        if (back == own && flag == 0) return;
        xdata_start();
        if (back.kind != own.kind) xdata("kind", own.kind);
        if (back.color != own.color) xdata("color", own.color);
        if (back.ltype != own.ltype) xdata("ltype", own.ltype);
        if (back.width != own.width) xdata("width", own.width);
        if (back.genten != own.genten) xdata("genten", own.genten);
        if (flag != 0) xdata("flag", flag);
    }

    // The text's groups, its alignment noted in g.
    void text_groups(const EntityView& v, StandardGroups& g) {
        str(100, "AcDbText");
        point(10, v.x1, v.y1);
        // The height is converted from paper units to drawing units; the reader multiplies it back
        // by the plot scale.
        num(40, v.height / scale_);
        text(1, v.text);
        if (v.angle != 0) num(50, v.angle);
        if (v.width_factor != 1) num(41, v.width_factor);
        if (!v.font.empty()) {
            const auto it = fonts_.find(v.font);
            // survey gathered every text font, so the find always succeeds.
            str(7, styles_[static_cast<size_t>(it->second)]);
        }
        const auto [h, vertical] = Mapping::alignment(v.genten).value_or(std::pair{0, 0});
        if (h != 0) integer(72, h);
        // Any alignment writes group 11 at the same point as group 10, so the reader's choice
        // between the two points gives the same position.
        if (h != 0 || vertical != 0) point(11, v.x1, v.y1);
        // TEXT repeats its subclass marker; the vertical alignment (73) belongs after this second
        // marker.
        str(100, "AcDbText");
        if (vertical != 0) integer(73, vertical);
        g.horizontal = h;
        g.vertical = vertical;
    }

    // ---- objects ----
    void objects() {
        section("OBJECTS");
        // These three handles are taken at this moment, after every table and block handle.
        const uint64_t root = fixed_handle(), groups = fixed_handle(), layouts = fixed_handle();
        dictionary(root, 0, {{"ACAD_GROUP", groups}, {"ACAD_LAYOUT", layouts}});
        dictionary(groups, root, {});
        // Both layouts use the fixed handles that the block records already named in group 340.
        dictionary(layouts, root, {{"Layout1", paper_layout_}, {"Model", model_layout_}});
        layout(model_layout_, layouts, "Model", 0, model_record_);
        layout(paper_layout_, layouts, "Layout1", 1, paper_record_);
        end_section();
    }

    void dictionary(uint64_t h, uint64_t owner,
                    std::initializer_list<std::pair<const char*, uint64_t>> entries) {
        str(0, "DICTIONARY");
        handle(5, h);
        handle(330, owner);
        str(100, "AcDbDictionary");
        integer(281, 1);
        for (const auto& [name, target] : entries) {
            str(3, name);
            handle(350, target);
        }
    }

    // A layout whose plot settings print the paper at the plot scale.
    void layout(uint64_t h, uint64_t owner, std::string_view name, int tab, uint64_t block) {
        // Without a paper, the layout uses 420 × 297 mm and the extent as its window.
        const auto size = d_.paper_size().value_or(PaperSize{420, 297});
        const geo::Box area = paper_.value_or(extent_);
        str(0, "LAYOUT");
        handle(5, h);
        handle(330, owner);
        str(100, "AcDbPlotSettings");
        str(1, "");
        str(2, "none_device");
        str(4, "");
        str(6, "");
        for (int c = 40; c <= 43; ++c)
            num(c, 0);
        num(44, size.width);
        num(45, size.height);
        num(46, 0);
        num(47, 0);
        num(48, area.x1);
        num(49, area.y1);
        num(140, area.x2);
        num(141, area.y2);
        // Groups 142 and 143 set the custom print scale: 1 mm of paper for 1/scale drawing units.
        num(142, 1);
        num(143, 1 / scale_);
        integer(70, 0);
        integer(72, 1);  // paper units: millimetres
        integer(73, 0);
        integer(74, 4);  // plot the window: the paper
        str(7, "");
        integer(75, 0);
        num(147, scale_);
        num(148, 0);
        num(149, 0);
        str(100, "AcDbLayout");
        str(1, name);
        integer(70, 1);
        integer(71, tab);
        num(10, area.x1);
        num(20, area.y1);
        num(11, area.x2);
        num(21, area.y2);
        point(12, 0, 0);
        point(14, extent_.x1, extent_.y1);
        point(15, extent_.x2, extent_.y2);
        num(146, 0);
        point(13, 0, 0);
        num(16, 1);
        num(26, 0);
        num(36, 0);
        num(17, 0);
        num(27, 1);
        num(37, 0);
        integer(76, 1);
        // The final 330 links the layout back to its block record, matching the record's 340 link
        // to the layout.
        handle(330, block);
    }

    const Drawing& d_;
    TextOut& out_;
    Mapping mapping_;
    const double scale_;

    std::string owned_by_model_;

    size_t count_ = 0;
    geo::Box extent_;
    std::optional<geo::Box> paper_;
    std::vector<LayerOut> layers_;
    std::optional<size_t> zero_layer_;  // the layer written as the file's layer "0"
    std::map<int32_t, size_t> layer_index_;
    const LayerOut* last_layer_ = nullptr;
    std::vector<LineTypeOut> ltypes_;
    std::map<int32_t, size_t> ltype_index_;
    std::map<std::string, int, std::less<>> fonts_;  // font name -> index into styles_
    std::vector<std::string> styles_;

    // Handles of the objects that refer to each other, then the rest as they come.
    const uint64_t model_layout_ = 0x20, paper_layout_ = 0x21;
    uint64_t next_fixed_ = 0x22;
    uint64_t model_record_ = 0, paper_record_ = 0;
    uint64_t first_entity_handle_ = 0, next_entity_ = 0;
};

}  // namespace

void write(const Drawing& drawing, TextOut& out) {
    Writer(drawing, out).run();
    // finish() runs only after the whole file has been written into out.
    out.finish();
}

std::string to_dxf(const Drawing& drawing) {
    std::string text;
    // The writer's output is appended to one string, which becomes the complete DXF text.
    TextOut out([&](std::string_view s) { text += s; });
    write(drawing, out);
    return text;
}

void save(const Drawing& drawing, const std::filesystem::path& file) {
    write_text_file(file, [&](TextOut& out) { write(drawing, out); });
}

bool is_dxf_name(std::string_view name) {
    // The last four characters are compared through name_key with ".DXF", so a name shorter than
    // four characters never matches.
    return name.size() >= 4 && name_key(name.substr(name.size() - 4)) == ".DXF";
}

}  // namespace host::dxf
