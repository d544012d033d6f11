"""A stand-in for the hosted leaderboard's service, for the web build's tests: plain HTTP on
127.0.0.1 over an in-memory JSON tree, answering a browser's cross-origin requests as the
service does (the preflight too). It takes the token only in the Authorization header and
notes every request, so a test can see what arrived and what the page sent.

    StandIn(port=0, token="...")  .start() .stop() (the port is kept)  .requests  .tree
"""
import http.server
import json
import threading
import urllib.parse


class StandIn:
    def __init__(self, token, port=0):
        self.token, self.port = token, port
        self.tree, self.requests = {}, []
        self.server = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def start(self):
        stand_in = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, fmt, *args):
                pass

            def reply(self, status, body=b""):
                self.send_response(status)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Methods", "GET, PUT, PATCH, POST, DELETE")
                self.send_header("Access-Control-Allow-Headers", "Content-Type, Authorization")
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def node(self):
                path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
                assert path.endswith(".json")
                return [k for k in path[:-len(".json")].split("/") if k]

            def handle_any(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode() if length else ""
                stand_in.requests.append({"method": self.command, "path": self.path, "body": body,
                                          "authorization": self.headers.get("Authorization", "")})
                if self.command == "OPTIONS":
                    return self.reply(204)
                if self.headers.get("Authorization") != "Bearer " + stand_in.token:
                    return self.reply(401, b'{"error":"Permission denied"}')
                keys = self.node()
                if self.command == "GET":
                    value = stand_in.tree
                    for k in keys:
                        value = value.get(k) if isinstance(value, dict) else None
                    return self.reply(200, json.dumps(value).encode())
                if self.command == "PUT":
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
