#include "kernel/engine/SharedMethodTable.h"

#include "kernel/engine/Method.h"
#include "kernel/engine/MethodTable.h"

namespace zk_method_table {

int Table::Add(Method* m)
{
    Own();
    return zk_method_table::Add(mpBlock->methods, mpBlock->index, m);
}

void Table::DeleteMethods()
{
    if (mpBlock == nullptr)
        return;
    const Tableau<Method*>& methods = mpBlock->methods;
    for (int i = 0; i < methods.size(); ++i)
        DeleteMethod(methods[i]);
    if (mpBlock->refs > 1)
        Drop();
    else
        mpBlock->methods.erase();
}

void Table::Own()
{
    if (mpBlock == nullptr) {
        mpBlock = new Block();
    } else if (mpBlock->refs > 1) {
        Block* own = new Block();
        own->methods = mpBlock->methods;
        own->index = mpBlock->index;
        --mpBlock->refs;
        mpBlock = own;
    }
}

} // namespace zk_method_table
