// Table-driven registration read back from the registry: both shapes of class our DLLs
// register, exactly their keys removed again, another writer's subkey left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <olectl.h>

#include "ClassRegistration.h"
#include "ComTestEnv.h"

namespace {

using testenv::classesRootKeyExists;
using testenv::readClassesRootValue;

const CLSID kTestClsid = {
    0x6f1b2d55, 0x2c30, 0x4d42, {0xab, 0x21, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc}};
// Must be defined before kShapes, which copies it during its own initialisation: globals of one
// file are initialised in the order of their definitions.
const std::string kClassKey = "CLSID\\" + testenv::guidText(kTestClsid);
const char kProgId[] = "ComFrameTest.Registered.1";
const char kIndependent[] = "ComFrameTest.Registered";

// Fills the create field of the test classes. Registration works from the identifiers and texts
// and does not call it.
HRESULT noObject(REFIID, void** ppv) noexcept
{
    *ppv = nullptr;
    return E_NOTIMPL;
}

// The path expected under InProcServer32: a null module handle stands for the running executable.
std::string exePath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The two pointers are borrowed, so the strings behind them must live as long as the row. A null
// valueName means the key's default value.
struct Expected {
    std::string key;
    const char* valueName;
    const char* value;  // NULL: the key has no such value
};

// The rows listed here are those that differ between the shapes; the test adds the ones that both
// have in common.
const struct Shape {
    const char* label;
    ServerClass serverClass;
    std::vector<Expected> rows;
} kShapes[] = {
    {"described, naming its version-independent ProgID",
     {&kTestClsid, kProgId, kIndependent, "A test class", true, &noObject},
     {{kProgId, nullptr, "A test class"},
      {kIndependent, nullptr, "A test class"},
      {kClassKey, nullptr, "A test class"},
      {kClassKey + "\\VersionIndependentProgID", nullptr, kIndependent}}},
    {"undescribed, named by its ProgID",
     {&kTestClsid, kProgId, kIndependent, nullptr, false, &noObject},
     {{kProgId, nullptr, nullptr},
      {kIndependent, nullptr, nullptr},
      {kClassKey, nullptr, kProgId},
      {kClassKey + "\\VersionIndependentProgID", nullptr, nullptr}}},
};

// A CAPE-OPEN component: what hosts discover it by, under its class key.
const GUID kCategoryA = {
    0x678c09a1, 0x7d66, 0x11d2, {0xa6, 0x7d, 0x00, 0x10, 0x5a, 0x42, 0x88, 0x7f}};
const GUID kCategoryB = {
    0xcf51e383, 0x0110, 0x4ed8, {0xac, 0xb7, 0xb5, 0x0c, 0xfd, 0xe6, 0x90, 0x8e}};
const GUID* const kCategories[] = {&kCategoryA, &kCategoryB, nullptr};
// The null helpUrl takes the branch of registryRows that replaces a missing text.
const CapeDescription kDescription = {"Test name", "Test description", "1.1", "2.3.4", "",
                                      nullptr,     "About the test"};
const ServerClass kCapeComponent = {&kTestClsid, kProgId,   kIndependent, "A test class",
                                    true,        &noObject, kCategories,  &kDescription};

class ClassRegistrationTest : public ::testing::Test {
protected:
    // Runs even when an assertion has ended the test early, so no keys are left for the next one.
    // The foreign subkeys go first, because their parents cannot be deleted while they exist.
    // Results are ignored, since after a passing test most of these keys are already gone.
    void TearDown() override
    {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (kClassKey + "\\Foreign").c_str());
        RegDeleteKeyA(
            HKEY_CLASSES_ROOT,
            (kClassKey + "\\Implemented Categories\\{00000000-0000-0000-0000-000000000001}")
                .c_str());
        for (const Shape& shape : kShapes) unregisterServerClasses({&shape.serverClass, 1});
        // The shapes use the same class key as this component. Subkeys that only the component has
        // would block that key in the loop above, so this pass finishes the work.
        unregisterServerClasses({&kCapeComponent, 1});
    }

    static void expectNothingRegistered()
    {
        for (const std::string& key : {std::string(kProgId), std::string(kIndependent), kClassKey})
            EXPECT_FALSE(classesRootKeyExists(key)) << key;
        // The CLSID key holds the classes of the whole machine and must survive the removal of one
        // of them.
        EXPECT_TRUE(classesRootKeyExists("CLSID"));
    }
};

TEST_F(ClassRegistrationTest, RegistrationWritesTheRowsOfEachShape)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.label);
        ASSERT_EQ(S_OK, registerServerClasses({&shape.serverClass, 1}));
        // The second call opens the existing keys and overwrites their values, so it must succeed
        // too.
        ASSERT_EQ(S_OK, registerServerClasses({&shape.serverClass, 1}));  // twice is the same
        std::vector<Expected> rows = shape.rows;
        // Named variables rather than temporaries, because the rows added below keep pointers into
        // both strings.
        const std::string clsid = testenv::guidText(kTestClsid), path = exePath();
        rows.push_back({std::string(kProgId) + "\\CLSID", nullptr, clsid.c_str()});
        rows.push_back({std::string(kIndependent) + "\\CLSID", nullptr, clsid.c_str()});
        rows.push_back({std::string(kIndependent) + "\\CurVer", nullptr, kProgId});
        rows.push_back({kClassKey + "\\InProcServer32", nullptr, path.c_str()});
        rows.push_back({kClassKey + "\\InProcServer32", "ThreadingModel", "Apartment"});
        rows.push_back({kClassKey + "\\ProgID", nullptr, kProgId});
        for (const Expected& row : rows) {
            SCOPED_TRACE(row.key + " " + (row.valueName ? row.valueName : "(default)"));
            std::string value;
            const bool present = readClassesRootValue(row.key, row.valueName, value);
            // Checks both directions: a row with a null value passes only if the registry has no
            // such value, as with the default value of an undescribed class's ProgID.
            EXPECT_EQ(row.value != nullptr, present);
            // The texts are compared only when both exist, since a missing value has already been
            // reported above.
            if (row.value && present) {
                EXPECT_EQ(row.value, value);
            }
        }
        EXPECT_EQ(S_OK, unregisterServerClasses({&shape.serverClass, 1}));
        expectNothingRegistered();
        // Each key is now missing, and ERROR_FILE_NOT_FOUND counts as removed, so the result is
        // still S_OK.
        EXPECT_EQ(S_OK, unregisterServerClasses({&shape.serverClass, 1})) << "nothing to remove";
    }
}

TEST_F(ClassRegistrationTest, AnotherWritersSubkeyKeepsItsKeyOnly)
{
    const ServerClass& serverClass = kShapes[0].serverClass;
    ASSERT_EQ(S_OK, registerServerClasses({&serverClass, 1}));
    HKEY foreign;
    // Ends the test on failure, because foreign would then hold no handle to close.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyA(HKEY_CLASSES_ROOT, (kClassKey + "\\Foreign").c_str(), &foreign));
    RegCloseKey(foreign);

    // The class key cannot be deleted while it has the Foreign subkey, which gives the error code.
    // In the backward walk the ProgID keys come after the class key, so their absence below shows
    // that the walk went on past the failure.
    EXPECT_EQ(SELFREG_E_CLASS, unregisterServerClasses({&serverClass, 1}));
    EXPECT_FALSE(classesRootKeyExists(kProgId));
    EXPECT_FALSE(classesRootKeyExists(kIndependent));
    EXPECT_FALSE(classesRootKeyExists(kClassKey + "\\InProcServer32"));
    EXPECT_TRUE(classesRootKeyExists(kClassKey + "\\Foreign"));
}

TEST_F(ClassRegistrationTest, CapeComponentListsItsCategoriesAndDescription)
{
    ASSERT_EQ(S_OK, registerServerClasses({&kCapeComponent, 1}));
    ASSERT_EQ(S_OK, registerServerClasses({&kCapeComponent, 1}));
    const std::string categories = kClassKey + "\\Implemented Categories\\";
    // A category is recorded by the mere existence of its subkey, so there is no value to read.
    for (const GUID* catid : {&kCategoryA, &kCategoryB})
        EXPECT_TRUE(classesRootKeyExists(categories + testenv::guidText(*catid)));
    const struct {
        const char* valueName;
        const char* value;
    } values[] = {
        {"Name", "Test name"},       {"Description", "Test description"},
        {"CapeVersion", "1.1"},      {"ComponentVersion", "2.3.4"},
        {"VendorURL", ""},           {"HelpURL", ""},  // NULL is written as the empty text
        {"About", "About the test"},
    };
    for (const auto& row : values) {
        SCOPED_TRACE(row.valueName);
        std::string value;
        ASSERT_TRUE(readClassesRootValue(kClassKey + "\\CapeDescription", row.valueName, value));
        EXPECT_EQ(row.value, value);
    }
    // S_OK here also proves the order of deletion: both categories, their parent and
    // CapeDescription had to go before the class key could.
    EXPECT_EQ(S_OK, unregisterServerClasses({&kCapeComponent, 1}));
    expectNothingRegistered();
}

// Another component's category under our class key is not ours to remove: it stays, and so does
// the key that holds it.
TEST_F(ClassRegistrationTest, AnotherWritersCategoryStays)
{
    ASSERT_EQ(S_OK, registerServerClasses({&kCapeComponent, 1}));
    const std::string foreign =
        kClassKey + "\\Implemented Categories\\{00000000-0000-0000-0000-000000000001}";
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CLASSES_ROOT, foreign.c_str(), &key));
    RegCloseKey(key);

    // Two keys are refused here: Implemented Categories, which still holds the foreign category,
    // and the class key, which still holds Implemented Categories.
    EXPECT_EQ(SELFREG_E_CLASS, unregisterServerClasses({&kCapeComponent, 1}));
    EXPECT_TRUE(classesRootKeyExists(foreign));
    // The component's own category and its description come before the blocked parent in the
    // backward walk, so they are removed in spite of the error.
    EXPECT_FALSE(classesRootKeyExists(kClassKey + "\\Implemented Categories\\" +
                                      testenv::guidText(kCategoryB)));
    EXPECT_FALSE(classesRootKeyExists(kClassKey + "\\CapeDescription"));
}

}  // namespace
