# Runs tesra-demo and checks that it ends with status 0 and prints the
# quarter turn in the plane of x and w, which carries x onto w, and the
# gamma-family values. Called as cmake -DPROGRAM=<path> -P CheckDemo.cmake.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tesra-demo ended with ${status}\n${out}${err}")
endif()
if(out MATCHES "FATAL")
  message(FATAL_ERROR "tesra-demo reported an error:\n${out}")
endif()
set(quarter_turn
  "Rotation by 90 degrees in the plane of x and w:\n"
  "         0          0          0         -1 \n"
  "         0          1          0          0 \n"
  "         0          0          1          0 \n"
  "         1          0          0          0 \n\n")
string(CONCAT quarter_turn ${quarter_turn})
string(FIND "${out}" "${quarter_turn}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "tesra-demo did not print the quarter-turn matrix:\n${out}")
endif()
foreach(line "GammaF(5) = 24\n" "Factorial(10) = 3628800\n" "BinCof(52, 5) = 2598960\n")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "tesra-demo did not print ${line}:\n${out}")
  endif()
endforeach()
