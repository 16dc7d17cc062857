/*
 * Turns the texts of a print into embedded PDF fonts. Fonts picks a face for each font name
 * through fontconfig: the named family when fontconfig matches it exactly and it opens with
 * TrueType outlines, else an IPAex face. It opens each file and face index once and numbers the
 * faces in opening order. Font maps characters to glyph numbers and advances through FreeType,
 * caches both, and records in used_ the character each glyph first stood for. Every text must be
 * encoded before write runs, because write embeds (as a subset program, widths and a ToUnicode
 * map) only the glyphs used_ marks by then.
 */
#include "host/files/pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TAGS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "host/files/pdf_objects.h"
#include "platform/text/utf8.h"

namespace host::pdf {

namespace {

// Stands for bytes that are not UTF-8. It also marks glyph 0 as used, so the missing glyph is
// embedded and has a width.
constexpr char32_t kReplacement = 0xFFFD;

// Characters drawn as another where the font lacks them: the diameter sign as the letter
// it was drawn with before it had a code of its own.
char32_t stand_in(char32_t c) {
    switch (c) {
        case 0x2300:        // ⌀
            return 0x00D8;  // Ø
        default:
            return 0;
    }
}

// Big-endian reads, as sfnt tables store their numbers. A read past the table's end throws instead
// of reading on, and get32 inherits that check through its two halves.
uint16_t get16(const std::string& t, size_t at) {
    if (at + 2 > t.size()) throw std::runtime_error("a font table is cut short");
    return static_cast<uint16_t>(static_cast<uint8_t>(t[at]) << 8 |
                                 static_cast<uint8_t>(t[at + 1]));
}

uint32_t get32(const std::string& t, size_t at) {
    return static_cast<uint32_t>(get16(t, at)) << 16 | get16(t, at + 2);
}

// The writers check no bounds: callers only overwrite fields known to exist, such as head's, whose
// size subset() checks against 54 bytes first.
void put16(std::string& t, size_t at, uint32_t v) {
    t[at] = static_cast<char>(v >> 8 & 0xFF);
    t[at + 1] = static_cast<char>(v & 0xFF);
}

void put32(std::string& t, size_t at, uint32_t v) {
    put16(t, at, v >> 16);
    put16(t, at + 2, v & 0xFFFF);
}

// Big-endian appends, used to build the new loca table and the sfnt header and directory.
void append16(std::string& t, uint32_t v) {
    t += static_cast<char>(v >> 8 & 0xFF);
    t += static_cast<char>(v & 0xFF);
}

void append32(std::string& t, uint32_t v) {
    append16(t, v >> 16);
    append16(t, v & 0xFFFF);
}

// The sfnt table checksum: big-endian 32-bit words summed modulo 2^32, with a short last word
// padded by zero bytes; e.g. the three bytes 01 02 03 count as the word 0x01020300.
uint32_t checksum(std::string_view t) {
    uint32_t sum = 0;
    for (size_t i = 0; i < t.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < t.size() ? static_cast<uint8_t>(t[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// A four-letter table tag as the big-endian number that FreeType and the table directory use, its
// first letter in the high byte.
constexpr uint32_t tag(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}

// One FreeType library for the process, started on first use. If the start throws, the static
// stays uninitialised, so the next call tries again.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("cannot start the font library");
        return l;
    }();
    return lib;
}

// A PDF name's characters: letters, digits and a few marks; anything else as #xx.
std::string pdf_name(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '+') {
            out += static_cast<char>(c);
        } else {
            // A byte outside the allowed set becomes # and two capital hex digits, e.g. a space
            // becomes #20; a UTF-8 name is escaped byte by byte.
            const char* hex = "0123456789ABCDEF";
            out += '#';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Exactly four hex digits, with only the low 16 bits of v written; e.g. 0x41 gives 0041.
std::string hex4(uint32_t v) {
    const char* hex = "0123456789ABCDEF";
    std::string out(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4)
        out[static_cast<size_t>(i)] = hex[v & 15];
    return out;
}

// A character as UTF-16, in hexadecimal digits.
std::string utf16_hex(char32_t c) {
    if (c < 0x10000) return hex4(c);
    // Beyond the basic plane a surrogate pair is written: e.g. U+1F600 less 0x10000 is 0xF600,
    // giving D83D DE00.
    c -= 0x10000;
    return hex4(0xD800 + (c >> 10)) + hex4(0xDC00 + (c & 0x3FF));
}

}  // namespace

// Owns the FreeType face, which is released when the Font goes.
struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    // A table of the font; empty when it has none.
    std::string table(uint32_t t) const {
        // The first call asks only for the table's length (null buffer), the second fills a string
        // of that size; a missing table fails the first call and yields empty.
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face, t, 0, nullptr, &length) != 0) return {};
        std::string data(length, '\0');
        if (FT_Load_Sfnt_Table(face, t, 0, reinterpret_cast<FT_Byte*>(data.data()), &length) != 0)
            return {};
        return data;
    }
};

Font::Font(const std::string& file, int index) : face_(std::make_unique<Face>()) {
    if (FT_New_Face(library(), file.c_str(), index, &face_->face) != 0)
        throw std::runtime_error("cannot read the font " + file);
    FT_Face f = face_->face;
    // Only sfnt fonts with a glyf table are accepted, because subset() rebuilds glyf and loca. The
    // glyph count must also fit the two-byte codes that encode writes.
    if (!FT_IS_SFNT(f) || face_->table(tag("glyf")).empty() || f->num_glyphs <= 0 ||
        f->num_glyphs > 65535)
        throw std::runtime_error("the font " + file + " has no TrueType outlines");
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0)
        throw std::runtime_error("the font " + file + " has no Unicode character map");
    // A font claiming zero units per em is taken as 1000, so encode and write never divide by
    // zero.
    units_ = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    const char* ps = FT_Get_Postscript_Name(f);
    name_ = ps ? ps : (f->family_name ? f->family_name : "Font");
    // One cache slot for each of the 65,536 basic-plane characters, filled on demand; characters
    // beyond that plane go to astral_.
    bmp_.resize(0x10000);
    advances_.assign(static_cast<size_t>(f->num_glyphs), -1);
    used_.assign(static_cast<size_t>(f->num_glyphs), 0);
    // Setting used_[0] keeps glyph 0 from counting as unused: subset keeps its outline and write
    // lists its width, while the ToUnicode map skips it.
    used_[0] = kReplacement;  // the missing glyph is always embedded
}

Font::~Font() = default;

uint16_t Font::glyph_of(char32_t c) {
    const auto look_up = [&](char32_t ch) -> uint16_t {
        const FT_UInt g = FT_Get_Char_Index(face_->face, ch);
        // An index at or beyond the face's glyph count is treated as missing, so used_ and
        // advances_ are never indexed past their end.
        return g < used_.size() ? static_cast<uint16_t>(g) : 0;
    };
    const auto find = [&](char32_t ch) -> uint16_t {
        uint16_t g = look_up(ch);
        if (g == 0) {
            if (const char32_t other = stand_in(ch)) g = look_up(other);
        }
        return g;
    };
    uint16_t g = 0;
    if (c < 0x10000) {
        Entry& e = bmp_[c];
        if (!e.known) {
            e.glyph = find(c);
            e.known = true;
        }
        g = e.glyph;
    } else {
        const auto it = astral_.find(c);
        // Astral characters are cached the same way; a miss inserts the looked-up glyph, 0
        // included.
        g = it != astral_.end() ? it->second : astral_.emplace(c, find(c)).first->second;
    }
    // The first character to reach a glyph is the one the ToUnicode map reports. If ⌀ is drawn
    // with Ø's glyph before any Ø, a copied Ø also reads as ⌀.
    if (used_[g] == 0) used_[g] = c;
    return g;
}

double Font::advance(uint16_t glyph) {
    int32_t& a = advances_[glyph];
    // -1 marks an advance not fetched yet, and a failed fetch stores 0 so it is not retried.
    // FT_LOAD_NO_SCALE keeps the value in font units; only encode and write divide by units_.
    if (a < 0) {
        FT_Fixed units = 0;
        a = FT_Get_Advance(face_->face, glyph, FT_LOAD_NO_SCALE, &units) == 0
                ? static_cast<int32_t>(units)
                : 0;
    }
    return a;
}

double Font::encode(std::string_view text, std::string& codes) {
    double units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto ch = platform::text::utf8_decode(text, i);
        // utf8_decode yields codes from kRawByteBase up for raw bytes. These are looked up as
        // U+FFFD, drawing the font's glyph for it or else the missing glyph.
        const char32_t c = ch.code >= platform::text::kRawByteBase ? kReplacement : ch.code;
        i += ch.size;
        const uint16_t g = glyph_of(c);
        // High byte first, as the Identity-H encoding that write declares reads two-byte codes
        // equal to glyph numbers.
        codes += static_cast<char>(g >> 8);
        codes += static_cast<char>(g & 0xFF);
        units += advance(g);
    }
    // Font units are divided by units per em; e.g. three glyphs of 1000 units in a 2048-unit font
    // give 3000 / 2048 ≈ 1.46 ems.
    return units / units_;
}

// The font file cut to the glyphs used: the tables a TrueType font program needs, every
// glyph number kept (the glyphs not used empty), with a long glyph index.
std::string Font::subset() const {
    const Face& f = *face_;
    const std::string head = f.table(tag("head"));
    const std::string loca = f.table(tag("loca"));
    const std::string glyf = f.table(tag("glyf"));
    if (head.size() < 54) throw std::runtime_error("the font's header is cut short");
    // indexToLocFormat at offset 50 of head: nonzero means 32-bit loca offsets, else 16-bit
    // offsets stored halved, hence the doubling in offset.
    const bool long_loca = get16(head, 50) != 0;
    const size_t glyphs = used_.size();
    const auto offset = [&](size_t g) -> size_t {
        return long_loca ? get32(loca, 4 * g) : size_t{get16(loca, 2 * g)} * 2;
    };
    // The glyphs used and the parts of the composite ones among them.
    std::vector<char> keep(glyphs, 0);
    std::vector<size_t> todo;
    for (size_t g = 0; g < glyphs; ++g) {
        if (used_[g] != 0) {
            keep[g] = 1;
            todo.push_back(g);
        }
    }
    // Composite glyphs draw other glyphs by number, so their components are kept too. The stack
    // walks nested composites, and each glyph is pushed only once.
    while (!todo.empty()) {
        const size_t g = todo.back();
        todo.pop_back();
        const size_t start = offset(g), end = offset(g + 1);
        // Empty glyphs, offsets past glyf and records shorter than the 10-byte glyph header have
        // no components to read.
        if (end <= start || end > glyf.size() || end - start < 10) continue;
        // A negative contour count marks a composite glyph; a simple glyph references nothing.
        if (static_cast<int16_t>(get16(glyf, start)) >= 0) continue;
        size_t at = start + 10;
        for (;;) {
            // Each component holds flags and a glyph index, then two arguments (two or four bytes
            // by the first flag bit), then zero, two, four or eight bytes of scale by the other
            // bits tested.
            const uint16_t flags = get16(glyf, at);
            const uint16_t part = get16(glyf, at + 2);
            if (part < glyphs && !keep[part]) {
                keep[part] = 1;
                todo.push_back(part);
            }
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            // Stops after the last component flagged as having a successor, or once the walk
            // passes the record's end.
            if (!(flags & 0x0020) || at >= end) break;
        }
    }
    std::string new_glyf, new_loca;
    // Every glyph number keeps a loca entry, so the codes encode wrote stay valid. A glyph not
    // kept gets the same offset as the next one, i.e. zero length.
    for (size_t g = 0; g < glyphs; ++g) {
        append32(new_loca, static_cast<uint32_t>(new_glyf.size()));
        if (!keep[g]) continue;
        const size_t start = offset(g), end = offset(g + 1);
        if (end > start && end <= glyf.size()) {
            new_glyf.append(glyf, start, end - start);
            // Each kept glyph is padded to four bytes, keeping every long offset in the new loca
            // aligned.
            new_glyf.resize((new_glyf.size() + 3) & ~size_t{3}, '\0');
        }
    }
    // The closing offset gives loca glyphs + 1 entries, the last marking the end of the final
    // glyph.
    append32(new_loca, static_cast<uint32_t>(new_glyf.size()));

    std::string new_head = head;
    put32(new_head, 8, 0);  // checkSumAdjustment, set below
    // The rebuilt loca is always in long form, so head is marked that way.
    put16(new_head, 50, 1);

    std::vector<std::pair<uint32_t, std::string>> tables;
    tables.emplace_back(tag("glyf"), std::move(new_glyf));
    tables.emplace_back(tag("head"), new_head);
    tables.emplace_back(tag("loca"), std::move(new_loca));
    // The other tables needed to render and hint glyphs are copied unchanged when the font has
    // them. cmap is not copied, since the PDF reaches glyphs by number through CIDToGIDMap
    // Identity.
    for (const char* name : {"cvt ", "fpgm", "hhea", "hmtx", "maxp", "prep"}) {
        // A literal such as "cvt " is a char[5] array; the pointer is viewed as one to fit tag's
        // parameter.
        const uint32_t t = tag(*reinterpret_cast<const char(*)[5]>(name));
        std::string data = f.table(t);
        if (!data.empty()) tables.emplace_back(t, std::move(data));
    }
    // The table directory must be sorted by tag. Pairs sort by tag first, and the tags are
    // distinct.
    std::sort(tables.begin(), tables.end());

    std::string font;
    const auto count = static_cast<uint16_t>(tables.size());
    // searchRange, entrySelector and rangeShift come from the largest power of two not above the
    // table count; e.g. 9 tables give power 8, log 3, searchRange 128 and rangeShift 16.
    uint16_t power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    append32(font, 0x00010000);
    append16(font, count);
    append16(font, power * 16);
    append16(font, log);
    append16(font, count * 16 - power * 16);
    // Table data starts after the 12-byte header and one 16-byte directory entry per table. Each
    // offset advances by the padded size, matching the padding the data loop adds.
    size_t at = 12 + 16 * size_t{count};
    size_t head_at = 0;
    for (const auto& [t, data] : tables) {
        append32(font, t);
        append32(font, checksum(data));
        append32(font, static_cast<uint32_t>(at));
        append32(font, static_cast<uint32_t>(data.size()));
        if (t == tag("head")) head_at = at;
        at += (data.size() + 3) & ~size_t{3};
    }
    for (const auto& [t, data] : tables) {
        font += data;
        font.resize((font.size() + 3) & ~size_t{3}, '\0');
    }
    // checkSumAdjustment is still zero here, both in the data and in the directory's head
    // checksum. The file's sum is taken with it at zero, and the difference from the constant the
    // TrueType format fixes is written in.
    put32(font, head_at + 8, 0xB1B0AFBA - checksum(font));
    return font;
}

void Font::write(Objects& pdf, int font) const {
    FT_Face f = face_->face;
    // PDF font metrics are in thousandths of an em; e.g. 1024 units in a 2048-unit font give 500.
    const auto per_mille = [&](double units) {
        return std::to_string(static_cast<long>(std::lround(units * 1000 / units_)));
    };
    // The subset's tag: six capitals from the glyphs it holds.
    uint32_t hash = 2166136261u;
    // An FNV-style hash over the used glyph numbers, so different subsets of one font get
    // different tags. Six base-26 digits of it become the letters.
    for (size_t g = 0; g < used_.size(); ++g) {
        if (used_[g] != 0) hash = (hash ^ static_cast<uint32_t>(g)) * 16777619u;
    }
    std::string base(6, 'A');
    for (char& c : base) {
        c = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    base += "+" + pdf_name(name_);

    // These four numbers come after `font` as the next free ones. The subset and map streams later
    // reserve their own length objects as well.
    const int descendant = pdf.reserve(), descriptor = pdf.reserve(), file = pdf.reserve(),
              unicode = pdf.reserve();
    pdf.object(font, "<< /Type /Font /Subtype /Type0 /BaseFont /" + base +
                         " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) +
                         " 0 R] /ToUnicode " + std::to_string(unicode) + " 0 R >>");
    // Each used glyph's width is listed on its own, e.g. "3 [500] ". An advance never fetched
    // (still -1, as for glyph 0 when no missing character was drawn) is written as 0.
    std::string widths;
    for (size_t g = 0; g < used_.size(); ++g) {
        if (used_[g] == 0) continue;
        widths += std::to_string(g) + " [" + per_mille(advances_[g] < 0 ? 0 : advances_[g]) + "] ";
    }
    pdf.object(descendant,
               "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + base +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                   " /FontDescriptor " +
                   std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /W [" + widths +
                   "] >>");
    const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // The cap height comes from OS/2 version 2 or later when it gives a positive one, else from
    // the ascender.
    const double cap =
        os2 && os2->version >= 2 && os2->sCapHeight > 0 ? os2->sCapHeight : f->ascender;
    pdf.object(descriptor, "<< /Type /FontDescriptor /FontName /" + base + " /Flags 4 /FontBBox [" +
                               per_mille(f->bbox.xMin) + " " + per_mille(f->bbox.yMin) + " " +
                               per_mille(f->bbox.xMax) + " " + per_mille(f->bbox.yMax) +
                               "] /ItalicAngle 0 /Ascent " + per_mille(f->ascender) + " /Descent " +
                               per_mille(f->descender) + " /CapHeight " + per_mille(cap) +
                               " /StemV 80 /FontFile2 " + std::to_string(file) + " 0 R >>");
    // Length1 gives the uncompressed size of the font program that the stream then compresses.
    const std::string program = subset();
    pdf.stream(file, "/Length1 " + std::to_string(program.size()), program);

    // Which character each glyph stands for, a hundred to a block.
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Glyph 0 is left out of the character map; every other used glyph maps to the first character
    // drawn with it.
    std::vector<size_t> glyphs;
    for (size_t g = 1; g < used_.size(); ++g) {
        if (used_[g] != 0) glyphs.push_back(g);
    }
    // Blocks hold at most 100 entries, the most one bfchar block may hold; e.g. 250 glyphs give
    // blocks of 100, 100 and 50.
    for (size_t i = 0; i < glyphs.size(); i += 100) {
        const size_t n = std::min<size_t>(100, glyphs.size() - i);
        cmap += std::to_string(n) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k)
            cmap += "<" + hex4(static_cast<uint32_t>(glyphs[k])) + "> <" +
                    utf16_hex(used_[glyphs[k]]) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    pdf.stream(unicode, "", cmap);
}

namespace {

// The file and face index fontconfig finds for a family, and whether it is that family
// (not a substitute).
struct Match {
    std::string file;
    int index = 0;
    bool exact = false;
};

Match match(const std::string& family) {
    Match m;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The substitutions fill in the defaults matching needs. FcFontMatch then returns the best
    // match, which may be another family, hence exact.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    if (found) {
        FcChar8* name = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        // Only the match's first family name is compared, ignoring case.
        if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch)
            m.exact =
                FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
            m.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) m.index = index;
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
    return m;
}

// Whether a font name asks for a Mincho face, by its Japanese or its Latin name.
bool mincho(std::string_view font) {
    return font.find("明朝") != std::string_view::npos ||
           font.find("Mincho") != std::string_view::npos ||
           font.find("mincho") != std::string_view::npos;
}

}  // namespace

Fonts::Fonts() = default;
Fonts::~Fonts() = default;

Fonts::Use Fonts::font(std::string_view name) {
    const auto it = by_name_.find(name);
    // A name is resolved once per print; its first answer, substitute or not, is reused for every
    // later text.
    if (it != by_name_.end()) return it->second;
    const std::string font(name);
    std::optional<Use> use;
    if (!font.empty()) {
        const Match m = match(font);
        // A substitute that fontconfig chose is not used; the IPAex face stands in instead. A font
        // that fails to open falls back the same way.
        if (m.exact && !m.file.empty()) {
            try {
                use = open(m.file, m.index);
            } catch (const std::runtime_error&) {
                // Outlines this print cannot embed: the stand-in below.
            }
        }
    }
    if (!use) {
        // The fallback is not caught: if the IPAex file cannot be opened either, the error reaches
        // the caller.
        const Match m = match(mincho(font) ? "IPAexMincho" : "IPAexGothic");
        if (m.file.empty()) throw std::runtime_error("no font to set the texts in");
        use = open(m.file, m.index);
    }
    // An empty name goes straight to the fallback and is cached under the empty key.
    return by_name_.emplace(font, *use).first->second;
}

Fonts::Use Fonts::open(const std::string& file, int index) {
    // Keyed by file and face index, so two names resolving to one face share one Font and one
    // resource number.
    const std::string key = file + '\n' + std::to_string(index);
    const auto it = by_file_.find(key);
    if (it != by_file_.end()) return it->second;
    fonts_.push_back(std::make_unique<Font>(file, index));
    // Numbers run from 1 in opening order and match each font's place in fonts_, which used()
    // returns.
    const Use use{fonts_.back().get(), static_cast<int>(fonts_.size())};
    by_file_.emplace(key, use);
    return use;
}

}  // namespace host::pdf
