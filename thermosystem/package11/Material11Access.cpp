/*
 * Reads and writes a material through ICapeThermoMaterial, and learns its compounds through
 * ICapeThermoCompounds. Construction obtains both interfaces and builds the mixture from the
 * compound ids; its size then fixes how many composition values a read must return. The later
 * methods share one path: turn names and values into BSTRs and Variants, clear the thread's error
 * information, make the call and pass its HRESULT to check. Numbers read back also go through
 * numbersOf, which enforces the count.
 */
#include "Material11Access.h"

#include "AutomationValues.h"
#include "Bstr.h"
#include "CapeErrors.h"
#include "Variant.h"

namespace {

// Null and a missing interface end in the same error; the null test comes first so that nothing is
// called through a null pointer.
ComPtr<ICapeThermoMaterial> materialOf(IDispatch* material)
{
    ComPtr<ICapeThermoMaterial> found;
    if (!material || FAILED(material->QueryInterface(IID_ICapeThermoMaterial, found.putVoid())))
        throw CapeError(ECapeInvalidArgumentHR,
                        "the material given does not implement ICapeThermoMaterial");
    return found;
}

// Has no null test of its own, so the pointer must already have passed materialOf. Members are
// initialised in the order of their declaration, so the constructor relies on m_material being
// declared before m_compounds, and m_compounds before m_mixture.
ComPtr<ICapeThermoCompounds> compoundsOf(IDispatch* material)
{
    ComPtr<ICapeThermoCompounds> found;
    if (FAILED(material->QueryInterface(IID_ICapeThermoCompounds, found.putVoid())))
        throw CapeError(ECapeInvalidArgumentHR,
                        "the material given does not implement ICapeThermoCompounds");
    return found;
}

// Error information left on the thread by an earlier call must not pass for the material's.
void clearErrorInfo()
{
    SetErrorInfo(0, nullptr);
}

std::vector<std::string> compoundIdsOf(ICapeThermoCompounds& compounds)
{
    // GetCompoundList fills six lists in one call, so all six need a place to go, though only the
    // ids are used.
    Variant ids, formulae, names, boilTemps, molwts, casnos;
    clearErrorInfo();
    const HRESULT hr = compounds.GetCompoundList(ids.get(), formulae.get(), names.get(),
                                                 boilTemps.get(), molwts.get(), casnos.get());
    if (FAILED(hr))
        throw CapeError(hr, "the material did not give its compound list: " +
                                describeFailure(&compounds, IID_ICapeThermoCompounds, hr));
    std::vector<std::string> texts = stringListOf(*ids.get(), "the material's compound ids");
    // Refused here, before the constructor asks the model for a mixture of no compounds.
    if (texts.empty()) throw CapeError(ECapeInvalidArgumentHR, "the material has no compounds");
    return texts;
}

// Lets an optional text such as a basis be null: it becomes a default Bstr and does not reach
// bstrOf.
Bstr text(const char* name)
{
    return name ? bstrOf(name) : Bstr();
}

// Exactly `count` numbers out of a result.
std::vector<double> numbersOf(const VARIANT& result, const std::string& what, std::size_t count)
{
    std::vector<double> values(count);
    const std::string name = "the material's " + what;
    const std::size_t found = readNumbers(result, name.c_str(), values.data(), count);
    // With three compounds and two numbers returned, the message reads "the material's overall
    // composition has 2 values where 3 are needed".
    if (found != count)
        throw CapeError(ECapeInvalidArgumentHR, name + " has " + std::to_string(found) +
                                                    " values where " + std::to_string(count) +
                                                    " are needed");
    return values;
}

// The second part need not be a phase label: callers also pass "overall" and "two-phase", purely
// for the message.
std::string describe(const std::string& property, const char* phase)
{
    return property + " (" + phase + ")";
}

}  // namespace

Material11Access::Material11Access(IDispatch* material, const thermo::PackageModel& model)
    : m_material(materialOf(material)), m_compounds(compoundsOf(material)),
      m_mixture(model.mixture(compoundIdsOf(*m_compounds.get())))
{
}

// what completes the sentence "the material did not ...", so it has to start with a verb, such as
// "give" or "take". Call this directly after the material call, before anything else can replace
// the thread's error information. compoundIdsOf does its own test because it runs during
// construction and reports on the other interface.
void Material11Access::check(HRESULT hr, const std::string& what) const
{
    if (FAILED(hr))
        throw CapeError(hr, "the material did not " + what + ": " +
                                describeFailure(m_material.get(), IID_ICapeThermoMaterial, hr));
}

void Material11Access::overallTPFraction(double& t, double& p, std::vector<double>& z) const
{
    Variant composition;
    // Both start at zero, so a material that reports success without setting them does not leave
    // the caller's old values in place.
    t = p = 0;
    clearErrorInfo();
    check(m_material->GetOverallTPFraction(&t, &p, composition.get()),
          "give its overall temperature, pressure and composition");
    // Assigned only once the count is right. If this throws, z is unchanged, while t and p may
    // already hold new values.
    z = numbersOf(*composition.get(), "overall composition", m_mixture->size());
}

// phase must not be null: text would accept it, but the message appends it to a string, and that
// message is built even when the call succeeds.
void Material11Access::tpFraction(const char* phase, double& t, double& p,
                                  std::vector<double>& x) const
{
    Variant composition;
    const Bstr label = text(phase);
    t = p = 0;
    clearErrorInfo();
    check(m_material->GetTPFraction(label.get(), &t, &p, composition.get()),
          std::string("give the temperature, pressure and composition of the ") + phase + " phase");
    x = numbersOf(*composition.get(), describe("composition", phase), m_mixture->size());
}

// basis may be null, but property may not, since describe turns it into a string. The caller
// decides count, because it depends on the property and is not always the number of compounds.
std::vector<double> Material11Access::overallProp(const char* property, const char* basis,
                                                  std::size_t count) const
{
    Variant result;
    const Bstr name = text(property), basisText = text(basis);
    clearErrorInfo();
    check(m_material->GetOverallProp(name.get(), basisText.get(), result.get()),
          "give " + describe(property, "overall"));
    return numbersOf(*result.get(), describe(property, "overall"), count);
}

std::vector<double> Material11Access::singlePhaseProp(const char* property, const char* phase,
                                                      const char* basis, std::size_t count) const
{
    Variant result;
    const Bstr name = text(property), label = text(phase), basisText = text(basis);
    clearErrorInfo();
    check(m_material->GetSinglePhaseProp(name.get(), label.get(), basisText.get(), result.get()),
          "give " + describe(property, phase));
    return numbersOf(*result.get(), describe(property, phase), count);
}

// The call returns a status for the phases as well, but only the labels are passed on. An empty
// list is returned as it is, unlike an empty compound list.
std::vector<std::string> Material11Access::presentPhases() const
{
    Variant labels, statuses;
    clearErrorInfo();
    check(m_material->GetPresentPhases(labels.get(), statuses.get()), "give its present phases");
    return stringListOf(*labels.get(), "the material's present phases");
}

// A status belongs to the label at the same position. The lengths are not compared here, so the
// caller must pass lists of equal size.
void Material11Access::setPresentPhases(const std::vector<std::string>& labels,
                                        const std::vector<LONG>& statuses) const
{
    Variant labelArray, statusArray;
    putStrings(labelArray.get(), labels);
    putLongs(statusArray.get(), statuses);
    clearErrorInfo();
    check(m_material->SetPresentPhases(*labelArray.get(), *statusArray.get()),
          "take the present phases");
}

void Material11Access::setOverallProp(const char* property, const char* basis,
                                      const std::vector<double>& values) const
{
    Variant array;
    // Built before clearErrorInfo, which keeps the clearing right beside the call whose error text
    // may be needed.
    putDoubles(array.get(), values);
    const Bstr name = text(property), basisText = text(basis);
    clearErrorInfo();
    check(m_material->SetOverallProp(name.get(), basisText.get(), *array.get()),
          "take " + describe(property, "overall"));
}

void Material11Access::setSinglePhaseProp(const std::string& property, const char* phase,
                                          const char* basis,
                                          const std::vector<double>& values) const
{
    Variant array;
    putDoubles(array.get(), values);
    // property is a std::string here and has no null case, so it goes straight to bstrOf; basis
    // may still be null.
    const Bstr name = bstrOf(property), label = text(phase), basisText = text(basis);
    clearErrorInfo();
    check(m_material->SetSinglePhaseProp(name.get(), label.get(), basisText.get(), *array.get()),
          "take " + describe(property, phase));
}

// The value belongs to a pair of phases, so the labels go out as a string array rather than one
// BSTR. A failure message says only "(two-phase)" and does not name the pair.
void Material11Access::setTwoPhaseProp(const std::string& property,
                                       const std::vector<std::string>& phases, const char* basis,
                                       const std::vector<double>& values) const
{
    Variant array, labels;
    putDoubles(array.get(), values);
    putStrings(labels.get(), phases);
    const Bstr name = bstrOf(property), basisText = text(basis);
    clearErrorInfo();
    check(m_material->SetTwoPhaseProp(name.get(), *labels.get(), basisText.get(), *array.get()),
          "take " + describe(property, "two-phase"));
}
