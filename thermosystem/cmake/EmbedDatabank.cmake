# Writes a C++ file holding the text of the databank's CSV files, so the files in
# thermosystem/data stay the one source of the compiled-in data and the bundled layer is read by
# the same parser as a user's files. Run with cmake -P:
#   cmake -DCOMPONENTS=eos_components.csv -DPR=kij_pr.csv -DSRK=kij_srk.csv -DOUTPUT=x.cpp -P this
cmake_minimum_required(VERSION 3.20)

foreach(var COMPONENTS PR SRK OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedDatabank: -D${var}=... is required")
  endif()
endforeach()

set(delimiter "csv")
foreach(var COMPONENTS PR SRK)
  file(READ "${${var}}" ${var}_text)
  string(FIND "${${var}_text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${${var}}: contains )${delimiter}\", which ends the raw string")
  endif()
endforeach()

file(WRITE "${OUTPUT}.tmp"
"// Generated from eos_components.csv, kij_pr.csv and kij_srk.csv by EmbedDatabank.cmake.
// Do not edit: change the CSV files in thermosystem/data instead.
#include \"BundledDatabank.h\"

namespace thermo {
namespace {

const char kComponents[] = R\"${delimiter}(${COMPONENTS_text})${delimiter}\";
const char kPengRobinsonPairs[] = R\"${delimiter}(${PR_text})${delimiter}\";
const char kSoaveRedlichKwongPairs[] = R\"${delimiter}(${SRK_text})${delimiter}\";

}  // namespace

BundledTexts bundledDatabankTexts() noexcept
{
    return {{kComponents, sizeof kComponents - 1},
            {kPengRobinsonPairs, sizeof kPengRobinsonPairs - 1},
            {kSoaveRedlichKwongPairs, sizeof kSoaveRedlichKwongPairs - 1}};
}

}  // namespace thermo
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
