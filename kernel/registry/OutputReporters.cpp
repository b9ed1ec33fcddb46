/*
 * Prints the kernel's diagnostics, in French, on standard output and, for all but one of them,
 * ends the run. A caller that has already detected the fault calls the matching reporter, which
 * tests nothing itself: it prints a banner bearing its own name, then the details passed to it,
 * then goes through End(). BadSyntaxInDBOSFile is the exception: it is a warning without banner,
 * after which the caller carries on. Texts passed as char pointers go straight to %s, so they must
 * be non-null and terminated.
 */
#include "kernel/registry/OutputReporters.h"

#include <cstdio>

#include "kernel/io/File.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"

namespace {

// The single way out of the fatal reporters, so that they share one exit status. Being noreturn,
// it relies on exitOnException never coming back: a return from here would be undefined behaviour.
[[noreturn]] void End()
{
    exitOnException(Z_EXIT_FAILURE);
}

// Shared by the two unknown-symbol reporters, whose output differs only by the banner. The text
// names the symbol before the family, hence k ahead of kind in the arguments.
void UnknownSymbolLines(const char* kind, int k)
{
    printf("\n!!! Tentative d'instanciation de la classe de symbole '%d' \n    par la fonction d'instanciation des "
           "%s, \n    alors que ce nom n'est pas connu de cette fonction.!!!",
           k, kind);
}

// Reads the name through f, so f must point to a live File. The sentence is cut in two around
// ReportAddress, whose call has to stay between the opening and closing parentheses.
void FileReadLines(File* f)
{
    printf("\n!!! Fichier : %s (", f->GetFullName());
    ReportAddress(f);
    fputs(")\n!!! erreur de lecture (fin inattendue, enregistrement erroné ou vide,...).", stdout);
}

} // namespace

// The arguments are printed in another order than they are received: op, type, c, d. With c "A", d
// "B", type "int" and op "Get", the line reads (Get), then int, then A and B. All four are
// strings, so the compiler would not notice a swap.
void InexistantTypedParameter(const char* c, const char* d, const char* type, const char* op)
{
    ReportBanner("InexistantTypedParameter");
    printf("\n!!! Tentative d'accès (%s) à un paramètre %s inexistant : '%s\" '%s'", op, type, c, d);
    End();
}

void InexistantParameter(const char* c, const char* d)
{
    ReportBanner("InexistantParameter");
    printf("\n!!! Tentative d'accès à un paramètre inexistant : '%s\" '%s'", c, d);
    End();
}

void BadDateParameterValue(const char* c, const char* d)
{
    ReportBanner("BadDateParameterValue");
    printf("\n!!! La date valeur du paramètre '%s' '%s'\n    est invalide.", c, d);
    End();
}

void UnknownFileClassSymbol(const char* kind, int k)
{
    ReportBanner("UnknownFileClassSymbol");
    UnknownSymbolLines(kind, k);
    End();
}

void UnknownClassSymbol(const char* kind, int k)
{
    ReportBanner("UnknownClassSymbol");
    UnknownSymbolLines(kind, k);
    End();
}

void BadFileOpenMode(File* f, int m)
{
    ReportBanner("BadFileOpenMode");
    fputs("\n!!! Tentative d'affectation à l'instance 'File' : ", stdout);
    ReportAddress(f);
    printf(" du mode d'ouverture : '%d' \n    alors que ce mode n'existe pas.", m);
    End();
}

// One message serves both directions, storing a value and fetching one. The position i is printed
// as given, with no shift between counting from 0 and from 1.
void BadFieldValueType(File* f, int i)
{
    ReportBanner("BadFieldValueType");
    fputs("\n!!! Pour l'instance de 'File' : ", stdout);
    ReportAddress(f);
    printf(" (champ en position %d)\n    on essaie d'affecter ou de récupérer une valeur dont le type est "
           "incompatible.",
           i);
    End();
}

void BadFileName(File* f, const char* n)
{
    ReportBanner("BadFileName");
    fputs("\n!!! Echec lors de l'ouverture du fichier : ", stdout);
    ReportAddress(f);
    printf("\"\n    de nom physique '%s'.", n);
    fputs("\n    Soit il n'existe pas sur le disque (répertoire non créé ou mal désigné,...,)", stdout);
    fputs("\n    soit il y a eu un problème lors de l'ouverture ", stdout);
    fputs("(permission de lecture, ...).", stdout);
    End();
}

void BadFileType(File* f, int t)
{
    ReportBanner("BadFileType");
    fputs("\n!!! Recherche d'une instance d'une sous-classe de 'File' : ", stdout);
    ReportAddress(f);
    printf("\n    incompatible avec le type de classe demandé : '%d'.", t);
    End();
}

void BadSearchByFileId(int k)
{
    ReportBanner("BadSearchByFileId");
    printf("\n!!! Recherche d'une instance de 'File' inexistante, type : '%d'.", k);
    End();
}

void BadFileRead(File* f)
{
    ReportBanner("BadFileRead");
    FileReadLines(f);
    End();
}

// Same text as BadFileRead; only the banner tells which of the two was called.
void BadReadFile(File* f)
{
    ReportBanner("BadReadFile");
    FileReadLines(f);
    End();
}

void VoidRecordInFactualDataFile(const char* n)
{
    ReportBanner("VoidRecordInFactualDataFile");
    printf("\n!!! Lors de la lecture de '%s'\n    les champs internes recueillant les données du fichier externe "
           "sont vides.\n    Revisiter le code de la fonction ReadNextEnrgt.",
           n);
    End();
}

void UnspecifiedPath(int k)
{
    ReportBanner("UnspecifiedPath");
    printf("\n!!! On tente de lire un fichier de données séquentielles de symbole %d, \n    sans avoir spécifié le "
           "répertoire et le nom simple ou le nom complet du fichier.",
           k);
    End();
}

void UnspecifiedInPath(const char* n)
{
    ReportBanner("UnspecifiedInPath");
    printf("\n!!! On affecte un nom simple à un fichier de données ('%s'), \n    alors qu'on n'a pas spécifié de "
           "répertoire pour ce fichier\n    (dans le fichier des paramètres de la simulation (IN_DIR <path>)\n  "
           "  ou par pCurrentSim->SetInDir(<path>).",
           n);
    End();
}

void UnexpectedEndInclude(const char* n)
{
    ReportBanner("UnexpectedEndInclude");
    printf("\n!!! Rencontre d'une directive de fin d'inclusion (END INCLUDE)\n    dans le fichier '%s'\n    alors "
           "qu'aucune directive d'inclusion (INCLUDE) n'a été donnée ailleurs.",
           n);
    End();
}

// c is the class whose output specification is refused, p the related class that already has one;
// exchanging them would still print a plausible but reversed message.
void OverSpecificationOnParentClass(const char* c, const char* p)
{
    ReportBanner("OverSpecificationOnParentClass");
    printf("\n!!! Tentative de spécification de sortie sur la classe '%s'\n    alors qu'une spécification sur la "
           "classe aparentée '%s'\n    a déjà été faite.!!!",
           c, p);
    End();
}

void BadSyntaxInOSFile(const char* a, const char* b)
{
    ReportBanner("BadSyntaxInOSFile");
    printf("\n!!! Erreur lors de la lecture du fichier de spécification des sorties\n!!! %s : %s.", a, b);
    End();
}

// The only reporter here that returns: callers must be ready to go on, with the CLOCK format as
// the message announces. Nothing in this function sets that format.
void BadSyntaxInDBOSFile()
{
    // Only the exact value 1 lets the warning through; 0, but also 2, keeps it silent.
    if (g_ZK_TraceWarnings != 1)
        return;
    fputs("\n!!! Erreur lors de la lecture du fichier de spécification des sorties\n!!! Pour l'exportation vers une "
          "base de données, seuls les formats CLOCK et ISO_8601 sont autorisés.\n!!! L'exécution continue avec "
          "l'option CLOCK.\n",
          stdout);
}

// The strings are received by value, so the pointers given by c_str() stay valid throughout the
// printf.
void ConnexionFailedToDataBase(std::string db, std::string user)
{
    ReportBanner("ConnexionFailedToDataBase");
    printf("Postgresql: Impossible d'établir la connexion\n    data base : '%s'\n    user name : '%s'", db.c_str(),
           user.c_str());
    End();
}

void ResultsNotDelivered(int n)
{
    ReportBanner("ResultsNotDelivered");
    printf("\n!!! %d sortie(s) de résultats en échec (fichier ou base de données) :", n);
    fputs("\n    les résultats de la simulation sont incomplets (voir la sortie d'erreur).", stdout);
    End();
}

// Reached, among others, when a class that keeps an instance table is asked to remove an entity
// absent from it. The hint about shared symbols follows from CreateMetaClass: if two classes both
// use symbol 40, the second creation gets the first one's metaclass back.
void InexistantInstance(const char* op)
{
    ReportBanner("InexistantInstance");
    printf("\n!!! Référence à une instance inexistante dans une opération '%s'.\n    Vérifier que deux classes ne "
           "possèdent pas le même symbole\n    (notamment entre couches génériques et couches applicatives).",
           op);
    End();
}

// Calls InstanceName() on x, so x must be a live entity even though its type is not a recognised
// one.
void StrangeEntity(const char* op, BasicEntity* x)
{
    ReportBanner("StrangeEntity");
    printf("!!! %s : le type de '%s'\n    n'est ni ZK_ENTITY ni ZK_DESCRIPTED_ENTITY ni ZK_BASIC_ENTITY.", op,
           x->InstanceName());
    End();
}

// %g keeps six significant digits: -0.00000012345678 appears as -1.23457e-07, so a tiny negative
// value is not shown as zero.
void NonPositiveStandardDeviation(const char* op, double s)
{
    ReportBanner("NonPositiveStandardDeviation");
    printf("!!! %s : on manipule un écart-type non positif : %g", op, s);
    End();
}

// Fatal like the others, not a mere notice: reaching an obsolete feature that calls this stops the
// run.
void Obsolescence(const char* what, const char* since)
{
    ReportBanner("Obsolescence");
    printf("\n!!! '%s' est une obsolescence depuis %s.", what, since);
    End();
}
