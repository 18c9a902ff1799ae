#!/usr/bin/env lua
for i, w in ipairs({"one", "two", "three"}) do print(i, w) end
