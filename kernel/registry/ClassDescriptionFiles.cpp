#include "kernel/registry/ClassDescriptionFiles.h"

#include <cctype>
#include <cstring>
#include <string>
#include <type_traits>

#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

namespace {

// The prototypes of the kernel classes, kept reachable to the end of the
// process (the table itself is never destroyed).
Tableau<BasicEntity*>& gKernelPrototypes = *new Tableau<BasicEntity*>();

BasicEntity* KeptPrototype(BasicEntity* e)
{
    gKernelPrototypes.push_back(e);
    return e;
}

// The prototype of the class in slot c.
BasicEntity* PrototypeOf(MetaClass* m, int c)
{
    switch (c) {
    case 0:
        return KeptPrototype(new BasicEntity());
    case 1:
        return KeptPrototype(new DescriptedEntity());
    case 2:
        return KeptPrototype(new Entity());
    default:
        return m->GetInstance(0);
    }
}

// A name as the files write it: its first character in upper case.
std::string Capitalized(const char* name)
{
    std::string text(name);
    if (!text.empty())
        FirstToUpper(&text[0], const_cast<char*>(name));
    return text;
}

// The owners row of id; an id outside the table, or without a row, is
// reported as an index error.
Tableau<int>& OwnersRow(Tableau<Tableau<int>*>& owners, int id)
{
    Tableau<int>* row = nullptr;
    try {
        row = owners[id];
    } catch (int code) {
        TabIndexOutOfRange(code, "WriteToCls", owners, id, true);
    }
    if (row == nullptr)
        TabIndexOutOfRange(static_cast<int>(TAB_INDEX_OUT_OF_RANGE), "WriteToCls", owners, id, true);
    return *row;
}

// Whether a class that already declared what row lists is an ancestor of
// symbol.
bool Inherited(const Tableau<int>& row, int symbol)
{
    for (int i = 0; i < row.size(); ++i)
        if (IsAncestorOf(row[i], symbol))
            return true;
    return false;
}

// The three files and the sets of ids already described.
struct ClsWriter {
    FILE* classes;
    FILE* descriptors;
    FILE* methods;
    Tableau<int> describedConstants;
    Tableau<int> describedVariables;
    Tableau<int> describedMethods;

    void DescriptorBlock(Descriptor* d, bool constant)
    {
        std::string name = Capitalized(d->ClassName());
        std::fprintf(descriptors, "\nDescriptor %s {", name.c_str());
        std::fprintf(descriptors, constant ? "\n\tClassSymbol\t\t: %s" : "\n\tClassSymbol\t: %s",
                     DescIdToString(d->ClassSymbol()));
        std::fprintf(descriptors, constant ? "\n\tClassName\t\t: %s" : "\n\tClassName\t: %s", d->ClassName());
        std::fprintf(descriptors, "\n\tSubClass\t: %s", DescriptorSubclassToChar(d->Subclass()));
        std::fprintf(descriptors, constant ? "\n\tType\t: %s" : "\n\tType\t\t: %s", ValueTypeToChar(d->ClassType()));
        std::fputs("\n}", descriptors);
    }

    void MethodBlock(Method* m)
    {
        std::string name = Capitalized(m->ClassName());
        std::fprintf(methods, "\nMethod %s {", name.c_str());
        std::fprintf(methods, "\n\tClassSymbol\t: %s", MethodIdToString(m->ClassSymbol()));
        std::fprintf(methods, "\n\tClassName\t: %s", m->ClassName());
        std::fprintf(methods, "\n\tObjectClass\t: %s", ObjectClassToChar(m->ObjectClass()));
        std::fprintf(methods, "\n\tType\t\t: %s", ValueTypeToChar(m->ClassType()));
        std::fprintf(methods, "\n\tClassShortComment\t: \"%s\"", m->ClassShortComment());
        std::fputs("\n}", methods);
    }

    // One section of a class block (constants, variables or methods): the
    // items that the class declares, each on its line, an empty line before
    // the first; each item's block is written the first time it is met.
    // Private descriptors are left out.
    template <class T, class Block>
    void Section(const Tableau<T*>& items, int symbol, Tableau<Tableau<int>*>& owners, Tableau<int>& described,
                 const char* lineFormat, Block block)
    {
        bool first = true;
        for (int i = 0; i < items.size(); ++i) {
            T* x = items[i];
            if constexpr (std::is_base_of_v<Descriptor, T>) {
                if (x->IsPrivate())
                    continue;
            }
            int id = x->ClassSymbol();
            Tableau<int>& row = OwnersRow(owners, id);
            if (Inherited(row, symbol))
                continue;
            if (first)
                std::fputs("\n", classes);
            first = false;
            std::fprintf(classes, lineFormat, Capitalized(x->ClassName()).c_str());
            row.push_back(symbol);
            if (described.position(id) == -9) {
                block(x);
                described.push_back(id);
            }
        }
    }

    void ClassBlock(MetaClass* m, int symbol, BasicEntity* prototype, Tableau<Tableau<int>*>& descriptorOwners,
                    Tableau<Tableau<int>*>& methodOwners)
    {
        std::fprintf(classes, "\nEntity %s {", Capitalized(m->ClassName()).c_str());
        std::fprintf(classes, "\n\tClassSymbol\t\t: %s", ClassIdToString(symbol));
        std::fprintf(classes, "\n\tClassName\t\t: %s", m->ClassName());
        Tableau<int> parents = prototype->ParentIds();
        if (!parents.empty())
            std::fprintf(classes, "\n\tSetParentClassId\t: %s", ClassIdToString(parents[0]));
        if (symbol > 0) {
            DescriptedEntity* d = static_cast<DescriptedEntity*>(prototype);
            Section(d->ConstantDescriptorTab(), symbol, descriptorOwners, describedConstants,
                    "\n\tAddConstantDescriptor\t: %s   ---", [this](Descriptor* x) { DescriptorBlock(x, true); });
            Section(d->VariableDescriptorTab(), symbol, descriptorOwners, describedVariables,
                    "\n\tAddVariableDescriptor\t: %s   ---", [this](Descriptor* x) { DescriptorBlock(x, false); });
        }
        if (symbol > 1)
            Section(static_cast<Entity*>(prototype)->MethodTab(), symbol, methodOwners, describedMethods,
                    "\n\tAddMethod\t\t: %s", [this](Method* x) { MethodBlock(x); });
        std::fputs("\n}", classes);
    }
};

} // namespace

void Z_InstantiateClassesForCls()
{
    KeptPrototype(new BasicEntity());
    KeptPrototype(new DescriptedEntity());
    KeptPrototype(new Entity());
}

char* FirstToUpper(char* dst, char* src)
{
    std::memmove(dst, src, std::strlen(src) + 1);
    if (dst[0] != '\0')
        dst[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(dst[0])));
    return dst;
}

void WriteToCls(FILE* classFile, FILE* descriptorFile, FILE* methodFile, Tableau<Tableau<int>*>& descriptorOwners,
                Tableau<Tableau<int>*>& methodOwners)
{
    ClsWriter writer{classFile, descriptorFile, methodFile, {}, {}, {}};
    int n = gMetaClassTab.size();
    for (int c = 0; c < n; ++c) {
        MetaClass* m = gMetaClassTab[c];
        if (m != nullptr)
            std::printf("\nMC : %x ('%s') instantiable = %d", Low32(m), m->ClassName(), m->IsUserInstantiable());
        if (m == nullptr || !m->IsUserInstantiable())
            continue;
        writer.ClassBlock(m, c, PrototypeOf(m, c), descriptorOwners, methodOwners);
    }
}
