/*
 * Converts between JSON text and Value trees, and reads files for that purpose. Parsing is event
 * driven: the library calls Builder for each token, and Builder places the value straight into the
 * tree under the container that is open at that moment. Writing recurses through the tree by hand
 * and leaves only keys and scalars to the library. ReadJsonFile chains ReadTextFile and ParseJson
 * and puts the path in front of whichever message results.
 */
#include "engine/core/Json.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sr {

namespace {

// SAX reader straight into Value: no intermediate nlohmann tree.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(Value& root) : m_root(root) {}
    bool null() override { return Put(Value()); }
    bool boolean(bool v) override { return Put(Value(v)); }
    // The library reports negative whole numbers here and the others through number_unsigned.
    bool number_integer(number_integer_t v) override { return Put(Value(int64_t(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        // Beyond int64 a whole number is kept as the nearest double, never wrapped.
        return Put(v > uint64_t(INT64_MAX) ? Value(double(v)) : Value(int64_t(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return Put(Value(double(v))); }
    bool string(string_t& v) override { return Put(Value(std::move(v))); }
    bool binary(binary_t&) override { return Put(Value()); }
    bool start_object(std::size_t) override { return Open(Value::MakeObject()); }
    // Held until the member's value arrives; Slot then moves it into the new member.
    bool key(string_t& k) override {
        m_key = std::move(k);
        return true;
    }
    bool end_object() override { m_stack.pop_back(); return true; }
    bool m_tooDeep = false;
    bool start_array(std::size_t) override { return Open(Value::MakeArray()); }
    bool end_array() override { m_stack.pop_back(); return true; }
    // Returning false stops the parse. The position counts the bytes read so far, so it is one
    // past the offending byte.
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        m_errorPos = pos;
        m_error = ex.what();
        return false;
    }
    std::size_t m_errorPos = 0;
    std::string m_error;

private:
    // Makes room for the next value and returns its address: the root when nothing is open, a new
    // element in an array, or a new member under m_key in an object. Members are appended without
    // a search, so a repeated key yields two members.
    Value* Slot() {
        if (m_stack.empty()) return &m_root;
        Value* top = m_stack.back();
        if (top->IsArray()) {
            top->AsArray().emplace_back();
            return &top->AsArray().back();
        }
        top->AsMembers().push_back({std::move(m_key), Value()});
        return &top->AsMembers().back().value;
    }
    bool Put(Value v) {
        *Slot() = std::move(v);
        return true;
    }
    bool Open(Value v) {
        // Checked before anything is added: with a limit of 128, the 128th nested container opens
        // and the 129th stops the parse. The library makes no parse_error call for this, hence the
        // separate flag.
        if (m_stack.size() >= kMaxJsonDepth) {
            m_tooDeep = true;
            return false;
        }
        Value* s = Slot();
        *s = std::move(v);
        m_stack.push_back(s);
        return true;
    }
    Value& m_root;
    // The open containers, outermost first. The pointers go into vectors that may reallocate, yet
    // stay valid because a parent gains no element until its open child has been popped.
    std::vector<Value*> m_stack;
    std::string m_key;
};

void Position(std::string_view text, size_t pos, int& line, int& col) {
    line = 1;
    col = 1;
    for (size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
    }
}

nlohmann::json ToNlohmann(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Bool: return v.AsBool();
        case Value::Kind::Int: return v.AsInt();
        case Value::Kind::Float: return v.AsDouble();
        case Value::Kind::String: return v.AsString();
        case Value::Kind::Array: {
            nlohmann::json a = nlohmann::json::array();
            for (const Value& e : v.AsArray()) a.push_back(ToNlohmann(e));
            return a;
        }
        case Value::Kind::Object: {
            nlohmann::json o = nlohmann::json::object();
            for (const auto& m : v.AsMembers()) o[m.key] = ToNlohmann(m.value);
            return o;
        }
    }
    // Reached only by a kind outside the enumeration.
    return nullptr;
}

}  // namespace

bool ParseJson(std::string_view text, Value& out, std::string* error) {
    // Clears the old content first, since Builder assigns or appends to what is there.
    out = Value();
    Builder b(out);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &b);
    if (!ok && b.m_tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        // Drops the partly built tree, so a failed parse leaves null in out.
        out = Value();
        return false;
    }
    if (!ok) {
        int line, col;
        // Steps back from the count of bytes read to the offset of the last one; the test keeps an
        // unsigned zero from wrapping around.
        Position(text, b.m_errorPos ? b.m_errorPos - 1 : 0, line, col);
        if (error) *error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + b.m_error;
        out = Value();
    }
    return ok;
}

std::string ToJson(const Value& v, bool pretty) {
    // The library's default object sorts its keys, so handing over a whole object would lose the
    // order of the members.
    if (v.IsObject()) {
        // Keep member order: write objects by hand, leaves through the library.
        std::string s = "{";
        bool first = true;
        for (const auto& m : v.AsMembers()) {
            if (!first) s += pretty ? ",\n" : ",";
            first = false;
            // dump() adds the quotes and escapes the key.
            s += nlohmann::json(m.key).dump();
            s += ":";
            s += ToJson(m.value, pretty);
        }
        return s + "}";
    }
    if (v.IsArray()) {
        std::string s = "[";
        bool first = true;
        for (const Value& e : v.AsArray()) {
            if (!first) s += ",";
            first = false;
            s += ToJson(e, pretty);
        }
        return s + "]";
    }
    // Scalars only by now. The library writes a NaN or infinite number as null.
    return ToNlohmann(v).dump();
}

// Binary mode keeps the bytes as they are, line endings included. An empty file succeeds with
// empty text; out is untouched if the file cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool ReadJsonFile(const std::string& path, Value& out, std::string* error) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    // Parsed with a local message so that the path can go in front of it, and only when the caller
    // wants it.
    std::string e;
    if (!ParseJson(text, out, &e)) {
        if (error) *error = path + ": " + e;
        return false;
    }
    return true;
}

}  // namespace sr
