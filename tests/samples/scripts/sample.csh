#!/bin/csh -f
set words = (one two three)
foreach w ($words)
  echo $w
end
