/*
 * Builds the entities and the expected texts against which the reporters are checked. A test
 * creates a ReportWorld, hands it to FatalReportCases or WarningCases, then runs the call of each
 * case and compares its output with the text beside it. Texts can hold names and addresses of
 * entities, so a list is valid only while its world lives. The world rewrites the class registry
 * and the current simulation, which are global, so two worlds must not overlap. Fatal cases end
 * the process and need a child process each, while warnings return and can be run repeatedly.
 */
#ifndef ZK_TEST_CORE_EXCEPTION_CASES_H
#define ZK_TEST_CORE_EXCEPTION_CASES_H

// One case per form of the reporters about classes, the registry and the
// structure of entities: the call and the bytes it writes before the closing
// line. Shared by the tests of both builds, which add their own closing line.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"

namespace zk_test {

// A small world: the kernel classes, "machine" (20) and "atelier" (21), a
// simulation, and three entities: B1 of class 0 (named in the class table),
// M1 of class 20 and W1 of class 21 (outside it), a set of machines.
struct ReportWorld {
    // Serves the forms that name a class: its symbol 0 is a position of the class table, which
    // gives ZK_BASIC_ENTITY.
    BasicEntity* b1;
    // Plays the component, element or set passed beside another entity, and is the subject where
    // the registry's class name is expected, such as 'machine' in UnAuthorizedMultipleInheritance.
    BasicEntity* m1;
    // Class 21 is past the seven names of the class table, so reports about this entity write the
    // number; the registry still knows the class as 'atelier', and BadComponentName shows both.
    BasicEntity* w1;

    // Changes global state that the rest of the test then relies on. The former value of
    // pCurrentSim is overwritten, not kept, so no other simulation may be current when a world is
    // created.
    ReportWorld()
    {
        // Comes first because it empties the registry and refills it with the kernel classes 0, 1
        // and 2. Classes 20 and 21 would be dropped if they were created before it.
        Z_InstallMetaClasses();
        // The class names given here turn up in the expected texts, for example 'machine' in
        // SuperEntityAlreadyEquippedWithClass and 'atelier:' in NotYetPluggedComponent, so
        // renaming a class means changing those texts too.
        CreateMetaClass(20, "machine")->SetParentClassId(0);
        CreateMetaClass(21, "atelier")->SetParentClassId(0);
        // Runs once both classes exist and have their parent; a class added to this world belongs
        // above this line.
        SetHierarchy();
        // Must precede the three Make calls: creating an entity while no Simulation exists is the
        // very error that SimulationNotYetCreated reports.
        pCurrentSim = new Simulation();
        b1 = Make(0, "B1");
        m1 = Make(20, "M1");
        w1 = Make(21, "W1");
        // ComponentCannotCoexistWithElement speaks of an element class (20) that is already
        // declared, and this call makes that true of W1.
        w1->ElementClassId(20); // a set of machines
    }

    // Entities go first and the simulation last, the reverse of their creation. The two added
    // classes stay registered until the next Z_InstallMetaClasses empties the registry.
    ~ReportWorld()
    {
        delete b1;
        delete m1;
        delete w1;
        // Deletes whatever pCurrentSim points to at this moment, so a test must not delete or
        // replace the simulation itself while its world lives.
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }
    // The destructor deletes the three entities and the simulation, so a copied world would delete
    // them a second time.
    ReportWorld(const ReportWorld&) = delete;
    ReportWorld& operator=(const ReportWorld&) = delete;

    // Returns a new entity that the caller owns. Make(20, "M1") sets class 20, calls
    // AddInstanceToClass and names the entity M1, while Make(0, "B1") only names it.
    static BasicEntity* Make(int symbol, const char* name)
    {
        BasicEntity* e = new BasicEntity();
        // A new BasicEntity is already of class 0: texts about B1 give ZK_BASIC_ENTITY although
        // SetMetaClass was not called for it.
        if (symbol != 0) {
            e->SetMetaClass(symbol);
            e->AddInstanceToClass();
        }
        e->SetInstanceName(name);
        return e;
    }
};

// The calls capture plain pointers and the array by value, so they outlive this function but not
// the entities. Reporters are called directly and the reported situation need not exist:
// SimulationNotYetCreated runs here while a simulation is current, and
// EmptyInstanceListForMetaClass(20, 0) while M1 is of class 20.
inline std::vector<ReportCase> FatalReportCases(const ReportWorld& w)
{
    // Common tail of the four UnknownEntityClass and BadEntityClassSpecification texts. Its
    // leading full stop ends the sentence of the case, so those four stop without one.
    const std::string causes = ".\nCauses typiques : \n\t- nom de classe erroné dans un fichier en entrée\n\t- la "
                               "création d'instance pour cette classe se fait exclusivement \n\t  par "
                               "NewEntityFromId.";
    // Local pointers are needed because the lambdas capture by value: using w inside a [=] lambda
    // would copy the whole ReportWorld, whose copy constructor is deleted, and would not compile.
    BasicEntity* b1 = w.b1;
    BasicEntity* m1 = w.m1;
    BasicEntity* w1 = w.w1;
    // Addresses can differ from one run to the next, so they are turned into text here and spliced
    // into the expected bytes rather than written as constants.
    const std::string B = Address(b1), M = Address(m1), W = Address(w1);
    // Order matters: BadEntityTypeInOrderToSort lists the names in the order of the array, each
    // followed by a space, so M1 then W1 gives "M1 W1 " before the line end.
    Tableau<BasicEntity*> both;
    both.push_back(m1);
    both.push_back(w1);
    // Spaces and line breaks count in these texts. A class is written by its table name or as a
    // number, and the choice can hold for the whole message: NotYetPluggedComponent(w1, 2) writes
    // 2, though the table names it ZK_ENTITY, beside W1's class 21. Symbol 0 depends on the
    // reporter: BadComponentClassId(b1, 0) writes 0, NotYetPluggedComponent(b1, 0) writes
    // ZK_BASIC_ENTITY. Symbols 5 and 7 of ReservedUserClassId lie on either side of the table's
    // end, which is 6.
    return {
        {"UnknownEntityClass(k, op)", [] { UnknownEntityClass(99, "ParentIdTab"); },
         "\n!!!============== UnknownEntityClass ==============\n!!! Tentative d'acces à une métaclasse à partir "
         "du symbole 99\n    alors qu'aucune classe ne possède ce symbole. \n    Le service qui effectue cette "
         "tentative est 'ParentIdTab'" +
             causes},
        {"UnknownEntityClass(k, op, e)", [=] { UnknownEntityClass(99, "SetMetaClass", m1); },
         "\n!!!============== UnknownEntityClass ==============\n!!! Tentative d'acces à une métaclasse à partir "
         "du symbole 99\n    alors qu'aucune classe ne possède ce symbole. \n    Le service qui effectue cette "
         "tentative est 'SetMetaClass' sur 'M1'" +
             causes},
        {"BadEntityClassSpecification(op)", [] { BadEntityClassSpecification("GetEntityList"); },
         "\n!!!============== BadEntityClassSpecification ==============\n!!! Tentative d'acces à une métaclasse "
         "dont le symbole n'a pas pu être déterminé.\n    Le service qui effectue cette tentative est "
         "'GetEntityList'" +
             causes},
        {"BadEntityClassSpecification(op, e)", [=] { BadEntityClassSpecification("ClassSymbol", m1); },
         "\n!!!============== BadEntityClassSpecification ==============\n!!! Tentative d'acces à une métaclasse "
         "dont le symbole n'a pas pu être déterminé.\n    Le service qui effectue cette tentative est "
         "'ClassSymbol' sur 'M1'" +
             causes},
        {"UnfoundEntityBasedOnInstanceName", [] { UnfoundEntityBasedOnInstanceName("addSubDomain", "M9"); },
         "\n!!!============== UnfoundEntityBasedOnInstanceName ==============\n!!! Lors d'une opération "
         "'addSubDomain', recherche infructueuse d'une instance à partir du nom 'M9'."},
        {"EmptyInstanceListForMetaClass(k, r), named", [] { EmptyInstanceListForMetaClass(2, 4); },
         "\n!!!============== EmptyInstanceListForMetaClass ==============\n!!! Tentative d'accès à l'élément de "
         "rang 4 pour la classe de symbole 'ZK_ENTITY'\n    alors que la liste est vide.\n    Survient notamment "
         "pour la classe Entity et ses ascendantes."},
        {"EmptyInstanceListForMetaClass(k, r), number", [] { EmptyInstanceListForMetaClass(20, 0); },
         "\n!!!============== EmptyInstanceListForMetaClass ==============\n!!! Tentative d'accès à l'élément de "
         "rang 0 pour la classe de symbole '20'\n    alors que la liste est vide.\n    Survient notamment pour la "
         "classe Entity et ses ascendantes."},
        {"SimulationNotYetCreated", [] { SimulationNotYetCreated(); },
         "\n!!!============== SimulationNotYetCreated ==============\n!!! Tentative de création d'une entité alors "
         "qu'aucune instance de Simulation\n    n'a encore été créée."},
        {"UnknownClassName", [] { UnknownClassName("fraiseuse", "entités"); },
         "\n!!!============== UnknownClassName ==============\n!!! Tentative d'instanciation de la classe de nom "
         "'fraiseuse' \n    par la fonction d'instanciation des entités, \n    alors que ce nom n'est pas connu de "
         "cette fonction.!!!"},
        {"ReservedUserClassId, named", [] { ReservedUserClassId(5); },
         "\n!!!============== ReservedUserClassId ==============\n!!! Tentative d'attribution du symbole de classe "
         "correspondant au nombre entier 5\n    alors que ce symbole (ZK_MONITOR) est réservé par les couches "
         "supérieures de l'application."},
        {"ReservedUserClassId, number", [] { ReservedUserClassId(7); },
         "\n!!!============== ReservedUserClassId ==============\n!!! Tentative d'attribution du symbole de classe "
         "correspondant au nombre entier 7\n    alors que ce symbole (7) est réservé par les couches supérieures de "
         "l'application."},
        {"UnAuthorizedMultipleInheritance", [=] { UnAuthorizedMultipleInheritance(m1); },
         "\n!!!============== UnAuthorizedMultipleInheritance ==============\n!!! On tente de faire hériter la "
         "classe 'machine'\n    de plus de 2 classes parentes immédiates"},
        {"MetaClassNotYetCreated, named", [] { MetaClassNotYetCreated(4, "SetTotalHierarchy"); },
         "\n!!!============== MetaClassNotYetCreated ==============\n!!! Recherche d'informations sur une classe "
         "(de symbole ZK_EVENT) qui n'a pas encore reçu d'instances.\n!!! Opération en cours : SetTotalHierarchy "
         "!!!\n!!! Piste possible : [App_]InstallMetaClasses non invoquée !!!"},
        {"MetaClassNotYetCreated, number", [] { MetaClassNotYetCreated(30, "GetUpperMultipleParents"); },
         "\n!!!============== MetaClassNotYetCreated ==============\n!!! Recherche d'informations sur une classe "
         "(de symbole 30) qui n'a pas encore reçu d'instances.\n!!! Opération en cours : GetUpperMultipleParents "
         "!!!\n!!! Piste possible : [App_]InstallMetaClasses non invoquée !!!"},
        {"ComponentCannotCoexistWithElement", [=] { ComponentCannotCoexistWithElement(w1, 20); },
         "\n!!!============== ComponentCannotCoexistWithElement ==============\n!!! Pour l'entité 'W1', on déclare "
         "un symbole de classe pour un composant (20), \n    alors qu'on a déjà déclaré un symbole de classe (20) "
         "pour les éléments."},
        {"ElementCannotCoexistWithComponent", [=] { ElementCannotCoexistWithComponent(w1, 20); },
         "\n!!!============== ElementCannotCoexistWithComponent ==============\n!!! Pour l'entité 'W1', on déclare "
         "un symbole de classe pour les éléments (20), \n    alors qu'on a déjà déclaré un ou plusieurs symboles "
         "de classe pour des composants."},
        {"UnAuthorizedAccessToElement", [=] { UnAuthorizedAccessToElement(w1, "GetElementTab"); },
         "\n!!!============== UnAuthorizedAccessToElement ==============\n!!! Dans 'GetElementTab'\n!!! Tentative "
         "d'accès à des éléments de l'entité 'W1'\n    alors qu'elle est construite pour recevoir des composants."},
        {"UnAuthorizedAccessToComponent(e, op)",
         [=] { UnAuthorizedAccessToComponent(w1, "BasicEntity::GetComponentTab()"); },
         "\n!!!============== UnAuthorizedAccessToComponent ==============\n!!! Tentative d'accès au composant "
         "'BasicEntity::GetComponentTab()'\n    de l'entité 'W1'\n    alors qu'elle n'est pas construite pour en "
         "avoir."},
        {"UnAuthorizedAccessToComponent(e, op, c)",
         [=] { UnAuthorizedAccessToComponent(w1, "BasicEntity::GetBasicComponent(id)", 20); },
         "\n!!!============== UnAuthorizedAccessToComponent ==============\n!!! Tentative d'accès au composant de "
         "classe '20'\n    de l'entité 'W1'\n    alors qu'elle n'est pas construite pour en avoir."},
        {"ComponentAlreadyPlugged", [=] { ComponentAlreadyPlugged(w1, b1, m1); },
         "\n!!!============== ComponentAlreadyPlugged ==============\n!!! Le composant M1 (" + M +
             ")\n    ne peut pas être attaché à l'entité W1 (" + W + ").\n    L'entité B1 (" + B +
             ") occupe déjà cette position.\n!!! La construction de l'entité W1 est abandonnée."},
        {"ComponentPluggedElsewhere", [=] { ComponentPluggedElsewhere(w1, b1, m1); },
         "\n!!!============== ComponentPluggedElsewhere ==============\n!!! Le composant M1 (" + M +
             ")\n    est déjà attaché à une autre entité (B1 " + B + ").\n!!! La construction de l'entité W1 (" + W +
             ") est abandonnée."},
        {"SuperEntityAlreadyEquippedWithClass", [=] { SuperEntityAlreadyEquippedWithClass(w1, 20, m1, b1); },
         "\n!!!============== SuperEntityAlreadyEquippedWithClass ==============\n!!! L'entité W1 (" + W +
             ")\n    possède déjà un composant de classe machine (" + M +
             ").\n!!! La construction de l'entité B1 (" + B + ") est abandonnée."},
        {"BadComponentClassId, named", [=] { BadComponentClassId(b1, 2); },
         "\n!!!============== BadComponentClassId ==============\n!!! Tentative d'accès à un composant de classe "
         "ZK_ENTITY\n    pour l'entité basicEntity:" + B + " (classe ZK_BASIC_ENTITY).\n!!! Un tel composant "
             "n'existe pas."},
        {"BadComponentClassId, class 0 as a number", [=] { BadComponentClassId(b1, 0); },
         "\n!!!============== BadComponentClassId ==============\n!!! Tentative d'accès à un composant de classe "
         "0\n    pour l'entité basicEntity:" + B + " (classe 0).\n!!! Un tel composant n'existe pas."},
        {"NotYetPluggedComponent, class 0 named", [=] { NotYetPluggedComponent(b1, 0); },
         "\n!!!============== NotYetPluggedComponent ==============\n!!! Tentative d'accès au composant de classe "
         "ZK_BASIC_ENTITY\n    pour l'entité basicEntity:" + B + " (classe ZK_BASIC_ENTITY).\n!!! Ce composant "
             "n'a pas encore été installé."},
        {"NotYetPluggedComponent, number", [=] { NotYetPluggedComponent(w1, 2); },
         "\n!!!============== NotYetPluggedComponent ==============\n!!! Tentative d'accès au composant de classe "
         "2\n    pour l'entité atelier:" + W + " (classe 21).\n!!! Ce composant n'a pas encore été installé."},
        {"BadComponentName", [=] { BadComponentName(w1, "tour"); },
         "\n!!!============== BadComponentName ==============\n!!! Tentative d'accès à un composant de nom tour\n    "
         "pour l'entité atelier:" + W + " (classe 21).\n!!! Un tel composant n'existe pas."},
        {"DoNotHaveSuperEntity", [=] { DoNotHaveSuperEntity(m1, 1); },
         "\n!!!============== DoNotHaveSuperEntity ==============\n!!! Tentative d'accès à la super-entité de "
         "machine:" + M + " de classe ZK_DESCRIPTED_ENTITY.\n!!! Cette entité n'est pas un composant."},
        {"BadSubEntityClass, named", [=] { BadSubEntityClass(b1, 1, m1); },
         "\n!!!============== BadSubEntityClass ==============\n!!! Tentative d'ajout ou de retrait de " + M +
             " (classe ZK_DESCRIPTED_ENTITY, non valide) \n    comme élément ou composant de l'entité " + B +
             " (classe ZK_BASIC_ENTITY)."},
        {"BadSubEntityClass, number", [=] { BadSubEntityClass(w1, 20, m1); },
         "\n!!!============== BadSubEntityClass ==============!!! Tentative d'ajout ou de retrait de " + M +
             " (classe 20, non valide)\n    comme élément ou composant de l'entité " + W + " (classe 21)."},
        {"BadSuperSetClass", [=] { BadSuperSetClass(b1, 2, m1); },
         "\n!!!============== BadSuperSetClass ==============\n!!! L'ensemble " + M +
             " (classe ZK_ENTITY) n'est pas de la bonne classe\n    pour l'entité-élément " + B +
             " (classe ZK_BASIC_ENTITY)."},
        {"BadEntityTypeInOrderToSort", [=] { BadEntityTypeInOrderToSort(both); },
         "\n!!!============== BadEntityTypeInOrderToSort ==============\n!!! Le tableau d'entités suivant :\nM1 W1 "
         "\n!!! contient des entités qui ne sont pas 'avec descripteurs'.\n"},
    };
}

// Holds a warning with its whole output. The tests append nothing to the text, in contrast to the
// fatal cases, because a warning returns to its caller without a closing line.
struct WarningCase {
    const char* form;
    std::function<void()> report;
    std::string text; // what it writes under "-Warn"
};

// The entities of w must exist while the calls run. What counts is the value of g_ZK_TraceWarnings
// at the call, not when the list is built.
inline std::vector<WarningCase> WarningCases(const ReportWorld& w)
{
    BasicEntity* b1 = w.b1;
    BasicEntity* m1 = w.m1;
    BasicEntity* w1 = w.w1;
    // The class of the entity picks the form: NoClassNamedElement(w1, 20) writes 20 and 21,
    // NoClassNamedElement(b1, 6) writes ZK_PROCESS and ZK_BASIC_ENTITY.
    // EmptyInstanceListForMetaClass warns when given one argument and is fatal when given a rank
    // as well. Its two warning texts differ in more than the symbol, as only the named one indents
    // the line after the first break.
    return {
        {"EmptyInstanceListForMetaClass(k), named", [] { EmptyInstanceListForMetaClass(2); },
         "\n!!! Attention : recherche d'une entité par son symbole de classe (ZK_ENTITY), \n    alors que la liste "
         "des entités pour cette classe est vide.\n    Soit aucune instance de cette classe n'a encore été "
         "créée,\n    soit il s'agit de la classe Entity ou une de ses classes ascendantes. !!!\n"},
        {"EmptyInstanceListForMetaClass(k), number", [] { EmptyInstanceListForMetaClass(20); },
         "\n!!! Attention : recherche d'une entité par son symbole de classe (20), \nalors que la liste des "
         "entités pour cette classe est vide.\n    Soit aucune instance de cette classe n'a encore été créée,\n    "
         "soit il s'agit de la classe Entity ou une de ses classes ascendantes. !!!\n"},
        {"AddElementFailed", [=] { AddElementFailed(w1, m1); },
         "\n!!! Echec de l'ajout de 'M1' comme élément de ' W1'.\n"},
        {"RemoveElementFailed", [=] { RemoveElementFailed(w1, m1); },
         "\n!!! Echec du retrait de 'M1' comme élément de 'W1'.\n"},
        {"ReplaceElementFailed", [=] { ReplaceElementFailed(w1, m1); },
         "\n!!! Echec du remplacement de 'M1' comme élément de 'W1'.\n"},
        {"NoElement, named", [=] { NoElement(b1); },
         "\n!!! On cherche un élément pour B1 (ZK_BASIC_ENTITY) alors qu'elle n'en a pas.\n"},
        {"NoElement, number", [=] { NoElement(w1); },
         "\n!!! On cherche un élément pour W1 (classe 21) alors qu'elle n'en a pas.\n"},
        {"NoRankedElement, named", [=] { NoRankedElement(b1, 3); },
         "\n!!! On cherche un élément de rang 3 pour B1 (ZK_BASIC_ENTITY) alors que cet indice n'est pas "
         "représenté.\n"},
        {"NoRankedElement, number", [=] { NoRankedElement(w1, 3); },
         "\n!!! On cherche un élément de rang 3 pour W1 (classe 21) alors que cet indice n'est pas représenté.\n"},
        {"NoNamedElement, named", [=] { NoNamedElement(b1, "tour"); },
         "\n!!! On cherche un élément de nom (d'instance ou de classe) 'tour' pour B1 (ZK_BASIC_ENTITY) alors que "
         "ce nom n'est pas représenté.\n"},
        {"NoNamedElement, number", [=] { NoNamedElement(w1, "tour"); },
         "\n!!! On cherche un élément de nom (d'instance ou de classe) 'tour' pour W1 (classe 21) alors que ce nom "
         "n'est pas représenté.\n"},
        {"NoClassNamedElement, named", [=] { NoClassNamedElement(b1, 6); },
         "\n!!! On cherche un élément de symbole de classe ZK_PROCESS pour B1 (ZK_BASIC_ENTITY) alors que ce nom "
         "n'est pas représenté.\n"},
        {"NoClassNamedElement, number", [=] { NoClassNamedElement(w1, 20); },
         "\n!!! On cherche un élément de symbole de classe 20 pour W1 (classe 21) alors que ce nom n'est pas "
         "représenté.\n"},
        {"NoSuperSet, named", [=] { NoSuperSet(b1); },
         "\n!!! On cherche un sur-ensemble pour B1 (ZK_BASIC_ENTITY) alors qu'elle n'en a pas.\n"},
        {"NoSuperSet, number", [=] { NoSuperSet(w1); },
         "\n!!! On cherche un sur-ensemble pour W1 (classe 21) alors qu'elle n'en a pas.\n"},
    };
}

} // namespace zk_test

#endif
