#pragma once
// Lists of a struct's fields, as pointers to its members given as template arguments, and
// the check, at compile time, that some lists together name every field of the struct once:
// as many fields as the struct has (counted from how many values its aggregate initialiser
// takes), none twice. Code that walks a struct field by field through such lists cannot miss
// a field added later: the check fails until the field is listed.
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace host::fields {

namespace detail {

// Stands for a value of any field in an aggregate initialiser. Never called: it only appears
// in unevaluated operands.
struct AnyField {
    template <class T>
    operator T() const;
};

template <class T, class... Given>
constexpr size_t count() {
    if constexpr (requires { T{Given{}..., AnyField{}}; }) {
        return count<T, Given..., AnyField>();
    } else {
        return sizeof...(Given);
    }
}

template <class Tuple, size_t I, size_t J>
constexpr bool differ(const Tuple& t) {
    using A = std::tuple_element_t<I, Tuple>;
    using B = std::tuple_element_t<J, Tuple>;
    if constexpr (std::is_same_v<A, B>) {
        return std::get<I>(t) != std::get<J>(t);
    } else {
        return true;  // members of different types are different members
    }
}

template <class Tuple, size_t I, size_t... J>
constexpr bool differs_from_later(const Tuple& t, std::index_sequence<J...>) {
    return ((J <= I || differ<Tuple, I, J>(t)) && ...);
}

template <class Tuple, size_t... I>
constexpr bool all_differ(const Tuple& t, std::index_sequence<I...> all) {
    return (differs_from_later<Tuple, I>(t, all) && ...);
}

}  // namespace detail

// The number of fields of an aggregate without base classes.
template <class T>
constexpr size_t field_count() {
    static_assert(std::is_aggregate_v<T>);
    return detail::count<T>();
}

// A list of fields, as pointers to members: List<&S::a, &S::b>.
template <auto... Members>
struct List {
    static constexpr auto members() { return std::tuple(Members...); }
    // Calls f.template operator()<member>() for each member, in order: in f the member is a
    // constant, so its field is reached at a fixed offset.
    template <class F>
    static constexpr void for_each(F&& f) {
        (f.template operator()<Members>(), ...);
    }
};

// True when the lists (List types of pointers to members of T) name every field of T, each
// once.
template <class T, class... Lists>
constexpr bool names_every_field() {
    constexpr auto all = std::tuple_cat(Lists::members()...);
    using All = std::remove_const_t<decltype(all)>;
    constexpr size_t n = std::tuple_size_v<All>;
    return n == field_count<T>() && detail::all_differ(all, std::make_index_sequence<n>());
}

}  // namespace host::fields
