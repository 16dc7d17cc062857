#pragma once
// The records of the reference host's drawing and the store that keeps them. A record is
// what the record events deliver (the 58 values of the record block); an entity is a record
// with the host's notes about it.
//
// The store keeps millions of entities in little memory: per entity only the values that
// differ from one entity to the next (its two points, group, creation stamp and text, and
// once any entity has been deleted its deletion step and stamp) in columns, and everything
// else (kind, attributes, text style, the other geometry, the undo and drawing notes) as a
// reference to a shared part kept once for all the entities alike in it. Which field goes
// where is listed once (entity_store.cpp), and the build fails when a field of Record or
// Entity is in neither list. Texts lie in one arena; an entity whose text is its
// predecessor's shares it. Reading an entity puts it together again value for value, so
// whatever goes in comes out exactly (doubles bit for bit): nothing a command sees depends
// on how entities are kept. A million plotted points (3 million entities) take some 50
// bytes each, and deleting them all adds 8 bytes each.
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/drawing/column.h"

namespace host {

// One record as the record events carry it, parameters named as in the events.
struct Record {
    int32_t id = 0, flag = 0, Layer = 0, segment = 0, color = 0, ltype = 0, width = 0, page = 0,
            ndata = 0, group = 0, undo = 0, dimension = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, H = 0, t = 0, r = 0, sdeg = 0, edeg = 0;
    int32_t fillcolor = 0, fillrgb = 0;
    std::string text;
    int16_t style = 0, genten = 0;
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0, Kaiten = 0;
    std::array<double, 5> dbl{};     // dbl01..dbl05: a text's height, width, spacing ...
    std::array<int16_t, 21> ints{};  // int01..int21
    std::string atr01;               // a text's font name

    static constexpr int32_t kPoint = 1, kLine = 2, kCircle = 3, kArc = 4, kText = 5, kSegment = 10,
                             kText2 = 20, kContinuation = 254;
    static constexpr int32_t kSelected = 1, kPackaged = 8;
    // Indices into `ints` of a text's item code and its number of decimals.
    static constexpr size_t kItem = 14, kDecimals = 20;
    // The twelve attribute fields id .. dimension, as the attribute events number them.
    static constexpr int kAttributeCount = 12;

    bool is_text() const { return id == kText || id == kText2; }
    bool selected() const { return (flag & kSelected) != 0; }
    bool packaged() const { return (flag & kPackaged) != 0; }
    // The character height of a text, in paper millimetres.
    double text_height() const { return dbl[0]; }
    // Attribute field i (0 id .. 11 dimension); null for another index.
    int32_t* attribute(int i);
    const int32_t* attribute(int i) const { return const_cast<Record*>(this)->attribute(i); }
};

// An entity of the drawing: the record and what the host noted about it.
struct Entity {
    Record rec;
    int32_t created = 0;       // creation stamp (Drawing::clock when stamped), 0 until stamped
    int32_t undo_step = 0;     // the undo step in force when it was added
    int32_t draws = 0;         // how often it was drawn
    bool deleted = false;      // deleted (kept for undo until the data is packed)
    int32_t deleted_step = 0;  // the undo step in force when it was deleted
    int32_t deleted_at = 0;    // deletion stamp (Drawing::clock), 0 when not stamped
    bool undone = false;       // deleted by taking back the step that added it

    // A primitive the host shows, selects, searches and counts: not deleted and not a
    // continuation slot.
    bool live() const { return !deleted && rec.id != Record::kContinuation; }
};

// The entities of a drawing, the work buffer or the drag data, by position from 0. Entities
// are read as whole copies and written whole; a few fields the hot paths need have cheap
// reads and writes of their own.
class Store {
  public:
    Store() { text_end_.push_back(0); }
    Store(const Store&) = default;
    Store& operator=(const Store&) = default;
    Store(Store&&) noexcept = default;
    Store& operator=(Store&&) noexcept = default;

    size_t size() const { return shared_.size(); }
    bool empty() const { return shared_.empty(); }

    // The entity at a position (less than size()), put together.
    Entity operator[](size_t i) const;
    // The same; std::out_of_range for a position past the end.
    Entity at(size_t i) const;
    Entity back() const { return (*this)[size() - 1]; }

    void push_back(const Entity& e);
    // A new entity of a record, added in an undo step, its notes otherwise clear.
    void push_back(const Record& r, int32_t undo_step);
    void pop_back();
    // Replaces the entity at a position.
    void set(size_t i, const Entity& e);
    // Changes the entity at a position: f gets a copy to change, which is stored back.
    template <class F>
    void update(size_t i, F&& f) {
        Entity e = (*this)[i];
        f(e);
        set(i, e);
    }
    void clear();
    // Drops the entities `drop` accepts; the others keep their order.
    void erase_if(const std::function<bool(const Entity&)>& drop);

    // Cheap reads. The part an entity shares with the entities alike in it: every field but
    // the slot's own below and the deletion step and stamp (those of the shared part are 0
    // or empty).
    const Entity& shared(size_t i) const { return parts_[shared_[i]]; }
    struct Slot {
        double x1, y1, x2, y2;
        int32_t group, created;
        std::string_view text;
    };
    Slot slot(size_t i) const;
    bool live(size_t i) const { return shared(i).live(); }
    // The undo step in force when the entity at i was deleted.
    int32_t deleted_step(size_t i) const {
        return deleted_step_.empty() ? 0 : deleted_step_[i];
    }
    // Cheap writes: a creation stamp; one more drawing (up to INT32_MAX).
    void set_created(size_t i, int32_t stamp) { created_[i] = stamp; }
    void count_draw(size_t i);

    // How many shared parts the entities use (what the store's memory depends on besides
    // the entities' count).
    size_t shared_parts() const { return parts_.size(); }
    // The bytes the store holds, counted from its containers (what the allocator adds to
    // each block aside).
    size_t bytes() const;

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entity;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entity;
        const_iterator() = default;
        const_iterator(const Store* s, size_t i) : s_(s), i_(i) {}
        Entity operator*() const { return (*s_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

      private:
        const Store* s_ = nullptr;
        size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    // The id of one of the parts used last that the record with these notes shares; kNone
    // when none.
    uint32_t recent_part(const Record& r, const Entity& notes) const;
    uint32_t intern(const Entity& e);
    uint32_t text_id(std::string_view text, size_t neighbour);
    std::string_view text_of(uint32_t id) const;
    // Writes the deletion step and stamp of the entity at i (size() for the next one).
    void set_deletion(size_t i, int32_t step, int32_t stamp);

    // The columns, one value per entity.
    Column<double> x1_, y1_, x2_, y2_;
    Column<int32_t> group_, created_;
    Column<uint32_t> text_, shared_;
    // Empty while every entity's deletion step and stamp are 0; then one value per entity.
    Column<int32_t> deleted_step_, deleted_at_;
    // Texts: text id k > 0 is arena_[text_end_[k - 1], text_end_[k]); id 0 the empty text.
    Column<char> arena_;
    Column<uint64_t> text_end_;
    // The shared parts, found again by their fields' bytes; the part one drawing more
    // makes of each (kNone until asked).
    std::vector<Entity> parts_;
    std::unordered_map<std::string, uint32_t> part_index_;
    std::vector<uint32_t> drawn_;
    std::array<uint32_t, 4> recent_{};  // parts used last, compared before the index
    std::string key_;                   // scratch
    Entity new_;                        // scratch of push_back(Record)
};

}  // namespace host
