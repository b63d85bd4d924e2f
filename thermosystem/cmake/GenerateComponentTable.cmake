# Writes the C++ table of pure-component data from the two CSV files, so the CSVs stay the one
# source of the numbers compiled into the package. Run with cmake -P:
#   cmake -DCOMPONENTS=components.csv -DEXTENDED=components_extended.csv -DOUTPUT=Table.cpp -P this
# Columns are found by header name; rows of the two files are joined on `name` and must agree on
# `cas`. Any missing or malformed value stops the build, except `tb_K`, which may be empty.
cmake_minimum_required(VERSION 3.20)  # empty CSV fields stay list elements (policy CMP0007)

foreach(var COMPONENTS EXTENDED OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "GenerateComponentTable: -D${var}=... is required")
  endif()
endforeach()

set(number_pattern "^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$")
set(text_pattern "^[A-Za-z0-9 ()-]+$")

# Reads a CSV file into <prefix>_header (list of column names) and <prefix>_rows (row count);
# row i's fields are in <prefix>_row_<i>.
function(read_csv file prefix)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  list(POP_FRONT lines header_line)
  string(REPLACE "," ";" header "${header_line}")
  set(${prefix}_header "${header}" PARENT_SCOPE)
  list(LENGTH header column_count)
  set(count 0)
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "[\";]")
      message(FATAL_ERROR "${file}: quoted fields and semicolons are not supported: ${line}")
    endif()
    string(REPLACE "," ";" fields "${line}")
    list(LENGTH fields field_count)
    if(NOT field_count EQUAL column_count)
      message(FATAL_ERROR "${file}: ${field_count} fields where the header has ${column_count}: ${line}")
    endif()
    set(${prefix}_row_${count} "${fields}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
  endforeach()
  set(${prefix}_rows ${count} PARENT_SCOPE)
endfunction()

# Sets <out> to the field of column <column> in row <row> of table <prefix>.
macro(field prefix row column out)
  list(FIND ${prefix}_header "${column}" _index)
  if(_index EQUAL -1)
    message(FATAL_ERROR "column ${column} is missing")
  endif()
  list(GET ${prefix}_row_${row} ${_index} ${out})
endmacro()

# Appends the numeric field as a C++ double literal to <list>; an empty field is allowed only
# when <optional> is TRUE and becomes NaN.
macro(append_number prefix row column list optional)
  field(${prefix} ${row} ${column} _value)
  if(_value STREQUAL "" AND ${optional})
    list(APPEND ${list} "kNone")
  elseif(_value MATCHES "${number_pattern}")
    list(APPEND ${list} "${_value}")
  else()
    message(FATAL_ERROR "row ${row}, column ${column}: '${_value}' is not a number")
  endif()
endmacro()

macro(append_text prefix row column list)
  field(${prefix} ${row} ${column} _value)
  if(NOT _value MATCHES "${text_pattern}")
    message(FATAL_ERROR "row ${row}, column ${column}: '${_value}' is not a plain name")
  endif()
  list(APPEND ${list} "\"${_value}\"")
endmacro()

read_csv("${COMPONENTS}" base)
read_csv("${EXTENDED}" ext)
if(base_rows EQUAL 0)
  message(FATAL_ERROR "${COMPONENTS} holds no components")
endif()

set(rows "")
math(EXPR last "${base_rows} - 1")
foreach(i RANGE ${last})
  field(base ${i} name name)
  field(base ${i} cas cas)
  set(match -1)
  math(EXPR ext_last "${ext_rows} - 1")
  foreach(j RANGE ${ext_last})
    field(ext ${j} name ext_name)
    if(ext_name STREQUAL name)
      set(match ${j})
    endif()
  endforeach()
  if(match EQUAL -1)
    message(FATAL_ERROR "${name} has no row in ${EXTENDED}")
  endif()
  field(ext ${match} cas ext_cas)
  if(NOT ext_cas STREQUAL cas)
    message(FATAL_ERROR "${name}: CAS ${cas} in ${COMPONENTS} but ${ext_cas} in ${EXTENDED}")
  endif()

  set(identity "")
  append_text(base ${i} name identity)
  append_text(base ${i} cas identity)
  append_text(base ${i} formula identity)
  set(constants "")
  append_number(base ${i} mw_g_per_mol constants FALSE)
  append_number(base ${i} tb_K constants TRUE)
  foreach(column tc_K pc_Pa omega)
    append_number(base ${i} ${column} constants FALSE)
  endforeach()
  set(cp "")
  foreach(column cp_a0 cp_a1 cp_a2 cp_a3 cp_a4)
    append_number(base ${i} ${column} cp FALSE)
  endforeach()
  set(cp_range "")
  foreach(column cp_Tmin_K cp_Tmax_K)
    append_number(base ${i} ${column} cp_range FALSE)
  endforeach()
  set(psat "")
  foreach(column psat101_C1 psat101_C2 psat101_C3 psat101_C4 psat101_C5 psat101_Tmin_K psat101_Tmax_K)
    append_number(ext ${match} ${column} psat FALSE)
  endforeach()
  set(hvap "")
  foreach(column hvap106_Tc_K hvap106_C1_J_per_mol hvap106_C2 hvap106_C3 hvap106_C4
                 hvap106_Tmin_K hvap106_Tmax_K)
    append_number(ext ${match} ${column} hvap FALSE)
  endforeach()

  foreach(group identity constants cp cp_range psat hvap)
    string(REPLACE ";" ", " ${group} "${${group}}")
  endforeach()
  string(APPEND rows "    {${identity},\n     ${constants},\n"
                     "     {{${cp}}, ${cp_range}},\n     {${psat}},\n     {${hvap}}},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp"
"// Generated from components.csv and components_extended.csv by GenerateComponentTable.cmake.
// Do not edit: change the CSV files in thermosystem/data instead.
#include \"PureComponent.h\"

#include <limits>

namespace thermo {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

const PureComponent kComponents[] = {
${rows}};

}  // namespace

ComponentRange allComponents() noexcept
{
    return {kComponents, sizeof kComponents / sizeof kComponents[0]};
}

}  // namespace thermo
")
# Rewrites the output only when it changed, so an unchanged table does not recompile.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
