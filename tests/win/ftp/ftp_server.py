#!/usr/bin/env python3
"""FTP server on 127.0.0.1 for the FTP client's tests and benchmark (pyftpdlib).

  ftp_server.py --run COMMAND...   serves on free ports while COMMAND runs; exits with its status.
                                   COMMAND sees KARVO_FTP_PORT, KARVO_FTP_SILENT_PORT, KARVO_FTP_ROOT,
                                   KARVO_FTP_PORT6 where the same server also listens on ::1, and
                                   KARVO_FTPS_PORT and KARVO_FTPS_SHA256 for a server that wants
                                   explicit TLS (AUTH TLS, PROT P) with a fresh self-signed certificate.
  ftp_server.py --root DIR --port-file FILE
                                   serves DIR until killed; writes the port to FILE once listening.

Each user (password "secret") shows one kind of server:
  user    an ordinary one (MLSD, UTF-8 names)
  list    LIST only (no MLST in FEAT)
  active  refuses passive mode (EPSV and PASV); LIST only
  odd     LIST sends a fixed listing with odd, foreign and hostile lines
  sjis    Shift-JIS names, no UTF8 and no MLST in FEAT
  drop    RETR breaks the data connection after 1 MB (426 on the control connection)
  gone    RETR closes the whole connection after 1 MB
  mute    never answers PWD
  full    STOR fails after 1 MB as on a full disk (426 on the control connection)
  slow    sends data at no more than 16 MB a second, so a transfer can be cancelled half way, and
          says a transfer is complete only half a second after its last byte
The silent port accepts connections and never says a word.
"""
import errno
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)  # asynchat and asyncore, which pyftpdlib uses
import asynchat  # noqa: E402

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

USERS = ["user", "list", "active", "odd", "sjis", "drop", "gone", "mute", "full", "slow"]
CUT_AFTER = 1 << 20
SLOW_RATE = 16 << 20

ODD_LISTING = (
    b"total 42\r\n"
    b"drwxr-xr-x   2 owner group     4096 Jan  5 12:34 docs\r\n"
    b"-rw-r--r--   1 owner group       12 Jan  5 12:34 my file.txt\r\n"
    b"lrwxrwxrwx   1 owner group        4 Jan  5 12:34 latest -> docs\r\n"
    b"01-05-24  12:34PM       <DIR>          dos-style\r\n"
    b"-rw-r--r--   1 owner group       10 Jan  5 12:34 ../../evil.txt\r\n"
    b"-rw-r--r--   1 owner group       10 Jan  5 12:34 ..\\..\\evil.txt\r\n"
    b"-rw-r--r--   1 owner group       10 Jan  5 12:34 ..\r\n"
    b"\x01\x02 garbage \xff\xfe\r\n"
    b"-rw-r--r--   1 owner group 5000000000 Dec 31  2002 big.iso\r\n"
    b"-rw-r--r--   1 owner group        1 Feb 29 10:00 aux.txt\r\n"
)


class CutProducer:
    """Hands out a file's data and breaks the transfer once CUT_AFTER bytes went out."""

    def __init__(self, inner, handler):
        self.inner, self.handler, self.sent = inner, handler, 0

    def more(self):
        if self.sent >= CUT_AFTER:
            if self.handler.username == "gone":
                self.handler.close()
                return b""
            raise RuntimeError("data connection broken on purpose")
        data = self.inner.more()
        self.sent += len(data)
        return data


class SlowProducer:
    """Hands out a file's data at no more than SLOW_RATE bytes a second (the server waits meanwhile)."""

    def __init__(self, inner):
        self.inner, self.sent, self.started = inner, 0, time.monotonic()

    def more(self):
        ahead = self.sent / SLOW_RATE - (time.monotonic() - self.started)
        if ahead > 0:
            time.sleep(ahead)
        data = self.inner.more()
        self.sent += len(data)
        return data


class FullDisk:
    """A file open for writing that runs out of space after CUT_AFTER bytes."""

    def __init__(self, inner):
        self.inner, self.written = inner, 0

    def write(self, data):
        if self.written + len(data) > CUT_AFTER:
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        self.written += len(data)
        return self.inner.write(data)

    def __getattr__(self, name):
        return getattr(self.inner, name)


class TestFS(AbstractedFS):
    def open(self, filename, mode):
        opened = super().open(filename, mode)
        if self.cmd_channel.username == "full" and "w" in mode:
            return FullDisk(opened)
        return opened

    def format_list(self, basedir, listing, ignore_err=True):
        for line in super().format_list(basedir, listing, ignore_err):
            if self.cmd_channel.username == "sjis":
                line = line.decode("utf8").encode("cp932", "replace")
            yield line


class Handler(FTPHandler):
    abstracted_fs = TestFS
    banner = "karvo test server ready."
    auth_failed_timeout = 0.1

    def on_login(self, username):
        if username in ("drop", "gone", "slow"):
            self.use_sendfile = False

    def decode(self, data):
        if self.username == "sjis":
            return data.decode("cp932", self.unicode_errors)
        return super().decode(data)

    def push(self, s):
        if self.username == "sjis" and self.authenticated:
            asynchat.async_chat.push(self, s.encode("cp932", "replace"))
        else:
            super().push(s)

    def respond(self, resp, logfun=None):
        if self.username == "slow" and resp.startswith("226"):
            time.sleep(0.5)
        return super().respond(resp) if logfun is None else super().respond(resp, logfun)

    def ftp_FEAT(self, line):
        if self.username in ("list", "active", "odd", "sjis"):
            features = ["EPRT", "EPSV", "MDTM", "REST STREAM", "SIZE"]
            if self.username != "sjis":
                features.append("UTF8")
            self.push("211-Features supported:\r\n")
            self.push("".join(" %s\r\n" % f for f in features))
            self.respond("211 End FEAT.")
        else:
            super().ftp_FEAT(line)

    def ftp_MLSD(self, path):
        if self.username in ("list", "active", "odd", "sjis"):
            self.respond("500 Command not understood.")
            return None
        return super().ftp_MLSD(path)

    def ftp_EPSV(self, line):
        if self.username == "active":
            self.respond("502 Passive mode refused here.")
            return None
        return super().ftp_EPSV(line)

    def ftp_PASV(self, line):
        if self.username == "active":
            self.respond("502 Passive mode refused here.")
            return None
        return super().ftp_PASV(line)

    def ftp_LIST(self, path):
        if self.username == "odd":
            self.push_dtp_data(ODD_LISTING, cmd="LIST")
            return path
        return super().ftp_LIST(path)

    def ftp_PWD(self, line):
        if self.username == "mute":
            return None
        return super().ftp_PWD(line)

    def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
        if cmd == "RETR" and self.username in ("drop", "gone"):
            data = CutProducer(data, self)
        if cmd == "RETR" and self.username == "slow":
            data = SlowProducer(data)
        return super().push_dtp_data(data, isproducer, file, cmd)


def make_server(root, host="127.0.0.1"):
    authorizer = DummyAuthorizer()
    for user in USERS:
        authorizer.add_user(user, "secret", root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    return FTPServer((host, 0), Handler)


def make_ipv6_server(root):
    try:
        return make_server(root, "::1")
    except OSError:
        return None  # no IPv6 on this machine


def make_tls_server(root, folder):
    """A server that requires TLS on both connections; its certificate, made here, is trusted by no one."""
    try:
        from OpenSSL import crypto
        from pyftpdlib.handlers import TLS_FTPHandler
    except ImportError:
        return None, None  # no python3-openssl
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_version(2)  # X.509 v3, which extensions need
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1")])
    cert.sign(key, "sha256")
    pem = os.path.join(folder, "server.pem")
    with open(pem, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key) + crypto.dump_certificate(crypto.FILETYPE_PEM, cert))

    class TlsHandler(TLS_FTPHandler):
        certfile = pem
        tls_control_required = True
        tls_data_required = True
        authorizer = Handler.authorizer

    server = FTPServer(("127.0.0.1", 0), TlsHandler)
    return server, cert.digest("sha256").decode()


def silent_listener():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    held = []

    def hold():
        while True:
            try:
                held.append(listener.accept()[0])
            except OSError:
                return

    threading.Thread(target=hold, daemon=True).start()
    return listener


def main():
    args = sys.argv[1:]
    if args[:1] == ["--run"]:
        root = tempfile.mkdtemp(prefix="karvo-ftp-")
        server = make_server(root)
        server6 = make_ipv6_server(root)  # these share the first one's loop
        private = tempfile.mkdtemp(prefix="karvo-ftps-")
        tls_server, tls_sha256 = make_tls_server(root, private)
        silent = silent_listener()
        thread = threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.05}, daemon=True)
        thread.start()
        env = dict(os.environ,
                   KARVO_FTP_PORT=str(server.address[1]),
                   KARVO_FTP_SILENT_PORT=str(silent.getsockname()[1]),
                   KARVO_FTP_ROOT=root)
        if server6:
            env["KARVO_FTP_PORT6"] = str(server6.address[1])
        if tls_server:
            env["KARVO_FTPS_PORT"] = str(tls_server.address[1])
            env["KARVO_FTPS_SHA256"] = tls_sha256
        try:
            status = subprocess.call(args[1:], env=env)
        finally:
            server.close_all()
            silent.close()
            shutil.rmtree(root, ignore_errors=True)
            shutil.rmtree(private, ignore_errors=True)
        sys.exit(status)
    if args[:1] == ["--root"] and len(args) == 4 and args[2] == "--port-file":
        server = make_server(args[1])
        with open(args[3] + ".tmp", "w") as f:
            f.write(str(server.address[1]))
        os.replace(args[3] + ".tmp", args[3])
        server.serve_forever()
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=logging.CRITICAL)  # the broken transfers are on purpose
    main()
