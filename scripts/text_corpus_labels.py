"""How a file of the text corpus is labelled: by its name, its extension and
where a package keeps it. Shared by scripts/build-text-corpus and
scripts/train-text-model (and the wild measure of scripts/eval-accuracy),
so the three label a file alike.

Every label is a text format of the text layer: id, type, extensions, MIME
type, as the candidate shows them. The formats that the layer's tests name
as well have their fields in the layer's table (src/text/formats.h), read
from there; the others, only the model names, are written here. Either way
a format's fields are written once. "text-plain" is prose and lists: it
teaches the model what is no format at all, and its answer is the generic
one ("ASCII text", "UTF-8 text").
"""
import os
import re

SAMPLE_BYTES = 8 * 1024  # what the text layer reads (kTextSampleBytes)
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAYER_FORMATS = os.path.join(ROOT, "src/text/formats.h")
_FORMAT = re.compile(r'\{"(text-[a-z0-9-]+)",\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)"\}')


def layer_formats(path=LAYER_FORMATS):
    """The formats of the text layer's table: id -> (type, extensions, MIME)."""
    found = {}
    with open(path, encoding="utf-8") as f:
        for m in _FORMAT.finditer(f.read()):
            fields = m.group(2, 3, 4)
            if found.setdefault(m.group(1), fields) != fields:
                raise ValueError("%s: %s has two sets of fields" % (path, m.group(1)))
    return found


# The formats only the model names.
MODEL_ONLY = {
    "text-plain": ("text", "TXT", "text/plain"),
    "text-pod": ("Perl POD document", "POD", "text/x-pod"),
    "text-erb": ("ERB template", "ERB", "text/x-erb"),
    "text-coffeescript": ("CoffeeScript source", "COFFEE", "text/x-coffeescript"),
    "text-lua": ("Lua source", "LUA", "text/x-lua"),
    "text-cython": ("Cython source", "PYX/PXD", "text/x-cython"),
    "text-elisp": ("Emacs Lisp source", "EL", "text/x-emacs-lisp"),
    "text-vim": ("Vim script", "VIM", "text/x-vim"),
    "text-scheme": ("Scheme source", "SCM/SS", "text/x-scheme"),
    "text-lisp": ("Common Lisp source", "LISP/LSP/CL/ASD", "text/x-common-lisp"),
    "text-racket": ("Racket source", "RKT", "text/x-racket"),
    "text-ocaml": ("OCaml source", "ML/MLI", "text/x-ocaml"),
    "text-erlang": ("Erlang source", "ERL/HRL", "text/x-erlang"),
    "text-elixir": ("Elixir source", "EX/EXS", "text/x-elixir"),
    "text-bibtex": ("BibTeX database", "BIB", "text/x-bibtex"),
    "text-texinfo": ("Texinfo document", "TEXI/TEXINFO", "text/x-texinfo"),
    "text-awk": ("AWK script", "AWK", "text/x-awk"),
    "text-css": ("CSS style sheet", "CSS", "text/css"),
    "text-scss": ("Sass (SCSS) style sheet", "SCSS/SASS", "text/x-scss"),
    "text-less": ("Less style sheet", "LESS", "text/x-less"),
    "text-desktop": ("desktop entry", "DESKTOP", "application/x-desktop"),
    "text-systemd": ("systemd unit", "SERVICE/SOCKET/TIMER/TARGET/MOUNT/PATH", "text/plain"),
    "text-automake": ("Automake file", "AM", "text/x-makefile"),
    "text-m4": ("M4 macros", "M4", "text/x-m4"),
    "text-autoconf": ("Autoconf script", "AC", "text/x-m4"),
    "text-debian-changelog": ("Debian changelog", "", "text/plain"),
    "text-po": ("gettext catalogue", "PO/POT", "text/x-gettext-translation"),
    "text-pkgconfig": ("pkg-config file", "PC", "text/plain"),
    "text-libtool": ("libtool library file", "LA", "text/plain"),
    "text-vala": ("Vala source", "VALA/VAPI", "text/x-vala"),
    "text-qml": ("QML source", "QML", "text/x-qml"),
    "text-glsl": ("GLSL shader", "GLSL/VERT/FRAG", "text/x-glsl"),
    "text-protobuf": ("Protocol Buffers definition", "PROTO", "text/x-protobuf"),
    "text-haskell": ("Haskell source", "HS", "text/x-haskell"),
    "text-sed": ("sed script", "SED", "text/x-sed"),
        "text-dtd": ("XML document type definition", "DTD", "application/xml-dtd"),
    "text-julia": ("Julia source", "JL", "text/x-julia"),
    "text-r": ("R source", "R", "text/x-r"),
    "text-csharp": ("C# source", "CS", "text/x-csharp"),
    "text-fortran": ("Fortran source", "F90/F/FOR", "text/x-fortran"),
    "text-asm": ("assembly source", "S/ASM", "text/x-asm"),
    "text-pascal": ("Pascal source", "PAS/PP", "text/x-pascal"),
    "text-d": ("D source", "D", "text/x-d"),
    "text-nix-gnuplot": ("gnuplot script", "GP/GNUPLOT/PLT", "text/x-gnuplot"),
    "text-gomod": ("Go module file", "MOD", "text/plain"),
    "text-gosum": ("Go module checksums", "SUM", "text/plain"),
    "text-dockerfile": ("Dockerfile", "", "text/x-dockerfile"),
    "text-lintian": ("Lintian overrides", "", "text/plain"),
    "text-bst": ("BibTeX style", "BST", "text/plain"),
    "text-logrotate": ("logrotate configuration", "", "text/plain"),
}

FORMATS = layer_formats()
for _id, _fields in MODEL_ONLY.items():
    if _id in FORMATS:
        raise ValueError("%s: written in %s too; keep one" % (_id, LAYER_FORMATS))
    FORMATS[_id] = _fields

EXT = {
    ".c": "text-c", ".cc": "text-cpp", ".cpp": "text-cpp", ".cxx": "text-cpp",
    ".hpp": "text-cpp", ".hh": "text-cpp", ".hxx": "text-cpp", ".h": "text-c",
    ".go": "text-go", ".rs": "text-rust", ".pl": "text-perl", ".pm": "text-perl",
    ".pod": "text-pod", ".rb": "text-ruby", ".erb": "text-erb", ".js": "text-javascript",
    ".mjs": "text-javascript", ".cjs": "text-javascript", ".ts": "text-typescript",
    ".mts": "text-typescript", ".coffee": "text-coffeescript", ".lua": "text-lua",
    ".php": "text-php", ".py": "text-python", ".pyi": "text-python", ".pyx": "text-cython",
    ".pxd": "text-cython", ".el": "text-elisp", ".vim": "text-vim", ".scm": "text-scheme",
    ".ss": "text-scheme", ".lisp": "text-lisp", ".lsp": "text-lisp", ".asd": "text-lisp",
    ".rkt": "text-racket", ".ml": "text-ocaml", ".mli": "text-ocaml", ".erl": "text-erlang",
    ".hrl": "text-erlang", ".ex": "text-elixir", ".exs": "text-elixir", ".tcl": "text-tcl",
    ".tex": "text-latex", ".sty": "text-latex", ".cls": "text-latex", ".ltx": "text-latex",
    ".dtx": "text-latex", ".bib": "text-bibtex", ".texi": "text-texinfo",
    ".texinfo": "text-texinfo", ".sql": "text-sql", ".sh": "text-shell", ".bash": "text-shell",
    ".awk": "text-awk", ".css": "text-css", ".scss": "text-scss", ".less": "text-less",
    ".html": "text-html", ".htm": "text-html", ".md": "text-markdown",
    ".markdown": "text-markdown", ".rst": "text-rst", ".yaml": "text-yaml", ".yml": "text-yaml",
    ".toml": "text-toml", ".ini": "text-ini", ".desktop": "text-desktop",
    ".service": "text-systemd", ".socket": "text-systemd", ".timer": "text-systemd",
    ".json": "text-json", ".xml": "text-xml", ".svg": "text-svg", ".csv": "text-csv",
    ".mk": "text-makefile", ".mak": "text-makefile", ".am": "text-automake",
    ".cmake": "text-cmake", ".m4": "text-m4", ".ac": "text-autoconf", ".ps": "text-postscript",
    ".eps": "text-postscript", ".diff": "text-diff", ".patch": "text-diff", ".po": "text-po",
    ".pot": "text-po", ".pc": "text-pkgconfig", ".la": "text-libtool", ".vala": "text-vala",
    ".vapi": "text-vala", ".qml": "text-qml", ".glsl": "text-glsl", ".vert": "text-glsl",
    ".frag": "text-glsl", ".proto": "text-protobuf", ".java": "text-java",
    ".hs": "text-haskell", ".sed": "text-sed", ".xsl": "text-xsl", ".xslt": "text-xsl",
    ".dtd": "text-dtd", ".jl": "text-julia", ".r": "text-r", ".cs": "text-csharp",
    ".f90": "text-fortran", ".f": "text-fortran", ".for": "text-fortran", ".s": "text-asm",
    ".asm": "text-asm", ".pas": "text-pascal", ".pp": "text-pascal", ".d": "text-d",
    ".gp": "text-nix-gnuplot", ".gnuplot": "text-nix-gnuplot", ".srt": "text-srt",
    ".txt": "text-plain",
    ".target": "text-systemd", ".mount": "text-systemd", ".bst": "text-bst",
}

NAMES = {
    "makefile": "text-makefile", "gnumakefile": "text-makefile", "go.mod": "text-gomod",
    "go.sum": "text-gosum", "dockerfile": "text-dockerfile",
    "cmakelists.txt": "text-cmake", "configure.ac": "text-autoconf",
    "configure.in": "text-autoconf", "rakefile": "text-ruby", "gemfile": "text-ruby",
    "debian.control": "text-deb822", "changelog.debian": "text-debian-changelog",
    "readme": "text-plain", "copying": "text-plain", "license": "text-plain",
    "authors": "text-plain", "news": "text-plain", "todo": "text-plain", "thanks": "text-plain",
}

# Completions and units are kept where their tools look for them, most
# without an extension.
PLACES = [
    (re.compile(r"^usr/share/bash-completion/completions/[^/.]+$"), "text-shell"),
    (re.compile(r"^(usr/)?lib/systemd/(system|user)/[^/]+\.(service|socket|timer|target|mount|path)$"),
     "text-systemd"),
    (re.compile(r"^usr/share/lintian/overrides/[^/]+$"), "text-lintian"),
    (re.compile(r"^etc/logrotate\.d/[^/]+$"), "text-logrotate"),
]
MAN = re.compile(r"(^|/)usr/share/man/(?:[^/]+/)?man\d[^/]*/[^/]+\.\d[a-z0-9]*(\.gz)?$")
CPP_MARKS = re.compile(rb"\b(namespace|template\s*<|class\s+\w+\s*[:{]|std::|public:|private:|nullptr)")


def label_of(rel):
    """The label of a package's file (path relative to the package's root), or None."""
    if MAN.search(rel):
        return "text-troff"
    for rx, label in PLACES:
        if rx.search(rel):
            return label
    base = os.path.basename(rel)
    low = base.lower()
    if low.endswith(".gz"):
        low = low[:-3]
        # Only documents that are gzipped by habit are read through gzip.
        if not (rel.startswith("usr/share/doc/") or rel.startswith("usr/share/man/")):
            return None
    if low in NAMES:
        return NAMES[low]
    if rel.startswith("usr/share/doc/") and low == "copyright":
        return "text-plain"
    # Documentation tools keep a page's source as NAME.rst.txt, NAME.md.txt.
    for kept in (".rst.txt", ".md.txt"):
        if low.endswith(kept):
            return EXT[kept[:-4]]
    ext = os.path.splitext(low)[1]
    if ext == ".in":  # Makefile.in, foo.pc.in: the template keeps its format
        return label_of(rel[: -3]) if not low.startswith("makefile") else "text-makefile"
    if ext == ".txt" and "cmake" in rel.lower() and low != "cmakelists.txt":
        return None
    return EXT.get(ext)


def refine(label, data):
    """Headers are C or C++ by what they hold; a machine-readable copyright
    file is Debian control data."""
    if label == "text-c" and CPP_MARKS.search(data):
        return "text-cpp"
    if label == "text-plain" and data.startswith(b"Format:"):
        return "text-deb822"
    return label
