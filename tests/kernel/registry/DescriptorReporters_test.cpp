/*
 * Pins down the French texts that the kernel's descriptor error reporters write. A typical test
 * builds a descriptor or a value specification, calls one reporter inside ZK_EXPECT_FATAL, and
 * compares the output with ReportStart for that reporter followed by the message. Most reporters
 * are called directly, so these tests fix the wording, not the conditions under which the kernel
 * reaches it; the entity sub-domain tests go through AddSubDomain instead. The fixture supplies
 * the open descriptor world and one entity whose class, instance name or address appears in many
 * texts. Monitor warnings differ: they return to the caller, so their standard output is captured
 * and compared under several values of g_ZK_TraceWarnings.
 */
#include "kernel/registry/DescriptorReporters.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "support/Report.h"

namespace {

using zk_test::Address;

using zk_test::ReportStart;

// Names handed to the descriptors. As arrays with static storage they outlive every descriptor
// built here, so the tests hold whether a descriptor copies its name or keeps the pointer.
char gSpeed[] = "speed";
char gLevel[] = "level";

// The kernel's classes and name tables, a simulation and one entity with
// descriptors (named after its class), as every model program has them.
class DescriptorReportersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world has to be open before the entity is built, since the entity's class and its
        // name tables come from it.
        zk_test::OpenDescriptorWorld();
        entity = new DescriptedEntity();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the entity is destroyed while the world it was created in is still
        // open.
        delete entity;
        zk_test::CloseDescriptorWorld();
    }
    // Owned by the fixture: built in SetUp, deleted in TearDown. Tests pass it to reporters and
    // must not delete it.
    DescriptedEntity* entity = nullptr;
    // The instance name is read from the entity when the expected text is built, so no test
    // depends on which name the instance was given.
    std::string Name() const { return entity->InstanceName(); }
};

using DescriptorReportersDeathTest = DescriptorReportersTest;

} // namespace

// --- values outside their domain -----------------------------------------------

// Each value type, on a variable and on a constant: the report names the
// descriptor's kind and writes the value and the domain with the type's digits.
TEST_F(DescriptorReportersDeathTest, OutOfDomainOfEachTypeOnAVariableAndAConstant)
{
    // One row per value type and descriptor kind. The expected text stops before the closing line,
    // which the loop below appends for all rows.
    struct Case {
        const char* what;
        // Builds its own descriptor on the stack and reports on it, so no sub-domain set by one
        // row can reach another.
        std::function<void()> report;
        std::string text; // from the banner to the closing line
    };
    const Case cases[] = {
        {"int variable",
         [] {
             IntVariableDescriptor d(20, gLevel);
             // Two separate intervals, with 9 outside both. The report writes them in the order
             // they were added, each followed by a space, and keeps both bounds even when they are
             // equal: [7, 7].
             d.SetSubDomain(0, 5);
             d.AddSubDomain(7, 7);
             OutOfIntDomain(&d, 9);
         },
         ReportStart("OutOfIntDomain") + "\n!!! Affectation de valeur entière hors domaine, "
                                    "\n!!! pour le descripteur variable 'level'\n!!! valeur : 9"
                                    "\n!!! domaine : [0, 5] [7, 7] "},
        {"int constant",
         [] {
             // A constant takes the same report as a variable; the word 'constant' in place of
             // 'variable' and the single interval are what differ from the row above.
             IntConstantDescriptor d(20, gLevel);
             d.SetSubDomain(1, 3);
             OutOfIntDomain(&d, 4);
         },
         ReportStart("OutOfIntDomain") + "\n!!! Affectation de valeur entière hors domaine, "
                                    "\n!!! pour le descripteur constant 'level'\n!!! valeur : 4"
                                    "\n!!! domaine : [1, 3] "},
        {"float variable",
         [] {
             FloatVariableDescriptor d(20, gSpeed);
             // The bounds are written with six significant digits, so 2/3 reads 0.666667. The
             // value gets more: 0.1f reads 0.1000000015, which shows the float's own rounding
             // instead of hiding it behind 0.1.
             d.SetSubDomain(0.125f, 2.0f / 3.0f);
             OutOfFloatDomain(&d, 0.1f);
         },
         ReportStart("OutOfFloatDomain") + "\n!!! Affectation de valeur flottante hors domaine, "
                                      "\n!!! pour le descripteur variable 'speed'\n!!! valeur : 0.1000000015"
                                      "\n!!! domaine : [0.125, 0.666667] "},
        {"float constant",
         [] {
             FloatConstantDescriptor d(20, gSpeed);
             // Whole floats are written without a decimal point or trailing zeros: 3, and [0, 1].
             d.SetSubDomain(0.0f, 1.0f);
             OutOfFloatDomain(&d, 3.0f);
         },
         ReportStart("OutOfFloatDomain") + "\n!!! Affectation de valeur flottante hors domaine, "
                                      "\n!!! pour le descripteur constant 'speed'\n!!! valeur : 3"
                                      "\n!!! domaine : [0, 1] "},
        {"double variable",
         [] {
             DoubleVariableDescriptor d(20, gSpeed);
             // The bounds go to exponent form, 1e-07 and 1e+07. The value has more digits than the
             // bounds get: at six digits 12345678.9 would read 1.23457e+07, and the reader could
             // not see by how much it missed.
             d.SetSubDomain(1e-7, 1e7);
             OutOfDoubleDomain(&d, 12345678.9);
         },
         ReportStart("OutOfDoubleDomain") + "\n!!! Affectation de valeur 'double' hors domaine, "
                                       "\n!!! pour le descripteur variable 'speed'\n!!! valeur : 12345678.9"
                                       "\n!!! domaine : [1e-07, 1e+07] "},
        {"double constant without domain",
         [] {
             // No SetSubDomain call, so the report has no interval to list: the text ends right
             // after 'domaine : ' and the closing line follows.
             DoubleConstantDescriptor d(20, gSpeed);
             OutOfDoubleDomain(&d, -0.5);
         },
         ReportStart("OutOfDoubleDomain") + "\n!!! Affectation de valeur 'double' hors domaine, "
                                       "\n!!! pour le descripteur constant 'speed'\n!!! valeur : -0.5"
                                       "\n!!! domaine : "},
    };
    // The trace carries the row's label into a failure message, since all rows fail on the same
    // source line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the closing line appended, the expected text is continuous from the banner to the
        // end of the report, so an extra word after the domain would be noticed.
        ZK_EXPECT_FATAL(c.report(), c.text + "\n!!!============================\n");
    }
}

// The argument types choose the overload: two ints, two floats, then two doubles. In each pair the
// lower bound is the greater one, which is the situation the report describes.
TEST_F(DescriptorReportersDeathTest, BadIntervalBoundsOfEachType)
{
    // Checked from the banner into the closing line, so nothing may stand between the upper bound
    // and the end of the report. The two calls below check just the line with the bounds.
    ZK_EXPECT_FATAL(BadIntervalBounds(3, -2), ReportStart("BadIntervalBounds") +
                                                  "\n!!! Bornes d'intervalles incorrectes  : inf = "
                                                  "3 sup = -2\n!!!=====");
    // Bounds are written with six significant digits, as in the domain reports: 1/3 gives
    // 0.333333, and in the next call 1e10 gives 1e+10.
    ZK_EXPECT_FATAL_REPORT(BadIntervalBounds(2.5f, 1.0f / 3.0f), "BadIntervalBounds", "inf = 2.5 sup = 0.333333");
    ZK_EXPECT_FATAL_REPORT(BadIntervalBounds(1e10, 1.5), "BadIntervalBounds", "inf = 1e+10 sup = 1.5");
}

TEST_F(DescriptorReportersDeathTest, EmptyValueDomainNamesTheSpecification)
{
    // The IN operator with no value added leaves nothing to draw from. A specification has no name
    // of its own, so the report identifies it by address and by its descriptor class, 13, written
    // as a symbol.
    DescIntValueSpec s(13, IN);
    ZK_EXPECT_FATAL(EmptyValueDomain(&s),
                    ReportStart("EmptyValueDomain") + "\n!!! Tirage d'une valeur (opérateur IN) dans la "
                                                 "spécification de domaine de valeurs " +
                        Address(&s) +
                        "\n    du descripteur ANONYMOUS_INT_ATTRIBUTE,\n    alors que ce domaine "
                        "n'admet aucune valeur.");
}

// --- descriptors and their types -----------------------------------------------

TEST_F(DescriptorReportersDeathTest, InexistantVariableDescriptorListsFourCauses)
{
    // The descriptor class is passed as a number and reported by symbol: 5 reads
    // ENTITY_ID_ATTRIBUTE. The entity is given by instance name and class name.
    ZK_EXPECT_FATAL(
        InexistantVariableDescriptor(entity, 5),
        ReportStart("InexistantVariableDescriptor") +
            "\n!!! Tentative d'accès à un descripteur variable de classe ENTITY_ID_ATTRIBUTE\n    "
            "sur l'entité '" +
            Name() +
            "' de classe 'descriptedEntity'.\n    Un tel descripteur n'existe pas pour cette "
            "classe.\nCauses possibles : descripteur non attaché à l'entité.\n                 : "
            "descripteur avec moniteur, mais déclaré constant.\n                 : descripteur "
            "constant traité comme variable et vice versa.\n                 : le numéro "
            "(symbole) n'est pas celui d'une classe de descripteurs.\n!!!=====");
}

TEST_F(DescriptorReportersDeathTest, InexistantConstantDescriptorListsThreeCauses)
{
    // Close to the variable form but not the same text: the cause about a monitor on a descriptor
    // declared constant is absent, and an empty line comes before the list of causes. Keep the two
    // apart when changing the wording.
    ZK_EXPECT_FATAL(
        InexistantConstantDescriptor(entity, 3),
        ReportStart("InexistantConstantDescriptor") +
            "\n!!! Tentative d'accès à un descripteur constant de classe "
            "DESCRIPTOR_ID_ATTRIBUTE\n    sur l'entité '" +
            Name() +
            "' de classe 'descriptedEntity'.\n    Un tel descripteur n'existe pas pour cette "
            "classe.\n\nCauses possibles : descripteur non attaché à l'entité.\n                 : "
            "descripteur constant traité comme variable et vice versa.\n                 : le "
            "numéro (symbole) n'est pas celui d'une classe de descripteurs.\n!!!=====");
}

TEST_F(DescriptorReportersDeathTest, InexistantDescriptorByName)
{
    // With a class name given, the report quotes that name and the id -9 does not show. The
    // entity's class is written here as the symbol ZK_DESCRIPTED_ENTITY, not as 'descriptedEntity'
    // as in the two tests above.
    ZK_EXPECT_FATAL(InexistantDescriptor(entity, -9, "colour"),
                    ReportStart("InexistantDescriptor") +
                        "\n!!! Tentative d'accès à un descripteur de nom de classe : 'colour'\n    "
                        "sur l'entité '" +
                        Name() +
                        "' de classe ZK_DESCRIPTED_ENTITY.\n    Un tel descripteur n'existe pas "
                        "pour cette classe.\n\nCauses possibles : la spécification d'héritage est "
                        "incorrecte.\n                   l'accesseur (Set/Get) ne respecte pas le "
                        "type de valeur.");
}

TEST_F(DescriptorReportersDeathTest, InexistantDescriptorByIdNamedOrNumbered)
{
    // Here the descriptor class is written from its id. 14 is known to the name tables and comes
    // out as a symbol.
    ZK_EXPECT_FATAL_REPORT(InexistantDescriptor(entity, 14, ""), "InexistantDescriptor",
        "\n!!! Tentative d'accès à un descripteur de classe : ANONYMOUS_FLOAT_ATTRIBUTE\n"
        "    sur l'entité '" +
        Name() + "' de classe ZK_DESCRIPTED_ENTITY.");
    // 18 comes out as the bare number, so an id without a symbol still gives a readable report.
    ZK_EXPECT_FATAL_REPORT(InexistantDescriptor(entity, 18, ""), "InexistantDescriptor",
                    "\n!!! Tentative d'accès à un descripteur de classe : 18\n    sur l'entité '");
}

TEST_F(DescriptorReportersDeathTest, BadDescriptorValueType)
{
    // The entity is written as class name and address, not by instance name. The attempted
    // operation is quoted just as the caller passed it.
    ZK_EXPECT_FATAL(BadDescriptorValueType(entity, "speed", "set int value"),
                    ReportStart("BadDescriptorValueType") +
                        "\n!!! Erreur de type : opération  'set int value'\n    sur le descripteur "
                        "'speed\" de l'entité descriptedEntity:" +
                        Address(entity) + "\n\n!!!=====");
}

TEST_F(DescriptorReportersDeathTest, BadDescriptorTypeWhenAdd)
{
    // The descriptor is not added to the entity; the reporter receives both and writes each one as
    // a name followed by its address.
    IntVariableDescriptor d(20, gLevel);
    ZK_EXPECT_FATAL(BadDescriptorTypeWhenAdd(entity, &d),
                    ReportStart("BadDescriptorTypeWhenAdd") +
                        "\n!!! Erreur de type : addition aux descripteurs (constants ou variables) "
                        "de descriptedEntity:" +
                        Address(entity) +
                        "\n    d'un descripteur de type incorrect (resp. variable ou constant) : "
                        "level:" +
                        Address(&d));
}

TEST_F(DescriptorReportersDeathTest, DefaultValueNotSupported)
{
    // Both enumerations are written in words: descriptor class 8 as ANONYMOUS_INT_TAB_ATTRIBUTE
    // and the value type as INTDOMAIN.
    ZK_EXPECT_FATAL(DefaultValueNotSupported(entity, 8, INTDOMAIN),
                    ReportStart("DefaultValueNotSupported") + "\n!!! Sur l'entité '" + Name() +
                        ",\n    tentative d'accès à la valeur par défaut du descripteur de classe "
                        "ANONYMOUS_INT_TAB_ATTRIBUTE,\n    dont le type (INTDOMAIN) ne supporte pas "
                        "de valeur par défaut.\n\n!!!=====");
}

TEST_F(DescriptorReportersDeathTest, MisuseValueClassId)
{
    // No value class has been defined on this descriptor. The reporter is called directly, so the
    // message speaks of an earlier definition that the test does not need to make.
    IntConstantDescriptor d(20, gLevel);
    ZK_EXPECT_FATAL(MisuseValueClassId(&d, 9),
                    ReportStart("MisuseValueClassId") +
                        "\n!!! Définition par ValueClassId(9) de la classe des valeurs du "
                        "descripteur 'level',\n    alors qu'on en a déjà défini une. Utiliser dans "
                        "ce cas AddValueClassId.");
}

TEST_F(DescriptorReportersDeathTest, MisuseAddValueClassId)
{
    IntConstantDescriptor d(20, gLevel);
    // Counterpart of the report above, for the call that widens the permitted classes. The class
    // id 9 is written as a number in both.
    ZK_EXPECT_FATAL(MisuseAddValueClassId(&d, 9),
                    ReportStart("MisuseAddValueClassId") +
                        "\n!!! Ajout par AddValueClassId(9) d'une classe de valeurs pour le "
                        "descripteur 'level',\n    alors que cette classe ne possède pas d'ancêtre "
                        "commun (hormis ZK_ENTITY)\n    avec toutes les classes déjà autorisées.\n "
                        "   Si ZK_ENTITY est la seule classe commune, l'installer seule avec "
                        "ValueClassId(ZK_ENTITY).");
}

TEST_F(DescriptorReportersDeathTest, UnAuthorizedAssignmentBetweenOwnedDescriptors)
{
    // Allocated with new because they are handed to the entity just below; the test does not
    // delete them afterwards.
    IntConstantDescriptor* a = new IntConstantDescriptor(20, gLevel);
    IntConstantDescriptor* b = new IntConstantDescriptor(21, gSpeed);
    entity->AddConstantDescriptor(a);
    entity->AddConstantDescriptor(b);
    // Both descriptors belong to an entity, so the report can add a line that locates them, in the
    // form entity address, colon, descriptor name. The test with free descriptors shows the text
    // without it.
    ZK_EXPECT_FATAL(UnAuthorizedAssignment(a, b),
                    ReportStart("UnAuthorizedAssignment") +
                        "\n!!! Opération interdite d'assignation directe entre descripteurs.\n    " +
                        Address(entity) + ":level =  " + Address(entity) +
                        ":speed\n--> Utiliser les fonctions de type SetValue(value) et "
                        "Get..Value().");
}

TEST_F(DescriptorReportersDeathTest, UnAuthorizedAssignmentBetweenFreeDescriptors)
{
    // Neither descriptor is attached to an entity. The locating line is left out as a whole, and
    // the advice follows the first sentence directly.
    IntConstantDescriptor a(20, gLevel);
    IntConstantDescriptor b(21, gSpeed);
    ZK_EXPECT_FATAL_REPORT(UnAuthorizedAssignment(&a, &b), "UnAuthorizedAssignment",
        "\n!!! Opération interdite d'assignation directe entre descripteurs.\n--> "
        "Utiliser les fonctions de type SetValue(value) et Get..Value().\n!!!=====");
}

TEST_F(DescriptorReportersDeathTest, BadRelationalOperator)
{
    // The cast makes an operator value that the enumeration gives no name to, so the report writes
    // the number 5. The descriptor class still gets its symbol: 16 reads
    // ANONYMOUS_STRING_ATTRIBUTE.
    ZK_EXPECT_FATAL(BadRelationalOperator(16, RelationalOperator(5)),
                    ReportStart("BadRelationalOperator") +
                        "\n!!! Tentative de construction d'une spécification de domaine de valeurs "
                        "pour le descripteur de symbole ANONYMOUS_STRING_ATTRIBUTE\n    avec un "
                        "opérateur relationel (5) inconnu.");
}

TEST_F(DescriptorReportersDeathTest, UnAuthorizedEntitySubDomainOfAnEntity)
{
    // Built from a class id, so this specification holds classes. Adding an entity pointer to it
    // mixes the two kinds, and AddSubDomain itself raises the report.
    DescEntityValueSpec s(17, IN, 2);
    // The cast gives the argument the type BasicEntity*, the same one the next test uses to build
    // a specification of entities.
    ZK_EXPECT_FATAL(s.AddSubDomain(static_cast<BasicEntity*>(entity)),
                    ReportStart("UnAuthorizedEntitySubDomain") +
                        "\n!!! Tentative d'ajout d'un élement 'pointeur sur une entité' (" + Name() +
                        ")\n    à la spécification de domaine de valeurs " + Address(&s) +
                        "\n    alors que cet élément devrait être un symbole de classe.");
}

TEST_F(DescriptorReportersDeathTest, UnAuthorizedEntitySubDomainOfAClass)
{
    // The reverse case: built from an entity pointer, the specification holds entities, and a
    // class id is what gets refused.
    DescEntityValueSpec s(17, IN, static_cast<BasicEntity*>(entity));
    // Class 2 has a name, so the report writes ZK_ENTITY.
    ZK_EXPECT_FATAL(s.AddSubDomain(2),
                    ReportStart("UnAuthorizedEntitySubDomain") +
                        "\n!!! Tentative d'ajout d'un élement 'classe d'entités' (ZK_ENTITY)\n    à "
                        "la spécification de domaine de valeurs " +
                        Address(&s) +
                        "\n    alors que cet élément devrait être un pointeur sur une entité.");
    // Class 40 is written as a number. This form of the message also runs on without the line
    // breaks of the named form, so the two have to be kept up separately.
    ZK_EXPECT_FATAL_REPORT(s.AddSubDomain(40), "UnAuthorizedEntitySubDomain",
        "\n!!! Tentative d'ajout d'un élement 'classe d'entités' (40) à la "
        "spécification de domaine de valeurs " +
        Address(&s) +
        " alors que cet élément devrait être un pointeur sur une entité.");
}

// --- monitors --------------------------------------------------------------------

TEST_F(DescriptorReportersDeathTest, DoNotHaveMonitorAttachedOfADescriptor)
{
    IntVariableDescriptor d(20, gLevel);
    // The reporter is overloaded on a descriptor and on an entity. The cast states that the
    // descriptor form is meant, which speaks of the monitor on a value.
    ZK_EXPECT_FATAL(DoNotHaveMonitorAttached(static_cast<VariableDescriptor const*>(&d)),
                    ReportStart("DoNotHaveMonitorAttached") +
                        "\n!!! Tentative d'accès au moniteur sur la la valeur de 'level',\n    "
                        "alors qu'on n'en a pas attaché.");
}

TEST_F(DescriptorReportersDeathTest, DoNotHaveMonitorAttachedOfAStructure)
{
    // The entity overload: the same complaint, about the monitor on the structure, with the
    // instance name in place of the descriptor's.
    ZK_EXPECT_FATAL(DoNotHaveMonitorAttached(static_cast<BasicEntity const*>(entity)),
                    ReportStart("DoNotHaveMonitorAttached") +
                        "\n!!! Tentative d'accès au moniteur sur la structure de '" + Name() +
                        "',\n    alors qu'on n'en a pas attaché.");
}

TEST_F(DescriptorReportersDeathTest, AttachmentFailed)
{
    IntVariableDescriptor d(20, gLevel);
    // The entity is passed along for its class name; the descriptor itself has not been added to
    // it.
    ZK_EXPECT_FATAL(AttachmentFailed(&d, entity),
                    ReportStart("AttachmentFailed") +
                        "\n!!! Tentative d'attachement d'un moniteur non alloué. \n!!! (au "
                        "descripteur 'level' d'une entité de classe 'descriptedEntity')\n!!! "
                        "Réaliser cette allocation au début du programme, par un appel\n!!! à une "
                        "fonction telle que DefineUserMonitors (voir le manuel ZORVA).");
}

TEST_F(DescriptorReportersDeathTest, DirectAttachmentFailed)
{
    IntVariableDescriptor d(20, gLevel);
    // The form without an entity: the text says the monitor goes directly on the descriptor and
    // names no class.
    ZK_EXPECT_FATAL(DirectAttachmentFailed(&d),
                    ReportStart("DirectAttachmentFailed") +
                        "\n!!! Tentative d'attachement d'un moniteur non alloué. \n!!! (directement "
                        "au descripteur 'level') \n!!! Réaliser cette allocation au début du "
                        "programme, par un appel\n!!! à une fonction telle que DefineUserMonitors "
                        "(voir le manuel ZORVA).");
}

TEST_F(DescriptorReportersDeathTest, AttachmentTypeError)
{
    IntVariableDescriptor d(20, gLevel);
    // The third argument is the expected type as text, and the report quotes it as it stands.
    ZK_EXPECT_FATAL(AttachmentTypeError(&d, entity, "int"),
                    ReportStart("AttachmentTypeError") +
                        "\n!!! Sur le descripteur 'level' d'une entité de classe "
                        "'descriptedEntity',\n!!! on tente d'attacher un moniteur d'un type "
                        "différent de 'int'.");
}

TEST_F(DescriptorReportersDeathTest, StructAttachmentFailed)
{
    // A structure monitor belongs to the entity as a whole, so no descriptor is named, just the
    // entity's class.
    ZK_EXPECT_FATAL(StructAttachmentFailed(entity),
                    ReportStart("StructAttachmentFailed") +
                        "\n!!! Tentative d'attachement d'un moniteur non alloué.  \n!!! (à la "
                        "structure d'une entité de classe 'descriptedEntity)\n!!! Réaliser cette "
                        "allocation au début du programme, par un appel\n!!! à une fonction telle "
                        "que DefineUserMonitors (voir le manuel ZORVA)\n!!!=====");
}

TEST_F(DescriptorReportersTest, MonitorWarningsPrintOnlyUnderWarn)
{
    // These reporters warn and return, so the test belongs to the plain suite and can call them
    // several times in one process.
    IntConstantDescriptor d(20, gLevel);
    // Nothing has raised the warning level yet, and both warnings stay silent.
    EXPECT_EQ(zk_test::CaptureStdout([&] { MonitorNotSupportedForEraseEntityTabDescriptor(&d); }), "");
    EXPECT_EQ(zk_test::CaptureStdout(
                  [&] { MonitorNotSupportedForEraseDescValueSpecTabDescriptor(&d); }),
              "");
    g_ZK_TraceWarnings = 1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { MonitorNotSupportedForEraseEntityTabDescriptor(&d); }),
              "\n!!! Il n'est pas possible d'attacher un moniteur au descripteur 'level' de type "
              "'tableau d'entités'\nlorsque la simulation amène à effacer (par ClearValues) le "
              "tableau de valeurs.");
    EXPECT_EQ(zk_test::CaptureStdout(
                  [&] { MonitorNotSupportedForEraseDescValueSpecTabDescriptor(&d); }),
              "\n!!! Il n'est pas possible d'attacher un moniteur au descripteur 'level' de type "
              "'tableau de DescValueSpec'\nlorsque la simulation amène à effacer (par "
              "ClearValues) le tableau de valeurs.");
    // Level 2 is silent again. The warnings print at 1 in particular, not at any non-zero level.
    g_ZK_TraceWarnings = 2;
    EXPECT_EQ(zk_test::CaptureStdout([&] { MonitorNotSupportedForEraseEntityTabDescriptor(&d); }), "");
    // The level is a global seen by later tests, so it goes back to 0. The checks above are EXPECT
    // ones, which do not stop the test, so this line is reached even after a mismatch.
    g_ZK_TraceWarnings = 0;
}

// The report's accented letters are single ISO-8859-1 bytes, written out here
// as escapes so that the check does not depend on how this file is compiled.
TEST_F(DescriptorReportersDeathTest, TextsAreLatin1Bytes)
{
    IntVariableDescriptor d(20, gLevel);
    d.SetSubDomain(0, 5);
    // A hexadecimal escape takes in as many hex digits as follow it. Here the next letter is 'r',
    // which is not one, so the escape ends at E8; before a letter from a to f the string would
    // have to be split.
    ZK_EXPECT_FATAL(OutOfIntDomain(&d, 9),
                    ReportStart("OutOfIntDomain") + "\n!!! Affectation de valeur enti\xE8re hors domaine, ");
}
