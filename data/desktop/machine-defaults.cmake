# Writes the read-only machine defaults of an installation (share/velmori/registry.ini):
# QRVPath, the help program of the same installation.
#   cmake -DOUTPUT=<file> -DQUORVA=<path of bin/quorva> -P machine-defaults.cmake
# The value is quoted so that a path holding "," or ";" stays one text.
string(REPLACE "\\" "\\\\" quoted "${QUORVA}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
file(WRITE "${OUTPUT}"
  "; Machine defaults of this installation, read by Brontal and Quorva; never written by them.\n"
  "[SOFTWARE]\n"
  "Velmori%20Software\\QRVPath=\"${quoted}\"\n")
