#!/usr/bin/env python3
"""A stand-in for the maker's web site, on 127.0.0.1 only, for tests and `make run-online`.

Serves the files of a site folder under four mirror prefixes /m0/ to /m3/ (and at /),
the server directory under db/ (add, remove, list), and fault modes that tests switch
at start (--fault) or while it runs (GET /_control?fault=NAME). It also answers as an
HTTP proxy: a request whose target is an absolute address is served from the same
site and counted, so a test can tell that a transfer went through the proxy.

Start: site_standin.py [--root FOLDER] [--fault NAME] [--slow-seconds N]
                       [--sign-with SIGN_UPDATE --key-file FILE]
The site folder defaults to the "site" folder beside this script. In text files,
"{site}" stands for the server's own base address and "{size:PATH}" for the size
in bytes of the site's file PATH (the site file announces its data files so).
With --sign-with (the sign-update tool of the build), the stand-in makes a key
pair for the run, writes its public half (hexadecimal) to --key-file and answers
"FILE.sig" for every file under update/ that has no signature file of its own
with FILE signed by that key.
The first line on standard output is the chosen port.

Control and inspection (not under a mirror prefix):
  /_control?fault=NAME   switch the fault mode ("none" ends it)
  /_hits                 "mN=count" per mirror and "proxied=count", one per line
  /_directory            the directory's listings, one per line: id;name;ip;port;protected;country;
  /redirect/N            a chain of N redirects that ends at the start page

Fault modes:
  404        every site request answers 404 Not Found
  errorpage  every site request answers 200 with an HTML error page
  htmlsite   the site file (brontal.ini) comes back with "html" in it
  slow       every site request waits --slow-seconds before answering
  truncated  update files are cut short (the announced length is not sent)
  unsigned   update signatures (*.sig) are missing
  oversized  every site request streams a body of 12 MiB
"""

import argparse
import os
import random
import re
import subprocess
import tempfile
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DEFAULT_SITE_FILE = (
    "new_ver=1.0.0\r\n"
    "add_www=Europe;eu\r\n"
    "add_www=North America;na\r\n"
)

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".ini": "text/plain; charset=utf-8",
    ".png": "image/png",
    ".dat": "application/octet-stream",
}


class Signer:
    """Signs update files with a key pair made for this run by the sign-update tool."""

    def __init__(self, program, key_file):
        self.program = program
        self.folder = tempfile.TemporaryDirectory(prefix="standin-key-")
        self.secret = os.path.join(self.folder.name, "secret")
        public = os.path.join(self.folder.name, "public")
        subprocess.run([program, "--generate", self.secret, public], check=True)
        with open(public, encoding="ascii") as f:
            key = f.read().strip()
        with open(key_file, "w", encoding="ascii") as f:
            f.write(key + "\n")

    def sign(self, file_path):
        out = os.path.join(self.folder.name, "signature")
        subprocess.run([self.program, self.secret, file_path, out], check=True)
        with open(out, "rb") as f:
            return f.read()


class Site:
    def __init__(self, root, fault, slow_seconds, signer=None):
        self.root = os.path.abspath(root)
        self.signer = signer
        self.fault = fault
        self.slow_seconds = slow_seconds
        self.lock = threading.Lock()
        self.hits = {f"m{i}": 0 for i in range(4)}
        self.proxied = 0
        self.listings = {}  # id -> (name, ip, port, protected, country)
        self.random = random.Random()


class Handler(BaseHTTPRequestHandler):
    server_version = "SiteStandIn/1.0"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if os.environ.get("SITE_STANDIN_LOG"):
            sys.stderr.write("standin: " + (fmt % args) + "\n")

    @property
    def site(self):
        return self.server.site

    def send_body(self, status, body, content_type="text/plain; charset=utf-8", length=None):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        target = self.path
        if "://" in target.split("?", 1)[0]:
            with self.site.lock:
                self.site.proxied += 1
            target = urllib.parse.urlsplit(target)._replace(scheme="", netloc="").geturl() or "/"
        parts = urllib.parse.urlsplit(target)
        path = urllib.parse.unquote(parts.path)
        query = urllib.parse.parse_qs(parts.query, keep_blank_values=True)

        if path == "/_control":
            with self.site.lock:
                self.site.fault = query.get("fault", ["none"])[0]
            return self.send_body(200, "fault=" + self.site.fault + "\n")
        if path == "/_hits":
            with self.site.lock:
                lines = [f"{k}={v}" for k, v in sorted(self.site.hits.items())]
                lines.append(f"proxied={self.site.proxied}")
            return self.send_body(200, "\n".join(lines) + "\n")
        if path == "/_directory":
            with self.site.lock:
                rows = [f"{i};" + ";".join(str(f) for f in row) + ";" for i, row in self.site.listings.items()]
            return self.send_body(200, "".join(r + "\n" for r in rows))

        segments = path.split("/")
        if len(segments) > 2 and segments[1] in self.site.hits:
            with self.site.lock:
                self.site.hits[segments[1]] += 1
            path = "/" + "/".join(segments[2:])
        self.serve_site(path, query)

    def serve_site(self, path, query):
        fault = self.site.fault
        if fault == "slow":
            time.sleep(self.site.slow_seconds)
        if fault == "404":
            return self.send_body(404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html")
        if fault == "errorpage":
            return self.send_body(200, "<html><body><h1>The site is down for maintenance</h1></body></html>",
                                  "text/html")
        if fault == "oversized":
            return self.stream_oversized()

        if path.startswith("/redirect/"):
            return self.redirect(path)
        if path == "/db/add.php":
            return self.directory_add(query)
        if path == "/db/remove.php":
            return self.directory_remove(query)
        if path == "/db/list.php":
            return self.directory_list(query)
        if fault == "unsigned" and path.endswith(".sig"):
            return self.send_body(404, "not found")
        if path == "/brontal.ini" and fault == "htmlsite":
            return self.send_body(200, "<html><body>new_ver=9.9.9</body></html>\r\n", "text/plain")

        file_path = os.path.normpath(os.path.join(self.site.root, path.lstrip("/")))
        if (self.site.signer and path.startswith("/update/") and path.endswith(".sig")
                and not os.path.isfile(file_path) and os.path.isfile(file_path[:-4])
                and file_path.startswith(self.site.root + os.sep)):
            with self.site.lock:
                signature = self.site.signer.sign(file_path[:-4])
            return self.send_body(200, signature, "application/octet-stream")
        if not file_path.startswith(self.site.root + os.sep) or not os.path.isfile(file_path):
            if path == "/brontal.ini":
                return self.send_body(200, DEFAULT_SITE_FILE)
            return self.send_body(404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html")
        with open(file_path, "rb") as f:
            body = f.read()
        content_type = CONTENT_TYPES.get(os.path.splitext(file_path)[1], "application/octet-stream")
        if content_type.startswith("text/"):
            # "{site}" in a text file stands for this server's own base address.
            base = f"http://127.0.0.1:{self.server.server_address[1]}/"
            body = body.replace(b"{site}", base.encode("ascii"))
            body = re.sub(rb"\{size:([^}]*)\}", self.size_of, body)
        if fault == "truncated" and path.startswith("/update/") and not path.endswith(".sig"):
            self.send_body(200, body[: len(body) // 2], content_type, length=len(body))
            self.close_connection = True
            return
        self.send_body(200, body, content_type)

    def size_of(self, match):
        target = os.path.normpath(os.path.join(self.site.root, match.group(1).decode("utf-8")))
        if not target.startswith(self.site.root + os.sep) or not os.path.isfile(target):
            return b"0"
        return str(os.path.getsize(target)).encode("ascii")

    def redirect(self, path):
        # /redirect/N answers with a redirect to /redirect/N-1; /redirect/1 to the start page.
        try:
            left = int(path.rsplit("/", 1)[1])
        except ValueError:
            left = 0
        target = f"/redirect/{left - 1}" if left > 1 else "/index.html"
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def stream_oversized(self):
        size = 12 * 1024 * 1024
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        chunk = b"x" * 65536
        try:
            for _ in range(size // len(chunk)):
                self.wfile.write(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def directory_add(self, query):
        def field(name):
            return query.get(name, [""])[0]
        with self.site.lock:
            listing = self.site.random.randint(1000, 2_000_000_000)
            while listing in self.site.listings:
                listing = self.site.random.randint(1000, 2_000_000_000)
            self.site.listings[listing] = (field("name"), field("ip"), field("port"), field("protected"),
                                           field("country"))
        # The identifier stands in two elements, so the page text holds it twice.
        page = f"<html><body><p>{listing}</p><p>{listing}</p></body></html>"
        self.send_body(200, page, "text/html; charset=utf-8")

    def directory_remove(self, query):
        try:
            listing = int(query.get("id", ["0"])[0])
        except ValueError:
            listing = 0
        with self.site.lock:
            self.site.listings.pop(listing, None)
        self.send_body(200, "<html><body><p>removed</p></body></html>", "text/html; charset=utf-8")

    def directory_list(self, query):
        country = query.get("country", [None])[0]
        with self.site.lock:
            rows = [row for row in self.site.listings.values()
                    if country is None or row[4].lower() == country.lower()]
        lines = "".join(";".join(f.replace("\r", " ").replace("\n", " ") for f in row) + ";\r\n" for row in rows)
        self.send_body(200, lines, "text/plain; charset=utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "site"),
                        help="the site folder")
    parser.add_argument("--fault", default="none")
    parser.add_argument("--slow-seconds", type=float, default=3.0)
    parser.add_argument("--sign-with", help="the sign-update tool: sign update files with a key of this run")
    parser.add_argument("--key-file", help="where the run's public key goes (with --sign-with)")
    parser.add_argument("--exit-with-stdin", action="store_true",
                        help="end when standard input closes (the starting test ended)")
    args = parser.parse_args()
    if args.exit_with_stdin:
        def watch():
            sys.stdin.read()
            os._exit(0)
        threading.Thread(target=watch, daemon=True).start()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    signer = None
    if args.sign_with:
        if not args.key_file:
            parser.error("--sign-with needs --key-file")
        signer = Signer(args.sign_with, args.key_file)
    server.site = Site(args.root, args.fault, args.slow_seconds, signer)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
