@echo off
setlocal
for %%w in (one two three) do echo %%w
endlocal
