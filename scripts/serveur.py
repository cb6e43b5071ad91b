#!/usr/bin/env python3
"""The page's static server for scripts/web.sh: a folder served on 127.0.0.1
only, every file with its type and, for text, its character set (a guide
read as Latin-1 shows "Ã©" for every "é"), revalidated at each load so that
a new build is seen.

    python3 scripts/serveur.py FOLDER [PORT]     (PORT 0: any free port)

Prints the address it serves on, then one line a request on stderr."""
import functools
import http.server
import sys

# Every type the site's files need; what is not here goes as bytes.
TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.md': 'text/markdown; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.txt': 'text/plain; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/vnd.microsoft.icon',
}


class Page(http.server.SimpleHTTPRequestHandler):
    extensions_map = {'': 'application/octet-stream', **TYPES}

    def end_headers(self):
        # Checked at each load (a 304 when unchanged), never taken for another.
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, 'not found')
        return None


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and not sys.argv[2].isdigit()):
        print('usage: python3 scripts/serveur.py FOLDER [PORT]', file=sys.stderr)
        return 2
    dossier = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8640
    gestion = functools.partial(Page, directory=dossier)
    try:
        serveur = http.server.ThreadingHTTPServer(('127.0.0.1', port), gestion)
    except OSError as e:
        print(f'serveur.py: port {port}: {e.strerror}', file=sys.stderr)
        return 1
    print(f'Serving {dossier} on http://127.0.0.1:{serveur.server_port}/ (Ctrl+C to stop).',
          flush=True)
    try:
        serveur.serve_forever()
    except KeyboardInterrupt:
        pass
    serveur.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
