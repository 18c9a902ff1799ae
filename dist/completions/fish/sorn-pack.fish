# fish completion for sorn-pack. The subcommands and their options follow
# `sorn-pack --help` and `sorn-pack COMMAND --help`; a test fails when they
# fall behind them.

set -l commands build check dump formats learn
complete -c sorn-pack -f -n "not __fish_seen_subcommand_from $commands" -a build -d 'Compile readable definitions (TOML) into a pack'
complete -c sorn-pack -f -n "not __fish_seen_subcommand_from $commands" -a check -d 'Report departures from a well-formed pack'
complete -c sorn-pack -f -n "not __fish_seen_subcommand_from $commands" -a dump -d 'Print a pack as readable definitions (TOML)'
complete -c sorn-pack -f -n "not __fish_seen_subcommand_from $commands" -a formats -d 'List every format (type, extension, MIME type, PRONOM identifiers)'
complete -c sorn-pack -f -n "not __fish_seen_subcommand_from $commands" -a learn -d 'Derive a definition from sample files of one type'
complete -c sorn-pack -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version and exit'
complete -c sorn-pack -s h -l help -d 'Print the options and exit'

complete -c sorn-pack -n '__fish_seen_subcommand_from build' -s o -l output -r -F -d 'The pack to write'
complete -c sorn-pack -n '__fish_seen_subcommand_from dump' -s o -l output -r -F -d 'Write to this file instead of standard output'

complete -c sorn-pack -n '__fish_seen_subcommand_from formats' -l markdown -d 'Print a Markdown table'
complete -c sorn-pack -n '__fish_seen_subcommand_from formats' -l sort -d 'Sort by type name'

complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l type -x -d 'Type name of the definition'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l ext -x -d 'Extension of the definition'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l mime -x -d 'MIME type of the definition'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l not -r -F -d 'Counter-samples: files that must not match'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l min-run -x -d 'Shortest pattern away from offset 0'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l max-run -x -d 'Longest pattern'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l max-patterns -x -d 'Patterns before those added for counter-samples'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l min-string -x -d 'Shortest string'
complete -c sorn-pack -n '__fish_seen_subcommand_from learn' -l max-strings -x -d 'Strings before those added for counter-samples'
