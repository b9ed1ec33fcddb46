#ifndef ZK_METHOD_TABLE_H
#define ZK_METHOD_TABLE_H

// The method table of an event, a process or a monitor, read and written in
// one place. The owner keeps two tables as its own fields (its copies share or
// copy them): the methods, in the order they were added, and an index from
// method id (class symbol) to position in the first, -9 for an id without a
// method. The index makes a lookup by id two reads, with no search: methods are
// run by id on every event application and every monitored change.

#include <cstring>

#include "kernel/engine/Method.h"
#include "kernel/engine/SharedMethodTable.h"
#include "platform/Tableau.h"

namespace zk_method_table {

inline bool Table::HasBodyAt(int i) const
{
    Method* m = mpBlock->Methods()[i];
    return IsDeferred(m) ? Record(m)->hasBody : m->HasBodyAssigned();
}

// Appends m unless it is already there and indexes its position under its id.
// Answers that position.
inline int Add(Tableau<Method*>& methods, Tableau<int>& index, Method* m)
{
    int position = methods.position(m);
    if (position < 0) {
        methods.push_back(m);
        position = methods.size() - 1;
    }
    set_nth_num(index, m->ClassSymbol(), position);
    return position;
}

// Whether a method of that id is in the table.
inline bool Has(const Tableau<int>& index, int id)
{
    return id >= 0 && id < index.size() && index[id] >= 0;
}

// The position of the method of that id. An id outside the index, or one
// without a method, is reported by TabIndexOutOfRange naming where, and ends
// the run.
inline int Position(const Tableau<Method*>& methods, const Tableau<int>& index, int id, const char* where)
{
    if (id < 0 || id >= index.size())
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, index, id, true);
    int position = index[id];
    if (position < 0 || position >= methods.size())
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, methods, position, true);
    return position;
}

// The method of that id (see Position), seen as its typed class M.
template <class M>
M* At(const Tableau<Method*>& methods, const Tableau<int>& index, int id, const char* where)
{
    return static_cast<M*>(methods[Position(methods, index, id, where)]);
}

// The first method of that name, or null (a null name matches none).
inline Method* Named(const Tableau<Method*>& methods, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < methods.size(); ++i)
        if (methods[i]->ClassName() != nullptr && std::strcmp(methods[i]->ClassName(), name) == 0)
            return methods[i];
    return nullptr;
}

// Assigns the bodies and arguments of from's methods to to's, position by
// position, as far as both tables go (the tables themselves are unchanged).
inline void AssignAll(const Tableau<Method*>& to, const Tableau<Method*>& from)
{
    for (int i = 0; i < to.size() && i < from.size(); ++i)
        AssignMethod(to[i], from[i]);
}

// Deletes every method (each as its own class) and empties the table; the
// index is the caller's to keep or empty.
inline void DeleteAll(Tableau<Method*>& methods)
{
    for (int i = 0; i < methods.size(); ++i)
        DeleteMethod(methods[i]);
    methods.erase();
}

} // namespace zk_method_table

#endif
