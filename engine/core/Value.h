#pragma once
// A tree of plain data: what scene and template documents, field captures and JSON texts
// are read into. Members keep their order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace sr {

class Value {
public:
    // Only declared here, because it holds a Value and needs the class complete; std::vector
    // accepts the incomplete type until then.
    struct Member;
    using Array = std::vector<Value>;
    using Members = std::vector<Member>;
    // The order must match the alternatives of m_v, since kind() casts the variant's index
    // straight to this enum.
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };

    // Defined below, once Member is complete (clang checks the variant's types eagerly).
    Value();
    Value(std::nullptr_t);
    Value(bool v);
    Value(int v);
    Value(int64_t v);
    Value(double v);
    Value(float v);
    Value(const char* v);
    Value(std::string v);
    Value(std::string_view v);
    Value(Array v);
    static Value MakeObject();
    static Value MakeArray();

    Kind kind() const { return Kind(m_v.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
    bool IsInt() const { return kind() == Kind::Int; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }
    static const char* KindName(Kind k);

    // True only for a stored true: the integer 1 gives false, although AsInt turns true into 1.
    bool AsBool() const { return IsBool() && std::get<bool>(m_v); }
    double AsDouble() const;
    int64_t AsInt() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Members& AsMembers() const;
    // @warning edit the list it returns before the next lookup by key, not after: a lookup
    // indexes large objects anew and trusts the index until the list is asked for again.
    Members& AsMembers();

    // Objects: lookup by key (nullptr when absent), insert-or-get.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    Value& operator[](std::string_view key);
    void Set(std::string_view key, Value v);
    // Arrays.
    void Push(Value v);
    size_t Size() const;
    const Value& operator[](size_t i) const { return AsArray()[i]; }

    bool operator==(const Value& o) const;

private:
    // Large objects find members by key through this index (first member of a key wins, as in a
    // scan), so building one member by member stays linear. Made by operator[]; a copy starts
    // without one; any mutable access to the members drops it.
    struct KeyIndex {
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
        };
        struct Map {
            std::unordered_map<std::string, size_t, Hash, std::equal_to<>> at;
            size_t covered = 0;  // members [0, covered) are in `at`
        };
        std::unique_ptr<Map> map;
        KeyIndex() = default;
        KeyIndex(const KeyIndex&) {}
        KeyIndex(KeyIndex&&) = default;
        KeyIndex& operator=(const KeyIndex&) {
            map.reset();
            return *this;
        }
        KeyIndex& operator=(KeyIndex&&) = default;
        ~KeyIndex() = default;
    };
    // The member through the index; `answered` false when the index cannot say (none, or stale).
    const Value* Indexed(std::string_view key, bool& answered) const;
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members> m_v;
    KeyIndex m_index;
};

struct Value::Member {
    std::string key;
    Value value;
    // Compares the key, then the value through Value::operator==, so the number rule holds at
    // every depth.
    bool operator==(const Member&) const = default;
};

inline Value::Value() = default;
inline void Value::Set(std::string_view key, Value v) { (*this)[key] = std::move(v); }
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool v) : m_v(v) {}
inline Value::Value(int v) : m_v(int64_t(v)) {}
inline Value::Value(int64_t v) : m_v(v) {}
inline Value::Value(double v) : m_v(v) {}
inline Value::Value(float v) : m_v(double(v)) {}
inline Value::Value(const char* v) : m_v(std::string(v)) {}
inline Value::Value(std::string v) : m_v(std::move(v)) {}
inline Value::Value(std::string_view v) : m_v(std::string(v)) {}
inline Value::Value(Array v) : m_v(std::move(v)) {}
inline Value Value::MakeObject() {
    Value v;
    v.m_v = Members{};
    return v;
}
inline Value Value::MakeArray() {
    Value v;
    v.m_v = Array{};
    return v;
}

}  // namespace sr
