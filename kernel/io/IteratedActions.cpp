/*
 * Runs the actions recorded for a structure block, which create entities, plug them into one
 * another and give values or predicate bodies, possibly inside nested FOR loops.
 * ExecuteIteratedAction dispatches on the action type; an iteration record runs its own list
 * through execActionList, which comes back to ExecuteIteratedAction for each action. All of them
 * share a stack whose front is the current entity, and a table of iterator values with one slot
 * per loop. A refusal leaves its text in gErrorString and its action in gErrorAction, and false
 * travels up to end the block.
 */
#include "kernel/io/IteratedActions.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/ValueTypeId.h"
#include "kernel/engine/Method.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"

// Empty means that no action was refused. Nothing here empties it again, so it must be cleared
// before a block is run: a text left from an earlier block would make a nested loop count as
// failed.
char gErrorString[100] = "";
char gIterString[50] = "";
const ExternEntityIteratedActionSpec* gErrorAction = nullptr;

int ExternEntityIteratedActionSpec::_nbConst = 0;
int ExternEntityIteratedActionSpec::_nbDest = 0;

namespace {

// printf under g_ZK_TraceParsingS; a text without values is written as it is.
template <class... Args>
void Trace(const char* format, Args... args)
{
    if (g_ZK_TraceParsingS != 0)
        printf(format, args...);
}

void Trace(const char* text)
{
    if (g_ZK_TraceParsingS != 0)
        fputs(text, stdout);
}

// Stops the block: message into gErrorString (cut to fit), a into
// gErrorAction. Answers false for the caller's return.
bool Refuse(const ExternEntityIteratedActionSpec* a, const std::string& message)
{
    snprintf(gErrorString, sizeof gErrorString, "%s", message.c_str());
    gErrorAction = a;
    return false;
}

// Replaces an owned text by a copy of text.
void ReplaceText(char*& owned, const char* text)
{
    // The old text is freed first, so text must not point into owned.
    free(owned);
    owned = CopyText(text);
}

Entity* Front(Liste<Entity*>* stack)
{
    // Null stands for "no current entity"; the actions that need one turn it into a refusal
    // through NoContainer.
    return stack->empty() ? nullptr : stack->front();
}

// An entity of className from the model's factory; null (and the block
// stopped) when the factory makes none.
Entity* NewEntityOf(const ExternEntityIteratedActionSpec* a, const char* className)
{
    Entity* e = zk_hooks::NewEntity(className);
    if (e == nullptr)
        Refuse(a, std::string("\n!!! La fabrique ne crée aucune entité de la classe ") + className + " !!!\n");
    return e;
}

bool NoContainer(const ExternEntityIteratedActionSpec* a)
{
    return Refuse(a, "\n!!! Action sans entité courante : la pile des entités est vide !!!\n");
}

// The names given by the structure actions since ForgetStructureNames, by
// class: "<class symbol> <name>"; kept only under "-Warn".
std::unordered_set<std::string> gStructureNames;
// The warnings not yet taken by the parser.
std::vector<StructureWarning> gStructureWarnings;

// Whether mother takes e as a component or an element as the kernel's
// AddComponent and AddElement do, which end the run otherwise: refused
// here, the block stops and the parser names the statement's line.
bool Pluggable(const ExternEntityIteratedActionSpec* a, Entity* mother, Entity* e, int type)
{
    int c = e->ClassSymbol();
    const std::string what = std::string(" ") + e->ClassName() + " dans " + mother->ClassName();
    if (type == 2) {
        // The slot of the exact class first, else of an ancestor.
        Tableau<int> slots = mother->ComponentClassIdTab();
        // Two passes, so that the order of the slots does not matter. With slots {10, 12} and an
        // entity of class 12 descending from 10, the first pass picks slot 1; a single pass
        // testing both conditions would stop at slot 0.
        int slot = -1;
        for (int i = 0; slot < 0 && i < slots.size(); ++i)
            if (slots[i] == c)
                slot = i;
        for (int i = 0; slot < 0 && i < slots.size(); ++i)
            if (IsAncestorOf(slots[i], c))
                slot = i;
        if (slot < 0)
            return Refuse(a, "\n!!! Aucun emplacement de composant pour" + what + " !!!\n");
        // Only the slot chosen above is looked at: when the exact class has a slot and it is
        // taken, the entity is refused even if an ancestor's slot is free.
        if (mother->GetComponentTab()[slot] != nullptr)
            return Refuse(a, "\n!!! Emplacement de composant déjà occupé pour" + what + " !!!\n");
        return true;
    }
    // Both sides have a say. An entity that lists the classes it may belong to needs the mother's
    // class, or one of its ancestors, in that list; with an empty list it is enough that the
    // mother declares an element class (k >= 0).
    int k = mother->ElementClassId();
    Tableau<int> allowed = e->SuperSetClassIdTab();
    bool accepted = allowed.size() == 0 ? k >= 0 : false;
    for (int i = 0; !accepted && i < allowed.size(); ++i)
        accepted = allowed[i] == mother->ClassSymbol() || IsAncestorOf(allowed[i], mother->ClassSymbol());
    // A declared element class also limits the entity, which must be of class k or descend from
    // it. With k negative only the entity's own list decides.
    if (!accepted || (k >= 0 && c != k && !IsAncestorOf(k, c)))
        return Refuse(a, "\n!!! Elément refusé :" + what + " !!!\n");
    return true;
}

// --- types 0, 2, 3 ---

bool AddEntity(ExternEntityAdditionSpec* a, Liste<Entity*>* stack, int iterator, int level)
{
    // Type 0 creates a free entity, 2 a component and 3 an element of the current entity. The
    // order is: find the mother, make the entity, check that it fits, name it, push it, plug it
    // in. A refusal therefore comes before the stack or the mother has changed.
    int type = a->GetActionType();
    if (type == 0)
        Trace("\taction : CREATE INSTANCE DANS FOR niveau %d %s", level, a->GetClassName());
    else
        Trace(type == 2 ? "\taction : AJOUT COMPOSANT DANS FOR niveau %d classe %s\n"
                        : "\taction : AJOUT ELEMENT DANS FOR niveau %d classe %s\n",
              level, a->GetClassName());
    // Read before the new entity is pushed; afterwards the front would be the new entity itself.
    Entity* mother = Front(stack);
    if (type != 0 && mother == nullptr)
        return NoContainer(a);
    Entity* e = NewEntityOf(a, a->GetClassName());
    if (e == nullptr)
        return false;
    if (type != 0 && !Pluggable(a, mother, e, type))
        return false;
    std::string name;
    // Name "M" with iterator 3 gives "M3", and an empty name gives "3". Without the iterator an
    // empty name stays empty, and the entity keeps the name it got from the factory.
    if (a->mAppendIterator)
        name = std::string(a->GetInstanceName()) + std::to_string(iterator);
    else
        name = a->GetInstanceName();
    // The key holds the exact class symbol, as in "12 M3", so the same name in a descendant class
    // is no repetition. The test of the option comes first and keeps the set from growing when
    // warnings are off.
    if (!name.empty()) {
        // Names may repeat within a class (machines named within their
        // cell), but a lookup by class and name answers the first only:
        // said under "-Warn".
        if (g_ZK_TraceWarnings == 1 && !gStructureNames.insert(std::to_string(e->ClassSymbol()) + " " + name).second)
            gStructureWarnings.push_back(
                {a, "nom " + name + " déjà donné à une entité de la classe " + e->ClassName() +
                        " : une recherche par classe et nom trouve la première"});
        e->SetInstanceName(name.c_str());
    }
    // The new entity becomes the current one for the actions that follow, until an action of type
    // 1 takes it off. This holds for type 0 too, so each addition needs its end action or later
    // values go to the wrong entity.
    stack->push_front(e);
    if (type == 0) {
        Trace("\t%s\n", e->InstanceName());
    } else {
        if (type == 2)
            mother->AddComponent(e);
        else
            mother->AddElement(e);
        Trace("\t\tentite mere = %s\n\t\tentite fille = %s\n", mother->InstanceName(), e->InstanceName());
    }
    if (g_ZK_TraceParsingS != 0)
        DisplayContainerEntityList(stack);
    return true;
}

// --- type 1 ---

void EndAddition(Liste<Entity*>* stack, int level)
{
    Trace("\taction : FIN_AJOUT_ENTITY DANS FOR niveau %d\n", level);
    // Makes the entity below current again. An end action on an empty stack is tolerated and
    // changes nothing.
    if (!stack->empty()) {
        stack->pop_front();
        if (g_ZK_TraceParsingS != 0)
            DisplayContainerEntityList(stack);
    }
    if (stack->empty())
        Trace("\tLa liste devient vide\n");
}

// --- type 4 ---

// What a value kind accepts: static only or not, and the messages of a
// refusal.
struct ValueKindRule {
    int kind;
    // True when the value must be written in the block and cannot be the loop's iterator.
    bool staticOnly;
    const char* dynamicMessage; // null when a dynamic value is taken
    const char* typeMessage;
};

// One row for each kind that AssignValue handles. A row with staticOnly true must have a
// dynamicMessage, because Refuse builds a std::string from it and a null pointer is not allowed
// there. A new kind needs a row here and a case in AssignValue or AddTableValue.
const ValueKindRule kValueKindRules[] = {
    {INT, false, nullptr,
     "\n!!! Affectation d'une valeur entière à un descripteur non numérique\n    ou qui n'existe pas !!!\n"},
    {DOUBLE, false, nullptr,
     "\n!!! Affectation d'une valeur réelle à un descripteur non numérique\n    ou qui n'existe pas !!!\n"},
    {STRING, false, nullptr, "\n!!! Affectation d'une chaîne à un descripteur non String !!!\n"},
    {INTDOMAIN, true,
     "\n!!! Affectation dynamique d'une valeur intervalle d'entiers : doit être statique !!!\n",
     "\n!!! Ajout d'une valeur intervalle d'entiers à un descripteur d'un autre type !!!\n"},
    {P_ENTITY, true, "\n!!! Affectation dynamique d'une valeur 'entité' : doit être statique !!!\n",
     "\n!!! Affectation d'une valeur 'entité' à un descripteur d'un autre type !!!\n"},
    {ENTITY_TAB, true, "\n!!! Ajout dynamique d'un élément valeur 'entité' : doit être statique !!!\n",
     "\n!!! Ajout d'une valeur 'entité' à un descripteur d'un autre type !!!\n"},
    {P_ENTITYSPEC, true,
     "\n!!! Affectation dynamique d'une valeur 'spécification d'entités' : doit être statique !!!\n",
     "\n!!! Affectation d'une valeur 'spécification d'entités' à un descripteur d'un autre type !!!\n"},
    {INT_TAB, true, "\n!!! Ajout dynamique d'un élément valeur entière : doit être statique !!!\n",
     "\n!!! Ajout d'une valeur entière à un descripteur d'un autre type que INT_TAB !!!\n"},
    {FLOAT_TAB, true, "\n!!! Ajout dynamique d'un élément valeur flottante : doit être statique !!!\n",
     "\n!!! Ajout d'une valeur réelle à un descripteur d'un autre type que FLOAT_TAB ou DOUBLE_TAB !!!\n"},
};

const ValueKindRule* RuleOf(int kind)
{
    for (const ValueKindRule& r : kValueKindRules)
        if (r.kind == kind)
            return &r;
    // Reached for VOID, for instance, the kind a new affectation record holds until it is given
    // another.
    return nullptr;
}

// The descriptor types a value kind may be given to.
bool Accepts(int kind, int type)
{
    // Numbers mix freely: a whole number may go to a DOUBLE descriptor and a real one to an INT
    // descriptor, where AssignValue checks the range. Real elements fit both real table types.
    // Every other kind needs a descriptor of exactly its own type.
    switch (kind) {
    case INT:
    case DOUBLE:
        return type == INT || type == FLOAT || type == DOUBLE;
    case FLOAT_TAB:
        return type == FLOAT_TAB || type == DOUBLE_TAB;
    default:
        return type == kind;
    }
}

// The table kinds: one element added to a table attribute of type type.
bool AddTableValue(ExternEntityDescAffectationSpec* a, Entity* c, int id, int type)
{
    switch (a->mValueKind) {
    case INTDOMAIN:
        c->AddIntDomainValueElement(id, a->mIntValue, a->mSecondIntValue);
        Trace("\t\tintervalle : (%d %d)\n", a->mIntValue, a->mSecondIntValue);
        break;
    case ENTITY_TAB: {
        Trace("\t\tentité décrite : %s (%x)\n", c->InstanceName(), Low32(c));
        // Made anew at each execution: in a loop of 4 iterations the table receives 4 distinct
        // entities.
        Entity* e = NewEntityOf(a, a->mpClassName);
        if (e == nullptr)
            return false;
        c->AddEntityValueElement(id, e);
        Trace("\t\tvaleur : %s (%x)\n", e->InstanceName(), Low32(e));
        break;
    }
    case INT_TAB:
        c->AddIntValueElement(id, a->mIntValue);
        Trace("\t\tvaleur : %d \n", a->mIntValue);
        break;
    case FLOAT_TAB:
        // The value is kept as a real and narrowed only here, so a DOUBLE_TAB gets it with its
        // full precision.
        if (type == FLOAT_TAB)
            c->AddFloatValueElement(id, static_cast<float>(a->mRealValue));
        else
            c->AddDoubleValueElement(id, a->mRealValue);
        Trace("\t\tvaleur : %f \n", a->mRealValue);
        break;
    default:
        break;
    }
    return true;
}

bool AssignValue(ExternEntityDescAffectationSpec* a, Entity* c, int iterator, int level)
{
    Trace("\taction : AFFECTATION VALEUR DANS FOR niveau %d\n", level);
    if (c == nullptr)
        return NoContainer(a);
    // Looked up by name at each execution, because the same record may meet entities of different
    // classes, whose symbol and type for that name can differ.
    int id = GetDescriptorSymbol(c->ClassSymbol(), a->GetDescriptorName());
    int type = GetDescriptorType(c->ClassSymbol(), a->GetDescriptorName());
    Trace("\t\tinstance : %s\n\t\tdescripteur : %s\n", c->InstanceName(), a->GetDescriptorName());
    const ValueKindRule* rule = RuleOf(a->mValueKind);
    // A kind without a rule is passed over without a value being set, and the block goes on.
    if (rule == nullptr)
        return true;
    // Both refusals come before the switch, so a refused action has not touched the descriptor.
    if (a->mDynamic != 0 && rule->staticOnly)
        return Refuse(a, rule->dynamicMessage);
    if (!Accepts(a->mValueKind, type))
        return Refuse(a, rule->typeMessage);
    switch (a->mValueKind) {
    case INT: {
        // In a loop from 3 to 5 a dynamic value gives 3, 4, then 5, and the recorded value is not
        // used.
        int v = a->mDynamic != 0 ? iterator : a->mIntValue;
        if (type == INT) {
            c->SetIntValue(id, v);
            Trace("\t\tvaleur : %d\n", v);
        } else {
            if (type == FLOAT)
                c->SetFloatValue(id, static_cast<float>(v));
            else
                c->SetDoubleValue(id, v);
            Trace("\tvaleur : %f\n", static_cast<double>(v));
        }
        break;
    }
    case DOUBLE: {
        double v = a->mDynamic != 0 ? static_cast<double>(iterator) : a->mRealValue;
        // The bounds are open and one unit outside the int range, so that fractions which truncate
        // into it pass. With a 32-bit int, 2147483647.9 becomes 2147483647 while 2147483648.0 is
        // refused. The test is written as a negation so that NaN, for which both comparisons are
        // false, is refused as well.
        if (type == INT) {
            // Truncated toward zero; a value no int can hold is refused
            // rather than converted (the conversion would be undefined).
            if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0))
                return Refuse(a, "\n!!! Affectation d'une valeur réelle hors des bornes d'un descripteur entier !!!\n");
            c->SetIntValue(id, static_cast<int>(v));
            Trace("\t\tvaleur : %d\n", static_cast<int>(v));
        } else {
            if (type == FLOAT)
                c->SetFloatValue(id, static_cast<float>(v));
            else
                c->SetDoubleValue(id, v);
            Trace("\t\tvaleur : %f\n", v);
        }
        break;
    }
    case STRING: {
        std::string v = a->GetStringValue();
        // Text "lot" with iterator 4 gives "lot4". The descriptor gets the whole text; gIterString
        // holds only the latest dynamic one, cut to 49 bytes.
        if (a->mDynamic != 0) {
            v += std::to_string(iterator);
            snprintf(gIterString, sizeof gIterString, "%s", v.c_str());
        }
        c->SetStringValue(id, v.c_str());
        Trace("\t\tvaleur : %s\n", v.c_str());
        break;
    }
    case P_ENTITY: {
        Entity* e = NewEntityOf(a, a->mpClassName);
        if (e == nullptr)
            return false;
        c->SetEntityValue(id, e);
        Trace("\t\tvaleur : %s (%x)\n", e->InstanceName(), Low32(e));
        break;
    }
    case P_ENTITYSPEC:
        // The same specification pointer is given at each iteration, whereas a P_ENTITY value is a
        // new entity each time.
        c->SetEntitySpecValue(id, a->mpEntitySpec);
        Trace("\t\tvaleur : %s (%x)\n", a->mpEntitySpec != nullptr ? a->mpEntitySpec->ClassName() : "",
              Low32(a->mpEntitySpec));
        break;
    default:
        // The table kinds are what remains here, as a kind without a rule has already returned.
        return AddTableValue(a, c, id, type);
    }
    return true;
}

// --- type 8 ---

bool AssignBody(ExternBodyAffectationSpec* a, Entity* c, int level)
{
    Trace("\taction : AFFECTATION CORPS DANS FOR niveau %d\n", level);
    if (c == nullptr)
        return NoContainer(a);
    int id = GetMethodSymbol(c->ClassSymbol(), a->GetMethodName());
    Trace("\t\tinstance : %s\n\t\tméthode : %s\n", c->InstanceName(), a->GetMethodName());
    // Any body kind but a predicate is accepted without effect.
    if (a->mBodyKind != BOOLEAN)
        return true;
    // The entity must hold a predicate of that id, which the kernel's
    // AssignBody requires and ends the run otherwise.
    Tableau<Method*> methods = c->MethodTab();
    Method* m = nullptr;
    for (int i = 0; m == nullptr && i < methods.size(); ++i)
        if (methods[i] != nullptr && methods[i]->ClassSymbol() == id)
            m = methods[i];
    // The id alone is not enough: a method with this id that is not BOOLEAN is refused as well,
    // since it cannot take a predicate body.
    if (m == nullptr || m->ClassType() != BOOLEAN)
        return Refuse(a, std::string("\n!!! Pas de prédicat ") + a->GetMethodName() + " pour l'entité " +
                             c->InstanceName() + " !!!\n");
    c->AssignBody(id, a->mpPredicateBody);
    return true;
}

} // namespace

void ForgetStructureNames()
{
    // Starts a new scope for the repetition check: names given before this call no longer count as
    // already used. Warnings not taken yet are lost.
    gStructureNames.clear();
    gStructureWarnings.clear();
}

std::vector<StructureWarning> TakeStructureWarnings()
{
    std::vector<StructureWarning> taken;
    // The swap empties the global list, so a warning is handed out once. The names stay known, and
    // a later repetition is still reported.
    taken.swap(gStructureWarnings);
    return taken;
}

// --- records ---------------------------------------------------------------------------

ExternEntityIteratedActionSpec::ExternEntityIteratedActionSpec() : mActionType(-9)
{
    // The type stays -9 until it is set. With that value ExecuteIteratedAction does nothing and
    // DeleteIteratedAction frees nothing, so a record must get its type before it joins a list.
    ++_nbConst;
    if (g_ZK_TraceNewDelMode)
        printf("\n-Construction de la ExternEntityIteratedActionSpec %p", (void*)this);
}

ExternEntityIteratedActionSpec::~ExternEntityIteratedActionSpec()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction de la ExternEntityIteratedActionSpec %p", (void*)this);
    ++_nbDest;
}

// The names start as heap copies of "" and not as null, so they can be read as text and freed even
// when never set.
ExternEntityAdditionSpec::ExternEntityAdditionSpec() : mpClassName(CopyText("")), mpInstanceName(CopyText("")) {}

ExternEntityAdditionSpec::~ExternEntityAdditionSpec()
{
    free(mpClassName);
    free(mpInstanceName);
}

void ExternEntityAdditionSpec::SetClassName(const char* name)
{
    ReplaceText(mpClassName, name);
}

void ExternEntityAdditionSpec::SetInstanceName(const char* name)
{
    ReplaceText(mpInstanceName, name);
}

ExternEntityDescAffectationSpec::ExternEntityDescAffectationSpec()
    : mValueKind(VOID), mpClassName(nullptr), mpEntitySpec(nullptr), mpDescriptorName(CopyText("")),
      mpStringValue(CopyText(""))
{
}

ExternEntityDescAffectationSpec::~ExternEntityDescAffectationSpec()
{
    // Only the two texts copied by the setters are freed. The class name and the entity
    // specification are left alone: the record only borrows them, and entities may still hold the
    // specification.
    free(mpDescriptorName);
    free(mpStringValue);
}

void ExternEntityDescAffectationSpec::SetDescriptorName(const char* name)
{
    ReplaceText(mpDescriptorName, name);
}

void ExternEntityDescAffectationSpec::SetStringValue(const char* value)
{
    ReplaceText(mpStringValue, value);
}

ExternBodyAffectationSpec::ExternBodyAffectationSpec()
    : mBodyKind(VOID), mpPredicateBody(nullptr), mpMethodName(CopyText(""))
{
}

ExternBodyAffectationSpec::~ExternBodyAffectationSpec()
{
    free(mpMethodName);
}

void ExternBodyAffectationSpec::SetMethodName(const char* name)
{
    ReplaceText(mpMethodName, name);
}

ExternEntityIterationSpec::ExternEntityIterationSpec(int level, int slot, int first, int last)
    : mLevel(level), mSlot(slot), mFirst(first), mLast(last), mpActions(new Liste<ExternEntityIteratedActionSpec*>())
{
    // Set here because both ExecuteIteratedAction and DeleteIteratedAction cast a record of type 5
    // to this class.
    mActionType = 5;
}

ExternEntityIterationSpec::~ExternEntityIterationSpec()
{
    // Goes back through DeleteIteratedAction, so a nested loop deletes its own actions in turn. An
    // action must therefore stand in one list only.
    for (mpActions->go_head(); mpActions->is_current_in(); mpActions->go_next())
        DeleteIteratedAction(mpActions->current());
    delete mpActions;
}

void ExternEntityIterationSpec::addAction(ExternEntityIteratedActionSpec* a)
{
    mpActions->push_back(a);
}

void DeleteIteratedAction(ExternEntityIteratedActionSpec* a)
{
    // The casts are unchecked: the type must be the one that goes with the class really
    // constructed. The cases have to follow those of ExecuteIteratedAction when a type is added.
    switch (a->GetActionType()) {
    case 0:
    case 2:
    case 3:
        delete static_cast<ExternEntityAdditionSpec*>(a);
        break;
    case 1:
        delete static_cast<ExternEndEntityAdditionSpec*>(a);
        break;
    case 4:
        delete static_cast<ExternEntityDescAffectationSpec*>(a);
        break;
    case 5:
        delete static_cast<ExternEntityIterationSpec*>(a);
        break;
    case 6:
    case 7:
        delete static_cast<ExternEntityPlugSpec*>(a);
        break;
    case 8:
        delete static_cast<ExternBodyAffectationSpec*>(a);
        break;
    default:
        break;
    }
}

// --- execution ---------------------------------------------------------------------------

bool ExecuteIteratedAction(ExternEntityIteratedActionSpec* a, Liste<Entity*>* stack, Tableau<int>* iterators,
                           int slot, int level)
{
    // The type is tested before each cast, as mDynamic and mAppendIterator exist only in their own
    // records. An action that uses neither needs no iterator and can run outside a loop, where
    // iterators may be null.
    bool dynamic = a->GetActionType() == 4 && static_cast<ExternEntityDescAffectationSpec*>(a)->mDynamic != 0;
    bool appended = (a->GetActionType() == 0 || a->GetActionType() == 2 || a->GetActionType() == 3) &&
                    static_cast<ExternEntityAdditionSpec*>(a)->mAppendIterator;
    int iterator = 0;
    if (dynamic || appended) {
        if (iterators == nullptr || slot < 0 || slot >= iterators->size())
            return Refuse(a, "\n!!! Valeur de l'itérateur demandée hors d'une boucle FOR !!!\n");
        iterator = (*iterators)[slot];
    }
    switch (a->GetActionType()) {
    case 0:
    case 2:
    case 3:
        return AddEntity(static_cast<ExternEntityAdditionSpec*>(a), stack, iterator, level);
    case 1:
        EndAddition(stack, level);
        return true;
    case 4:
        return AssignValue(static_cast<ExternEntityDescAffectationSpec*>(a), Front(stack), iterator, level);
    case 5:
        Trace("\tFOR IMBRIQUE DANS FOR niveau %d\n", level);
        static_cast<ExternEntityIterationSpec*>(a)->execActionList(stack, iterators);
        // execActionList returns nothing, so a refusal inside the nested loop is seen through the
        // message it left. This is what stops the enclosing loops too.
        return gErrorString[0] == '\0';
    case 8:
        return AssignBody(static_cast<ExternBodyAffectationSpec*>(a), Front(stack), level);
    // Any other type, such as 6 or 7, changes nothing and lets the block go on.
    default:
        return true;
    }
}

void ExternEntityIterationSpec::execActionList(Liste<Entity*>* stack, Tableau<int>* iterators)
{
    // The count as the trace shows it; the loop itself runs on a wider type
    // so that a range ending at INT_MAX ends.
    long long count = static_cast<long long>(mLast) - mFirst + 1;
    // A loop from 3 to 5 shows 3. One from 5 to 1 shows -3 and runs no iteration. The widest range
    // of a 32-bit int has 4294967296 values and is shown as INT_MAX.
    Trace("DEBUT TRAITEMENT BOUCLE FOR niveau %d\tnombre d'iterations = %d \n", mLevel,
          static_cast<int>(count > INT_MAX ? INT_MAX : (count < INT_MIN ? INT_MIN : count)));
    for (long long i = mFirst; i <= mLast; ++i) {
        int iteration = static_cast<int>(i - mFirst + 1);
        Trace("--> FOR niveau %d ITERATION n° %d\titérateur = %d \n", mLevel, iteration, static_cast<int>(i));
        // Written before the actions run, since they read the iterator from this slot. Nested
        // loops need different slots, or the inner one would overwrite the value the outer one's
        // later actions use.
        set_nth_num(*iterators, mSlot, static_cast<int>(i));
        for (Cell<ExternEntityIteratedActionSpec*>* cell = mpActions->headCell(); cell != nullptr;
             cell = cell->GetNextCell()) {
            // Leaves at the first refusal without undoing anything: entities already made, values
            // already set and the stack stay as they are.
            if (!ExecuteIteratedAction(cell->GetItem(), stack, iterators, mSlot, mLevel))
                return;
        }
        Trace("--> FIN FOR niveau %d ITERATION n° %d\titérateur = %d \n", mLevel, iteration, static_cast<int>(i));
    }
    Trace("FIN TRAITEMENT BOUCLE FOR\n");
}

void DisplayContainerEntityList(Liste<Entity*>* stack)
{
    // Walks with the stack's own cursor and leaves it moved, so it must not be called during
    // another walk that uses that cursor.
    stack->go_head();
    if (stack->is_current_off()) {
        printf("\tLa liste est vide\n");
        return;
    }
    printf("PILE DES ENTITES (classes) :\n");
    // Numbers count down from the front: with 3 entities the current one is 2 and the oldest is 0,
    // so an entity keeps its number while others are pushed above it.
    int n = stack->size() - 1;
    for (; stack->is_current_in(); stack->go_next(), --n) {
        Entity* e = stack->current();
        printf("\t%d : %s (%x)\n", n, e->ClassName(), Low32(e));
    }
}
