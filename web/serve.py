#!/usr/bin/env python3
"""Serves the static site on a local port: python3 web/serve.py SITE [PORT].

Prints the addresses to open: this machine's own (where the offline copy and the home-screen icon
work, as browsers allow them only over HTTPS or from localhost) and the ones a phone on the same
network can reach (where the game plays, without the offline copy).
"""
import functools
import http.server
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # Every visit asks again; the service worker keeps the offline copy, not the HTTP cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def local_addresses():
    found = set()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent; this only picks the outgoing interface
            found.add(s.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8460
    server = http.server.ThreadingHTTPServer(("", port), functools.partial(Handler, directory=site))
    print("Pelmora is served from %s" % site)
    print("  on this machine:  http://localhost:%d/" % port)
    for address in local_addresses():
        print("  on the network:   http://%s:%d/  (a phone on the same network)" % (address, port))
    print("Browsers keep the offline copy and offer the home-screen icon only over HTTPS or from")
    print("localhost; publish the folder on any static HTTPS host for that. Ctrl-C stops.")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
