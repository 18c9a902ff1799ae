"""The evaluation corpus: 3d models and drawings."""

from evalcorpus.runner import family

OBJ_MODEL = """# corpus cube
o cube
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
vn 0 0 -1
vn 0 0 1
f 1//1 3//1 2//1
f 1//1 4//1 3//1
f 5//2 6//2 7//2
f 5//2 7//2 8//2
f 1//1 2//1 6//1
f 1//1 6//1 5//1
f 2//1 3//1 7//1
f 2//1 7//1 6//1
f 3//1 4//1 8//1
f 3//1 8//1 7//1
f 4//1 1//1 5//1
f 4//1 5//1 8//1
"""


def sphere_obj(n):
    import math
    lines = ["# corpus sphere"]
    for i in range(n + 1):
        for j in range(n):
            t, p = math.pi * i / n, 2 * math.pi * j / n
            lines.append("v %.5f %.5f %.5f" % (math.sin(t) * math.cos(p), math.sin(t) * math.sin(p), math.cos(t)))
    for i in range(n):
        for j in range(n):
            a, b = i * n + j + 1, i * n + (j + 1) % n + 1
            lines.append("f %d %d %d" % (a, b, a + n))
            lines.append("f %d %d %d" % (b, b + n, a + n))
    return "\n".join(lines) + "\n"


@family("models", ["assimp-utils", "pstoedit", "ghostscript", "python3-ezdxf", "imagemagick"])
def models(f):
    with open(f.path("cube.obj"), "w") as fh:
        fh.write(OBJ_MODEL)
    with open(f.path("sphere.obj"), "w") as fh:
        fh.write(sphere_obj(16))
    for m in ("cube", "sphere"):
        for group, fid, ext in (("glb", "glb2", "glb"), ("gltf", "gltf2", "gltf"), ("collada", "collada", "dae"),
                                ("x3d", "x3d", "x3d"), ("3mf", "3mf", "3mf"), ("3ds", "3ds", "3ds"), ("ply", "ply", "ply"),
                                ("ply", "plyb", "ply"), ("stl-text", "stl", "stl"), ("directx-x", "x", "x"), ("fbx", "fbx", "fbx"),
                                ("fbx", "fbxa", "fbx"), ("step", "stp", "stp")):
            name = "assimp-%s-%s.%s" % (fid, m, ext)
            f.make(group, name, "assimp export %s.obj %s -f%s >/dev/null 2>&1" % (m, name, fid), made="assimp export -f%s" % fid)
    f.make("obj", "assimp-cube.obj", "assimp export cube.obj assimp-cube.obj -fobj >/dev/null 2>&1", made="assimp export -fobj")
    f.make("obj", "assimp-sphere.obj", "assimp export sphere.obj assimp-sphere.obj -fobjnomtl >/dev/null 2>&1", made="assimp export -fobjnomtl")
    # Vector drawings from one PostScript picture.
    f.sh("zcat /usr/share/man/man1/ls.1.gz | groff -man -Tps > ls.ps 2>/dev/null; "
         "printf '%%!PS-Adobe-3.0 EPSF-3.0\\n%%%%BoundingBox: 0 0 200 200\\nnewpath 10 10 moveto 190 10 lineto 100 190 lineto closepath "
         "0.2 0.4 0.8 setrgbcolor fill\\n/Helvetica findfont 20 scalefont setfont 0 0 0 setrgbcolor 40 90 moveto (corpus) show\\nshowpage\\n' > pic.eps")
    for group, drv, ext in (("dxf", "dxf", "dxf"), ("fig", "fig", "fig"), ("hpgl", "hpgl", "hpgl"), ("svg", "plot-svg", "svg"),
                            ("dxf", "dxf_14", "dxf")):
        for src in ("pic.eps", "ls.ps"):
            name = "pstoedit-%s-%s.%s" % (drv, src.split(".")[0], ext)
            f.make(group, name, "pstoedit -q -f %s %s %s >/dev/null 2>&1" % (drv, src, name), made="pstoedit -f %s" % drv)
    f.make("emf", "pstoedit.emf", "pstoedit -q -f emf pic.eps pstoedit.emf >/dev/null 2>&1", made="pstoedit -f emf")
    f.make_py("dxf", "ezdxf-r2010.dxf", "python3-ezdxf (R2010)", lambda p: py_dxf(p, "R2010"))
    f.make_py("dxf", "ezdxf-r12.dxf", "python3-ezdxf (R12)", lambda p: py_dxf(p, "R12"))


def py_dxf(path, version):
    import ezdxf
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    for i in range(20):
        msp.add_line((0, i), (10, i * 2))
    msp.add_circle((5, 5), 3)
    doc.saveas(path)
