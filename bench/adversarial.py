#!/usr/bin/env python3
"""Generates adversarial flow graphs: shapes that make a naive decomposition
quadratic in the number of vertices or arcs, as the tool's input format.

usage: adversarial.py FAMILY [N] [SEED] > graph.txt
Run without arguments for the list of families; each function's docstring
says what its family attacks.

Three kinds of attack, each with several shapes:
- a long successor list handed on from structure to structure along a chain
  (handed-*): every contraction gives the head the exit's list;
- a long list that survives while the vertices it points at are detached one
  by one (root-*, dispatcher-*, sibling-*, second-root-*): every contraction
  next to it has to take a target out of it;
- a long list that is handed on and classified again at every head
  (*-near-case): it fans out like a case but is none;
and mixtures of them. The -parallel variants make the long list of repeated
arcs instead of arcs to distinct vertices. The last families attack the
prime decomposition instead (bench/run --primes): the region search, its
painting sweeps, the input rules, the folding of conditions, the order of
texts and the causes. Every family scales with N (at most
65535 vertices); the arc-heavy ones stay under 2,000,000 arcs at N = 65535.
"""
import generate


class Graph:
    """Vertices numbered in creation order from 1; arcs kept in creation order,
    which is each vertex's successor order."""

    def __init__(self):
        self.count = 0
        self.arcs = []

    def vertex(self):
        self.count += 1
        return self.count

    def arc(self, u, v, times=1):
        self.arcs.extend([(u, v)] * times)

    def result(self):
        assert self.count <= 65535
        return self.count, self.arcs


# Vertices one level of each kind adds to a chain.
LEVEL_SIZE = {"seq": 1, "if": 2, "ite": 3, "case": 4, "while": 2, "repeat": 2}


def level(g, kind, v, targets=None):
    """Emits one structure of the given kind entered at v and returns its exit,
    a fresh vertex that the next level starts at. When targets is a list, the
    vertices that may take an extra predecessor without changing what the
    structure is (all but a sequence's second statement) are appended to it."""
    if kind == "seq":  # v; w
        w = g.vertex()
        g.arc(v, w)
        members = []
    elif kind == "if":  # v ? b; w
        b, w = g.vertex(), g.vertex()
        g.arc(v, b)
        g.arc(v, w)
        g.arc(b, w)
        members = [b, w]
    elif kind == "ite":  # v ? a : b; w
        a, b, w = g.vertex(), g.vertex(), g.vertex()
        g.arc(v, a)
        g.arc(v, b)
        g.arc(a, w)
        g.arc(b, w)
        members = [a, b, w]
    elif kind == "case":  # v -> c1 | c2 | c3; w
        cs = [g.vertex() for _ in range(3)]
        w = g.vertex()
        for c in cs:
            g.arc(v, c)
        for c in cs:
            g.arc(c, w)
        members = cs + [w]
    elif kind == "while":  # while v do b; w
        b, w = g.vertex(), g.vertex()
        g.arc(v, b)
        g.arc(b, v)
        g.arc(v, w)
        members = [b, w]
    else:  # repeat v until t; w
        t, w = g.vertex(), g.vertex()
        g.arc(v, t)
        g.arc(t, v)
        g.arc(t, w)
        members = [t, w]
    if targets is not None:
        targets.extend(members)
    return w


def chain(g, kinds, targets=None):
    """A plain entry statement, then one structure per kind, each exiting into
    the next; returns the entry and the last exit. The entry keeps a loop at the
    start from taking the only vertex without predecessors."""
    entry = v = g.vertex()
    for i, kind in enumerate(kinds):
        if i == 0:
            v = g.vertex()
            g.arc(entry, v)
            if targets is not None:
                targets.append(v)
        v = level(g, kind, v, targets)
    return entry, v


# The long list at the end of a chain.

def tail_sinks(g, x, length):
    for _ in range(length):
        g.arc(x, g.vertex())


def tail_parallel(g, x, length):
    g.arc(x, g.vertex(), length)


def tail_near_case(g, x, length):
    """length branches that all lead to one join but the last, which leads
    elsewhere: x looks like a case up to its last successor."""
    branches = [g.vertex() for _ in range(length)]
    j, other = g.vertex(), g.vertex()
    for c in branches:
        g.arc(x, c)
    for c in branches[:-1]:
        g.arc(c, j)
    g.arc(branches[-1], other)


def tail_near_case_parallel(g, x, length):
    c, last, j, other = g.vertex(), g.vertex(), g.vertex(), g.vertex()
    g.arc(x, c, length - 1)
    g.arc(x, last)
    g.arc(c, j)
    g.arc(last, other)


def tail_vertices(tail, length):
    return {tail_sinks: length, tail_parallel: 1, tail_near_case: length + 2,
            tail_near_case_parallel: 4}[tail]


def handed(kind, tail, n, length=None):
    """A chain of structures of one kind whose last exit holds a long list.
    With distinct tail vertices the list takes half the vertices; otherwise the
    chain takes them all and the list has n / 2 repeated arcs."""
    length = length or max(3, n // 2)
    levels = max(1, (n - 2 - tail_vertices(tail, length)) // LEVEL_SIZE[kind])
    g = Graph()
    _, x = chain(g, [kind] * levels)
    tail(g, x, length)
    return g.result()


def handed_sequence(n, rng):
    """A sequence of n / 2 statements whose last one has arcs to n / 2 sinks: every fold hands the long list on."""
    return handed("seq", tail_sinks, n)


def handed_sequence_parallel(n, rng):
    """A sequence of n statements whose last one has n / 2 parallel arcs to one sink: every fold hands them on."""
    return handed("seq", tail_parallel, n)


def handed_if_then(n, rng):
    """n / 4 if-thens in a row, the last join with arcs to n / 2 sinks: every decision takes the long list."""
    return handed("if", tail_sinks, n)


def handed_if_then_parallel(n, rng):
    """n / 2 if-thens in a row, the last join with n / 2 parallel arcs to one sink: every decision takes them."""
    return handed("if", tail_parallel, n)


def handed_if_else(n, rng):
    """n / 6 if-then-elses in a row, the last join with arcs to n / 2 sinks: every decision takes the long list."""
    return handed("ite", tail_sinks, n)


def handed_if_else_parallel(n, rng):
    """n / 3 if-then-elses in a row, the last join with n / 2 parallel arcs to one sink: every decision takes them."""
    return handed("ite", tail_parallel, n)


def handed_case(n, rng):
    """n / 8 three-way cases in a row, the last join with arcs to n / 2 sinks: every decision takes the long list."""
    return handed("case", tail_sinks, n)


def handed_case_parallel(n, rng):
    """n / 4 three-way cases in a row, the last join with n / 2 parallel arcs to one sink: every decision takes them."""
    return handed("case", tail_parallel, n)


def handed_while(n, rng):
    """n / 4 while loops in a row, the last exit with arcs to n / 2 sinks: every test takes the long list."""
    return handed("while", tail_sinks, n)


def handed_while_parallel(n, rng):
    """n / 2 while loops in a row, the last exit with n / 2 parallel arcs to one sink: every test takes them."""
    return handed("while", tail_parallel, n)


def handed_repeat(n, rng):
    """n / 4 repeat-until loops in a row, the last exit with arcs to n / 2 sinks: every head takes the list."""
    return handed("repeat", tail_sinks, n)


def handed_repeat_parallel(n, rng):
    """n / 2 repeat-until loops in a row, the last exit with n / 2 parallel arcs to one sink: every head takes them."""
    return handed("repeat", tail_parallel, n)


def repeat_near_case(n, rng):
    """n / 4 repeat-until loops, the last exit fanning out to n / 2 branches that all join but the last: every head classifies the list again."""
    return handed("repeat", tail_near_case, n)


def repeat_near_case_parallel(n, rng):
    """n / 2 repeat-until loops, the last exit with n / 2 parallel arcs to one branch, then one that leads elsewhere: every head classifies them again."""
    return handed("repeat", tail_near_case_parallel, n)


def if_then_near_case(n, rng):
    """n / 4 if-thens whose last join fans out to n / 2 branches that all join but the last: every decision is looked at again with the list."""
    return handed("if", tail_near_case, n)


# A long list that survives: the vertex holding it finishes after the
# structures it points into, so every detached target has to leave it.

def separate_joins(g, count, targets):
    """count if-thens, each with its own join, which leads on to the next
    decision; the decisions and joins are appended to targets. Returns the
    first decision."""
    first = v = g.vertex()
    for i in range(count):
        j = level(g, "if", v)
        targets += [v, j]
        v = g.vertex() if i + 1 < count else j
    g.arc(v, g.vertex())  # the last join ends in a sink
    return first


def separate_joins_count(n, holders):
    return (n - holders - 1) // 3


def root_into_if_thens(n, rng, times=1):
    """The root has arcs to every decision and every join of n / 3 if-thens: every join detached is taken out of the root's long list."""
    g = Graph()
    root = g.vertex()
    targets = []
    separate_joins(g, separate_joins_count(n, 1), targets)
    for t in targets:
        g.arc(root, t, times)
    return g.result()


def dispatcher_into_chain(n, rng, times=1):
    """A dispatcher after the entry jumps to the head of each of n / 2 repeat-until loops in a row: every loop takes its exit out of the dispatcher's list."""
    g = Graph()
    entry, dispatcher = g.vertex(), g.vertex()
    g.arc(entry, dispatcher)
    heads = []
    a = g.vertex()
    for _ in range((n - 4) // 2):
        heads.append(a)
        a = level(g, "repeat", a)
    g.arc(a, g.vertex())
    for h in heads:
        g.arc(dispatcher, h, times)
    return g.result()


def sibling_into_if_thens(n, rng, times=1):
    """The root's first successor has arcs to every decision and join of n / 3 if-thens, the last first, and the chain is the root's second: the list is filtered from its front."""
    g = Graph()
    root, sibling = g.vertex(), g.vertex()
    targets = []
    first = separate_joins(g, separate_joins_count(n, 2), targets)
    g.arc(root, sibling)
    g.arc(root, first)
    for t in reversed(targets):
        g.arc(sibling, t, times)
    return g.result()


def second_root_into_if_thens(n, rng, times=1):
    """A second vertex without predecessors, numbered last, has arcs to every decision and join of n / 3 if-thens: a list outside the first root's traversal, filtered at every join."""
    g = Graph()
    entry = g.vertex()
    targets = []
    g.arc(entry, separate_joins(g, separate_joins_count(n, 2), targets))
    second = g.vertex()
    for t in targets:
        g.arc(second, t, times)
    return g.result()


PARALLEL_TIMES = 16


def root_into_if_thens_parallel(n, rng):
    """root-into-if-thens with 16 parallel arcs to every decision and join: every join detached takes 16 entries out."""
    return root_into_if_thens(n, rng, PARALLEL_TIMES)


def dispatcher_into_chain_parallel(n, rng):
    """dispatcher-into-chain with 16 parallel arcs to every loop head: every exit detached takes 16 entries out."""
    return dispatcher_into_chain(n, rng, PARALLEL_TIMES)


def sibling_into_if_thens_parallel(n, rng):
    """sibling-into-if-thens with 16 parallel arcs to every decision and join."""
    return sibling_into_if_thens(n, rng, PARALLEL_TIMES)


def second_root_into_if_thens_parallel(n, rng):
    """second-root-into-if-thens with 16 parallel arcs to every decision and join."""
    return second_root_into_if_thens(n, rng, PARALLEL_TIMES)


# Mixtures and other attempts at a linear-time argument.

KINDS = ["seq", "if", "ite", "case", "while", "repeat"]


def random_kinds(rng, budget, kinds=KINDS):
    """Random kinds of structure until their vertices would exceed budget."""
    chosen = []
    while True:
        kind = rng.choice(kinds)
        if LEVEL_SIZE[kind] > budget:
            return chosen
        chosen.append(kind)
        budget -= LEVEL_SIZE[kind]


def mixed(n, rng, tail, length):
    g = Graph()
    _, x = chain(g, random_kinds(rng, n - 2 - tail_vertices(tail, length)))
    tail(g, x, length)
    return g.result()


def mixed_sinks(n, rng):
    """Structures of every kind in random order, the last exit with arcs to n / 2 sinks: every kind of contraction hands the list on in turn."""
    return mixed(n, rng, tail_sinks, max(3, n // 2))


def mixed_parallel(n, rng, m=1_900_000):
    """Structures of every kind in random order over all vertices, the last exit with about 1,900,000 parallel arcs to one sink (in proportion to n): the heaviest list handed on."""
    return mixed(n, rng, tail_parallel, max(3, m * n // 65535 - 2 * n))


def mixed_near_case(n, rng):
    """Structures of every kind in random order, the last exit fanning out to n / 2 branches that all join but the last: handed on and classified again at every head."""
    return mixed(n, rng, tail_near_case, max(3, n // 2))


def root_into_everything(n, rng):
    """Structures of every kind but sequences in random order; the root has arcs to every vertex of them, so that every member detached leaves its list."""
    g = Graph()
    root = g.vertex()
    targets = []
    entry, x = chain(g, random_kinds(rng, n - 4, [k for k in KINDS if k != "seq"]), targets)
    g.arc(x, g.vertex())
    g.arc(root, entry)
    for t in targets:
        g.arc(root, t)
    return g.result()


def handed_and_filtered(n, rng):
    """n / 4 if-thens, each join leading in sequence to the next decision, the last join with arcs to n / 4 sinks; the root has arcs to every join: a list handed on and a list filtered at every step."""
    g = Graph()
    root = g.vertex()
    sinks = max(3, n // 4)
    targets = []
    v = g.vertex()
    g.arc(root, v)
    for i in range(max(1, (n - 2 - sinks) // 3)):
        if i > 0:
            v = level(g, "seq", v)
        v = level(g, "if", v)
        targets.append(v)
    tail_sinks(g, v, sinks)
    for t in targets:
        g.arc(root, t)
    return g.result()


def back_arcs_handed(n, rng):
    """n / 2 if-thens in a row whose last join has back arcs to every decision but the first: the list handed on loses its own head at every step."""
    g = Graph()
    entry = g.vertex()
    decisions = []
    v = g.vertex()
    g.arc(entry, v)
    for _ in range((n - 3) // 2):
        decisions.append(v)
        v = level(g, "if", v)
    g.arc(v, g.vertex())
    for d in decisions[1:]:  # the first stays entered from the entry alone
        g.arc(v, d)
    return g.result()


def shared_break_whiles(n, rng, times=1):
    """n / 2 while loops in a row whose bodies also jump to the same two exits: their predecessor lists shrink by one at every loop."""
    g = Graph()
    entry = g.vertex()
    common = [g.vertex(), g.vertex()]
    h = g.vertex()
    g.arc(entry, h)
    # A body with three or more successors is not taken for the test of a
    # loop of its own.
    for _ in range((n - 4) // 2):
        b, x = g.vertex(), g.vertex()
        g.arc(h, b)
        g.arc(b, h)
        for c in common:
            g.arc(b, c, times)
        g.arc(h, x)
        h = x
    g.arc(h, common[0])
    return g.result()


def shared_break_whiles_parallel(n, rng):
    """The same with 15 parallel arcs from every body to each of the two exits."""
    return shared_break_whiles(n, rng, 15)


def nested_while_shared_exits(n, rng, m=1_900_000):
    """While loops nested sqrt(m) / 2 deep (m = 1,900,000) whose exits all also jump to the same 2 sqrt(m) sinks: long lists at every level and long predecessor lists shrinking."""
    m = m * n // 65535
    depth = max(1, min(int((m / 4) ** 0.5), (n - 4) // 3))
    width = max(1, min(m // depth, n - 2 * depth - 2))
    g = Graph()
    entry = g.vertex()
    heads = [g.vertex() for _ in range(depth)]
    exits = [g.vertex() for _ in range(depth)]
    body = g.vertex()
    sinks = [g.vertex() for _ in range(width)]
    g.arc(entry, heads[0])
    for i, h in enumerate(heads):
        g.arc(h, heads[i + 1] if i + 1 < depth else body)
        g.arc(h, exits[i])
    g.arc(body, heads[-1])
    for i, x in enumerate(exits):
        if i > 0:
            g.arc(x, heads[i - 1])
        for s in sinks:
            g.arc(x, s)
    return g.result()


def case_parallel_join(n, rng, m=1_900_000):
    """n / 4 three-way cases in a row, every branch with about 40 parallel arcs into its join: long predecessor lists on every join detached."""
    levels = max(1, (n - 2) // 4)
    times = max(1, m * n // 65535 // (3 * levels))
    g = Graph()
    v = g.vertex()
    for _ in range(levels):
        cs = [g.vertex() for _ in range(3)]
        w = g.vertex()
        for c in cs:
            g.arc(v, c)
        for c in cs:
            g.arc(c, w, times)
        v = w
    g.arc(v, g.vertex())
    return g.result()


def case_equal_branches(n, rng):
    """One case of sqrt(n) branches, each a sequence of sqrt(n) statements: sorting the branches compares texts that are equal to the end."""
    width = max(3, int(n ** 0.5))
    length = max(1, (n - 2) // width)
    g = Graph()
    d = g.vertex()
    j = g.vertex()
    for _ in range(width):
        v = g.vertex()
        g.arc(d, v)
        for _ in range(length - 1):
            w = g.vertex()
            g.arc(v, w)
            v = w
        g.arc(v, j)
    return g.result()


# The case test's memory of a list and the comparison of labels.

def repeat_witness_detached(n, rng, parallel_arcs=0):
    """n / 10 repeat-until loops in a row whose last exit fans out to n / 2 branches into one join, then to n / 10 branches that each lead to a small if-then of their own beside the next loop: every if-then detaches the branch that the last case test stopped at, so a test that forgets where it stood reads the n / 2 branches again."""
    per_level = 5  # head, test, decision, join, mismatching branch
    levels = max(1, n // 10)
    matching = max(3, n - 4 - per_level * levels)
    g = Graph()
    entry = g.vertex()
    heads = [g.vertex() for _ in range(levels + 1)]  # the last is the exit with the list
    g.arc(entry, heads[0])
    decisions = []
    for i in range(levels):
        h, t, d = heads[i], g.vertex(), g.vertex()
        g.arc(h, t)
        g.arc(t, h)
        g.arc(t, heads[i + 1])
        g.arc(h, d)  # finishes after the test, before the head
        decisions.append(d)
    x = heads[-1]
    join = g.vertex()
    if parallel_arcs:
        # Two branch vertices, so that the join is not folded into one.
        for times in (parallel_arcs, 1):
            branch = g.vertex()
            g.arc(x, branch, times)
            g.arc(branch, join)
    else:
        for _ in range(min(matching, 65535 - g.count - 2 * levels)):
            b = g.vertex()
            g.arc(x, b)
            g.arc(b, join)
    # The deepest loop's if-then detaches the first branch that leads
    # elsewhere: the branches come in the reverse order of the loops.
    for d in reversed(decisions):
        m, y = g.vertex(), g.vertex()
        g.arc(x, m)
        g.arc(m, y)
        g.arc(d, y)  # the join first, so that the branch is taken from the list
        g.arc(d, m)
    return g.result()


def repeat_witness_detached_parallel(n, rng):
    """repeat-witness-detached with the branches into the join as about two million parallel arcs to one vertex."""
    return repeat_witness_detached(n, rng, parallel_arcs=2_000_000 * n // 65535 - 6 * (n // 10))


def unequal_labels_sorted(n, rng, m=320_000):
    """A case whose branches are T parallel arcs to each of two vertices a and b, each heading a case of k parallel branches and one chain, the chains of different lengths: the two labels agree over k / 8 runs of bytes and differ at the end, and sorting the 2T branches compares them again and again. Vertex 1 stands apart: the output is C(G): (1)."""
    m = m * n // 65535
    k = max(8, m // 4)
    times = max(2, (m - 2 * k) // 2)
    g = Graph()
    # Vertex 1 stands alone, so that the output is one line however long
    # the case's text: the case is a second root's.
    g.vertex()
    p, join = g.vertex(), g.vertex()
    heads = []
    for chain_length in (1, 2):
        a, c, j = g.vertex(), g.vertex(), g.vertex()
        g.arc(a, c, k)
        g.arc(c, j)
        v = g.vertex()
        g.arc(a, v)
        for _ in range(chain_length):
            w = g.vertex()
            g.arc(v, w)
            v = w
        g.arc(v, j)
        g.arc(j, join)
        heads.append(a)
    for a in heads:
        g.arc(p, a, times)
    return g.result()


def case_distinct_chains(n, rng):
    """One case of about sqrt(2n) branches, the i-th a sequence of i statements, in shuffled order: every two labels agree up to the shorter one's end and are different pieces, so sorting the branches reads about d log d pairs of long prefixes."""
    d = 3
    while (d + 1) * (d + 2) // 2 + d + 1 + 2 <= n:
        d += 1
    g = Graph()
    top, join = g.vertex(), g.vertex()
    lengths = list(range(1, d + 1))
    rng.shuffle(lengths)
    for length in lengths:
        v = g.vertex()
        g.arc(top, v)
        for _ in range(length):
            w = g.vertex()
            g.arc(v, w)
            v = w
        g.arc(v, join)
    return g.result()


# Shapes built against the prime decomposition's steps: the region search,
# the painting sweeps, the input rules, the folding of conditions, the text
# order and the causes.

def jump_back_to_every_block(n, rng):
    """A sequence whose last block jumps back to every block and leaves: a search that tries every entry with every exit is quadratic; here each entry's first candidate exit is found dead once."""
    arcs = [(v, v + 1) for v in range(1, n - 1)]
    arcs += [(n - 1, v) for v in range(1, n - 1)]
    arcs.append((n - 1, n))
    return n, arcs


def jumps_back_to_start(n, rng):
    """A sequence each of whose blocks also jumps back to the start: every arc covers the whole dominator path above its tail, which the sweeps paint once."""
    arcs = [(v, v + 1) for v in range(1, n)]
    arcs += [(v, 1) for v in range(3, n)]
    return n, arcs


def early_returns(n, rng):
    """A chain of n decisions each of which also leads to the end: a dominator tree n deep, every region the whole rest of it, a compound condition n long when folded, if-thens nested n deep when not."""
    arcs = []
    for v in range(1, n - 1):
        arcs += [(v, v + 1), (v, n)]
    arcs.append((n - 1, n))
    return n, arcs


def loops_breaking_out(n, rng):
    """While loops nested n / 2 deep whose every test also jumps to the outermost exit: one unnamed prime holding every loop, whose causes look into each loop."""
    depth = (n - 3) // 2
    heads = list(range(2, 2 + depth))
    exits = list(range(2 + depth, 2 + 2 * depth))
    body, end = 2 + 2 * depth, 3 + 2 * depth
    arcs = [(1, heads[0])]
    for i, h in enumerate(heads):
        arcs.append((h, heads[i + 1] if i + 1 < depth else body))
        arcs.append((h, exits[i]))
        arcs.append((h, end))
        arcs.append((exits[i], heads[i - 1] if i > 0 else end))
    arcs.append((body, heads[-1]))
    return end, arcs


def condition_chain(n, rng):
    """while (a1 && a2 && ... && ak) body, k = n - 3: one chain that folds into one decision, decision by decision."""
    k = n - 3
    tests = list(range(2, 2 + k))
    body, end = 2 + k, 3 + k
    arcs = [(1, tests[0])]
    for i, t in enumerate(tests):
        arcs += [(t, tests[i + 1] if i + 1 < k else body), (t, end)]
    arcs.append((body, tests[0]))
    return end, arcs


def many_conditions(n, rng):
    """n / 5 statements if (a && b) X else Y in a row: as many short chains folded, as many small primes when not."""
    g = Graph()
    v = g.vertex()
    for _ in range((n - 1) // 5):
        a, b, x, y, join = v, g.vertex(), g.vertex(), g.vertex(), g.vertex()
        g.arc(a, b)
        g.arc(a, y)
        g.arc(b, x)
        g.arc(b, y)
        g.arc(x, join)
        g.arc(y, join)
        v = join
    return g.result()


def closed_loops(n, rng):
    """n / 3 if-thens whose bodies are loops that never exit: each loop is given its exit by the input rules."""
    g = Graph()
    v = g.vertex()
    for _ in range((n - 1) // 3):
        a, b, w = g.vertex(), g.vertex(), g.vertex()
        g.arc(v, a)
        g.arc(v, w)
        g.arc(a, b)
        g.arc(b, a)
        v = w
    return g.result()


def many_sinks(n, rng):
    """A sequence each of whose blocks also leads to a block of its own without successors: n / 2 sinks joined at a fresh end, n / 2 if-thens nested in one another."""
    g = Graph()
    v = g.vertex()
    for _ in range((n - 1) // 2):
        w, sink = g.vertex(), g.vertex()
        g.arc(v, w)
        g.arc(v, sink)
        v = w
    return g.result()


def self_loops(n, rng):
    """A sequence of blocks each with an arc to itself: every block split into a body and a test, n one-block loops."""
    arcs = [(v, v) for v in range(1, n + 1)] + [(v, v + 1) for v in range(1, n)]
    return n, arcs


def case_of_deep_nests(n, rng):
    """One case of sqrt(n) branches, each while loops nested sqrt(n) deep whose innermost body differs: ordering the branches by text compares texts that agree but at their end."""
    width = max(3, int(n ** 0.5))
    depth = max(1, (n - 2) // width // 2 - 1)
    g = Graph()
    case, join = g.vertex(), g.vertex()
    for i in range(width):
        h = g.vertex()
        g.arc(case, h)
        out = join
        for _ in range(depth):
            inner = g.vertex()
            g.arc(h, inner)
            g.arc(h, out)
            out, h = h, inner
        # The innermost loop's body: a statement, or an if-then.
        b = g.vertex()
        g.arc(h, b)
        g.arc(h, out)
        if i % 2 == 0:
            g.arc(b, h)
        else:
            c = g.vertex()
            g.arc(b, c)
            g.arc(b, h)
            g.arc(c, h)
    return g.result()


FAMILIES = {
    "handed-sequence": handed_sequence,
    "handed-sequence-parallel": handed_sequence_parallel,
    "handed-if-then": handed_if_then,
    "handed-if-then-parallel": handed_if_then_parallel,
    "handed-if-else": handed_if_else,
    "handed-if-else-parallel": handed_if_else_parallel,
    "handed-case": handed_case,
    "handed-case-parallel": handed_case_parallel,
    "handed-while": handed_while,
    "handed-while-parallel": handed_while_parallel,
    "handed-repeat": handed_repeat,
    "handed-repeat-parallel": handed_repeat_parallel,
    "root-into-if-thens": root_into_if_thens,
    "root-into-if-thens-parallel": root_into_if_thens_parallel,
    "dispatcher-into-chain": dispatcher_into_chain,
    "dispatcher-into-chain-parallel": dispatcher_into_chain_parallel,
    "sibling-into-if-thens": sibling_into_if_thens,
    "sibling-into-if-thens-parallel": sibling_into_if_thens_parallel,
    "second-root-into-if-thens": second_root_into_if_thens,
    "second-root-into-if-thens-parallel": second_root_into_if_thens_parallel,
    "repeat-near-case": repeat_near_case,
    "repeat-near-case-parallel": repeat_near_case_parallel,
    "if-then-near-case": if_then_near_case,
    "mixed-sinks": mixed_sinks,
    "mixed-parallel": mixed_parallel,
    "mixed-near-case": mixed_near_case,
    "root-into-everything": root_into_everything,
    "handed-and-filtered": handed_and_filtered,
    "back-arcs-handed": back_arcs_handed,
    "shared-break-whiles": shared_break_whiles,
    "shared-break-whiles-parallel": shared_break_whiles_parallel,
    "nested-while-shared-exits": nested_while_shared_exits,
    "case-parallel-join": case_parallel_join,
    "case-equal-branches": case_equal_branches,
    "repeat-witness-detached": repeat_witness_detached,
    "repeat-witness-detached-parallel": repeat_witness_detached_parallel,
    "unequal-labels-sorted": unequal_labels_sorted,
    "case-distinct-chains": case_distinct_chains,
    "jump-back-to-every-block": jump_back_to_every_block,
    "jumps-back-to-start": jumps_back_to_start,
    "early-returns": early_returns,
    "loops-breaking-out": loops_breaking_out,
    "condition-chain": condition_chain,
    "many-conditions": many_conditions,
    "closed-loops": closed_loops,
    "many-sinks": many_sinks,
    "self-loops": self_loops,
    "case-of-deep-nests": case_of_deep_nests,
}


if __name__ == "__main__":
    generate.main(FAMILIES, "adversarial.py", max_n=65535)
