"""The text model's features, as src/text/model.cc computes them (the two
must agree to the bit; tests/unit/text_model_test.cc checks fixed cases).

The first MODEL_BYTES of the text are cut into tokens: a run of letters,
digits, '_' and bytes of 0x80 and above; a line break, with the tab that
opens the next line when there is one ("\\n\\t"); any other byte but white
space on its own. Each token gives its own feature and one for it and the
token before it (the first token's "before" is the start). A feature is a
bucket of BUCKETS by a 32-bit hash; the buckets present count once.
"""
import re

MODEL_BYTES = 4096
BUCKETS = 1 << 15
_TOKEN = re.compile(rb"\n\t|\n|[A-Za-z0-9_\x80-\xff]+|[^ \t\r\v\f\nA-Za-z0-9_\x80-\xff]")
_START = 0x9E3779B9
M32 = 0xFFFFFFFF


def fnv1a(b):
    h = 0x811C9DC5
    for c in b:
        h = ((h ^ c) * 0x01000193) & M32
    return h


def mix(x):
    x = ((x ^ (x >> 16)) * 0x7FEB352D) & M32
    x = ((x ^ (x >> 15)) * 0x846CA68B) & M32
    return x ^ (x >> 16)


_cache = {}


def token_hashes(text):
    out = []
    for t in _TOKEN.findall(text[:MODEL_BYTES]):
        h = _cache.get(t)
        if h is None:
            h = fnv1a(t)
            if len(_cache) < 2_000_000:
                _cache[t] = h
        out.append(h)
    return out


def buckets(text):
    """The sorted distinct buckets of a text's features."""
    hs = token_hashes(text)
    seen = set()
    prev = _START
    mask = BUCKETS - 1
    for h in hs:
        seen.add(mix(h) & mask)
        seen.add(mix((prev * 0x01000193 + h) & M32 ^ 0x5BD1E995) & mask)
        prev = h
    return sorted(seen)


def tokens(text):
    return _TOKEN.findall(text[:MODEL_BYTES])
