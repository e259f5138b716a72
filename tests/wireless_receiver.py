#!/usr/bin/env python3
"""A radio receiver for wireless foot controls, played on the machine's host channel.

It speaks the receiver's byte protocol as data/README.md gives it, and takes its orders from
stdin, one a line, answering each on stdout with "ok <order>" once it is done (or "error <why>"
and exit 1). Every wait is bounded.

    connect                      connect to 127.0.0.1:PORT, retrying until the channel listens
    ids MACHINE FOOT             await the machine's 'M', answer "ACK", 'm' and the two ids
    request                      await the machine's 'M' and answer nothing
    packet FOOT POSITION MODE BATTERY
                                 send 'f' and the foot control's 11-byte data packet
    raw HEX                      send the bytes as they are
    junk COUNT                   send COUNT bytes of junk (the same every time)
    flood COUNT                  send COUNT data packets, each of another foot control
    stream FOOT POSITION PERIOD  from now on send one of the foot control's packets (mode 1,
                                 battery 3000) every PERIOD ms, until the machine goes or quit
    close                        drop the connection abruptly (a reset, no orderly close)
    quit

Ids are ten hex digits. Usage: wireless_receiver.py PORT
"""

import random
import socket
import struct
import sys
import threading
import time

TIMEOUT_S = 30.0


def fail(why):
    print("error " + why, flush=True)
    sys.exit(1)


def connect(port):
    deadline = time.monotonic() + TIMEOUT_S
    while True:
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT_S)
            sock.settimeout(TIMEOUT_S)
            return sock
        except OSError as error:
            if time.monotonic() > deadline:
                fail("no channel on port %d: %s" % (port, error))
            time.sleep(0.05)


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        try:
            chunk = sock.recv(count - len(data))
        except socket.timeout:
            fail("the machine sent %d of %d bytes in time" % (len(data), count))
        if not chunk:
            fail("the machine closed the connection")
        data += chunk
    return data


def main():
    if len(sys.argv) != 2:
        fail("usage: wireless_receiver.py PORT")
    port = int(sys.argv[1])
    sock = None
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        order = words[0]
        if order == "quit":
            break
        if order == "connect":
            sock = connect(port)
        elif sock is None:
            fail("not connected")
        elif order == "ids":
            request = read_exactly(sock, 1)
            if request != b"M":
                fail("expected 'M', got %r" % request)
            sock.sendall(b"ACK")
            sock.sendall(b"m" + bytes.fromhex(words[1]) + bytes.fromhex(words[2]))
        elif order == "request":
            request = read_exactly(sock, 1)
            if request != b"M":
                fail("expected 'M', got %r" % request)
        elif order == "packet":
            foot = bytes.fromhex(words[1])
            position, mode, battery = (int(w) for w in words[2:5])
            sock.sendall(b"f" + foot + struct.pack("<HBHB", position, mode, battery, 0))
        elif order == "raw":
            sock.sendall(bytes.fromhex(words[1]))
        elif order == "junk":
            sock.sendall(random.Random(232).randbytes(int(words[1])))
        elif order == "flood":
            packets = bytearray()
            for i in range(int(words[1])):
                # Ids "F" + three bytes of the number + 0x80: never one of the tests' feet.
                foot = b"F" + i.to_bytes(3, "little") + b"\x80"
                packets += b"f" + foot + struct.pack("<HBHB", 300 + i % 400, 0, 3000, 0)
            sock.sendall(bytes(packets))
        elif order == "stream":
            foot = bytes.fromhex(words[1])
            packet = b"f" + foot + struct.pack("<HBHB", int(words[2]), 1, 3000, 0)
            period = int(words[3]) / 1000.0
            sock.sendall(packet)

            def stream(sock=sock, packet=packet, period=period):
                # Ends quietly once the machine has gone.
                try:
                    while True:
                        time.sleep(period)
                        sock.sendall(packet)
                except OSError:
                    pass

            threading.Thread(target=stream, daemon=True).start()
        elif order == "close":
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            sock.close()
            sock = None
        else:
            fail("unknown order " + order)
        print("ok " + order, flush=True)


if __name__ == "__main__":
    main()
