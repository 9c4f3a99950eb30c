#!/usr/bin/env python3
"""Generates adversarial DOT inputs for isomorfismo-cfg: texts that make a
naive reader, or a naive view of what it read, cost the square of the input
or more, in time, memory or output.

usage: adversarial_dot.py FAMILY [KILOBYTES] > input.dot
Run without arguments for the list of families; each function's docstring
says what its family attacks. Every family is about KILOBYTES (default 400)
of DOT.
"""
import sys
from pathlib import Path


def llvm_graph(name, nodes, edges, header=""):
    """An LLVM dot-cfg graph: nodes [(id, label)], edges [(from, port, to)]."""
    lines = [f'digraph "CFG for \'{name}\' function" {{', header]
    for node, label in nodes:
        lines.append(f"\tNode0x{node:x} [shape=record,label=\"{label}\"];" if label is not None
                     else f"\tNode0x{node:x} [shape=record];")
    for tail, port, head in edges:
        port = f":s{port}" if port is not None else ""
        lines.append(f"\tNode0x{tail:x}{port} -> Node0x{head:x};")
    lines.append("}")
    return "\n".join(lines) + "\n"


def gcc_dump(functions, cluster_label=None, edge_default=""):
    """A gcc dump; functions: [(number, blocks, edges)], edges between block numbers."""
    out = ['digraph "unit.c.015t.cfg" {', "overlap=false;", edge_default]
    shared = cluster_label is not None
    if shared:
        out.append(f'subgraph "cluster_shared" {{\n\tlabel="{cluster_label}";')
    for number, blocks, edges in functions:
        if not shared:
            out.append(f'subgraph "cluster_f{number}" {{\n\tlabel="f{number} ()";')
        for b in blocks:
            out.append(f"\tfn_{number}_basic_block_{b} [shape=record,label=\"bb {b}\"];")
        for u, v in edges:
            out.append(f"\tfn_{number}_basic_block_{u}:s -> fn_{number}_basic_block_{v}:n;")
        if not shared:
            out.append("}")
    if shared:
        out.append("}")
    out.append("}")
    return "\n".join(out) + "\n"


def structured_edges(blocks):
    """A chain of if-thens over blocks 2..blocks-1, ENTRY 0 first and EXIT 1 last."""
    edges = [(0, 2)]
    for b in range(2, blocks - 2, 2):
        edges += [(b, b + 1), (b, b + 2), (b + 1, b + 2)]
    last = blocks - 2 if blocks % 2 == 0 else blocks - 1
    edges.append((last, 1))
    return edges


def mangled_names(kb):
    """C++ names whose substitutions double their readable form at each
    level: a demangler that prints them whole writes 2^40 "int"s for each."""
    name = "_Z1f1PI" + "S_I" * 38 + "IiiE" + "".join(
        f"S{c}_E" for c in "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[:37]) + "v"
    graphs = []
    size = 0
    while size < kb * 1024:
        graph = llvm_graph(name, [(1, "{entry:}"), (2, "{exit:}")], [(1, None, 2)])
        graphs.append(graph)
        size += len(graph)
    return "".join(graphs)


def default_node_label(kb):
    """One long default label given to every block: a reader that copies it
    into every block's name holds it once a block."""
    label = "{" + "x" * (kb * 512) + ":}"
    count = max(2, kb * 512 // 40)
    nodes = [(i, None) for i in range(1, count + 1)]
    edges = [(i, None, i + 1) for i in range(1, count)]
    return llvm_graph("f", nodes, edges, header=f'\tnode [label="{label}"];')


def shared_cluster_label(kb):
    """Many functions in one cluster whose long label names them all: a
    reader that keeps the name once a function, and a view that writes it,
    hold and write it once a function."""
    label = "shared_" + "n" * (kb * 512)
    functions = [(f, [0, 1, 2], [(0, 2), (2, 1)]) for f in range(kb * 512 // 150)]
    return gcc_dump(functions, cluster_label=label)


def long_graph_names(kb):
    """Many graphs, one with a long name: aligned columns padded to the
    longest name write it once a row."""
    out = [f'digraph "{"n" * (kb * 512)}" {{ a -> b }}\n']
    for i in range((kb * 512) // 30):
        out.append(f"digraph g{i} {{ a -> b }}\n")
    return "".join(out)


def long_entry_left_arcs(kb):
    """A long entry name and many arcs the pass leaves from it: a view that
    names both ends of every arc left writes the name once an arc."""
    entry = "e" * (kb * 512)
    count = kb * 512 // 12
    # The entry fans out to blocks that jump back into each other: nothing reduces.
    body = [f'"{entry}" -> {{' + " ".join(f"b{i}" for i in range(count)) + "}"]
    body += [f"b{i} -> b{(i + 1) % count}" for i in range(count)]
    return "digraph g {\n" + ";\n".join(body) + "\n}\n"


def default_tailport(kb):
    """A long default tail port on every edge: a successor sort that reads
    the port at every comparison reads it n log n times."""
    port = "s" + "0" * (kb * 512)
    count = kb * 512 // 40
    nodes = [(i, "{b:}") for i in range(1, count + 2)]
    edges = [(1, None, i) for i in range(2, count + 2)]
    return llvm_graph("f", nodes, edges, header=f'\tedge [tailport="{port}"];')


def default_edge_style(kb):
    """A long default style on every edge of a gcc dump: a reader that splits
    the style of every edge splits it once an edge."""
    style = ",".join(["solid"] * (kb * 80))
    blocks = max(4, kb * 512 // 120)
    functions = [(0, list(range(blocks)), structured_edges(blocks))]
    return gcc_dump(functions, edge_default=f'edge [style="{style}"];')


def braces_in_html_labels(kb):
    """Many graphs, each with braces in an HTML label: a scanner that counts
    braces without knowing HTML strings loses where the graphs start, and
    reads the whole text again for each."""
    graphs = []
    size = 0
    i = 0
    while size < kb * 1024:
        nodes = [(1, None), (2, None), (3, None)]
        graph = llvm_graph(f"f{i}", nodes, [(1, 0, 2), (1, 1, 3), (2, None, 3)],
                           header="\tNode0x1 [label=<{{{{entry>];")
        graphs.append(graph)
        size += len(graph)
        i += 1
    return "".join(graphs)


def functions_without_entry(kb):
    """Many gcc functions without an ENTRY block: a reader that searches the
    text from its start for each one's line reads it once a function."""
    functions = [(f, [2, 1], [(2, 1)]) for f in range(kb * 1024 // 120)]
    return gcc_dump(functions)


def deep_nesting(kb):
    """One function of nested if-thens as deep as the limit allows: every
    view goes as deep."""
    count = min(65535, kb * 1024 // 24)
    body = []
    for i in range(1, count - 1, 2):
        body.append(f"n{i} -> n{i + 1}; n{i} -> n{i + 2}; n{i + 1} -> n{i + 2}")
    return "digraph g {\n" + ";\n".join(body) + "\n}\n"


def astronomical_expression(kb):
    """A graph whose decisions lead by parallel arcs to branches that hold the
    rest: each level repeats the text below it, and the expression grows far
    longer than any memory while the graph stays small (the fuzzer's find,
    kept in fuzz/regressions/). Every view but the plain line must stay
    linear; the line is the expression itself. The graph is given again and
    again, as separate graphs."""
    path = Path(__file__).resolve().parent.parent / "fuzz" / "regressions" / \
        "twin-branches-of-astronomical-length"
    numbers = path.read_text().split()
    arcs = list(zip(numbers[1::2], numbers[2::2]))
    body = ";\n".join(f"n{u} -> n{v}" for u, v in arcs)
    graphs = []
    size = 0
    while size < kb * 1024:
        graph = f"digraph g{len(graphs)} {{\n{body}\n}}\n"
        graphs.append(graph)
        size += len(graph)
    return "".join(graphs)


def one_block_functions(kb):
    """Many gcc functions of one block each: what a view keeps per function
    until the end adds up."""
    functions = [(f, [0, 1], [(0, 1)]) for f in range(kb * 1024 // 110)]
    return gcc_dump(functions)


FAMILIES = {
    "mangled-names": mangled_names,
    "default-node-label": default_node_label,
    "shared-cluster-label": shared_cluster_label,
    "long-graph-names": long_graph_names,
    "long-entry-left-arcs": long_entry_left_arcs,
    "default-tailport": default_tailport,
    "default-edge-style": default_edge_style,
    "braces-in-html-labels": braces_in_html_labels,
    "functions-without-entry": functions_without_entry,
    "deep-nesting": deep_nesting,
    "one-block-functions": one_block_functions,
    "astronomical-expression": astronomical_expression,
}

# Families whose plain line, the expression itself, is longer than any
# output could be: only the other views are run on them.
ASTRONOMICAL = {"astronomical-expression"}


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in FAMILIES:
        sys.exit("usage: adversarial_dot.py FAMILY [KILOBYTES]\nfamilies: " + ", ".join(FAMILIES))
    kb = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    sys.stdout.write(FAMILIES[sys.argv[1]](kb))


if __name__ == "__main__":
    main()
