// The battery's method tables: every method with its parameters in declaration order and the good
// argument of each (see ComSubjects.h for the state the subjects are in).
#include "BatteryCall.h"

namespace {

// A good call that answers this still goes through the runner's failure checks: its outputs must
// stay as primed and the stored state must not change.
constexpr HRESULT kNotImplemented = E_NOTIMPL;
// The cast is needed because the literal does not fit a signed 32-bit HRESULT. The result is
// negative, so FAILED holds for it and the failure checks apply, as they do for E_NOTIMPL.
constexpr HRESULT kCapeNoImpl = static_cast<HRESULT>(0x80040509);

// ICapeIdentification, as each subject implements it; putting is refused by the broker only.
void addIdentification(std::vector<Method>& methods, Subject subject)
{
    // Only the result expected of the all-good call depends on the subject. Bad texts are passed
    // to the put methods of the other subjects and of the broker alike, with no particular result
    // demanded.
    const HRESULT put = subject == Subject::Broker ? kNotImplemented : S_OK;
    // The interface is given as an explicit template argument so that the lambda can convert to
    // the function pointer method() takes. That conversion exists only for lambdas without
    // captures, so whatever a call needs has to come through its Args.
    methods.push_back(method<ICapeIdentification>(
        subject, "ICapeIdentification::get_ComponentName", {out(Kind::TextOut)},
        [](ICapeIdentification& i, Args& a) { return i.get_ComponentName(a.textOut(0)); }));
    // An [in] BSTR stays the caller's: the callee has to copy what it wants to keep and must not
    // free it, since the same bad text is passed again in later cases.
    methods.push_back(method<ICapeIdentification>(
        subject, "ICapeIdentification::put_ComponentName", {text("A name")},
        [](ICapeIdentification& i, Args& a) { return i.put_ComponentName(a.text(0)); }, put));
    methods.push_back(method<ICapeIdentification>(
        subject, "ICapeIdentification::get_ComponentDescription", {out(Kind::TextOut)},
        [](ICapeIdentification& i, Args& a) { return i.get_ComponentDescription(a.textOut(0)); }));
    methods.push_back(method<ICapeIdentification>(
        subject, "ICapeIdentification::put_ComponentDescription", {text("A description")},
        [](ICapeIdentification& i, Args& a) { return i.put_ComponentDescription(a.text(0)); },
        put));
}

}  // namespace

// The position of a parameter in its list is the index its lambda must pass to Args. The runner
// replaces parameter i and relies on the call reading that same i; with a wrong index the bad
// argument would go unused while the label says it was passed. The accessor has to fit the kind as
// well, because the checks look only at the output that belongs to the slot's kind.
std::vector<Method> brokerMethods()
{
    using B = IThermoBroker;
    constexpr Subject s = Subject::Broker;
    // Entries that give no result expect S_OK from the all-good call. That includes DeletePackage
    // with the name "Never saved", which is expected to report success.
    std::vector<Method> m = {
        method<B>(s, "IThermoBroker::GetPackageList", {out(Kind::ValueOut)},
                  [](B& b, Args& a) { return b.GetPackageList(a.valueOut(0)); }),
        method<B>(s, "IThermoBroker::GetPropertyPackage", {out(Kind::ObjectOut)},
                  [](B& b, Args& a) { return b.GetPropertyPackage(a.objectOut(0)); }),
        method<B>(s, "IThermoBroker::GetPackageName", {out(Kind::TextOut)},
                  [](B& b, Args& a) { return b.GetPackageName(a.textOut(0)); }),
        method<B>(s, "IThermoBroker::GetPackageDescription", {out(Kind::TextOut)},
                  [](B& b, Args& a) { return b.GetPackageDescription(a.textOut(0)); }),
        method<B>(s, "IThermoBroker::GetPropertyPackageName", {out(Kind::TextOut)},
                  [](B& b, Args& a) { return b.GetPropertyPackageName(a.textOut(0)); }),
        method<B>(s, "IThermoBroker::GetComponentIds", {out(Kind::ValueOut)},
                  [](B& b, Args& a) { return b.GetComponentIds(a.valueOut(0)); }),
        method<B>(s, "IThermoBroker::GetComponentCount", {out(Kind::CountOut)},
                  [](B& b, Args& a) { return b.GetComponentCount(a.countOut(0)); }),
        method<B>(s, "IThermoBroker::GetPhaseIds", {out(Kind::ValueOut)},
                  [](B& b, Args& a) { return b.GetPhaseIds(a.valueOut(0)); }),
        method<B>(s, "IThermoBroker::GetAuxiliaryIds", {out(Kind::ValueOut)},
                  [](B& b, Args& a) { return b.GetAuxiliaryIds(a.valueOut(0)); }),
        method<B>(s, "IThermoBroker::SetPackageName", {text("Renamed")},
                  [](B& b, Args& a) { return b.SetPackageName(a.text(0)); }),
        method<B>(s, "IThermoBroker::SetPackageDescription", {text("A description")},
                  [](B& b, Args& a) { return b.SetPackageDescription(a.text(0)); }),
        method<B>(s, "IThermoBroker::SetPropertyPackageName", {text("Ideal")},
                  [](B& b, Args& a) { return b.SetPropertyPackageName(a.text(0)); }),
        method<B>(s, "IThermoBroker::SetComponentIds", {strings({"methane", "ethane"})},
                  [](B& b, Args& a) { return b.SetComponentIds(a.value(0)); }),
        method<B>(s, "IThermoBroker::SetPhaseIds", {strings({"Vapor", "Liquid"})},
                  [](B& b, Args& a) { return b.SetPhaseIds(a.value(0)); }),
        method<B>(s, "IThermoBroker::SetAuxiliaryIds", {strings({"auxiliary"})},
                  [](B& b, Args& a) { return b.SetAuxiliaryIds(a.value(0)); }),
        method<B>(s, "IThermoBroker::SavePackage", {text("Saved")},
                  [](B& b, Args& a) { return b.SavePackage(a.text(0)); }),
        method<B>(s, "IThermoBroker::LoadPackage", {text("Default")},
                  [](B& b, Args& a) { return b.LoadPackage(a.text(0)); }),
        method<B>(s, "IThermoBroker::DeletePackage", {text("Never saved")},
                  [](B& b, Args& a) { return b.DeletePackage(a.text(0)); }),
        method<B>(s, "IThermoBroker::GetPropertyServer", {out(Kind::TextOut)},
                  [](B& b, Args& a) { return b.GetPropertyServer(a.textOut(0)); }),
        method<B>(s, "IThermoBroker::SetPropertyServer", {text("Orvex.ReferenceThermoSystem.1")},
                  [](B& b, Args& a) { return b.SetPropertyServer(a.text(0)); }),
    };
    using T = ICapeThermoMaterialTemplate;
    // A second interface of the same subject. The runner queries the broker for the IID taken from
    // the template argument, so the broker must answer for this interface too, or the case fails
    // before the call is made.
    m.push_back(method<T>(s, "ICapeThermoMaterialTemplate::CreateMaterialObject",
                          {out(Kind::ObjectOut)},
                          [](T& t, Args& a) { return t.CreateMaterialObject(a.objectOut(0)); }));
    // Both parameters get their turn: a bad text goes in at 0 while the array holding 300.0 stays
    // good, then a bad VARIANT at 1 while "temperature" stays good. Only the call with both good
    // is held to E_NOTIMPL.
    m.push_back(method<T>(
        s, "ICapeThermoMaterialTemplate::SetProp", {text("temperature"), numbers({300.0})},
        [](T& t, Args& a) { return t.SetProp(a.text(0), a.value(1)); }, kNotImplemented));
    // Passing the broker is what makes the two put methods expect E_NOTIMPL.
    addIdentification(m, s);
    return m;
}

// The [in] VARIANTs reach the callee by value as bitwise copies, so it shares their arrays with
// the slot and must not clear them. The [out] ones are pointers into the slot, and what the callee
// stores there becomes the slot's to free.
std::vector<Method> materialMethods()
{
    using M = ICapeThermoMaterialObject;
    constexpr Subject s = Subject::Material;
    // A good argument has to work on the subjects as ComSubjects builds them. The runner makes a
    // new ComSubjects for each case and calls one method once, so an entry must not count on what
    // another entry sets or calculates.
    std::vector<Method> m = {
        method<M>(s, "ICapeThermoMaterialObject::get_ComponentIds", {out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.get_ComponentIds(a.valueOut(0)); }),
        method<M>(s, "ICapeThermoMaterialObject::get_PhaseIds", {out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.get_PhaseIds(a.valueOut(0)); }),
        method<M>(s, "ICapeThermoMaterialObject::GetUniversalConstant",
                  {strings({"molarGasConstant"}), out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.GetUniversalConstant(a.value(0), a.valueOut(1)); }),
        method<M>(s, "ICapeThermoMaterialObject::GetComponentConstant",
                  {strings({"molecularWeight"}), strings({"methane"}), out(Kind::ValueOut)},
                  [](M& o, Args& a) {
                      // Both inputs are VARIANTs, so swapped indices would still compile: 0 is the
                      // list with "molecularWeight", 1 the list with "methane".
                      return o.GetComponentConstant(a.value(0), a.value(1), a.valueOut(2));
                  }),
        method<M>(s, "ICapeThermoMaterialObject::CalcProp",
                  {strings({"enthalpy"}), strings({"Vapor"}), text("Mixture")},
                  [](M& o, Args& a) { return o.CalcProp(a.value(0), a.value(1), a.text(2)); }),
        method<M>(s, "ICapeThermoMaterialObject::GetProp",
                  {text("temperature"), text("Overall"), emptyValue(), text(nullptr), text(nullptr),
                   out(Kind::ValueOut)},
                  [](M& o, Args& a) {
                      // The NULL BSTRs at 3 and 4 and the VT_EMPTY at 2 belong to the good call,
                      // so the method must accept them there. In other cases a bad text or VARIANT
                      // takes the place of one of them while the rest stay.
                      return o.GetProp(a.text(0), a.text(1), a.value(2), a.text(3), a.text(4),
                                       a.valueOut(5));
                  }),
        method<M>(s, "ICapeThermoMaterialObject::SetProp",
                  {text("fraction"), text("Overall"), emptyValue(), text(nullptr), text("mole"),
                   numbers({0.4, 0.4, 0.2})},
                  [](M& o, Args& a) {
                      // Here the last VARIANT is an input, hence value(5) where GetProp has
                      // valueOut(5). It is an array of three doubles that add up to 1 (0.4 + 0.4 +
                      // 0.2). The text at 3 is NULL and the one at 4 is "mole".
                      return o.SetProp(a.text(0), a.text(1), a.value(2), a.text(3), a.text(4),
                                       a.value(5));
                  }),
        method<M>(s, "ICapeThermoMaterialObject::CalcEquilibrium", {text("TP"), emptyValue()},
                  [](M& o, Args& a) { return o.CalcEquilibrium(a.text(0), a.value(1)); }),
        method<M>(s, "ICapeThermoMaterialObject::SetIndependentVar",
                  {strings({"Temperature", "Pressure"}), numbers({260.0, 1.0e6})},
                  [](M& o, Args& a) { return o.SetIndependentVar(a.value(0), a.value(1)); }),
        method<M>(s, "ICapeThermoMaterialObject::GetIndependentVar",
                  {strings({"Temperature", "Liquidcomposition"}), out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.GetIndependentVar(a.value(0), a.valueOut(1)); }),
        method<M>(s, "ICapeThermoMaterialObject::PropCheck",
                  {strings({"enthalpy"}), out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.PropCheck(a.value(0), a.valueOut(1)); }),
        method<M>(s, "ICapeThermoMaterialObject::AvailableProps", {out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.AvailableProps(a.valueOut(0)); }),
        method<M>(s, "ICapeThermoMaterialObject::RemoveResults", {strings({"enthalpy"})},
                  [](M& o, Args& a) { return o.RemoveResults(a.value(0)); }),
        method<M>(s, "ICapeThermoMaterialObject::CreateMaterialObject", {out(Kind::ObjectOut)},
                  [](M& o, Args& a) { return o.CreateMaterialObject(a.objectOut(0)); }),
        method<M>(s, "ICapeThermoMaterialObject::Duplicate", {out(Kind::ObjectOut)},
                  [](M& o, Args& a) { return o.Duplicate(a.objectOut(0)); }),
        method<M>(s, "ICapeThermoMaterialObject::ValidityCheck",
                  {strings({"enthalpy"}), out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.ValidityCheck(a.value(0), a.valueOut(1)); }),
        method<M>(s, "ICapeThermoMaterialObject::GetPropList", {out(Kind::ValueOut)},
                  [](M& o, Args& a) { return o.GetPropList(a.valueOut(0)); }),
        method<M>(s, "ICapeThermoMaterialObject::GetNumComponents", {out(Kind::CountOut)},
                  [](M& o, Args& a) { return o.GetNumComponents(a.countOut(0)); }),
    };
    // The material is not the broker, so its put methods are expected to accept a good name and
    // description with S_OK.
    addIdentification(m, s);
    return m;
}

namespace {

// ICapeThermoPropertyPackage and ICapeIdentification on a package; `validity` is what a good
// ValidityCheck answers.
void addPackage(std::vector<Method>& m, Subject s, HRESULT validity)
{
    using P = ICapeThermoPropertyPackage;
    // `validity` reaches the ValidityCheck entry alone; the others keep the default S_OK. This
    // lets packages that differ only in that answer share one table.
    const Method methods[] = {
        method<P>(s, "ICapeThermoPropertyPackage::GetPhaseList", {out(Kind::ValueOut)},
                  [](P& p, Args& a) { return p.GetPhaseList(a.valueOut(0)); }),
        method<P>(s, "ICapeThermoPropertyPackage::GetComponentList",
                  std::vector<Param>(6, out(Kind::ValueInOut)),
                  [](P& p, Args& a) {
                      // Six parameters of one kind, replaced one at a time: while one holds a bad
                      // VARIANT, the other five hold the primed VT_I4. What the callee finds is a
                      // copy it owns, so it may clear and overwrite it without touching the shared
                      // table of bad values.
                      return p.GetComponentList(a.valueOut(0), a.valueOut(1), a.valueOut(2),
                                                a.valueOut(3), a.valueOut(4), a.valueOut(5));
                  }),
        method<P>(s, "ICapeThermoPropertyPackage::GetUniversalConstant",
                  {material(), strings({"molarGasConstant"}), out(Kind::ValueOut)},
                  [](P& p, Args& a) {
                      // The material at 0 is borrowed from the subjects, so a callee that keeps it
                      // needs a reference of its own. Bad cases put NULL, an object that is no
                      // material, or the broker there, so the callee cannot count on the pointer
                      // being a material.
                      return p.GetUniversalConstant(a.object(0), a.value(1), a.valueOut(2));
                  }),
        method<P>(s, "ICapeThermoPropertyPackage::GetComponentConstant",
                  {material(), strings({"molecularWeight"}), out(Kind::ValueOut)},
                  [](P& p, Args& a) {
                      // There is no list of components here, unlike in the material's method of
                      // the same name: index 1 is the list with "molecularWeight" and the output
                      // follows at 2.
                      return p.GetComponentConstant(a.object(0), a.value(1), a.valueOut(2));
                  }),
        method<P>(s, "ICapeThermoPropertyPackage::CalcProp",
                  {material(), strings({"enthalpy"}), strings({"Vapor"}), text("Mixture")},
                  [](P& p, Args& a) {
                      // The indices are one higher than for the material's own CalcProp: the
                      // material takes 0, so "enthalpy", "Vapor" and "Mixture" are at 1, 2 and 3
                      // instead of 0, 1 and 2.
                      return p.CalcProp(a.object(0), a.value(1), a.value(2), a.text(3));
                  }),
        method<P>(
            s, "ICapeThermoPropertyPackage::CalcEquilibrium",
            {material(), text("TP"), emptyValue()},
            [](P& p, Args& a) { return p.CalcEquilibrium(a.object(0), a.text(1), a.value(2)); }),
        method<P>(
            s, "ICapeThermoPropertyPackage::PropCheck",
            {material(), strings({"enthalpy"}), out(Kind::ValueOut)},
            [](P& p, Args& a) { return p.PropCheck(a.object(0), a.value(1), a.valueOut(2)); }),
        method<P>(
            s, "ICapeThermoPropertyPackage::ValidityCheck",
            {material(), strings({"enthalpy"}), out(Kind::ValueOut)},
            [](P& p, Args& a) { return p.ValidityCheck(a.object(0), a.value(1), a.valueOut(2)); },
            validity),
        method<P>(s, "ICapeThermoPropertyPackage::GetPropList", {out(Kind::ValueOut)},
                  [](P& p, Args& a) { return p.GetPropList(a.valueOut(0)); }),
    };
    // Appends copies, since the elements are const; whatever the caller already has in m stays in
    // front.
    m.insert(m.end(), std::begin(methods), std::end(methods));
    // Neither caller passes the broker, so both put methods expect S_OK, on the bridged package
    // too.
    addIdentification(m, s);
}

}  // namespace

// Puts two subjects into one table. Each Method carries its own subject, so the runner finds the
// right object entry by entry and the two groups need no separate run.
std::vector<Method> packageMethods()
{
    std::vector<Method> m;
    // With S_OK expected, a good ValidityCheck goes through the success checks: its output must be
    // a well-formed array or be left exactly as primed.
    addPackage(m, Subject::Package, S_OK);
    using T = ICapeThermoSystem;
    constexpr Subject t = Subject::ThermoSystem;
    m.push_back(method<T>(t, "ICapeThermoSystem::GetPropertyPackages", {out(Kind::ValueOut)},
                          [](T& ts, Args& a) { return ts.GetPropertyPackages(a.valueOut(0)); }));
    // The bad texts go in at 0 with a valid place for the object; the NULL pointer goes in at 1
    // with the good name "Ideal". After a failure the object output may be NULL or still the
    // marker. After a success it must be another pointer, whose reference Args releases.
    m.push_back(method<T>(
        t, "ICapeThermoSystem::ResolvePropertyPackage", {text("Ideal"), out(Kind::ObjectOut)},
        [](T& ts, Args& a) { return ts.ResolvePropertyPackage(a.text(0), a.objectOut(1)); }));
    addIdentification(m, t);
    return m;
}

// Reuses the package table, so the 1.1 package is called through ICapeThermoPropertyPackage with
// the same good and bad arguments as the package in packageMethods.
std::vector<Method> package11Methods()
{
    // 1.1 packages have no ValidityCheck: the bridge says so.
    std::vector<Method> m;
    // The failure code is demanded only of the ValidityCheck with all arguments good. With a bad
    // argument the result is left open, but a failure must still leave outputs and stored state as
    // they were.
    addPackage(m, Subject::BridgedPackage, kCapeNoImpl);

    using G = ICapeThermoPropertyPackageManager;
    constexpr Subject g = Subject::PackageManager11;
    m.push_back(method<G>(g, "ICapeThermoPropertyPackageManager::GetPropertyPackageList",
                          {out(Kind::ValueOut)},
                          [](G& p, Args& a) { return p.GetPropertyPackageList(a.valueOut(0)); }));
    // Takes the same arguments as ResolvePropertyPackage on the thermo system: name at 0, object
    // at 1. Args drops the returned reference when the case ends, before the runner checks that
    // the DLLs can be unloaded.
    m.push_back(method<G>(g, "ICapeThermoPropertyPackageManager::GetPropertyPackage",
                          {text("Ideal"), out(Kind::ObjectOut)}, [](G& p, Args& a) {
                              return p.GetPropertyPackage(a.text(0), a.objectOut(1));
                          }));
    // The manager's put methods expect S_OK, like those of the packages.
    addIdentification(m, g);
    return m;
}
