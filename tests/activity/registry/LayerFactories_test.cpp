#include "activity/registry/LayerFactories.h"

#include <gtest/gtest.h>

TEST(LayerForwardingFactories, KnowNoNameOfTheirOwn)
{
    const char* names[] = {"entitySpec", "descValueSpec", "serialDataFile", "bufferizedDataFile", "event", ""};
    for (const char* n : names) {
        char* name = const_cast<char*>(n);
        EXPECT_EQ(C_NewEntitySpecFromString(name), nullptr) << n;
        EXPECT_EQ(C_NewDescValueSpecFromString(name), nullptr) << n;
        EXPECT_EQ(C_NewSerialDataFileFromString(name), nullptr) << n;
        EXPECT_EQ(C_SerialDataFileIdFromString(name), -9) << n;
    }
    for (int id : {-9, 0, 1, 6, 15})
        EXPECT_EQ(C_NewSerialDataFileFromId(id), nullptr) << id;
}
