# Ninja job pools sized from this machine's memory. The units on Boost.Beast take gigabytes each
# to compile with the sanitizers, the others a few hundred megabytes: run only as many heavy
# units and links side by side as half the memory holds, whatever -j asks for.
cmake_host_system_information(RESULT zibo_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
set(ZIBO_HEAVY_UNIT_MB 3500 CACHE STRING "Memory one heavy unit takes to compile, in MiB")
set(ZIBO_LINK_MB 1500 CACHE STRING "Memory one link of a test program takes, in MiB")
math(EXPR zibo_heavy_jobs "${zibo_memory_mb} / 2 / ${ZIBO_HEAVY_UNIT_MB}")
math(EXPR zibo_link_jobs "${zibo_memory_mb} / 2 / ${ZIBO_LINK_MB}")
if(zibo_heavy_jobs LESS 1)
  set(zibo_heavy_jobs 1)
endif()
if(zibo_link_jobs LESS 1)
  set(zibo_link_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS zibo_heavy=${zibo_heavy_jobs} zibo_link=${zibo_link_jobs})
set(CMAKE_JOB_POOL_LINK zibo_link)
message(STATUS "Job pools: ${zibo_heavy_jobs} heavy units, ${zibo_link_jobs} links at a time (${zibo_memory_mb} MiB)")
