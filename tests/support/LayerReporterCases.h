/*
 * Pairs calls of the activity layer's reporters with the exact text each must write.
 * LayerReportWorld makes the objects the reports speak of; LayerFatalReportCases and
 * LayerWarningCases then build tables from it. Expected texts are composed when a table is built,
 * from the addresses of that world's objects, while the calls run later, when a test invokes them.
 * A table therefore belongs to the world it was built from, which must still be alive, with its
 * clock at 12, when a call runs.
 */
#ifndef ZK_TEST_LAYER_REPORTER_CASES_H
#define ZK_TEST_LAYER_REPORTER_CASES_H

// One case per form of the activity layer's reporters: the call and the bytes
// it writes (UTF-8), before the closing line of the kernel it runs on. Shared
// by the tests of the layer on both kernels; the files that include it are
// compiled with UTF-8 as execution character set, as the reporters are.

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "activity/registry/LayerOptions.h"
#include "activity/registry/LayerReporters.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/io/File.h"
#include "kernel/registry/CoreTypes.h"
#include "support/ActivityWorld.h"
#include "support/Report.h"

namespace zk_test {

// The layer installed, a simulation at clock 12 and a few objects of the
// layer's classes made as kernel entities:
//   outer (activityBefore) holds middle (activityBefore), which holds leaf
//   (primitiveActivity) and then other (primitiveActivity);
//   op (unitGranulatedOperation), res (singleTool), goal (intTarget);
//   obj1 and obj2 (operatedObject), obj1's resourceEntity being res;
//   a file named "data/demand.txt" and an entity specification of
//   heterogeneous labor teams.
struct LayerReportWorld {
    // Declared first, so it is constructed before the other members are filled and destroyed after
    // the destructor's body has run. The simulation and the installed layer are thus there for the
    // whole life of the objects below.
    ActivityWorld world;
    // Top of the plan tree. It also serves in lists of plans, and as the element that has gone
    // from middle in the case of the reduced element list.
    Entity* outer;
    // Element of outer and holder of leaf and other; the reports on composite activities
    // (replications, readiness, element list) are made on it.
    Entity* middle;
    // The activity most reports are made on. It lies two levels deep, so that a plan failure has a
    // chain of including activities to write: " outer middle", outermost first.
    Entity* leaf;
    // Second element of middle, there so that a list of elements shows its order and its
    // separators: "leaf other ".
    Entity* other;
    // Named "op1". Reports write either this name or its class name, unitGranulatedOperation, and
    // the expected texts tell which. It also stands in where a reporter speaks of a specification
    // or a constraint, since those reports show no more of it than a name.
    Entity* op;
    // Named "tool1", and the value of obj1's resourceEntity, so this name also appears in a report
    // that is given obj1.
    Entity* res;
    // Named "goal1". Besides the reports on goals, it serves as the empty inconsistency domain and
    // as the non-null capacity.
    Entity* goal;
    // Differs from obj2 in one thing: it has the attribute resourceEntity.
    Entity* obj1;
    Entity* obj2;
    // Made with new, as spec is, and deleted by this struct's destructor.
    File* file;
    EntitySpec* spec;

    // The steps depend on one another: the activities exist before they are nested, and res exists
    // before obj1 refers to it. The names given here are repeated literally in the expected texts,
    // so changing one means changing the texts with it.
    LayerReportWorld()
    {
        // The expected texts contain this value: "t:[12 13[" for a plan failure, "t= 12" for the
        // loop warnings and "t = 12" for plans never started.
        pCurrentSim->Clock(12);
        // The ids in the braces end with the object's own class. In the list of res, for instance,
        // the last one, 103, is the id that the BadEntityResourceClass case expects to read as
        // SINGLE_TOOL.
        outer = world.Make({11, 14, 15}, "outer");
        middle = world.Make({11, 14, 15}, "middle");
        leaf = world.Make({11, 12}, "leaf");
        other = world.Make({11, 12}, "other");
        // 11 heads the class lists of all four activities, so as element class it covers both the
        // nested activityBefore and the primitive activities.
        outer->ElementClassId(11);
        middle->ElementClassId(11);
        outer->AddElement(middle);
        // The order of these two calls is the order in which the report on middle's elements lists
        // them: leaf, then other.
        middle->AddElement(leaf);
        middle->AddElement(other);
        op = world.Make({71, 72}, "op1");
        res = world.Make({81, 94, 95, 96, 103}, "tool1");
        goal = world.Make({181, 182, 184}, "goal1");
        obj1 = world.Make({81, 94, 95, 96, 105}, "obj1");
        obj2 = world.Make({81, 94, 95, 96, 105}, "obj2");
        // The attribute is added to obj1 alone and then given its value under the same id, 89. The
        // two ids must agree, and obj2 must stay without the attribute for the transfer warning to
        // show the difference.
        obj1->AddConstantDescriptor(new EntityConstantDescriptor(89, "resourceEntity"));
        obj1->SetEntityConstValue(89, res);
        file = new File();
        // Reports on files write this full name, directory included, between quotes.
        file->AssignFullName("data/demand.txt");
        spec = new EntitySpec();
        // The report on heterogeneous resources writes this class as 'HETEROGENEOUS_LABOR_TEAM';
        // another id here would change its text.
        spec->ReferenceClassId(93);
    }
    // Runs before world is destroyed, while the simulation still exists. The activities are
    // deleted here by hand; op, res, goal, obj1 and obj2 are not, and remain for the world's
    // teardown.
    ~LayerReportWorld()
    {
        delete spec;
        delete file;
        // Plain entities standing in for activities: deleted as what they
        // are, not by the activities' destructors that the teardown would
        // pick from their classes.
        for (Entity* e : {outer, middle, leaf, other})
            DeleteEntity(e);
    }
    // A copy would hold the same pointers, and its destructor would delete the file, the
    // specification and the activities a second time. The deletion also makes the compiler refuse
    // a lambda that captures the world by value.
    LayerReportWorld(const LayerReportWorld&) = delete;
    LayerReportWorld& operator=(const LayerReportWorld&) = delete;
};

// A pointer as printf's "%x" writes the low 32 bits of it.
inline std::string Hex32(const void* p)
{
    // Eight hexadecimal digits and the terminator are the longest possible result, so 16 bytes are
    // enough. "%x" writes neither a prefix nor leading zeros: low bits 0000a0f0 give "a0f0".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", Low32(p));
    return buffer;
}

// Heading shared by most reports: the name between two rules of 14 equal signs, on a line of its
// own. It ends without a newline, so the text that follows begins with one. Reports whose rules
// have another length, such as StrategyNotReadyForInterpretation, have their heading written out
// in the table instead.
inline std::string Banner14(const std::string& name)
{
    return "\n!!!============== " + name + " ==============";
}

// Builds the table of reports that are not governed by a switch. Each entry is a name, a call and
// the expected text; where a reporter has several forms, the name tells them apart in parentheses.
// Nothing is reported while the table is built. The calls hold copies of pointers into w, and one
// holds w itself by reference, so w must outlive the returned vector.
inline std::vector<ReportCase> LayerFatalReportCases(LayerReportWorld& w)
{
    // The members are copied into locals because the lambdas capture with [=]. Naming w in such a
    // lambda would try to copy the whole world, which its deleted copy constructor forbids; a case
    // that needs w itself captures it by reference.
    Entity* leaf = w.leaf;
    Entity* middle = w.middle;
    // Some reports on op also take class ids chosen to be wrong. For the inconsistency condition,
    // 81 heads the resources' lists and is given where an activity is required, and 12 ends the
    // primitive activities' list and is given where a resource is required. With the word "goal",
    // which is neither, the text ends without the sentence on the class expected.
    Entity* op = w.op;
    // In the reports on res, descriptor 178 must be written as INT_CURRENT_LEVEL and 170 as
    // FLOAT_CURRENT_LEVEL. The levels lie outside their bounds: 11 for [0 10], and -1.5 for [0.5
    // 2.25]. These fractions are exact in binary, so their decimal text has no rounding digits.
    Entity* res = w.res;
    Entity* goal = w.goal;
    // The bound reports take the refused value first and the limit second: 0 where the least is 1,
    // 9 where the greatest is 5, -4 where the least is -3, and 1 where the greatest is 0.
    // Exchanging the two arguments would exchange the numbers in the text.
    File* file = w.file;
    // Its report writes the specification as "entitySpec" and then the class it refers to.
    EntitySpec* spec = w.spec;
    // Addresses differ from one run to the next, so they are taken from the live objects and
    // cannot be written as literals. They go into the texts at once, which ties the table to this
    // world.
    const std::string L = Address(leaf), M = Address(middle);
    // Begins with the quote that closes the object's name. The case on an operation class joins
    // search, "d'opération 'op1" and this piece, which gives "spécification d'opération 'op1'."
    // and then the line saying that no class name was supplied.
    const std::string noClass = "'.\nPas de nom de classe fourni.";
    // Ending of the forms that receive a class name. The word 'machine' in it must stay equal to
    // the content of the array machine below, which is what those calls pass.
    const std::string noSymbol =
        "'.\nParce que le nom de classe de référence a été attribué ('machine'), \nmais le symbole ne peut être "
        "inféré parce qu'aucune instance n'a encore été créée.";
    // Common beginning of the four NoInformationFor...Class reports. It stops after "spécification
    // ", so that each case adds the kind of class searched for (operation, operated object,
    // performer or operation resource) and the opening quote of the name.
    const std::string search = "\n!!! Recherche infructueuse du symbole de la classe de référence \nde la "
                               "spécification ";
    // An array captured with [=] is copied character by character into the lambda. The calls run
    // after this function has returned, when a pointer to a local array would no longer be valid.
    char machine[] = "machine";
    // Stands for the elements of middle before they were reduced: leaf, other and outer. Middle
    // really holds leaf and other, so the report must show three names in the old list and two in
    // the new one. The lambda captures the list by value, and so keeps its own copy.
    Tableau<BasicEntity*> oldElements;
    oldElements.push_back(w.leaf);
    oldElements.push_back(w.other);
    oldElements.push_back(w.outer);
    // Arguments are chosen so that each can be recognised in the text. Where a report speaks of an
    // inconsistency the numbers show one, such as a minimum of 4 replications against a maximum of
    // 2. The lattice report converts bytes to megabytes of 1048576 bytes: 1090519040 gives 1040
    // and the limit 1073741824 gives 1024, while 1048575 nodes is 2^20 - 1, for 20 criteria.
    return {
        {"BadDecisionSystemSpecification", [] { BadDecisionSystemSpecification(const_cast<char*>("ARB set")); },
         Banner14("BadDecisionSystemSpecification") +
             "\n!!! Revisiter la spécification du système de production : \n!!! l'objet du type suivant n'a pas pu "
             "être identifié : ARB set."},
        {"StrategyNotReadyForInterpretation", [=] { StrategyNotReadyForInterpretation(middle); },
         "\n!!!============ StrategyNotReadyForInterpretation ============\n!!! Le plan 'middle' n'est pas prêt "
         "pour l'interprétation.\n!!! La valeur 1 doit avoir été donnée à son descripteur de nom readyToRun."},
        {"PreconditionOnReadyToRun", [=] { PreconditionOnReadyToRun(middle, OPEN, 1); },
         Banner14("PreconditionOnReadyToRun") + "\n!!! Le plan " + M +
             " (middle)  est déclaré prêt à être interprété\n    alors que sa situation est OPEN et que la valeur "
             "de READY_TO_RUN est 1."},
        {"BadEarliestLatestDates", [=] { BadEarliestLatestDates(leaf, 10, 5, -9, 20); },
         Banner14("BadEarliestLatestDates") + "\n!!! Dates incohérentes pour l'activité " + L +
             " (leaf) : \n    début : [10 5]\tfin : [-9 20]"},
        {"ActivityWithoutOperatedObjectSpec", [=] { ActivityWithoutOperatedObjectSpec(leaf); },
         Banner14("ActivityWithoutOperatedObjectSpec") + "\n!!! L'activité leaf (" + L +
             "), ne comporte pas de spécification d'objets opérés,\n    alors que l'opération en jeu est du type "
             "UNIT_GRANULATED_OPERATION ou QUANTITY_GRANULATED_OPERATION."},
        {"BadNumberOfReplications", [=] { BadNumberOfReplications(middle, 4, 2); },
         Banner14("BadNumberOfReplications") +
             "\n!!! Nombres d'itérations invalides pour l'activité itérative 'middle' : \n    min : 4\tmax : 2;"},
        {"BadIterationSpecification", [=] { BadIterationSpecification(leaf); },
         Banner14("BadIterationSpecification") + "\n!!! L'activité leaf(" + L +
             ") est incluse dans plus d'une activité itérative : spécification de plan erronnée."},
        {"ActivityIncludedInDisparateOptional", [=] { ActivityIncludedInDisparateOptional(leaf); },
         Banner14("ActivityIncludedInDisparateOptional") +
             "\n!!! L'activité 'leaf' est élément de plusieurs\n!!! activités 'option' qui n'ont pas la même valeur "
             "pour 'isOneShot'."},
        {"NoInformationForOperationClass(s)", [=] { NoInformationForOperationClass(op); },
         Banner14("NoInformationForOperationClass") + search + "d'opération 'op1" + noClass},
        {"NoInformationForOperationClass(s, name)", [=] { NoInformationForOperationClass(op, machine); },
         Banner14("NoInformationForOperationClass") + search + "d'opération 'op1" + noSymbol},
        {"NoInformationForOperatedObjectClass(s)", [=] { NoInformationForOperatedObjectClass(op); },
         Banner14("NoInformationForOperatedObjectClass") + search + "d'objet opéré 'op1" + noClass},
        {"NoInformationForOperatedObjectClass(s, name)", [=] { NoInformationForOperatedObjectClass(op, machine); },
         Banner14("NoInformationForOperatedObjectClass") + search + "d'objet opéré 'op1" + noSymbol},
        {"NoInformationForPerformerClass(s)", [=] { NoInformationForPerformerClass(op); },
         Banner14("NoInformationForPerformerClass") + search + "de performer 'op1" + noClass},
        {"NoInformationForPerformerClass(s, name)", [=] { NoInformationForPerformerClass(op, machine); },
         Banner14("NoInformationForPerformerClass") + search + "de performer 'op1" + noSymbol},
        {"NoInformationForOperationResourceClass(s)", [=] { NoInformationForOperationResourceClass(op); },
         Banner14("NoInformationForOperationResourceClass") + search + "de ressource d'opération 'op1" + noClass},
        {"NoInformationForOperationResourceClass(s, name)",
         [=] { NoInformationForOperationResourceClass(op, machine); },
         Banner14("NoInformationForOperationResourceClass") + search + "de ressource d'opération 'op1" + noSymbol},
        {"PreconditionOnState", [=] { PreconditionOnState(leaf, CLOSED, OPEN); },
         Banner14("PreconditionOnState") + "\n!!! Modification du descripteur STATE de l'activité " + L +
             " (leaf)  : la nouvelle valeur OPEN ne peut pas succéder à l'ancienne CLOSED."},
        {"PlanFailure(a, cause)", [=] { PlanFailure(leaf, const_cast<char*>("pas de ressource")); },
         Banner14("PlanFailure") + "\n!!! t:[12 13[ : échec du plan sur l'activité leaf (" + L +
             "),\n    cause : pas de ressource\n outer middle"},
        {"PlanFailure(a, origin, cause)", [=] { PlanFailure(leaf, middle, const_cast<char*>("délai dépassé")); },
         Banner14("PlanFailure") + "\n!!! t:[12 13[ : échec du plan sur l'activité leaf (" + L +
             "),\n    cause : délai dépassé (middle).\n outer middle"},
        // The clock's window held at the largest clock.
        {"PlanFailure at the largest clock",
         [=] {
             // At clock 12 the window is written [12 13[, its end being the clock plus one. At
             // 2147483647 that sum would overflow an int, so the end must stay equal to the start.
             // The call does not set the clock back, and the next case expects t = 12, so each
             // case relies on starting from the world's initial clock.
             pCurrentSim->Clock(Z_INTMAX);
             PlanFailure(leaf, const_cast<char*>("pas de ressource"));
         },
         Banner14("PlanFailure") + "\n!!! t:[2147483647 2147483647[ : échec du plan sur l'activité leaf (" + L +
             "),\n    cause : pas de ressource\n outer middle"},
        {"ReadyPlanNeverStarted",
         [=, &w] {
             // The list is built when the call runs, from w captured by reference. The report must
             // write its heading and its closing advice once, and between them one sentence per
             // plan in the order given: 'outer', then 'other'. That other is really an element of
             // middle does not matter, since the list alone decides what is named.
             Tableau<BasicEntity*> plans;
             plans.push_back(w.outer);
             plans.push_back(w.other);
             ReadyPlanNeverStarted(plans);
         },
         Banner14("ReadyPlanNeverStarted") +
             "\n!!! t = 12, fin de la simulation :\n!!! le plan 'outer' est prêt, mais aucun événement de mise à "
             "jour de la situation (updateSituationEvent) n'a été exécuté pour lui : il n'a jamais démarré.\n!!! le "
             "plan 'other' est prêt, mais aucun événement de mise à jour de la situation (updateSituationEvent) n'a "
             "été exécuté pour lui : il n'a jamais démarré.\n!!! Le cycle de décision démarre au premier "
             "updateSituationEvent : EVENT updateSituationEvent, CLOCK <horloge>, END dans le fichier de la couche, "
             "ou un UpdateSituationEvent que le programme du modèle met à l'agenda.\n"},
        {"TransferActivityAssignedWithNotTransferOperation",
         [=] { TransferActivityAssignedWithNotTransferOperation(leaf, 72); },
         Banner14("TransferActivityAssignedWithNotTransferOperation") +
             "\nL'activité de transfert leaf est dotée \nd'une spécification d'opération définie par une classe "
             "d'opération (72) \nqui n'est pas une opération de transfert.\n"},
        {"ChangingElementTabOfActivityWithinUpdatingStatusLoopOnElements",
         [=] { ChangingElementTabOfActivityWithinUpdatingStatusLoopOnElements(middle, oldElements); },
         Banner14("ChangingElementTabOfActivityWithinUpdatingStatusLoopOnElements") +
             "\n!!! En cours de révision de la situation des éléments de l'activité 'middle'\n    la liste de ces "
             "éléments a été réduite et son parcours interrompu.\n    Ancienne liste des éléments : \n    \tleaf "
             "other outer \n    Nouvelle liste des éléments : \n    \tleaf other "},
        {"BadEntityResourceClass", [=] { BadEntityResourceClass(op, 103, 102); },
         Banner14("BadEntityResourceClass") +
             "\n!!! Lors de l'initialisation de l'exécution de unitGranulatedOperation, un objet opéré est de la "
             "classe SINGLE_WORKER au lieu de la classe attendue SINGLE_TOOL"},
        {"BadProportionalityMode",
         [=] { BadProportionalityMode(op, PROPORTIONAL, const_cast<char*>("DevelopSpecification")); },
         Banner14("BadProportionalityMode") +
             "\n!!! Lors du développement d'une spécification de ressource pour l'opération "
             "unitGranulatedOperation,\n    on rencontre le mode de proportionalité 2 incompatible avec la "
             "fonction DevelopSpecification"},
        {"BadActivityClosingThreshold", [=] { BadActivityClosingThreshold(op, 0.75f); },
         Banner14("BadActivityClosingThreshold") +
             "\n!!! Tentative d'affectation d'un seuil de fermeture de valeur 0.75 pour une opération "
             "'unitGranulatedOperation' : cette valeur doit rester 1.0 pour les opérations QUANTITY et TIME."},
        {"NoStateTransitionProcedure", [=] { NoStateTransitionProcedure(op); },
         Banner14("NoStateTransitionProcedure") + "\n!!! On n'a pas doté la classe d'opérations "
                                                  "'unitGranulatedOperation'\n!!! d'une procédure de transition "
                                                  "d'état."},
        {"NoInformationForOperationQuantityDescId", [=] { NoInformationForOperationQuantityDescId(op); },
         Banner14("NoInformationForOperationQuantityDescId") +
             "\n!!! Recherche infructueuse du symbole de la classe du descripteur sur lequel\n    est basé la "
             "vitesse de l'opération op1.\n    Pas de valeur fournie à QuantityDescriptorId."},
        {"ResourceNotYetAttachedToARB", [=] { ResourceNotYetAttachedToARB(res); },
         Banner14("ResourceNotYetAttachedToARB") +
             "\n!!! On recherche le bloc activités-ressources auquel est attachée\n!!! la ressource 'tool1',\n!!! "
             "alors qu'on n'a pas réalisé cet attachement."},
        {"InstantiateHeterogeneousResourceNotAllowedInAllocation",
         [=] { InstantiateHeterogeneousResourceNotAllowedInAllocation(spec); },
         "\n!!!====== InstantiateHeterogeneousResourceNotAllowedInAllocation =======\n!!! La spécification "
         "entitySpec instancie des 'HETEROGENEOUS_LABOR_TEAM'.\n    Cela peut provoquer l'attachement interdit "
         "d'un composant à deux entités différentes\n    dans la procédure d'allocation de ressources.\n    "
         "Utiliser le mode RETURN_INSTANCES après avoir créé les instances nécessaires de cette ressource."},
        {"NullEntitySpecInOperationResourceSpec", [=] { NullEntitySpecInOperationResourceSpec(op); },
         Banner14("NullEntitySpecInOperationResourceSpec") +
             "\n!!! La spécification de ressources propres 'unitGranulatedOperation'\n    ne comporte pas de "
             "spécification d'ensemble d'entités (ES) : \n    Cause possible : le nom de la classe d'ES associé à "
             "la spécif. de ressources est erronné."},
        {"UnexpectedClassIdForInconsistencyCondition(activity)",
         [=] { UnexpectedClassIdForInconsistencyCondition(op, 81, const_cast<char*>("activity")); },
         Banner14("UnexpectedClassIdForInconsistencyCondition") +
             "\n!!! La condition d'inconsistance d'une allocation de ressources 'op1',\n!!! porte sur une classe "
             "d'entité non autorisée '81'.\n!!! Cette classe devrait être une descendante de PrimitiveActivity.\n"},
        {"UnexpectedClassIdForInconsistencyCondition(resource)",
         [=] { UnexpectedClassIdForInconsistencyCondition(op, 12, const_cast<char*>("resource")); },
         Banner14("UnexpectedClassIdForInconsistencyCondition") +
             "\n!!! La condition d'inconsistance d'une allocation de ressources 'op1',\n!!! porte sur une classe "
             "d'entité non autorisée '12'.\n!!! Cette classe devrait être une descendante de Resource."},
        {"UnexpectedClassIdForInconsistencyCondition(other)",
         [=] { UnexpectedClassIdForInconsistencyCondition(op, 12, const_cast<char*>("goal")); },
         Banner14("UnexpectedClassIdForInconsistencyCondition") +
             "\n!!! La condition d'inconsistance d'une allocation de ressources 'op1',\n!!! porte sur une classe "
             "d'entité non autorisée '12'.\n"},
        {"VoidARIC", [=] { VoidARIC(op); },
         Banner14("VoidARIC") + "\n!!! La contrainte 'op1' n'a pas de contraintes-élément."},
        {"NoOccurrenceCrossDomain", [=] { NoOccurrenceCrossDomain(op); },
         Banner14("NoOccurrenceCrossDomain") + "\n!!! La contrainte 'op1' n'a pas de domaine d'inconsistance.\n"},
        {"VoidOccurrenceCrossDomain", [=] { VoidOccurrenceCrossDomain(op, goal); },
         Banner14("VoidOccurrenceCrossDomain") +
             "\n!!! La contrainte 'op1'\n!!! a un domaine d'inconsistance ('goal1') vide."},
        {"BadCapacityId", [=] { BadCapacityId(res, 178, const_cast<char*>("Consume")); },
         Banner14("BadCapacityId") +
             "\n!!! L'opération 'Consume' sur la ressource tool1 échoue, parce que la capacité de descripteur "
             "'INT_CURRENT_LEVEL' n'est pas du bon type, ou bien n'est pas encore attribuée à la ressource."},
        {"IntegerStockLevelOutOfBounds", [=] { IntegerStockLevelOutOfBounds(res, 178, 0, 10, 11); },
         Banner14("IntegerStockLevelOutOfBounds") +
             "\n!!! Le niveau 'INT_CURRENT_LEVEL' sur le stock 'tool1'\n    ne peut passer à 11\n    (les valeurs "
             "autorisées sont dans [0 10])."},
        {"FloatStockLevelOutOfBounds", [=] { FloatStockLevelOutOfBounds(res, 170, 0.5f, 2.25f, -1.5f); },
         Banner14("FloatStockLevelOutOfBounds") +
             "\n!!! Le niveau 'FLOAT_CURRENT_LEVEL' sur le stock 'tool1'\n    ne peut passer à -1.5\n    (les "
             "valeurs autorisées sont dans [0.5 2.25])."},
        {"InexistantResourceCapacity(null)",
         [=] { InexistantResourceCapacity(nullptr, res, 178, const_cast<char*>("Reserve")); },
         Banner14("InexistantResourceCapacity") +
             "\n!!! Une capacité multiple n'a pas été trouvée sur la resource tool1\ndans la procédure 'Reserve'"},
        {"InexistantResourceCapacity", [=] { InexistantResourceCapacity(goal, res, 178, const_cast<char*>("Reserve")); },
         Banner14("InexistantResourceCapacity") +
             "\n!!! La capacité portant sur le descripteur de symbole 'INT_CURRENT_LEVEL'\nn'a pas été trouvée sur "
             "la resource tool1\ndans la procédure 'Reserve'"},
        {"NoGoalEvaluationByActivity", [=] { NoGoalEvaluationByActivity(goal); },
         Banner14("NoGoalEvaluationByActivity") +
             "\n!!! Pour le but 'goal1', \n!!! on n'a pas spécifié de fonction d'évaluation de l'atteinte \n!!! "
             "par la mise en oeuvre d'une activité primitive."},
        {"NoGoalEvaluationByActivityList", [=] { NoGoalEvaluationByActivityList(goal); },
         Banner14("NoGoalEvaluationByActivityList") +
             "\n!!! Pour le but 'goal1', \n!!! on n'a pas spécifié de fonction d'évaluation de l'atteinte \n!!! "
             "par la mise en oeuvre d'un jeu d'activités primitives."},
        {"WeightLatticeTooLarge", [] { WeightLatticeTooLarge(20, 1048575.0, 1090519040.0, 1073741824.0); },
         Banner14("WeightLatticeTooLarge") +
             "\n!!! Le treillis des poids des critères ne peut pas recevoir le critère n° 20 :\n!!! il compterait "
             "1048575 noeuds, soit environ 1040 Mo,\n!!! au-delà des 1024 Mo qu'un treillis peut occuper."},
        {"InvalidLowerBoundForPrediction", [=] { InvalidLowerBoundForPrediction(file, 0, 1); },
         Banner14("InvalidLowerBoundForPrediction") +
             "\n!!! La borne inférieure '0' est invalide pour une prédiction sur le fichier\n!!! "
             "'data/demand.txt'.\n!!! La plus petite borne admise est '1'."},
        {"InvalidUpperBoundForPrediction", [=] { InvalidUpperBoundForPrediction(file, 9, 5); },
         Banner14("InvalidUpperBoundForPrediction") +
             "\n!!! La borne supérieure '9' est invalide pour une prédiction sur le fichier\n!!! "
             "'data/demand.txt'.\n!!! La plus grande borne admise est '5'."},
        {"InvalidLowerBoundForMemory", [=] { InvalidLowerBoundForMemory(file, -4, -3); },
         Banner14("InvalidLowerBoundForMemory") +
             "\n!!! La borne inférieure '-4' est invalide pour une mémorisation sur le fichier\n!!! "
             "'data/demand.txt'.\n!!! La plus petite borne admise est '-3'."},
        {"InvalidUpperBoundForMemory", [=] { InvalidUpperBoundForMemory(file, 1, 0); },
         Banner14("InvalidUpperBoundForMemory") +
             "\n!!! La borne supérieure '1' est invalide pour une mémorisation sur le fichier\n!!! "
             "'data/demand.txt'.\n!!! La plus grande borne admise est '0'."},
        {"InvalidIndexForMemory", [=] { InvalidIndexForMemory(file, 7); },
         Banner14("InvalidIndexForMemory") +
             "\n!!! L'indice 7 est invalide pour une mémorisation sur le fichier\n!!! 'data/demand.txt'.\n!!! Cause "
             "possible : la table de mémorisation n'a pas été dimensionnée par SetMemoryScope."},
        {"InvalidIndexForPrediction", [=] { InvalidIndexForPrediction(file, 8); },
         Banner14("InvalidIndexForPrediction") +
             "\n!!! L'indice 8 est invalide pour une prédiction sur le fichier\n!!! 'data/demand.txt'.\n!!! Cause "
             "possible : la table de prédiction n'a pas été dimensionnée par SetPredictionScope."},
        {"NotEnoughRecordsForPredictionInBDFile", [=] { NotEnoughRecordsForPredictionInBDFile(file); },
         "\n!!!======== NotEnoughRecordsForPredictionInBDFile ========\n!!! Le fichier data/demand.txt'\n!!! ne "
         "comporte pas assez d'enregistrements pour la réalisation d'une prévision."},
    };
}

// A warning: its call, its switch and the bytes it writes when the switch is 1.
struct WarningReportCase {
    // The pointer is kept without a copy of the characters, so the name must be a string that
    // outlives the case; the table uses literals.
    const char* form;
    // Points at the global switch itself, so that a test can set it before the call and restore it
    // afterwards without knowing which of the layer's switches governs the warning.
    int* on;
    // Takes no argument: the objects are captured in it. Where a reporter is given a list, the
    // closure also shares ownership of that list.
    std::function<void()> report;
    // The whole text, heading included for those warnings that have one.
    std::string text;
};

// Builds the table of reports governed by a switch: gTraceResourceWarnings for those on the
// availability of a resource, gTraceActivityWarnings for the others. As with the fatal cases,
// building it reports nothing, the clock is expected at 12 and w must outlive the result. The
// switches are not touched here; setting them is left to the test that runs the cases.
inline std::vector<WarningReportCase> LayerWarningCases(LayerReportWorld& w)
{
    Entity* leaf = w.leaf;
    Entity* middle = w.middle;
    // Passed as an operation in some cases and as a specification in others, where the text writes
    // its name, 'op1'.
    Entity* op = w.op;
    Entity* res = w.res;
    Entity* obj1 = w.obj1;
    Entity* obj2 = w.obj2;
    Entity* outer = w.outer;
    // Two spellings of an address are needed. The warnings on a permanent operation and on an
    // interruption at the activity's end date write op through "%x", hence X; the one on an
    // interruption at the end of the simulation uses the form of Address, hence O.
    const std::string L = Address(leaf), O = Address(op), X = Hex32(op);
    // Ends after "Test : ", where each case adds the situation tested, the direction and the
    // origin, for example "OPEN    Direction : down    Origine : middle". The directions are given
    // by number: 0 is written "down", 1 "up" and 2 "this". IN_COURSE has no name in this report
    // and must come out as "?".
    const std::string loop1 = "\n!!! t= 12 Le mécanisme de mise à jour de la 'situation' des activités du plan \n "
                              "   revient sur la même question, au niveau de l'activité 'leaf'.\n    Test : ";
    // Follows the origin's name in the three loop cases, so it begins with a newline.
    const std::string loop2 = "\n    La spécification du plan est peut-être incohérente ou simplifiable.\n    Le "
                              "déroulement du plan peut ne pas correspondre à cette spécification.";
    // The reporters take the list by address, and the calls run after this function has returned.
    // Each lambda copies the shared pointer, so the list lives as long as some case that uses it.
    // The order of insertion is the order in the texts: "'outer' 'leaf' " and "(outer leaf )".
    auto roots = std::make_shared<Tableau<BasicEntity*>>();
    roots->push_back(outer);
    roots->push_back(leaf);
    // Shared in the same way as roots. The object without resourceEntity comes first and obj1
    // second; the expected list is "(tool1 )", so obj2 must add nothing and obj1 must appear as
    // the resource it refers to, not under its own name.
    auto objects = std::make_shared<Tableau<BasicEntity*>>();
    objects->push_back(obj2);
    objects->push_back(obj1);
    // A null activity selects the other wording of SpecAttachedToSeveralInstructions, which says
    // that the specification is attached to several activities instead of naming the one being
    // attached. The dates 40 and 50 in the interruption warnings come from the arguments and not
    // from the clock, which stands at 12.
    return {
        {"NotInUniqueRootPlan", &gTraceActivityWarnings, [=] { NotInUniqueRootPlan(leaf, roots.get()); },
         "\n!!! Les activités suivantes sont en position de plan :\n\t'outer' 'leaf' \nc'est-à-dire ne sont "
         "éléments d'aucune autre activité.\nSi ces plans correspondent au même ActivityResourcesBlock,\nles lier "
         "par un opérateur, ou n'en déclarer qu'un seul.\nAutre cause possible : App_InstallMetaClasses n'a pas "
         "été invoqué."},
        {"SpecAttachedToSeveralInstructions(spec, activity)", &gTraceActivityWarnings,
         [=] { SpecAttachedToSeveralInstructions(op, leaf, roots.get()); },
         "\n!!! ATTENTION : on attache la spécification 'op1' à l'activité :\n    leaf\n    alors qu'elle l'est "
         "déjà à la (ou les) activité(s) suivantes :\n    (outer leaf )\n!!! Possibilité d'effets indésirables si "
         "deux de ces activités sont \n    dans la situation 'ouverte' en même temps\n"},
        {"SpecAttachedToSeveralInstructions(spec, null)", &gTraceActivityWarnings,
         [=] { SpecAttachedToSeveralInstructions(op, nullptr, roots.get()); },
         "\n!!! ATTENTION : la spécification 'op1' est attachée à plusieurs activités :\n'    (outer leaf )\n!!! "
         "Possibilité d'effets indésirables si deux de ces activités sont \n    dans la situation 'ouverte' en "
         "même temps\n"},
        {"ActivityWithoutOperationSpec", &gTraceActivityWarnings, [=] { ActivityWithoutOperationSpec(leaf); },
         "\n!!! L'activité leaf (" + L + "), ne comporte pas de spécification d'opération."},
        {"UpdateStatusFailedInLoop(OPEN, down)", &gTraceActivityWarnings,
         [=] { UpdateStatusFailedInLoop(OPEN, leaf, static_cast<C_UpDown>(0), middle); },
         loop1 + "OPEN    Direction : down    Origine : middle" + loop2},
        {"UpdateStatusFailedInLoop(4, this)", &gTraceActivityWarnings,
         [=] { UpdateStatusFailedInLoop(IN_COURSE, leaf, static_cast<C_UpDown>(2), middle); },
         loop1 + "?    Direction : this    Origine : middle" + loop2},
        {"UpdateStatusFailedInLoop(WAITING, up)", &gTraceActivityWarnings,
         [=] { UpdateStatusFailedInLoop(WAITING, leaf, static_cast<C_UpDown>(1), leaf); },
         loop1 + "WAITING    Direction : up    Origine : leaf" + loop2},
        {"ActivityStillOpenAtSimulationEnd", &gTraceActivityWarnings,
         [=] { ActivityStillOpenAtSimulationEnd(leaf); },
         "\n!!! L'activité 'leaf' est encore ouverte en fin de simulation. !!!\n!!! Des entités éventuellement "
         "instanciées par le moteur de simulation lors\n!!! de l'allocation de ressources peuvent ne pas avoir été "
         "désallouées par\n!!! celui-ci. On recommande de gérer la fermeture par le code de l'application.\n"},
        {"NonElementTransferActivityFromNotCapacitatedResource", &gTraceActivityWarnings,
         [=] { NonElementTransferActivityFromNotCapacitatedResource(objects.get()); },
         "\n!!! Transfert à partir d'une source qui n'est pas une ressource à capacité : \n    cas non prévu d'un "
         "transfert qui ne porte pas sur les éléments.\n    L'opération est supposée pouvoir être faite et on ne "
         "vérifie pas \n    si la valeur du descripteur concerné est supérieure à la valeur requise.\n!!! Objets "
         "opérés : (tool1 )\n"},
        {"PermanentOperationWithMoreThanOneOperatedObject", &gTraceActivityWarnings,
         [=] { PermanentOperationWithMoreThanOneOperatedObject(op); },
         "\n!!! L'opération " + X + " (unitGranulatedOperation) est souhaitée permanente,\n    mais a été spécifiée "
                                    "comme portant sur plus d'un seul objet opéré.\n"},
        {"InterruptedAtActivityEndDate", &gTraceActivityWarnings, [=] { InterruptedAtActivityEndDate(40, op); },
         "\n!!! L'opération " + X + " (unitGranulatedOperation) a été interrompue à la date 40\net avant sa fin "
                                    "parce que la date de fin au plus tard de l'activité primitive a été atteinte.\n"},
        {"InterruptedAtSimulationEndDate", &gTraceActivityWarnings, [=] { InterruptedAtSimulationEndDate(50, op); },
         "\n!!! L'opération " + O + " (unitGranulatedOperation) a été interrompue à la date 50\net avant sa fin "
                                    "parce que la date de fin de la simulation a été atteinte."},
        {"CapacityCheckingOnDiscreteStateResource", &gTraceResourceWarnings,
         [=] { CapacityCheckingOnDiscreteStateResource(res); },
         Banner14("CapacityCheckingOnDiscreteStateResource") +
             "\n!!! On teste la disponibilité lié à la capacité d'une ressource'tool1',\n!!! alors que cette "
             "ressoure est 'à état discret'."},
        {"DiscreteStateCheckingOnCapacitatedResource", &gTraceResourceWarnings,
         [=] { DiscreteStateCheckingOnCapacitatedResource(res); },
         Banner14("DiscreteStateCheckingOnCapacitatedResource") +
             "\n!!! On teste la disponibilité lié à l'état discret d'une ressource'tool1',\n!!! alors que cette "
             "ressoure est 'à capacité'."},
        {"BadStatusForMobilizationImmobilization", &gTraceResourceWarnings,
         [=] { BadStatusForMobilizationImmobilization(res, const_cast<char*>("mobilisation")); },
         "\n!!! L'opération 'mobilisation' sur la ressource tool1 échoue, parce que la ressource est déjà dans "
         "l'état de disponibilité visé."},
    };
}

} // namespace zk_test

#endif
