/*
 * Reads and edits a tree of variant values. Const readers of the wrong kind answer with zero or a
 * shared empty container, while mutable access turns the value into the kind asked for. Members
 * live in an ordered list; operator[] adds a hash index once an object is large, and Find uses
 * that index when it still matches the list, or else scans.
 */
#include "engine/core/Value.h"

#include <cstdint>

namespace sr {

// Returned by reference when the kind does not match, so they must outlive the call.
static const std::string kEmptyString;
static const Value::Array kEmptyArray;
static const Value::Members kEmptyMembers;

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "boolean";
        case Kind::Int: return "integer";
        case Kind::Float: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "?";
}

// Booleans count as 1 and 0; strings are not parsed and give 0.
double Value::AsDouble() const {
    if (auto* i = std::get_if<int64_t>(&m_v)) return double(*i);
    if (auto* d = std::get_if<double>(&m_v)) return *d;
    if (auto* b = std::get_if<bool>(&m_v)) return *b ? 1 : 0;
    return 0;
}

int64_t Value::AsInt() const {
    if (auto* i = std::get_if<int64_t>(&m_v)) return *i;
    if (auto* d = std::get_if<double>(&m_v)) {
        // Saturates: converting an out-of-range double is undefined behaviour.
        if (!(*d == *d)) return 0;
        // Just under 2^63 (about 9.223e18), so the cast below stays in range. It drops the
        // fraction: -2.7 gives -2.
        if (*d >= 9.2e18) return INT64_MAX;
        if (*d <= -9.2e18) return INT64_MIN;
        return int64_t(*d);
    }
    if (auto* b = std::get_if<bool>(&m_v)) return *b ? 1 : 0;
    return 0;
}

const std::string& Value::AsString() const {
    auto* s = std::get_if<std::string>(&m_v);
    return s ? *s : kEmptyString;
}

const Value::Array& Value::AsArray() const {
    auto* a = std::get_if<Array>(&m_v);
    return a ? *a : kEmptyArray;
}

// Any other kind is discarded and replaced by an empty array. The index goes too, since it
// described members that may no longer exist.
Value::Array& Value::AsArray() {
    m_index.map.reset();
    if (!IsArray()) m_v = Array{};
    return std::get<Array>(m_v);
}

const Value::Members& Value::AsMembers() const {
    auto* m = std::get_if<Members>(&m_v);
    return m ? *m : kEmptyMembers;
}

Value::Members& Value::AsMembers() {
    m_index.map.reset();  // the caller may change keys or order
    if (!IsObject()) m_v = Members{};
    return std::get<Members>(m_v);
}

namespace {
// Below this a scan is as quick as a hash and costs no memory.
constexpr size_t kIndexFrom = 16;
}  // namespace

// Null means "absent" only when `answered` is true; otherwise the caller has to look for itself.
// Comparing `covered` with the size catches members added or removed since the index was made.
const Value* Value::Indexed(std::string_view key, bool& answered) const {
    const auto& m = std::get<Members>(m_v);
    const KeyIndex::Map* index = m_index.map.get();
    answered = index && index->covered == m.size();
    if (!answered) return nullptr;
    auto it = index->at.find(key);
    if (it == index->at.end()) return nullptr;
    if (it->second < m.size() && m[it->second].key == key) return &m[it->second].value;
    answered = false;  // members changed behind the index's back: scan
    return nullptr;
}

// Never builds the index, so an object without one is scanned whatever its size.
const Value* Value::Find(std::string_view key) const {
    auto* m = std::get_if<Members>(&m_v);
    if (!m) return nullptr;
    bool answered;
    if (const Value* v = Indexed(key, answered); answered) return v;
    for (const Member& e : *m)
        if (e.key == key) return &e.value;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Value*>(this)->Find(key));
}

// Replaces a value of another kind with an empty object. The reference holds until the member list
// next grows, as a new key may move the members.
Value& Value::operator[](std::string_view key) {
    if (!IsObject()) {
        m_v = Members{};
        m_index.map.reset();
    }
    Members& m = std::get<Members>(m_v);
    // With 16 members, a lookup first builds the index over those 16; if the key is new it is then
    // appended and `covered` becomes 17, so the next lookup can trust the index without a rebuild.
    if (m.size() < kIndexFrom) {
        for (Member& e : m)
            if (e.key == key) return e.value;
        m.push_back({std::string(key), Value()});
        return m.back().value;
    }
    bool answered;
    if (const Value* v = Indexed(key, answered); answered) {
        if (v) return *const_cast<Value*>(v);
    } else {
        // First use, or the members grew or changed since: index them all again.
        m_index.map = std::make_unique<KeyIndex::Map>();
        // try_emplace keeps the first position of a repeated key, the one a scan would find.
        for (size_t i = 0; i < m.size(); ++i) m_index.map->at.try_emplace(m[i].key, i);
        m_index.map->covered = m.size();
        if (auto it = m_index.map->at.find(key); it != m_index.map->at.end()) return m[it->second].value;
    }
    m.push_back({std::string(key), Value()});
    // The map exists on both paths here: it either answered above or was just made.
    m_index.map->at.try_emplace(m.back().key, m.size() - 1);
    m_index.map->covered = m.size();
    return m.back().value;
}

void Value::Push(Value v) { AsArray().push_back(std::move(v)); }

// A string has size 0 here, like the other kinds that hold no elements.
size_t Value::Size() const {
    if (auto* a = std::get_if<Array>(&m_v)) return a->size();
    if (auto* m = std::get_if<Members>(&m_v)) return m->size();
    return 0;
}

// Integer 1 equals float 1.0, also inside arrays and objects, whose elements compare through this
// operator. Objects with the same members in another order are unequal.
bool Value::operator==(const Value& o) const {
    if (IsNumber() && o.IsNumber()) return AsDouble() == o.AsDouble();
    return m_v == o.m_v;
}

}  // namespace sr
