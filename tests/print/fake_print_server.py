#!/usr/bin/env python3
"""A print server on the loopback that misbehaves as asked, for the tests.

Usage: fake_print_server.py PORT_FILE LOG_FILE MODE [OPTIONS]

It listens on a free port of 127.0.0.1, writes the port to PORT_FILE once
it listens, and logs one line a request to LOG_FILE. It ends by itself
after two minutes. MODE is one of:

  silent     takes the connection and never answers
  trickle    answers "HTTP/1.1 200 OK", then a header line every 50 ms
  close      reads the request and closes the connection
  garbage    reads the request and answers as another kind of server does
  ipp        a CUPS-like scheduler with one queue, "fake"; OPTIONS:
               --no-default       it has no default printer
               --answer N         answers only the first N requests, then
                                  takes the others and never answers them
               --stall OPERATIONS never answers these operations (a
                                  comma-separated list, send-document say)

In ipp mode the log has "OPERATION JOB-ID" for each request, and the
document of the last Send-Document goes to LOG_FILE.document.
"""
import os
import socket
import struct
import sys
import threading
import time

OPERATIONS = {
    0x0005: "create-job",
    0x0006: "send-document",
    0x0008: "cancel-job",
    0x000B: "get-printer-attributes",
    0x4001: "cups-get-default",
}

port_file, log_file, mode = sys.argv[1:4]
options = sys.argv[4:]
no_default = "--no-default" in options
answer_limit = int(options[options.index("--answer") + 1]) if "--answer" in options else None
stall = options[options.index("--stall") + 1].split(",") if "--stall" in options else []

lock = threading.Lock()
requests = 0
port = 0


def log(line):
    with lock, open(log_file, "a") as f:
        f.write(line + "\n")


def read_head(conn, rest):
    """The request's headers, as a dict of lower-case names, and what
    followed them; starts from the bytes already received."""
    while b"\r\n\r\n" not in rest:
        chunk = conn.recv(4096)
        if not chunk:
            return None, b""
        rest += chunk
    head, rest = rest.split(b"\r\n\r\n", 1)
    headers = {}
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        headers[name.strip().lower().decode()] = value.strip().decode()
    return headers, rest


def read_exact(conn, rest, n):
    while len(rest) < n:
        chunk = conn.recv(65536)
        if not chunk:
            raise EOFError
        rest += chunk
    return rest[:n], rest[n:]


def read_body(conn, headers, rest):
    if "content-length" in headers:
        return read_exact(conn, rest, int(headers["content-length"]))
    body = b""
    if headers.get("transfer-encoding", "").lower() == "chunked":
        while True:
            while b"\r\n" not in rest:
                chunk = conn.recv(65536)
                if not chunk:
                    raise EOFError
                rest += chunk
            size_line, rest = rest.split(b"\r\n", 1)
            size = int(size_line.split(b";")[0], 16)
            data, rest = read_exact(conn, rest, size + 2)
            body += data[:size]
            if size == 0:
                return body, rest
    return body, rest


def attribute(tag, name, value):
    name = name.encode()
    return struct.pack(">BH", tag, len(name)) + name + struct.pack(">H", len(value)) + value


def parse(body):
    """Operation, request id, the job-id attribute (0 when none), document."""
    _, operation, request_id = struct.unpack(">HHI", body[:8])
    at, job = 8, 0
    while at < len(body):
        tag = body[at]
        at += 1
        if tag == 0x03:
            break
        if tag < 0x10:
            continue
        (name_length,) = struct.unpack(">H", body[at:at + 2])
        name = body[at + 2:at + 2 + name_length]
        at += 2 + name_length
        (value_length,) = struct.unpack(">H", body[at:at + 2])
        value = body[at + 2:at + 2 + value_length]
        at += 2 + value_length
        if name == b"job-id":
            (job,) = struct.unpack(">i", value)
    return operation, request_id, job, body[at:]


def response(operation, request_id):
    status = 0x0000
    groups = b""
    uri = ("ipp://localhost:%d/printers/fake" % port).encode()
    printer = (attribute(0x42, "printer-name", b"fake") +
               attribute(0x45, "printer-uri-supported", uri) +
               attribute(0x23, "printer-state", struct.pack(">i", 3)) +
               attribute(0x22, "printer-is-accepting-jobs", b"\x01"))
    if operation in (0x4001, 0x000B):
        if no_default:
            status = 0x0406  # client-error-not-found
        else:
            groups = b"\x04" + printer
    elif operation in (0x0005, 0x0006):
        groups = b"\x02" + attribute(0x21, "job-id", struct.pack(">i", 1)) + \
            attribute(0x23, "job-state", struct.pack(">i", 3))
    elif operation != 0x0008:
        status = 0x0501  # server-error-operation-not-supported
    ipp = struct.pack(">BBHI", 2, 0, status, request_id)
    ipp += b"\x01" + attribute(0x47, "attributes-charset", b"utf-8") + \
        attribute(0x48, "attributes-natural-language", b"en")
    return ipp + groups + b"\x03"


def hold(conn):
    """Takes what comes and never answers, until the client goes away."""
    try:
        while conn.recv(65536):
            pass
    except OSError:
        pass


def serve_ipp(conn):
    global requests
    rest = b""
    while True:
        headers, rest = read_head(conn, rest)
        if headers is None:
            return
        if headers.get("expect", "").startswith("100"):
            conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
        body, rest = read_body(conn, headers, rest)
        operation, request_id, job, document = parse(body)
        name = OPERATIONS.get(operation, "0x%04x" % operation)
        with lock:
            requests += 1
            beyond = answer_limit is not None and requests > answer_limit
        if operation == 0x0006:
            with open(log_file + ".document", "wb") as f:
                f.write(document)
        if beyond or name in stall:
            log("%s %d (not answered)" % (name, job))
            hold(conn)
            return
        log("%s %d" % (name, job))
        ipp = response(operation, request_id)
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                     b"Content-Length: %d\r\n\r\n" % len(ipp) + ipp)


def serve(conn):
    try:
        conn.settimeout(150)
        if mode == "silent":
            hold(conn)
        elif mode == "ipp":
            serve_ipp(conn)
        else:
            headers, rest = read_head(conn, b"")
            if headers is None:
                return
            if mode != "trickle":
                read_body(conn, headers, rest)
            log("request")
            if mode == "trickle":
                conn.sendall(b"HTTP/1.1 200 OK\r\n")
                n = 0
                while True:
                    time.sleep(0.05)
                    conn.sendall(b"X-Trickle-%d: still here\r\n" % n)
                    n += 1
            elif mode == "garbage":
                conn.sendall(b"SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n")
                time.sleep(0.5)
                conn.sendall(b"Invalid SSH identification string.\r\n")
    except (OSError, EOFError):
        pass
    finally:
        conn.close()


def main():
    global port
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    port = listener.getsockname()[1]
    with open(port_file + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(port_file + ".tmp", port_file)
    listener.settimeout(1)
    end = time.time() + 120
    while time.time() < end:
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


main()
