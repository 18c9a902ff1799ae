"""The evaluation corpus: audio."""
import struct

from evalcorpus.runner import family

FF = "ffmpeg -v error -y -bitexact"


@family("audio", ["sox", "libsox-fmt-all", "ffmpeg", "lame", "flac", "vorbis-tools", "opus-tools",
                  "speex", "wavpack", "musepack-tools", "twolame", "abcmidi"])
def audio(f):
    s = f.src
    srcs = ("blip", "tone", "chord", "speech")

    def ff(group, name, inp, opts):
        f.make(group, name, "%s -i %s/%s.wav %s %s" % (FF, s, inp, opts, name),
               made="ffmpeg %s" % opts)

    for n in srcs:
        f.make("wav", "sox-%s.wav" % n, "sox %s/%s.wav sox-%s.wav" % (s, n, n), made="sox")
    f.make("wav", "sox-24.wav", "sox %s/tone.wav -b 24 sox-24.wav" % s)
    f.make("wav", "sox-float.wav", "sox %s/chord.wav -e floating-point -b 32 sox-float.wav" % s)
    f.make("wav", "sox-ulaw.wav", "sox %s/speech.wav -e u-law sox-ulaw.wav" % s)
    f.make("wav", "sox-adpcm.wav", "sox %s/speech.wav -e ima-adpcm sox-adpcm.wav" % s)
    f.make("wav", "sox-8bit.wav", "sox %s/blip.wav -b 8 sox-8bit.wav" % s)
    ff("wav", "ffmpeg.wav", "tone", "-c:a pcm_s16le")
    ff("wav", "ffmpeg-alaw.wav", "speech", "-c:a pcm_alaw")
    ff("wav", "ffmpeg-msadpcm.wav", "chord", "-c:a adpcm_ms")
    ff("wav", "ffmpeg-mp3.wav", "tone", "-c:a libmp3lame")
    ff("wav", "ffmpeg-51.wav", "tone", "-af 'pan=5.1|c0=c0|c1=c1|c2=c0|c3=c1|c4=c0|c5=c1' -c:a pcm_s24le")
    f.make_py("wav", "python-wave.wav", "python3 wave module", lambda p: py_wave(p))
    ff("bwf", "ffmpeg-bext.wav", "tone", "-write_bext 1 -metadata description=Take1")
    ff("bwf", "ffmpeg-bext-chord.wav", "chord", "-write_bext 1 -metadata originator=Desk")
    ff("rf64", "ffmpeg-rf64.wav", "chord", "-rf64 always")
    ff("rf64", "ffmpeg-rf64-tone.wav", "tone", "-rf64 always")
    ff("w64", "ffmpeg.w64", "tone", "")
    f.make("w64", "sox.w64", "sox %s/chord.wav sox.w64" % s)
    for n in ("blip", "chord"):
        f.make("aiff", "sox-%s.aiff" % n, "sox %s/%s.wav sox-%s.aiff" % (s, n, n), made="sox")
    ff("aiff", "ffmpeg.aiff", "tone", "")
    ff("aiff", "ffmpeg-24.aif", "speech", "-c:a pcm_s24be")
    f.make_py("aiff", "python-aifc.aiff", "python3 aifc module", lambda p: py_aiff(p))
    f.make("aifc", "sox.aifc", "sox %s/tone.wav sox.aifc" % s)
    f.make("aifc", "sox-ulaw.aifc", "sox %s/speech.wav -e u-law -t aifc sox-ulaw.aifc" % s)
    ff("aifc", "ffmpeg-ima.aifc", "chord", "-c:a adpcm_ima_qt -f aiff")
    for n in srcs:
        f.make("flac", "flac-%s.flac" % n, "flac -s %s/%s.wav -o flac-%s.flac" % (s, n, n), made="flac")
    f.make("flac", "flac-8.flac", "flac -s -8 %s/chord.wav -o flac-8.flac" % s)
    ff("flac", "ffmpeg.flac", "tone", "")
    f.make("flac", "sox.flac", "sox %s/speech.wav sox.flac" % s)
    f.make("flac", "flac-tagged.flac", "flac -s -T ARTIST=Band -T TITLE=Song %s/tone.wav -o flac-tagged.flac" % s)
    for n in srcs:
        f.make("mp3", "lame-%s.mp3" % n, "lame --quiet %s/%s.wav lame-%s.mp3" % (s, n, n), made="lame")
    f.make("mp3", "lame-notag.mp3", "lame --quiet -t %s/tone.wav lame-notag.mp3" % s)
    f.make("mp3", "lame-id3v1.mp3", "lame --quiet --id3v1-only --tt Song --ta Band %s/chord.wav lame-id3v1.mp3" % s)
    f.make("mp3", "lame-id3v2.mp3", "lame --quiet --id3v2-only --tt Song --ta Band %s/chord.wav lame-id3v2.mp3" % s)
    f.make("mp3", "lame-vbr.mp3", "lame --quiet -V 2 %s/chord.wav lame-vbr.mp3" % s)
    f.make("mp3", "lame-8k.mp3", "lame --quiet -b 8 --resample 8 %s/speech.wav lame-8k.mp3" % s)
    ff("mp3", "ffmpeg.mp3", "tone", "-c:a libmp3lame")
    ff("mp3", "ffmpeg-noid3.mp3", "chord", "-c:a libmp3lame -id3v2_version 0 -write_xing 0")
    ff("mp3", "ffmpeg-shine.mp3", "speech", "-c:a libshine -ar 32000 -id3v2_version 0")
    f.make("mp3", "sox.mp3", "sox %s/tone.wav sox.mp3" % s)
    f.make("mp2", "twolame.mp2", "twolame --quiet %s/tone.wav twolame.mp2" % s)
    ff("mp2", "ffmpeg.mp2", "chord", "-c:a mp2")
    ff("mp2", "ffmpeg-22k.mp2", "speech", "-c:a mp2 -ar 22050")
    for n in srcs:
        f.make("ogg-vorbis", "oggenc-%s.ogg" % n, "oggenc -Q %s/%s.wav -o oggenc-%s.ogg" % (s, n, n), made="oggenc")
    ff("ogg-vorbis", "ffmpeg.ogg", "chord", "-c:a libvorbis")
    f.make("ogg-vorbis", "sox.ogg", "sox %s/tone.wav sox.ogg" % s)
    f.make("ogg-vorbis", "oggenc-tag.oga", "oggenc -Q -t Song -a Band %s/tone.wav -o oggenc-tag.oga" % s)
    for n in ("blip", "tone", "chord"):
        f.make("ogg-opus", "opusenc-%s.opus" % n, "opusenc --quiet %s/%s.wav opusenc-%s.opus" % (s, n, n), made="opusenc")
    ff("ogg-opus", "ffmpeg.opus", "speech", "-c:a libopus")
    ff("ogg-opus", "ffmpeg-native.opus", "tone", "-c:a opus -strict -2 -ar 48000")
    f.make("ogg-flac", "flac-ogg.oga", "flac -s --ogg %s/tone.wav -o flac-ogg.oga" % s)
    f.make("ogg-flac", "flac-ogg-chord.oga", "flac -s --ogg %s/chord.wav -o flac-ogg-chord.oga" % s)
    f.make("ogg-speex", "speexenc.spx", "speexenc %s/speech.wav speexenc.spx 2>/dev/null" % s)
    f.make("ogg-speex", "speexenc-wb.spx", "sox %s/tone.wav -r 16000 -c 1 t16.wav && speexenc -w t16.wav speexenc-wb.spx 2>/dev/null" % s)
    ff("ogg-speex", "ffmpeg.spx", "speech", "-c:a libspeex -ar 16000")
    for n in ("blip", "tone", "chord"):
        ff("m4a", "ffmpeg-%s.m4a" % n, n, "-c:a aac -f ipod")
    ff("m4a", "ffmpeg-alac.m4a", "tone", "-c:a alac -f ipod")
    ff("aac", "ffmpeg.aac", "tone", "-c:a aac -f adts")
    ff("aac", "ffmpeg-chord.aac", "chord", "-c:a aac -b:a 64k -f adts")
    ff("aac", "ffmpeg-speech.aac", "speech", "-c:a aac -f adts")
    ff("ac3", "ffmpeg.ac3", "tone", "-c:a ac3")
    ff("ac3", "ffmpeg-chord.ac3", "chord", "-c:a ac3 -b:a 96k")
    ff("ac3", "ffmpeg-eac3.eac3", "chord", "-c:a eac3 -f eac3")
    ff("dts", "ffmpeg.dts", "chord", "-c:a dca -strict -2 -ar 48000")
    ff("dts", "ffmpeg-tone.dts", "tone", "-c:a dca -strict -2")
    ff("wma", "ffmpeg.wma", "tone", "-c:a wmav2")
    ff("wma", "ffmpeg-v1.wma", "chord", "-c:a wmav1")
    for n in ("blip", "tone"):
        f.make("au", "sox-%s.au" % n, "sox %s/%s.wav sox-%s.au" % (s, n, n), made="sox")
    ff("au", "ffmpeg.au", "speech", "")
    f.make("au", "sox-ulaw.snd", "sox %s/speech.wav -e u-law -t au sox-ulaw.snd" % s)
    f.make("voc", "sox.voc", "sox %s/speech.wav sox.voc" % s)
    ff("voc", "ffmpeg.voc", "blip", "-c:a pcm_u8")
    f.make("amr", "sox.amr", "sox %s/speech.wav -r 8000 -t amr-nb sox.amr" % s)
    ff("caf", "ffmpeg.caf", "tone", "")
    ff("caf", "ffmpeg-alac.caf", "chord", "-c:a alac")
    f.make("wavpack", "wavpack.wv", "wavpack -q %s/chord.wav -o wavpack.wv" % s)
    f.make("wavpack", "wavpack-hybrid.wv", "wavpack -q -b256 %s/tone.wav -o wavpack-hybrid.wv" % s)
    ff("wavpack", "ffmpeg.wv", "speech", "")
    ff("tta", "ffmpeg.tta", "tone", "")
    ff("tta", "ffmpeg-chord.tta", "chord", "")
    f.make("mpc", "mpcenc.mpc", "mpcenc --silent %s/tone.wav mpcenc.mpc" % s)
    f.make("mpc", "mpcenc-chord.mpc", "mpcenc --silent --quality 3 %s/chord.wav mpcenc-chord.mpc" % s)
    abc = ("X:1\\nT:Corpus tune\\nM:4/4\\nL:1/8\\nK:G\\nGABc d2 e2|d2 B2 G4|]\\n",
           "X:2\\nT:Long tune\\nM:3/4\\nL:1/8\\nK:D\\n" + "|:D2 F2 A2|d4 A2|B2 A2 F2|E6:|\\n" * 20,
           "X:3\\nT:Two voices\\nM:2/4\\nL:1/8\\nK:C\\nV:1\\ncdef gabc|\\nV:2\\nC,E,G,C E,G,CE|]\\n")
    for i, tune in enumerate(abc):
        f.make("midi", "abc2midi-%d.mid" % i, "printf '%s' > t%d.abc && abc2midi t%d.abc -o abc2midi-%d.mid >/dev/null" % (tune, i, i, i),
               made="abc2midi")
    f.make("8svx", "sox.8svx", "sox %s/speech.wav -b 8 sox.8svx" % s)
    f.make("8svx", "sox-blip.8svx", "sox %s/blip.wav -b 8 sox-blip.8svx" % s)
    f.make("sph", "sox.sph", "sox %s/speech.wav sox.sph" % s)
    f.make("sph", "sox-tone.sph", "sox %s/tone.wav sox-tone.sph" % s)
    f.make("ircam", "sox.sf", "sox %s/tone.wav -t ircam sox.sf" % s)
    ff("ircam", "ffmpeg.sf", "speech", "-f ircam")
    f.make("avr", "sox.avr", "sox %s/speech.wav -b 16 sox.avr" % s)
    f.make("sox", "sox.sox", "sox %s/tone.wav sox.sox" % s)
    ff("adx", "ffmpeg.adx", "tone", "-c:a adpcm_adx")
    ff("mmf", "ffmpeg.mmf", "speech", "-ar 8000 -ac 1")
    ff("truehd", "ffmpeg.thd", "chord", "-c:a truehd -strict -2")
    ff("codec2", "ffmpeg.c2", "speech", "-ar 8000 -ac 1 -c:a libcodec2 -mode 3200")
    # Every source sound through sox's and ffmpeg's writers.
    for group, ext, tool in (("wav", "wav", "sox"), ("aiff", "aiff", "sox"), ("aifc", "aifc", "sox"), ("au", "au", "sox"),
                             ("voc", "voc", "sox"), ("8svx", "8svx", "sox"), ("sph", "sph", "sox"), ("ircam", "sf", "sox"),
                             ("avr", "avr", "sox"), ("sox", "sox", "sox"), ("flac", "flac", "sox"), ("w64", "w64", "sox"),
                             ("ogg-vorbis", "ogg", "sox"), ("mp3", "mp3", "sox"), ("wavpack", "wv", "ffmpeg"),
                             ("caf", "caf", "ffmpeg"), ("tta", "tta", "ffmpeg"), ("ac3", "ac3", "ffmpeg"), ("wma", "wma", "ffmpeg"),
                             ("m4a", "m4a", "ffmpeg"), ("aac", "aac", "ffmpeg"), ("mp2", "mp2", "ffmpeg"), ("ogg-opus", "opus", "ffmpeg"),
                             ("adx", "adx", "ffmpeg"), ("mmf", "mmf", "ffmpeg"), ("rf64", "wav", "ffmpeg-rf64"),
                             ("bwf", "wav", "ffmpeg-bext"), ("ogg-flac", "oga", "flac"), ("ogg-speex", "spx", "speexenc")):
        for n in srcs:
            name = "%s-all-%s.%s" % (tool, n, ext)
            if tool == "sox":
                extra = "-b 8" if group in ("8svx",) else "-r 8000" if group == "sph" and n == "chord" else ""
                f.make(group, name, "sox %s/%s.wav %s %s" % (s, n, extra, name), made="sox")
            elif tool == "flac":
                f.make(group, name, "flac -s --ogg %s/%s.wav -o %s" % (s, n, name), made="flac --ogg")
            elif tool == "speexenc":
                f.make(group, name, "speexenc %s/%s.wav %s 2>/dev/null || (sox %s/%s.wav -r 16000 -c 1 t.wav && speexenc t.wav %s 2>/dev/null)"
                       % (s, n, name, s, n, name), made="speexenc")
            else:
                opts = {"ffmpeg-rf64": "-rf64 always", "ffmpeg-bext": "-write_bext 1", "mmf": "-ar 8000 -ac 1",
                        "aac": "-f adts", "m4a": "-c:a aac -f ipod", "adx": "-c:a adpcm_adx", "opus": "-c:a libopus",
                        "wma": "-c:a wmav2"}.get(tool if tool.startswith("ffmpeg-") else ext, "")
                ff(group, name, n, opts)


def py_wave(path):
    import math
    import wave
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i / 9))) for i in range(16000)))


def py_aiff(path):
    import warnings
    warnings.simplefilter("ignore")
    import aifc
    import math
    with aifc.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(11025)
        w.writeframes(b"".join(struct.pack(">h", int(9000 * math.sin(i / 5))) for i in range(5000)))
