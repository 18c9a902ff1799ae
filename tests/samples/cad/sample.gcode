;FLAVOR:Marlin
;TIME:60
;Filament used: 0.01m
;Layer height: 0.2
;Generated with a slicer
M140 S60
M104 S200
G28 ; home
G1 Z0.2 F3000
G1 X10 Y10 E1.0 F1500
G1 X20 Y10 E2.0
M104 S0
M84
