// Saves the package "Durable" over and over, from a broker with the small configuration and one
// with the large, until it is killed (by SaveDurabilityTests.cpp). Once both have been saved it
// signals the event named on its command line. Exit code 2: the brokers could not be set up.
#include <windows.h>
#include <objbase.h>

#include "Bstr.h"
#include "ComPtr.h"
#include "ProductFacts.h"
#include "SavedConfigurations.h"

int main(int argc, char** argv)
{
    if (argc != 2 || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    CLSID clsid;
    ComPtr<IThermoBroker> small, large;
    Bstr name(kDurablePackage);
    if (FAILED(CLSIDFromProgID(product::kBrokerIndependentProgIdW, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IThermoBroker,
                                small.putVoid())) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IThermoBroker,
                                large.putVoid())) ||
        FAILED(configureSmall(*small.get())) || FAILED(configureLarge(*large.get())))
        return 2;
    HANDLE bothSaved = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    for (bool signalled = false;;) {
        if (FAILED(small->SavePackage(name.get())) || FAILED(large->SavePackage(name.get())))
            return 2;
        if (!signalled) signalled = bothSaved && SetEvent(bothSaved);
    }
}
