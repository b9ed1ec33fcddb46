/*
 * Turns conditions the engine cannot accept into French reports on standard output, written from
 * the objects and values the caller passes in. The callers have already judged the condition, so
 * no reporter tests it again. A fatal report runs from the banner through the message lines to
 * End(), which stops the process, while a warning first tests g_ZK_TraceWarnings and returns to
 * its caller. Helpers such as PutClass and ReportAddress write straight to the output instead of
 * returning text, so the order of the calls is the order of the words in the sentence.
 */
#include "kernel/registry/EngineReporters.h"

#include <cstdio>
#include <cstring>

#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/Argument.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Process.h"
#include "kernel/engine/StructProcessAction.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The [[noreturn]] promise of the fatal reporters rests on this call being their last statement.
// It holds only as long as exitOnException does not come back, since returning from a [[noreturn]]
// function is undefined behaviour.
[[noreturn]] void End()
{
    exitOnException(Z_EXIT_FAILURE);
}

// Whether a class symbol is written by name: it lies in the class-name table.
bool NamedClass(int k)
{
    // The upper bound is exclusive because symbols count from 0: with 5 names in the table, 0 to 4
    // are named, while 5 and -1 are not. The size is read at each call, so the answer follows the
    // table as it stands when the report is written.
    return k >= 0 && k < ClassIdToCharTab.size();
}

// A class symbol by name when it lies in the table, else in decimal.
void PutClass(int k)
{
    // The range test comes first so that ClassIdToString is asked only for a symbol inside the
    // table.
    if (NamedClass(k))
        fputs(ClassIdToString(k), stdout);
    else
        printf("%d", k);
}

// An entity with methods named through its BasicEntity part.
const BasicEntity* AsBasic(const Entity* e)
{
    // Implicit conversion to the base class, which needs the full definition of Entity and not
    // just its forward declaration. A null pointer stays null, and the reporters dereference the
    // result at once, so they need a real entity.
    return e;
}

// The class name of a process, "" for none.
const char* ProcessName(Process* p)
{
    // Both the pointer and the name are tested, because a null argument for %s is undefined
    // behaviour in printf. The result can therefore go straight into a format.
    return p != nullptr && p->ClassName() != nullptr ? p->ClassName() : "";
}

// "'" + the instance name of the entity of the event's first process + "'",
// or "<non spécifié>" when that process works on no given entity.
void PutProcessedEntity(Process* p)
{
    // Null stands for every case without an entity: no process, a process that reports none, or a
    // null answer from ProcessedBasicEntity. All three end in the same fallback text.
    BasicEntity* e = nullptr;
    // HasProcessedEntity is asked before ProcessedBasicEntity, so the entity is fetched only from
    // a process that says it has one.
    if (p != nullptr && p->HasProcessedEntity())
        e = p->ProcessedBasicEntity();
    if (e != nullptr)
        printf("'%s'", e->InstanceName());
    else
        fputs("<non spécifié>", stdout);
}

} // namespace

// --- methods and arguments ---

void BadMethodValueType(Entity* e, Method* m, const char* op)
{
    ReportBanner("BadMethodValueType");
    printf("\n!!! Erreur de type : opération  '%s'", op);
    printf("\n    sur la méthode '%s\" de l'entité %s:", m->ClassName(), AsBasic(e)->ClassName());
    ReportAddress(e);
    End();
}

// The overloads are chosen by the static type of the first argument, and each writes its own
// wording for the owner of the method. Both the owner and the method are dereferenced, so neither
// may be null.
void BadMethodValueType(Event* v, Method* m, const char* op)
{
    ReportBanner("BadMethodValueType");
    printf("\n!!! Erreur de type : opération  '%s'", op);
    printf("\n    sur la méthode '%s' de l'événement %s:", m->ClassName(), v->ClassName());
    ReportAddress(v);
    End();
}

void BadMethodValueType(Process* p, Method* m, const char* op)
{
    ReportBanner("BadMethodValueType");
    printf("\n!!! Erreur de type : opération  '%s'", op);
    printf("\n    sur la méthode '%s\" du processus %s:", m->ClassName(), p->ClassName());
    ReportAddress(p);
    End();
}

void InexistantMethod(Entity* e, int id, const char* n)
{
    ReportBanner("InexistantMethod");
    const BasicEntity* b = AsBasic(e);
    // The range is tested here because the two branches word the report differently. With 40 names
    // in the table, id 12 is written by name, 57 as "57", and -1 as "inconnue".
    if (id >= 0 && id < MethodIdToCharTab.size()) {
        printf("\n!!! Tentative d'accès à une méthode %s sur l'entité '%s' de classe %s.",
               MethodIdToString(id), b->InstanceName(), ClassIdToString(b->ClassSymbol()));
    } else {
        // With no method name to give, this branch also identifies the entity by address and its
        // class by number, where the other branch uses names for both.
        fputs("\n!!! Tentative d'accès à une méthode de classe ", stdout);
        if (id >= 0)
            printf("%d", id);
        else
            fputs("inconnue", stdout);
        fputs(" sur l'entité ", stdout);
        ReportAddress(e);
        printf(" de classe %d.", b->ClassSymbol());
    }
    fputs("\n!!! Une telle méthode n'existe pas pour cette classe.", stdout);
    End();
}

void BadMethodTypeWhenAdd(Entity* e, Method* m)
{
    ReportBanner("BadMethodTypeWhenAdd");
    printf("\n!!! Erreur de type : addition aux méthodes de %s: '%s'\n"
           "    d'une méthode de type d'objet incorrect : %s: '%s'.",
           AsBasic(e)->ClassName(), AsBasic(e)->InstanceName(), m->ClassName(), m->ClassName());
    End();
}

void MethodWithoutBody(Entity* e, Method* m, const char* op)
{
    ReportBanner("MethodWithoutBody");
    // The sentence is cut where the class and the address go, since PutClass and ReportAddress
    // write those parts themselves. Moving one of these calls would scramble the message.
    printf("\n!!! Exécution ('%s') de la méthode '%s' de l'entité '%s' de classe ", op, m->ClassName(),
           AsBasic(e)->InstanceName());
    PutClass(AsBasic(e)->ClassSymbol());
    fputs(" (", stdout);
    ReportAddress(e);
    fputs("),\n    alors qu'aucun corps ne lui a été affecté.", stdout);
    End();
}

// Counterpart for an entity specification, which is identified by its class name and address only;
// no class symbol is written.
void MethodWithoutBody(EntitySpec* s, Method* m, const char* op)
{
    ReportBanner("MethodWithoutBody");
    printf("\n!!! Exécution ('%s') de la méthode '%s' de la spécification d'ensemble d'entités '%s' (",
           op, m->ClassName(), s->ClassName());
    ReportAddress(s);
    fputs("),\n    alors qu'aucun corps ne lui a été affecté.", stdout);
    End();
}

void InexistantArgument(const Method* m, int a)
{
    ReportBanner("InexistantArgument");
    printf("\n!!! Tentative d'accès à un argument de classe %s", ArgumentIdToString(a));
    fputs("\n    sur la méthode ", stdout);
    ReportAddress(m);
    printf(" de classe %s.", MethodIdToString(m->ClassSymbol()));
    fputs("\n    Un tel argument n'existe pas.", stdout);
    End();
}

void BadArgumentType(int a, int k, const char* op)
{
    ReportBanner("BadArgumentType");
    printf("\n!!! Erreur de type : opération  '%s'", op);
    // The caller passes only the two symbols and no object, so both are written as plain numbers
    // without a table lookup.
    printf("\n    sur l'argument '%d\" de la méthode de symbole de classe %d", a, k);
    End();
}

void UnsupportedArgumentType(const char* n, const Argument* g)
{
    ReportBanner("UnsupportedArgumentType");
    printf("\n!!! Copie de '%s' :\n    un argument est d'un type ('%s')\n"
           "    non autorisé pour cette méthode.",
           n, ValueTypeToChar(g->ClassType()));
    End();
}

// --- clock, dates and the simulation ---

void BadClockValueForTm(int c)
{
    ReportBanner("BadClockValueForTm");
    printf("\n!!! On cherche à établir une date calendaire,\n"
           "    avec une valeur d'horloge négative : %d.",
           c);
    End();
}

void BadClockTimeUnit(TimeUnit u)
{
    ReportBanner("BadClockTimeUnit");
    // The unit is written as a number because a value outside the valid units has no name to show.
    printf("\n!!! L'unité de temps déclarée (%d) n'est pas gérée par le système.\n"
           "    Les unités valides sont : SECOND MINUTE HOUR DAY.",
           static_cast<int>(u));
    End();
}

void BadDate(const char* op, int day, int month, int year, int hour, int minute, int second)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    // The six numbers keep the order of the parameters: day 3, month 2, year 2001 at 8:30:00 is
    // written (3 2 2001 8 30 0). The text ends without a newline, since the reports open with one
    // instead.
    printf("\n!!! Erreur dans '%s' : (%d %d %d %d %d %d) :\n"
           "    la date est antérieure à la date de début de la simulation.",
           op, day, month, year, hour, minute, second);
}

void NoSimulatedEntity()
{
    ReportBanner("NoSimulatedEntity");
    fputs("\n!!! On fait référence à l'entité simulée,\n"
          "    alors qu'on n'en a pas encore attaché une à la simulation en cours!!!",
          stdout);
    End();
}

void BadChronometerHandling(const char* op)
{
    ReportBanner("BadChronometerHandling");
    printf("\n!!! %s : le chronomètre n'a pas été initialisé par ", op);
    if (std::strcmp(op, "StartChrono") == 0 || std::strcmp(op, "CloseChrono") == 0)
        fputs("InitChrono().", stdout);
    else if (std::strcmp(op, "PauseChrono") == 0)
        fputs("InitChrono() ou n'a pas été lancé par StarChrono().", stdout);
    else
        fputs("???", stdout);
    End();
}

// --- events and processes ---

void UnspecifiedProcess(Event* v)
{
    printf("\n!!! On n'a pas specifié le ou les processus géré(s). !!!");
    printf("\n    événement : %s", v->ClassName());
    End();
}

void TwoEventsWithSameDateAndPriority(Event* a, Event* b, int t)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    // Only the first process of each event is described. Either may be null: ProcessName then
    // gives an empty name and PutProcessedEntity writes its fallback. The lookups come after the
    // trace test, so a silent run does not make them.
    Process* pa = a->FirstProcess();
    Process* pb = b->FirstProcess();
    printf("\n!!!! Attention : les deux événements suivants :\n'%s' ('%s' sur ", b->ClassName(),
           ProcessName(pb));
    PutProcessedEntity(pb);
    printf(")\net\n'%s' ('%s' sur ", a->ClassName(), ProcessName(pa));
    PutProcessedEntity(pa);
    // The priority is read from one event only, because the report is about two events that share
    // it. The date comes from the caller as t.
    printf("')\n... ont la même priorité (%d) et peuvent intervenir à la même date (%d).\n"
           "Arbitrairement, le premier (",
           a->PriorityDegree(), t);
    ReportAddress(a);
    fputs(") est supposé intervenir avant le second (", stdout);
    ReportAddress(b);
    fputs(").", stdout);
}

void UnexpectedProbability(Event* v, float p)
{
    ReportBanner("UnexpectedProbability");
    fputs("\n!!! probabilité d'occurrence incorrecte (non incluse dans [0 1] !!!", stdout);
    printf("\n    événement : %s", v->ClassName());
    printf("\n    date événement : %d", v->OccurrenceClockTime());
    // The float is promoted to double, as %g expects, and written with six significant digits. A
    // value barely above 1, such as 1.0000001, therefore appears as 1 although it was refused.
    printf("    probabilité affectée : %g", p);
    End();
}

void UnexpectedPriorityDegree(Event* v, short d)
{
    ReportBanner("UnexpectedPriorityDegree");
    fputs("\n!!! degre de priorite incorrect (non inclus dans [0 99] !!!", stdout);
    printf("\n    événement : %s", v->ClassName());
    printf("\n    date événement : %d", v->OccurrenceClockTime());
    // The short is promoted to int when passed to printf, which is why %d fits.
    printf("      degré affecté : %d", d);
    End();
}

void EventDatedBeforeClock(Event* v, int clock)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    // This line closes with its own newline, unlike most reports here, because it stands alone on
    // standard error and no following report would end it.
    fprintf(stderr, "!!!! Attention : événement '%s' daté %d, avant l'horloge %d : l'horloge y reviendra\n",
            v->ClassName(), v->OccurrenceClockTime(), clock);
}

void FrontEndGone(int clock)
{
    ReportBanner("FrontEndGone");
    fputs("\n!!! le front end est parti (fin de son entrée ou écriture impossible) !!!", stdout);
    printf("\n    run interrompu à l'horloge : %d", clock);
    End();
}

void UnauthorizedMaxOccurenceClockTime(Event* v, int t)
{
    ReportBanner("UnauthorizedMaxOccurenceClockTime");
    fputs("\n!!! date au plus tard ingérable car date au plus tôt non fournie !!!", stdout);
    printf("\n    événement : %s", v->ClassName());
    printf("\n    date au plus tard : %d", t);
    End();
}

void UnexpectedDelayNextEvent(Event* v, int d)
{
    ReportBanner("UnexpectedDelayNextEvent");
    printf("\n!!! On spécifie un délai d'occurrence  : %d\n"
           "    pour un événement supposé autogénéré : %s,\n"
           "    alors qu'aucune méthode d'autogénération ne lui est attachée.",
           d, v->ClassName());
    End();
}

void UnspecifiedPredefinedMethod(const char* kind, Event* v)
{
    ReportBanner("UnspecifiedPredefinedMethod");
    // Only the exact text "postconsequence" selects the first message. Any other kind falls
    // through to the autogeneration wording, so a new kind needs its own branch here.
    if (std::strcmp(kind, "postconsequence") == 0)
        printf("\n!!! Une fonction de post-conséquence n'a pas été attachée à la classe "
               "d'événement '%s',\n    alors qu'une déclaration HasPostConsequence(TRUE) a été "
               "faite.",
               v->ClassName());
    else
        printf("\n!!! Aucune fonction d'autogénération n'a été attachée à la classe "
               "d'événement '%s',\n    alors qu'une déclaration IsAutoGenerate(TRUE) a été "
               "faite.",
               v->ClassName());
    End();
}

void UnexpectedAddToListProcessAction(Event* v, Process* p, ActionType a)
{
    ReportBanner("UnexpectedAddToListProcessAction");
    fputs("\n!!! couple (processus action) incorrect !!!", stdout);
    printf("\n    événement : %s", v->ClassName());
    // ProcessName lets p be null, which leaves an empty name in the report. The event has no such
    // guard and must exist.
    printf("\n    processus : %s", ProcessName(p));
    printf("    l'ajout de %s ne respecte pas l'ordre INIT PROCEED STOP", StringActionType(a));
    End();
}

void UnexpectedInsertInListProcessAction(Event* v, Process* p, ActionType a)
{
    ReportBanner("UnexpectedInsertInListProcessAction");
    fputs("\n!!! couple (processus action) incorrect !!!", stdout);
    printf("\n    événement : %s", v->ClassName());
    printf("\n    processus : %s", ProcessName(p));
    // The action is written as its number here, while UnexpectedAddToListProcessAction writes it
    // through StringActionType, so the same action reads differently in the two reports.
    printf("\n    une seule action du type suivant est autorisée : %d", static_cast<int>(a));
    End();
}

void UnexpectedVoidListProcessAction(Event* v)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    fputs("\n!!! La liste de couples (processus action) est vide :", stdout);
    printf("\n    événement : %s", v->ClassName());
}

void UnfoundProcessInEvent(Event* v, int k)
{
    // The class is written in decimal without consulting the name table, so any value of k can be
    // reported.
    ReportBanner("UnfoundProcessInEvent");
    printf("\n!!! Recherche sans succès d'un processus de classe %d\n    pour l'événement '%s'.", k,
           v->InstanceName());
    End();
}

void UnAuthorizedDirective(Process* p, const char* d)
{
    ReportBanner("UnAuthorizedDirective");
    printf("\n!!! Directive '%s' non autorisée sur le processus  '%s'.", d, ProcessName(p));
    End();
}

void DoNotHaveProcessedEntity(Process const* p)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    // ProcessName takes a non-const Process and cannot be used on this const one. The name is read
    // directly, so p must not be null.
    printf("\n!!! Tentative d'accès à l'entité sur laquelle porterait le processus '%s',\n"
           "    alors qu'elle n'est pas ou plus spécifiée.\n",
           p->ClassName());
}

void BadProcessedEntityClass(Process* p, BasicEntity* x)
{
    ReportBanner("BadProcessedEntityClass");
    printf("\n!!! Tentative de désignation de l'entité sur laquelle porterait le processus %s (",
           ProcessName(p));
    ReportAddress(p);
    // The class found is written by name and the class expected by number, so comparing them means
    // looking the number up in the class-name table. Although ProcessName accepts a null process,
    // p is dereferenced here and must exist.
    printf("),\n    alors que la classe de cette entité (%s) n'est pas celle spécifiée (%d) pour "
           "le processus.",
           x->ClassName(), p->ProcessedEntityClassId());
    End();
}

void BadProcessedEntitySpec(Process* p, int k)
{
    ReportBanner("BadProcessedEntitySpec");
    printf("\n!!! Tentative de spécification de l'entité sur laquelle porterait le processus %s (",
           ProcessName(p));
    ReportAddress(p);
    // The three items are the possible grounds for refusal, always listed together. The function
    // is not told which one applied; only the two classes in the first item let the reader check
    // it.
    printf("):\n    - la classe qui définit cette spécification (%s) n'est pas celle spécifiée "
           "(%d) pour le processus.\n    - le mode n'est pas RETURN_INSTANCES\n"
           "    - on demande plus d'une entité ",
           ClassIdToString(k), p->ProcessedEntityClassId());
    End();
}

void EntitySpecForProcessedEntityYieldsNone(Process* p, EntitySpec* s)
{
    ReportBanner("EntitySpecForProcessedEntityYieldsNone");
    printf("\n!!! L'expansion de la spécification de l'entité sur laquelle porterait le processus %s (",
           ProcessName(p));
    ReportAddress(p);
    // Reference class, mode and quantity are read from the specification at the time of the report
    // and written as plain numbers.
    printf(")\n    ne renvoie aucune entité. La spécification : \n    - classe de référence : %d"
           "\n    - mode : %d\n    - nombre : %d",
           s->ReferenceClassId(), static_cast<int>(s->GetMode()), s->IntQuantity());
    End();
}

void InexistantInitializationMethod(ContinuousProcess* p)
{
    ReportBanner("InexistantInitializationMethod");
    // A continuous process is identified by its class symbol in decimal, here and in the two
    // reporters that follow, so p must not be null.
    printf("\n!!! Tentative d'initialisation du processus continu '%d'\n"
           "    alors qu'aucune méthode n'a été affectée pour cela.",
           p->ClassSymbol());
    End();
}

void InexistantProceedMethod(ContinuousProcess* p)
{
    ReportBanner("InexistantProceedMethod");
    printf("\n!!! On va tenter de faire avancer le processus continu '%d'\n"
           "    alors qu'aucune méthode n'a été affectée pour cela.",
           p->ClassSymbol());
    End();
}

void InexistantStopMethod(ContinuousProcess* p)
{
    ReportBanner("InexistantStopMethod");
    printf("\n!!! On tente de stopper le processus continu '%d'\n"
           "    alors qu'aucune méthode n'a été affectée pour cela.",
           p->ClassSymbol());
    End();
}

void UnfoundProcessForAddingToEvent(const char* n, ActionType a)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    // The number after the slash is the action, not a class symbol: for class name "Pump" and an
    // action of value 1 the text shows (Pump/1).
    printf("\n!!! Tentative d'ajout d'un couple 'processus/action'\n"
           "    à partir du nom de classe (%s/%d).\n"
           "    Aucun processus n'est encore créé pour cette classe.\n",
           n, static_cast<int>(a));
}

// --- entity specifications ---

namespace {
// Shared ending of two messages. It starts with the closing quote that their formats leave open
// after the class name, so changing one side means changing the other. It is passed as a %s
// argument, so its text is never read as a format.
const char* const kNoReferenceClassInformation =
    "'.\n    Parce que ni symbole ni nom de classe de référence n'ont été attribués à la spécification.";
} // namespace

void NoInformationForReferenceClass(EntitySpec* s)
{
    ReportBanner("NoInformationForReferenceClass");
    printf("\n!!! Recherche infructueuse du symbole de la classe de référence \n    de la spécification '%s%s",
           s->ClassName(), kNoReferenceClassInformation);
    End();
}

// For a specification that has a class name but no symbol yet. A bare nullptr as second argument
// would not compile, since it matches this overload and the Entity one equally well.
void NoInformationForReferenceClass(EntitySpec* s, const char* n)
{
    ReportBanner("NoInformationForReferenceClass");
    printf("\n!!! Recherche infructueuse du symbole de la classe de référence \n"
           "    de la spécification d'ensemble d'entités '%s'.\n"
           "    Parce que le nom de classe de référence a été attribué ('%s'), \n"
           "    mais le symbole ne peut être inféré parce qu'aucune instance n'a encore été créée.",
           s->ClassName(), n);
    End();
}

void NoInformationForReferenceClass(EntitySpec* s, Entity* x)
{
    ReportBanner("NoInformationForReferenceClass");
    printf("\n!!! Recherche infructueuse du symbole de la classe de référence \n    de la spécification '%s%s",
           s->ClassName(), kNoReferenceClassInformation);
    // Adds the entity concerned to the text of the one-argument overload. x is dereferenced, so a
    // caller without an entity has to use that other overload.
    printf("\n    Entité concernée : '%s'", AsBasic(x)->InstanceName());
    End();
}


void BadQuantitySpecification(int k, QuantificatorId q, int n)
{
    ReportBanner("BadQuantitySpecification");
    // The test keeps ClassIdToString to symbols inside the table; a symbol such as -1 takes the
    // second wording and is written in decimal. The quantifier appears as its number in both.
    if (NamedClass(k))
        printf("\n!!! Tentative de construction d'une spécification d'ensemble d'entités de "
               "classe %s\n    avec un effectif incorrect (%d) pour le quantificateur %d",
               ClassIdToString(k), n, static_cast<int>(q));
    else
        printf("!!! Tentative de construction d'une spécification d'ensemble d'entités de "
               "classe %d avec un effectif incorrect (%d) pour le quantificateur %d",
               k, n, static_cast<int>(q));
    End();
}

void NoReturnInstanceProcedure(const char* n, int k)
{
    ReportBanner("NoReturnInstanceProcedure");
    // n is the class name of the specification itself and k the class of the entities it aims at.
    // k goes through PutClass, so the sentence is written in three pieces.
    printf("\n!!! Une spécification d'ensemble d'entités de classe %s et visant ", n);
    PutClass(k);
    fputs("\n    n'a été dotée ni d'un prédicat de sélection ni d'une fonction qui crée une "
          "liste d'entité.",
          stdout);
    End();
}

void NoInstantiationProcedure(const char* n, int k)
{
    ReportBanner("NoInstantiationProcedure");
    printf("\n!!! Une spécification d'ensemble d'entités de classe %s et visant ", n);
    PutClass(k);
    // Only a creating function is named here, whereas NoReturnInstanceProcedure also mentions a
    // selection predicate.
    fputs("\n    n'a pas été dotée d'une fonction qui crée une entité ou une liste d'entités.",
          stdout);
    End();
}
