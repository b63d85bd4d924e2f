/*
 * Exercises a store of named values kept per component and split by phase, by writing entries and
 * reading them back by key or by walking a position. A component is found by its exact ID, while
 * property names and phase labels are matched without letter case, and short labels such as "L"
 * work too. Outputs start from a marker value, so a read that finds nothing must both return FALSE
 * and leave the marker in place. A walk needs a start position from the same label and ID before
 * the next value is asked for.
 */
#include "ComponentPropMap.h"
#include "HeapAllocations.h"
#include "StoreEntries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kUnknownPhase = "NoSuchPhase";
constexpr double kMarker = -12345.0;  // primes outputs, so that "not written" shows

// Whether the map holds a record for the ID, empty or not: only an absent ID makes the next
// operation clear the position, and an unknown label keeps it from touching a record.
bool hasRecord(const CComponentPropMap& map, const char* pszCompId)
{
    // Starts non-null, so a null position afterwards can only mean that the call cleared it.
    POSITION pos = BEFORE_START_POSITION;
    CString strName;
    double dValue = 0.0;
    map.GetNextComponentValue(kUnknownPhase, pszCompId, pos, strName, dValue);
    return pos != nullptr;
}

}  // namespace

TEST(ComponentPropMapTest, ReadsFindExactIdsOnly)
{
    // Two IDs that differ only in case hold 0.3 and 0.7, so a lookup that folded the case of IDs
    // would return the wrong number or overwrite one record with the other.
    CComponentPropMap map;
    EXPECT_TRUE(map.SetComponentValue("Water", "Fraction", "Liquid", 0.3));
    EXPECT_TRUE(map.SetComponentValue("WATER", "Fraction", "Liquid", 0.7));
    // Stored under a label that names no phase and still read back as 300 through "Vapor":
    // temperature has one value for the component, whatever the label.
    EXPECT_TRUE(map.SetComponentValue("Water", "Temperature", kUnknownPhase, 300.0));
    // The name decides the phase here, not the label: written as "VaporFraction" with "Liquid",
    // the 0.1 is read as "PhaseFraction" of "V".
    EXPECT_TRUE(map.SetComponentValue("Water", "VaporFraction", "Liquid", 0.1));
    const struct {
        const char* label;
        const char* compId;
        const char* name;
        const char* phase;
        BOOL bFound;
        double expected;
    } cases[] = {
        {"stored value", "Water", "fraction", "L", TRUE, 0.3},
        {"ID in other case is another record", "WATER", "FRACTION", "liquid", TRUE, 0.7},
        {"temperature ignores the label", "Water", "temperature", "Vapor", TRUE, 300.0},
        {"vapor fraction is the vapor phase fraction", "Water", "PhaseFraction", "V", TRUE, 0.1},
        {"ID in lower case", "water", "fraction", "L", FALSE, kMarker},
        {"ID with a trailing blank", "Water ", "fraction", "L", FALSE, kMarker},
        {"ID with a leading blank", " Water", "fraction", "L", FALSE, kMarker},
        {"absent name leaves the output", "Water", "flow", "L", FALSE, kMarker},
        {"name of another phase leaves the output", "Water", "fraction", "V", FALSE, kMarker},
        {"unknown label leaves the output", "Water", "fraction", kUnknownPhase, FALSE, kMarker},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        double dValue = kMarker;
        EXPECT_EQ(row.bFound, map.GetComponentValue(row.compId, row.name, row.phase, &dValue));
        // Exact comparison is right, as the value is stored and returned without arithmetic; for
        // the rows not found it proves that the output was not written.
        EXPECT_EQ(row.expected, dValue);
    }
}

TEST(ComponentPropMapTest, UnknownLabelStillCreatesTheRecord)
{
    CComponentPropMap map;
    EXPECT_FALSE(hasRecord(map, "Methane"));
    EXPECT_TRUE(map.SetComponentValue("Methane", "fraction", kUnknownPhase, 0.5));
    EXPECT_TRUE(hasRecord(map, "Methane"));
    // The store reported success, yet the value is under none of these labels: the record exists
    // with nothing in it to iterate.
    for (const char* pszLabel : {"V", "L", "VL", "Overall", "L2"}) {
        SCOPED_TRACE(pszLabel);
        EXPECT_EQ(nullptr, map.GetComponentStartPosition(pszLabel, "Methane"));
    }
}

TEST(ComponentPropMapTest, IteratesOneComponentsTable)
{
    CComponentPropMap map;
    // Stored first but expected second below, because the walk follows bucket order and not the
    // order of insertion.
    map.SetComponentValue("Ethane", "Flow", "Vapor", 2.0);
    map.SetComponentValue("Ethane", "Fraction", "Vapor", 0.25);
    map.SetComponentValue("Ethane", "Fraction", "Liquid", 0.75);
    // Same name and phase as an Ethane entry, so a walk that strayed into another component's
    // table would show a wrong value.
    map.SetComponentValue("Propane", "Fraction", "Vapor", 0.5);
    // Buckets: "fraction" 9, "flow" 14.
    EXPECT_EQ((Entries{{"fraction", 0.25}, {"flow", 2.0}}), componentEntriesOf(map, "V", "Ethane"));
    EXPECT_EQ((Entries{{"fraction", 0.75}}), componentEntriesOf(map, "Liquid", "Ethane"));
    EXPECT_EQ((Entries{{"fraction", 0.5}}), componentEntriesOf(map, "Vapor", "Propane"));
}

TEST(ComponentPropMapTest, StartPositionIsNullWhenNothingIsToIterate)
{
    CComponentPropMap map;
    // Only Ethane's vapor table is filled, so the null rows differ in cause: no record, a record
    // whose liquid table is empty, and a label without a table.
    map.SetComponentValue("Ethane", "Fraction", "Vapor", 0.25);
    const struct {
        const char* label;
        const char* phase;
        const char* compId;
        bool bNull;
    } cases[] = {
        {"absent ID", "Vapor", "Methane", true},
        {"empty table", "Liquid", "Ethane", true},
        {"unknown label", kUnknownPhase, "Ethane", true},
        {"table holding a value", "Vapor", "Ethane", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.bNull, map.GetComponentStartPosition(row.phase, row.compId) == nullptr);
    }
}

TEST(ComponentPropMapTest, NextValueForAbsentIdEndsTheIteration)
{
    CComponentPropMap map;
    map.SetComponentValue("Ethane", "Fraction", "Vapor", 0.25);
    // A position taken from Ethane is then used with an ID that has no record; the call must end
    // the walk and leave name and value alone.
    POSITION pos = map.GetComponentStartPosition("Vapor", "Ethane");
    CString strName("untouched");
    double dValue = kMarker;
    map.GetNextComponentValue("Vapor", "Methane", pos, strName, dValue);
    EXPECT_EQ(nullptr, pos);
    EXPECT_STREQ("untouched", strName);
    EXPECT_EQ(kMarker, dValue);
}

TEST(ComponentPropMapTest, HoldsManyComponents)
{
    CComponentPropMap map;
    const int nComponents = 35;
    // Each component stores its own index, so mixed-up records show as a wrong number. Reading
    // starts only after the last insertion, which also checks that early records survive the later
    // ones.
    for (int i = 0; i < nComponents; ++i)
        EXPECT_TRUE(map.SetComponentValue(("C" + std::to_string(i)).c_str(), "fraction", "L", i));
    for (int i = 0; i < nComponents; ++i) {
        SCOPED_TRACE(i);
        double dValue = kMarker;
        EXPECT_TRUE(
            map.GetComponentValue(("C" + std::to_string(i)).c_str(), "fraction", "L", &dValue));
        EXPECT_EQ(i, dValue);
    }
}

TEST(ComponentPropMapTest, FailedRecordAllocationReturnsFalse)
{
    CComponentPropMap map;
    // An existing ID gives the map its buckets and a node block with room, so that under failure
    // only the new record needs the heap.
    map.SetComponentValue("Ethane", "Fraction", "Vapor", 0.25);
    // Starts as TRUE so that FALSE can only come from the call, and sits outside the block because
    // the checks run after the failure has ended.
    BOOL bStored = TRUE;
    {
        HeapAllocationFailure failure;
        bStored = map.SetComponentValue("Methane", "Fraction", "Vapor", 0.5);
    }
    EXPECT_FALSE(bStored);
    // A failed store must not leave the ID behind with an empty record, which later calls would
    // take for a known component.
    EXPECT_FALSE(hasRecord(map, "Methane"));
    double dValue = kMarker;
    EXPECT_FALSE(map.GetComponentValue("Methane", "Fraction", "Vapor", &dValue));
    EXPECT_EQ(kMarker, dValue);

    // The same store succeeds once memory is available, so the failed attempt left the map usable.
    EXPECT_TRUE(map.SetComponentValue("Methane", "Fraction", "Vapor", 0.5));
    EXPECT_TRUE(map.GetComponentValue("Methane", "Fraction", "Vapor", &dValue));
    EXPECT_EQ(0.5, dValue);
}
