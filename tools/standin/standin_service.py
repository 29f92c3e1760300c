#!/usr/bin/python3
"""A stand-in for the disc manufacturer's upload services, for tests and for trying the product out.

Runs on 127.0.0.1 only:
  - the web service: GET <base>/VerifyUser?customerID=..&projectID=.. and
    GET <base>/CreateActivities?customerID=..&projectID=.., base = /qvtutilities/QVTService.asmx,
    answered from a small table of customers and projects, in the manufacturer's reply format
    (a "string" element whose text is the escaped ProjectInfo document);
  - a real FTP server (pyftpdlib) with one account per project table entry.

  - the manufacturer's two documents that the application's Help and Tech Support menus open:
    GET /pdf/VantrellApp.pdf (the instructions, a PDF) and GET /faq/ddp-support.asp (a page).

Each disc of a multi-disc set is uploaded into its own folder, discN below the project's remote
folder. CreateActivities tests the upload for real: every file named in MD5-Checksum.md5 of the
project's remote folder (and of its discN subfolders) must be there with that checksum.
For tests, --break-upload NAME:BYTES makes the first upload of NAME lose its data connection
after BYTES bytes have been stored, --read-limit slows every upload down, and --upload-log FILE
records each upload, once its data connection has closed, as one JSON line: the command (STOR or
APPE), the FTP path, the offset it started at (a STOR's REST position, the size an APPE found),
the bytes the data connection received and the file's size afterwards.
"""

import argparse
import hashlib
import json
import logging
import os
import re
import secrets
import socket
import struct
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from xml.sax.saxutils import escape

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

SERVICE_PATH = "/qvtutilities/QVTService.asmx/"
INSTRUCTIONS_PATH = "/pdf/VantrellApp.pdf"
TECH_SUPPORT_PATH = "/faq/ddp-support.asp"


def instructions_pdf():
    """A one-page PDF that names itself, built with a correct cross-reference table."""
    text = "Zamun Vantrell App - Instructions (stand-in)"
    stream = "BT /F1 18 Tf 72 720 Td (%s) Tj ET" % text
    objects = ["<< /Type /Catalog /Pages 2 0 R >>",
               "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
               "/Resources << /Font << /F1 5 0 R >> >> >>",
               "<< /Length %d >>\nstream\n%s\nendstream" % (len(stream), stream),
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = "%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += "%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += "".join("%010d 00000 n \n" % o for o in offsets)
    out += "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out.encode("latin-1")


TECH_SUPPORT_PAGE = ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>DDP upload support</title></head>"
                     "<body><h1>DDP upload support (stand-in)</h1><p>Questions about the Vantrell App and DDP "
                     "uploads go to the manufacturer's support team.</p></body></html>\n").encode("utf-8")

DOCUMENTS = {INSTRUCTIONS_PATH: ("application/pdf", instructions_pdf()),
             TECH_SUPPORT_PATH: ("text/html; charset=utf-8", TECH_SUPPORT_PAGE)}
MD5_LIST = "MD5-Checksum.md5"
MD5_LINE = re.compile(r"^([0-9a-fA-F]{32}) [ *](.+)$")


def reply_document(elements):
    """The reply format: the ProjectInfo document, escaped, as the text of a "string" element."""
    inner = "<ProjectInfo>" + "".join(
        "<%s>%s</%s>" % (name, escape(str(value)), name) for name, value in elements) + "</ProjectInfo>"
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<string xmlns="http://tempuri.org/">' + escape(inner) + "</string>")


def md5_of(path):
    digest = hashlib.md5()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


class Project:
    def __init__(self, entry, root):
        self.customer_id = entry["customerID"]
        self.project_id = entry["projectID"]
        self.service_customer_id = entry.get("serviceCustomerID", self.customer_id)
        self.service_project_id = entry.get("serviceProjectID", self.project_id)
        self.ftp_user = entry.get("ftpUser", "demo")
        self.ftp_password = entry.get("ftpPassword") or secrets.token_urlsafe(12)
        self.login_password = entry.get("loginPassword", self.ftp_password)
        self.remote_dir = entry.get("remoteDir", "/")
        self.multi_disc = bool(entry.get("multiDisc", False))
        self.ftp_server = entry.get("ftpServer")          # "{ftp}" stands for our own FTP server
        self.omit = set(entry.get("omit", []))            # reply elements left out
        self.error = entry.get("error")                   # VerifyUser answers this Error
        self.raw_reply = entry.get("rawReply")            # VerifyUser answers this text as it is,
        self.raw_encoding = entry.get("rawReplyEncoding", "utf-8")  # in this encoding
        self.raw_create_reply = entry.get("rawCreateReply")  # CreateActivities answers this text
        self.home = os.path.join(root, "ftp", self.ftp_user)

    def remote_folder(self):
        parts = [p for p in self.remote_dir.replace("\\", "/").split("/") if p]
        return os.path.join(self.home, *parts)


class Service:
    def __init__(self, table, root):
        self.projects = [Project(entry, root) for entry in table["projects"]]
        self.ftp_address = None

    def find(self, customer, project, service_ids):
        for p in self.projects:
            ids = (p.service_customer_id, p.service_project_id) if service_ids else (p.customer_id, p.project_id)
            if ids == (customer, project):
                return p
        return None

    def verify_user(self, customer, project):
        p = self.find(customer, project, service_ids=False)
        if p is None:
            return reply_document([("Error", "Unknown customer ID or project ID.")])
        if p.raw_reply is not None:
            return p.raw_reply.encode(p.raw_encoding)
        if p.error is not None:
            return reply_document([("Error", p.error)])
        server = (p.ftp_server or "{ftp}").replace("{ftp}", self.ftp_address)
        elements = [("CustomerID", p.service_customer_id), ("ProjectID", p.service_project_id),
                    ("FTPServer", server), ("FTPUser", p.ftp_user), ("FTPPassword", p.ftp_password),
                    ("RemoteDir", p.remote_dir), ("isMultiDisc", "true" if p.multi_disc else "false")]
        return reply_document([e for e in elements if e[0] not in p.omit])

    def create_activities(self, customer, project):
        p = self.find(customer, project, service_ids=True)
        if p is None:
            return reply_document([("Error", "Unknown customer ID or project ID.")])
        if p.raw_create_reply is not None:
            return p.raw_create_reply
        folder = p.remote_folder()
        folders = [folder]
        if os.path.isdir(folder):
            folders += sorted(os.path.join(folder, d) for d in os.listdir(folder) if re.fullmatch(r"disc\d+", d))
        if len(folders) > 1 and not os.path.isfile(os.path.join(folder, MD5_LIST)):
            folders = folders[1:]                         # a multi-disc set keeps its files in discN only
        checked = 0
        for f in folders:
            problem, count = check_fileset(f)
            if problem is not None:
                return reply_document([("Error", problem)])
            checked += count
        return reply_document([("Success", "Upload received: %d files tested, all checksums match." % checked)])


def check_fileset(folder):
    """(error text or None, number of files checked)."""
    listing = os.path.join(folder, MD5_LIST)
    if not os.path.isfile(listing):
        return "File missing on server: " + MD5_LIST, 0
    count = 0
    with open(listing, "r", encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line:
                continue
            match = MD5_LINE.match(line)
            if match is None:
                return "Unreadable line in " + MD5_LIST + ": " + line, count
            expected, name = match.group(1).lower(), match.group(2)
            path = os.path.normpath(os.path.join(folder, name))
            if not path.startswith(os.path.normpath(folder) + os.sep) or not os.path.isfile(path):
                return "File missing on server: " + name, count
            if md5_of(path) != expected:
                return "Checksum mismatch on server: " + name, count
            count += 1
    return None, count


def make_http_handler(service, verbose):
    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
            customer = query.get("customerID", [""])[0]
            project = query.get("projectID", [""])[0]
            if url.path in DOCUMENTS:
                content_type, data = DOCUMENTS[url.path]
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
                return
            if url.path == SERVICE_PATH + "VerifyUser":
                body = service.verify_user(customer, project)
            elif url.path == SERVICE_PATH + "CreateActivities":
                body = service.create_activities(customer, project)
            else:
                self.send_error(404)
                return
            data = body.encode("utf-8") if isinstance(body, str) else body
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, fmt, *args):
            if verbose:
                sys.stderr.write("http: " + (fmt % args) + "\n")

    return Handler


def make_ftp_handler(authorizer, break_name, break_bytes, read_limit, upload_log):
    state = {"armed": break_name is not None}

    class BreakingDTPHandler(ThrottledDTPHandler):
        """Loses the data connection of the first upload of break_name once break_bytes are stored,
        and receives at most read_limit bytes a second (0 = as fast as it can)."""

        def __init__(self, sock, cmd_channel):
            if read_limit:
                # A small receive buffer, so that a slow upload is slow for the client too instead
                # of vanishing into megabytes of loopback buffers within a moment.
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 32768)
            ThrottledDTPHandler.__init__(self, sock, cmd_channel)

        def handle_read(self):
            if not (state["armed"] and self.receive and self.file_obj is not None
                    and os.path.basename(self.file_obj.name) == break_name):
                return ThrottledDTPHandler.handle_read(self)
            try:
                chunk = self.recv(self.ac_in_buffer_size)
            except Exception:
                return ThrottledDTPHandler.handle_error(self)
            room = break_bytes - self.tot_bytes_received
            # What lies beyond the break is lost in flight: it never counts as received.
            self.tot_bytes_received += min(len(chunk), max(room, 0))
            self.file_obj.write(chunk[:max(room, 0)])
            if chunk and len(chunk) < room:
                return
            state["armed"] = False
            self.file_obj.flush()
            # A reset rather than an orderly close: the bytes still in flight are lost.
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self._resp = ("426 Connection closed; transfer aborted.", logging.info)
            self.close()

        # The base class calls its own handle_read through this alias.
        handle_read_event = handle_read

        def close(self):
            upload = self.cmd_channel.upload if self.receive else None
            received = self.tot_bytes_received
            ThrottledDTPHandler.close(self)
            if upload is None or upload_log is None:
                return
            self.cmd_channel.upload = None
            upload["received"] = received
            upload["size"] = os.path.getsize(upload.pop("file"))
            with open(upload_log, "a", encoding="utf-8") as f:
                f.write(json.dumps(upload) + "\n")

    BreakingDTPHandler.read_limit = read_limit

    class Handler(FTPHandler):
        dtp_handler = BreakingDTPHandler
        banner = "Stand-in upload server ready."
        auth_failed_timeout = 0.2                         # keeps tests of a refused login short
        upload = None

        def ftp_STOR(self, file, mode="w"):
            if "a" in mode:
                command, offset = "APPE", os.path.getsize(file) if os.path.isfile(file) else 0
            else:
                command, offset = "STOR", self._restart_position
            self.upload = {"command": command, "path": self.fs.fs2ftp(file), "offset": offset, "file": file}
            return FTPHandler.ftp_STOR(self, file, mode)

    Handler.authorizer = authorizer
    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="folder for the FTP accounts' files")
    parser.add_argument("--customers", default=os.path.join(os.path.dirname(__file__), "customers.json"))
    parser.add_argument("--http-port", type=int, default=0, help="0 = a free port")
    parser.add_argument("--ftp-port", type=int, default=0, help="0 = a free port")
    parser.add_argument("--break-upload", metavar="NAME:BYTES")
    parser.add_argument("--read-limit", type=int, default=0, metavar="BYTES",
                        help="receive at most this many bytes a second on a data connection")
    parser.add_argument("--upload-log", metavar="FILE", help="records every upload as one JSON line")
    parser.add_argument("--ready-file", help="written as JSON with the ports once both servers listen")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    with open(args.customers, encoding="utf-8") as f:
        table = json.load(f)

    service = Service(table, args.root)
    authorizer = DummyAuthorizer()
    for p in service.projects:
        os.makedirs(p.home, exist_ok=True)
        if not authorizer.has_user(p.ftp_user):
            authorizer.add_user(p.ftp_user, p.login_password, p.home, perm="elradfmwMT")

    break_name, break_bytes = None, 0
    if args.break_upload:
        break_name, count = args.break_upload.rsplit(":", 1)
        break_bytes = int(count)

    logging.basicConfig(level=logging.INFO if args.verbose else logging.WARNING, stream=sys.stderr)
    ftp = FTPServer(("127.0.0.1", args.ftp_port), make_ftp_handler(authorizer, break_name, break_bytes, args.read_limit,
                                                                  args.upload_log))
    ftp_port = ftp.address[1]
    service.ftp_address = "127.0.0.1:%d" % ftp_port

    http = ThreadingHTTPServer(("127.0.0.1", args.http_port), make_http_handler(service, args.verbose))
    http_port = http.server_address[1]
    threading.Thread(target=http.serve_forever, daemon=True).start()

    ready = {"http": http_port, "ftp": ftp_port, "server": "http://127.0.0.1:%d" % http_port,
             "documents": [INSTRUCTIONS_PATH, TECH_SUPPORT_PATH],
             "projects": [{"customerID": p.customer_id, "projectID": p.project_id, "multiDisc": p.multi_disc}
                          for p in service.projects]}
    if args.ready_file:
        temporary = args.ready_file + ".part"
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(ready, f)
        os.replace(temporary, args.ready_file)
    print(json.dumps(ready), flush=True)

    ftp.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
