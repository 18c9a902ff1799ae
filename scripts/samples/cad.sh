#!/usr/bin/env bash
# Samples of the CAD and 3D family: drawings and product data, 3D models
# and scenes, meshes for printing and analysis, point clouds, electronics
# CAD and plotter files. Called by scripts/make-samples with SAMPLES_OUT set.
#
# Real writers where Debian has one: assimp (Open Asset Import Library)
# converts one small mesh into the 3D interchange formats, ezdxf writes
# DXF, plotutils writes HP-GL. Every other sample is written by python3
# from the format's public layout (a header and the least content that the
# layout asks for), as the "made" column says.
set -euo pipefail
: "${SAMPLES_OUT:?}"
export SOURCE_DATE_EPOCH=1700000000 TZ=UTC LC_ALL=C.UTF-8

# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"  # need, manifest_begin, add
need assimp assimp-utils
need graph plotutils
need faketime faketime
need python3 python3-minimal
[ -e /usr/lib/python3/dist-packages/ezdxf ] ||
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800 install -y python3-ezdxf >/dev/null

out=$SAMPLES_OUT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/sample* "$out"/MANIFEST.tsv
manifest_begin "$out/MANIFEST.tsv"
cd "$work"
# assimp stamps the time of the conversion into COLLADA, FBX and STEP.
fixedtime() { faketime -f "$(date -u -d @"$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')" "$@"; }

# ---- assimp: a tetrahedron in OBJ, exported to each interchange format
cat >tetra.obj <<'EOF'
# a tetrahedron
v 0 0 0
v 1 0 0
v 0 1 0
v 0 0 1
f 1 3 2
f 1 2 4
f 1 4 3
f 2 3 4
EOF
ai() {  # ai FORMAT FILE: export the tetrahedron as FORMAT into $out/FILE
  fixedtime assimp export tetra.obj "$work/ai.$1" -f"$1" >/dev/null
  mv "$work/ai.$1" "$out/$2"
}
ai 3ds sample.3ds
add sample.3ds 3DS "3D Studio mesh" - "assimp export -f3ds"
ai collada sample.dae
add sample.dae DAE "COLLADA digital asset" XML "assimp export -fcollada"
ai x sample.x
add sample.x X "DirectX model (text)" - "assimp export -fx"
ai stp sample.stp
add sample.stp STP "STEP AP214 automotive design" - "assimp export -fstp"
ai stl sample.stl
add sample.stl STL "STL model (text)" - "assimp export -fstl"
ai ply sample.ply
add sample.ply PLY "PLY polygon model (text)" - "assimp export -fply"
ai plyb sample-le.ply
add sample-le.ply PLY "PLY polygon model (binary, little-endian)" - "assimp export -fplyb"
ai glb2 sample.glb
add sample.glb GLB "glTF binary model (GLB)" - "assimp export -fglb2"
ai gltf2 sample.gltf
add sample.gltf GLTF "glTF model (JSON)" - "assimp export -fgltf2 (the .gltf part only)"
ai x3d sample.x3d
add sample.x3d X3D "X3D scene (XML encoding)" XML "assimp export -fx3d"
ai fbx sample.fbx
add sample.fbx FBX "Autodesk FBX model (binary)" - "assimp export -ffbx"
ai fbxa sample-text.fbx
add sample-text.fbx FBX "Autodesk FBX model (text)" - "assimp export -ffbxa"

# ---- ezdxf: DXF in text and binary form (fixed dates and GUIDs)
/usr/bin/python3 - "$out" <<'EOF'
import sys, ezdxf
ezdxf.options.write_fixed_meta_data_for_testing = True
doc = ezdxf.new('R2010')
doc.modelspace().add_line((0, 0), (10, 5))
doc.saveas(sys.argv[1] + '/sample.dxf')
doc.saveas(sys.argv[1] + '/sample-binary.dxf', fmt='bin')
EOF
add sample.dxf DXF "Drawing Exchange Format (text)" - "ezdxf (python3-ezdxf) saveas"
add sample-binary.dxf DXF "Drawing Exchange Format (binary)" - "ezdxf (python3-ezdxf) saveas fmt=bin"

# ---- plotutils: HP-GL and HP-GL/2, one line without axes
echo "0 0 1 1" | HPGL_VERSION=1 graph -T hpgl -g 0 >"$out/sample.plt"
add sample.plt PLT "HP-GL plotter file" - "graph -T hpgl (plotutils), HPGL_VERSION=1"
echo "0 0 1 1" | graph -T hpgl -g 0 >"$out/sample-hpgl2.plt"
add sample-hpgl2.plt PLT "HP-GL/2 plotter file" - "graph -T hpgl (plotutils)"

# ---- written from the public layouts
python3 - "$out" <<'EOF'
import struct, sys, os, zipfile
out = sys.argv[1]
def put(name, data):
    if isinstance(data, str): data = data.encode()
    open(os.path.join(out, name), 'wb').write(data)

# DWG: the file header of R13 and later (version string, five zero bytes,
# maintenance release, a byte 1, image seeker, code page, no section
# locators, CRC, the header sentinel); the older releases put their header
# variables right behind the version string.
sentinel = bytes.fromhex('95A04E2899821AE55E41E05F9D3A4D00')
for ver, name in [('AC1004', 'sample-r9.dwg'), ('AC1006', 'sample-r10.dwg'), ('AC1009', 'sample-r12.dwg')]:
    put(name, ver.encode() + bytes(14) + struct.pack('<IIII', 0x20, 0, 0x40, 0) + bytes(32))
for ver, name in [('AC1012', 'sample-r13.dwg'), ('AC1014', 'sample-r14.dwg'), ('AC1015', 'sample-2000.dwg'),
                  ('AC1018', 'sample-2004.dwg'), ('AC1021', 'sample-2007.dwg'), ('AC1024', 'sample-2010.dwg'),
                  ('AC1027', 'sample-2013.dwg'), ('AC1032', 'sample-2018.dwg')]:
    put(name, ver.encode() + bytes(5) + b'\x00\x01' + struct.pack('<IHHI', 0, 0, 30, 0) + b'\0\0' + sentinel)

# DWF 6: the 12-byte version header in front of a ZIP package.
import io
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w') as z:
    i = zipfile.ZipInfo('manifest.xml', (2023, 11, 14, 22, 13, 20))
    z.writestr(i, '<?xml version="1.0" encoding="UTF-8"?>\n<dwf:Manifest xmlns:dwf="DWF-Manifest:6.0" version="6.0"/>\n')
put('sample.dwf', b'(DWF V06.00)' + buf.getvalue())

# DGN v7: the type 9 design file header element (766 words), then the end
# of design marker FFFF.
for flag, name in [(0x08, 'sample-2d.dgn'), (0xC8, 'sample-3d.dgn')]:
    put(name, bytes([flag, 0x09]) + struct.pack('<H', 0x2FE) + bytes(0x2FE * 2) + b'\xff\xff')

# STEP files with other schemas, and an IFC model.
def step(schema, data):
    return ("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('sample'),'2;1');\n"
            "FILE_NAME('sample','2023-11-14T22:13:20',('Sample'),('SornLib'),'python3','python3','');\n"
            "FILE_SCHEMA(('%s'));\nENDSEC;\nDATA;\n%sENDSEC;\nEND-ISO-10303-21;\n" % (schema, data))
put('sample-ap203.stp', step('CONFIG_CONTROL_DESIGN', "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"))
put('sample-ap242.stp', step('AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }',
                             "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"))
put('sample-generic.stp', step('STRUCTURAL_FRAME_SCHEMA', "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"))
put('sample.ifc', step('IFC4', "#1=IFCPERSON($,$,'Sample',$,$,$,$,$);\n"
                       "#2=IFCORGANIZATION($,'SornLib',$,$,$);\n"
                       "#3=IFCPROJECT('0YvctVUKr0kugbFTf53O9L',$,'Sample',$,$,$,$,$,$);\n"))

# IGES: start, global, directory entry (two records), parameter and
# terminate sections, 80 columns each.
def rec(text, sec, n): return '%-72s%s%7d\n' % (text, sec, n)
g = "1H,,1H;,6Hsample,10Hsample.igs,7Hpython3,3H1.0,32,38,6,308,15,6Hsample,1.,2,2HMM,1,1.,15H20231114.221320,0.001,10.,6HSornLi,6HSornLi,11,0;"
iges = rec('A line, written from the IGES layout.', 'S', 1)
iges += rec(g[:72], 'G', 1) + rec(g[72:144], 'G', 2) + rec(g[144:], 'G', 3)
iges += rec('     110       1       0       0       0       0       0       000000000', 'D', 1)
iges += rec('     110       0       0       1       0                               0', 'D', 2)
iges += '%-64s%8s%s%7d\n' % ('110,0.,0.,0.,10.,5.,0.;', '1', 'P', 1)
iges += rec('S%7dG%7dD%7dP%7d' % (1, 3, 2, 1), 'T', 1)
put('sample.igs', iges)

# Parasolid transmit file (text): the two character-set lines, then a
# schema line and the partition data.
put('sample.x_t', '**ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz**************************\n'
    '**PARASOLID !"#$%&\'()*+,-./:;<=>?@[\\]^_`{|}~0123456789**************************\n'
    '**PART1;MC=x86;MC_MODEL=x86;MC_ID=unknown;OS=Linux;OS_RELEASE=unknown;FRU=sample;\n'
    'APPL=python3;SITE=;USER=sample;FORMAT=text;GUISE=transmit;KEY=sample;FILE=sample.x_t;\n'
    'DATE=14-nov-2023;\n**PART2;SCH=SCH_3100142_31006_13006;USFLD_SIZE=0;\n**PART3;\n**END_OF_HEADER*****\n')

# Rhino 3DM: the 32-byte version header, then the start chunk.
put('sample.3dm', b'3D Geometry File Format        5' + struct.pack('<II', 0x00000001, 16) + b'sample 3DM file\0')

# SketchUp: the length-prefixed UTF-16 name and version strings.
def ustr(s): return b'\xff\xfe\xff' + bytes([len(s)]) + s.encode('utf-16-le')
put('sample.skp', ustr('SketchUp Model') + ustr('{20.0.363}') + bytes(32))

# FreeCAD: Document.xml first, then the view provider document.
with zipfile.ZipFile(os.path.join(out, 'sample.fcstd'), 'w', zipfile.ZIP_DEFLATED) as z:
    when = (2023, 11, 14, 22, 13, 20)
    z.writestr(zipfile.ZipInfo('Document.xml', when),
               '<?xml version="1.0" encoding="utf-8"?>\n<Document SchemaVersion="4" ProgramVersion="0.20" FileVersion="1">\n'
               '<Properties Count="0"/>\n<Objects Count="0"/>\n<ObjectData Count="0"/>\n</Document>\n')
    z.writestr(zipfile.ZipInfo('GuiDocument.xml', when),
               '<?xml version="1.0" encoding="utf-8"?>\n<Document SchemaVersion="1">\n<ViewProviderData Count="0"/>\n</Document>\n')

# ASE: the export header line and a scene block.
put('sample.ase', '*3DSMAX_ASCIIEXPORT\t200\n*COMMENT "sample"\n*SCENE {\n\t*SCENE_FILENAME "sample.max"\n'
    '\t*SCENE_FIRSTFRAME 0\n\t*SCENE_LASTFRAME 100\n}\n')

# Blender: the 12-byte header (64-bit pointers, little-endian, version
# 300), then the closing ENDB block.
put('sample.blend', b'BLENDER-v300' + b'ENDB' + struct.pack('<IQII', 0, 0, 0, 0))

# Maya: a text scene; a binary one with the header form.
put('sample.ma', '//Maya ASCII 2020 scene\n//Name: sample.ma\nrequires maya "2020";\ncurrentUnit -l centimeter -a degree -t film;\n'
    'createNode transform -n "sample";\n// End of sample.ma\n')
head = b'VERS' + struct.pack('>I', 4) + b'2020' + b'UVER' + struct.pack('>I', 4) + b'\0\0\0\0'
form = b'HEAD' + head
put('sample.mb', b'FOR4' + struct.pack('>I', 4 + 8 + len(form)) + b'Maya' + b'FOR4' + struct.pack('>I', len(form)) + form)

# LightWave: an LWO2 form (tags, layer, points, polygons), an LWOB form
# (points, surface names, polygons), a scene.
def chunk(tag, body): return tag + struct.pack('>I', len(body)) + body + (b'\0' if len(body) % 2 else b'')
pnts = struct.pack('>9f', 0, 0, 0, 1, 0, 0, 0, 1, 0)
lwo2 = b'LWO2' + chunk(b'TAGS', b'Default\0') + chunk(b'LAYR', struct.pack('>HH3f', 0, 0, 0, 0, 0) + b'\0\0') \
       + chunk(b'PNTS', pnts) + chunk(b'POLS', b'FACE' + struct.pack('>HHHH', 3, 0, 1, 2))
put('sample.lwo', b'FORM' + struct.pack('>I', len(lwo2)) + lwo2)
lwob = b'LWOB' + chunk(b'PNTS', pnts) + chunk(b'SRFS', b'Default\0') + chunk(b'POLS', struct.pack('>HHHHh', 3, 0, 1, 2, 1))
put('sample-lwob.lwo', b'FORM' + struct.pack('>I', len(lwob)) + lwob)
put('sample.lws', 'LWSC\n3\n\nFirstFrame 1\nLastFrame 60\nFrameStep 1\n\nLoadObjectLayer 1 sample.lwo\n')

# USD: a crate header (magic, version 0.8.0, table of contents offset) and
# a text layer.
put('sample.usdc', b'PXR-USDC' + bytes([0, 8, 0, 0, 0, 0, 0, 0]) + struct.pack('<Q', 88) + bytes(64) + struct.pack('<Q', 0))
put('sample.usda', '#usda 1.0\n(\n    defaultPrim = "Tetra"\n)\n\ndef Mesh "Tetra"\n{\n'
    '    int[] faceVertexCounts = [3, 3, 3, 3]\n    int[] faceVertexIndices = [0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3]\n'
    '    point3f[] points = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)]\n}\n')

# Alembic (Ogawa): magic, frozen flag FF, version 1, the root group offset;
# the root group is empty.
put('sample.abc', b'Ogawa' + b'\xff' + b'\x00\x01' + struct.pack('<QQ', 16, 0))

# OpenVDB: magic, file version 224, library version 10.0, grid offsets
# flag, the UUID as text, no metadata, no grids.
put('sample.vdb', struct.pack('<qIIIB', 0x56444220, 224, 10, 0, 1) + b'4d3f3c4e-9a7b-4c1d-8e2f-0a1b2c3d4e5f'
    + struct.pack('<II', 0, 0))

# OpenCTM: magic, version 5, method RAW, counts, flags, a comment, then the
# raw vertices and indices of one triangle.
ctm = b'OCTM' + struct.pack('<I', 5) + b'RAW\0' + struct.pack('<IIIII', 3, 1, 0, 0, 0) + struct.pack('<I', 6) + b'sample'
ctm += b'INDX' + struct.pack('<3I', 0, 1, 2) + b'VERT' + struct.pack('<9f', 0, 0, 0, 1, 0, 0, 0, 1, 0)
put('sample.ctm', ctm)

# Draco: "DRACO", version 2.2, encoder type 1 (mesh), method 0
# (sequential), flags 0; an empty body.
put('sample.drc', b'DRACO' + bytes([2, 2, 1, 0]) + b'\0\0' + bytes(8))

# PLY: big-endian binary, and a text file with CR LF line ends (the generic
# definition).
hdr = 'ply\nformat binary_big_endian 1.0\ncomment sample\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n' \
      'element face 1\nproperty list uchar int vertex_indices\nend_header\n'
put('sample-be.ply', hdr.encode() + struct.pack('>9f', 0, 0, 0, 1, 0, 0, 0, 1, 0) + struct.pack('>B3i', 3, 0, 1, 2))
put('sample-crlf.ply', 'ply\r\nformat ascii 1.0\r\nelement vertex 3\r\nproperty float x\r\nproperty float y\r\nproperty float z\r\n'
    'element face 1\r\nproperty list uchar int vertex_indices\r\nend_header\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n3 0 1 2\r\n')

# AMF: one object with one triangle.
put('sample.amf', '<?xml version="1.0" encoding="UTF-8"?>\n<amf unit="millimeter" version="1.1">\n <object id="0">\n  <mesh>\n'
    '   <vertices>\n    <vertex><coordinates><x>0</x><y>0</y><z>0</z></coordinates></vertex>\n'
    '    <vertex><coordinates><x>1</x><y>0</y><z>0</z></coordinates></vertex>\n'
    '    <vertex><coordinates><x>0</x><y>1</y><z>0</z></coordinates></vertex>\n   </vertices>\n'
    '   <volume><triangle><v1>0</v1><v2>1</v2><v3>2</v3></triangle></volume>\n  </mesh>\n </object>\n</amf>\n')

# G-code as two slicers write it, and binary G-code: the file header
# ("GCDE", version 1, CRC32 checksums), then one file metadata block (type
# 0, uncompressed, INI encoding) and its checksum.
moves = 'G28 ; home\nG1 Z0.2 F3000\nG1 X10 Y10 E1.0 F1500\nG1 X20 Y10 E2.0\nM104 S0\nM84\n'
put('sample.gcode', ';FLAVOR:Marlin\n;TIME:60\n;Filament used: 0.01m\n;Layer height: 0.2\n;Generated with a slicer\n'
    'M140 S60\nM104 S200\n' + moves)
put('sample-generated.gcode', '; generated by a slicer 2.6.0 on 2023-11-14 at 22:13:20 UTC\n\n; external perimeters extrusion width = 0.45mm\n\n'
    'M107\nM104 S200 ; set temperature\n' + moves)
import zlib
meta = b'Producer=sample\n'
block = struct.pack('<HHI', 0, 0, len(meta)) + struct.pack('<H', 0) + meta
put('sample.bgcode', b'GCDE' + struct.pack('<IH', 1, 1) + block + struct.pack('<I', zlib.crc32(block)))

# Gmsh 4.1: one node block of three nodes, one triangle.
put('sample.msh', '$MeshFormat\n4.1 0 8\n$EndMeshFormat\n$Nodes\n1 3 1 3\n2 1 0 3\n1\n2\n3\n0 0 0\n1 0 0\n0 1 0\n$EndNodes\n'
    '$Elements\n1 1 1 1\n2 1 2 1\n1 1 2 3\n$EndElements\n')

# VTK: a legacy polydata file and an XML one.
put('sample.vtk', '# vtk DataFile Version 3.0\nsample\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0 0\n1 0 0\n0 1 0\n'
    'POLYGONS 1 4\n3 0 1 2\n')
put('sample.vtp', '<?xml version="1.0"?>\n<VTKFile type="PolyData" version="0.1" byte_order="LittleEndian">\n <PolyData>\n'
    '  <Piece NumberOfPoints="3" NumberOfPolys="1">\n   <Points><DataArray type="Float32" NumberOfComponents="3" format="ascii">'
    '0 0 0 1 0 0 0 1 0</DataArray></Points>\n   <Polys><DataArray type="Int32" Name="connectivity" format="ascii">0 1 2</DataArray>'
    '<DataArray type="Int32" Name="offsets" format="ascii">3</DataArray></Polys>\n  </Piece>\n </PolyData>\n</VTKFile>\n')

# LAS 1.2: the 227-byte public header block, point format 0, three points.
# LAZ: the same header with point format 128 + 0 and the LASzip record (a
# "laszip encoded" VLR, record 22204); the compressed points are left out.
def las(vlrs, fmt, body):
    vlr_bytes = b''.join(struct.pack('<H16sHH32s', 0, uid, rid, len(data), b'sample') + data for uid, rid, data in vlrs)
    h = b'LASF' + struct.pack('<HH', 0, 0) + bytes(16) + bytes([1, 2]) + b'python3'.ljust(32, b'\0') \
        + b'sample'.ljust(32, b'\0') + struct.pack('<HHHII', 318, 2023, 227, 227 + len(vlr_bytes), len(vlrs)) \
        + struct.pack('<BHI', fmt, 20, 3) + struct.pack('<5I', 3, 0, 0, 0, 0) + struct.pack('<12d', 0.01, 0.01, 0.01, 0, 0, 0, 1, 0, 1, 0, 0, 0)
    assert len(h) == 227
    return h + vlr_bytes + body
pts = b''.join(struct.pack('<iiiHBBbBH', x, y, 0, 0, 0x11, 0, 0, 0, 0) for x, y in [(0, 0), (100, 0), (0, 100)])
put('sample.las', las([], 0, pts))
laszip = struct.pack('<HHBBHIIqqH', 2, 0, 3, 4, 0, 0, 50000, -1, -1, 1) + struct.pack('<HHH', 6, 20, 2)
put('sample.laz', las([(b'laszip encoded', 22204, laszip)], 128, b''))

# E57: the 48-byte file header (signature, version 1.0, physical length,
# XML offset and length, page size 1024) on one page with the XML section.
xml = b'<?xml version="1.0" encoding="UTF-8"?>\n<e57Root type="Structure" xmlns="http://www.astm.org/COMMIT/E57/2010-e57-v1.0">' \
      b'<formatName type="String"><![CDATA[ASTM E57 3D Imaging Data File]]></formatName></e57Root>\n'
page = (b'ASTM-E57' + struct.pack('<IIQQQQ', 1, 0, 1024, 48, len(xml), 1024) + xml).ljust(1020, b'\0')
put('sample.e57', page + struct.pack('>I', zlib.crc32(page) & 0xffffffff))

# PCD: with and without the comment line.
pcd = 'VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 3\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 3\nDATA ascii\n' \
      '0 0 0\n1 0 0\n0 1 0\n'
put('sample.pcd', '# .PCD v0.7 - Point Cloud Data file format\n' + pcd)
put('sample-bare.pcd', pcd)

# KiCad: board, schematic, symbol library (version 6 syntax) and a legacy
# schematic.
put('sample.kicad_pcb', '(kicad_pcb (version 20211014) (generator pcbnew)\n  (general (thickness 1.6))\n  (paper "A4")\n'
    '  (layers (0 "F.Cu" signal) (31 "B.Cu" signal) (44 "Edge.Cuts" user))\n'
    '  (gr_line (start 0 0) (end 10 0) (layer "Edge.Cuts") (width 0.1))\n)\n')
put('sample.kicad_sch', '(kicad_sch (version 20211123) (generator eeschema)\n  (uuid 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0)\n'
    '  (paper "A4")\n  (lib_symbols)\n  (sheet_instances (path "/" (page "1")))\n)\n')
put('sample.kicad_sym', '(kicad_symbol_lib (version 20211014) (generator kicad_symbol_editor)\n'
    '  (symbol "R" (pin_names (offset 0)) (in_bom yes) (on_board yes)\n    (property "Reference" "R" (id 0) (at 0 0 0))\n  )\n)\n')
put('sample-legacy.sch', 'EESchema Schematic File Version 4\nEELAYER 30 0\nEELAYER END\n$Descr A4 11693 8268\nencoding utf-8\n'
    'Sheet 1 1\nTitle "sample"\n$EndDescr\n$EndSCHEMATC\n')

# EAGLE XML board.
put('sample.brd', '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE eagle SYSTEM "eagle.dtd">\n<eagle version="9.6.2">\n<drawing>\n'
    '<settings><setting alwaysvectorfont="no"/></settings>\n<grid distance="0.1" unitdist="inch" unit="inch"/>\n'
    '<layers><layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/></layers>\n'
    '<board><plain><wire x1="0" y1="0" x2="10" y2="0" width="0" layer="1"/></plain></board>\n</drawing>\n</eagle>\n')

# Gerber X2 (attributes first), a classic Gerber with a comment, an
# Excellon drill file.
put('sample.gbr', '%TF.GenerationSoftware,SornLib,sample,1.0*%\n%TF.FileFunction,Copper,L1,Top*%\n%FSLAX46Y46*%\n%MOMM*%\n'
    '%ADD10C,0.100000*%\nD10*\nX0Y0D02*\nX10000000Y0D01*\nM02*\n')
put('sample-comment.gbr', 'G04 sample photoplot*\n%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX0Y0D02*\nX10000Y0D01*\nM02*\n')
put('sample.drl', 'M48\n; DRILL file sample\nMETRIC,TZ\nT1C0.800\n%\nG90\nG05\nT1\nX10.0Y10.0\nX20.0Y10.0\nT0\nM30\n')

# gbXML: a campus with one building.
put('sample-gbxml.xml', '<?xml version="1.0" encoding="UTF-8"?>\n<gbXML xmlns="http://www.gbxml.org/schema" version="6.01" '
    'temperatureUnit="C" lengthUnit="Meters" areaUnit="SquareMeters" volumeUnit="CubicMeters" useSIUnitsForResults="true">\n'
    ' <Campus id="campus"><Location><Name>Sample</Name></Location><Building id="building" buildingType="Office">'
    '<Area>100</Area></Building></Campus>\n</gbXML>\n')

# Open Inventor text and binary, X3D classic encoding.
put('sample.iv', '#Inventor V2.1 ascii\n\nSeparator {\n  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n  IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n}\n')
put('sample-binary.iv', b'#Inventor V2.1 binary  \n' + struct.pack('>I', 9) + b'Separator\0\0\0' + struct.pack('>I', 0))
put('sample.x3dv', '#X3D V3.3 utf8\nPROFILE Interchange\n\nShape {\n  geometry IndexedFaceSet {\n    coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n'
    '    coordIndex [ 0 1 2 -1 ]\n  }\n}\n')
EOF
add sample-r9.dwg DWG "AutoCAD drawing (R9, generic)" - "python3: version string and header variables area"
add sample-r10.dwg DWG "AutoCAD drawing (R10)" - "python3: version string and header variables area"
add sample-r12.dwg DWG "AutoCAD drawing (R11/R12)" - "python3: version string and header variables area"
for v in r13 r14 2000 2004 2007 2010 2013 2018; do
  add "sample-$v.dwg" DWG "AutoCAD drawing ($v)" - "python3: the R13+ file header (version, code page, sentinel)"
done
add sample.dwf DWF "Design Web Format drawing" - "python3: DWF 6 version header and a ZIP package"
add sample-2d.dgn DGN "MicroStation DGN v7 (2D)" - "python3: design file header element and end marker"
add sample-3d.dgn DGN "MicroStation DGN v7 (3D)" - "python3: design file header element and end marker"
add sample-ap203.stp STP "STEP AP203" - "python3: ISO 10303-21 header and one entity"
add sample-ap242.stp STP "STEP AP242" - "python3: ISO 10303-21 header and one entity"
add sample-generic.stp STP "STEP (other schema)" - "python3: ISO 10303-21 header and one entity"
add sample.ifc IFC "Industry Foundation Classes (IFC4)" STP "python3: ISO 10303-21 header, project entities"
add sample.igs IGS "IGES" - "python3: the six sections in 80-column records"
add sample.x_t X_T "Parasolid transmit file (text)" - "python3: the transmit file header"
add sample.3dm 3DM "Rhino 3D model" - "python3: version header and start chunk"
add sample.skp SKP "SketchUp model" - "python3: the name and version strings of the header"
add sample.fcstd FCSTD "FreeCAD document" ZIP "python3 zipfile: Document.xml first, GuiDocument.xml"
add sample.ase ASE "3ds Max ASCII scene export" - "python3: export header and scene block"
add sample.blend BLEND "Blender scene" - "python3: file header and ENDB block"
add sample.ma MA "Maya scene (ASCII)" - "python3: Maya ASCII commands"
add sample.mb MB "Maya scene (binary)" - "python3: FOR4 Maya form with the HEAD form"
add sample.lwo LWO "LightWave object (LWO2)" IFF "python3: IFF form with tags, layer, points, polygons"
add sample-lwob.lwo LWO "LightWave object (LWOB)" IFF "python3: IFF form with points, surfaces, polygons"
add sample.lws LWS "LightWave scene" - "python3: scene text"
add sample.usdc USDC "Universal Scene Description (binary crate)" - "python3: crate header"
add sample.usda USDA "Universal Scene Description (text)" - "python3: a mesh in USD text"
add sample.abc ABC "Alembic scene (Ogawa)" - "python3: Ogawa header and an empty root group"
add sample.vdb VDB "OpenVDB volume" - "python3: file header without grids"
add sample.ctm CTM "OpenCTM compressed mesh" - "python3: RAW method, one triangle"
add sample.drc DRC "Draco compressed 3D geometry" - "python3: Draco header"
add sample-be.ply PLY "PLY polygon model (binary, big-endian)" - "python3: header and one triangle"
add sample-crlf.ply PLY "PLY polygon model (CR LF lines)" - "python3: header and one triangle"
add sample.amf AMF "Additive Manufacturing File Format" XML "python3: one object, one triangle"
add sample.gcode GCODE "G-code toolpath (Cura style header)" - "python3: header comments and moves"
add sample-generated.gcode GCODE "G-code toolpath (Slic3r style header)" - "python3: header comments and moves"
add sample.bgcode BGCODE "Binary G-code toolpath" - "python3: file header and a metadata block"
add sample.msh MSH "Gmsh mesh (4.1)" - "python3: nodes and one triangle"
add sample.vtk VTK "VTK legacy data file" - "python3: polydata, one triangle"
add sample.vtp VTP "VTK XML data file" XML "python3: polydata, one triangle"
add sample.las LAS "LAS point cloud (1.2)" - "python3: public header block and three points"
add sample.laz LAZ "LAZ compressed point cloud" LAS "python3: LAS header with the LASzip record"
add sample.e57 E57 "E57 3D imaging data" - "python3: file header and XML section on one page"
add sample.pcd PCD "Point Cloud Data" - "python3: header and three points"
add sample-bare.pcd PCD "Point Cloud Data (no comment line)" - "python3: header and three points"
add sample.kicad_pcb KICAD_PCB "KiCad printed circuit board" - "python3: board outline"
add sample.kicad_sch KICAD_SCH "KiCad schematic" - "python3: empty sheet"
add sample.kicad_sym KICAD_SYM "KiCad symbol library" - "python3: one symbol"
add sample-legacy.sch SCH "KiCad legacy schematic" - "python3: empty sheet"
add sample.brd BRD "EAGLE design (XML)" XML "python3: board with one wire"
add sample.gbr GBR "Gerber X2 photoplot" - "python3: attributes, format, one draw"
add sample-comment.gbr GBR "Gerber RS-274X photoplot" - "python3: comment, format, one draw"
add sample.drl DRL "Excellon drill file" - "python3: header and two holes"
add sample-gbxml.xml XML "Green Building XML" - "python3: campus with one building"
add sample.iv IV "Open Inventor scene (text)" - "python3: one face set"
add sample-binary.iv IV "Open Inventor scene (binary)" - "python3: header and one node"
add sample.x3dv X3DV "X3D scene (classic VRML encoding)" - "python3: one face set"

# ---- compound files: a Revit model and a 3ds Max scene
python3 - "$out" <<'EOF'
import struct, sys
FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF

def cfb(tree, root_clsid=b'\0' * 16):
    """A compound file (512-byte sectors, every stream under 4096 bytes, in
    the mini stream). tree: {name: bytes (a stream) or dict (a storage)}."""
    entries = []          # [name, type, data, children]
    def walk(name, node, kind):
        e = [name, kind, node if kind == 2 else b'', []]
        entries.append(e)
        if kind != 2:
            for n, v in node.items():
                e[3].append(len(entries)); walk(n, v, 1 if isinstance(v, dict) else 2)
    walk('Root Entry', tree, 5)
    mini, minifat, start = bytearray(), [], {}
    for i, e in enumerate(entries):
        if e[1] == 2 and e[2]:
            n = (len(e[2]) + 63) // 64; s = len(mini) // 64
            start[i] = s
            minifat += [s + k + 1 for k in range(n - 1)] + [END]
            mini += e[2] + b'\0' * (n * 64 - len(e[2]))
    dir_secs = (len(entries) * 128 + 511) // 512
    mf_secs = (len(minifat) * 4 + 511) // 512
    ms_secs = (len(mini) + 511) // 512
    fat_secs = 1
    while (fat_secs + dir_secs + mf_secs + ms_secs) * 4 > fat_secs * 512: fat_secs += 1
    fat = [FATSECT] * fat_secs
    def chain(n):
        s = len(fat); fat.extend([s + k + 1 for k in range(n - 1)] + [END]); return s
    dir_start = chain(dir_secs)
    mf_start = chain(mf_secs) if mf_secs else END
    ms_start = chain(ms_secs) if ms_secs else END
    fat += [FREE] * (fat_secs * 128 - len(fat))
    left, right = {}, {}
    def tree_of(ids):  # siblings: a balanced tree ordered by length, then upper-cased name
        if not ids: return NOSTREAM
        ids = sorted(ids, key=lambda i: (len(entries[i][0]), entries[i][0].upper())); m = len(ids) // 2
        left[ids[m]], right[ids[m]] = tree_of(ids[:m]), tree_of(ids[m + 1:])
        return ids[m]
    child = {i: tree_of(e[3]) for i, e in enumerate(entries) if e[1] != 2}
    d = bytearray()
    for i, e in enumerate(entries):
        name = e[0].encode('utf-16-le') + b'\0\0'
        if e[1] == 5: st, size = ms_start, len(mini)
        elif e[1] == 2 and e[2]: st, size = start[i], len(e[2])
        else: st, size = (END if e[1] == 2 else 0), 0
        d += (name.ljust(64, b'\0') + struct.pack('<HBB', len(name), e[1], 1)
              + struct.pack('<III', left.get(i, NOSTREAM), right.get(i, NOSTREAM), child.get(i, NOSTREAM))
              + (root_clsid if e[1] == 5 else b'\0' * 16) + b'\0' * 20 + struct.pack('<IQ', st, size))
    d += (b'\0' * 64 + struct.pack('<HBB', 0, 0, 0) + struct.pack('<III', NOSTREAM, NOSTREAM, NOSTREAM)
          + b'\0' * 48) * (dir_secs * 4 - len(entries))
    difat = list(range(fat_secs)) + [FREE] * (109 - fat_secs)
    hdr = (bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6)
           + b'\0' * 6 + struct.pack('<IIIIIIIII', 0, fat_secs, dir_start, 0, 4096, mf_start,
                                     mf_secs, END, 0) + struct.pack('<109I', *difat))
    return (hdr + struct.pack('<%dI' % len(fat), *fat) + d
            + struct.pack('<%dI' % len(minifat), *minifat).ljust(mf_secs * 512, b'\xff')
            + bytes(mini).ljust(ms_secs * 512, b'\0'))

out = sys.argv[1]
info = 'Worksharing: Not enabled\r\nUsername: \r\nFormat: 2023\r\nBuild: 20230308_1635(x64)\r\n'.encode('utf-16-le')
open(out + '/sample.rvt', 'wb').write(cfb({
    'BasicFileInfo': struct.pack('<I', len(info) // 2) + info,
    'Contents': b'\0' * 16, 'PartAtom': b'<?xml version="1.0" encoding="UTF-8"?><entry/>',
    'Global': {'ElemTable': b'\0' * 8, 'Latest': b'\0' * 8}, 'Formats': {'Latest': b'\0' * 8}}))
open(out + '/sample.max', 'wb').write(cfb({
    'Config': b'\0' * 32, 'Scene': b'\0' * 32, 'ClassData': b'\0' * 8, 'ClassDirectory3': b'\0' * 8,
    'DllDirectory': b'\0' * 8, 'VideoPostQueue': b'\0' * 8}))
EOF
add sample.rvt RVT "Revit building model" CFB "python3: compound file with the Revit streams"
add sample.max MAX "3ds Max scene" CFB "python3: compound file with the scene streams"

cd "$out"
ls -l sample* | awk '{ s += $5 } END { print "cad samples:", NR, "files,", s, "bytes" }'
