/*
 * Turns kernel errors into French reports on standard output. A fatal reporter writes a banner,
 * then its lines, then calls exitOnException, which ends the process, so control does not come
 * back to the caller. A warning reporter first tests g_ZK_TraceWarnings and returns to its caller
 * whether or not it printed. Small helpers read an entity's name, class symbol and class name and
 * substitute a printable value for a missing one, so that a report about a null entity still
 * prints. Class symbols are checked against ClassIdToCharTab before being named, since a failed
 * lookup would start a second report inside the first.
 */
#include "kernel/registry/CoreException.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/build/Build.h"
#include "kernel/frontend/FrontEnd.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

int g_ZK_TraceWarnings = 0;

// exit flushes stdio and runs the static destructors and atexit handlers, but it does not unwind
// the stack: destructors of the callers' local objects do not run. When gZK_Interactive is set,
// gZK_FrontEnd must already point to a front end.
void exitOnException(int status)
{
    if (gZK_Interactive) {
        fputs("ERROR ", stdout);
        fputs("\n", stdout);
        // Flushed before the input is restored, so the whole report is out by then; the other
        // branch leaves the flush to exit.
        fflush(stdout);
        // Standard input is shared with whatever started the model.
        gZK_FrontEnd->restoreInput();
    } else {
        fputs("\n!!!============================\n", stdout);
    }
    exit(status);
}

// Ends without a newline, so a line that is to start below the banner must open with one.
void ReportBanner(const char* name)
{
    printf("\n!!!============== %s ==============", name);
}

void ReportAddress(const void* p)
{
    // Null is written by hand because what printf gives for a null %p depends on the C library,
    // glibc for example writing "(nil)".
    if (p == nullptr)
        fputs("0", stdout);
    else
        printf("%p", p);
}

// ---------------------------------------------------------------------------
// Reporters about classes, the registry and the structure of entities.

namespace {

// N(e): the instance name of an entity.
const char* Name(BasicEntity const* e)
{
    // Covers both a null entity and an entity whose name is null, so the %s that receives the
    // result always has a text to read.
    if (e == nullptr || e->InstanceName() == nullptr)
        return "(null)";
    return e->InstanceName();
}

// Y(e): the class symbol of an entity.
int Symbol(BasicEntity const* e)
{
    // -9 is below 0, so IsNamedClassSymbol refuses it and the report shows the number instead of
    // looking it up.
    if (e == nullptr || e->GetMetaClassInstance() == nullptr)
        return -9;
    return e->GetMetaClassInstance()->ClassId();
}

// K(e): the class name of an entity.
const char* ClassNameOf(BasicEntity const* e)
{
    // The tests run from the outside in, entity, metaclass, then name; each one makes the next
    // call possible.
    if (e == nullptr || e->GetMetaClassInstance() == nullptr || e->GetMetaClassInstance()->ClassName() == nullptr)
        return "(null)";
    return e->GetMetaClassInstance()->ClassName();
}

// format, whose one %s is N(e), then the address of e.
void NameAndAddress(const char* format, BasicEntity const* e)
{
    // The format usually ends with an open parenthesis. The caller closes it in its next piece of
    // text, after the address.
    printf(format, Name(e));
    ReportAddress(e);
}

// The last line of a refused attachment: the construction of e is given up.
void ConstructionAbandoned(BasicEntity const* e)
{
    // The entity named here is the one under construction, which is not always the one that caused
    // the refusal.
    NameAndAddress("\n!!! La construction de l'entité %s (", e);
    fputs(") est abandonnée.", stdout);
}

// Writes S(k) under a guard decided once for the whole report.
void WriteSymbol(int k, bool named)
{
    // With named true, k must already have passed IsNamedClassSymbol; the lookup here has no guard
    // of its own.
    if (named)
        fputs(ClassIdToString(k), stdout);
    else
        printf("%d", k);
}

// Opens with the full stop that ends the caller's sentence, so a format using it puts its last %s
// directly after the closing quote.
const char* const kTypicalCauses =
    ".\nCauses typiques : \n\t- nom de classe erroné dans un fichier en entrée"
    "\n\t- la création d'instance pour cette classe se fait exclusivement \n\t  par NewEntityFromId.";

// Compares with 1 exactly: another nonzero value keeps the warnings silent.
bool WarningsOn() { return g_ZK_TraceWarnings == 1; }

} // namespace

bool IsNamedClassSymbol(int k)
{
    // Tests against the table's current size, so the answer changes when names are added. With the
    // seven kernel names alone, 0 to 6 are named, while 7 and -9 are not.
    return k >= 0 && k < ClassIdToCharTab.size();
}

void ReportClassSymbol(int k)
{
    WriteSymbol(k, IsNamedClassSymbol(k));
}

// k is printed as a number without trying the name table, since the report is precisely that no
// class has this symbol.
void UnknownEntityClass(int k, const char* op)
{
    ReportBanner("UnknownEntityClass");
    printf("\n!!! Tentative d'acces à une métaclasse à partir du symbole %d"
           "\n    alors qu'aucune classe ne possède ce symbole. "
           "\n    Le service qui effectue cette tentative est '%s'%s",
           k, op, kTypicalCauses);
    exitOnException(Z_EXIT_FAILURE);
}

// Same report with the entity's name added; e may be null, in which case Name gives "(null)".
void UnknownEntityClass(int k, const char* op, BasicEntity const* e)
{
    ReportBanner("UnknownEntityClass");
    printf("\n!!! Tentative d'acces à une métaclasse à partir du symbole %d"
           "\n    alors qu'aucune classe ne possède ce symbole. "
           "\n    Le service qui effectue cette tentative est '%s' sur '%s'%s",
           k, op, Name(e), kTypicalCauses);
    exitOnException(Z_EXIT_FAILURE);
}

// Used when there is no symbol to show, so only the operation identifies the failing call; op goes
// straight to %s and must not be null.
void BadEntityClassSpecification(const char* op)
{
    ReportBanner("BadEntityClassSpecification");
    printf("\n!!! Tentative d'acces à une métaclasse dont le symbole n'a pas pu être déterminé."
           "\n    Le service qui effectue cette tentative est '%s'%s",
           op, kTypicalCauses);
    exitOnException(Z_EXIT_FAILURE);
}

void BadEntityClassSpecification(const char* op, BasicEntity const* e)
{
    ReportBanner("BadEntityClassSpecification");
    printf("\n!!! Tentative d'acces à une métaclasse dont le symbole n'a pas pu être déterminé."
           "\n    Le service qui effectue cette tentative est '%s' sur '%s'%s",
           op, Name(e), kTypicalCauses);
    exitOnException(Z_EXIT_FAILURE);
}

// name is printed as received, without the substitution that Name makes for entities, so it must
// not be null.
void UnfoundEntityBasedOnInstanceName(const char* op, const char* name)
{
    ReportBanner("UnfoundEntityBasedOnInstanceName");
    printf("\n!!! Lors d'une opération '%s', recherche infructueuse d'une instance à partir du nom '%s'.", op,
           name);
    exitOnException(Z_EXIT_FAILURE);
}

// The number of arguments decides the outcome: this form is a warning and returns, so the caller
// must still handle the empty list, while the form with a rank ends the process.
void EmptyInstanceListForMetaClass(int k)
{
    if (!WarningsOn())
        return;
    if (IsNamedClassSymbol(k))
        printf("\n!!! Attention : recherche d'une entité par son symbole de classe (%s), "
               "\n    alors que la liste des entités pour cette classe est vide."
               "\n    Soit aucune instance de cette classe n'a encore été créée,"
               "\n    soit il s'agit de la classe Entity ou une de ses classes ascendantes. !!!\n",
               ClassIdToString(k));
    else
        printf("\n!!! Attention : recherche d'une entité par son symbole de classe (%d), "
               "\nalors que la liste des entités pour cette classe est vide."
               "\n    Soit aucune instance de cette classe n'a encore été créée,"
               "\n    soit il s'agit de la classe Entity ou une de ses classes ascendantes. !!!\n",
               k);
}

// The rank is the one the caller asked for; with an empty list no rank could have been served, so
// it is shown only to help find the call.
void EmptyInstanceListForMetaClass(int k, int rank)
{
    ReportBanner("EmptyInstanceListForMetaClass");
    printf("\n!!! Tentative d'accès à l'élément de rang %d pour la classe de symbole '", rank);
    ReportClassSymbol(k);
    fputs("'\n    alors que la liste est vide.\n", stdout);
    fputs("    Survient notamment pour la classe Entity et ses ascendantes.", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

void SimulationNotYetCreated()
{
    ReportBanner("SimulationNotYetCreated");
    fputs("\n!!! Tentative de création d'une entité alors qu'aucune instance de Simulation"
          "\n    n'a encore été créée.",
          stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// kind completes the phrase "fonction d'instanciation des ...", so it is expected to be a plural
// noun. Both texts go to %s and must not be null.
void UnknownClassName(const char* name, const char* kind)
{
    ReportBanner("UnknownClassName");
    printf("\n!!! Tentative d'instanciation de la classe de nom '%s' "
           "\n    par la fonction d'instanciation des %s, "
           "\n    alors que ce nom n'est pas connu de cette fonction.!!!",
           name, kind);
    exitOnException(Z_EXIT_FAILURE);
}

// Shows the symbol as a number and then by name where it has one. With the kernel names alone, 6
// gives "6" and "(ZK_PROCESS)", while 40 gives "40" and "(40)".
void ReservedUserClassId(int k)
{
    ReportBanner("ReservedUserClassId");
    printf("\n!!! Tentative d'attribution du symbole de classe correspondant au nombre entier %d"
           "\n    alors que ce symbole (",
           k);
    ReportClassSymbol(k);
    fputs(") est réservé par les couches supérieures de l'application.", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// Only the class matters here, so the class name is written and the instance name is left out.
void UnAuthorizedMultipleInheritance(BasicEntity const* e)
{
    ReportBanner("UnAuthorizedMultipleInheritance");
    printf("\n!!! On tente de faire hériter la classe '%s'"
           "\n    de plus de 2 classes parentes immédiates",
           ClassNameOf(e));
    exitOnException(Z_EXIT_FAILURE);
}

// The class has no instance to describe it, so the report works from the symbol alone. Its last
// line names the usual cause, an installation function that was not called.
void MetaClassNotYetCreated(int k, const char* op)
{
    ReportBanner("MetaClassNotYetCreated");
    fputs("\n!!! Recherche d'informations sur une classe (de symbole ", stdout);
    ReportClassSymbol(k);
    printf(") qui n'a pas encore reçu d'instances.\n!!! Opération en cours : %s !!!", op);
    fputs("\n!!! Piste possible : [App_]InstallMetaClasses non invoquée !!!", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// An entity holds either elements or components. This is the refusal met when elements were
// declared first: c is the new component class, and the class already declared is read back from
// e, or shown as -9 when e is null.
void ComponentCannotCoexistWithElement(BasicEntity const* e, int c)
{
    ReportBanner("ComponentCannotCoexistWithElement");
    printf("\n!!! Pour l'entité '%s', on déclare un symbole de classe pour un composant (%d), "
           "\n    alors qu'on a déjà déclaré un symbole de classe (%d) pour les éléments.",
           Name(e), c, e != nullptr ? e->ElementClassId() : -9);
    exitOnException(Z_EXIT_FAILURE);
}

// The opposite order of declaration. c is the refused element class; the component classes already
// declared are mentioned but not listed, as there may be several.
void ElementCannotCoexistWithComponent(BasicEntity const* e, int c)
{
    ReportBanner("ElementCannotCoexistWithComponent");
    printf("\n!!! Pour l'entité '%s', on déclare un symbole de classe pour les éléments (%d), "
           "\n    alors qu'on a déjà déclaré un ou plusieurs symboles de classe pour des composants.",
           Name(e), c);
    exitOnException(Z_EXIT_FAILURE);
}

void UnAuthorizedAccessToElement(BasicEntity const* e, const char* op)
{
    ReportBanner("UnAuthorizedAccessToElement");
    printf("\n!!! Dans '%s'", op);
    printf("\n!!! Tentative d'accès à des éléments de l'entité '%s'"
           "\n    alors qu'elle est construite pour recevoir des composants.",
           Name(e));
    exitOnException(Z_EXIT_FAILURE);
}

// op stands in the sentence as the designation of the component that was asked for, not as the
// name of an operation.
void UnAuthorizedAccessToComponent(BasicEntity const* e, const char* op)
{
    ReportBanner("UnAuthorizedAccessToComponent");
    printf("\n!!! Tentative d'accès au composant '%s'"
           "\n    de l'entité '%s'"
           "\n    alors qu'elle n'est pas construite pour en avoir.",
           op, Name(e));
    exitOnException(Z_EXIT_FAILURE);
}

// An int third argument selects this form; c is written as a number even when the table has a name
// for it.
void UnAuthorizedAccessToComponent(BasicEntity const* e, const char* op, int c)
{
    ReportBanner("UnAuthorizedAccessToComponent");
    printf("\n!!! Tentative d'accès au composant de classe '%d'"
           "\n    de l'entité '%s'"
           "\n    alors qu'elle n'est pas construite pour en avoir.",
           c, Name(e));
    exitOnException(Z_EXIT_FAILURE);
}

// c is the component to attach, e the entity that should receive it and o the one already in that
// place. Each format closes the parenthesis that the previous call left open around an address, so
// these calls cannot be reordered separately.
void ComponentAlreadyPlugged(BasicEntity const* e, BasicEntity const* o, BasicEntity const* c)
{
    ReportBanner("ComponentAlreadyPlugged");
    NameAndAddress("\n!!! Le composant %s (", c);
    NameAndAddress(")\n    ne peut pas être attaché à l'entité %s (", e);
    NameAndAddress(").\n    L'entité %s (", o);
    fputs(") occupe déjà cette position.", stdout);
    printf("\n!!! La construction de l'entité %s est abandonnée.", Name(e));
    exitOnException(Z_EXIT_FAILURE);
}

// Here o is the entity that already holds c, and e the one whose construction is given up.
void ComponentPluggedElsewhere(BasicEntity const* e, BasicEntity const* o, BasicEntity const* c)
{
    ReportBanner("ComponentPluggedElsewhere");
    NameAndAddress("\n!!! Le composant %s (", c);
    NameAndAddress(")\n    est déjà attaché à une autre entité (%s ", o);
    fputs(").", stdout);
    ConstructionAbandoned(e);
    exitOnException(Z_EXIT_FAILURE);
}

// s is the entity that already has a component, o that component, and e the entity being built.
// The class shown is read from o, so it is the class of the object actually in place.
void SuperEntityAlreadyEquippedWithClass(BasicEntity const* s, int k, BasicEntity const* o, BasicEntity const* e)
{
    ReportBanner("SuperEntityAlreadyEquippedWithClass");
    NameAndAddress("\n!!! L'entité %s (", s);
    printf(")\n    possède déjà un composant de classe %s (", ClassNameOf(o));
    ReportAddress(o);
    fputs(").", stdout);
    ConstructionAbandoned(e);
    exitOnException(Z_EXIT_FAILURE);
}

namespace {

// The two lines shared by the component reports: "<what> S(c)", then the
// entity as K(e):A(e) with its class S(Y(e)).
void ComponentAccessLines(const char* what, BasicEntity const* e, bool named, const char* cText, int c)
{
    printf("\n!!! %s", what);
    // A non-null cText replaces the class symbol, and c is then ignored.
    if (cText != nullptr)
        fputs(cText, stdout);
    else
        WriteSymbol(c, named);
    printf("\n    pour l'entité %s:", ClassNameOf(e));
    ReportAddress(e);
    fputs(" (classe ", stdout);
    WriteSymbol(Symbol(e), named);
    fputs(").", stdout);
}

} // namespace

// One guard serves both symbols, so the report does not mix names and numbers. With c at 0 and an
// entity of class 2, both are written as numbers, although ZK_ENTITY is in the table.
void BadComponentClassId(BasicEntity const* e, int c)
{
    ReportBanner("BadComponentClassId");
    // Class 0 is written as a number: the guard asks 0 < c.
    bool named = IsNamedClassSymbol(Symbol(e)) && c > 0 && c < ClassIdToCharTab.size();
    ComponentAccessLines("Tentative d'accès à un composant de classe ", e, named, nullptr, c);
    fputs("\n!!! Un tel composant n'existe pas.", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// Differs from BadComponentClassId in meaning: the component class is accepted for this entity but
// its place is still empty. Class 0 may be named here.
void NotYetPluggedComponent(BasicEntity const* e, int c)
{
    ReportBanner("NotYetPluggedComponent");
    bool named = IsNamedClassSymbol(Symbol(e)) && IsNamedClassSymbol(c);
    ComponentAccessLines("Tentative d'accès au composant de classe ", e, named, nullptr, c);
    fputs("\n!!! Ce composant n'a pas encore été installé.", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// Passes the name as cText, so the final 0 is not printed. Only the entity's own class decides
// between name and number.
void BadComponentName(BasicEntity const* e, const char* n)
{
    ReportBanner("BadComponentName");
    ComponentAccessLines("Tentative d'accès à un composant de nom ", e, IsNamedClassSymbol(Symbol(e)),
                         n != nullptr ? n : "(null)", 0);
    fputs("\n!!! Un tel composant n'existe pas.", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// k comes from the caller and is guarded on its own, independently of the class of e.
void DoNotHaveSuperEntity(BasicEntity const* e, int k)
{
    ReportBanner("DoNotHaveSuperEntity");
    printf("\n!!! Tentative d'accès à la super-entité de %s:", ClassNameOf(e));
    ReportAddress(e);
    fputs(" de classe ", stdout);
    ReportClassSymbol(k);
    fputs(".", stdout);
    fputs("\n!!! Cette entité n'est pas un composant.", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// k is the class reported for x and is not read from x, which is shown by address only. Both
// symbols must be in the table to be named: with k at 4 and a null e, the report writes 4 and -9.
void BadSubEntityClass(BasicEntity const* e, int k, BasicEntity const* x)
{
    ReportBanner("BadSubEntityClass");
    if (IsNamedClassSymbol(k) && IsNamedClassSymbol(Symbol(e))) {
        fputs("\n!!! Tentative d'ajout ou de retrait de ", stdout);
        ReportAddress(x);
        printf(" (classe %s, non valide) \n    comme élément ou composant de l'entité ", ClassIdToString(k));
        ReportAddress(e);
        printf(" (classe %s).", ClassIdToString(Symbol(e)));
    } else {
        fputs("!!! Tentative d'ajout ou de retrait de ", stdout);
        ReportAddress(x);
        printf(" (classe %d, non valide)\n    comme élément ou composant de l'entité ", k);
        ReportAddress(e);
        printf(" (classe %d).", Symbol(e));
    }
    exitOnException(Z_EXIT_FAILURE);
}

// x is the set and k the class reported for it; e is the element, whose class is read from the
// entity itself.
void BadSuperSetClass(BasicEntity const* e, int k, BasicEntity const* x)
{
    ReportBanner("BadSuperSetClass");
    bool named = IsNamedClassSymbol(k) && IsNamedClassSymbol(Symbol(e));
    fputs("\n!!! L'ensemble ", stdout);
    ReportAddress(x);
    fputs(" (classe ", stdout);
    WriteSymbol(k, named);
    fputs(") n'est pas de la bonne classe\n    pour l'entité-élément ", stdout);
    ReportAddress(e);
    fputs(" (classe ", stdout);
    WriteSymbol(Symbol(e), named);
    fputs(").", stdout);
    exitOnException(Z_EXIT_FAILURE);
}

// The sentence names the element x first and the container e second, the reverse of the
// parameters; the two reporters below do the same.
void AddElementFailed(BasicEntity const* e, BasicEntity const* x)
{
    if (!WarningsOn())
        return;
    printf("\n!!! Echec de l'ajout de '%s' comme élément de ' %s'.\n", Name(x), Name(e));
}

void RemoveElementFailed(BasicEntity const* e, BasicEntity const* x)
{
    if (!WarningsOn())
        return;
    printf("\n!!! Echec du retrait de '%s' comme élément de '%s'.\n", Name(x), Name(e));
}

void ReplaceElementFailed(BasicEntity const* e, BasicEntity const* x)
{
    if (!WarningsOn())
        return;
    printf("\n!!! Echec du remplacement de '%s' comme élément de '%s'.\n", Name(x), Name(e));
}

// The symbol is read once into y, so the guard and the lookup work on the same value. The
// reporters below that name the entity's class follow this pattern.
void NoElement(BasicEntity const* e)
{
    if (!WarningsOn())
        return;
    int y = Symbol(e);
    if (IsNamedClassSymbol(y))
        printf("\n!!! On cherche un élément pour %s (%s) alors qu'elle n'en a pas.\n", Name(e), ClassIdToString(y));
    else
        printf("\n!!! On cherche un élément pour %s (classe %d) alors qu'elle n'en a pas.\n", Name(e), y);
}

void NoRankedElement(BasicEntity const* e, int rank)
{
    if (!WarningsOn())
        return;
    int y = Symbol(e);
    if (IsNamedClassSymbol(y))
        printf("\n!!! On cherche un élément de rang %d pour %s (%s) alors que cet indice n'est pas représenté.\n",
               rank, Name(e), ClassIdToString(y));
    else
        printf("\n!!! On cherche un élément de rang %d pour %s (classe %d) alors que cet indice n'est pas "
               "représenté.\n",
               rank, Name(e), y);
}

// n goes to %s as it is and must not be null, unlike in BadComponentName, which substitutes
// "(null)".
void NoNamedElement(BasicEntity const* e, const char* n)
{
    if (!WarningsOn())
        return;
    int y = Symbol(e);
    if (IsNamedClassSymbol(y))
        printf("\n!!! On cherche un élément de nom (d'instance ou de classe) '%s' pour %s (%s) alors que ce nom "
               "n'est pas représenté.\n",
               n, Name(e), ClassIdToString(y));
    else
        printf("\n!!! On cherche un élément de nom (d'instance ou de classe) '%s' pour %s (classe %d) alors que "
               "ce nom n'est pas représenté.\n",
               n, Name(e), y);
}

// The form of the message depends on the entity's class, not on k: for an entity whose class is
// outside the table, k is written as a number even if it has a name.
void NoClassNamedElement(BasicEntity const* e, int k)
{
    if (!WarningsOn())
        return;
    int y = Symbol(e);
    if (IsNamedClassSymbol(y)) {
        // k is named without a guard: a k outside the table is the lookup's
        // own index report.
        const char* kName = ClassIdToString(k);
        printf("\n!!! On cherche un élément de symbole de classe %s pour %s (%s) alors que ce nom n'est pas "
               "représenté.\n",
               kName, Name(e), ClassIdToString(y));
    } else {
        printf("\n!!! On cherche un élément de symbole de classe %d pour %s (classe %d) alors que ce nom n'est "
               "pas représenté.\n",
               k, Name(e), y);
    }
}

void NoSuperSet(BasicEntity const* e)
{
    if (!WarningsOn())
        return;
    int y = Symbol(e);
    if (IsNamedClassSymbol(y))
        printf("\n!!! On cherche un sur-ensemble pour %s (%s) alors qu'elle n'en a pas.\n", Name(e),
               ClassIdToString(y));
    else
        printf("\n!!! On cherche un sur-ensemble pour %s (classe %d) alors qu'elle n'en a pas.\n", Name(e), y);
}

// The names in the table are listed between the two lines, so the reader can look for the entities
// without descriptors; the report does not single them out.
void BadEntityTypeInOrderToSort(Tableau<BasicEntity*> t)
{
    ReportBanner("BadEntityTypeInOrderToSort");
    fputs("\n!!! Le tableau d'entités suivant :\n", stdout);
    t.display_names();
    fputs("\n!!! contient des entités qui ne sont pas 'avec descripteurs'.\n", stdout);
    exitOnException(Z_EXIT_FAILURE);
}
