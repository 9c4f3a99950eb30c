#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: every input of the end-to-end tables, the
shipped examples, the prime decomposition's golden cases, and small instances
of the hostile and adversarial shapes.

usage: fuzz/make_corpus.py   (rewrites fuzz/corpus/)
"""
import ast
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "bench"))
import adversarial  # noqa: E402
import adversarial_dot  # noqa: E402
import generate  # noqa: E402

out = root / "fuzz" / "corpus"
shutil.rmtree(out, ignore_errors=True)
out.mkdir()


def text_of(n, arcs):
    return f"{n}\n" + "".join(f"{u} {v}\n" for u, v in arcs)


seeds = {}
table = (root / "tests" / "end_to_end_test.cpp").read_text()
# The first string of every row of the LineCase and RejectCase tables.
rows = []
for block in re.findall(r'const (?:LineCase|RejectCase) \w+\[\] = \{(.*?)\n\};', table, re.S):
    rows += re.findall(r'^\s*\{("(?:[^"\\]|\\.)*")', block, re.M)
for i, literal in enumerate(rows):
    seeds[f"table-{i:02d}"] = ast.literal_eval(literal)
for graph in sorted((root / "examples").glob("*.graph")):
    seeds[f"example-{graph.stem}"] = graph.read_text()

# The prime decomposition's golden cases.
golden = (root / "src" / "primes" / "prime_decomposition_test.cpp").read_text()
for name, graph in re.findall(r'^\s*\{"(\w+)", "([0-9 ]+)"', golden, re.M):
    seeds[f"primes-{name}"] = graph + "\n"

rng = random.Random(5)
seeds["hostile-parallel-arcs"] = text_of(2, [(1, 2)] * 300)
seeds["hostile-self-arcs"] = text_of(*generate.self_arcs(30, rng))
seeds["hostile-long-expression"] = text_of(*generate.long_expression(0, rng, levels=8))
seeds["hostile-random-arcs"] = text_of(*generate.random_arcs(40, rng, m=150))
seeds["hostile-65535-vertices"] = "65535 1 2 2 3 65535 1"
for family in ("structured", "structured-shuffled", "nested-while", "repeat-chain",
               "nested-if-else", "wide-case"):
    seeds[f"family-{family}"] = text_of(*generate.FAMILIES[family](40, random.Random(1)))

# The worst-case shapes, as large as the fuzzer's input limit allows, so
# that its mutations start from graphs that attack the cost of a run.
MAX_LEN = 4096
for family, make in adversarial.FAMILIES.items():
    for n in range(400, 8, -8):
        text = text_of(*make(n, random.Random(1)))
        if len(text) <= MAX_LEN:
            seeds[f"adversarial-{family}"] = text
            break

# DOT: the compilers' dumps of the fixtures and a few plain graphs, so that
# Graphviz's parser and the DOT reader meet every dialect.
fixtures = root / "tests" / "fixtures" / "cfg"
for dump in sorted((fixtures / "llvm").glob(".*.dot")):
    seeds[f"dot-llvm-{dump.stem.lstrip('.')}"] = dump.read_text()
for dump in sorted(fixtures.glob("*.cfg.dot")):
    seeds[f"dot-gcc-{dump.name}"] = dump.read_text()
seeds["dot-plain"] = "digraph g { a -> b; a -> c; b -> d; c -> d; d -> a }\n"
seeds["dot-two-graphs"] = "digraph a { x -> y }\ndigraph { p -> q -> p; q -> r }\n"
seeds["dot-undirected"] = "graph u { a -- b }\n"
# The DOT shapes that attack the reader and the views, as small as the
# generator makes them and cut to the input limit.
for family, make in adversarial_dot.FAMILIES.items():
    seeds[f"dot-adversarial-{family}"] = make(1)[:MAX_LEN]

# LLVM IR: modules as text, with and without debug information; the fuzz
# target reads each as bitcode too, as LLVM writes it.
seeds["llvm-numbering.ll"] = (
    "@0 = global i32 0\ndeclare void @g()\n"
    "define i32 @numbered(i32 %named, i32 %0) {\n  %2 = add i32 %named, %0\n  call void @g()\n"
    "  br label %loop\nloop:\n  %3 = icmp eq i32 %2, 0\n  br i1 %3, label %loop, label %4\n"
    "4:\n  ret i32 %2\n}\ndefine void @1() {\n  unreachable\n}\n")
seeds["llvm-switch.ll"] = (
    "define i32 @_Z8dispatchi(i32 %k) {\nentry:\n  switch i32 %k, label %other [ i32 0, label %b\n"
    "    i32 1, label %a i32 2, label %b ]\na:\n  ret i32 1\nb:\n  br label %other\n"
    "other:\n  ret i32 -1\n}\n")
# Small enough that the text with debug information stays under the fuzzer's input limit.
LOOP_C = "int f(int n) {\n  while (n > 0)\n    if (n-- % 3 == 0) break;\n  return n;\n}\n"
if shutil.which("clang"):
    with tempfile.TemporaryDirectory() as tmp:
        (pathlib.Path(tmp) / "loop.c").write_text(LOOP_C)
        for name, flags in (("llvm-loop.ll", ["-S"]), ("llvm-loop-g.ll", ["-S", "-g"])):
            seeds[name] = subprocess.run(
                ["clang", "-O0", *flags, f"-fdebug-prefix-map={tmp}=.", "-emit-llvm", "loop.c",
                 "-o", "-"], cwd=tmp, capture_output=True, check=True).stdout

# The compiler plugins' graph records, when a build has made the plugins: the
# objects each makes of the loop above, the payload alone, and an archive of
# one, each within the fuzzer's input limit.
def plugin_seeds(seeds):
    built = [d / "lib" / "isomorfismo" for d in (root / "build" / "dev", root / "build" / "release")]
    plugins = next((d for d in built if d.is_dir()), None)
    if plugins is None or not shutil.which("gcc") or not shutil.which("clang"):
        return
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        (tmp / "loop.c").write_text(LOOP_C)
        for name, compile in (
                ("gcc", ["gcc", f"-fplugin={plugins}/isomorfismo_gcc.so"]),
                ("clang", ["clang", f"-fpass-plugin={plugins}/isomorfismo_clang.so", "-g"])):
            subprocess.run(compile + ["-O0", "-c", "loop.c", "-o", f"{name}.o"], cwd=tmp,
                           check=True)
            seeds[f"elf-object-{name}"] = (tmp / f"{name}.o").read_bytes()
        subprocess.run(["objcopy", "--dump-section", ".isomorfismo=records", "gcc.o"], cwd=tmp,
                       check=True)
        seeds["records-gcc"] = (tmp / "records").read_bytes()
        subprocess.run(["ar", "rc", "one.a", "gcc.o"], cwd=tmp, check=True)
        seeds["elf-archive"] = (tmp / "one.a").read_bytes()


plugin_seeds(seeds)

for name, text in seeds.items():
    (out / name).write_bytes(text if isinstance(text, bytes) else text.encode())
print(f"{len(seeds)} seeds in {out}")
