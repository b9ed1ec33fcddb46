/*
 * Sorts tables of entities on the value of one descriptor, finds the entity with the greatest or
 * smallest value, lists instance names on stdout or in the log, and gives access to table items
 * and sizes through plain functions. For an extreme, the first entity's descriptor fixes the
 * number type and whether constants or variables are read, and the matching reader is handed to
 * one scan shared by the three types. For a sort, the descriptor id is first written into each
 * entity, then the table itself is sorted. A table of basic entities has to be converted first,
 * which checks the items and gives a new table pointing to the same entities.
 */
#include "kernel/registry/EntityTables.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/KernelUtilities.h"

namespace {

const char* const kEmptyTable = "tableau de taille nulle ";

// --- extremes --------------------------------------------------------------------

template <class V>
using Reader = V (*)(DescriptedEntity*, int);

// A value that compares with nothing: only a float or double can be one.
template <class V>
bool Unordered(V v)
{
    // The branch not taken is discarded at compile time, so std::isnan is never instantiated for
    // int.
    if constexpr (std::is_floating_point<V>::value)
        return std::isnan(v);
    else
        return false;
}

// The entity of t whose value of d, read by read, is the greatest (or the
// smallest), starting from the first ordered value met: ties keep the first
// met. A NaN is never answered, since every comparison with it is false and,
// taken as the starting value, it would win against every other; a table
// whose values are all NaN gives null.
template <class V>
DescriptedEntity* ExtremeOf(Tableau<DescriptedEntity*>& t, int d, Reader<V> read, bool greatest)
{
    DescriptedEntity* best = nullptr;
    // This initial zero is never compared, since a null best accepts the first ordered value
    // whatever it is. With the values -4, -2, -2 and greatest set, -4 is taken first, then the
    // first -2; the second -2 is not strictly greater and changes nothing.
    V bestValue{};
    for (int i = 0; i < t.size(); ++i) {
        V v = read(t[i], d);
        if (Unordered(v))
            continue;
        if (best == nullptr || (greatest ? v > bestValue : v < bestValue)) {
            best = t[i];
            bestValue = v;
        }
    }
    return best;
}

// The readers, constant and variable, of the three numeric types.
template <class V, V (DescriptedEntity::*Get)(int) const>
V ReadConst(DescriptedEntity* e, int d)
{
    return (e->*Get)(d);
}
// Separate from ReadConst because a pointer to a non-const member function is a different type
// from a pointer to a const one.
template <class V, V (DescriptedEntity::*Get)(int)>
V ReadVar(DescriptedEntity* e, int d)
{
    return (e->*Get)(d);
}

template <class V>
DescriptedEntity* ExtremeBySubclass(Tableau<DescriptedEntity*>& t, int d, bool constant, Reader<V> readConst,
                                    Reader<V> readVar, bool greatest)
{
    return ExtremeOf<V>(t, d, constant ? readConst : readVar, greatest);
}

// Judges the whole table by its first entity: every other entity is read with the getter chosen
// here, so all of them must bear d with the same subclass and type. Null comes back for a
// descriptor that is neither constant nor variable, or whose type is not int, float or double.
DescriptedEntity* Extreme(Tableau<DescriptedEntity*>* t, int d, const char* who, bool greatest)
{
    DescriptedEntity* first = nullptr;
    try {
        // On an empty table index 0 is out of range; the int code thrown is reported under the
        // name in who.
        first = (*t)[0];
    } catch (int code) {
        TabIndexOutOfRange(code, who, *t, 0, true);
    }
    Descriptor* desc = first->GetDescriptor(d);
    if (desc->Subclass() != CONSTANT && desc->Subclass() != VARIABLE)
        return nullptr;
    bool constant = desc->Subclass() == CONSTANT;
    switch (desc->ClassType()) {
    case INT:
        return ExtremeBySubclass<int>(*t, d, constant, ReadConst<int, &DescriptedEntity::GetIntConstValue>,
                                      ReadVar<int, &DescriptedEntity::GetIntVarValue>, greatest);
    case FLOAT:
        return ExtremeBySubclass<float>(*t, d, constant,
                                        ReadConst<float, &DescriptedEntity::GetFloatConstValue>,
                                        ReadVar<float, &DescriptedEntity::GetFloatVarValue>, greatest);
    case DOUBLE:
        return ExtremeBySubclass<double>(*t, d, constant,
                                         ReadConst<double, &DescriptedEntity::GetDoubleConstValue>,
                                         ReadVar<double, &DescriptedEntity::GetDoubleVarValue>, greatest);
    default:
        return nullptr;
    }
}

// --- listing -----------------------------------------------------------------------

// Each name followed by a blank, or with its address when withAddress.
template <class E>
void WriteNames(Tableau<E*> const& t, bool withAddress)
{
    for (int i = 0; i < t.size(); ++i) {
        std::fputs(t[i]->InstanceName(), stdout);
        if (withAddress) {
            std::fputs(" (", stdout);
            ReportAddress(t[i]);
            std::fputs(") ", stdout);
        } else {
            std::fputs(" ", stdout);
        }
    }
}

// An empty table prints only its message, without parentheses even when they are asked for. Each
// name brings its own trailing blank, so the names a and b in parentheses give "(a b )".
template <class E>
void DisplayNames(Tableau<E*> const& t, bool inParentheses, bool withAddress)
{
    if (t.empty()) {
        std::fputs(kEmptyTable, stdout);
        return;
    }
    if (inParentheses)
        std::fputs("(", stdout);
    WriteNames(t, withAddress);
    if (inParentheses)
        std::fputs(")", stdout);
}

} // namespace

// --- sorting and extremes --------------------------------------------------------

void SortUp(Tableau<DescriptedEntity*>* t, int d)
{
    // The sort call takes only bounds, so the descriptor to compare on travels in the entities. It
    // is not reset afterwards: each sort has to set its own id on every item first.
    for (int i = 0; i < t->size(); ++i)
        (*t)[i]->SetDescIdForSorting(d);
    // Both bounds are inclusive, hence size minus one; an empty table gives 0 and -1.
    t->quick_sort(0, t->size() - 1);
}

void SortDown(Tableau<DescriptedEntity*>* t, int d)
{
    for (int i = 0; i < t->size(); ++i)
        (*t)[i]->SetDescIdForSorting(d);
    t->quick_sort_inverse(0, t->size() - 1);
}

DescriptedEntity* MaxValued(Tableau<DescriptedEntity*>* t, int d)
{
    return Extreme(t, d, "MaxValued", true);
}

DescriptedEntity* MinValued(Tableau<DescriptedEntity*>* t, int d)
{
    return Extreme(t, d, "MinValued", false);
}

Tableau<DescriptedEntity*>* EntityTabToDescriptedEntityTab(Tableau<BasicEntity*> t)
{
    // The static_cast below checks nothing at run time, so entities of type 0, which bear no
    // descriptor, are reported here, before the new table is allocated. The caller owns that table
    // but not the entities in it.
    for (int i = 0; i < t.size(); ++i)
        if (t[i]->EntityType() == 0)
            BadEntityTypeInOrderToSort(t);
    Tableau<DescriptedEntity*>* result = new Tableau<DescriptedEntity*>();
    for (int i = 0; i < t.size(); ++i)
        result->push_back(static_cast<DescriptedEntity*>(t[i]));
    return result;
}

// --- listing names ------------------------------------------------------------------

void DisplayEntityNames(Tableau<BasicEntity*> const& t)
{
    DisplayNames(t, true, false);
}

void DisplayEntityNames(Tableau<DescriptedEntity*> const& t)
{
    DisplayNames(t, false, false);
}

// With f at 0 the names come without parentheses, unlike the form that takes no f; any other value
// adds the address after each name.
void DisplayEntityNames(Tableau<BasicEntity*> const& t, int f)
{
    DisplayNames(t, false, f != 0);
}

void DisplayEntityNames(Tableau<DescriptedEntity*> const& t, int f)
{
    DisplayNames(t, false, f != 0);
}

void LogEntityNames(Tableau<BasicEntity*> const& t)
{
    // Without an open log the call does nothing.
    if (pLogFile == nullptr)
        return;
    if (t.empty())
        std::fputs(kEmptyTable, pLogFile);
    for (int i = 0; i < t.size(); ++i)
        std::fprintf(pLogFile, "%s ", t[i]->InstanceName());
    // Flushed at once, so the names are handed to the system even if the run ends abruptly later.
    std::fflush(pLogFile);
}

// --- items of tables ----------------------------------------------------------------------

BasicEntity* pEntity_get_nth_elem(Tableau<BasicEntity*>& t, int i)
{
    try {
        return t[i];
    } catch (int code) {
        TabIndexOutOfRange(code, "pEntity_get_nth_elem", t, i, true);
    }
    return nullptr;
}

int pEntity_get_nb_elem(Tableau<BasicEntity*>& t)
{
    return t.size();
}

int int_get_nth_elem(Tableau<int>& t, int i)
{
    // Unlike pEntity_get_nth_elem, nothing is caught here: whatever the access throws goes to the
    // caller.
    return t[i];
}

int int_get_nb_elem(Tableau<int>& t)
{
    return t.size();
}
