# Writes a manual page from a program's --help, so the page says what the program says.
#   cmake -DPROGRAM=exe -DNAME=pelmora -DSECTION=6 -DSUMMARY="..." -DVERSION=0.1.0 -DOUT=pelmora.6.gz -P this
# The --help text's first lines up to a blank one are the synopsis; the rest is kept as it is
# laid out (lines flush left that end in a colon become subsection headings). The page is
# compressed without a name or a time stamp, so the same text gives the same bytes.
foreach(var PROGRAM NAME SECTION SUMMARY VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "help_to_manual: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${PROGRAM} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "help_to_manual: ${PROGRAM} --help failed (${status})")
endif()

# Text to roff: backslashes shown as such, minus signs as minus signs, no line read as a request.
function(roff_line text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name_roff "${NAME}")
string(REPLACE "-" "\\-" summary_roff "${SUMMARY}")
set(page ".TH ${title} ${SECTION} \"\" \"${NAME} ${VERSION}\" \"\"\n.SH NAME\n${name_roff} \\- ${summary_roff}\n")

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(part synopsis)
set(page "${page}.SH SYNOPSIS\n.nf\n")
foreach(line IN LISTS lines)
  if(part STREQUAL "synopsis")
    if(line STREQUAL "")
      set(part description)
      set(page "${page}.fi\n.SH DESCRIPTION\n.nf\n")
      continue()
    endif()
    string(REGEX REPLACE "^([Uu]sage: *| +)" "" line "${line}")
    roff_line("${line}" line)
    set(page "${page}${line}\n")
  elseif(line STREQUAL "")
    set(page "${page}.sp\n")
  elseif(line MATCHES "^([A-Za-z][^ :]*( [^ :]+)*):$")
    roff_line("${CMAKE_MATCH_1}" heading)
    set(page "${page}.fi\n.SS ${heading}\n.nf\n")
  else()
    roff_line("${line}" line)
    set(page "${page}${line}\n")
  endif()
endforeach()
set(page "${page}.fi\n")

string(REGEX REPLACE "\\.gz$" "" plain "${OUT}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help_to_manual: gzip ${plain} failed")
endif()
