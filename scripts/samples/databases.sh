#!/usr/bin/env bash
# Samples of the databases family: embedded and server databases, key-value
# stores, scientific and columnar data files, packet captures.
# Called by scripts/make-samples with SAMPLES_OUT set.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need_py() {  # need_py MODULE PACKAGE: the same for a module of Debian's python3
  /usr/bin/python3 -c "import $1" 2>/dev/null && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y "$2" >/dev/null
}
need sqlite3 sqlite3
need db5.3_load db5.3-util
need gdbmtool gdbmtool
need redis-server redis-server
need redis-cli redis-tools
need /usr/lib/postgresql/15/bin/initdb postgresql-15
need ncgen netcdf-bin
need mdb_load lmdb-utils
need rrdtool rrdtool
need tdbtool tdb-tools
need kchashmgr kyotocabinet-utils
need tchmgr tokyocabinet-bin
need tcpdump tcpdump
need perl perl
need javac default-jdk-headless
need node nodejs
need npm npm
need /usr/bin/python3 python3
need_py h5py python3-h5py
need_py avro python3-avro
need_py pykeepass python3-pykeepass
need_py numpy python3-numpy
need_py scapy python3-scapy
need_py xapian python3-xapian
need_py cbor2 python3-cbor2
need editcap wireshark-common
need fc-cache fontconfig
need ogr2ogr gdal-bin
need faketime faketime
perl -MFile::KeePass -e 1 2>/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y libfile-keepass-perl >/dev/null
py=/usr/bin/python3  # Debian's python3, with the modules above

out=$SAMPLES_OUT
work=$(mktemp -d)
pgdir=
redis_pid=
cleanup() {
  [ -z "$redis_pid" ] || kill "$redis_pid" 2>/dev/null || true
  [ -z "$pgdir" ] || su postgres -s /bin/sh -c "/usr/lib/postgresql/15/bin/pg_ctl -D '$pgdir/data' -m immediate stop" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
manifest_begin "$work/MANIFEST.tsv"

# --- SQLite ------------------------------------------------------------------
sqlite3 "$work/s.db" "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO t(name) VALUES ('a'), ('b');"
cp s.db "$out/sample.sqlite"
add sample.sqlite SQLITE "SQLite 3 database" - "sqlite3"
# The write-ahead log and the rollback journal exist only while a
# connection writes: copied from inside an open transaction.
"$py" - <<'EOF'
import shutil, sqlite3
c = sqlite3.connect('wal.db', isolation_level=None)
c.execute('PRAGMA journal_mode=WAL')
c.execute('CREATE TABLE t(x)')
c.execute("INSERT INTO t VALUES ('a')")
shutil.copy('wal.db-wal', 'sample.sqlite-wal')
c.close()
# The journal's header gets its magic number once the journal is synced,
# which a transaction does when its changes spill out of a tiny page cache.
c = sqlite3.connect('journal.db', isolation_level=None)
c.execute('PRAGMA journal_mode=DELETE')
c.execute('PRAGMA cache_size=1')
c.execute('CREATE TABLE t(x)')
c.executemany('INSERT INTO t VALUES (?)', [('x' * 200,)] * 20)
c.execute('BEGIN')
c.execute("UPDATE t SET x = 'y' || x")
shutil.copy('journal.db-journal', 'sample.sqlite-journal')
c.execute('COMMIT')
c.close()
EOF
cp sample.sqlite-wal sample.sqlite-journal "$out/"
add sample.sqlite-wal WAL "SQLite write-ahead log" - "python3 sqlite3 module, journal_mode=WAL (copy of the -wal file)"
add sample.sqlite-journal JOURNAL "SQLite rollback journal" - "python3 sqlite3 module, a transaction's -journal file"

# --- Key-value stores --------------------------------------------------------
printf 'key1\nvalue1\nkey2\nvalue2\n' >kv.txt
db5.3_load -T -t hash -f kv.txt "$out/sample-hash.db"
add sample-hash.db DB "Berkeley DB hash database" - "db5.3_load -t hash"
db5.3_load -T -t btree -f kv.txt "$out/sample-btree.db"
add sample-btree.db DB "Berkeley DB B-tree database" - "db5.3_load -t btree"
rm -f "$out/sample.gdbm"
gdbmtool -n "$out/sample.gdbm" store key1 value1
add sample.gdbm GDBM "GNU dbm database" - "gdbmtool store"
mdb_load -n -T -f kv.txt sample-lmdb.mdb
cp sample-lmdb.mdb "$out/"
add sample-lmdb.mdb MDB "LMDB database" - "mdb_load -n -T"
printf 'create sample.tdb\ninsert key1 value1\nquit\n' | tdbtool >/dev/null
cp sample.tdb "$out/"
add sample.tdb TDB "Samba trivial database" - "tdbtool create, insert"
kchashmgr create -bnum 16 sample.kch && kchashmgr set sample.kch key1 value1
cp sample.kch "$out/"
add sample.kch KCH "Kyoto Cabinet hash database" - "kchashmgr create -bnum 16"
tchmgr create sample.tch 16 && tchmgr put sample.tch key1 value1
cp sample.tch "$out/"
add sample.tch TCH "Tokyo Cabinet hash database" - "tchmgr create"
# Redis: a server on a Unix socket only (port 0: no TCP), asked to SAVE.
mkdir redis
redis-server --port 0 --unixsocket "$work/redis/sock" --dir "$work/redis" --dbfilename dump.rdb \
  --save '' --appendonly no --daemonize no >/dev/null 2>&1 &
redis_pid=$!
for _ in $(seq 50); do [ -S redis/sock ] && break; sleep 0.1; done
redis-cli -s redis/sock SET key1 value1 >/dev/null
redis-cli -s redis/sock SAVE >/dev/null
redis-cli -s redis/sock SHUTDOWN NOSAVE >/dev/null 2>&1 || true
wait "$redis_pid" 2>/dev/null || true
redis_pid=
cp redis/dump.rdb "$out/sample.rdb"
add sample.rdb RDB "Redis database dump" - "redis-server SAVE"

# --- Server database dumps -----------------------------------------------------
# PostgreSQL: a throw-away cluster listening on a Unix socket only.
pgdir=$work/pg
chmod 711 "$work"
mkdir -p "$pgdir"
chown postgres "$pgdir"
su postgres -s /bin/sh -c "
  set -e
  /usr/lib/postgresql/15/bin/initdb -A trust -U postgres -D '$pgdir/data' >/dev/null
  /usr/lib/postgresql/15/bin/pg_ctl -D '$pgdir/data' -o \"-k '$pgdir' -c listen_addresses=''\" -w start >/dev/null
  psql -q -h '$pgdir' -U postgres -c 'CREATE TABLE t(id int, name text); INSERT INTO t VALUES (1, '\''a'\'');' >/dev/null
  pg_dump -h '$pgdir' -U postgres -Fc -Z 0 -f '$pgdir/sample.pgdump' postgres
  /usr/lib/postgresql/15/bin/pg_ctl -D '$pgdir/data' -m fast -w stop >/dev/null
"
cp "$pgdir/sample.pgdump" "$out/sample.dump"
add sample.dump DUMP "PostgreSQL custom-format dump" - "pg_dump -Fc"
# The first page of the cluster's first write-ahead log segment (a segment
# is 16 MiB; its head is all that tells it).
head -c 8192 "$(ls "$pgdir"/data/pg_wal/0000000100000000000000* | head -1)" >"$out/sample-wal-segment"
add sample-wal-segment WAL "PostgreSQL 15 write-ahead log segment" - "initdb and a server run (first 8 KiB of pg_wal/000000010000000000000001)"
pgdir=

# --- Scientific and columnar data ------------------------------------------------
"$py" - "$out" <<'EOF'
import sys, h5py, numpy as np
d = sys.argv[1]
with h5py.File(d + '/sample.h5', 'w', track_order=False) as f:
    f.create_dataset('x', data=np.arange(4, dtype='<i4'), track_times=False)
np.save(d + '/sample.npy', np.arange(4, dtype='<i4'))
EOF
add sample.h5 H5 "HDF5 file" - "python3 h5py"
add sample.npy NPY "NumPy array file" - "python3 numpy.save"
cat >sample.cdl <<'EOF'
netcdf sample {
dimensions:
  x = 4 ;
variables:
  int v(x) ;
data:
  v = 1, 2, 3, 4 ;
}
EOF
ncgen -k classic -o "$out/sample-classic.nc" sample.cdl
add sample-classic.nc NC "NetCDF classic file" - "ncgen -k classic"
ncgen -k 64-bit-offset -o "$out/sample-64bit.nc" sample.cdl
add sample-64bit.nc NC "NetCDF 64-bit offset file" - "ncgen -k 64-bit-offset"
ncgen -k cdf5 -o "$out/sample-cdf5.nc" sample.cdl
add sample-cdf5.nc NC "NetCDF CDF-5 file" - "ncgen -k cdf5"
ncgen -k netCDF-4 -o "$out/sample-nc4.nc" sample.cdl
add sample-nc4.nc NC "NetCDF-4 file (HDF5 inside)" H5 "ncgen -k netCDF-4"
"$py" - "$out/sample.avro" <<'EOF'
import io, sys, avro.schema, avro.datafile, avro.io
schema = avro.schema.parse('{"type": "record", "name": "T", "fields": [{"name": "id", "type": "int"}]}')
with open(sys.argv[1], 'wb') as f:
    w = avro.datafile.DataFileWriter(f, avro.io.DatumWriter(), schema)
    w.append({'id': 1})
    w.close()
EOF
add sample.avro AVRO "Avro object container file" - "python3 avro DataFileWriter"
# Arrow and Parquet: Debian packages neither writer; the JavaScript ones come
# from the npm registry.
mkdir npm
(cd npm && npm install --silent --no-audit --no-fund apache-arrow@21 parquetjs-lite@0.8.7 >/dev/null 2>&1)
cat >npm/arrow.mjs <<'EOF'
import { tableFromArrays, tableToIPC } from 'apache-arrow';
import fs from 'fs';
const t = tableFromArrays({ id: Int32Array.from([1, 2, 3]), name: ['a', 'b', 'c'] });
fs.writeFileSync(process.argv[2], tableToIPC(t, 'file'));
EOF
node npm/arrow.mjs "$out/sample.arrow"
add sample.arrow ARROW "Apache Arrow IPC file" - "node apache-arrow tableToIPC (npm)"
cat >npm/parquet.js <<'EOF'
const parquet = require('parquetjs-lite');
(async () => {
  const schema = new parquet.ParquetSchema({ id: { type: 'INT32' }, name: { type: 'UTF8' } });
  const w = await parquet.ParquetWriter.openFile(schema, process.argv[2]);
  await w.appendRow({ id: 1, name: 'a' });
  await w.close();
})();
EOF
node npm/parquet.js "$out/sample.parquet"
add sample.parquet PARQUET "Apache Parquet file" - "node parquetjs-lite (npm)"
rrdtool create "$out/sample.rrd" --start "$SOURCE_DATE_EPOCH" --step 300 DS:x:GAUGE:600:U:U RRA:AVERAGE:0.5:1:4
add sample.rrd RRD "RRDtool database" - "rrdtool create"

# --- Packet captures ----------------------------------------------------------
"$py" - "$out" <<'EOF'
import sys
from scapy.all import Ether, IP, ICMP, PcapWriter, wrpcapng
d = sys.argv[1]
p = Ether(src='02:00:00:00:00:01', dst='02:00:00:00:00:02') / IP(src='127.0.0.1', dst='127.0.0.1') / ICMP()
p.time = 1700000000
for name, endian in (('sample.pcap', '<'), ('sample-be.pcap', '>')):
    w = PcapWriter(d + '/' + name, endianness=endian, sync=True)
    w.write(p)
    w.close()
wrpcapng(d + '/sample.pcapng', [p])
EOF
tcpdump --time-stamp-precision=nano -r "$out/sample.pcap" -w "$out/sample-ns.pcap" 2>/dev/null
add sample.pcap PCAP "pcap capture (little-endian, microseconds)" - "python3 scapy PcapWriter (one crafted packet, nothing sent)"
add sample-be.pcap PCAP "pcap capture (big-endian, microseconds)" - "python3 scapy PcapWriter endianness='>'"
add sample-ns.pcap PCAP "pcap capture (little-endian, nanoseconds)" - "tcpdump --time-stamp-precision=nano -r sample.pcap -w"
add sample.pcapng PCAPNG "pcapng capture" - "python3 scapy wrpcapng"
# Other capture formats, converted from sample.pcap by Wireshark's editcap.
ec() {  # ec TYPE FILE EXT FORMAT
  editcap -F "$1" "$out/sample.pcap" "$out/$2"
  add "$2" "$3" "$4" - "editcap -F $1 sample.pcap"
}
ec snoop sample.snoop SNOOP "Sun snoop capture"
ec netmon1 sample-netmon1.cap CAP "Microsoft Network Monitor 1.x capture"
ec netmon2 sample-netmon2.cap CAP "Microsoft Network Monitor 2.x capture"
ec ngsniffer sample-sniffer.enc ENC "Sniffer (DOS) capture"
ec ngwsniffer_2_0 sample-netxray.cap CAP "Sniffer (Windows) 2.00x capture"
ec lanalyzer sample.tr1 TR1 "Novell LANalyzer capture"
ec modpcap sample-modified.pcap PCAP "modified pcap capture (Kuznetzov)"
ec observer sample.bfr BFR "Observer capture"
ec visual sample-visual.cap CAP "Visual Networks traffic capture"
ec nettl sample.trc0 TRC0 "HP-UX nettl trace"

# --- Password databases, serialized objects ------------------------------------
"$py" - "$out/sample.kdbx" <<'EOF'
import sys
from pykeepass import create_database
kp = create_database(sys.argv[1], password='sample')
kp.add_entry(kp.root_group, 'example', 'user', 'secret')
kp.save()
EOF
add sample.kdbx KDBX "KeePass 2 database (KDBX 4)" - "python3 pykeepass create_database"
perl -MFile::KeePass -e '
  my $k = File::KeePass->new;
  my $g = $k->add_group({ title => "sample" });
  $k->add_entry({ title => "example", username => "user", password => "secret", group => $g });
  $k->save_db($ARGV[0], "sample");' "$out/sample.kdb"
add sample.kdb KDB "KeePass 1 database" - "perl File::KeePass save_db"
cat >Ser.java <<'EOF'
import java.io.*;
import java.util.ArrayList;
public class Ser {
  public static void main(String[] a) throws IOException {
    ArrayList<String> l = new ArrayList<>();
    l.add("sample");
    try (ObjectOutputStream o = new ObjectOutputStream(new FileOutputStream(a[0]))) { o.writeObject(l); }
  }
}
EOF
javac -d . Ser.java && java -cp . Ser "$out/sample.ser"
add sample.ser SER "Java serialized object stream" - "java ObjectOutputStream"

# --- Caches, indexes and other stores --------------------------------------------
# Xapian: a glass database; its version file "iamglass" names the backend.
"$py" - <<'PYEOF'
import xapian
db = xapian.WritableDatabase('xapian', xapian.DB_CREATE_OR_OPEN)
doc = xapian.Document()
doc.set_data('sample')
doc.add_term('sample')
db.add_document(doc)
db.commit()
db.close()
PYEOF
cp xapian/iamglass "$out/sample-xapian.iamglass"
add sample-xapian.iamglass IAMGLASS "Xapian glass database version file" - "python3 xapian WritableDatabase (its iamglass file)"
# fontconfig cache of a folder with one font, at a fixed path and time so
# that the cache is the same on every run.
fcdir=/tmp/sornlib-samples-fontconfig
rm -rf "$fcdir" && mkdir -p "$fcdir/fonts" "$fcdir/cache"
cp "$(dirname "$out")/fonts/ttf.ttf" "$fcdir/fonts/sample.ttf"
touch -d @"$SOURCE_DATE_EPOCH" "$fcdir/fonts/sample.ttf" "$fcdir/fonts"
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  "$fcdir/fonts" "$fcdir/cache" >"$fcdir/fonts.conf"
FONTCONFIG_FILE=$fcdir/fonts.conf fc-cache -f
cp "$(ls "$fcdir"/cache/*.cache-* | head -1)" "$out/sample-fontconfig.cache-8"
rm -rf "$fcdir"
add sample-fontconfig.cache-8 CACHE-8 "fontconfig cache" - "fc-cache -f (one folder, one font)"
# dBASE: the attribute table of a shapefile.
printf 'id,name,WKT\n1,alpha,"POINT (10.5 46.5)"\n' >points.csv
faketime -f '2023-11-14 22:13:20' ogr2ogr -f 'ESRI Shapefile' -oo GEOM_POSSIBLE_NAMES=WKT -oo KEEP_GEOM_COLUMNS=NO points.shp points.csv
cp points.dbf "$out/sample.dbf"
add sample.dbf DBF "dBASE III table" - "ogr2ogr -f 'ESRI Shapefile' (the .dbf)"
"$py" - "$out" <<'PYEOF'
import cbor2, pickle, sys
d = sys.argv[1]
open(d + '/sample.cbor', 'wb').write(cbor2.dumps(cbor2.CBORTag(55799, {'id': 1, 'name': 'sample'})))
for proto in (4, 5):
    open(d + '/sample-p%d.pkl' % proto, 'wb').write(pickle.dumps({'id': 1, 'name': 'sample'}, protocol=proto))
PYEOF
add sample.cbor CBOR "CBOR data (self-described)" - "python3 cbor2 dumps with tag 55799"
add sample-p4.pkl PKL "Python pickle, protocol 4" - "python3 pickle.dumps protocol=4"
add sample-p5.pkl PKL "Python pickle, protocol 5" - "python3 pickle.dumps protocol=5"
# Formats no Debian tool writes, from their public layouts.
"$py" - "$out" <<'PYEOF'
import hashlib, struct, sys
d = sys.argv[1]
def write(name, data):
    open(d + '/' + name, 'wb').write(data)
le16, le32, le64 = (lambda v: struct.pack('<H', v)), (lambda v: struct.pack('<I', v)), (lambda v: struct.pack('<Q', v))
be32 = lambda v: struct.pack('>I', v)

# SQLite 2: the 48-byte header text, then the magic 0xDAE37528 and the
# first page's numbers; pages of 1024 bytes.
head = b'** This file contains an SQLite 2.1 database **\x00' + le32(0xdae37528) + le32(0) + le32(0)
write('sample.sqlite2', head.ljust(2048, b'\0'))

# Extensible Storage Engine: the database header page: checksum, signature
# 0x89ABCDEF, format version 0x620, file type 0 (database), then the
# database time, signature and state. A 4 KiB page, and its shadow copy.
hdr = bytearray(4096)
hdr[4:16] = le32(0x89abcdef) + le32(0x620) + le32(0)
hdr[16:24] = le64(1)
hdr[52:56] = le32(3)                     # database state: clean shutdown
hdr[232:236] = le32(0x14)                # format revision
hdr[236:240] = le32(4096)                # page size
ck = 0x89abcdef
for i in range(4, 4096, 4):
    ck ^= struct.unpack_from('<I', hdr, i)[0]
hdr[0:4] = le32(ck)
write('sample.edb', bytes(hdr) * 2)

# Berkeley DB 1.85 hash (the Netscape and Mozilla key3.db, cert8.db):
# magic 0x061561, version 2, byte order 1234, bucket size 4096, written
# big-endian; the header is padded to the bucket size.
h = struct.pack('>IIIIIIIIIIII', 0x061561, 2, 1234, 4096, 12, 8, 1, 0, 0, 0, 1, 0)
write('sample-db185.db', h.ljust(8192, b'\0'))

# Hadoop SequenceFile, version 6: "SEQ" 6, the key and value class names,
# the compression flags, the metadata count, the 16-byte sync marker, then
# records (length, key length, key, value).
def hstr(s):
    return bytes([len(s)]) + s
sync = hashlib.md5(b'sample').digest()
seq = b'SEQ\x06' + hstr(b'org.apache.hadoop.io.Text') + hstr(b'org.apache.hadoop.io.Text') + b'\0\0' + be32(0) + sync
k, v = hstr(b'key1'), hstr(b'value1')
seq += be32(len(k) + len(v)) + be32(len(k)) + k + v
write('sample.seq', seq)

# Lucene: every index file opens with the codec header: magic 0x3FD76C17,
# the codec name (a byte of length and the name), the version; the index
# header adds the segment's 16-byte id and a suffix. A segment info file
# (.si) of a Lucene 9 index: the header, the Lucene version, the document
# count, flags, diagnostics and files (empty here), the footer.
name = b'Lucene90SegmentInfo'
lu = be32(0x3fd76c17) + bytes([len(name)]) + name + be32(0) + hashlib.md5(b'id').digest() + b'\x00'
lu += le32(9) + le32(8) + le32(0) + b'\x01' + le32(1) + b'\x00' + b'\x00\x00\x00' + b'\x00'
lu += be32(0xc02893e8) + be32(0) + struct.pack('>Q', 0)
write('sample.si', lu)

# MySQL binary log: magic FE "bin", then the format description event:
# the 19-byte event header (time, type 15, server id, size, next position,
# flags), binlog version 4, the server version (50 bytes), time, header
# length 19 and the post-header lengths.
post = bytes([56, 13, 0, 8, 0, 18, 0, 4, 4, 4, 4, 18, 0, 0, 95, 0, 4, 26, 8, 0, 0, 0, 8, 8, 8, 2, 0, 0, 0, 10, 10, 10])
body = struct.pack('<H', 4) + b'5.7.44-sample'.ljust(50, b'\0') + le32(1700000000) + b'\x13' + post + b'\x01' + le32(0)
ev = le32(1700000000) + b'\x0f' + le32(1) + le32(19 + len(body)) + le32(4 + 19 + len(body)) + le16(0)
write('mysql-bin.000001', b'\xfebin' + ev + body)

# btsnoop (the Bluetooth HCI log of Android and others): "btsnoop\0",
# version 1, data link 1002 (HCI UART), then records: original and
# included length, flags, drops, a 64-bit time in microseconds since year 0.
rec = bytes.fromhex('01030c00')           # HCI command: Reset
bt = b'btsnoop\0' + be32(1) + be32(1002)
bt += be32(len(rec)) + be32(len(rec)) + be32(2) + be32(0) + struct.pack('>Q', 0x00E03AB44A676000 + 1700000000 * 1000000) + rec
write('sample-btsnoop.log', bt)

# Chromium disk cache (the blockfile back end): the index file, magic
# 0xC103CAC3 and version 3.0, and a block file, magic 0xC104CAC3 and
# version 2.0, each with its header and an empty table.
idx = le32(0xc103cac3) + le32(0x30000) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0x10000)
write('sample-chromium-cache.index', idx.ljust(8192, b'\0'))
blk = le32(0xc104cac3) + le32(0x20000) + le16(1) + le16(0) + le32(1) + le32(256) + le32(0) + le32(1024)
write('sample-chromium-cache.data_1', blk.ljust(8192, b'\0'))

PYEOF
add sample.sqlite2 DB "SQLite 2 database" - "python3: the header page (no Debian tool writes SQLite 2)"
add sample.edb EDB "Extensible Storage Engine database" - "python3: the database header page and its shadow"
add sample-db185.db DB "Berkeley DB 1.85 hash database" - "python3: the hash header (layout of the 1.85 format)"
add sample.seq SEQ "Hadoop SequenceFile" - "python3: header with Text classes and one record"
add sample.si SI "Lucene segment info" - "python3: codec header, segment info, footer"
add mysql-bin.000001 BINLOG "MySQL binary log" - "python3: magic and the format description event"
add sample-btsnoop.log LOG "btsnoop Bluetooth HCI log" - "python3: header and one HCI command record"
add sample-chromium-cache.index INDEX "Chromium disk cache index" - "python3: index header"
add sample-chromium-cache.data_1 DATA_1 "Chromium disk cache block file" - "python3: block file header"

# --- Access ---------------------------------------------------------------------
# No Debian tool writes Jet or ACE databases (mdbtools only reads them): the
# header page alone, with the signature and version and the rest zero.
"$py" - "$out" <<'EOF'
import sys
d = sys.argv[1]
for name, sig, version, page in (('sample.mdb', b'Standard Jet DB\0', 1, 4096),
                                  ('sample.accdb', b'Standard ACE DB\0', 2, 4096)):
    head = b'\x00\x01\x00\x00' + sig + version.to_bytes(4, 'little')
    open(d + '/' + name, 'wb').write(head + bytes(page - len(head)))
EOF
add sample.mdb MDB "Microsoft Access database (Jet 4)" - "python3: Jet 4 header page (no Debian tool writes Access databases)"
add sample.accdb ACCDB "Microsoft Access database (ACE)" - "python3: ACE header page (no Debian tool writes Access databases)"

mv "$manifest" "$out/MANIFEST.tsv"
# Drop samples of an earlier run that this one no longer lists.
for f in "$out"/*; do
  b=$(basename "$f")
  [ "$b" = MANIFEST.tsv ] || cut -f1 "$out/MANIFEST.tsv" | grep -qxF "$b" || rm -f "$f"
done
