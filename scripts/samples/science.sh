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

. "$(dirname "$0")/common.sh"  # need COMMAND PACKAGE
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
manifest=$work/MANIFEST.tsv
printf 'file\text\tformat\toutranks\tmade\n' >"$manifest"
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$manifest"; }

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
# text, the subsystem offset, version 0x0200 and the "IM" byte order mark.
with h5py.File('v73.mat', 'w', userblock_size=512, track_order=False) as f:
    f.create_dataset('x', data=np.arange(4.0), track_times=False)
head = b'MATLAB 7.3 MAT-file, Platform: GLNXA64, Created on: Tue Nov 14 22:13:20 2023 HDF5 schema 1.00 .'
head = head.ljust(116, b' ') + bytes(8) + b'\x00\x02IM'
with open('v73.mat', 'r+b') as f:
    f.write(head)
open(d + '/sample-v73.mat', 'wb').write(open('v73.mat', 'rb').read())
df = pd.DataFrame({'id': [1, 2], 'name': ['a', 'b']})
t = pd.Timestamp('2023-11-14 22:13')
df.to_stata(d + '/sample-v118.dta', write_index=False, version=118, time_stamp=t)
df.to_stata(d + '/sample-v114.dta', write_index=False, version=114, time_stamp=t)
EOF
add sample-v5.mat MAT "MATLAB MAT-file (level 5)" - "python3 scipy.io.savemat"
add sample-v73.mat MAT "MATLAB MAT-file (version 7.3, HDF5)" - "python3 h5py with a 512-byte user block, MAT header written into it"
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

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
