#!/usr/bin/env python3
"""Seeds for the server-reply readers from the development server's fixture files.

Usage: fixture_seeds.py FIXTURE_DIR OUT_DIR

Writes every JSON file of the fixture, each object and array inside it, and each array wrapped
the way the servers send arrays ({"Data": [...]}), one seed a file named by its SHA-1. A reply
reader finds its own records among them without a list per reader.
"""
import hashlib
import json
import pathlib
import sys


def values(node):
    yield node
    children = node.values() if isinstance(node, dict) else node if isinstance(node, list) else []
    for child in children:
        if isinstance(child, (dict, list)):
            yield from values(child)


def main():
    fixtures, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    seeds = set()
    for file in sorted(fixtures.glob("*.json")):
        text = file.read_text(encoding="utf-8")
        seeds.add(text)
        for value in values(json.loads(text)):
            seeds.add(json.dumps(value, separators=(",", ":")))
            if isinstance(value, list):
                seeds.add(json.dumps({"Data": value}, separators=(",", ":")))
    for seed in seeds:
        data = seed.encode("utf-8")
        (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
    print(len(seeds))


if __name__ == "__main__":
    main()
