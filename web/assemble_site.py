#!/usr/bin/env python3
"""Writes the static site of the browser build.

The linked game (pelmora.js, pelmora.wasm, pelmora.data), the page's files, the icons the asset
generator drew and the input tracks go into the site folder. The build's name is a digest of every
file's bytes; the page and the service worker carry it, so a new build gets a new offline cache and
an unchanged one keeps its own.
"""
import argparse
import hashlib
import json
import os
import shutil
import sys

GAME_FILES = ["pelmora.js", "pelmora.wasm", "pelmora.data"]
ICONS = ["icon-192.png", "icon-512.png"]
PAGE_FILES = ["index.html", "page.js", "manifest.webmanifest", "service-worker.js"]
# What the offline copy holds: everything needed to play (input tracks are for tests and tools).
CACHED = ["./", "index.html", "page.js", "manifest.webmanifest"] + ICONS + GAME_FILES


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="folder holding the linked game")
    parser.add_argument("--page", required=True, help="folder holding the page's files")
    parser.add_argument("--resources", required=True, help="the resource root (icons in web/, tracks in tracks/)")
    parser.add_argument("--site", required=True, help="the site folder to write")
    parser.add_argument("--note", default="", help="text mixed into the build's name (a redeploy of the same files)")
    args = parser.parse_args()

    files = {}
    for name in GAME_FILES:
        files[name] = read(os.path.join(args.build, name))
    for name in ICONS:
        files[name] = read(os.path.join(args.resources, "web", name))
    for name in PAGE_FILES:
        files[name] = read(os.path.join(args.page, name))

    digest = hashlib.sha256(args.note.encode())
    for name in sorted(files):
        digest.update(name.encode() + b"\0" + hashlib.sha256(files[name]).digest())
    build = digest.hexdigest()[:16]
    files["page.js"] = files["page.js"].replace(b"__PELMORA_BUILD__", build.encode())
    files["service-worker.js"] = (files["service-worker.js"]
                                  .replace(b"__PELMORA_BUILD__", build.encode())
                                  .replace(b"__PELMORA_FILES__", json.dumps(CACHED).encode()))

    os.makedirs(args.site, exist_ok=True)
    for name, data in files.items():
        target = os.path.join(args.site, name)
        if not os.path.exists(target) or read(target) != data:
            write(target, data)
    tracks = os.path.join(args.resources, "tracks")
    if os.path.isdir(tracks):
        shutil.copytree(tracks, os.path.join(args.site, "tracks"), dirs_exist_ok=True)
    print("site: %s (build %s)" % (args.site, build))
    return 0


if __name__ == "__main__":
    sys.exit(main())
