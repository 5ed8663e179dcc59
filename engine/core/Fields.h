#pragma once
// Reflection. Each component class lists its fields once, with the names the data uses:
//
//   void Bus::Reflect(Fields& f) {
//       f("_BusID", _BusID);  f("_Body", _Body);       // designer settings
//       f.state("m_BusState", m_BusState);             // run-time state: read-only to data
//       f.method("LiftUp", &Bus::LiftUp);              // callable by name (Invoke)
//   }
//
// The same list drives document loading, template copies, the inspector, --watch and
// error messages. Supported: bool, int32, float, double, std::string, Vec2, Vec3, Color,
// enums (named with SR_ENUM_NAMES, else numbers), Ref<T>, std::vector of any of these, and
// structs that have their own `void Reflect(Fields&)`.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace sr {

class Component;
class Entity;
class Fields;

struct EnumItem {
    int32_t value;
    std::string_view name;
};
// Specialise for an enum to give its values names in data and traces:
//   SR_ENUM_NAMES(Bus::BusState, {0, "Idle"}, {1, "Forword"})
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};
#define SR_ENUM_NAMES(E, ...)                                   \
    template <>                                                 \
    struct sr::EnumNames<E> {                                   \
        static constexpr bool defined = true;                   \
        static constexpr ::sr::EnumItem items[] = {__VA_ARGS__}; \
    }

std::string_view EnumName(std::span<const EnumItem> items, int32_t value);  // "" when unnamed

struct RefField {
    ObjectId& id;
    bool (*accepts)(Object*);
    bool entity;           // a reference to an entity rather than a component
    std::string_view typeName;
};

struct ListField {
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void Element(size_t i, Fields& f, int flags) = 0;

protected:
    ~ListField() = default;
};

struct StructField {
    virtual void Visit(Fields& f) = 0;

protected:
    ~StructField() = default;
};

class Fields {
public:
    enum Flags : int { kNone = 0, kState = 1 };
    virtual ~Fields() = default;

    virtual void Bool(std::string_view name, bool& v, int flags) = 0;
    virtual void Int(std::string_view name, int32_t& v, int flags) = 0;
    virtual void Float(std::string_view name, float& v, int flags) = 0;
    virtual void Double(std::string_view name, double& v, int flags) = 0;
    virtual void String(std::string_view name, std::string& v, int flags) = 0;
    virtual void Vector2(std::string_view name, Vec2& v, int flags) = 0;
    virtual void Vector3(std::string_view name, Vec3& v, int flags) = 0;
    virtual void Colour(std::string_view name, Color& v, int flags) = 0;
    virtual void Enum(std::string_view name, int32_t& v, std::span<const EnumItem> items, int flags) = 0;
    virtual void Reference(std::string_view name, RefField r, int flags) = 0;
    virtual void List(std::string_view name, ListField& l, int flags) = 0;
    virtual void Struct(std::string_view name, StructField& s, int flags) = 0;
    // Methods callable by name; only the method collector cares.
    virtual void Method(std::string_view, std::function<void(Component&)>) {}
    // Methods taking one text argument (animation event handlers such as AE_PlayAudio).
    virtual void MethodWithText(std::string_view, std::function<void(Component&, const std::string&)>) {}
    // What a component needs loaded before it plays: the clips it may play, the templates it
    // may place and the skeletons it animates, by resource path, and the atlases it shows, by
    // name, as its fields stand. Only the collector of a scene's needs hears them (Needs.h).
    virtual void Plays(std::string_view /*clipPath*/) {}
    virtual void Places(std::string_view /*templatePath*/) {}
    virtual void Shows(std::string_view /*atlasName*/) {}
    virtual void Animates(std::string_view /*skeletonPath*/) {}

    template <class T>
    void operator()(std::string_view name, T& v) { Visit(name, v, kNone); }
    template <class T>
    void state(std::string_view name, T& v) { Visit(name, v, kState); }
    template <class C>
    void method(std::string_view name, void (C::*fn)()) {
        Method(name, [fn](Component& c) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    void method(std::string_view name, void (C::*fn)(const std::string&)) {
        MethodWithText(name, [fn](Component& c, const std::string& text) { (static_cast<C&>(c).*fn)(text); });
    }

    void plays(std::string_view clipPath) { Plays(clipPath); }
    void places(std::string_view templatePath) { Places(templatePath); }
    void shows(std::string_view atlasName) { Shows(atlasName); }
    void animates(std::string_view skeletonPath) { Animates(skeletonPath); }

    template <class T>
    void Visit(std::string_view name, T& v, int flags);
};

// A visitor that hears only the methods a class registers (method tables, animation events).
class MethodVisitor : public Fields {
public:
    void Bool(std::string_view, bool&, int) override {}
    void Int(std::string_view, int32_t&, int) override {}
    void Float(std::string_view, float&, int) override {}
    void Double(std::string_view, double&, int) override {}
    void String(std::string_view, std::string&, int) override {}
    void Vector2(std::string_view, Vec2&, int) override {}
    void Vector3(std::string_view, Vec3&, int) override {}
    void Colour(std::string_view, Color&, int) override {}
    void Enum(std::string_view, int32_t&, std::span<const EnumItem>, int) override {}
    void Reference(std::string_view, RefField, int) override {}
    void List(std::string_view, ListField&, int) override {}
    void Struct(std::string_view, StructField&, int) override {}
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Elem = T;
};
template <class T>
concept Reflectable = requires(T& t, Fields& f) { t.Reflect(f); };

template <class T>
struct VectorList final : ListField {
    std::vector<T>& v;
    explicit VectorList(std::vector<T>& vec) : v(vec) {}
    size_t Size() const override { return v.size(); }
    void Resize(size_t n) override { v.resize(n); }
    void Element(size_t i, Fields& f, int flags) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v[i];
            f.Visit("", b, flags);
            v[i] = b;
        } else {
            f.Visit("", v[i], flags);
        }
    }
};
template <class T>
struct ReflectStruct final : StructField {
    T& t;
    explicit ReflectStruct(T& s) : t(s) {}
    void Visit(Fields& f) override { t.Reflect(f); }
};
bool IsEntity(Object* o);
// Whether a reference target has the field's type (entities without needing Entity.h).
template <class T>
bool IsA(Object* o) {
    return dynamic_cast<T*>(o) != nullptr;
}
template <>
inline bool IsA<Entity>(Object* o) {
    return IsEntity(o);
}
template <class T>
const char* TypeNameOf() {
    return typeid(T).name();
}
template <>
const char* TypeNameOf<Entity>();  // in Entity.cpp, where Entity is whole
}  // namespace detail

template <class T>
void Fields::Visit(std::string_view name, T& v, int flags) {
    if constexpr (std::is_same_v<T, bool>) {
        Bool(name, v, flags);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        Int(name, v, flags);
    } else if constexpr (std::is_same_v<T, float>) {
        Float(name, v, flags);
    } else if constexpr (std::is_same_v<T, double>) {
        Double(name, v, flags);
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(name, v, flags);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        Vector2(name, v, flags);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        Vector3(name, v, flags);
    } else if constexpr (std::is_same_v<T, Color>) {
        Colour(name, v, flags);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "enumerations are 32-bit");
        int32_t i = int32_t(v);
        if constexpr (EnumNames<T>::defined)
            Enum(name, i, std::span<const EnumItem>(EnumNames<T>::items), flags);
        else
            Int(name, i, flags);
        v = T(i);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        ObjectId id = v.id();
        Reference(name,
                  RefField{id, [](Object* o) { return detail::IsA<Target>(o); },
                           std::is_same_v<Target, Entity>, detail::TypeNameOf<Target>()},
                  flags);
        v = T::FromId(id);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorList<typename detail::IsVector<T>::Elem> list(v);
        List(name, list, flags);
    } else if constexpr (detail::Reflectable<T>) {
        detail::ReflectStruct<T> s(v);
        Struct(name, s, flags);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
}

}  // namespace sr
