[playlist]
File1=one.ogg
Title1=One
Length1=123
NumberOfEntries=1
Version=2
