#include "kernel/registry/EngineReporters.h"

#include <cstdio>
#include <cstring>

#include "kernel/engine/Argument.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {

[[noreturn]] void End()
{
    exitOnException(Z_EXIT_FAILURE);
}

// Whether a class symbol is written by name: it lies in the class-name table.
bool NamedClass(int k)
{
    return k >= 0 && k < ClassIdToCharTab.size();
}

// A class symbol by name when it lies in the table, else in decimal.
void PutClass(int k)
{
    if (NamedClass(k))
        fputs(ClassIdToString(k), stdout);
    else
        printf("%d", k);
}

} // namespace

// --- methods and arguments ---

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
    printf("\n!!! L'unité de temps déclarée (%d) n'est pas gérée par le système.\n"
           "    Les unités valides sont : SECOND MINUTE HOUR DAY.",
           static_cast<int>(u));
    End();
}

void BadDate(const char* op, int day, int month, int year, int hour, int minute, int second)
{
    if (g_ZK_TraceWarnings != 1)
        return;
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

// --- events and processes (those that name no event or process) ---

void UnfoundProcessForAddingToEvent(const char* n, ActionType a)
{
    if (g_ZK_TraceWarnings != 1)
        return;
    printf("\n!!! Tentative d'ajout d'un couple 'processus/action'\n"
           "    à partir du nom de classe (%s/%d).\n"
           "    Aucun processus n'est encore créé pour cette classe.\n",
           n, static_cast<int>(a));
}

// --- entity specifications (those that name no specification) ---

void BadQuantitySpecification(int k, QuantificatorId q, int n)
{
    ReportBanner("BadQuantitySpecification");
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
    fputs("\n    n'a pas été dotée d'une fonction qui crée une entité ou une liste d'entités.",
          stdout);
    End();
}
