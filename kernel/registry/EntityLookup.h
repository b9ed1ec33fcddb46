#ifndef ZK_ENTITY_LOOKUP_H
#define ZK_ENTITY_LOOKUP_H

// Lookups by position, name and class: free functions that hold no state.
//
// Positions in a table: every member of the GetPosition family scans from
// index 0 and answers the index of the first item that matches, or -9
// (Z_INT_UNSIGNIFICANT) when none does; an empty table gives -9. Texts compare
// exactly (strcmp), objects by identity.

#include <type_traits>

#include "Tableau.h"

class BasicEntity;

namespace zk_lookup_detail {
// Keeps the second argument of the pointer forms out of template deduction,
// so that a table of base pointers is searched with a derived pointer.
template <class T>
struct Same {
    using type = T;
};
} // namespace zk_lookup_detail

// The first text equal to text.
int GetPosition(Tableau<char*> const& t, const char* text);
// The first int equal to x.
int GetPosition(Tableau<int> const& t, int x);
// The first entity, not null, whose instance name equals name.
int GetPosition(Tableau<BasicEntity*> const& t, const char* name);

// The first item that is the object x itself: entities, descriptors,
// processes, methods, monitors, value and entity specifications.
template <class T, class = std::enable_if_t<std::is_class_v<T>>>
int GetPosition(Tableau<T*> const& t, typename zk_lookup_detail::Same<T*>::type x)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == x)
            return i;
    return -9;
}

// The first item, not null, whose ClassSymbol() equals symbol: the class
// symbol of an entity, the descriptor id of a constant or variable
// descriptor.
template <class T, class = std::enable_if_t<std::is_class_v<T>>>
int GetPosition(Tableau<T*> const& t, int symbol)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] != nullptr && t[i]->ClassSymbol() == symbol)
            return i;
    return -9;
}

// The first class symbol that equals k or is a strict ancestor of k; each
// item is tested for both before the next, so an ancestor listed before an
// exact match wins. Component slots are found by GetPosition first and by
// this only when the exact class has no slot.
int GetPositionAncestor(Tableau<int> const& t, int k);

#endif
