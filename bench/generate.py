#!/usr/bin/env python3
"""Generates the scale families of flow graphs as the tool's input format.

usage: generate.py FAMILY [N] [SEED] > graph.txt
Families: sequence, wide-case, nested-if-else, nested-while, repeat-chain,
structured, structured-shuffled, random-arcs, plus the hostile shapes
parallel-arcs, self-arcs and long-expression.
"""
import random
import sys


def emit(n, arcs, out=sys.stdout):
    out.write(f"{n}\n")
    lines = [f"{u} {v}" for u, v in arcs]
    out.write("\n".join(lines))
    out.write("\n")


def with_entry(count, arcs):
    """Puts a plain first statement before vertex 1, so a program that starts
    with a loop still has a vertex without predecessors."""
    return count + 1, [(1, 2)] + [(u + 1, v + 1) for u, v in arcs]


def sequence(n, rng):
    return n, [(v, v + 1) for v in range(1, n)]


def wide_case(n, rng):
    return n, [(1, v) for v in range(2, n)] + [(v, n) for v in range(2, n)]


def nested_if_else(n, rng):
    # Level i: decision d_i, plain else-branch e_i, join j_i; the then-branch of
    # level i is level i + 1, whose join leads on to j_i. The innermost
    # then-branch is one plain vertex t.
    depth = (n - 1) // 3
    t = 3 * depth + 1
    arcs = []
    for i in range(depth):
        d, e, j = 3 * i + 1, 3 * i + 2, 3 * i + 3
        inner = 3 * (i + 1) + 1 if i + 1 < depth else t
        arcs += [(d, inner), (d, e), (e, j)]
        arcs.append((3 * (i + 1) + 3 if i + 1 < depth else t, j))
    return t, arcs


def nested_while(n, rng):
    # Level i: loop test h_i and exit x_i; the body of level i is level i + 1,
    # whose exit leads back to h_i. The innermost body is one plain vertex b.
    depth = (n - 2) // 2
    b = 2 * depth + 1
    arcs = []
    for i in range(depth):
        h, x = 2 * i + 1, 2 * i + 2
        if i + 1 < depth:
            arcs += [(h, h + 2), (h, x), (x + 2, h)]
        else:
            arcs += [(h, b), (b, h), (h, x)]
    return with_entry(b, arcs)


def repeat_chain(n, rng):
    # Pairs (head a, test t): a -> t, t -> a, t -> next head.
    arcs = []
    v = 1
    n -= 1
    while v + 1 <= n:
        a, t = v, v + 1
        arcs += [(a, t), (t, a)]
        if t + 1 <= n:
            arcs.append((t, t + 1))
        v += 2
    return with_entry(n, arcs)


def structured(n, rng, shuffle=False):
    """Grows a program by refining statements into constructs until it has n vertices."""
    # A node is [kind, children]; statements are ["s"].
    root = ["s"]
    leaves = [root]
    count = 1  # vertices the program will have, the final sink excluded

    def refine(leaf, kind, parts):
        leaf[:] = [kind] + parts

    while count < n - 2:
        if not leaves:
            break
        i = rng.randrange(len(leaves))
        leaf = leaves[i]
        kind = rng.choice(["seq", "seq", "if", "ite", "case", "while", "repeat"])
        if kind == "seq":
            parts = [["s"], ["s"]]
            added = 1
        elif kind == "if":
            parts = [["s"]]
            added = 2  # decision, body and join replace the statement
        elif kind == "ite":
            parts = [["s"], ["s"]]
            added = 3
        elif kind == "case":
            k = rng.randint(3, 6)
            parts = [["s"] for _ in range(k)]
            added = k + 1
        elif kind == "while":
            parts = [["s"]]
            added = 2  # test, body and exit
        else:  # repeat: body, test and the statement after the loop
            parts = [["s"]]
            added = 2
        if count + added > n - 2:
            continue
        refine(leaf, kind, parts)
        leaves[i] = leaves[-1]
        leaves.pop()
        # A repeat-until body stays one statement: the loop is recognised at its
        # test, before a longer body could have been folded into its head.
        if kind != "repeat":
            leaves.extend(parts)
        count += added

    # Emit vertices and arcs; every construct's exits flow to `nxt`.
    arcs = []
    created = [0]

    def new_vertex():
        created[0] += 1
        return created[0]

    sink = new_vertex()
    # Iterative emission: a work list of (node, next, slot) where slot receives the entry.
    def emit_node(node, nxt):
        """Emits node so that its exits lead to nxt; returns its entry vertex."""
        kind = node[0]
        if kind == "s":
            v = new_vertex()
            arcs.append((v, nxt))
            return v
        if kind == "seq":
            second = emit_node(node[2], nxt)
            return emit_node(node[1], second)
        if kind in ("if", "ite", "case"):
            # Each decision has its own join statement, as compiled code does.
            c, join = new_vertex(), new_vertex()
            arcs.append((join, nxt))
            for part in node[1:]:
                arcs.append((c, emit_node(part, join)))
            if kind == "if":
                arcs.append((c, join))
            return c
        if kind == "while":
            h, exit_ = new_vertex(), new_vertex()
            arcs.append((exit_, nxt))
            arcs.append((h, emit_node(node[1], h)))
            arcs.append((h, exit_))
            return h
        t, exit_ = new_vertex(), new_vertex()  # repeat: body, then the test that loops back
        arcs.append((exit_, nxt))
        entry = emit_node(node[1], t)
        arcs.append((t, entry))
        arcs.append((t, exit_))
        return entry

    sys.setrecursionlimit(1_000_000)
    entry = emit_node(root, sink)
    # Renumber in program order: depth-first from the entry, arcs in creation order.
    succ = {}
    for u, v in arcs:
        succ.setdefault(u, []).append(v)
    order = {}
    todo = [entry]
    while todo:
        u = todo.pop()
        if u in order:
            continue
        order[u] = len(order) + 1
        for v in reversed(succ.get(u, [])):
            if v not in order:
                todo.append(v)
    arcs = [(order[u], order[v]) for u, v in arcs]
    arcs.sort(key=lambda a: a[0])  # stable: each vertex keeps its successor order
    count, arcs = with_entry(len(order), arcs)
    if shuffle:
        rng.shuffle(arcs)
    return count, arcs


def random_arcs(n, rng, m=1_000_000):
    # Vertex 1 gets no predecessors, so the traversal and the pass have work.
    return n, [(rng.randint(1, n), rng.randint(2, n)) for _ in range(m)]


def parallel_arcs(n, rng):
    return 2, [(1, 2)] * 100_000


def self_arcs(n, rng):
    return n, [(v, v) for v in range(1, n + 1)] + [(v, v + 1) for v in range(1, n)]


def long_expression(n, rng, levels=40):
    # Level i: v_i -> x_i three times, x_i -> v_{i+1}; joins j_{i+1} -> j_i
    # twice; v_levels -> j_levels. Each level triples the text below it.
    ids = {}

    def vid(name):
        if name not in ids:
            ids[name] = len(ids) + 1
        return ids[name]

    arcs = []
    for i in range(levels):
        v, x = vid(f"v{i}"), vid(f"x{i}")
        arcs += [(v, x)] * 3
        arcs.append((x, vid(f"v{i + 1}")))
    for i in range(levels):
        arcs += [(vid(f"j{i + 1}"), vid(f"j{i}"))] * 2
    arcs.append((vid(f"v{levels}"), vid(f"j{levels}")))
    return len(ids), arcs


# What bench/run measures; the hostile shapes are for tests and the fuzz corpus.
DEFAULT_FAMILIES = ["sequence", "wide-case", "nested-if-else", "nested-while", "repeat-chain",
                    "structured", "structured-shuffled", "random-arcs"]

FAMILIES = {
    "sequence": sequence,
    "wide-case": wide_case,
    "nested-if-else": nested_if_else,
    "nested-while": nested_while,
    "repeat-chain": repeat_chain,
    "structured": structured,
    "structured-shuffled": lambda n, rng: structured(n, rng, shuffle=True),
    "random-arcs": random_arcs,
    "parallel-arcs": parallel_arcs,
    "self-arcs": self_arcs,
    "long-expression": long_expression,
}


def main(families=FAMILIES, program="generate.py", max_n=None):
    """Writes the family named on the command line; bench/adversarial.py
    passes its own families and a bound on N."""
    if len(sys.argv) < 2 or sys.argv[1] not in families:
        sys.exit(f"usage: {program} FAMILY [N] [SEED]\nfamilies: " + ", ".join(families))
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 65535
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    if max_n is not None and not 1 <= n <= max_n:
        sys.exit(f"N must be in 1..{max_n}")
    count, arcs = families[sys.argv[1]](n, random.Random(seed))
    emit(count, arcs)


if __name__ == "__main__":
    main()
