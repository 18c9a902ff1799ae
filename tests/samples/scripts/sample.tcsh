#!/usr/bin/tcsh -f
set n = 3
while ($n > 0)
  echo $n
  @ n--
end
