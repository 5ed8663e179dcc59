// Field values to and from Value trees: the readers and writers behind documents,
// template copies, --set overrides and --watch.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cxxabi.h>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

namespace sr {

namespace {
// A finite double a float can hold (floats overflow to infinity above FLT_MAX).
bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= double(FLT_MAX); }
}  // namespace

// The first item with the value wins when several share it. An empty view means no item has it,
// and callers then fall back to the number.
std::string_view EnumName(std::span<const EnumItem> items, int32_t value) {
    for (const EnumItem& i : items)
        if (i.value == value) return i.name;
    return {};
}

bool detail::IsEntity(Object* o) { return dynamic_cast<Entity*>(o) != nullptr; }

// Turns a typeid name into one fit for a message: "N2sr6EntityE" becomes "sr::Entity", then
// "Entity". A name that cannot be demangled is used as it came. The demangler allocates its result
// with malloc, hence std::free as the deleter.
static std::string Demangle(std::string_view mangled) {
    int status = 0;
    std::string m(mangled);
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(m.c_str(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && out ? out.get() : m;
    if (s.starts_with("sr::")) s.erase(0, 4);
    return s;
}

// ---------------- reading ----------------

ValueReader::ValueReader(const Value* object, std::string where, RefResolver* resolver, int* errors)
    : m_obj(object), m_where(std::move(where)), m_resolver(resolver), m_errors(errors) {}

// A reader for one bare value, such as a list element. It has no object, so it answers to the
// empty name alone and ReportUnknown has nothing to check.
ValueReader ValueReader::Single(const Value* v, std::string where, RefResolver* resolver, int* errors) {
    ValueReader r(nullptr, std::move(where), resolver, errors);
    r.m_single = v;
    return r;
}

// The typed readers fetch their value here, and a null result tells them to leave the field as it
// is. That is how data naming only some fields changes only those.
const Value* ValueReader::Get(std::string_view name, int flags) {
    if (name.empty()) return m_single;
    if (!m_obj) return nullptr;
    const Value* v = m_obj->Find(name);
    // Marked as seen before the state test below, so a refused state field is reported once and
    // not a second time as unknown.
    if (v) m_seen.push_back(name);  // names come from Reflect: string literals
    if (v && (flags & Fields::kState)) {
        Error(name, "is run-time state and cannot be set from data");
        return nullptr;
    }
    return v;
}

// Counts the error, then either stores or logs it. With m_problem set nothing is logged and only
// the first message is kept, though the count still rises for later ones.
void ValueReader::Error(std::string_view name, const std::string& what) {
    if (m_errors) ++*m_errors;
    std::string field = name.empty() ? std::string("element") : "field '" + std::string(name) + "'";
    if (m_problem) {
        if (m_problem->empty()) *m_problem = field + " " + what;
        return;
    }
    Log::Error(m_where + ": " + field + " " + what);
}

void ValueReader::WrongType(std::string_view name, const Value& v, const char* expected) {
    Error(name, std::string("expects ") + expected + ", got " + Value::KindName(v.kind()));
}

void ValueReader::Bool(std::string_view name, bool& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (v->IsBool()) out = v->AsBool();
    else WrongType(name, *v, "a boolean");
}

void ValueReader::Int(std::string_view name, int32_t& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    // A whole number written as a decimal passes: 3.0 is read as 3, while 3.5 is a wrong type.
    if (!v->IsInt() && !(v->IsNumber() && std::isfinite(v->AsDouble()) && v->AsDouble() == std::trunc(v->AsDouble()))) {
        WrongType(name, *v, "an integer");
        return;
    }
    // The double form is tested first, so AsInt is asked only once the value is known to be near
    // the 32-bit range. 3000000000 is refused here and the field keeps its old value.
    if (v->AsDouble() < double(INT32_MIN) || v->AsDouble() > double(INT32_MAX) ||
        v->AsInt() < INT32_MIN || v->AsInt() > INT32_MAX) {
        Error(name, "is out of range for a 32-bit integer (" + std::to_string(v->AsDouble()) + "); it keeps " +
                        std::to_string(out));
        return;
    }
    out = int32_t(v->AsInt());
}

void ValueReader::Float(std::string_view name, float& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (!v->IsNumber()) {
        WrongType(name, *v, "a number");
        return;
    }
    // Must come before the narrowing: 1e39 is a finite double but lies above FLT_MAX, about
    // 3.4e38.
    if (!FitsFloat(v->AsDouble())) {
        Error(name, "is out of range for a number field; it keeps " + std::to_string(out));
        return;
    }
    out = float(v->AsDouble());
}

void ValueReader::Double(std::string_view name, double& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (v->IsNumber()) out = v->AsDouble();
    else WrongType(name, *v, "a number");
}

void ValueReader::String(std::string_view name, std::string& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (v->IsString()) out = v->AsString();
    else WrongType(name, *v, "a string");
}

// Fills out from the front, so out needs room for max floats, and entries past the array's end
// keep what the caller put there. A failure can leave out partly written; callers therefore pass a
// local copy and store it only on true.
bool ValueReader::Numbers(std::string_view name, const Value& v, float* out, size_t min, size_t max) {
    if (!v.IsArray() || v.Size() < min || v.Size() > max) {
        Error(name, "expects an array of " + std::to_string(min) + (min == max ? "" : " to " + std::to_string(max)) +
                        " numbers");
        return false;
    }
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!v[i].IsNumber()) {
            Error(name, "expects numbers in its array");
            return false;
        }
        if (!FitsFloat(v[i].AsDouble())) {
            Error(name, "has a number out of range in its array");
            return false;
        }
        out[i] = float(v[i].AsDouble());
    }
    return true;
}

void ValueReader::Vector2(std::string_view name, Vec2& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    // The third slot lets a three-number array be read into a 2D field: [1, 2, 3] gives (1, 2),
    // though the dropped number must still be valid.
    float f[3] = {out.x, out.y, 0};
    if (Numbers(name, *v, f, 2, 3)) out = {f[0], f[1]};
}

void ValueReader::Vector3(std::string_view name, Vec3& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    // Starting from the current value makes z optional: [5, 6] read into (1, 2, 7) gives (5, 6,
    // 7).
    float f[3] = {out.x, out.y, out.z};
    if (Numbers(name, *v, f, 2, 3)) out = {f[0], f[1], f[2]};
}

void ValueReader::Colour(std::string_view name, Color& out, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (v->IsString()) {  // "#rrggbb" or "#rrggbbaa"
        const std::string& s = v->AsString();
        unsigned r, g, b, a = 255;
        // The length is checked as well as the count because sscanf would accept shorter groups
        // and ignore trailing text. "#ff8000" scans as 255, 128, 0 and gives about (1, 0.502, 0)
        // with alpha 1, from the default of 255.
        if ((s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
            (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4)) {
            out = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        } else {
            Error(name, "expects a colour \"#rrggbb\" or [r, g, b, a], got \"" + s + "\"");
        }
        return;
    }
    // Alpha starts at 1, not at the field's present alpha, so a three-number colour comes out
    // opaque.
    float f[4] = {out.r, out.g, out.b, 1};
    if (Numbers(name, *v, f, 3, 4)) out = {f[0], f[1], f[2], f[3]};
}

void ValueReader::Enum(std::string_view name, int32_t& out, std::span<const EnumItem> items, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (v->IsString()) {
        for (const EnumItem& i : items)
            if (i.name == v->AsString()) {
                out = i.value;
                return;
            }
        Error(name, "has no value named \"" + v->AsString() + "\"");
    } else if (v->IsInt()) {
        // A number within 32 bits is taken even if no item has that value, which lets the numbers
        // ValueWriter::Enum writes for unnamed values be read back.
        if (v->AsInt() < INT32_MIN || v->AsInt() > INT32_MAX) {
            Error(name, "is out of range for an enumeration (" + std::to_string(v->AsInt()) + ")");
            return;
        }
        out = int32_t(v->AsInt());
    } else {
        WrongType(name, *v, "a name or number");
    }
}

void ValueReader::Reference(std::string_view name, RefField r, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (v->IsNull()) {
        r.id = {};
        return;
    }
    if (!v->IsObject()) {
        WrongType(name, *v, "a reference {\"ref\": id}");
        return;
    }
    // When problems are being collected, checking stops at the shape of the reference: nothing is
    // resolved and the field is left unchanged.
    if (m_problem) return;
    std::string problem;
    Object* target = m_resolver ? m_resolver->Resolve(*v, r, problem) : nullptr;
    if (!target) {
        // The wanted type is added only when the resolver gave a reason; with no resolver, or no
        // reason from it, the message is just "refers to nothing".
        Error(name, problem.empty() ? "refers to nothing" : problem + " (wanted " + Demangle(r.typeName) + ")");
        return;
    }
    r.id = target->Id();
}

void ValueReader::List(std::string_view name, ListField& l, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (!v->IsArray()) {
        WrongType(name, *v, "an array");
        return;
    }
    // The list takes the data's length before its elements are read, so an element that is then
    // refused stays as Resize left it.
    l.Resize(v->Size());
    for (size_t i = 0; i < v->Size(); ++i) {
        // Each element gets its own reader, with its place in the path: a bad second entry of
        // "stops" is reported under "field 'stops'[1]" as "element expects a number".
        ValueReader e = Single(&(*v)[i], m_where + ": field '" + std::string(name) + "'[" + std::to_string(i) + "]",
                               m_resolver, m_errors);
        // Shared with the nested reader, as the error counter is, so a problem at any depth lands
        // in the same string.
        e.m_problem = m_problem;
        l.Element(i, e, flags & ~Fields::kState);
    }
}

void ValueReader::Struct(std::string_view name, StructField& s, int flags) {
    const Value* v = Get(name, flags);
    if (!v) return;
    if (!v->IsObject()) {
        WrongType(name, *v, "an object");
        return;
    }
    // A nameless struct is a list element, whose m_where already holds the list's name and index,
    // so nothing is added to it.
    ValueReader sub(v, name.empty() ? m_where : m_where + ": field '" + std::string(name) + "'", m_resolver, m_errors);
    sub.m_problem = m_problem;
    // Visits the struct in place, so members absent from the data keep their values. The
    // sub-reader tracks the keys seen at its own level, which the check after it relies on.
    s.Visit(sub);
    sub.ReportUnknown({});
}

// Call it only after the fields have been visited: a key counts as known if Get was asked for it,
// so calling earlier would report good fields. Keys in allowed pass without having been read.
void ValueReader::ReportUnknown(std::initializer_list<std::string_view> allowed) {
    if (!m_obj) return;
    for (const auto& m : m_obj->AsMembers()) {
        bool ok = std::find(m_seen.begin(), m_seen.end(), m.key) != m_seen.end();
        for (std::string_view a : allowed) ok = ok || m.key == a;
        if (!ok) {
            if (m_errors) ++*m_errors;
            if (m_problem) {
                if (m_problem->empty()) *m_problem = "unknown field '" + m.key + "'";
                continue;
            }
            Log::Error(m_where + ": unknown field '" + m.key + "'");
        }
    }
}

// ---------------- writing ----------------

Value* ValueWriter::Slot(std::string_view name, int flags) {
    // State that is not wanted goes to m_discard, so the writers can assign through the result
    // without a test. An empty name selects m_single, the value of a list element.
    if ((flags & Fields::kState) && !m_withState) return &m_discard;
    if (name.empty()) return &m_single;
    return &m_out[name];
}

void ValueWriter::Bool(std::string_view n, bool& v, int flags) { *Slot(n, flags) = v; }
void ValueWriter::Int(std::string_view n, int32_t& v, int flags) { *Slot(n, flags) = int64_t(v); }
// Widening a float to a double is exact, so a finite value reads back as the same float.
void ValueWriter::Float(std::string_view n, float& v, int flags) { *Slot(n, flags) = double(v); }
void ValueWriter::Double(std::string_view n, double& v, int flags) { *Slot(n, flags) = v; }
void ValueWriter::String(std::string_view n, std::string& v, int flags) { *Slot(n, flags) = v; }
void ValueWriter::Vector2(std::string_view n, Vec2& v, int flags) { *Slot(n, flags) = Value::Array{double(v.x), double(v.y)}; }
void ValueWriter::Vector3(std::string_view n, Vec3& v, int flags) {
    *Slot(n, flags) = Value::Array{double(v.x), double(v.y), double(v.z)};
}
void ValueWriter::Colour(std::string_view n, Color& v, int flags) {
    *Slot(n, flags) = Value::Array{double(v.r), double(v.g), double(v.b), double(v.a)};
}
void ValueWriter::Enum(std::string_view n, int32_t& v, std::span<const EnumItem> items, int flags) {
    std::string_view name = EnumName(items, v);
    if (name.empty()) *Slot(n, flags) = int64_t(v);
    else *Slot(n, flags) = name;
}
// An id whose object is gone resolves to null and is written as a null value, which the reader
// turns back into an empty reference.
void ValueWriter::Reference(std::string_view n, RefField r, int flags) {
    Object* o = Object::Resolve(r.id);
    *Slot(n, flags) = o ? (m_refs ? m_refs->Describe(*o) : ExternalRef(*o)) : Value();
}
void ValueWriter::List(std::string_view n, ListField& l, int flags) {
    Value arr = Value::MakeArray();
    // A fresh writer per element keeps them apart: the element writes under the empty name, and
    // its value is then moved out of m_single into the array.
    for (size_t i = 0; i < l.Size(); ++i) {
        ValueWriter e(m_refs, m_withState);
        l.Element(i, e, flags);
        arr.Push(std::move(e.m_single));
    }
    *Slot(n, flags) = std::move(arr);
}
void ValueWriter::Struct(std::string_view n, StructField& s, int flags) {
    ValueWriter sub(m_refs, m_withState);
    s.Visit(sub);
    *Slot(n, flags) = std::move(sub.m_out);
}

// Names a live object by its id, so index 12 with generation 3 gives {"object": [12, 3]}, the form
// ExternalResolver::Resolve reads. It means something only while that object exists.
Value ValueWriter::ExternalRef(Object& o) {
    Value v = Value::MakeObject();
    v["object"] = Value::Array{int64_t(o.Id().index), int64_t(o.Id().generation)};
    return v;
}

// Takes the fields without run-time state. With no describer given, references are written by
// ExternalRef, so ApplyFields can resolve them again while their targets live.
Value CaptureFields(Component& c) {
    ValueWriter w(nullptr, false);
    c.Reflect(w);
    return w.result();
}

// Bad fields are logged and counted while the others still take effect, so a non-zero result means
// the data was applied in part. "type" and "enabled" may be present but are not reported when
// Reflect does not ask for them.
int ApplyFields(Component& c, const Value& fields, const std::string& where) {
    int errors = 0;
    ExternalResolver resolver;
    ValueReader r(&fields, where, &resolver, &errors);
    c.Reflect(r);
    r.ReportUnknown({"type", "enabled"});
    return errors;
}

Object* ExternalResolver::Resolve(const Value& v, RefField& r, std::string& problem) {
    if (const Value* o = v.Find("object"); o && o->IsArray() && o->Size() == 2) {
        const Value& index = (*o)[0];
        const Value& generation = (*o)[1];
        // Tested before the casts below, since narrowing would wrap: 4294967296 would become 0 and
        // could name a different object.
        auto fits = [](const Value& n) { return n.IsInt() && n.AsInt() >= 0 && n.AsInt() <= int64_t(UINT32_MAX); };
        if (!fits(index) || !fits(generation)) {
            problem = "refers to an object by numbers out of range";
            return nullptr;
        }
        Object* target = Object::Resolve({uint32_t(index.AsInt()), uint32_t(generation.AsInt())});
        if (!target) problem = "refers to an object that no longer exists";
        else if (!r.accepts(target)) {
            problem = "refers to an object of another type";
            return nullptr;
        }
        return target;
    }
    problem = "refers to something outside this document";
    return nullptr;
}

// --watch and the inspector: one field as text.
namespace {
// A visitor that turns the one field named by want into text. It ignores the flags, so run-time
// state can be shown too, and it does not enter structs or lists, so their inner fields cannot be
// reached by name.
class FieldText final : public Fields {
public:
    std::string_view want;
    std::string text;
    bool found = false;
    explicit FieldText(std::string_view w) : want(w) {}
    // Claims the field for the caller, once: after a match, later fields of the same name are
    // passed over.
    bool Hit(std::string_view n) {
        if (found || n != want) return false;
        found = true;
        return true;
    }
    static std::string Num(double d) {
        char b[32];
        // Four significant digits, not four decimals: 0.333333 gives "0.3333" and 123456 gives
        // "1.235e+05".
        std::snprintf(b, sizeof b, "%.4g", d);
        return b;
    }
    void Bool(std::string_view n, bool& v, int) override { if (Hit(n)) text = v ? "true" : "false"; }
    void Int(std::string_view n, int32_t& v, int) override { if (Hit(n)) text = std::to_string(v); }
    void Float(std::string_view n, float& v, int) override { if (Hit(n)) text = Num(v); }
    void Double(std::string_view n, double& v, int) override { if (Hit(n)) text = Num(v); }
    void String(std::string_view n, std::string& v, int) override { if (Hit(n)) text = v; }
    void Vector2(std::string_view n, Vec2& v, int) override { if (Hit(n)) text = "(" + Num(v.x) + ", " + Num(v.y) + ")"; }
    void Vector3(std::string_view n, Vec3& v, int) override {
        if (Hit(n)) text = "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")";
    }
    void Colour(std::string_view n, Color& v, int) override {
        if (Hit(n)) text = "(" + Num(v.r) + ", " + Num(v.g) + ", " + Num(v.b) + ", " + Num(v.a) + ")";
    }
    void Enum(std::string_view n, int32_t& v, std::span<const EnumItem> items, int) override {
        if (!Hit(n)) return;
        std::string_view name = EnumName(items, v);
        text = name.empty() ? std::to_string(v) : std::string(name);
    }
    void Reference(std::string_view n, RefField r, int) override {
        if (!Hit(n)) return;
        // A stale or empty id gives null, both casts below then fail, and the text is "null".
        Object* o = Object::Resolve(r.id);
        if (auto* e = dynamic_cast<Entity*>(o)) text = e->name;
        else if (auto* c = dynamic_cast<Component*>(o)) text = c->entity().name + " (" + std::string(c->TypeName()) + ")";
        else text = "null";
    }
    void List(std::string_view n, ListField& l, int) override { if (Hit(n)) text = "[" + std::to_string(l.Size()) + "]"; }
    void Struct(std::string_view n, StructField&, int) override { if (Hit(n)) text = "{...}"; }
};
}  // namespace

// Check the result, not the text: text is overwritten either way and is empty both for a missing
// field and for a string field that holds nothing.
bool ReadField(Component& c, std::string_view field, std::string& text) {
    FieldText f(field);
    c.Reflect(f);
    text = f.text;
    return f.found;
}

}  // namespace sr
