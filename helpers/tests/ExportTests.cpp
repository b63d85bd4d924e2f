// Each helper called through ThermoBroker.dll's exports, as the suite's other components call
// them. Texts are long enough to live on the heap, so blocks allocated inside the DLL are freed
// here and the other way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "HelperFns.h"
#include "ProductKeys.h"
#include "SafeArrayData.h"
#include "TestArrays.h"

namespace {

using Strings = std::vector<std::string>;

// The same 100 letters as the wide text below, so a conversion in either direction can be checked
// against the other constant.
const std::string kLongText(100, 'q');
const std::wstring kLongWideText(100, L'q');

}  // namespace

TEST(ExportTest, StringConversions)
{
    // Starts as NULL, so the holder below has nothing to destroy should the call fail without
    // writing it.
    SAFEARRAY* created = nullptr;
    EXPECT_EQ(S_OK, CHelperFns::CreateOneDimSafeArray(VT_BSTR, 2, &created));
    const SafeArrayHolder createdHolder(created);
    EXPECT_EQ(vectorShape(VT_BSTR, 2), shapeOf(created));

    // The helper takes char**, so the text has to be a writable array and not a string literal.
    char first[] = "first";
    char* strings[] = {first};
    SAFEARRAY* fromStrings = nullptr;
    EXPECT_EQ(S_OK, CHelperFns::CreateSafeArrayOfStrings(1, strings, &fromStrings));
    const SafeArrayHolder fromStringsHolder(fromStrings);
    EXPECT_EQ(std::vector<std::wstring>{L"first"}, textsOf(fromStrings));

    // The DLL grows this list and allocates its texts; they are freed here.
    CStringArray list;
    // One old entry against three new ones: the list must grow, and "old" must be replaced, not
    // kept in front of them.
    list.Add("old");
    const SafeArrayHolder texts(bstrArray({kLongWideText.c_str(), L"b", kLongWideText.c_str()}));
    EXPECT_EQ(S_OK, CHelperFns::SafeArraytoCStringArray(texts.get(), list));
    // Stops the test when the list is too short, since GetAt(2) below needs a third entry.
    ASSERT_EQ(3, list.GetSize());
    EXPECT_EQ(kLongText, static_cast<const char*>(list.GetAt(2)));

    SAFEARRAY* fromList = nullptr;
    EXPECT_EQ(S_OK, CHelperFns::CStringArrayToSafeArray(list, &fromList));
    const SafeArrayHolder fromListHolder(fromList);
    EXPECT_EQ((std::vector<std::wstring>{kLongWideText, L"b", kLongWideText}), textsOf(fromList));

    const Bstr text(kLongWideText.c_str());
    CString result;
    // The result counts the terminator: 100 letters and one null byte make 101.
    EXPECT_EQ(101, CHelperFns::BSTRtoCString(text.get(), result));
    EXPECT_EQ(kLongText, static_cast<const char*>(result));
}

TEST(ExportTest, DoubleConversions)
{
    double values[] = {1.5, 2.5, 3.5};
    SAFEARRAY* vector = nullptr;
    EXPECT_EQ(S_OK, CHelperFns::DoubleArray2SafeArray(3, values, &vector));
    const SafeArrayHolder vectorHolder(vector);
    EXPECT_EQ((std::vector<double>{1.5, 2.5, 3.5}), numbersOf(vector));

    // Zeroed first: with a maxCount of 2 the third slot must still be 0.0, although the array has
    // a third number, 3.5.
    double read[3] = {};
    EXPECT_EQ(2, CHelperFns::SafeArray2DoubleArray(vector, read, 2));
    EXPECT_EQ(1.5, read[0]);
    EXPECT_EQ(2.5, read[1]);
    EXPECT_EQ(0.0, read[2]);

    // A plain VARIANT has no constructor or destructor. VariantInit makes it empty before the
    // call, and VariantClear at the end destroys the array the DLL put in it.
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(S_OK, CHelperFns::DoubleArray2Variant(3, values, result));
    EXPECT_EQ(VT_ARRAY | VT_R8, result.vt);
    EXPECT_EQ((std::vector<double>{1.5, 2.5, 3.5}), numbersOf(result.parray));
    VariantClear(&result);
}

TEST(ExportTest, PropertyClassification)
{
    // Both flags start as the opposite of the expected answer, so a flag that is not written fails
    // the test.
    bool mixture = false;
    bool basisDependent = true;
    EXPECT_TRUE(CHelperFns::PropertyHasVectorValue("activityCoefficient", "Mixture", &mixture,
                                                   &basisDependent));
    EXPECT_TRUE(mixture);
    EXPECT_FALSE(basisDependent);
}

TEST(ExportTest, InstallationProbes)
{
    // The keys are machine-wide state that outlives the process. Leftovers of an interrupted run
    // could make the Mirelle probe answer true, so they go first; the second removal both cleans
    // up and sets the scene for the last check.
    productkeys::removeAll();
    productkeys::create(productkeys::kCorvane);
    EXPECT_TRUE(CHelperFns::IsCorvaneInstalled());
    EXPECT_FALSE(CHelperFns::IsMirelleInstalled());
    productkeys::removeAll();
    EXPECT_FALSE(CHelperFns::IsCorvaneInstalled());
}
