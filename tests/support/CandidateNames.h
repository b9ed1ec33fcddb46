#ifndef ZK_TEST_CANDIDATE_NAMES_H
#define ZK_TEST_CANDIDATE_NAMES_H

// Candidate tables and allocated sets written as the instance names of
// their members, one list per table or set, so that a test compares a
// development with the expected alternatives in one line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/registry/BasicEntity.h"
#include "platform/Tableau.h"

namespace zk_test {

using CandidateNames = std::vector<std::vector<std::string>>;

// The names of the members of each table, in order; the tables are freed.
inline CandidateNames NamesOf(Tableau<Tableau<BasicEntity*>*>* tables)
{
    CandidateNames names;
    for (int i = 0; i < tables->size(); ++i) {
        names.emplace_back();
        for (int j = 0; j < (*tables)[i]->size(); ++j)
            names.back().push_back((*(*tables)[i])[j]->InstanceName());
    }
    depth_delete(tables);
    return names;
}

// The names of the elements of each allocated set (none for null), each set
// expected of class classId.
inline CandidateNames NamesOfSets(const Tableau<BasicEntity*>* sets, int classId)
{
    CandidateNames names;
    for (int i = 0; sets != nullptr && i < sets->size(); ++i) {
        EXPECT_EQ((*sets)[i]->ClassId(), classId);
        names.emplace_back();
        for (int j = 0; j < (*sets)[i]->GetNumberOfElements(); ++j)
            names.back().push_back((*sets)[i]->GetElement(j)->InstanceName());
    }
    return names;
}

} // namespace zk_test

#endif
