#!/usr/bin/env fish
for w in one two three
    echo $w
end
