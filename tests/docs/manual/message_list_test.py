#!/usr/bin/env python3
"""The manual's list of messages (docs/manual/11-messages.md) and the programs' sources agree.

The list. Every row of a table in the chapter is one message; its first cell holds the message
as one or more quoted texts "“...”" (a text of two lines is given as two quoted texts; a quote may
hold quotes of its own, in pairs). "……" stands for what varies: a path, a number, a reason.

The sources: the .cpp and .h files of the programs (mordavex, quenit, borlund, fenwarik,
screen_tools) and of what they share (common, platform), comments left out, each string literal
with its escapes undone.

1. Every listed message is in the sources: each piece of a quoted text between two "……" that
   holds a Chinese character stands inside one string literal, or is the end of one literal,
   then whole literals, then the start of another (the code joins literals end to end). A message
   the code builds around a part that varies is listed with "……" at that place.

2. Every message of the sources is listed. The messages of the sources are the string literals
   with a Chinese character that stand
     a. in the argument of a call of a function that shows it: `msgBox` (the message box, first
        argument), and the functions that hand their argument to it or to a notice the windows
        show, named in SHOWN_BY below with the argument that is shown (-1: any);
     b. in the initializer of a constant `kName`, or in the body of a function whose name ends
        in `Text` or `Message` (the code's message builders), that such an argument names, and
        in turn in those that these name;
     c. in the initializer or assignment of a local variable that such an argument names, in the
        function around the call;
     d. in a statement that writes to the terminal (`std::cerr <<`, or `messages <<`, the stream
        of Gardemolle --set-default-password).
   Each such literal, cut at its line ends and trimmed, must stand inside one listed quoted text
   (blanks are not compared; "……" in the list matches nothing). The title "提示" of every message
   box is not a message.
   Texts that reach a window only through an exception (`e.what()`) or a result object
   (`n.text`, `outcome.message`) are not found by this rule: list them all the same; check 1
   keeps them true. A new function that shows its argument goes into SHOWN_BY.

Run: message_list_test.py SOURCE_DIR
"""
import os
import re
import sys

SOURCE_FOLDERS = ["mordavex", "quenit", "borlund", "fenwarik", "screen_tools", "common", "platform"]
CHAPTER = os.path.join("docs", "manual", "11-messages.md")
SHOWN_BY = {"msgBox": 0, "runFailed": 0, "refused": 0, "refuse": 0, "notice": 0, "endWith": 0,
            "say": -1, "fail": -1, "tell": -1, "ask": 2}
TITLE = "提示"
HELD = "……"
CHINESE = re.compile(r"[\u4e00-\u9fff]")


class Sources:
    """The sources with every string literal replaced by "@n@", its text kept in `literals`."""

    def __init__(self, root):
        self.literals = []
        self.files = {}
        for folder in SOURCE_FOLDERS:
            for place, _, names in os.walk(os.path.join(root, folder)):
                for name in sorted(names):
                    if name.endswith((".cpp", ".h")):
                        path = os.path.join(place, name)
                        with open(path, encoding="utf-8") as f:
                            self.files[os.path.relpath(path, root)] = self._tokens(f.read())

    def _tokens(self, text):
        out, i, n = [], 0, len(text)
        while i < n:
            if text.startswith("//", i):
                end = text.find("\n", i)
                i = n if end < 0 else end
                continue
            if text.startswith("/*", i):
                end = text.find("*/", i + 2)
                i = n if end < 0 else end + 2
                continue
            raw = re.match(r'R"([^(]*)\((.*?)\)\1"', text[i:], re.S)
            if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                out.append(self._keep(raw.group(2)))
                i += raw.end()
                continue
            c = text[i]
            if c in "\"'":
                j = i + 1
                while j < n and text[j] != c:
                    j += 2 if text[j] == "\\" else 1
                out.append(self._keep(unescaped(text[i + 1:j])) if c == '"' else "'c'")
                i = j + 1
                continue
            out.append(c)
            i += 1
        return "".join(out)

    def _keep(self, literal):
        self.literals.append(literal)
        return '"@%d@"' % (len(self.literals) - 1)

    def literals_in(self, code):
        return [self.literals[int(m.group(1))] for m in re.finditer(r'"@(\d+)@"', code)]


def unescaped(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1), m.group(1)), text)


def closing(code, at):
    depth = 0
    for j in range(at, len(code)):
        if code[j] in "([{":
            depth += 1
        elif code[j] in ")]}":
            depth -= 1
            if depth == 0:
                return j
    return len(code)


def arguments(code, at):
    """The top-level arguments of the call whose "(" stands at `at`."""
    inner = code[at + 1:closing(code, at)]
    out, depth, start = [], 0, 0
    for j, c in enumerate(inner):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            out.append(inner[start:j])
            start = j + 1
    out.append(inner[start:])
    return out


def source_messages(sources):
    constants, builders = {}, {}
    for code in sources.files.values():
        for m in re.finditer(r"\b(k[A-Z]\w*)\s*(?:\[\s*\])?\s*(=|\{)", code):
            constants.setdefault(m.group(1), []).append(code[m.end() - 1:code.find(";", m.end())])
        for m in re.finditer(r"\b(\w*(?:Text|Message))\s*\(", code):
            end = closing(code, m.end() - 1)
            rest = code[end + 1:end + 40].lstrip()
            if rest.startswith("{") or rest.startswith("const {"):
                body = code.find("{", end)
                builders.setdefault(m.group(1), []).append(code[body:closing(code, body) + 1])

    found = {}
    followed = set()

    def take(where, expression, scope):
        for literal in sources.literals_in(expression):
            for piece in re.split(r"[\r\n]+", literal):
                piece = piece.strip()
                if CHINESE.search(piece) and piece != TITLE:
                    found.setdefault(piece, set()).add(where)
        for name in set(re.findall(r"\b[A-Za-z_]\w*\b", expression)):
            for m in re.finditer(r"(?<![.\w>])" + name + r"\s*(?:=|\+=)(?!=)([^;]*);", scope):
                if (where, name) not in followed:
                    followed.add((where, name))
                    take(where, m.group(1), scope)
            for m in re.finditer(r"\b(?:std::string|auto)\s+" + name + r"\s*[({]", scope):
                if (where, name, "init") not in followed:
                    followed.add((where, name, "init"))
                    at = m.end() - 1
                    take(where, scope[at:closing(scope, at) + 1], scope)
            if name in followed:
                continue
            if name in constants or name in builders:
                followed.add(name)
                for body in constants.get(name, []) + builders.get(name, []):
                    take(where, body, "")

    for path, code in sources.files.items():
        for name, shown in SHOWN_BY.items():
            for m in re.finditer(r"(?<![\w.])(?:ui::)?" + name + r"\s*\(", code):
                if re.search(r"(void|Answer|bool|auto)\s*(\w+::)?$", code[max(0, m.start() - 40):m.start()]):
                    continue  # the definition of the function itself
                args = arguments(code, m.end() - 1)
                expression = ",".join(args) if shown < 0 else (args[shown] if shown < len(args) else "")
                scope = code[max(code.rfind("\n}", 0, m.start()), 0):m.start()]
                take(path, expression, scope)
        for m in re.finditer(r"(std::cerr|\bmessages)\s*<<", code):
            take(path, code[m.start():code.find(";", m.end())], "")
    return found


def quoted(cell):
    """The quoted texts “...” of a table cell, quotes inside a text kept with it."""
    out, depth, start = [], 0, 0
    for i, c in enumerate(cell):
        if c == "“":
            if depth == 0:
                start = i + 1
            depth += 1
        elif c == "”" and depth > 0:
            depth -= 1
            if depth == 0:
                out.append(cell[start:i])
    return out


def listed_messages(root):
    with open(os.path.join(root, CHAPTER), encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    for number, line in enumerate(lines, 1):
        if not line.startswith("|") or line.startswith("|---"):
            continue
        first = re.split(r"(?<!\\)\|", line)[1]
        texts = quoted(re.sub(r"\\(.)", r"\1", first))  # what Markdown shows
        out.extend((number, t) for t in texts)
    return out


def joined_literals(literals):
    """Whether a text stands inside one literal or is literals joined end to end (the end of one,
    whole ones, the start of another)."""
    whole = set(literals)
    starts = {l[:i] for l in literals for i in range(1, len(l) + 1)}
    ends = {l[i:] for l in literals for i in range(len(l))}
    everything = "\n".join(literals)

    def stands(text):
        if text in everything:
            return True
        # After an end of a literal: whole literals, then the start of one.
        reach = {i for i in range(1, len(text)) if text[:i] in ends}
        seen = set()
        while reach:
            i = reach.pop()
            if i in seen:
                continue
            seen.add(i)
            if text[i:] in starts:
                return True
            reach.update(j for j in range(i + 1, len(text)) if text[i:j] in whole)
        return False

    return stands


def without_blanks(text):
    return re.sub(r"\s+", "", text)


def main():
    root = sys.argv[1]
    sources = Sources(root)
    listed = listed_messages(root)
    faults = []
    if len(listed) < 50:
        faults.append("%s lists %d messages: the list was not read" % (CHAPTER, len(listed)))

    stands = joined_literals([without_blanks(l) for l in sources.literals])
    for number, text in listed:
        for piece in text.split(HELD):
            piece = without_blanks(piece)
            if CHINESE.search(piece) and not stands(piece):
                faults.append("%s:%d: “%s” is in no string of the sources (piece “%s”)" % (CHAPTER, number, text, piece))

    listed_texts = [without_blanks(t) for _, t in listed]
    for piece, places in sorted(source_messages(sources).items()):
        if not any(without_blanks(piece) in t for t in listed_texts):
            faults.append("“%s” (%s) is not listed in %s" % (piece, ", ".join(sorted(places)), CHAPTER))

    for fault in faults:
        print(fault)
    print("%d messages listed, %d faults" % (len(listed), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
