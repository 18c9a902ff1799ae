"""The evaluation corpus: other binary formats."""

from evalcorpus.runner import family

@family("misc", ["git", "gettext", "mktorrent", "transmission-cli", "tzdata", "libc-bin", "ncurses-bin", "python3"])
def misc(f):
    s = f.src
    f.make("torrent", "mktorrent.torrent", "mktorrent -a http://tracker.invalid/announce -o mktorrent.torrent %s/book.txt >/dev/null" % s)
    f.make("torrent", "mktorrent-dir.torrent", "mktorrent -a http://tracker.invalid/announce -c corpus -o mktorrent-dir.torrent %s/tree >/dev/null" % s)
    f.make("torrent", "transmission.torrent", "transmission-create -t http://tracker.invalid/announce -o transmission.torrent %s/bigtree >/dev/null" % s)
    git = "git -c user.name=Corpus -c user.email=c@example.org -c init.defaultBranch=main"
    f.sh("rm -rf repo && mkdir repo && cd repo && %s init -q && cp -r %s/tree/. . && %s add -A && %s commit -q -m one && "
         "echo more >> LICENSE && %s commit -q -am two && %s gc -q" % (git, s, git, git, git, git))
    f.make("git-pack", "git.pack", "cp repo/.git/objects/pack/*.pack git.pack", made="git gc (pack)")
    f.make("git-idx", "git.idx", "cp repo/.git/objects/pack/*.idx git.idx", made="git gc (pack index)")
    f.make("git-index", "git.index", "cp repo/.git/index git.index", made="git add (index)")
    f.make("git-bundle", "git.bundle", "cd repo && %s bundle create ../git.bundle --all 2>/dev/null" % git, made="git bundle create")
    f.make("diff", "git.diff", "cd repo && %s diff HEAD~1 > ../git.diff" % git, made="git diff")
    f.make("git-patch", "git-format-patch.patch", "cd repo && %s format-patch -1 --stdout > ../git-format-patch.patch" % git, made="git format-patch")
    f.make("mo", "msgfmt.mo", "cp /usr/share/locale/de/LC_MESSAGES/tar.mo msgfmt.mo 2>/dev/null || cp $(ls /usr/share/locale/*/LC_MESSAGES/*.mo | head -1) msgfmt.mo",
           made="a message catalogue of Debian (msgfmt)")
    f.make("po", "msgunfmt.po", "msgunfmt msgfmt.mo > msgunfmt.po", made="msgunfmt")
    f.make("po", "xgettext.pot", "printf '#include <libintl.h>\\nint main(void){ puts(gettext(\"Hello\")); puts(gettext(\"Bye\")); }\\n' > g.c && "
           "xgettext -o xgettext.pot g.c", made="xgettext")
    f.make("mo", "msgfmt-own.mo", "msgfmt -o msgfmt-own.mo msgunfmt.po", made="msgfmt")
    f.make("tzif", "zic-Berlin.tzif", "mkdir -p zi && zic -d zi /usr/share/zoneinfo/tzdata.zi 2>/dev/null; cp zi/Europe/Berlin zic-Berlin.tzif 2>/dev/null || "
           "cp /usr/share/zoneinfo/Europe/Berlin zic-Berlin.tzif", made="zic (tzdata)")
    f.make("tzif", "zic-UTC.tzif", "cp zi/UTC zic-UTC.tzif 2>/dev/null || cp /usr/share/zoneinfo/UTC zic-UTC.tzif", made="zic (tzdata)")
    f.make("terminfo", "tic-xterm.terminfo", "mkdir -p ti && infocmp xterm-256color > x.src && tic -o ti x.src && cp ti/x/xterm-256color tic-xterm.terminfo",
           made="infocmp | tic")
    f.make("terminfo", "tic-vt100.terminfo", "infocmp vt100 > v.src && tic -o ti v.src && cp ti/v/vt100 tic-vt100.terminfo", made="infocmp | tic")
