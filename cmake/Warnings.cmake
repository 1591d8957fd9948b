# Our code builds with warnings as errors; third-party headers come in as SYSTEM includes.
function(sr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()
