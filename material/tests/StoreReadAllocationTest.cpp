#include "ComponentPropMap.h"
#include "HeapAllocations.h"
#include "PhasePropSet.h"

#include <gtest/gtest.h>

// The material object reads the store for every value a host or package asks for: with the short
// names, labels and IDs it uses, a read must not touch the heap.
TEST(StoreReadAllocationTest, ReadsDoNotAllocate)
{
    CPhasePropSet mixture;
    CComponentPropMap components;
    mixture.SetValue("Temperature", "Overall", 300.0);
    mixture.SetValue("VaporFraction", "Overall", 0.4);
    mixture.SetValue("MixtureFugacityCoefficient", "Liquid", 0.9);
    components.SetComponentValue("Water", "Fraction", "Liquid", 0.3);

    double dValue = 0.0;
    long nAllocations = 0;
    {
        HeapAllocationCounter counter;
        mixture.GetValue("Temperature", "Vapor", &dValue);
        mixture.GetValue("VaporFraction", "Liquid", &dValue);
        mixture.GetValue("MixtureFugacityCoefficient", "Liquid", &dValue);
        mixture.GetValue("Enthalpy", "Vapor", &dValue);
        mixture.GetValue("Enthalpy", "NoSuchPhase", &dValue);
        components.GetComponentValue("Water", "Fraction", "Liquid", &dValue);
        components.GetComponentValue("Water", "Flow", "Liquid", &dValue);
        components.GetComponentValue("Methane", "Fraction", "Liquid", &dValue);
        nAllocations = counter.count();
    }
    EXPECT_EQ(0, nAllocations);
}

// Shows that the counter sees the store's allocations, so that the zero above means something.
TEST(StoreReadAllocationTest, FirstStoreAllocates)
{
    CPhasePropSet mixture;
    HeapAllocationCounter counter;
    mixture.SetValue("Temperature", "Overall", 300.0);
    EXPECT_GT(counter.count(), 0);
}
