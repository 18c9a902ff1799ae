# fish completion for sorn. The options follow `sorn --help`, and those of
# the serve section `sorn serve --help`; a test fails when they fall behind
# them.

# "sorn serve ...": serve is a command only as the first argument.
function __sorn_serving
    set -l words (commandline -opc)
    test (count $words) -ge 2; and test "$words[2]" = serve
end

complete -c sorn -n "not __sorn_serving" -s h -l help -d 'Print the options and exit'
complete -c sorn -n "not __sorn_serving" -l version -d "Print the version and the default pack's size"
complete -c sorn -n "not __sorn_serving" -s f -l files-from -r -F -d 'Read names from LIST, one a line ("-": standard input)'
complete -c sorn -n "not __sorn_serving" -s 0 -l null -d 'Names in -f lists are separated by NUL bytes'
complete -c sorn -n "not __sorn_serving" -s r -l recursive -d 'Walk folders'
complete -c sorn -n "not __sorn_serving" -s L -l follow -d 'Follow symbolic links met during a walk'
complete -c sorn -n "not __sorn_serving" -s d -l defs -x -a '(__fish_complete_directories)' -d 'Use FOLDER/SornDefs.SRN instead of the built-in pack'
complete -c sorn -n "not __sorn_serving" -l pack -r -F -d 'Use the pack FILE instead of the built-in pack'
complete -c sorn -n "not __sorn_serving" -l pack-add -r -F -d 'Add the definitions of the pack FILE after those in use'
complete -c sorn -n "not __sorn_serving" -l json -d 'JSON Lines: one object per file, every candidate'
complete -c sorn -n "not __sorn_serving" -l csv -d 'CSV: a header line, then one row per candidate shown'
complete -c sorn -n "not __sorn_serving" -s b -l brief -d 'Leave out the file name'
complete -c sorn -n "not __sorn_serving" -l mime -d 'Print only the MIME type of the best candidate'
complete -c sorn -n "not __sorn_serving" -l ext -d 'Print only the extension of the best candidate'
complete -c sorn -n "not __sorn_serving" -s n -l top -x -d 'Show the best N candidates'
complete -c sorn -n "not __sorn_serving" -s a -l all -d 'Show every candidate'
complete -c sorn -n "not __sorn_serving" -s e -l explain -d 'Show why each candidate shown matched'
complete -c sorn -n "not __sorn_serving" -s c -l check-ext -a 'known all' -d 'Mark files whose extension fits no candidate; exit 3 if any'
complete -c sorn -n "not __sorn_serving" -s j -l jobs -x -d 'Worker threads (default: one per core)'
complete -c sorn -n "not __sorn_serving" -s q -l quiet -d 'No progress line'
complete -c sorn -n "not __sorn_serving" -l summary -d 'End with a table of counts by type'
complete -c sorn -n "not __sorn_serving" -s s -l special-files -d 'Read pipes and devices named directly'
complete -c sorn -n "not __sorn_serving" -s z -l uncompress -d 'Identify what compressed data holds too'
complete -c sorn -n "not __sorn_serving" -s Z -l look-inside -d 'Identify the members of archives too'
complete -c sorn -n "not __sorn_serving" -l inside-depth -x -d 'Levels of archives looked into (-Z)'
complete -c sorn -n "not __sorn_serving" -l inside-members -x -d 'Members of one file identified (-Z)'
complete -c sorn -n "not __sorn_serving" -l inside-bytes -x -d 'Bytes decompressed from one file (-Z)'
complete -c sorn -n "not __sorn_serving" -l pack-only -d 'Only the pack\'s candidates: leave out the text layer'
complete -c sorn -n "not __sorn_serving" -s i -l mime-encoding -d 'Print the encoding (charset) of the contents'

# The first argument may be the serve command, as well as a file.
complete -c sorn -n "test (count (commandline -opc)) -eq 1" -a serve -d 'Identify files over HTTP'

# >>> sorn serve
complete -c sorn -n __sorn_serving -s h -l help -d 'Print the options and exit'
complete -c sorn -n __sorn_serving -l listen -x -d 'Address and port to listen on (port 0: any free one)'
complete -c sorn -n __sorn_serving -l pack -r -F -d 'Serve the pack FILE (reloaded on SIGHUP) instead of the built-in pack'
complete -c sorn -n __sorn_serving -l root -x -a '(__fish_complete_directories)' -d 'Allow GET /v1/identify?path= for files beneath FOLDER'
complete -c sorn -n __sorn_serving -l threads -x -d 'Threads for connections and identification'
complete -c sorn -n __sorn_serving -l max-body -x -d 'Largest body accepted (413 above it); suffixes K, M, G'
complete -c sorn -n __sorn_serving -l max-connections -x -d 'Open connections at most (503 for more)'
complete -c sorn -n __sorn_serving -l timeout -x -d "Seconds for a request's header, each read of a body and each write"
complete -c sorn -n __sorn_serving -l request-timeout -x -d 'Seconds for a whole request, header and body'
complete -c sorn -n __sorn_serving -l min-rate -x -d 'Bytes a second that a body must keep up after --timeout'
complete -c sorn -n __sorn_serving -l allow-remote-reload -d 'Accept POST /v1/reload from other hosts than this one'
complete -c sorn -n __sorn_serving -l reload-token-file -r -F -d 'POST /v1/reload must carry the token of FILE'
complete -c sorn -n __sorn_serving -s q -l quiet -d 'Say nothing on standard error but failures'
# <<< sorn serve
