#include "host/drawing/entity_store.h"

#include <climits>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// Copies a value's bytes to p and moves p past them.
template <class T>
void put(char*& p, const T& v) {
    std::memcpy(p, &v, sizeof(T));
    p += sizeof(T);
}

static_assert(sizeof(Record::dbl) == 5 * sizeof(double) &&
              sizeof(Record::ints) == 21 * sizeof(int16_t));

// The bytes of the fixed-size fields of a shared part.
constexpr size_t kFixedKey =
    17 * sizeof(int32_t) + 15 * sizeof(double) + 23 * sizeof(int16_t) + 1 + sizeof(uint64_t);

// The bytes of every field an entity shares with the entities alike in it: doubles by
// their bits, so that two parts are the same only when every value is.
void shared_key(const Entity& e, std::string& key) {
    const Record& r = e.rec;
    key.resize(kFixedKey + r.atr01.size());
    char* p = key.data();
    for (int32_t v :
         {r.id, r.flag, r.Layer, r.segment, r.color, r.ltype, r.width, r.page, r.ndata, r.undo,
          r.dimension, r.fillcolor, r.fillrgb, e.undo_step, e.draws, e.deleted_step, e.deleted_at})
        put(p, v);
    for (double v : {r.H, r.t, r.r, r.sdeg, r.edeg, r.cx1, r.cy1, r.cx2, r.cy2, r.Kaiten})
        put(p, v);
    put(p, r.dbl);
    put(p, r.ints);
    put(p, r.style);
    put(p, r.genten);
    put(p, static_cast<uint8_t>(e.deleted | (e.undone << 1)));
    put(p, static_cast<uint64_t>(r.atr01.size()));
    std::memcpy(p, r.atr01.data(), r.atr01.size());
}

// The shared part of an entity: the entity without the slot's fields.
Entity shared_part(const Entity& e) {
    Entity part = e;
    part.rec.x1 = part.rec.y1 = part.rec.x2 = part.rec.y2 = 0;
    part.rec.group = 0;
    part.created = 0;
    part.rec.text.clear();
    return part;
}

}  // namespace

Store::Store(const Store& other)
    : x1_(other.x1_),
      y1_(other.y1_),
      x2_(other.x2_),
      y2_(other.y2_),
      group_(other.group_),
      created_(other.created_),
      text_(other.text_),
      shared_(other.shared_),
      arena_(other.arena_),
      text_end_(other.text_end_),
      parts_(other.parts_),
      part_index_(other.part_index_),
      drawn_(other.drawn_),
      recent_(other.recent_) {
    // The keys are the copied index's own.
    part_key_.resize(parts_.size());
    for (const auto& [key, id] : part_index_)
        part_key_[id] = &key;
}

Store& Store::operator=(const Store& other) {
    if (this != &other) *this = Store(other);
    return *this;
}

Entity Store::operator[](size_t i) const {
    Entity e = parts_[shared_[i]];
    e.rec.x1 = x1_[i];
    e.rec.y1 = y1_[i];
    e.rec.x2 = x2_[i];
    e.rec.y2 = y2_[i];
    e.rec.group = group_[i];
    e.created = created_[i];
    e.rec.text = text_of(text_[i]);
    return e;
}

Entity Store::at(size_t i) const {
    if (i >= size()) throw std::out_of_range("no entity at " + std::to_string(i));
    return (*this)[i];
}

Store::Slot Store::slot(size_t i) const {
    return {x1_[i], y1_[i], x2_[i], y2_[i], group_[i], created_[i], text_of(text_[i])};
}

std::string_view Store::text_of(uint32_t id) const {
    if (id == 0) return {};
    const uint64_t start = text_end_[id - 1];
    return std::string_view(arena_).substr(start, text_end_[id] - start);
}

// The id of a text: the entity at `neighbour`'s own when it is the same (an entity that
// carries its predecessor's text), else a new one in the arena.
uint32_t Store::text_id(std::string_view text, size_t neighbour) {
    if (text.empty()) return 0;
    if (neighbour < size() && text_of(text_[neighbour]) == text) return text_[neighbour];
    arena_ += text;
    text_end_.push_back(arena_.size());
    return static_cast<uint32_t>(text_end_.size() - 1);
}

uint32_t Store::intern(const Entity& e) {
    shared_key(e, key_);
    for (uint32_t id : recent_) {
        if (id < parts_.size() && *part_key_[id] == key_) return id;
    }
    auto [it, added] = part_index_.try_emplace(key_, static_cast<uint32_t>(parts_.size()));
    if (added) {
        parts_.push_back(shared_part(e));
        part_key_.push_back(&it->first);
        drawn_.push_back(kNone);
    }
    // The oldest of the recent parts makes room.
    std::move(recent_.begin() + 1, recent_.end(), recent_.begin());
    recent_.back() = it->second;
    return it->second;
}

void Store::push_back(const Entity& e) {
    const uint32_t text = text_id(e.rec.text, size() - 1);
    const uint32_t part = intern(e);
    x1_.push_back(e.rec.x1);
    y1_.push_back(e.rec.y1);
    x2_.push_back(e.rec.x2);
    y2_.push_back(e.rec.y2);
    group_.push_back(e.rec.group);
    created_.push_back(e.created);
    text_.push_back(text);
    shared_.push_back(part);
}

void Store::push_back(const Record& r, int32_t undo_step) {
    // Assigned, the scratch entity's strings keep their room from one record to the next.
    new_.rec = r;
    new_.undo_step = undo_step;
    push_back(new_);
}

void Store::pop_back() {
    for (auto* column : {&x1_, &y1_, &x2_, &y2_})
        column->pop_back();
    group_.pop_back();
    created_.pop_back();
    text_.pop_back();
    shared_.pop_back();
}

void Store::set(size_t i, const Entity& e) {
    if (text_of(text_[i]) != e.rec.text) text_[i] = text_id(e.rec.text, i == 0 ? size() : i - 1);
    shared_[i] = intern(e);
    x1_[i] = e.rec.x1;
    y1_[i] = e.rec.y1;
    x2_[i] = e.rec.x2;
    y2_[i] = e.rec.y2;
    group_[i] = e.rec.group;
    created_[i] = e.created;
}

void Store::count_draw(size_t i) {
    const uint32_t part = shared_[i];
    if (drawn_[part] == kNone) {
        Entity next = parts_[part];
        if (next.draws < INT32_MAX) ++next.draws;
        const uint32_t id = intern(next);
        drawn_[part] = id;
    }
    shared_[i] = drawn_[part];
}

void Store::clear() {
    *this = Store();
}

void Store::erase_if(const std::function<bool(const Entity&)>& drop) {
    Store kept;
    for (size_t i = 0; i < size(); ++i) {
        Entity e = (*this)[i];
        if (!drop(e)) kept.push_back(e);
    }
    *this = std::move(kept);
}

}  // namespace host
