# fish completion for sorn. The options follow `sorn --help`; a test fails
# when they fall behind it.

complete -c sorn -s h -l help -d 'Print the options and exit'
complete -c sorn -l version -d "Print the version and the default pack's size"
complete -c sorn -s f -l files-from -r -F -d 'Read names from LIST, one a line ("-": standard input)'
complete -c sorn -s 0 -l null -d 'Names in -f lists are separated by NUL bytes'
complete -c sorn -s r -l recursive -d 'Walk folders'
complete -c sorn -s L -l follow -d 'Follow symbolic links met during a walk'
complete -c sorn -s d -l defs -x -a '(__fish_complete_directories)' -d 'Use FOLDER/SornDefs.SRN instead of the built-in pack'
complete -c sorn -l pack -r -F -d 'Use the pack FILE instead of the built-in pack'
complete -c sorn -l json -d 'JSON Lines: one object per file, every candidate'
complete -c sorn -l csv -d 'CSV: a header line, then one row per candidate shown'
complete -c sorn -s b -l brief -d 'Leave out the file name'
complete -c sorn -l mime -d 'Print only the MIME type of the best candidate'
complete -c sorn -l ext -d 'Print only the extension of the best candidate'
complete -c sorn -s n -l top -x -d 'Show the best N candidates'
complete -c sorn -s a -l all -d 'Show every candidate'
complete -c sorn -s e -l explain -d 'Show why each candidate shown matched'
complete -c sorn -s c -l check-ext -d 'Mark files whose extension fits no candidate; exit 3 if any'
complete -c sorn -s j -l jobs -x -d 'Worker threads (default: one per core)'
complete -c sorn -s q -l quiet -d 'No progress line'
complete -c sorn -l summary -d 'End with a table of counts by type'
complete -c sorn -s s -l special-files -d 'Read pipes and devices named directly'
