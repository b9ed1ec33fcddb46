/*
 * Turns an error that the caller has already detected into a French report on standard output;
 * nothing here tests the condition again. A fatal reporter writes its banner, then the facts read
 * from the descriptor, entity or value specification it was given, and finishes in EndReport,
 * which ends the process. Small helpers shared by the reporters replace null texts, print class
 * symbols and write domains, so that a half-built object can still be described. The state read
 * from outside is the id name tables, which give names only once the installation has filled them,
 * and the warning switch, which the two monitor warnings at the end test before they write and
 * return.
 */
#include "kernel/registry/DescriptorReporters.h"

#include <cstdio>

#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/attributes/Descriptor.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The public reporters are declared [[noreturn]] in the header, so each fatal path has to finish
// here or in another [[noreturn]] helper. If exitOnException came back, behaviour would be
// undefined.
[[noreturn]] void EndReport()
{
    exitOnException(Z_EXIT_FAILURE);
}

// Passing a null pointer to a %s conversion is undefined, so names that may be missing go through
// here and print as nothing.
char const* Text(char const* text)
{
    return text != nullptr ? text : "";
}

// K(d): the class name of a descriptor.
char const* K(Descriptor const* d)
{
    return Text(d->ClassName());
}

// The implicit conversion to the base class gives N, KE and InexistantDescriptor one way to reach
// the name, class name and class symbol that BasicEntity offers.
BasicEntity const* AsBasic(DescriptedEntity const* e)
{
    return e;
}

// N(e) and K(e): instance name and class name of an entity.
char const* N(DescriptedEntity const* e)
{
    return Text(AsBasic(e)->InstanceName());
}

char const* KE(DescriptedEntity const* e)
{
    return Text(AsBasic(e)->ClassName());
}

// Whether class symbol k is named in ClassIdToCharTab (the guard of S).
bool ClassNamed(int k)
{
    // ClassIdToString ends the run for an id outside its table, which would replace the report
    // being written by another one. With the kernel's 7 names alone, 0 to 6 pass, while 7 and
    // Z_INT_UNSIGNIFICANT (-9) do not and are printed as numbers.
    return k >= 0 && k < ClassIdToCharTab.size();
}

// S(k): the class name when k lies in the name table, else the number.
void WriteClass(int k)
{
    if (ClassNamed(k))
        fputs(ClassIdToString(k), stdout);
    else
        printf("%d", k);
}

// "[low, high] " for each interval of a domain, in table order; float and
// double bounds in the stream's default layout ("%g").
void WriteIntervals(Tableau<IntInterval*> const* t)
{
    // A null table writes nothing, like an empty one, but the items themselves must not be null.
    // Intervals 1 to 5 and 10 to 20 come out as "[1, 5] [10, 20] ", with the trailing space.
    for (int i = 0; t != nullptr && i < t->size(); ++i)
        printf("[%d, %d] ", (*t)[i]->low, (*t)[i]->high);
}

// One template serves the float and the double intervals, since both bounds are widened to double
// for the same format. Six significant digits are kept: a bound of 0.123456789 is written
// 0.123457.
template <class Interval>
void WriteRealIntervals(Tableau<Interval*> const* t)
{
    for (int i = 0; t != nullptr && i < t->size(); ++i)
        printf("[%g, %g] ", double((*t)[i]->low), double((*t)[i]->high));
}

// Lets the numeric reporters pass on whatever the descriptor's domain getter returns: a null
// specification becomes a null table, which the interval writers accept and print as nothing. The
// return type follows the specification's own GetDomain, so the same template yields int, float or
// double interval tables.
template <class ValueSpec>
auto DomainTable(ValueSpec const* valueSpec) -> decltype(valueSpec->GetDomain())
{
    return valueSpec != nullptr ? valueSpec->GetDomain() : nullptr;
}

// Writes the part common to the out-of-domain reports. The last line is left open, which is why
// the text that callers add next starts with "\n". The argument kind is the word "constant" or
// "variable" chosen by the calling overload, not read from the descriptor.
void OutOfDomainHead(char const* name, char const* what, char const* kind, Descriptor const* d)
{
    ReportBanner(name);
    printf("\n!!! Affectation de valeur %s hors domaine, \n!!! pour le descripteur %s '%s'", what,
           kind, K(d));
}

} // namespace

// --- values outside their domain -------------------------------------------

void OutOfIntDomain(ConstantDescriptor* d, int v)
{
    OutOfDomainHead("OutOfIntDomain", "entière", "constant", d);
    printf("\n!!! valeur : %d\n!!! domaine : ", v);
    // The static_cast is unchecked: the caller must pass a descriptor that really is an
    // IntConstantDescriptor. The same holds for the matching cast in the five other numeric
    // reporters.
    WriteIntervals(DomainTable(static_cast<IntConstantDescriptor*>(d)->GetIntDomain()));
    EndReport();
}

// The value gets ten significant digits and the bounds six, so that a value just past a bound can
// be told from it. For a domain of 0 to 1, the next float above 1 prints as 1.000000119 beside
// "[0, 1] ", where %g would show it as 1.
void OutOfFloatDomain(ConstantDescriptor* d, float v)
{
    OutOfDomainHead("OutOfFloatDomain", "flottante", "constant", d);
    printf("\n!!! valeur : %.10g", double(v));
    fputs("\n!!! domaine : ", stdout);
    WriteRealIntervals(DomainTable(static_cast<FloatConstantDescriptor*>(d)->GetFloatDomain()));
    EndReport();
}

// The value is already a double, so it goes to %.10g without a cast: 1.00000001 is shown in full,
// where six digits would give 1.
void OutOfDoubleDomain(ConstantDescriptor* d, double v)
{
    OutOfDomainHead("OutOfDoubleDomain", "'double'", "constant", d);
    printf("\n!!! valeur : %.10g", v);
    fputs("\n!!! domaine : ", stdout);
    WriteRealIntervals(DomainTable(static_cast<DoubleConstantDescriptor*>(d)->GetDoubleDomain()));
    EndReport();
}

// Differs from the ConstantDescriptor overload in the word given to the heading and in the class
// cast to. The pointer's static type at the call selects between them.
void OutOfIntDomain(VariableDescriptor* d, int v)
{
    OutOfDomainHead("OutOfIntDomain", "entière", "variable", d);
    printf("\n!!! valeur : %d\n!!! domaine : ", v);
    WriteIntervals(DomainTable(static_cast<IntVariableDescriptor*>(d)->GetIntDomain()));
    EndReport();
}

// The float is widened to double before printing, which changes no value but shows its binary
// rounding: 0.1f appears as 0.1000000015.
void OutOfFloatDomain(VariableDescriptor* d, float v)
{
    OutOfDomainHead("OutOfFloatDomain", "flottante", "variable", d);
    printf("\n!!! valeur : %.10g", double(v));
    fputs("\n!!! domaine : ", stdout);
    WriteRealIntervals(DomainTable(static_cast<FloatVariableDescriptor*>(d)->GetFloatDomain()));
    EndReport();
}

void OutOfDoubleDomain(VariableDescriptor* d, double v)
{
    OutOfDomainHead("OutOfDoubleDomain", "'double'", "variable", d);
    printf("\n!!! valeur : %.10g", v);
    fputs("\n!!! domaine : ", stdout);
    WriteRealIntervals(DomainTable(static_cast<DoubleVariableDescriptor*>(d)->GetDoubleDomain()));
    EndReport();
}

namespace {

// The entity domain a report lists: the entity descriptors' own; the table
// descriptors have none.
DescEntityValueSpec* EntityDomainOf(Descriptor const* d)
{
    // The value type is tested before the casts below, because they are valid only for entity
    // descriptors. Other descriptors give null, which the report prints as NULL.
    if (d->ClassType() != P_ENTITY)
        return nullptr;
    // The subclass selects the class to cast to; a code other than CONSTANT is taken as variable.
    if (d->Subclass() == CONSTANT)
        return static_cast<EntityConstantDescriptor const*>(d)->GetEntityDomain();
    return static_cast<EntityVariableDescriptor const*>(d)->GetEntityDomain();
}

// Same selection as EntityDomainOf, for string descriptors: type first, then subclass, with null
// for a descriptor of another type.
DescStringValueSpec* StringDomainOf(Descriptor const* d)
{
    if (d->ClassType() != STRING)
        return nullptr;
    if (d->Subclass() == CONSTANT)
        return static_cast<StringConstantDescriptor const*>(d)->GetStringDomain();
    return static_cast<StringVariableDescriptor const*>(d)->GetStringDomain();
}

// Common body of the two OutOfEntityDomain overloads. The refused entity is shown by its instance
// name, or by nothing when x is null, whereas the entities of the domain are listed by address in
// parentheses. To match the two, compare names in the model, not the printed texts.
[[noreturn]] void EntityOutOfDomain(char const* kind, Descriptor const* d, BasicEntity* x)
{
    OutOfDomainHead("OutOfEntityDomain", "'entité'", kind, d);
    printf("\n!!! valeur : %s\n!!! domaine : ", x != nullptr ? Text(x->InstanceName()) : "");
    DescEntityValueSpec* domain = EntityDomainOf(d);
    // NULL marks a descriptor without a domain specification. A specification whose table is empty
    // leaves the line blank after the label, so the two cases can be told apart.
    if (domain == nullptr) {
        fputs("NULL", stdout);
    } else {
        Tableau<BasicEntity*> const* entities = domain->GetDomain();
        for (int i = 0; i < entities->size(); ++i) {
            fputs("(", stdout);
            ReportAddress((*entities)[i]);
            fputs(") ", stdout);
        }
    }
    EndReport();
}

// Common body of the two OutOfStringDomain overloads. A null value and a null item of the table
// both print as an empty text through Text.
[[noreturn]] void StringOutOfDomain(char const* kind, Descriptor const* d, char const* v)
{
    OutOfDomainHead("OutOfStringDomain", "'string'", kind, d);
    printf("\n!!! valeur : %s\n!!! domaine : ", Text(v));
    DescStringValueSpec* domain = StringDomainOf(d);
    if (domain == nullptr) {
        fputs("NULL", stdout);
    } else {
        Tableau<char*> const* texts = domain->GetDomain();
        for (int i = 0; i < texts->size(); ++i)
            printf("'%s\" ", Text((*texts)[i]));
    }
    EndReport();
}

} // namespace

// The overload fixes only the word in the heading; the domain listed is found from the
// descriptor's own Subclass().
void OutOfEntityDomain(VariableDescriptor* d, BasicEntity* x)
{
    EntityOutOfDomain("variable", d, x);
}

void OutOfEntityDomain(ConstantDescriptor* d, BasicEntity* x)
{
    EntityOutOfDomain("constant", d, x);
}

void OutOfStringDomain(VariableDescriptor* d, char* v)
{
    StringOutOfDomain("variable", d, v);
}

void OutOfStringDomain(ConstantDescriptor* d, char* v)
{
    StringOutOfDomain("constant", d, v);
}

// The bounds are printed as received, without being compared: the caller decides that they are
// incorrect. The three overloads differ in the number format only.
void BadIntervalBounds(int a, int b)
{
    ReportBanner("BadIntervalBounds");
    printf("\n!!! Bornes d'intervalles incorrectes  : inf = %d sup = %d", a, b);
    EndReport();
}

void BadIntervalBounds(float a, float b)
{
    ReportBanner("BadIntervalBounds");
    printf("\n!!! Bornes d'intervalles incorrectes  : inf = %g sup = %g", double(a), double(b));
    EndReport();
}

void BadIntervalBounds(double a, double b)
{
    ReportBanner("BadIntervalBounds");
    printf("\n!!! Bornes d'intervalles incorrectes  : inf = %g sup = %g", a, b);
    EndReport();
}

void EmptyValueDomain(DescValueSpec const* v)
{
    ReportBanner("EmptyValueDomain");
    // Only IN is tested, so another operator code is written as NOT_IN.
    printf("\n!!! Tirage d'une valeur (opérateur %s) dans la spécification de domaine de valeurs ",
           v->GetRelationalOperator() == IN ? "IN" : "NOT_IN");
    ReportAddress(v);
    int id = v->GetDescId();
    // The range test keeps DescIdToString from ending the run in its own report. With the kernel's
    // 18 names, id 17 is printed by name, and 18 or -9 as a number.
    if (id >= 0 && id < DescIdToCharTab.size())
        printf("\n    du descripteur %s,", DescIdToString(id));
    else
        printf("\n    du descripteur %d,", id);
    fputs("\n    alors que ce domaine n'admet aucune valeur.", stdout);
    EndReport();
}

// --- descriptors and their types -------------------------------------------

void InexistantVariableDescriptor(DescriptedEntity const* e, int d)
{
    ReportBanner("InexistantVariableDescriptor");
    printf("\n!!! Tentative d'accès à un descripteur variable de classe %s", DescIdToString(d));
    printf("\n    sur l'entité '%s' de classe '%s'.", N(e), KE(e));
    fputs("\n    Un tel descripteur n'existe pas pour cette classe."
          "\nCauses possibles : descripteur non attaché à l'entité."
          "\n                 : descripteur avec moniteur, mais déclaré constant."
          "\n                 : descripteur constant traité comme variable et vice versa."
          "\n                 : le numéro (symbole) n'est pas celui d'une classe de descripteurs.",
          stdout);
    EndReport();
}

void InexistantConstantDescriptor(DescriptedEntity const* e, int d)
{
    ReportBanner("InexistantConstantDescriptor");
    printf("\n!!! Tentative d'accès à un descripteur constant de classe %s", DescIdToString(d));
    printf("\n    sur l'entité '%s' de classe '%s'.", N(e), KE(e));
    fputs("\n    Un tel descripteur n'existe pas pour cette classe.\n"
          "\nCauses possibles : descripteur non attaché à l'entité."
          "\n                 : descripteur constant traité comme variable et vice versa."
          "\n                 : le numéro (symbole) n'est pas celui d'une classe de descripteurs.",
          stdout);
    EndReport();
}

// Serves lookups by name and by id: a non-empty n is printed and d is then ignored, while a null
// or empty n makes the report fall back on d.
void InexistantDescriptor(DescriptedEntity const* e, int d, char const* n)
{
    ReportBanner("InexistantDescriptor");
    if (n != nullptr && n[0] != '\0') {
        printf("\n!!! Tentative d'accès à un descripteur de nom de classe : '%s'", n);
    } else {
        fputs("\n!!! Tentative d'accès à un descripteur de classe : ", stdout);
        // An id that names no descriptor is a plausible reason for being here, so it is printed as
        // a number instead of being handed to DescIdToString, which would end the run.
        if (d >= 0 && d < DescIdToCharTab.size())
            fputs(DescIdToString(d), stdout);
        else
            printf("%d", d);
    }
    printf("\n    sur l'entité '%s' de classe ", N(e));
    // The class is named from its symbol through the name table, not from ClassName() as KE does,
    // and a symbol outside the table appears as a number.
    WriteClass(AsBasic(e)->ClassSymbol());
    fputs(".\n    Un tel descripteur n'existe pas pour cette classe.\n"
          "\nCauses possibles : la spécification d'héritage est incorrecte."
          "\n                   l'accesseur (Set/Get) ne respecte pas le type de valeur.",
          stdout);
    EndReport();
}

// Identifies the entity by class name and address, without its instance name. The operation and
// descriptor names may be null.
void BadDescriptorValueType(DescriptedEntity const* e, char const* n, char const* op)
{
    ReportBanner("BadDescriptorValueType");
    printf("\n!!! Erreur de type : opération  '%s'\n    sur le descripteur '%s\" de l'entité %s:",
           Text(op), Text(n), KE(e));
    ReportAddress(e);
    fputs("\n", stdout);
    EndReport();
}

void BadDescriptorTypeWhenAdd(DescriptedEntity* e, Descriptor* d)
{
    ReportBanner("BadDescriptorTypeWhenAdd");
    printf("\n!!! Erreur de type : addition aux descripteurs (constants ou variables) de %s:", KE(e));
    ReportAddress(e);
    printf("\n    d'un descripteur de type incorrect (resp. variable ou constant) : %s:", K(d));
    ReportAddress(d);
    EndReport();
}

void DefaultValueNotSupported(DescriptedEntity const* e, int d, ValueTypeId t)
{
    ReportBanner("DefaultValueNotSupported");
    printf("\n!!! Sur l'entité '%s,\n    tentative d'accès à la valeur par défaut du descripteur "
           "de classe %s",
           N(e), DescIdToString(d));
    printf(",\n    dont le type (%s) ne supporte pas de valeur par défaut.\n", ValueTypeToChar(t));
    EndReport();
}

// Covers a second ValueClassId call on a descriptor that already has a value class; the text
// directs the user to AddValueClassId, which adds a further class.
void MisuseValueClassId(Descriptor* d, int c)
{
    ReportBanner("MisuseValueClassId");
    printf("\n!!! Définition par ValueClassId(%d) de la classe des valeurs du descripteur '%s',\n"
           "    alors qu'on en a déjà défini une. Utiliser dans ce cas AddValueClassId.",
           c, K(d));
    EndReport();
}

// Covers an added class that shares no ancestor with the classes already allowed, apart from
// ZK_ENTITY. The advice for that case is to install ZK_ENTITY alone with ValueClassId.
void MisuseAddValueClassId(Descriptor* d, int c)
{
    ReportBanner("MisuseAddValueClassId");
    printf("\n!!! Ajout par AddValueClassId(%d) d'une classe de valeurs pour le descripteur '%s',\n"
           "    alors que cette classe ne possède pas d'ancêtre commun (hormis ZK_ENTITY)\n"
           "    avec toutes les classes déjà autorisées.\n"
           "    Si ZK_ENTITY est la seule classe commune, l'installer seule avec "
           "ValueClassId(ZK_ENTITY).",
           c, K(d));
    EndReport();
}

void UnAuthorizedAssignment(Descriptor const* a, Descriptor const* b)
{
    ReportBanner("UnAuthorizedAssignment");
    fputs("\n!!! Opération interdite d'assignation directe entre descripteurs.", stdout);
    // The "entity:class = entity:class" line needs the owners of both descriptors. If either one
    // has no described entity the whole line is left out, and the report keeps just the general
    // message and the advice.
    if (a->DescribedEntity() != nullptr && b->DescribedEntity() != nullptr) {
        fputs("\n    ", stdout);
        ReportAddress(a->DescribedEntity());
        printf(":%s =  ", K(a));
        ReportAddress(b->DescribedEntity());
        printf(":%s", K(b));
    }
    fputs("\n--> Utiliser les fonctions de type SetValue(value) et Get..Value().", stdout);
    EndReport();
}

// The operator is printed as its integer code, because an unknown one has no name to show.
void BadRelationalOperator(int d, RelationalOperator op)
{
    ReportBanner("BadRelationalOperator");
    printf("\n!!! Tentative de construction d'une spécification de domaine de valeurs pour le "
           "descripteur de symbole %s",
           DescIdToString(d));
    printf("\n    avec un opérateur relationel (%d) inconnu.", int(op));
    EndReport();
}

// For an entity pointer added to a specification that expects class symbols. The overload taking
// an int reports the opposite mistake, a class symbol given where an entity pointer is expected.
void UnAuthorizedEntitySubDomain(DescValueSpec* v, BasicEntity* x)
{
    ReportBanner("UnAuthorizedEntitySubDomain");
    printf("\n!!! Tentative d'ajout d'un élement 'pointeur sur une entité' (%s)\n"
           "    à la spécification de domaine de valeurs ",
           x != nullptr ? Text(x->InstanceName()) : "");
    ReportAddress(v);
    fputs("\n    alors que cet élément devrait être un symbole de classe.", stdout);
    EndReport();
}

void UnAuthorizedEntitySubDomain(DescValueSpec* v, int k)
{
    ReportBanner("UnAuthorizedEntitySubDomain");
    // Both branches say the same thing; the class is shown by name or, when the table has none for
    // it, by number. Their line breaks differ, so a change of wording has to be made twice.
    if (ClassNamed(k)) {
        printf("\n!!! Tentative d'ajout d'un élement 'classe d'entités' (%s)\n"
               "    à la spécification de domaine de valeurs ",
               ClassIdToString(k));
        ReportAddress(v);
        fputs("\n    alors que cet élément devrait être un pointeur sur une entité.", stdout);
    } else {
        printf("\n!!! Tentative d'ajout d'un élement 'classe d'entités' (%d) à la spécification "
               "de domaine de valeurs ",
               k);
        ReportAddress(v);
        fputs(" alors que cet élément devrait être un pointeur sur une entité.", stdout);
    }
    EndReport();
}

// --- monitors ------------------------------------------------------------------

void DoNotHaveMonitorAttached(VariableDescriptor const* d)
{
    ReportBanner("DoNotHaveMonitorAttached");
    printf("\n!!! Tentative d'accès au moniteur sur la la valeur de '%s',\n"
           "    alors qu'on n'en a pas attaché.",
           K(d));
    EndReport();
}

// Concerns the monitor on the entity's structure, where the other overload concerns the one on a
// descriptor's value. The entity is dereferenced and must not be null; its name may be.
void DoNotHaveMonitorAttached(BasicEntity const* e)
{
    ReportBanner("DoNotHaveMonitorAttached");
    printf("\n!!! Tentative d'accès au moniteur sur la structure de '%s',\n"
           "    alors qu'on n'en a pas attaché.",
           Text(e->InstanceName()));
    EndReport();
}

// The monitor to attach was not allocated. The advice printed is to allocate monitors at the start
// of the program, before anything is attached to them.
void AttachmentFailed(VariableDescriptor* d, DescriptedEntity* e)
{
    ReportBanner("AttachmentFailed");
    printf("\n!!! Tentative d'attachement d'un moniteur non alloué. \n"
           "!!! (au descripteur '%s' d'une entité de classe '%s')\n"
           "!!! Réaliser cette allocation au début du programme, par un appel\n"
           "!!! à une fonction telle que DefineUserMonitors (voir le manuel ZORVA).",
           K(d), KE(e));
    EndReport();
}

// The argument t is the name of the monitor type that was expected; the type actually supplied is
// not printed.
void AttachmentTypeError(VariableDescriptor* d, DescriptedEntity* e, char const* t)
{
    ReportBanner("AttachmentTypeError");
    printf("\n!!! Sur le descripteur '%s' d'une entité de classe '%s',\n"
           "!!! on tente d'attacher un moniteur d'un type différent de '%s'.",
           K(d), KE(e), Text(t));
    EndReport();
}

// Variant of AttachmentFailed for an attachment made straight on the descriptor, so there is no
// entity class to print.
void DirectAttachmentFailed(VariableDescriptor* d)
{
    ReportBanner("DirectAttachmentFailed");
    printf("\n!!! Tentative d'attachement d'un moniteur non alloué. \n"
           "!!! (directement au descripteur '%s') \n"
           "!!! Réaliser cette allocation au début du programme, par un appel\n"
           "!!! à une fonction telle que DefineUserMonitors (voir le manuel ZORVA).",
           K(d));
    EndReport();
}

void StructAttachmentFailed(BasicEntity* e)
{
    ReportBanner("StructAttachmentFailed");
    printf("\n!!! Tentative d'attachement d'un moniteur non alloué.  \n"
           "!!! (à la structure d'une entité de classe '%s)\n"
           "!!! Réaliser cette allocation au début du programme, par un appel\n"
           "!!! à une fonction telle que DefineUserMonitors (voir le manuel ZORVA)",
           Text(e->ClassName()));
    EndReport();
}

void MonitorNotSupportedForEraseEntityTabDescriptor(Descriptor* d)
{
    // Only the value 1 enables the warning; other values keep it silent. Control returns to the
    // caller in both cases, so the run goes on, and no banner is written.
    if (g_ZK_TraceWarnings != 1)
        return;
    printf("\n!!! Il n'est pas possible d'attacher un moniteur au descripteur '%s' de type "
           "'tableau d'entités'\nlorsque la simulation amène à effacer (par ClearValues) le "
           "tableau de valeurs.",
           K(d));
}

// Follows the same switch and also returns; only the kind of table named in the text differs from
// the entity table warning.
void MonitorNotSupportedForEraseDescValueSpecTabDescriptor(Descriptor* d)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    printf("\n!!! Il n'est pas possible d'attacher un moniteur au descripteur '%s' de type "
           "'tableau de DescValueSpec'\nlorsque la simulation amène à effacer (par ClearValues) "
           "le tableau de valeurs.",
           K(d));
}
