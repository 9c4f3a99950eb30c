#!/usr/bin/env python3
"""Generates a C translation unit of many functions that use every kind of
statement: if, if-else, while, do-while, for, switch with and without
fall-through, break, continue, early return and goto, nested at random, so
that gcc's control-flow dump of it has the shapes real programs have.

usage: cfg_generate.py [FUNCTIONS] [SEED] > program.c
"""
import random
import sys


class Function:
    def __init__(self, rng, index):
        self.rng = rng
        self.index = index
        self.labels = 0
        self.lines = []

    def statement(self, depth, budget, in_loop, in_switch):
        """Writes one statement at this depth and returns how many it used."""
        rng = self.rng
        pad = "  " * (depth + 1)
        kinds = ["assign"] * 4
        if depth < 5 and budget > 3:
            kinds += ["if", "ifelse", "while", "dowhile", "for", "switch", "goto"]
        if in_loop:
            kinds += ["break", "continue"]
        if in_switch or in_loop:
            kinds += ["break"]
        kinds += ["return"]
        kind = rng.choice(kinds)
        if kind == "assign":
            a, b = rng.choice("xyz"), rng.choice("xyz")
            self.lines.append(f"{pad}{a} = {a} {rng.choice('+-^')} {b} + {rng.randint(1, 9)};")
            return 1
        if kind == "break":
            self.lines.append(f"{pad}if ({rng.choice('xyz')} > {rng.randint(0, 50)}) break;")
            return 1
        if kind == "continue":
            self.lines.append(f"{pad}if ({rng.choice('xyz')} & 1) continue;")
            return 1
        if kind == "return":
            self.lines.append(f"{pad}if ({rng.choice('xyz')} == {rng.randint(0, 9)}) return x;")
            return 1
        if kind == "goto":
            self.labels += 1
            label = f"L{self.labels}"
            if rng.random() < 0.5:  # forward
                self.lines.append(f"{pad}if (y < x) goto {label};")
                used = 1 + self.block(depth, budget - 2, in_loop, in_switch)
                self.lines.append(f"{pad}{label}: z = z + 1;")
            else:  # backward, a loop made by hand
                self.lines.append(f"{pad}{label}: z = z - 1;")
                used = 1 + self.block(depth, budget - 2, in_loop, in_switch)
                self.lines.append(f"{pad}if (z > 0 && y-- > 0) goto {label};")
            return used + 1
        cond = f"{rng.choice('xyz')} {rng.choice(['<', '>', '!=', '=='])} {rng.randint(0, 20)}"
        if kind == "if":
            return self.enclosed(pad, f"if ({cond}) {{", "}", depth, budget, in_loop, in_switch)
        if kind == "ifelse":
            self.lines.append(f"{pad}if ({cond}) {{")
            half = (budget - 1) // 2
            used = self.block(depth + 1, half, in_loop, in_switch)
            self.lines.append(f"{pad}}} else {{")
            used += self.block(depth + 1, budget - 1 - used, in_loop, in_switch)
            self.lines.append(f"{pad}}}")
            return used + 1
        if kind == "while":
            opening = f"while ({cond} && y-- > 0) {{"
            return self.enclosed(pad, opening, "}", depth, budget, True, False)
        if kind == "dowhile":
            closing = f"}} while ({cond} && y-- > 0);"
            return self.enclosed(pad, "do {", closing, depth, budget, True, False)
        if kind == "for":
            opening = f"for (int i{depth} = 0; i{depth} < x; i{depth}++) {{"
            return self.enclosed(pad, opening, "}", depth, budget, True, False)
        # switch
        cases = rng.randint(3, 8)
        self.lines.append(f"{pad}switch ({rng.choice('xyz')} % {cases + 2}) {{")
        used = 1
        for c in range(cases):
            self.lines.append(f"{pad}case {c}:")
            used += self.block(depth + 1, max(1, (budget - used) // (cases - c + 1)), in_loop, True)
            if rng.random() < 0.8:  # else falls through
                self.lines.append(f"{pad}  break;")
        self.lines.append(f"{pad}default:")
        used += self.block(depth + 1, 1, in_loop, True)
        self.lines.append(f"{pad}}}")
        return used

    def enclosed(self, pad, opening, closing, depth, budget, in_loop, in_switch):
        """A block one level deeper between an opening and a closing line."""
        self.lines.append(pad + opening)
        used = self.block(depth + 1, budget - 1, in_loop, in_switch)
        self.lines.append(pad + closing)
        return used + 1

    def block(self, depth, budget, in_loop, in_switch):
        used = 0
        count = self.rng.randint(1, 3)
        for _ in range(count):
            if used >= budget:
                break
            used += self.statement(depth, budget - used, in_loop, in_switch)
        if used == 0:
            self.lines.append("  " * (depth + 1) + "x = x + 1;")
            used = 1
        return used

    def text(self):
        size = int(self.rng.lognormvariate(3.0, 0.9)) + 2  # mostly small, some large
        self.lines = [f"int f{self.index}(int x, int y, int z) {{"]
        self.block(0, size, False, False)
        self.lines.append("  return x + y + z;")
        self.lines.append("}")
        return "\n".join(self.lines)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 3000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rng = random.Random(seed)
    print("/* Generated by bench/cfg_generate.py: every kind of statement, nested. */")
    for i in range(count):
        print(Function(rng, i).text())
        print()


if __name__ == "__main__":
    main()
