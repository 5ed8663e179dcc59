/*
 * Moves reflected fields to and from Value trees. A Reflect method names its fields to a Fields
 * visitor: with ValueReader they are filled from a Value, with ValueWriter they are gathered into
 * one that result() hands out. References go through a RefResolver on the way in and a
 * RefDescriber on the way out, so these visitors need not know how a target is found or named. The
 * reader keeps plain pointers to the value, the resolver and the error count, so all of them must
 * outlive it.
 */
#pragma once
// The field readers and writers behind documents (engine internal; game code uses Document.h).
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Value.h"

namespace sr {

// Turns a reference value ({"ref": id}, {"object": [index, generation]}) into its target.
class RefResolver {
public:
    // The field carries its own type test (accepts) and its entity flag, so an implementation can
    // refuse an unsuitable target and say why in problem.
    virtual Object* Resolve(const Value& v, RefField& field, std::string& problem) = 0;

protected:
    // Protected and not virtual: a resolver is lent by pointer and cannot be deleted through this
    // base.
    ~RefResolver() = default;
};

class ExternalResolver : public RefResolver {
public:
    Object* Resolve(const Value& v, RefField& field, std::string& problem) override;
};

// Describes a live reference target as a value (the capture side of RefResolver).
class RefDescriber {
public:
    virtual Value Describe(Object& target) = 0;

protected:
    ~RefDescriber() = default;
};

class ValueReader final : public Fields {
public:
    ValueReader(const Value* object, std::string where, RefResolver* resolver, int* errors);
    static ValueReader Single(const Value* v, std::string where, RefResolver* resolver, int* errors);
    void ReportUnknown(std::initializer_list<std::string_view> allowed);
    // A dry run: the first problem goes to `problem` instead of the log, and a reference is
    // taken as sound without looking it up (its target may not exist yet).
    void CheckOnly(std::string* problem) { m_problem = problem; }

    void Bool(std::string_view name, bool& v, int flags) override;
    void Int(std::string_view name, int32_t& v, int flags) override;
    void Float(std::string_view name, float& v, int flags) override;
    void Double(std::string_view name, double& v, int flags) override;
    void String(std::string_view name, std::string& v, int flags) override;
    void Vector2(std::string_view name, Vec2& v, int flags) override;
    void Vector3(std::string_view name, Vec3& v, int flags) override;
    void Colour(std::string_view name, Color& v, int flags) override;
    // Fields::Visit passes a copy of the enum and assigns it back afterwards, so leaving v alone
    // keeps the field's old value. Enums without registered names arrive at Int instead.
    void Enum(std::string_view name, int32_t& v, std::span<const EnumItem> items, int flags) override;
    // r.id refers to a local in Fields::Visit; neither it nor the RefField may be kept after the
    // call.
    void Reference(std::string_view name, RefField r, int flags) override;
    void List(std::string_view name, ListField& l, int flags) override;
    void Struct(std::string_view name, StructField& s, int flags) override;

private:
    const Value* Get(std::string_view name, int flags);
    void Error(std::string_view name, const std::string& what);
    void WrongType(std::string_view name, const Value& v, const char* expected);
    bool Numbers(std::string_view name, const Value& v, float* out, size_t min, size_t max);
    const Value* m_obj;
    const Value* m_single = nullptr;
    std::string m_where;
    RefResolver* m_resolver;
    int* m_errors;
    // Views only: the text they point into must outlive the reader.
    std::vector<std::string_view> m_seen;
    std::string* m_problem = nullptr;
};

class ValueWriter final : public Fields {
public:
    ValueWriter(RefDescriber* refs, bool withState) : m_refs(refs), m_withState(withState) {
        // Starts as an object, so a class that lists no fields still yields an object and not
        // null.
        m_out = Value::MakeObject();
    }
    // Moves the tree out, so call it once, after the last field.
    Value result() { return std::move(m_out); }
    static Value ExternalRef(Object& o);

    void Bool(std::string_view name, bool& v, int flags) override;
    void Int(std::string_view name, int32_t& v, int flags) override;
    void Float(std::string_view name, float& v, int flags) override;
    void Double(std::string_view name, double& v, int flags) override;
    void String(std::string_view name, std::string& v, int flags) override;
    void Vector2(std::string_view name, Vec2& v, int flags) override;
    void Vector3(std::string_view name, Vec3& v, int flags) override;
    void Colour(std::string_view name, Color& v, int flags) override;
    // v is writable because the interface is shared with the reader. Fields::Visit stores it back
    // into the live object, so a writer must leave it unchanged.
    void Enum(std::string_view name, int32_t& v, std::span<const EnumItem> items, int flags) override;
    void Reference(std::string_view name, RefField r, int flags) override;
    void List(std::string_view name, ListField& l, int flags) override;
    void Struct(std::string_view name, StructField& s, int flags) override;

private:
    Value* Slot(std::string_view name, int flags);
    RefDescriber* m_refs;
    bool m_withState;
    Value m_out;
    Value m_single;
    Value m_discard;
};

}  // namespace sr
