#!/usr/bin/env bash
# Samples of the science family: geographic data (vectors, map data,
# coordinate systems), meteorological messages, bioinformatics files,
# biomedical signals, instrument and lab data, statistics packages' data
# files and machine-learning arrays and models.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8
# GDAL: no .aux.xml side files, no time stamps in the GeoTIFF.
export GDAL_PAM_ENABLED=NO GTIFF_WRITE_TOWGS84=NO

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need_py() {  # need_py MODULE PACKAGE: the same for a module of Debian's python3
  /usr/bin/python3 -c "import $1" 2>/dev/null && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y "$2" >/dev/null
}
need gdal_translate gdal-bin
need grib_set libeccodes-tools
need samtools samtools
need bcftools bcftools
need osmium osmium-tool
need pspp pspp
need faketime faketime
need /usr/bin/python3 python3
need_py numpy python3-numpy
need_py h5py python3-h5py
need_py scipy python3-scipy
need_py pandas python3-pandas
need_py pyBigWig python3-pybigwig
py=/usr/bin/python3

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
manifest_begin "$work/MANIFEST.tsv"

# --- Geographic rasters and coordinate systems (GDAL) -------------------------
printf 'ncols 4\nnrows 4\nxllcorner 10\nyllcorner 46\ncellsize 1\nNODATA_value -9999\n1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n' >in.asc
gdal_translate -q -a_srs EPSG:4326 -ot Float32 in.asc src.tif
# Some drivers stamp the time of the run: faketime fixes it.
at() { faketime -f '2023-11-14 22:13:20' "$@"; }
gt() {  # gt DRIVER OUTPUT [OPTION...]: src.tif converted by gdal_translate
  local drv=$1 o=$2; shift 2
  at gdal_translate -q -of "$drv" "$@" src.tif "$o"
}
gt AAIGrid grid.asc
cp grid.prj "$out/sample-wkt.prj"
add sample-wkt.prj PRJ "Esri projection file (WKT)" - "gdal_translate -of AAIGrid (the .prj beside the grid)"
gt HDF4Image "$out/sample.hdf"
add sample.hdf HDF "HDF4 file" - "gdal_translate -of HDF4Image"

# --- Meteorological messages (ecCodes) -------------------------------------------
s=/usr/share/eccodes/samples
grib_set -s date=20231114 "$s/GRIB1.tmpl" "$out/sample-ed1.grib"
add sample-ed1.grib GRIB "GRIB edition 1" - "grib_set on ecCodes' GRIB1 template"
grib_set -s date=20231114 "$s/GRIB2.tmpl" "$out/sample-ed2.grib2"
add sample-ed2.grib2 GRIB2 "GRIB edition 2" - "grib_set on ecCodes' GRIB2 template"
bufr_set -s typicalYearOfCentury=23 "$s/BUFR3.tmpl" "$out/sample-ed3.bufr"
add sample-ed3.bufr BUFR "BUFR edition 3" - "bufr_set on ecCodes' BUFR3 template"
bufr_set -s typicalYear=2023 "$s/BUFR4.tmpl" "$out/sample-ed4.bufr"
add sample-ed4.bufr BUFR "BUFR edition 4" - "bufr_set on ecCodes' BUFR4 template"

# --- Geographic vectors (OGR) and map data ------------------------------------------
cat >in.csv <<'EOF'
id,name,WKT
1,alpha,"POINT (10.5 46.5)"
2,beta,"POINT (11.5 47.5)"
EOF
og() {  # og DRIVER OUTPUT [OPTION...]: in.csv converted by ogr2ogr
  local drv=$1 o=$2; shift 2
  at ogr2ogr -f "$drv" -a_srs EPSG:4326 -oo GEOM_POSSIBLE_NAMES=WKT -oo KEEP_GEOM_COLUMNS=NO "$@" "$o" in.csv
}
og 'ESRI Shapefile' shape.shp
cp shape.shp "$out/sample.shp"
add sample.shp SHP "Esri shapefile (main file)" - "ogr2ogr -f 'ESRI Shapefile'"
cp shape.shx "$out/sample.shx"
add sample.shx SHX "Esri shapefile index" - "ogr2ogr -f 'ESRI Shapefile' (the .shx)"
OGR_SQLITE_PRAGMA=page_size=1024 OGR_CURRENT_DATE=2023-11-14T22:13:20Z og GPKG "$out/sample.gpkg"
add sample.gpkg GPKG "OGC GeoPackage" SQLITE "ogr2ogr -f GPKG"
og MBTiles "$out/sample.mbtiles" -dsco MAXZOOM=0
add sample.mbtiles MBTILES "MBTiles tile set" SQLITE "ogr2ogr -f MBTiles"
og FlatGeobuf "$out/sample.fgb"
add sample.fgb FGB "FlatGeobuf" - "ogr2ogr -f FlatGeobuf"
og GML "$out/sample.gml" -dsco XSISCHEMA=OFF
add sample.gml GML "Geography Markup Language" XML "ogr2ogr -f GML"
og GeoJSON "$out/sample.geojson"
add sample.geojson GEOJSON "GeoJSON" - "ogr2ogr -f GeoJSON"
og GeoJSONSeq "$out/sample.geojsons" -lco RS=YES
add sample.geojsons GEOJSONS "GeoJSON text sequence" - "ogr2ogr -f GeoJSONSeq -lco RS=YES"
og 'MapInfo File' mapinfo.tab
cp mapinfo.tab "$out/sample-mapinfo.tab"
add sample-mapinfo.tab TAB "MapInfo table" - "ogr2ogr -f 'MapInfo File' (the .tab)"
og OGR_GMT "$out/sample.gmt"
add sample.gmt GMT "GMT vector data" - "ogr2ogr -f OGR_GMT"
printf 'id,x,y\n1,10.5,46.5\n' >xy.csv
at ogr2ogr -f OpenFileGDB -a_srs EPSG:4326 -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y sample.gdb xy.csv
cp sample.gdb/a00000001.gdbtable "$out/sample.gdbtable"
add sample.gdbtable GDBTABLE "Esri file geodatabase table" - "ogr2ogr -f OpenFileGDB (its first table)"
cat >in.osm <<'EOF'
<?xml version='1.0' encoding='UTF-8'?>
<osm version="0.6" generator="sample">
  <node id="1" version="1" timestamp="2023-11-14T22:13:20Z" lat="46.5" lon="10.5">
    <tag k="name" v="alpha"/>
  </node>
  <node id="2" version="1" timestamp="2023-11-14T22:13:20Z" lat="47.5" lon="11.5"/>
  <way id="3" version="1" timestamp="2023-11-14T22:13:20Z">
    <nd ref="1"/>
    <nd ref="2"/>
    <tag k="highway" v="track"/>
  </way>
</osm>
EOF
osmium cat --no-progress -O -o "$out/sample.osm.pbf" --output-header=generator=sample in.osm
add sample.osm.pbf PBF "OpenStreetMap protocol buffer data" - "osmium cat -o .osm.pbf"
osmium cat --no-progress -O -o "$out/sample.osm" --output-header=generator=sample in.osm
add sample.osm OSM "OpenStreetMap XML data" XML "osmium cat -o .osm"

# --- Bioinformatics -------------------------------------------------------------------
printf '>chr1\nACGTACGTACGTACGTACGTACGTACGTACGTACGTACGT\nACGTACGTACGTACGTACGTACGTACGTACGTACGTACGT\n' >ref.fa
samtools faidx ref.fa
m5=$(sed 1d ref.fa | tr -d '\n' | md5sum | cut -d' ' -f1)
printf '@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:80\tM5:%s\tUR:ref.fa\nr1\t0\tchr1\t1\t60\t8M\t*\t0\t0\tACGTACGT\tIIIIIIII\nr2\t0\tchr1\t5\t60\t8M\t*\t0\t0\tACGTACGT\tIIIIIIII\n' "$m5" >in.sam
samtools view -h --no-PG -o "$out/sample.sam" in.sam
add sample.sam SAM "Sequence Alignment/Map text" - "samtools view -h"
samtools view -b --no-PG -o aln.bam in.sam
samtools index aln.bam
cp aln.bam.bai "$out/sample.bam.bai"
add sample.bam.bai BAI "BAM index" - "samtools index"
# The reference is found by its MD5 in a cache folder, so that the header's
# UR field stays "ref.fa" and not this run's temporary path.
mkdir cache && sed 1d ref.fa | tr -d '\n' >"cache/$m5"
REF_PATH="$work/cache/%s" REF_CACHE="$work/cache/%s" samtools view -C --no-PG -o sample.cram in.sam
cp sample.cram "$out/"
add sample.cram CRAM "CRAM alignments" - "samtools view -C"
printf '##fileformat=VCFv4.2\n##contig=<ID=chr1,length=80>\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\nchr1\t5\t.\tA\tG\t50\tPASS\t.\n' >in.vcf
bcftools view --no-version -Ov -o "$out/sample.vcf" in.vcf
add sample.vcf VCF "Variant Call Format" - "bcftools view -Ov"
"$py" - "$out/sample.bw" <<'EOF'
import sys, pyBigWig
bw = pyBigWig.open(sys.argv[1], 'w')
bw.addHeader([('chr1', 1000)], maxZooms=0)
bw.addEntries(['chr1', 'chr1'], [0, 100], ends=[50, 150], values=[1.0, 2.0])
bw.close()
EOF
add sample.bw BW "bigWig signal track" - "python3 pyBigWig"

# --- Lab and statistics data ----------------------------------------------------------
at "$py" - "$out" <<'EOF'
import sys, numpy as np, scipy.io, h5py, pandas as pd
d = sys.argv[1]
scipy.io.savemat(d + '/sample-v5.mat', {'x': np.arange(4.0)})
# MAT-file 7.3 is HDF5 behind a 512-byte user block holding the MAT header
# text, the subsystem offset, version 0x0200 and the "IM" byte order mark;
# MATLAB 7.4 and near it wrote "7.0" and HDF5 schema 0.05 there.
for name, head in [
        ('sample-v73.mat', b'MATLAB 7.3 MAT-file, Platform: GLNXA64, Created on: '
                           b'Tue Nov 14 22:13:20 2023 HDF5 schema 1.00 .'),
        ('sample-v70-hdf5.mat', b'MATLAB 7.0 MAT-file, Platform: GLNX86, Created on: '
                                b'Tue Nov 14 22:13:20 2023 HDF5 schema 0.05 .')]:
    with h5py.File('mat.h5', 'w', userblock_size=512, track_order=False) as f:
        f.create_dataset('x', data=np.arange(4.0), track_times=False)
    with open('mat.h5', 'r+b') as f:
        f.write(head.ljust(116, b' ') + bytes(8) + b'\x00\x02IM')
    open(d + '/' + name, 'wb').write(open('mat.h5', 'rb').read())
df = pd.DataFrame({'id': [1, 2], 'name': ['a', 'b']})
t = pd.Timestamp('2023-11-14 22:13')
df.to_stata(d + '/sample-v118.dta', write_index=False, version=118, time_stamp=t)
df.to_stata(d + '/sample-v114.dta', write_index=False, version=114, time_stamp=t)
EOF
add sample-v5.mat MAT "MATLAB MAT-file (level 5)" - "python3 scipy.io.savemat"
add sample-v73.mat MAT "MATLAB MAT-file (version 7.3, HDF5)" - "python3 h5py with a 512-byte user block, MAT header written into it"
add sample-v70-hdf5.mat MAT "MATLAB MAT-file (HDF5, 7.0 header)" - "python3 h5py with a 512-byte user block, MATLAB 7.4's header written into it"
add sample-v118.dta DTA "Stata data file (format 118)" - "python3 pandas to_stata version=118"
add sample-v114.dta DTA "Stata data file (format 114)" - "python3 pandas to_stata version=114"
cat >spss.sps <<'EOF'
DATA LIST LIST /id (F2) name (A4).
BEGIN DATA
1 a
2 b
END DATA.
SAVE OUTFILE='sample.sav'.
SAVE OUTFILE='sample.zsav' /ZCOMPRESSED.
EXPORT OUTFILE='sample.por'.
EOF
at pspp -O format=txt -o /dev/null spss.sps
cp sample.sav sample.zsav sample.por "$out/"
add sample.sav SAV "SPSS system file" - "pspp SAVE OUTFILE"
add sample.zsav ZSAV "SPSS compressed system file" - "pspp SAVE OUTFILE /ZCOMPRESSED"
add sample.por POR "SPSS portable file" - "pspp EXPORT OUTFILE"

# --- Machine-learning arrays --------------------------------------------------------
"$py" - "$out" <<'EOF'
# What numpy.savez writes (one .npy member per array, stored), with the
# member's time stamp fixed.
import sys, zipfile, numpy as np
with zipfile.ZipFile(sys.argv[1] + '/sample.npz', 'w', zipfile.ZIP_STORED) as z:
    with z.open(zipfile.ZipInfo('x.npy', (2023, 11, 14, 22, 13, 20)), 'w') as f:
        np.lib.format.write_array(f, np.arange(4, dtype='<i4'))
EOF
add sample.npz NPZ "NumPy array archive" ZIP "python3 numpy.lib.format.write_array into zipfile, as numpy.savez does"

gt R "$out/sample.rda" -co COMPRESS=NO
add sample.rda RDA "R data (RData, uncompressed)" - "gdal_translate -of R -co COMPRESS=NO"

# --- Formats no Debian tool writes, from their public layouts ------------------------
# Headers and a little content with filler values: enough to be recognised,
# not meant to hold real measurements or weights.
"$py" - "$out" <<'PYEOF'
import json, pickle, struct, sys, zipfile
d = sys.argv[1]
def write(name, data):
    open(d + '/' + name, 'wb').write(data)
le16, le32, le64 = (lambda v: struct.pack('<H', v)), (lambda v: struct.pack('<I', v)), (lambda v: struct.pack('<Q', v))
be16, be32 = (lambda v: struct.pack('>H', v)), (lambda v: struct.pack('>I', v))
a = lambda s, n: s.encode().ljust(n)

# EDF+ with one signal of one record: the fixed header, the signal header
# fields (each field for all signals in turn), then the samples.
def edf(version, reserved, samples):
    h = a(version, 8) if isinstance(version, str) else version
    h += a('X X X X', 80) + a('Startdate 14-NOV-2023 X X X', 80) + a('14.11.23', 8) + a('22.13.20', 8)
    h += a('512', 8) + a(reserved, 44) + a('1', 8) + a('1', 8) + a('1', 4)
    h += a('EEG Fpz', 16) + a('AgAgCl electrode', 80) + a('uV', 8) + a('-3200', 8) + a('3200', 8)
    h += a('-32768', 8) + a('32767', 8) + a('HP:0.1Hz', 80) + a(str(len(samples)), 8) + a('', 32)
    return h + samples
write('sample.edf', edf('0', 'EDF+C', b''.join(le16(i) for i in range(8))))
write('sample.bdf', edf(b'\xffBIOSEMI', '24BIT', b''.join(i.to_bytes(3, 'little') for i in range(8))))
# ABF2: signature, version 2.0.6.0, info size 512, episode and start data.
abf = b'ABF2' + bytes([0, 6, 0, 2]) + le32(512) + le32(1) + le32(20231114) + le32(80000000)
write('sample.abf', abf.ljust(1024, b'\0'))
# FCS 3.1: header (version, blanks, the TEXT, DATA and ANALYSIS offsets),
# the TEXT segment (keyword/value pairs), DATA (one event of two floats).
data = struct.pack('>ff', 1.5, 2.5)
text = '|$BEGINANALYSIS|0|$ENDANALYSIS|0|$BEGINSTEXT|0|$ENDSTEXT|0|$BEGINDATA|{bd}|$ENDDATA|{ed}|$BYTEORD|4,3,2,1|$DATATYPE|F|$MODE|L|$NEXTDATA|0|$PAR|2|$TOT|1|$P1N|FSC-A|$P1B|32|$P1E|0,0|$P1R|1024|$P2N|SSC-A|$P2B|32|$P2E|0,0|$P2R|1024|'
t0 = 58
for _ in range(3):
    bd = t0 + len(text.format(bd=0, ed=0)) + 10
    tx = text.format(bd=bd, ed=bd + len(data) - 1)
    bd = t0 + len(tx)
    tx = text.format(bd=bd, ed=bd + len(data) - 1)
hdr = b'FCS3.1    ' + b''.join(str(v).rjust(8).encode() for v in (t0, t0 + len(tx) - 1, bd, bd + len(data) - 1, 0, 0))
write('sample.fcs', hdr.ljust(t0, b' ') + tx.encode() + data)
# JCAMP-DX 4.24, a tiny infrared spectrum.
write('sample.jdx', b'##TITLE=sample\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=INFRARED SPECTRUM\r\n##XUNITS=1/CM\r\n##YUNITS=TRANSMITTANCE\r\n'
      b'##FIRSTX=400\r\n##LASTX=403\r\n##NPOINTS=4\r\n##XFACTOR=1\r\n##YFACTOR=1\r\n##XYDATA=(X++(Y..Y))\r\n400 90 91 92 93\r\n##END=\r\n')
# mzML with one spectrum and no binary data.
write('sample.mzML', b'<?xml version="1.0" encoding="utf-8"?>\n<mzML xmlns="http://psi.hupo.org/ms/mzml" version="1.1.0">\n'
      b'  <cvList count="1"><cv id="MS" fullName="Proteomics Standards Initiative Mass Spectrometry Ontology" URI="https://purl.obolibrary.org/obo/ms.obo"/></cvList>\n'
      b'  <fileDescription><fileContent><cvParam cvRef="MS" accession="MS:1000580" name="MSn spectrum"/></fileContent></fileDescription>\n'
      b'  <run id="sample"><spectrumList count="0" defaultDataProcessingRef="dp"/></run>\n</mzML>\n')
# Thermo raw file: the file header (magic, signature, version...).
write('sample.raw', (b'\x01\xa1' + 'Finnigan'.encode('utf-16-le') + bytes(18) + le32(66)).ljust(4096, b'\0'))
# NASA CDF 3: magic, uncompressed, then the CDF descriptor record.
write('sample.cdf', b'\xcd\xf3\x00\x01\x00\x00\xff\xff' + struct.pack('>qi', 312, 1) + bytes(300))
# Garmin FIT: a 14-byte header (size, protocol 2.0, profile 21.07, data
# size, ".FIT", header CRC 0), a file_id definition and data message, CRC.
msg = bytes([0x40, 0, 0, 0, 0, 2, 0, 1, 0, 4, 4, 0x86]) + bytes([0x00, 4]) + le32(1700000000 - 631065600)
write('sample.fit', bytes([14, 0x20]) + le16(2107) + le32(len(msg)) + b'.FIT' + le16(0) + msg + le16(0))

# 2bit: header (signature, version 0, one sequence, reserved), the index
# (name and offset), the record (size, no N or mask blocks, packed bases).
name = b'chr1'
off = 16 + 1 + len(name) + 4
write('sample.2bit', le32(0x1a412743) + le32(0) + le32(1) + le32(0) + bytes([len(name)]) + name + le32(off)
      + le32(8) + le32(0) + le32(0) + le32(0) + bytes([0x1b, 0x1b]))
# ABIF: "ABIF", version 101, the tdir entry that points at the directory,
# then the directory (one entry, "PBAS" 1, with its bases in line).
entry = lambda name, num, etype, esize, count, data: name + be32(num) + be16(etype) + be16(esize) + be32(count) + be32(count * esize) + data
tdir = entry(b'tdir', 1, 1023, 28, 1, be32(128)) + be32(0)
pbas = entry(b'PBAS', 1, 2, 1, 4, b'ACGT') + be32(0)
write('sample.ab1', (b'ABIF' + be16(101) + tdir).ljust(128, b'\0') + pbas)
# SFF: magic, version 1, index offset and length, read count, header
# length, key and flow lengths, flowgram format 1, the flow chars and key.
flows, key = b'TACG' * 4, b'TCAG'
sff = b'.sff' + be32(1) + struct.pack('>QI', 0, 0) + be32(0) + be16(31 + 16 + 4 + 5) + be16(4) + be16(16) + b'\x01' + flows + key
write('sample.sff', sff.ljust(64, b'\0'))
write('sample.gff3', b'##gff-version 3\n##sequence-region chr1 1 80\nchr1\tsample\tgene\t1\t40\t.\t+\t.\tID=gene1;Name=sample\n')
write('sample.gb', b'LOCUS       SAMPLE                    80 bp    DNA     linear   SYN 14-NOV-2023\nDEFINITION  sample sequence.\n'
      b'ACCESSION   SAMPLE\nFEATURES             Location/Qualifiers\n     source          1..80\n                     /organism="synthetic construct"\n'
      b'ORIGIN\n        1 acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt\n       61 acgtacgtac gtacgtacgt\n//\n')

# SAS XPORT 5: the library header records, a member with no variables.
rec = lambda s: s.encode().ljust(80)
xpt = rec('HEADER RECORD*******LIBRARY HEADER RECORD!!!!!!!000000000000000000000000000000')
xpt += rec('SAS     SAS     SASLIB  9.4     X64_10PR                        14NOV23:22:13:20')
xpt += rec('14NOV23:22:13:20')
xpt += rec('HEADER RECORD*******MEMBER  HEADER RECORD!!!!!!!000000000000000001600000000140')
write('sample.xpt', xpt)
# SAS7BDAT: the magic, alignment bytes, the encoding, "SAS FILE", the data
# set name; the header is a page of 1024 bytes.
sb = bytearray(1024)
sb[0:32] = bytes.fromhex('000000000000000000000000C2EA8160B31411CFBD92080009C7318C181F1011')
sb[32:40] = b'\x22\x22\x00\x32\x01\x01\x00\x00'   # alignment, 64-bit off; little-endian
sb[70] = 20                                      # encoding: UTF-8
sb[84:92] = b'SAS FILE'; sb[92:100] = b'SAMPLE  '; sb[156:164] = b'DATA    '
write('sample.sas7bdat', bytes(sb))

# PyTorch checkpoint of one tensor, laid out as torch.save writes it.
st = zipfile.ZIP_STORED
with zipfile.ZipFile(d + '/sample.pt', 'w', st) as z:
    for name, data in (('sample/data.pkl', pickle.dumps({'weight': [0.0, 1.0]}, protocol=2)),
                       ('sample/byteorder', b'little'), ('sample/data/0', struct.pack('<2f', 0.0, 1.0)),
                       ('sample/version', b'3\n')):
        z.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), data)
# GGUF 3: header, one metadata pair (general.architecture = "sample"), one
# tensor info, alignment, the tensor data.
gs = lambda s: le64(len(s)) + s
g = b'GGUF' + le32(3) + le64(1) + le64(1) + gs(b'general.architecture') + le32(8) + gs(b'sample')
g += gs(b'weight') + le32(1) + le64(2) + le32(0) + le64(0)
write('sample.gguf', g.ljust((len(g) + 31) // 32 * 32, b'\0') + struct.pack('<2f', 0.0, 1.0))
# safetensors: the JSON header's size, the header, the data.
hdr = json.dumps({'__metadata__': {'format': 'pt'}, 'weight': {'dtype': 'F32', 'shape': [2], 'data_offsets': [0, 8]}},
                 separators=(',', ':')).encode()
write('sample.safetensors', le64(len(hdr)) + hdr + struct.pack('<2f', 0.0, 1.0))
# TensorFlow Lite: the root offset, "TFL3", a vtable and the Model table
# with its version field (3).
write('sample.tflite', le32(16) + b'TFL3' + le16(6) + le16(8) + le16(4) + b'\0\0' + struct.pack('<i', 8) + le32(3))
PYEOF
add sample.edf EDF "EDF+ recording" - "python3: EDF+ header with one signal and one record"
add sample.bdf BDF "BioSemi Data Format recording" - "python3: BDF header with one signal"
add sample.abf ABF "Axon Binary Format 2" - "python3: ABF2 header"
add sample.fcs FCS "Flow Cytometry Standard 3.1" - "python3: header, TEXT segment and one event"
add sample.jdx JDX "JCAMP-DX spectrum" - "python3: a tiny infrared spectrum"
add sample.mzML MZML "mzML" XML "python3: mzML with an empty spectrum list"
add sample.raw RAW "Thermo raw file" - "python3: file header"
add sample.cdf CDF "NASA CDF 3" - "python3: magic and descriptor record"
add sample.fit FIT "Garmin FIT activity file" - "python3: header and a file_id message"
add sample.2bit 2BIT "2bit genome sequence" - "python3: header, index, one 8-base sequence"
add sample.ab1 AB1 "ABIF trace" - "python3: ABIF header and a PBAS entry"
add sample.sff SFF "Standard Flowgram Format" - "python3: SFF common header"
add sample.gff3 GFF3 "GFF3 annotation" - "python3: one gene feature"
add sample.gb GB "GenBank record" - "python3: a short synthetic record"
add sample.xpt XPT "SAS XPORT (version 5)" - "python3: library and member header records"
add sample.sas7bdat SAS7BDAT "SAS7BDAT data set" - "python3: the header page"
add sample.pt PT "PyTorch checkpoint" ZIP "python3 zipfile with torch.save's members"
add sample.gguf GGUF "GGUF model (version 3)" - "python3: header, one key, one tensor"
add sample.safetensors SAFETENSORS "safetensors" - "python3: JSON header and one tensor"
add sample.tflite TFLITE "TensorFlow Lite model" - "python3: FlatBuffer with the TFL3 identifier and a Model table"

# --- MATLAB level 4 as big-endian machines wrote it ---------------------------------
"$py" - "$out" <<'EOF'
import struct, sys
d = sys.argv[1]
# Level 4, big-endian: type 1000 (double, full), 1 row, 3 columns, no
# imaginary part, the name "x" with its zero byte, then the values.
with open(d + '/sample-v4-be.mat', 'wb') as f:
    f.write(struct.pack('>5i', 1000, 1, 3, 0, 2) + b'x\0' + struct.pack('>3d', 1.0, 2.0, 3.0))
EOF
add sample-v4-be.mat MAT "MATLAB MAT-file (level 4, big-endian, double)" - "python3: level 4 header and one 1x3 double matrix, big-endian"

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
