"""The evaluation corpus: databases, data files, captures, scientific and geographic data."""

from evalcorpus.runner import family

@family("data", ["sqlite3", "python3", "db5.3-util", "lmdb-utils", "tdb-tools", "rrdtool", "python3-gdbm", "python3-numpy",
                 "python3-h5py", "python3-scipy", "python3-pandas", "netcdf-bin", "python3-scapy", "tcpdump",
                 "wireshark-common", "samtools", "bcftools", "gdal-bin", "python3-gdal", "tabix"])
def data(f):
    s = f.src
    f.make("sqlite", "sqlite3.sqlite", "sqlite3 sqlite3.sqlite 'create table t(a integer primary key, b text); "
           "insert into t(b) values (\"x\"),(\"y\");'", made="sqlite3")
    f.make("sqlite", "sqlite3-big.db", "sqlite3 sqlite3-big.db 'create table t(a, b); with recursive c(x) as (select 1 union all "
           "select x+1 from c where x<20000) insert into t select x, hex(randomblob(20)) from c;'", made="sqlite3 (20000 rows)")
    f.make("sqlite", "sqlite3-page512.db", "sqlite3 sqlite3-page512.db 'pragma page_size=512; create table t(a); insert into t values(1);'",
           made="sqlite3 page_size=512")
    f.make("sqlite", "sqlite3-empty.sqlite3", "sqlite3 sqlite3-empty.sqlite3 'vacuum;'", made="sqlite3 (empty, vacuumed)")
    f.make_py("sqlite", "python.db", "python3 sqlite3", py_sqlite)
    f.make("sqlite-wal", "sqlite3.db-wal", "sqlite3 w.db 'pragma journal_mode=wal; create table t(a); insert into t values(1);' >/dev/null && "
           "cp w.db x.db && cp w.db-wal sqlite3.db-wal 2>/dev/null || python3 -c 'import sqlite3; c=sqlite3.connect(\"w2.db\"); "
           "c.execute(\"pragma journal_mode=wal\"); c.execute(\"create table t(a)\"); c.execute(\"insert into t values(1)\"); c.commit(); "
           "import shutil; shutil.copy(\"w2.db-wal\", \"sqlite3.db-wal\")'", made="sqlite3 journal_mode=wal (the -wal file)")
    f.make("bdb", "db_load-hash.db", "printf 'k1\\nv1\\nk2\\nv2\\n' | db5.3_load -T -t hash db_load-hash.db", made="db5.3_load -t hash")
    f.make("bdb", "db_load-btree.db", "printf 'k1\\nv1\\nk2\\nv2\\n' | db5.3_load -T -t btree db_load-btree.db", made="db5.3_load -t btree")
    f.make("gdbm", "python.gdbm", "python3 -c 'import dbm.gnu as g; d=g.open(\"python.gdbm\",\"n\"); d[b\"a\"]=b\"1\"; d.close()'",
           made="python3 dbm.gnu")
    f.make("gdbm", "python-big.gdbm", "python3 -c 'import dbm.gnu as g; d=g.open(\"python-big.gdbm\",\"n\")\nfor i in range(3000): d[str(i)]=str(i*i)\nd.close()'",
           made="python3 dbm.gnu")
    f.make("lmdb", "data.mdb", "printf 'VERSION=3\\nformat=bytevalue\\ntype=btree\\nHEADER=END\\n 6b31\\n 7631\\nDATA=END\\n' > l.txt && "
           "mkdir -p lm && mdb_load -f l.txt lm && cp lm/data.mdb data.mdb", made="mdb_load")
    f.make("tdb", "tdbtool.tdb", "printf 'create tdbtool.tdb\\ninsert k v\\nquit\\n' | tdbtool >/dev/null", made="tdbtool")
    f.make("rrd", "rrdtool.rrd", "rrdtool create rrdtool.rrd --start 1700000000 DS:t:GAUGE:600:U:U RRA:AVERAGE:0.5:1:24", made="rrdtool create")
    f.make("rrd", "rrdtool-big.rrd", "rrdtool create rrdtool-big.rrd --start 1700000000 DS:a:COUNTER:600:U:U DS:b:GAUGE:600:0:100 "
           "RRA:AVERAGE:0.5:1:2000 RRA:MAX:0.5:6:700", made="rrdtool create")
    f.make_py("npy", "numpy.npy", "python3-numpy save", lambda p: __import__("numpy").save(p, __import__("numpy").arange(100.0)))
    f.make_py("npy", "numpy-big.npy", "python3-numpy save", lambda p: __import__("numpy").save(p, __import__("numpy").zeros((300, 300), "int16")))
    f.make_py("npz", "numpy.npz", "python3-numpy savez", lambda p: __import__("numpy").savez(p, a=__import__("numpy").arange(10)))
    f.make_py("npz", "numpy-compressed.npz", "python3-numpy savez_compressed",
              lambda p: __import__("numpy").savez_compressed(p, a=__import__("numpy").ones(1000), b=__import__("numpy").arange(5)))
    f.make_py("pickle", "python-p4.pkl", "python3 pickle protocol 4", lambda p: open(p, "wb").write(__import__("pickle").dumps({"a": [1, 2, 3], "b": "x" * 50}, 4)))
    f.make_py("pickle", "python-p5.pickle", "python3 pickle protocol 5", lambda p: open(p, "wb").write(__import__("pickle").dumps(list(range(500)), 5)))
    f.make_py("hdf5", "h5py.h5", "python3-h5py", lambda p: py_h5(p, 100))
    f.make_py("hdf5", "h5py-big.hdf5", "python3-h5py", lambda p: py_h5(p, 200000))
    f.make_py("mat", "scipy.mat", "python3-scipy savemat", lambda p: __import__("scipy.io").io.savemat(p, {"a": __import__("numpy").eye(4)}))
    f.make_py("mat", "scipy-compressed.mat", "python3-scipy savemat(do_compression)",
              lambda p: __import__("scipy.io").io.savemat(p, {"b": __import__("numpy").arange(300.0)}, do_compression=True))
    f.make_py("dta", "pandas-117.dta", "python3-pandas to_stata(version=117)", lambda p: py_stata(p, 117))
    f.make_py("dta", "pandas-118.dta", "python3-pandas to_stata(version=118)", lambda p: py_stata(p, 118))
    f.make_py("dta", "pandas-114.dta", "python3-pandas to_stata(version=114)", lambda p: py_stata(p, 114))
    cdl = "netcdf c {\\ndimensions:\\n x = 4 ;\\nvariables:\\n float v(x) ;\\ndata:\\n v = 1, 2, 3, 4 ;\\n}\\n"
    f.sh("printf '%s' > c.cdl" % cdl)
    f.make("netcdf", "ncgen-classic.nc", "ncgen -k nc3 -o ncgen-classic.nc c.cdl", made="ncgen -k nc3")
    f.make("netcdf", "ncgen-64bit.nc", "ncgen -k nc6 -o ncgen-64bit.nc c.cdl", made="ncgen -k nc6")
    f.make("netcdf-cdf5", "ncgen-cdf5.nc", "ncgen -k nc5 -o ncgen-cdf5.nc c.cdl", made="ncgen -k nc5")
    f.make("netcdf", "gdal.nc", "gdal_translate -q -of netCDF -co FORMAT=NC %s/gray.png gdal.nc" % s, made="gdal_translate -of netCDF")
    f.make("netcdf4", "ncgen-nc4.nc", "ncgen -k nc4 -o ncgen-nc4.nc c.cdl", made="ncgen -k nc4")
    f.make("netcdf4", "gdal-nc4.nc", "gdal_translate -q -of netCDF -co FORMAT=NC4 %s/gray.png gdal-nc4.nc" % s, made="gdal_translate -co FORMAT=NC4")
    f.make_py("pcap", "scapy.pcap", "python3-scapy wrpcap", py_pcap)
    f.make("pcap", "editcap-usec.pcap", "python3 -c 'from scapy.all import *; wrpcapng(\"in.pcapng\", [Ether()/IP(dst=\"10.0.0.%d\" % i)/UDP()/Raw(b\"x\"*i) for i in range(40)])' "
           "2>/dev/null && editcap -F pcap in.pcapng editcap-usec.pcap", made="editcap -F pcap")
    f.make("pcap", "editcap-nsec.pcap", "editcap -F nsecpcap in.pcapng editcap-nsec.pcap", made="editcap -F nsecpcap")
    f.make("pcap", "text2pcap.pcap", "printf '0000  ff ff ff ff ff ff 00 11 22 33 44 55 08 00 45 00\\n0010  00 1c 00 01 00 00 40 11 00 00 0a 00 00 01 0a 00\\n"
           "0020  00 02 00 35 00 35 00 08 00 00\\n' > h.txt && text2pcap -q -F pcap h.txt text2pcap.pcap", made="text2pcap -F pcap")
    f.make("pcapng", "editcap.pcapng", "editcap -F pcapng editcap-usec.pcap editcap.pcapng 2>/dev/null || cp in.pcapng editcap.pcapng",
           made="editcap -F pcapng")
    f.make("pcapng", "text2pcap.pcapng", "text2pcap -q h.txt text2pcap.pcapng", made="text2pcap")
    f.make_py("pcapng", "scapy.pcapng", "python3-scapy wrpcapng", py_pcapng)
    # Genomics
    sam = ("@HD\\tVN:1.6\\tSO:coordinate\\n@SQ\\tSN:chr1\\tLN:1000\\n" +
           "".join("r%d\\t0\\tchr1\\t%d\\t60\\t10M\\t*\\t0\\t0\\tACGTACGTAC\\tIIIIIIIIII\\n" % (i, 10 + i * 5) for i in range(50)))
    f.sh("printf '%s' > r.sam && printf '>chr1\\n%s\\n' > ref.fa" % (sam, "ACGT" * 250))
    f.make("sam", "samtools.sam", "samtools view -h r.sam > samtools.sam", made="samtools view -h")
    f.make("bam", "samtools.bam", "samtools view -b r.sam > samtools.bam", made="samtools view -b")
    f.make("bam", "samtools-sorted.bam", "samtools sort -o samtools-sorted.bam r.sam 2>/dev/null", made="samtools sort")
    f.make("cram", "samtools.cram", "samtools view -C -T ref.fa r.sam > samtools.cram", made="samtools view -C")
    vcf = ("##fileformat=VCFv4.2\\n##contig=<ID=chr1,length=1000>\\n#CHROM\\tPOS\\tID\\tREF\\tALT\\tQUAL\\tFILTER\\tINFO\\n" +
           "".join("chr1\\t%d\\t.\\tA\\tG\\t50\\tPASS\\t.\\n" % (i * 10 + 1) for i in range(30)))
    f.make("vcf-genome", "bcftools.vcf", "printf '%s' > v.vcf && bcftools view v.vcf -o bcftools.vcf 2>/dev/null" % vcf, made="bcftools view")
    f.make("bgzf", "bcftools.vcf.gz", "bcftools view -Oz v.vcf -o bcftools.vcf.gz 2>/dev/null", made="bcftools view -Oz (BGZF)")
    # GIS rasters and vectors through GDAL/OGR.
    g = "gdal_translate -q -a_srs EPSG:4326 -a_ullr 10 50 11 49"
    for group, name, drv in (("hfa", "gdal.img", "HFA"), ("nitf", "gdal.ntf", "NITF"), ("pcidsk", "gdal.pix", "PCIDSK"),
                             ("ers", "gdal.ers", "ERS"), ("surfer-grd", "gdal-gs7.grd", "GS7BG"), ("surfer-grd", "gdal-gsbg.grd", "GSBG"),
                             ("surfer-grd", "gdal-gsag.grd", "GSAG"), ("esri-ascii-grid", "gdal.asc", "AAIGrid"),
                             ("bt", "gdal.bt", "BT"), ("isis3", "gdal.cub", "ISIS3"), ("hdf4", "gdal.hdf", "HDF4Image"),
                             ("grib", "gdal.grb2", "GRIB"), ("mbtiles", "gdal.mbtiles", "MBTiles"), ("gpkg", "gdal-raster.gpkg", "GPKG")):
        src = "-ot Int16 %s/gray.png" % s if drv == "BT" else "%s/gray.png" % s if drv not in ("MBTiles", "GPKG", "NITF", "HFA") else "%s/rose.png" % s
        f.make(group, name, "%s -of %s %s %s" % (g if drv != "MBTiles" else g.replace("EPSG:4326", "EPSG:3857").replace("10 50 11 49", "0 100000 100000 0"),
                                                  drv, src, name), made="gdal_translate -of %s" % drv)
    f.make("hfa", "gdal-large.img", "%s -of HFA %s/wide.png gdal-large.img" % (g, s), made="gdal_translate -of HFA")
    f.make("envi-hdr", "gdal-envi.hdr", "%s -of ENVI %s/gray.png gdal-envi.bin" % (g, s), made="gdal_translate -of ENVI (.hdr)")
    geo = ('{"type":"FeatureCollection","features":[' + ",".join(
        '{"type":"Feature","properties":{"name":"p%d","n":%d},"geometry":{"type":"Point","coordinates":[%.3f,%.3f]}}'
        % (i, i, 10 + i / 50, 49 + i / 70) for i in range(60)) + "]}")
    with open(f.path("pts.geojson"), "w") as fh:
        fh.write(geo)
    ogr = "ogr2ogr -f"
    for group, name, drv in (("shp", "ogr.shp", "'ESRI Shapefile'"), ("gpkg", "ogr.gpkg", "GPKG"), ("kml", "ogr.kml", "KML"),
                             ("gml", "ogr.gml", "GML"), ("gpx", "ogr.gpx", "GPX"), ("fgb", "ogr.fgb", "FlatGeobuf"),
                             ("geojson", "ogr.geojson", "GeoJSON"), ("dxf", "ogr.dxf", "DXF"), ("sqlite", "ogr.sqlite", "SQLite")):
        extra = " -dsco GPX_USE_EXTENSIONS=YES" if "GPX" in drv else ""
        f.make(group, name, "%s %s %s pts.geojson%s" % (ogr, drv, name, extra), made="ogr2ogr -f %s" % drv.strip("'"))
    f.make("shx", "ogr.shx", "%s 'ESRI Shapefile' o2.shp pts.geojson && mv o2.shx ogr.shx" % ogr, made="ogr2ogr -f 'ESRI Shapefile' (.shx)")
    f.make("dbf", "ogr.dbf", "mv o2.dbf ogr.dbf", made="ogr2ogr -f 'ESRI Shapefile' (.dbf)")
    f.make("csv", "ogr.csv", "%s CSV ogr.csv pts.geojson -lco GEOMETRY=AS_XY" % ogr, made="ogr2ogr -f CSV")


def py_sqlite(path):
    import sqlite3
    c = sqlite3.connect(path)
    c.execute("create table people(id integer primary key, name text, born date)")
    c.executemany("insert into people(name, born) values (?, ?)", [("n%d" % i, "19%02d-01-01" % (i % 100)) for i in range(500)])
    c.commit()
    c.close()


def py_h5(path, n):
    import h5py
    import numpy
    with h5py.File(path, "w") as h:
        h.create_dataset("x", data=numpy.arange(n, dtype="float32"))
        h.attrs["title"] = "corpus"


def py_stata(path, version):
    import pandas
    df = pandas.DataFrame({"a": range(50), "b": [float(i) / 3 for i in range(50)], "c": ["s%d" % i for i in range(50)]})
    df.to_stata(path, write_index=False, version=version)


def py_pcap(path):
    from scapy.all import IP, TCP, Ether, Raw, wrpcap
    wrpcap(path, [Ether() / IP(dst="192.0.2.%d" % i) / TCP(dport=80) / Raw(b"GET / HTTP/1.0\r\n\r\n") for i in range(20)])


def py_pcapng(path):
    from scapy.all import IP, UDP, Ether, wrpcapng
    wrpcapng(path, [Ether() / IP(dst="198.51.100.%d" % i) / UDP(dport=53) for i in range(15)])
