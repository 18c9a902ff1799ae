"""The evaluation corpus: the pictures, sounds, clips and texts that the families convert."""
import os
import random
import shutil

IMAGE_SOURCES = [
    # name, ImageMagick source, size
    ("dot", "xc:'#c03020'", "1x1"),
    ("check", "pattern:checkerboard", "16x16"),
    ("rose", "rose:", "70x46"),
    ("plasma", "plasma:fractal -seed 11", "320x240"),
    ("grad", "gradient:'#0040a0-#f0e0c0'", "640x480"),
    ("wide", "plasma:'#204080-#e0c040' -seed 5", "1280x720"),
]


def build_sources(fam):
    s = fam.src
    os.makedirs(s, exist_ok=True)
    for name, source, size in IMAGE_SOURCES:
        fam.sh("convert-im6.q16 -size %s %s -depth 8 -strip %s/%s.png" % (size, source, s, name))
    fam.sh("convert-im6.q16 -size 2400x1600 plasma:fractal -seed 3 -blur 0x1 -depth 8 -strip %s/large.png" % s)
    fam.sh("convert-im6.q16 -size 256x256 radial-gradient:'#ff000000-#00ff00ff' -strip %s/alpha.png" % s)
    fam.sh("convert-im6.q16 %s/plasma.png -colorspace gray -strip %s/gray.png" % (s, s))
    fam.sh("convert-im6.q16 -size 300x100 xc:white -fill black -draw 'rectangle 10,10 290,90' "
           "-fill white -draw 'circle 150,50 150,80' -monochrome -strip %s/mono.png" % s)
    # Sounds: a blip, a second of tones, ten seconds of a chord with noise.
    fam.sh("sox -n -r 8000 -c 1 -b 16 %s/blip.wav synth 0.05 sine 880" % s)
    fam.sh("sox -n -r 44100 -c 2 -b 16 %s/tone.wav synth 1 sine 440 sine 660 gain -3" % s)
    fam.sh("sox -n -r 48000 -c 2 -b 16 %s/chord.wav synth 10 sine 220 sine 277 sine 330 "
           "synth 10 pinknoise mix gain -6" % s)
    fam.sh("sox -n -r 22050 -c 1 -b 16 %s/speech.wav synth 3 sine 300-900 tremolo 6 gain -4" % s)
    # Clips: one frame, two seconds with sound, five seconds larger.
    fam.sh("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=1 -frames:v 1 "
           "-pix_fmt yuv420p %s/frame.y4m" % s)
    fam.sh("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi "
           "-i sine=f=440:sample_rate=44100 -t 2 -c:v rawvideo -pix_fmt yuv420p -c:a pcm_s16le "
           "%s/clip.avi" % s)
    fam.sh("ffmpeg -v error -y -f lavfi -i testsrc2=size=640x360:rate=30 -f lavfi "
           "-i sine=f=330:sample_rate=48000 -t 5 -c:v rawvideo -pix_fmt yuv420p -c:a pcm_s16le "
           "%s/long.avi" % s)
    # Texts: a line, a licence, several licences; Markdown with structure.
    lic = "/usr/share/common-licenses"
    with open(os.path.join(s, "line.txt"), "w") as f:
        f.write("Quarterly figures are in the attached table.\n")
    shutil.copy(os.path.join(lic, "Apache-2.0"), os.path.join(s, "licence.txt"))
    with open(os.path.join(s, "book.txt"), "w") as f:
        for n in ("GPL-3", "LGPL-2.1", "MPL-2.0", "GFDL-1.3", "Artistic", "GPL-2"):
            f.write(open(os.path.join(lic, n), encoding="utf-8", errors="replace").read())
    md = ["# Field report", "", "Prepared for the *audit* team.", "",
          "## Findings", ""]
    for i in range(1, 8):
        md += ["%d. Item %d was checked on site and **passed**." % (i, i)]
    md += ["", "| Site | Files | Share |", "|---|---:|---:|"]
    for i in range(12):
        md += ["| S%02d | %d | %.1f%% |" % (i, 100 + 37 * i, 3.5 * i)]
    md += ["", "## Notes", ""]
    md += open(os.path.join(lic, "BSD")).read().split("\n")
    with open(os.path.join(s, "report.md"), "w") as f:
        f.write("\n".join(md) + "\n")
    with open(os.path.join(s, "short.md"), "w") as f:
        f.write("# Memo\n\nMeeting moved to Friday.\n")
    long_md = "# Handbook\n\n" + "\n\n".join(
        "## Chapter %d\n\n" % i + open(os.path.join(lic, "GPL-3")).read()[i * 2000:(i + 1) * 2000 + 4000]
        for i in range(12))
    with open(os.path.join(s, "handbook.md"), "w") as f:
        f.write(long_md)
    # A small tree of files for the archives.
    tree = os.path.join(s, "tree")
    os.makedirs(os.path.join(tree, "docs"), exist_ok=True)
    shutil.copy(os.path.join(s, "licence.txt"), os.path.join(tree, "LICENSE"))
    shutil.copy(os.path.join(s, "report.md"), os.path.join(tree, "docs", "report.md"))
    shutil.copy(os.path.join(s, "rose.png"), os.path.join(tree, "docs", "rose.png"))
    rnd = random.Random(7)
    with open(os.path.join(tree, "data.bin"), "wb") as f:
        f.write(bytes(rnd.getrandbits(8) for _ in range(3000)))
    big = os.path.join(s, "bigtree")
    os.makedirs(big, exist_ok=True)
    shutil.copy(os.path.join(s, "book.txt"), os.path.join(big, "book.txt"))
    shutil.copy(os.path.join(s, "plasma.png"), os.path.join(big, "plasma.png"))
    with open(os.path.join(big, "noise.bin"), "wb") as f:
        f.write(rnd.randbytes(1 << 20))
    with open(os.path.join(big, "zeros.bin"), "wb") as f:
        f.write(bytes(2 << 20))
    fam.sh("cp /usr/share/common-licenses/GPL-3 %s/tree/docs/COPYING" % s)
