// Printed views of BasicEntity: the flat view, the indented trees, the class
// and structure view and the two one-line lists of elements. Everything goes
// through C stdio, so that these lines and the reports keep their order.
//
// Addresses are written in two forms: as the standard output stream writes a
// pointer ("0x..." and "0" for null, ReportAddress), and under %x as their low
// 32 bits in lower-case hexadecimal.
//
// The indentation of a tree is 4 spaces a level, composed in a string as long
// as the level asks: a tree of any depth is written whole.

#include <cstdint>
#include <cstdio>
#include <string>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/StructureQuery.h"

using Path = StructureWalk::Path;

namespace {

const char* const kRule = "---------------------";
const char* const kUnit = "    "; // U: one level of indentation

// The separator after item i of a list of n items.
const char* Separator(int i, int n)
{
    return i < n - 1 ? ", " : "";
}

// P: the indentation of a level.
std::string Indent(int level)
{
    return std::string(level > 0 ? 4 * static_cast<size_t>(level) : 0, ' ');
}

// The name of a declared class as the class name table holds it; a symbol
// that the table does not name is written as its number.
std::string DeclaredClassText(int k)
{
    if (IsNamedClassSymbol(k) && ClassIdToCharTab[k] != nullptr)
        return ClassIdToCharTab[k];
    return std::to_string(k);
}

void MissingComponentLine(const char* p, int k)
{
    std::printf("%s%s  !!! composant de symbole de classe %s non présent. !!!\n", p, kUnit,
                DeclaredClassText(k).c_str());
}

void MissingComponentWarning(const BasicEntity* e, int k)
{
    if (g_ZK_TraceWarnings == 1)
        std::printf("\n!!! L'entité %x (%s) n'est pas munie de son composant de symbole de classe %d. !!!\n",
                    Low32(e), e->ClassName(), k);
}

// The super entity's lines of the trees and of the attribute view.
void SuperEntityLines(const BasicEntity* e, const char* p)
{
    BasicEntity* s = e->GetSuperEntity();
    if (s == nullptr)
        return;
    std::printf("\n%s%sclasse de la super-entité : %s", p, kUnit, s->ClassName());
    std::printf("\n%s%ssuper-entité : %x", p, kUnit, Low32(s));
}

// The super-sets' lines of the tree and of the attribute view.
void SuperSetLines(const BasicEntity* e, const char* p)
{
    const Tableau<BasicEntity*>& sets = StructureWalk::SuperSets(e);
    if (sets.empty())
        return;
    std::printf("\n%s%sclasse des sur-ensembles : %s", p, kUnit, sets[0]->ClassName());
    std::printf("\n%s%ssur-ensembles : (", p, kUnit);
    for (int i = 0; i < sets.size(); ++i)
        std::printf("%x%s", Low32(sets[i]), Separator(i, sets.size()));
    std::fputs(")", stdout);
}

// The indented tree at a level. An entity already on the path (a structure
// holding a cycle) is written without its structure.
void Tree(const BasicEntity* e, int level, Path& path)
{
    std::string indent = Indent(level);
    const char* p = indent.c_str();
    std::printf("\n%s%s", p, kRule);
    std::printf("\n%sEntité : %x, nom : %s", p, Low32(e), e->InstanceName());
    if (!path.Holds(e)) {
        path.Enter(e);
        SuperEntityLines(e, p);
        const Tableau<BasicEntity*>& slots = StructureWalk::Slots(e);
        const Tableau<int>& slotClasses = StructureWalk::SlotClasses(e);
        if (e->HasComponents()) {
            std::printf("\n%s%sclasses des composants : (\n", p, kUnit);
            for (int i = 0; i < slots.size(); ++i) {
                if (slots[i] != nullptr)
                    std::printf("%s%s  %s%s\n", p, kUnit, slots[i]->ClassName(), Separator(i, slots.size()));
                else
                    MissingComponentLine(p, slotClasses[i]);
            }
            std::printf("%s%s)", p, kUnit);
            std::printf("\n%s%scomposants : (..", p, kUnit);
            for (int i = 0; i < slots.size(); ++i)
                if (slots[i] != nullptr)
                    Tree(slots[i], level + 1, path);
            std::printf("\n%s%s..)", p, kUnit);
        }
        SuperSetLines(e, p);
        const Tableau<BasicEntity*>& elements = StructureWalk::Elements(e);
        if (!elements.empty()) {
            std::printf("\n%s%sclasse des éléments : %s", p, kUnit, elements[0]->ClassName());
            std::printf("\n%s%séléments : (..", p, kUnit);
            for (int i = 0; i < elements.size(); ++i)
                Tree(elements[i], level + 1, path);
            std::printf("\n%s%s..)", p, kUnit);
        }
        path.Leave();
    }
    std::printf("\n%s%s", p, kRule);
}

// The short tree at a level, with the same care for cycles.
void ShortTree(const BasicEntity* e, int level, Path& path)
{
    std::string indent = Indent(level);
    const char* p = indent.c_str();
    std::printf("\n%s%s", p, kRule);
    std::printf("\n%sEntité : %s (%x)", p, e->InstanceName(), Low32(e));
    if (!path.Holds(e)) {
        path.Enter(e);
        const Tableau<BasicEntity*>& slots = StructureWalk::Slots(e);
        const Tableau<int>& slotClasses = StructureWalk::SlotClasses(e);
        if (e->HasComponents()) {
            std::printf("\n%s%scomposants : (..", p, kUnit);
            for (int i = 0; i < slots.size(); ++i) {
                if (slots[i] != nullptr)
                    ShortTree(slots[i], level + 1, path);
                else
                    MissingComponentLine(p, slotClasses[i]);
            }
            std::printf("\n%s%s..)", p, kUnit);
        }
        const Tableau<BasicEntity*>& elements = StructureWalk::Elements(e);
        if (!elements.empty()) {
            std::printf("\n%s%séléments : (..", p, kUnit);
            for (int i = 0; i < elements.size(); ++i)
                ShortTree(elements[i], level + 1, path);
            std::printf("\n%s%s..)", p, kUnit);
        }
        path.Leave();
    }
    std::printf("\n%s%s", p, kRule);
}

} // namespace

void BasicEntity::Display() const
{
    std::printf("\n%s", kRule);
    std::fputs("\nEntité : ", stdout);
    ReportAddress(this);
    std::printf(", classe : %s", ClassName());
    if (mpSuperEntity != nullptr) {
        std::printf("\n   classe de la super-entité : %s", mpSuperEntity->ClassName());
        std::fputs("\n   super-entité : ", stdout);
        ReportAddress(mpSuperEntity);
    }
    if (HasComponents()) {
        int n = mComponentTab.size();
        std::fputs("\n   classes des composants : (", stdout);
        for (int i = 0; i < n; ++i) {
            if (mComponentTab[i] != nullptr)
                std::printf("%s%s", mComponentTab[i]->ClassName(), Separator(i, n));
            else
                MissingComponentWarning(this, mComponentClassIdTab[i]);
        }
        std::fputs(")\n   composants : (", stdout);
        for (int i = 0; i < n; ++i) {
            ReportAddress(mComponentTab[i]);
            std::fputs(Separator(i, n), stdout);
        }
        std::fputs(")", stdout);
    }
    if (!mSuperSetTab.empty()) {
        std::printf("\n   classe des ensembles : %s", mSuperSetTab[0]->ClassName());
        std::fputs("\n   ensembles : (", stdout);
        for (int i = 0; i < mSuperSetTab.size(); ++i) {
            ReportAddress(mSuperSetTab[i]);
            std::fputs(Separator(i, mSuperSetTab.size()), stdout);
        }
        std::fputs(")", stdout);
    }
    if (!mElementTab.empty()) {
        std::printf("\n   classe des éléments : %s", mElementTab[0]->ClassName());
        std::fputs("\n   éléments : (", stdout);
        for (int i = 0; i < mElementTab.size(); ++i) {
            ReportAddress(mElementTab[i]);
            std::fputs(Separator(i, mElementTab.size()), stdout);
        }
        std::fputs(")", stdout);
    }
    std::printf("\n%s\n", kRule);
}

void BasicEntity::DisplayInDepth() const
{
    DisplayInDepth(0);
}

void BasicEntity::DisplayInDepth(int level) const
{
    Path path;
    Tree(this, level, path);
}

void BasicEntity::DisplayShortInDepth() const
{
    DisplayShortInDepth(0);
}

void BasicEntity::DisplayShortInDepth(int level) const
{
    Path path;
    ShortTree(this, level, path);
}

void BasicEntity::DisplayAttributes() const
{
    DisplayIdentityAndStructure(true);
    std::printf("\n%s", kRule);
}

void BasicEntity::DisplayIdentityAndStructure(bool elementsMarker) const
{
    const char* p = "";
    std::printf("\n%s%s", p, kRule);
    std::printf("\n%sEntité : %x, nom : %s", p, Low32(this), InstanceName());
    std::printf("\n%s%s\tclasse : %s", p, kUnit, GetClassName(ClassSymbol()));
    std::printf("\n%s%s\tclasses parentes : (", p, kUnit);
    Tableau<int> parents = ParentIds();
    for (int i = 0; i < parents.size(); ++i)
        std::printf(i < parents.size() - 1 ? "%s, " : "%s", GetClassName(parents[i]));
    std::fputs(")", stdout);
    SuperEntityLines(this, p);
    if (HasComponents()) {
        int n = mComponentTab.size();
        std::printf("\n%s%sclasses des composants : (", p, kUnit);
        for (int i = 0; i < n; ++i) {
            if (mComponentTab[i] != nullptr)
                std::printf("%s%s", mComponentTab[i]->ClassName(), Separator(i, n));
            else
                std::printf("\n%s%s  !!! composant de symbole de classe %s non présent. !!!\n", p, kUnit,
                            DeclaredClassText(mComponentClassIdTab[i]).c_str());
        }
        std::fputs(")", stdout);
        std::printf("\n%s%scomposants : (", p, kUnit);
        for (int i = 0; i < n; ++i)
            if (mComponentTab[i] != nullptr)
                std::printf("%s(%x)%s", mComponentTab[i]->InstanceName(), Low32(mComponentTab[i]), Separator(i, n));
        std::fputs(")", stdout);
    }
    SuperSetLines(this, p);
    if (elementsMarker)
        std::fputs("\nDE avant HasElements ?\n", stdout);
    if (!mElementTab.empty()) {
        std::printf("\n%s%sclasse des éléments : %s", p, kUnit, mElementTab[0]->ClassName());
        std::printf("\n%s%séléments : (..", p, kUnit);
        for (int i = 0; i < mElementTab.size(); ++i)
            std::printf("%s%s%s (%x))", p, kUnit, mElementTab[i]->InstanceName(), Low32(mElementTab[i]));
        std::printf("\n%s%s..)", p, kUnit);
    }
}

void BasicEntity::DisplayElementTab() const
{
    std::printf("\ntableau des éléments de %x à l'adresse %x  : (", Low32(this), Low32(&mElementTab));
    for (int i = 0; i < mElementTab.size(); ++i)
        std::printf("%x\t", Low32(mElementTab[i]));
    std::fputs(")\n", stdout);
}

void BasicEntity::DisplayElementNames() const
{
    std::fputs("\n(", stdout);
    for (int i = 0; i < mElementTab.size(); ++i)
        std::printf("%s ", mElementTab[i]->InstanceName());
    std::fputs(")\n", stdout);
}
