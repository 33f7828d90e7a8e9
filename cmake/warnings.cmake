# Warnings for our own targets; outside headers are included as system headers.
function(pelmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
