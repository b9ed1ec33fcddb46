/*
 * Gives an entity its methods and runs them by id. AddMethod fills two tables in step, the methods
 * themselves and an index from id to position, and the lookups by id read the index through Slot
 * before touching the methods. Assigning or running a body goes one step further, through Typed,
 * which checks the result type before casting. The public assign and exec forms only choose the
 * method class and the label for errors. Copying an entity replays AddMethod on a copy of each
 * source method, so the new index and owners are built, not copied.
 */
#include "kernel/attributes/Entity.h"

#include <cstdio>

#include "kernel/engine/MethodTable.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EngineReporters.h"

// --- construction and destruction ------------------------------------------------

void Entity::InitMethodTables()
{
    // Both tables are emptied together, because mMethodIndex holds positions in mMethods that
    // would mean nothing once the methods are gone.
    mMethods.erase();
    mMethodIndex.erase();
}

Entity::Entity() : DescriptedEntity()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+Construction de l'entité ", stdout);
        ReportAddress(this);
    }
    // Class, registration and kind are set here only for a new entity; the copy constructors leave
    // them to the DescriptedEntity form they call.
    SetMetaClass(ZK_ENTITY);
    AddInstanceToClass(0);
    mEntityType = 2;
    InitMethodTables();
    if (g_ZK_TraceNewDelMode) {
        fputs("\n+ FIN Construction de l'entité ", stdout);
        ReportAddress(this);
    }
}

Entity::Entity(Entity const& source) : DescriptedEntity(source)
{
    CopyMethodsOf(source);
}

Entity::Entity(Entity const& source, int depth) : DescriptedEntity(source, depth)
{
    CopyMethodsOf(source);
}

Entity::Entity(Entity const& source, bool monitorFlag) : DescriptedEntity(source, monitorFlag)
{
    CopyMethodsOf(source);
}

Entity::Entity(Entity const& source, bool monitorFlag, int depth) : DescriptedEntity(source, monitorFlag, depth)
{
    CopyMethodsOf(source);
}

// Runs in the constructor's body, once the DescriptedEntity part is built. The index is rebuilt by
// the additions: if the methods at positions 0 and 1 both have id 5, slot 5 first gets 0, then 1.
void Entity::CopyMethodsOf(Entity const& source)
{
    InitMethodTables();
    if (g_ZK_TraceNewDelMode) {
        printf("\n++copy construction de %s ", source.ClassName());
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
    // Every result type is copied, the three table types included, so that a
    // copy answers every method id its source answers. The positions follow
    // the source's table order.
    for (int i = 0; i < source.mMethods.size(); ++i) {
        // A null copy is skipped, which moves the later ones down: with three methods and no copy
        // of the second, the third lands at position 1.
        Method* copy = CopyMethod(source.mMethods[i]);
        if (copy != nullptr)
            AddMethod(copy);
    }
}

Entity::~Entity()
{
    if (g_ZK_TraceNewDelMode) {
        fputs("\n-Destruction de l'entité ", stdout);
        ReportAddress(this);
        fputs(" (pas de ses éléments)", stdout);
    }
    // Walks the table and not the index, since a method whose id was taken over is no longer
    // reachable by id. Each object is in the table once, so none is deleted twice.
    for (int i = 0; i < mMethods.size(); ++i)
        if (mMethods[i] != nullptr)
            DeleteMethod(mMethods[i]);
    mMethods.erase();
    mMethodIndex.erase();
}

// --- the method table ---------------------------------------------------------------

void Entity::AddMethod(Method* m)
{
    // This check is what the static_cast at the end relies on, as that cast verifies nothing at
    // run time. m must not be null: it is read at once.
    if (m->ObjectClass() != ZK_ENTITY)
        BadMethodTypeWhenAdd(this, m);
    // A negative id has no slot in the index: a guarded container access.
    if (m->ClassSymbol() < 0)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "Entity::AddMethod", mMethodIndex, m->ClassSymbol(), true);
    // Adding a method the table already holds indexes its own position again.
    zk_method_table::Add(mMethods, mMethodIndex, m);
    static_cast<EntityMethod*>(m)->DescribedEntity(this);
}

int Entity::Slot(int id, const char* where) const
{
    // With 5 as the largest id added, the index has six slots and ids 0 to 5 pass. A slot of -9 is
    // returned as it is, and each caller decides whether that is an error.
    if (id < 0 || id >= mMethodIndex.size())
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, where, mMethodIndex, id, true);
    return mMethodIndex[id];
}

Method* Entity::GetMethod(int id) const
{
    int slot = Slot(id, "Entity::GetMethod");
    // A -9 must be caught before mMethods is read, as it is no position.
    if (slot < 0)
        InexistantMethod(const_cast<Entity*>(this), id, "");
    return mMethods[slot];
}

int Entity::HasBody(int id) const
{
    int slot = Slot(id, "Entity::HasBody");
    // The slot is tested first, so that a -9 answers 0 without reading mMethods.
    return slot >= 0 && mMethods[slot]->HasBodyAssigned() ? 1 : 0;
}

Method* Entity::GetMethodWithBody(int id) const
{
    int slot = Slot(id, "Entity::GetMethodWithBody");
    return slot >= 0 && mMethods[slot]->HasBodyAssigned() ? mMethods[slot] : nullptr;
}

Method* Entity::GetMethod(const char* name) const
{
    // Searches mMethods directly, without the index, so ids play no part in the result.
    Method* m = zk_method_table::Named(mMethods, name);
    if (m == nullptr)
        InexistantMethod(const_cast<Entity*>(this), Z_INT_UNSIGNIFICANT, name);
    return m;
}

// --- bodies and execution ------------------------------------------------------------

template <class M>
M* Entity::Typed(int id, const char* op) const
{
    Method* m = GetMethod(id);
    // The cast below is valid only because the result type matches M's. A missing id is reported
    // earlier, by GetMethod and under its own label, not under op.
    if (m->ClassType() != M::kReturnType)
        BadMethodValueType(const_cast<Entity*>(this), m, op);
    return static_cast<M*>(m);
}

template <class M>
void Entity::Assign(int id, typename M::Body f, const char* op)
{
    Typed<M>(id, op)->AssignBody(f);
}

// M::Result may be void: returning a void call is allowed in C++, so void methods share this
// template with the others.
template <class M>
typename M::Result Entity::Exec(int id, const char* op)
{
    M* m = Typed<M>(id, op);
    if (!m->HasBodyAssigned())
        MethodWithoutBody(this, m, op);
    return m->Exec();
}

// The overload is picked by the function's result type alone. A bare nullptr fits all of them and
// is ambiguous, so clearing a body takes a null cast to the wanted function type.
void Entity::AssignBody(int id, void (*f)(EntityMethod*)) { Assign<VoidEntityMethod>(id, f, "assign void body"); }
void Entity::AssignBody(int id, bool (*f)(EntityMethod*)) { Assign<EntityPredicate>(id, f, "assign boolean body"); }
void Entity::AssignBody(int id, int (*f)(EntityMethod*)) { Assign<IntEntityMethod>(id, f, "assign int body"); }
void Entity::AssignBody(int id, float (*f)(EntityMethod*))
{
    Assign<FloatEntityMethod>(id, f, "assign float body");
}
void Entity::AssignBody(int id, double (*f)(EntityMethod*))
{
    Assign<DoubleEntityMethod>(id, f, "assign double body");
}
void Entity::AssignBody(int id, char* (*f)(EntityMethod*))
{
    Assign<StringEntityMethod>(id, f, "assign string body");
}
void Entity::AssignBody(int id, BasicEntity* (*f)(EntityMethod*))
{
    Assign<EntityEntityMethod>(id, f, "assign entity body");
}
void Entity::AssignBody(int id, Tableau<BasicEntity*>* (*f)(EntityMethod*))
{
    Assign<EntityTabEntityMethod>(id, f, "assign entity tab body");
}

// Overloads cannot differ by result alone, hence one name for each result type.
void Entity::ExecVoidMethod(int id) { Exec<VoidEntityMethod>(id, "exec void method"); }
bool Entity::ExecPredicate(int id) { return Exec<EntityPredicate>(id, "exec predicate"); }
int Entity::ExecIntMethod(int id) { return Exec<IntEntityMethod>(id, "exec int method"); }
float Entity::ExecFloatMethod(int id) { return Exec<FloatEntityMethod>(id, "exec float method"); }
double Entity::ExecDoubleMethod(int id) { return Exec<DoubleEntityMethod>(id, "exec double method"); }
// Pointer results, here and in the string and table forms, are handed on as the method gives them;
// nothing at this level copies or frees them.
BasicEntity* Entity::ExecEntityMethod(int id) { return Exec<EntityEntityMethod>(id, "exec entity method"); }
char* Entity::ExecStringMethod(int id) { return Exec<StringEntityMethod>(id, "exec string method"); }
Tableau<BasicEntity*>* Entity::ExecEntityTabMethod(int id)
{
    return Exec<EntityTabEntityMethod>(id, "exec entityTab method");
}
Tableau<float>* Entity::ExecFloatTabMethod(int id) { return Exec<FloatTabEntityMethod>(id, "exec floatTab method"); }
Tableau<int>* Entity::ExecIntTabMethod(int id) { return Exec<IntTabEntityMethod>(id, "exec intTab method"); }

// --- arguments ---------------------------------------------------------------------------

void Entity::SetIntArgValue(int id, int argumentId, int v) { GetMethod(id)->SetArgValue(argumentId, v); }
// The setters use GetMethod and not Typed, so the method's result type does not matter. The
// declared type of v selects the SetArgValue overload: a double passed here is narrowed to float
// before the call.
void Entity::SetFloatArgValue(int id, int argumentId, float v) { GetMethod(id)->SetArgValue(argumentId, v); }
void Entity::SetDoubleArgValue(int id, int argumentId, double v) { GetMethod(id)->SetArgValue(argumentId, v); }
void Entity::SetEntityArgValue(int id, int argumentId, BasicEntity* v)
{
    GetMethod(id)->SetArgValue(argumentId, v);
}
void Entity::SetEntityTabArgValue(int id, int argumentId, Tableau<BasicEntity*>* v)
{
    GetMethod(id)->SetArgValue(argumentId, v);
}
void Entity::SetStringArgValue(int id, int argumentId, const char* v)
{
    GetMethod(id)->SetArgValue(argumentId, v);
}
void Entity::SetIntTabArgValue(int id, int argumentId, Tableau<int>* v)
{
    GetMethod(id)->SetArgValue(argumentId, v);
}
void Entity::SetFloatTabArgValue(int id, int argumentId, Tableau<float>* v)
{
    GetMethod(id)->SetArgValue(argumentId, v);
}
void Entity::SetDoubleTabArgValue(int id, int argumentId, Tableau<double>* v)
{
    GetMethod(id)->SetArgValue(argumentId, v);
}
