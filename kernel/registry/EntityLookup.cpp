#include "kernel/registry/EntityLookup.h"

#include <cstring>

#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/MetaClass.h"

int GetPosition(Tableau<char*> const& t, const char* text)
{
    for (int i = 0; i < t.size(); ++i) {
        const char* item = t[i];
        if (item == nullptr || text == nullptr) {
            if (item == text)
                return i;
        } else if (std::strcmp(item, text) == 0) {
            return i;
        }
    }
    return -9;
}

int GetPosition(Tableau<int> const& t, int x)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == x)
            return i;
    return -9;
}

int GetPosition(Tableau<BasicEntity*> const& t, const char* name)
{
    if (name == nullptr)
        return -9;
    for (int i = 0; i < t.size(); ++i)
        if (t[i] != nullptr && std::strcmp(t[i]->InstanceName(), name) == 0)
            return i;
    return -9;
}

int GetPositionAncestor(Tableau<int> const& t, int k)
{
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == k || IsAncestorOf(t[i], k))
            return i;
    return -9;
}
