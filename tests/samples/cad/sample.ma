//Maya ASCII 2020 scene
//Name: sample.ma
requires maya "2020";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "sample";
// End of sample.ma
