/*
 * Checks the wording of two fatal table reports, in which the first argument reappears as the
 * container's error code.
 */
#include "platform/Tableau.h"

#include "support/Report.h"

TEST(TableauReportersDeathTest, InteractiveBuildClosesWithError)
{
    Tableau<int> t;
    ZK_EXPECT_FATAL_REPORT(TabIndexOutOfRange(1, "MetaClass::GetInstance", t, 3, true), "TabIndexOutOfRange",
                    "\n!!! Dans 'MetaClass::GetInstance', accès à l'indice 3 d'un tableau de 0 élément(s) (");
    // The same report as above, matched here on its closing text.
    ZK_EXPECT_FATAL_REPORT(TabIndexOutOfRange(1, "f",
        t, 3, true), "TabIndexOutOfRange", "Code d'erreur du conteneur : 1ERROR \n");
    ZK_EXPECT_FATAL_REPORT(VoidArray(2, "g", t, true), "VoidArray", "Code d'erreur du conteneur : 2ERROR \n");
}
