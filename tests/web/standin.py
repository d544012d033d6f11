"""A stand-in for the leaderboard's service, for the web build's tests: plain HTTP on 127.0.0.1
over an in-memory JSON tree, noting every request, so a test can see what arrived and what the
page sent.

An ordered read (orderBy with limitToFirst or limitToLast) is answered as the service answers
it: the children ordered by that child (missing or null, false, true, numbers, strings by
bytes, objects; equal values by key), cut at the limit from the start or from the end, and
listed in a scrambled order, as the service allows itself to.

As the hosted database (the default) it answers a browser's cross-origin requests as that
service's REST protocol does: its preflight allows the Content-Type header alone, and
it takes the token as `auth=` (or `access_token=`) in the query or in an Authorization header,
which a page therefore cannot send.

As our own board (board=True) it keeps the board's rules under /board/: reads are public; a
write needs the X-Ilavi-Secret header (401 without), a player key is bound to the secret of its
first write (403 {"error":"Permission denied"} for any other), a record is exactly
{username, score, time} (400 otherwise), a body is 4 KB at most (413), and a player key may
write `writes_per_minute` times a minute (429 with Retry-After after that). With `web`, the
folder of the page is served beside it, so the page and the board share one origin.

    StandIn(token="...")  StandIn(board=True, web=DIR)  .start() .stop() (the port is kept)
    .requests (each with the time it came, "at", and the status it got)  .tree  .secrets  .writes()
"""
import http.server
import json
import mimetypes
import os
import threading
import time
import urllib.parse

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".json": "application/json", ".data": "application/octet-stream", ".script": "text/plain; charset=utf-8",
         ".webmanifest": "application/manifest+json", ".png": "image/png"}


def board_record(body):
    """Whether a write's body is a record the board takes."""
    try:
        record = json.loads(body, object_pairs_hook=list)
    except ValueError:
        return False
    if not isinstance(record, list) or [k for k, _ in record] != ["username", "score", "time"]:
        return False
    name, score, when = (v for _, v in record)
    units = len(name.encode("utf-16-le")) // 2 if isinstance(name, str) else 0
    return (isinstance(name, str) and 1 <= units <= 16 and name.strip(" ") != ""
            and not any(ord(c) < 32 or ord(c) == 127 for c in name)
            and type(score) is int and 0 <= score <= 81 and type(when) is int and when >= 0)


def order_class(value):
    """Where a child's value sorts: missing or null, false, true, numbers, strings, objects."""
    if value is None:
        return 0, 0
    if isinstance(value, bool):
        return (2, 0) if value else (1, 0)
    if isinstance(value, (int, float)):
        return 3, value
    if isinstance(value, str):
        return 4, value.encode()
    return 5, 0


def ordered(node, name, first=None, last=None):
    """The keys of node's children by their child `name`, then by key; the first or last N."""
    children = node.items() if isinstance(node, dict) else []
    keys = sorted((order_class(v.get(name) if isinstance(v, dict) else None), k.encode(), k) for k, v in children)
    keys = [k for _, _, k in keys]
    if first is not None:
        keys = keys[:first]
    if last is not None:
        keys = keys[-last:]
    return keys


def limit(query, name):
    """A limit of the query: None when not given, else a whole number of at least 1, or ValueError."""
    if name not in query:
        return None
    text = query[name][0]
    if not text.isdigit() or int(text) < 1:
        raise ValueError(name)
    return int(text)


class StandIn:
    def __init__(self, token="", port=0, board=False, web=None, writes_per_minute=0, retry_after=5):
        self.token, self.port, self.board, self.web = token, port, board, web
        self.writes_per_minute, self.retry_after = writes_per_minute, retry_after
        self.tree, self.requests, self.secrets, self.times = {}, [], {}, {}
        self.server = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}" + ("/board" if self.board else "")

    @property
    def origin(self):
        return f"http://127.0.0.1:{self.port}"

    def start(self):
        stand_in = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, fmt, *args):
                pass

            def reply(self, status, body=b"", headers=()):
                if getattr(self, "noted", None) is not None:
                    self.noted["status"] = status
                self.send_response(status)
                if not stand_in.board:
                    self.send_header("Access-Control-Allow-Origin", "*")
                    self.send_header("Access-Control-Allow-Methods", "GET, PUT, PATCH, POST, DELETE")
                    self.send_header("Access-Control-Allow-Headers", "Content-Type")
                for name, value in headers:
                    self.send_header(name, value)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def file(self, path):
                """A file of the page's folder, nothing outside it."""
                name = os.path.normpath(path.lstrip("/") or "index.html")
                full = os.path.join(stand_in.web, name)
                if name.startswith("..") or not os.path.isfile(full):
                    self.send_response(404)
                    self.send_header("Content-Type", "text/html")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                with open(full, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1],
                                                           mimetypes.guess_type(name)[0] or "application/octet-stream"))
                self.send_header("Cache-Control", "no-cache")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def refusal(self, keys, body):
                """The board's answer to a write its rules refuse, or None."""
                secret = self.headers.get("X-Ilavi-Secret", "")
                if len(keys) != 2:
                    return 400, "Not a player's record"
                if not secret:
                    return 401, "Permission denied"
                if len(body.encode()) > 4096:
                    return 413, "Record too large"
                if stand_in.secrets.get(keys[1], secret) != secret:
                    return 403, "Permission denied"
                if self.command != "DELETE" and not board_record(body):
                    return 400, "Invalid record"
                if stand_in.writes_per_minute:
                    now = time.monotonic()
                    recent = [t for t in stand_in.times.get(keys[1], []) if now - t < 60]
                    if len(recent) >= stand_in.writes_per_minute:
                        return 429, "Too many writes"
                    stand_in.times[keys[1]] = recent + [now]
                stand_in.secrets.setdefault(keys[1], secret)
                return None

            def handle_any(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode() if length else ""
                split = urllib.parse.urlsplit(self.path)
                path = urllib.parse.unquote(split.path)
                if stand_in.board and not path.startswith("/board/"):
                    return self.file(split.path) if stand_in.web and self.command == "GET" else self.reply(404)
                self.noted = {"method": self.command, "path": self.path, "body": body,
                              "authorization": self.headers.get("Authorization", ""),
                              "secret": self.headers.get("X-Ilavi-Secret", ""), "at": time.monotonic(),
                              "status": None}
                stand_in.requests.append(self.noted)
                if self.command == "OPTIONS":
                    return self.reply(204)
                query = urllib.parse.parse_qs(split.query)
                given = (query.get("auth") or query.get("access_token") or [""])[0]
                if self.headers.get("Authorization", "").startswith("Bearer "):
                    given = self.headers["Authorization"][len("Bearer "):]
                if stand_in.board:
                    path = path[len("/board"):]
                elif given != stand_in.token:
                    return self.reply(401, b'{"error":"Permission denied"}')
                if not path.endswith(".json"):
                    return self.reply(404, b'{"error":"Not a node"}')
                keys = [k for k in path[:-len(".json")].split("/") if k]
                if self.command == "GET":
                    value = stand_in.tree
                    for k in keys:
                        value = value.get(k) if isinstance(value, dict) else None
                    limits = [n for n in ("limitToFirst", "limitToLast") if n in query]
                    if "orderBy" not in query:
                        if limits:
                            return self.reply(400, b'{"error":"orderBy must be defined when other query '
                                                   b'parameters are defined"}')
                        return self.reply(200, json.dumps(value).encode())
                    try:
                        name = json.loads(query["orderBy"][0])
                        first, last = limit(query, "limitToFirst"), limit(query, "limitToLast")
                    except ValueError:
                        name = None
                    if not isinstance(name, str) or len(limits) > 1:
                        return self.reply(400, b'{"error":"orderBy must be a valid JSON encoded path, '
                                               b'with one limit of at least 1"}')
                    keys = ordered(value, name, first, last)
                    if not keys:
                        return self.reply(200, json.dumps(value).encode())
                    # The service keeps no order in its reply: here it comes reversed.
                    return self.reply(200, json.dumps({k: value[k] for k in reversed(keys)}).encode())
                if stand_in.board:
                    refused = self.refusal(keys, body)
                    if refused:
                        status, text = refused
                        after = [("Retry-After", str(stand_in.retry_after))] if status == 429 else []
                        return self.reply(status, json.dumps({"error": text}).encode(), after)
                if self.command == "PUT" and keys:
                    parent = stand_in.tree
                    for k in keys[:-1]:
                        parent = parent.setdefault(k, {})
                    parent[keys[-1]] = json.loads(body)
                    return self.reply(204)
                self.reply(405, b'{"error":"not here"}')

            do_GET = do_PUT = do_OPTIONS = do_PATCH = do_POST = do_DELETE = handle_any

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def writes(self):
        return [r for r in self.requests if r["method"] == "PUT"]
