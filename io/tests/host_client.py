#!/usr/bin/env python3
"""A host program for the host channel's tests: talks to the channel on 127.0.0.1:PORT as a
program on the same PC would, one scenario per run, every step bounded by a timeout. Exits 0
when everything it saw was right, 1 with the reason on stderr otherwise."""
import random
import socket
import struct
import sys
import time

TIMEOUT = 30.0


def connect(port):
    s = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
    s.settimeout(TIMEOUT)
    return s


def read_exactly(s, n):
    data = bytearray()
    while len(data) < n:
        chunk = s.recv(min(n - len(data), 1 << 20))
        if not chunk:
            raise RuntimeError("closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return bytes(data)


def expect_closed(s):
    try:
        rest = s.recv(1)
    except ConnectionResetError:
        return
    if rest:
        raise RuntimeError("the channel sent more than asked: %r" % rest)


def refused(port):
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
    except ConnectionRefusedError:
        return True
    s.close()
    return False


def send_in_chunks(s, data, rng):
    i = 0
    while i < len(data):
        n = rng.randint(1, 64)
        s.sendall(data[i:i + n])
        i += n


def scenario_basic(port):
    # After the channel's "!": 4 then 6 bytes for one receive of 10; then the channel's "hello"
    # arrives exactly.
    s = connect(port)
    if read_exactly(s, 1) != b"!":
        raise RuntimeError("no greeting")
    s.sendall(b"abcd")
    time.sleep(0.05)
    s.sendall(b"efghij")
    got = read_exactly(s, 5)
    if got != b"hello":
        raise RuntimeError("got %r" % got)
    s.close()


def scenario_sink(port, size):
    # One large send of the channel arrives whole and unchanged.
    s = connect(port)
    got = read_exactly(s, size)
    if got != (bytes(range(251)) * (size // 251 + 1))[:size]:
        raise RuntimeError("the large send arrived changed")
    s.close()


def scenario_echo(port, seed):
    # Length-prefixed frames of random garbage, sent in random chunks, come back unchanged.
    rng = random.Random(seed)
    s = connect(port)
    for _ in range(20):
        body = bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 300)))
        frame = struct.pack("<I", len(body)) + body
        send_in_chunks(s, frame, rng)
        back = read_exactly(s, len(frame))
        if back != frame:
            raise RuntimeError("echo differs for a frame of %d bytes" % len(body))
    s.close()


def scenario_oversized(port):
    # A frame header beyond what the user takes: the user drops the connection.
    s = connect(port)
    s.sendall(struct.pack("<I", 0x7FFFFFFF) + b"xx")
    expect_closed(s)


def scenario_half_close(port):
    # Part of a frame, then the end of sending: the channel loses its peer and stops listening.
    s = connect(port)
    s.sendall(b"abc")
    s.shutdown(socket.SHUT_WR)
    expect_closed(s)
    s.close()


def scenario_reset(port):
    # Part of a frame, then a reset.
    s = connect(port)
    s.sendall(b"abc")
    time.sleep(0.05)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    s.close()


def turned_away(port):
    # Refused, or let in and closed at once without a byte.
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
    except ConnectionRefusedError:
        return True
    try:
        rest = s.recv(1)
    except ConnectionResetError:
        rest = b""
    s.close()
    return rest == b""


def scenario_second_client(port):
    # While one peer holds the channel a second one is turned away.
    first = connect(port)
    if read_exactly(first, 1) != b"!":
        raise RuntimeError("the channel did not greet the first client")
    if not turned_away(port):
        raise RuntimeError("a second client was accepted")
    first.close()


def scenario_takeover(port):
    # The first peer never does its handshake; once the channel greets it (its time is up), a
    # newcomer takes its place: the first is closed, the newcomer greeted.
    first = connect(port)
    if read_exactly(first, 1) != b"!":
        raise RuntimeError("the channel did not greet the first client")
    second = connect(port)
    expect_closed(first)
    if read_exactly(second, 1) != b"?":
        raise RuntimeError("the newcomer was not served")
    second.close()


def scenario_refused(port):
    if not refused(port):
        raise RuntimeError("the closed channel accepted a client")


def scenario_cycles(port, seed, count):
    # Connect, garbage, disconnect, over and over; the user re-activates after each loss.
    rng = random.Random(seed)
    for _ in range(count):
        deadline = time.monotonic() + TIMEOUT
        while True:
            try:
                s = connect(port)
                break
            # A listener that closes during the handshake resets it: try again, as when refused.
            except (ConnectionRefusedError, ConnectionResetError):
                if time.monotonic() > deadline:
                    raise RuntimeError("the channel did not listen again")
                time.sleep(0.005)
        try:
            s.sendall(bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 40))))
        except OSError:
            pass
        if rng.random() < 0.5:
            s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        s.close()


def main():
    name, port = sys.argv[1], int(sys.argv[2])
    args = [int(a) for a in sys.argv[3:]]
    try:
        globals()["scenario_" + name](port, *args)
    except Exception as e:  # noqa: BLE001 - the reason goes to the test
        sys.stderr.write("%s: %s\n" % (name, e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
