# The committed text model matches its manifest: the table's SHA-256 is the
# one scripts/train-text-model wrote beside it (a hand edit or a partial
# regeneration shows here).
file(SHA256 ${TABLE} actual)
file(STRINGS ${MANIFEST} line REGEX "^sha256\t")
string(REGEX REPLACE "^sha256\t" "" wanted "${line}")
if(NOT actual STREQUAL wanted)
  message(FATAL_ERROR "${TABLE}: SHA-256 ${actual}, the manifest ${MANIFEST} says ${wanted}")
endif()
