# How many programs link at once. Linking a sanitizer build's test program takes up to 2 GB, and
# once the compiles come from a cache every test program links at the same moment: as many links
# as the build has jobs would run the machine out of memory. One link per 3 GB of memory (Ninja
# only; other generators ignore pools).
cmake_host_system_information(RESULT _plinvor_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR _plinvor_links "${_plinvor_memory_mb} / 3072")
if(_plinvor_links LESS 1)
  set(_plinvor_links 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS plinvor_link=${_plinvor_links})
set(CMAKE_JOB_POOL_LINK plinvor_link)
