#pragma once
// The fonts of a print. A text is set in its font when the system has it (fontconfig names
// the family) with TrueType outlines, else in IPAex Mincho (for a Mincho font) or IPAex
// Gothic, which hold Japanese. Each font is opened once per print: a character's glyph and
// advance are looked up once and kept, so a text costs a table look-up per character. A
// character the font lacks is drawn as a stand-in the font has, where there is one (⌀ as
// Ø), else as the font's missing glyph. The glyphs used are embedded as a subset of the
// font (its glyph numbers kept, the outlines of the glyphs not used left out), with their
// widths and the characters they stand for, so the PDF's text can be searched and copied.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host::pdf {

class Objects;

class Font {
  public:
    // Opens face `index` of a font file; std::runtime_error naming the file when it cannot
    // be read or holds no TrueType outlines.
    Font(const std::string& file, int index);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Appends the glyph numbers of a UTF-8 text (two bytes each, high byte first) to
    // `codes` and returns its advance in ems; bytes that are not UTF-8 count as U+FFFD.
    double encode(std::string_view text, std::string& codes);

    // Writes the font's objects (the composite font, its glyph font and descriptor, the
    // subset and the character map) as object `font` and the next free numbers.
    void write(Objects& pdf, int font) const;

    const std::string& name() const { return name_; }

  private:
    struct Entry {
        uint16_t glyph = 0;
        bool known = false;
    };
    uint16_t glyph_of(char32_t c);
    double advance(uint16_t glyph);
    std::string subset() const;

    struct Face;
    std::unique_ptr<Face> face_;
    std::string name_;        // PostScript name
    int units_ = 1000;        // per em
    std::vector<Entry> bmp_;  // glyph of each character of the basic plane, looked up once
    std::map<char32_t, uint16_t> astral_;
    std::vector<int32_t> advances_;  // in font units; -1 not looked up yet
    std::vector<char32_t> used_;     // per glyph: the character it stands for; 0 unused
};

// The fonts of one print by the names texts carry.
class Fonts {
  public:
    Fonts();
    ~Fonts();
    // The font a text of this font name is set in, and its resource number (F1, F2, ...).
    struct Use {
        Font* font;
        int number;
    };
    Use font(std::string_view name);
    // Every font used, in resource-number order.
    const std::vector<std::unique_ptr<Font>>& used() const { return fonts_; }

  private:
    Use open(const std::string& file, int index);
    std::map<std::string, Use, std::less<>> by_name_;
    std::map<std::string, Use> by_file_;
    std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace host::pdf
