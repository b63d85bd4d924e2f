// main() of every Windows test program: GoogleTest on a COM single-threaded apartment, the
// apartment the module's objects are made for.
#include <objbase.h>

#include <gtest/gtest.h>

#include "ComApartment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const ComApartment apartment;
    if (FAILED(apartment.result())) return 2;
    return RUN_ALL_TESTS();
}
