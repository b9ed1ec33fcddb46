// The class description files, written from one prototype per class and
// compared with golden files (tests/kernel/registry/golden/cls_*.txt).
//
// Classes above the kernel's (parent in parentheses):
//   7 activity (2): constant 18 "duration", method 61 "progress"
//   8 subActivity (7): carries 18 too, adds variable 19 "owner"
//   9 machine (2): variable 19 "owner" too, private constant 20 "secret"
//  10 abstract (2): not user instantiable

#include "kernel/registry/ClassDescriptionFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "support/Report.h"

using namespace zk_test;

// A text file in memory: what the writer wrote once it is closed.
class MemoryFile {
public:
    MemoryFile() : mFile(open_memstream(&mText, &mSize)) {}
    ~MemoryFile()
    {
        // The stream may still move or grow its buffer, so it has to be closed before the buffer
        // is freed. The buffer belongs to the caller of open_memstream, and fclose leaves it
        // allocated.
        Close();
        std::free(mText);
    }
    FILE* Stream() const { return mFile; }
    std::string Text()
    {
        // Closing brings mText and mSize up to date, so nothing more can be written after the
        // first call. A second call finds mFile null, skips the close and returns the same text.
        Close();
        return std::string(mText, mSize);
    }

private:
    void Close()
    {
        if (mFile != nullptr)
            std::fclose(mFile);
        mFile = nullptr;
    }
    // Members are initialised in declaration order, so these two must stand before mFile. With
    // mFile first, their null and zero would be stored after open_memstream had already received
    // their addresses.
    char* mText = nullptr;
    size_t mSize = 0;
    FILE* mFile;
};

// Fixture that installs the kernel classes plus four of its own and gives the writer one owners
// row per id. Prototypes are not made in SetUp, so a test can also run the writer on classes
// without instances.
class ClassFiles : public ::testing::Test {
protected:
    enum : int { ACTIVITY = 7, SUB_ACTIVITY = 8, MACHINE = 9, ABSTRACT = 10 };
    enum : int { DURATION = 18, OWNER = 19, SECRET = 20, PROGRESS = 61 };

    void SetUp() override
    {
        Z_InstallMetaClasses();
        // Names are appended in the order of the ids 7 to 10, the kernel classes having been
        // installed first. A name added out of order would end up under the wrong id.
        for (const char* name : {"ACTIVITY", "SUB_ACTIVITY", "MACHINE", "ABSTRACT"})
            ClassIdToCharTab.push_back(name);
        for (const char* name : {"DURATION", "OWNER", "SECRET"})
            DescIdToCharTab.push_back(name);
        MethodIdToCharTab.push_back("PROGRESS");
        CreateMetaClass(ACTIVITY, "activity")->SetParentClassId(2);
        CreateMetaClass(SUB_ACTIVITY, "subActivity")->SetParentClassId(ACTIVITY);
        CreateMetaClass(MACHINE, "machine")->SetParentClassId(2);
        CreateMetaClass(ABSTRACT, "abstract", 0)->SetParentClassId(2);
        // Comes after the last SetParentClassId, since the hierarchy is built from those parent
        // links.
        SetHierarchy();
        pCurrentSim = new Simulation();
        // The index is the descriptor id, so ids 0 to 20 need 21 rows. They start empty and
        // WriteToCls fills them; a missing row ends the run, as AnIdBeyondTheOwnersTable shows.
        for (int i = 0; i <= SECRET; ++i)
            mDescriptorOwners.push_back(new Tableau<int>());
        for (int i = 0; i <= PROGRESS; ++i)
            mMethodOwners.push_back(new Tableau<int>());
    }
    void TearDown() override
    {
        // A test that never called MakePrototypes leaves these null, and deleting a null pointer
        // does nothing.
        for (Entity* e : {mActivity, mSub, mMachine})
            delete e;
        // The table holds plain pointers, so the rows made in SetUp are deleted one by one.
        for (int i = 0; i < mDescriptorOwners.size(); ++i)
            delete mDescriptorOwners[i];
        for (int i = 0; i < mMethodOwners.size(); ++i)
            delete mMethodOwners[i];
    }

    // An entity registered along its class chain, highest class first.
    static Entity* Member(std::initializer_list<int> chain)
    {
        Entity* e = new Entity();
        for (int c : chain) {
            // AddInstanceToClass takes no class and works on the current one, hence the pair of
            // calls per step. For {7, 8} the entity is registered in 7, then in 8, and stays a
            // subActivity.
            e->SetMetaClass(c);
            e->AddInstanceToClass();
        }
        return e;
    }
    // Gives the instantiable classes 7, 8 and 9 a prototype each, carrying the items the writer is
    // to describe. ABSTRACT gets none, which the writer accepts because it is not instantiable.
    void MakePrototypes()
    {
        mActivity = Member({ACTIVITY});
        mActivity->AddConstantDescriptor(new IntConstantDescriptor(DURATION, const_cast<char*>("duration")));
        IntEntityMethod* progress = new IntEntityMethod(PROGRESS, "progress");
        progress->ClassShortComment("share done");
        mActivity->AddMethod(progress);
        mSub = Member({ACTIVITY, SUB_ACTIVITY});
        // The child repeats the constant of its parent, so that the test can check that row 18
        // names class 7 alone and not 8 as well.
        mSub->AddConstantDescriptor(new IntConstantDescriptor(DURATION, const_cast<char*>("duration")));
        mSub->AddVariableDescriptor(new EntityVariableDescriptor(OWNER, "owner"));
        mMachine = Member({MACHINE});
        mMachine->AddVariableDescriptor(new EntityVariableDescriptor(OWNER, "owner"));
        // The second argument, 1, makes the constant private, which keeps row 20 empty.
        mMachine->AddConstantDescriptor(new IntConstantDescriptor(SECRET, const_cast<char*>("secret")), 1);
    }
    static std::string Golden(const char* name) { return ReadFile(TestPath(std::string("kernel/registry/golden/") + name)); }
    // Copies one owners row into a vector, so that it can be compared with a literal list in a
    // single expectation.
    static std::vector<int> Row(Tableau<Tableau<int>*>& owners, int id)
    {
        std::vector<int> row;
        for (int i = 0; i < owners[id]->size(); ++i)
            row.push_back((*owners[id])[i]);
        return row;
    }

    Tableau<Tableau<int>*> mDescriptorOwners;
    Tableau<Tableau<int>*> mMethodOwners;
    Entity* mActivity = nullptr;
    Entity* mSub = nullptr;
    Entity* mMachine = nullptr;
};

TEST_F(ClassFiles, FilesMatchTheGoldens)
{
    MakePrototypes();
    MemoryFile classes, descriptors, methods;
    std::string out = CaptureStdout([&] {
        WriteToCls(classes.Stream(), descriptors.Stream(), methods.Stream(), mDescriptorOwners, mMethodOwners);
    });
    // Text closes the stream, so the three comparisons can only come after WriteToCls has
    // returned.
    EXPECT_EQ(classes.Text(), Golden("cls_classes.txt"));
    EXPECT_EQ(descriptors.Text(), Golden("cls_descriptors.txt"));
    EXPECT_EQ(methods.Text(), Golden("cls_methods.txt"));

    // One line per class on standard output, the non-instantiable one
    // included.
    std::string lines;
    // The comparison below is exact, so it also checks that nothing is printed for the ids 3 to 6.
    for (int c : std::initializer_list<int>{0, 1, 2, ACTIVITY, SUB_ACTIVITY, MACHINE, ABSTRACT}) {
        char line[128];
        // The meta class address changes between runs, so the expected line is built here instead
        // of being read from a golden file.
        std::snprintf(line, sizeof line, "\nMC : %x ('%s') instantiable = %d", Low32(GetMetaClass(c)),
                      GetClassName(c), c == ABSTRACT ? 0 : 1);
        lines += line;
    }
    EXPECT_EQ(out, lines);

    // Each row lists the classes that declare the item.
    EXPECT_EQ(Row(mDescriptorOwners, DURATION), (std::vector<int>{ACTIVITY}));
    // Classes 8 and 9 lie on different branches, and neither inherits the variable from the other,
    // so both are listed, in id order.
    EXPECT_EQ(Row(mDescriptorOwners, OWNER), (std::vector<int>{SUB_ACTIVITY, MACHINE}));
    EXPECT_EQ(Row(mDescriptorOwners, SECRET), (std::vector<int>{}));
    EXPECT_EQ(Row(mDescriptorOwners, 2), (std::vector<int>{1}));
    EXPECT_EQ(Row(mMethodOwners, PROGRESS), (std::vector<int>{ACTIVITY}));
}

TEST_F(ClassFiles, KernelPrototypesStayAlive)
{
    // The counts are taken beforehand so that only the instances made by the call are compared.
    int entities = GetMetaClass(2)->InstanceCreation();
    int descripted = GetMetaClass(1)->InstanceCreation();
    int basic = GetMetaClass(0)->InstanceCreation();
    Z_InstantiateClassesForCls();
    // An instance also counts for the ancestors of its class. With one prototype each for classes
    // 2, 1 and 0, class 2 gains 1, class 1 gains 2 and class 0 gains 3.
    EXPECT_EQ(GetMetaClass(2)->InstanceCreation() - entities, 1);
    EXPECT_EQ(GetMetaClass(1)->InstanceCreation() - descripted, 2);
    EXPECT_EQ(GetMetaClass(0)->InstanceCreation() - basic, 3);
    EXPECT_EQ(GetMetaClass(0)->InstanceDeletion(), 0);
}

TEST(FirstToUpper, CopiesWithTheFirstCharacterInUpperCase)
{
    struct Case {
        const char* source;
        const char* text;
    };
    for (Case c : {Case{"activity", "Activity"}, Case{"Zone", "Zone"}, Case{"", ""}, Case{"x", "X"},
                   Case{"9lives", "9lives"}}) {
        // A writable copy, because the literal may not be passed as a plain char pointer. For the
        // empty string, &source[0] points at the terminating null.
        std::string source = c.source;
        char dst[16];
        EXPECT_EQ(FirstToUpper(dst, &source[0]), dst);
        EXPECT_STREQ(dst, c.text);
        // The upper case letter goes into dst only; the source must keep its text.
        EXPECT_EQ(source, c.source);
    }
}

using ClassFilesDeathTest = ClassFiles;

// MakePrototypes is left out on purpose: the instantiable classes 7 to 9 then have no instance to
// be described from.
TEST_F(ClassFilesDeathTest, AnInstantiableClassWithoutInstances)
{
    MemoryFile classes, descriptors, methods;
    ZK_EXPECT_FATAL_REPORT(
        WriteToCls(classes.Stream(), descriptors.Stream(), methods.Stream(), mDescriptorOwners, mMethodOwners),
        "EmptyInstanceListForMetaClass", "");
}

TEST_F(ClassFilesDeathTest, AnIdBeyondTheOwnersTable)
{
    MakePrototypes();
    Tableau<Tableau<int>*> shortOwners;
    // With a single row only id 0 is in range, so the report names index 2 and a table of 1
    // element.
    shortOwners.push_back(new Tableau<int>());
    MemoryFile classes, descriptors, methods;
    ZK_EXPECT_FATAL_REPORT(
        WriteToCls(classes.Stream(), descriptors.Stream(), methods.Stream(), shortOwners, mMethodOwners),
        "TabIndexOutOfRange", "\n!!! Dans 'WriteToCls', accès à l'indice 2 d'un tableau de 1 élément(s) (");
    delete shortOwners[0];
}
