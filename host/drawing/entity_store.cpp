#include "host/drawing/entity_store.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "host/drawing/field_list.h"

namespace host {

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// Every field of a record and of an entity, named once: those the store keeps per entity in
// its columns (the slot), and those it shares among the entities alike in them. A field in
// neither list fails the build below.
using RecordSlot = fields::List<&Record::x1, &Record::y1, &Record::x2, &Record::y2,
                                &Record::group, &Record::text>;
using RecordShared =
    fields::List<&Record::id, &Record::flag, &Record::Layer, &Record::segment, &Record::color,
                 &Record::ltype, &Record::width, &Record::page, &Record::ndata, &Record::undo,
                 &Record::dimension, &Record::H, &Record::t, &Record::r, &Record::sdeg,
                 &Record::edeg, &Record::fillcolor, &Record::fillrgb, &Record::style,
                 &Record::genten, &Record::cx1, &Record::cy1, &Record::cx2, &Record::cy2,
                 &Record::Kaiten, &Record::dbl, &Record::ints, &Record::atr01>;
using EntitySlot = fields::List<&Entity::created, &Entity::deleted_step, &Entity::deleted_at>;
using EntityShared =
    fields::List<&Entity::undo_step, &Entity::draws, &Entity::deleted, &Entity::undone>;
static_assert(fields::names_every_field<Record, RecordSlot, RecordShared>(),
              "a field of Record is missing from the store's lists (or listed twice)");
static_assert(fields::names_every_field<Entity, fields::List<&Entity::rec>, EntitySlot,
                                        EntityShared>(),
              "a field of Entity is missing from the store's lists (or listed twice)");

// A shared field's value, as bytes: a string as its length and its bytes, anything else as
// its bytes (doubles by their bits, so two parts are the same only when every value is).
template <class T>
constexpr size_t fixed_bytes() {
    if constexpr (std::is_same_v<T, std::string>) {
        return sizeof(uint64_t);
    } else {
        static_assert(std::is_trivially_copyable_v<T>);
        return sizeof(T);
    }
}

template <class T>
void put(char*& p, const T& v) {
    if constexpr (std::is_same_v<T, std::string>) {
        const uint64_t n = v.size();
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, v.data(), v.size());
        p += sizeof n + v.size();
    } else {
        std::memcpy(p, &v, sizeof v);
        p += sizeof v;
    }
}

template <class T>
bool same_bytes(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, std::string>) {
        return a == b;
    } else {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
}

// Calls f(a field of e's record) for each shared field of the record, then f(a field of e) for
// each shared field of the entity.
template <class E, class F>
void for_each_shared(E& e, F&& f) {
    RecordShared::for_each([&]<auto m>() { f(e.rec.*m); });
    EntityShared::for_each([&]<auto m>() { f(e.*m); });
}

// The bytes of the shared fields' fixed-size parts.
constexpr size_t kFixedKey = [] {
    size_t n = 0;
    RecordShared::for_each([&]<auto m>() {
        n += fixed_bytes<std::remove_cvref_t<decltype(std::declval<Record&>().*m)>>();
    });
    EntityShared::for_each([&]<auto m>() {
        n += fixed_bytes<std::remove_cvref_t<decltype(std::declval<Entity&>().*m)>>();
    });
    return n;
}();

// The bytes of every field an entity shares with the entities alike in it.
void shared_key(const Entity& e, std::string& key) {
    size_t n = kFixedKey;
    for_each_shared(e, [&](const auto& v) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, std::string>) n += v.size();
    });
    key.resize(n);
    char* p = key.data();
    for_each_shared(e, [&](const auto& v) { put(p, v); });
}

// True when a record with an entity's notes is alike with a shared part in every shared
// field, bit for bit.
bool same_shared(const Record& r, const Entity& notes, const Entity& part) {
    bool same = true;
    RecordShared::for_each([&]<auto m>() { same = same && same_bytes(r.*m, part.rec.*m); });
    EntityShared::for_each([&]<auto m>() { same = same && same_bytes(notes.*m, part.*m); });
    return same;
}

// The shared part of an entity: the entity without the slot's fields.
Entity shared_part(const Entity& e) {
    Entity part = e;
    RecordSlot::for_each([&]<auto m>() { part.rec.*m = {}; });
    EntitySlot::for_each([&]<auto m>() { part.*m = {}; });
    return part;
}

// The heap bytes of a string beyond the string itself.
size_t heap_bytes(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

template <class T>
size_t heap_bytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

}  // namespace

Entity Store::operator[](size_t i) const {
    Entity e = parts_[shared_[i]];
    e.rec.x1 = x1_[i];
    e.rec.y1 = y1_[i];
    e.rec.x2 = x2_[i];
    e.rec.y2 = y2_[i];
    e.rec.group = group_[i];
    e.rec.text = text_of(text_[i]);
    e.created = created_[i];
    if (!deleted_step_.empty()) {
        e.deleted_step = deleted_step_[i];
        e.deleted_at = deleted_at_[i];
    }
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
    return std::string_view(arena_.data() + start, text_end_[id] - start);
}

// The id of a text: the entity at `neighbour`'s own when it is the same (an entity that
// carries its predecessor's text), else a new one in the arena.
uint32_t Store::text_id(std::string_view text, size_t neighbour) {
    if (text.empty()) return 0;
    if (neighbour < size() && text_of(text_[neighbour]) == text) return text_[neighbour];
    arena_.append(text.data(), text.size());
    text_end_.push_back(arena_.size());
    return static_cast<uint32_t>(text_end_.size() - 1);
}

uint32_t Store::recent_part(const Record& r, const Entity& notes) const {
    for (uint32_t id : recent_) {
        if (id < parts_.size() && same_shared(r, notes, parts_[id])) return id;
    }
    return kNone;
}

uint32_t Store::intern(const Entity& e) {
    if (const uint32_t id = recent_part(e.rec, e); id != kNone) return id;
    shared_key(e, key_);
    auto [it, added] = part_index_.try_emplace(key_, static_cast<uint32_t>(parts_.size()));
    if (added) {
        parts_.push_back(shared_part(e));
        drawn_.push_back(kNone);
    }
    // The oldest of the recent parts makes room.
    std::move(recent_.begin() + 1, recent_.end(), recent_.begin());
    recent_.back() = it->second;
    return it->second;
}

void Store::set_deletion(size_t i, int32_t step, int32_t stamp) {
    if (deleted_step_.empty()) {
        if (step == 0 && stamp == 0) return;
        deleted_step_.resize(size());
        deleted_at_.resize(size());
    }
    if (i == deleted_step_.size()) {
        deleted_step_.push_back(step);
        deleted_at_.push_back(stamp);
    } else {
        deleted_step_[i] = step;
        deleted_at_[i] = stamp;
    }
}

void Store::push_back(const Entity& e) {
    const uint32_t text = text_id(e.rec.text, size() - 1);
    const uint32_t part = intern(e);
    set_deletion(size(), e.deleted_step, e.deleted_at);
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
    // The slot's fields go straight into the columns. The record is compared with the parts
    // used last as it is; only when none is alike do its shared fields go through the
    // scratch entity (whose slot's stay clear) to be found or added.
    new_.undo_step = undo_step;
    const uint32_t text = text_id(r.text, size() - 1);
    uint32_t part = recent_part(r, new_);
    if (part == kNone) {
        RecordShared::for_each([&]<auto m>() { new_.rec.*m = r.*m; });
        part = intern(new_);
    }
    set_deletion(size(), 0, 0);
    x1_.push_back(r.x1);
    y1_.push_back(r.y1);
    x2_.push_back(r.x2);
    y2_.push_back(r.y2);
    group_.push_back(r.group);
    created_.push_back(0);
    text_.push_back(text);
    shared_.push_back(part);
}

void Store::pop_back() {
    for (auto* column : {&x1_, &y1_, &x2_, &y2_})
        column->pop_back();
    for (auto* column : {&group_, &created_})
        column->pop_back();
    text_.pop_back();
    shared_.pop_back();
    if (!deleted_step_.empty()) {
        deleted_step_.pop_back();
        deleted_at_.pop_back();
    }
}

void Store::set(size_t i, const Entity& e) {
    if (text_of(text_[i]) != e.rec.text) text_[i] = text_id(e.rec.text, i == 0 ? size() : i - 1);
    shared_[i] = intern(e);
    set_deletion(i, e.deleted_step, e.deleted_at);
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

size_t Store::bytes() const {
    size_t n = sizeof(*this);
    for (const auto* column : {&x1_, &y1_, &x2_, &y2_})
        n += heap_bytes(*column);
    for (const auto* column : {&group_, &created_, &deleted_step_, &deleted_at_})
        n += heap_bytes(*column);
    n += heap_bytes(text_) + heap_bytes(shared_) + heap_bytes(text_end_) + heap_bytes(drawn_);
    n += heap_bytes(arena_);
    n += heap_bytes(parts_);
    for (const Entity& p : parts_)
        n += heap_bytes(p.rec.text) + heap_bytes(p.rec.atr01);
    // The index: its buckets, and per part a node holding the key, the id, the next node
    // and the key's hash.
    n += part_index_.bucket_count() * sizeof(void*);
    for (const auto& [key, id] : part_index_)
        n += sizeof(std::pair<const std::string, uint32_t>) + 2 * sizeof(void*) + heap_bytes(key);
    return n;
}

}  // namespace host
